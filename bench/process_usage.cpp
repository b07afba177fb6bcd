/*
 * Both figures are parsed from /proc text and come back as 0 when the process has no entry there.
 */
#include "bench/process_usage.h"

#include <filesystem>
#include <fstream>
#include <string>

double CpuNanoseconds(pid_t pid) {
    double total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double onCpu = 0;
        // A thread that ended since the listing adds nothing.
        if (schedstat >> onCpu) total += onCpu;
    }
    return total;
}

double PeakRssKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // stod skips the blanks after the 6-character label and stops before "kB".
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6));
    }
    return 0;
}
