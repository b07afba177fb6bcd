/*
 * Starts the program at TARVIK_RC_BINARY in a forked child, with its streams on pipes or a
 * pseudo-terminal, and hands its output to the tests. RunTarvik sees one command through to its
 * end, while RunningTarvik keeps one alive to be signalled, typed to and read as it goes. WaitFor
 * and NextLine share pending_, the text read but not yet taken: WaitFor only searches it, NextLine
 * removes a line from it. Wait clears pid_, which tells the destructor that no child is left to
 * end.
 */
#include "command_process.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/prctl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Serves as user and group ID. The groups are given up before the user, since afterwards the
// process would no longer have the right to change them.
constexpr uid_t kNobody = 65534;

// Runs in the child after the fork and does not return: it becomes the program, or exits with 126
// if the user cannot be changed and 127 if the program cannot be started. It leaves by _exit, so
// that the test's copied buffers and exit handlers are not run a second time. With `in` at -1 the
// command keeps the test's own standard input.
[[noreturn]] void ExecTarvik(const std::vector<std::string>& arguments, int out, int err, RunAs user, int in = -1) {
    // Ends with the test, also when the test aborts.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Ignored signals and the signal mask survive execv, so the command would otherwise inherit
    // whatever the test had set.
    for (const int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) ::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (in >= 0) ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    // As root every node is writable; a user without access is what the case is about.
    if (user == RunAs::UserWithoutWriteAccess && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
        ::_exit(126);
    }
    std::vector<char*> argv{const_cast<char*>(TARVIK_RC_BINARY)};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(TARVIK_RC_BINARY, argv.data());
    ::_exit(127);
}

// Ends when the last write end is closed, so the caller must first close its own copy or the read
// would wait forever.
std::string ReadToEnd(int fd) {
    std::string text;
    char chunk[4096];
    ssize_t got;
    while ((got = ::read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<std::size_t>(got));
    return text;
}

}  // namespace

CommandResult RunTarvik(const std::vector<std::string>& arguments, RunAs user) {
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) ExecTarvik(arguments, out[1], err[1], user);
    ::close(out[1]);
    ::close(err[1]);
    CommandResult result;
    // The output is small: stderr is read after stdout has ended without filling its pipe.
    result.out = ReadToEnd(out[0]);
    result.err = ReadToEnd(err[0]);
    ::close(out[0]);
    ::close(err[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A command ended by a signal gives -1, which no exit code can be.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

RunningTarvik::RunningTarvik(const std::vector<std::string>& arguments, Streams streams) {
    int out[2], in[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(in, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return;
    }
    // Stays at -1 unless the output is to be closed, and the closes below go by that. The
    // command's errors then still arrive through `out`.
    int gone[2] = {-1, -1};
    if (streams == Streams::ErrorsWithOutputClosed && ::pipe2(gone, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return;
    }
    // The reader of the closed output has gone before the command writes its first line.
    if (gone[0] >= 0) ::close(gone[0]);
    int terminal = -1;
    if (streams == Streams::Terminal) {
        ::close(out[0]);
        ::close(out[1]);
        // The pseudo-terminal takes the place of the output pipe: the master side is read by the
        // test, the other becomes the command's output and errors. Its input remains a pipe.
        out[0] = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (out[0] < 0 || ::grantpt(out[0]) != 0 || ::unlockpt(out[0]) != 0 ||
            (terminal = ::open(::ptsname(out[0]), O_RDWR | O_NOCTTY | O_CLOEXEC)) < 0) {
            ADD_FAILURE() << "no terminal";
            return;
        }
        out[1] = terminal;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        // No case needs a break, because ExecTarvik does not return.
        switch (streams) {
            case Streams::Output:
                ExecTarvik(arguments, out[1], STDERR_FILENO, RunAs::ThisUser, in[0]);
            case Streams::OutputAndErrors:
                ExecTarvik(arguments, out[1], out[1], RunAs::ThisUser, in[0]);
            case Streams::ErrorsWithOutputClosed:
                ExecTarvik(arguments, gone[1], out[1], RunAs::ThisUser, in[0]);
            case Streams::Terminal:
                ExecTarvik(arguments, terminal, terminal, RunAs::ThisUser, in[0]);
        }
    }
    // The test gives up its copies of the child's ends. If it kept them, reading out_ would not
    // see the end of the output.
    if (gone[1] >= 0) ::close(gone[1]);
    ::close(out[1]);
    ::close(in[0]);
    out_ = out[0];
    in_ = in[1];
}

// Waits after SIGTERM so that no zombie remains. After a successful Wait this is skipped, since
// the process ID may have been reused.
RunningTarvik::~RunningTarvik() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
    EndInput();
}

void RunningTarvik::Signal(int signal) { ::kill(pid_, signal); }

void RunningTarvik::Type(const std::string& text) {
    // A command that has ended already makes this a failed write, not the test's end.
    struct sigaction ignore {}, previous{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    // Input that has already been ended counts as a failed write, and so does a partial one.
    const ssize_t written = in_ < 0 ? -1 : ::write(in_, text.data(), text.size());
    ::sigaction(SIGPIPE, &previous, nullptr);
    if (written != static_cast<ssize_t>(text.size())) ADD_FAILURE() << "typing " << text << " failed";
}

// Closing the pipe is how the command sees the end of its input. Setting -1 lets the destructor
// call this again without a second close.
void RunningTarvik::EndInput() {
    if (in_ >= 0) ::close(in_);
    in_ = -1;
}

// Blocks until the command ends. The result is -1 if it was ended by a signal or there is nothing
// to wait for.
int RunningTarvik::Wait() {
    int status = 0;
    if (pid_ <= 0 || ::waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// `wait` bounds the whole call, as the time left is worked out anew before each poll. Text split
// over two reads is still found, because the search covers all of pending_. What is found stays
// there, so a second call for the same text returns at once.
bool RunningTarvik::WaitFor(const std::string& text, std::chrono::milliseconds wait) {
    const auto end = std::chrono::steady_clock::now() + wait;
    while (pending_.find(text) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd readable{out_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) != 1) return false;
        char chunk[256];
        const ssize_t got = ::read(out_, chunk, sizeof chunk);
        if (got <= 0) return false;
        pending_.append(chunk, static_cast<std::size_t>(got));
    }
    return true;
}

// Here `wait` applies to each read and not to the whole line. On a timeout or the end of the
// output, an unfinished line stays in pending_ and "<no line>" is returned.
std::string RunningTarvik::NextLine(std::chrono::milliseconds wait) {
    for (;;) {
        if (const auto end = pending_.find('\n'); end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        pollfd readable{out_, POLLIN, 0};
        if (::poll(&readable, 1, static_cast<int>(wait.count())) != 1) return "<no line>";
        char chunk[256];
        const ssize_t got = ::read(out_, chunk, sizeof chunk);
        if (got <= 0) return "<no line>";
        pending_.append(chunk, static_cast<std::size_t>(got));
    }
}
