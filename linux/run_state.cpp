#include "linux/run_state.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "linux/unique_fd.h"

namespace tarvik {

namespace {

bool Running(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

// The state under an exclusive lock, held from construction to destruction.
class LockedRuns {
public:
    LockedRuns() : folder_(RunState::Folder()) {
        ::mkdir(folder_.c_str(), 0700);
        lock_ = UniqueFd(::open((folder_ + "/runs").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
        if (lock_) ::flock(lock_.Get(), LOCK_EX);
        std::ifstream in(folder_ + "/runs");
        for (pid_t pid = 0; in >> pid;) {
            if (pid != ::getpid() && Running(pid)) others_.push_back(pid);
        }
    }
    LockedRuns(const LockedRuns&) = delete;
    LockedRuns& operator=(const LockedRuns&) = delete;

    bool OthersRunning() const { return !others_.empty(); }

    void Write(bool withThisOne) {
        std::ostringstream text;
        for (const pid_t pid : others_) text << pid << '\n';
        if (withThisOne) text << ::getpid() << '\n';
        std::ofstream(folder_ + "/runs", std::ios::trunc) << text.str();
    }

private:
    std::string folder_;
    UniqueFd lock_;
    std::vector<pid_t> others_;
};

}  // namespace

std::string RunState::Folder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
        return std::string(runtime) + "/tarvik-rc";
    }
    return "/tmp/tarvik-rc-" + std::to_string(::getuid());
}

void RunState::Begin() { LockedRuns().Write(true); }

bool RunState::End() {
    LockedRuns runs;
    runs.Write(false);
    return !runs.OthersRunning();
}

}  // namespace tarvik
