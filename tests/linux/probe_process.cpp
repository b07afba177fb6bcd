/*
 * Starts a program with its standard input and output on pipes and talks to it line by line.
 * Output collects in pending_ until a newline completes a line; NextLine cuts it off and records
 * it in seen_, and LineStarting, Axes and Controls build on that. Waiting is bounded by a
 * deadline, and running out of time or output gives "<no line>".
 */
#include "probe_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

ProbeProcess::ProbeProcess(const std::vector<std::string>& commandLine, const Environment& environment) {
    int out[2], in[2];
    // Without O_CLOEXEC the game would inherit the write end of its own input and never see that
    // input end. The copies dup2 makes lose the flag, so they survive the exec.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(in, O_CLOEXEC) != 0) {
        throw std::runtime_error("no pipe for the game");
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // An ignored signal stays ignored across exec, so what the test process ignores would
        // carry over to the game.
        for (const int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) ::signal(signal, SIG_DFL);
        for (const auto& [name, value] : environment) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        // The pointers stay valid up to the exec, as commandLine outlives it. execv does not
        // search PATH, so the first word must be a path.
        std::vector<char*> argv;
        for (const auto& argument : commandLine) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(in[0]);
    out_ = out[0];
    in_ = in[1];
}

ProbeProcess::~ProbeProcess() {
    if (in_ >= 0) ::close(in_);
    // 200 tries of 10 ms give it about two seconds.
    if (pid_ > 0) {
        // It ends at the end of its input; one that does not is ended.
        for (int tries = 0; tries < 200 && ::waitpid(pid_, nullptr, WNOHANG) == 0; ++tries) ::usleep(10000);
        // Once the loop has reaped the child, this returns -1 rather than 0, so no signal goes to
        // a process ID that is no longer the game's.
        if (::waitpid(pid_, nullptr, WNOHANG) == 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // Closed last, so that a game still printing as it ends does not write into a closed pipe.
    if (out_ >= 0) ::close(out_);
}

void ProbeProcess::Send(const std::string& line) {
    struct sigaction ignore {
    }, previous{};
    // A write to a game that has ended then fails with EPIPE and becomes the exception below,
    // instead of killing the test.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    const std::string text = line + "\n";
    const ssize_t written = in_ < 0 ? -1 : ::write(in_, text.data(), text.size());
    ::sigaction(SIGPIPE, &previous, nullptr);
    if (written != static_cast<ssize_t>(text.size())) throw std::runtime_error("the game took no \"" + line + "\"");
}

std::string ProbeProcess::NextLine(std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // One read can bring several lines: of "a\nb\nc", "a" and "b" come from two calls without
        // another read, and "c" waits for its newline.
        if (const auto end = pending_.find('\n'); end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            seen_.push_back(line);
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd readable{out_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) != 1) return "<no line>";
        char chunk[512];
        const ssize_t got = ::read(out_, chunk, sizeof chunk);
        if (got <= 0) return "<no line>";
        pending_.append(chunk, static_cast<std::size_t>(got));
    }
}

std::string ProbeProcess::LineStarting(const std::string& prefix, std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return "<no line>";
        // Only the time left is passed on, so skipped lines do not lengthen the wait.
        std::string line = NextLine(left);
        if (line == "<no line>" || line.rfind(prefix, 0) == 0) return line;
    }
}

std::vector<int> ProbeProcess::Axes() {
    Send("axes");
    std::istringstream line(LineStarting("axes 0 "));
    std::string word;
    // Skips "axes" and "0", so "axes 0 5 -7" gives 5 and -7. For "<no line>" it uses up both words
    // and the result is empty.
    line >> word >> word;
    std::vector<int> values;
    for (int value; line >> value;) values.push_back(value);
    return values;
}

std::string ProbeProcess::Controls() {
    Send("axes");
    return LineStarting("controls 0 ");
}

std::vector<std::string> UntilReady(ProbeProcess& probe) {
    const std::string ready = probe.LineStarting("READY");
    // Everything read since the start, not only since this call.
    std::vector<std::string> lines = probe.Seen();
    if (ready == "<no line>") lines.push_back(ready);
    return lines;
}
