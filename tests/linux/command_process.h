#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// The real tarvik-rc binary, run as a child of the test inside the test's umockdev testbed, with every signal
// it ends by at its default disposition and none blocked, as a terminal starts a program (the testbed ignores
// SIGPIPE, and children inherit that).
struct CommandResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

enum class RunAs { ThisUser, UserWithoutWriteAccess };

CommandResult RunTarvik(const std::vector<std::string>& arguments, RunAs user = RunAs::ThisUser);

// A tarvik-rc that keeps running (monitor, setup), read line by line from its standard output, or from its
// standard output and error as one stream in the order written, or from its standard error alone while its
// standard output is a pipe whose reader has gone, as after `| head -0` or a pager quit at once, or from a
// terminal that both go to, as in a terminal window (the terminal turns each line's end into "\r\n"); its
// standard input is a pipe from the test.
enum class Streams { Output, OutputAndErrors, ErrorsWithOutputClosed, Terminal };
class RunningTarvik {
public:
    explicit RunningTarvik(const std::vector<std::string>& arguments, Streams streams = Streams::Output);
    RunningTarvik(const RunningTarvik&) = delete;
    RunningTarvik& operator=(const RunningTarvik&) = delete;
    ~RunningTarvik();

    // The next line it prints, or "<no line>" when none comes within `wait`.
    std::string NextLine(std::chrono::milliseconds wait = std::chrono::seconds(5));
    // Reads until what it printed and no line took yet holds `text`; false when that does not come within `wait`.
    bool WaitFor(const std::string& text, std::chrono::milliseconds wait = std::chrono::seconds(5));
    // What it printed that no line took yet.
    const std::string& Unread() const { return pending_; }
    void Signal(int signal);
    void Type(const std::string& text);
    // Closes its standard input: it reads the end of the input.
    void EndInput();
    pid_t Pid() const { return pid_; }
    // Its exit code once it has ended; -1 when a signal ended it.
    int Wait();

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int in_ = -1;
    std::string pending_;
};
