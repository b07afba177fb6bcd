#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A game started by the test inside its testbed: SDL_PROBE_BINARY (tests/games/sdl_probe.cpp) bare, or any
// command line such as `tarvik-rc run -- SDL_PROBE_BINARY`, with the environment of the test changed by
// `environment` (a value of none takes the variable out). Its standard output is read line by line; what it
// prints on its standard error goes to the test's. Failures to start it or talk to it are thrown as
// std::runtime_error.
class ProbeProcess {
public:
    using Environment = std::map<std::string, std::optional<std::string>>;
    explicit ProbeProcess(const std::vector<std::string>& commandLine, const Environment& environment = {});
    ProbeProcess(const ProbeProcess&) = delete;
    ProbeProcess& operator=(const ProbeProcess&) = delete;
    // Ends its input, then waits for it (it ends at the end of its input).
    ~ProbeProcess();

    // The next line, or "<no line>" when none comes within `wait`.
    std::string NextLine(std::chrono::milliseconds wait = std::chrono::seconds(5));
    // The first line from now that starts with `prefix`, or "<no line>"; the lines before it are kept in Seen().
    std::string LineStarting(const std::string& prefix, std::chrono::milliseconds wait = std::chrono::seconds(5));
    const std::vector<std::string>& Seen() const { return seen_; }
    void Send(const std::string& line);

    // For the probe: its "axes <i> ..." values of joystick 0 now, and its "controls 0 ..." line.
    std::vector<int> Axes();
    std::string Controls();

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int in_ = -1;
    std::string pending_;
    std::vector<std::string> seen_;
};

// The probe's lines up to READY, once it is there; "<no line>" lines when it is not.
std::vector<std::string> UntilReady(ProbeProcess& probe);
