#include "linux/run_state.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "linux/unique_fd.h"

namespace tarvik {

namespace {

bool Running(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

// The folder, made when missing; none when it is not this user's alone, as when another user made it first in /tmp
// and may put links in it or write the list.
UniqueFd OwnFolder(const std::string& folder) {
    ::mkdir(folder.c_str(), 0700);
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (!fd || ::fstat(fd.Get(), &status) != 0 || status.st_uid != ::getuid() || (status.st_mode & 022) != 0) return {};
    return fd;
}

// One line a run: its process id, a space and the profile its game got; a line of an id alone is a run of the profile
// in use.
std::vector<LiveRun> ParseRuns(const std::string& text) {
    std::vector<LiveRun> runs;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::size_t space = line.find(' ');
        LiveRun run;
        try {
            run.pid = static_cast<pid_t>(std::stol(line.substr(0, space)));
        } catch (const std::exception&) {
            continue;
        }
        if (space != std::string::npos) run.profile = line.substr(space + 1);
        if (Running(run.pid)) runs.push_back(std::move(run));
    }
    return runs;
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(text.size()))) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

// The list under a lock, held from construction to destruction: exclusive to change it, shared to read it; without a
// folder of its own, none.
class LockedRuns {
public:
    explicit LockedRuns(bool change) {
        if (const UniqueFd folder = OwnFolder(RunState::Folder())) {
            lock_ = UniqueFd(change ? ::openat(folder.Get(), "runs", O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600)
                                    : ::openat(folder.Get(), "runs", O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        }
        if (!lock_) return;
        while (::flock(lock_.Get(), change ? LOCK_EX : LOCK_SH) != 0 && errno == EINTR) {
        }
        for (LiveRun& run : ParseRuns(ReadAll(lock_.Get()))) {
            if (run.pid == ::getpid()) {
                othersBefore_ = others_.size();
            } else {
                others_.push_back(std::move(run));
            }
        }
    }
    LockedRuns(const LockedRuns&) = delete;
    LockedRuns& operator=(const LockedRuns&) = delete;

    const std::vector<LiveRun>& Others() const { return others_; }
    // This process was in the list after every other run going on.
    bool ThisOneBegunLast() const { return othersBefore_ == others_.size(); }

    // False when the list could not be written.
    bool Write(const std::optional<std::string>& thisOnesProfile) {
        if (!lock_) return false;
        std::ostringstream text;
        for (const LiveRun& run : others_) text << run.pid << ' ' << run.profile << '\n';
        if (thisOnesProfile) text << ::getpid() << ' ' << *thisOnesProfile << '\n';
        const std::string list = text.str();
        return ::ftruncate(lock_.Get(), 0) == 0 &&
               ::pwrite(lock_.Get(), list.data(), list.size(), 0) == static_cast<ssize_t>(list.size());
    }

private:
    UniqueFd lock_;
    std::vector<LiveRun> others_;
    std::size_t othersBefore_ = 0;  // how many came before this process; none when it is not in the list
};

}  // namespace

std::string RunState::Folder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
        return std::string(runtime) + "/tarvik-rc";
    }
    return "/tmp/tarvik-rc-" + std::to_string(::getuid());
}

std::string RunState::ListFile() { return Folder() + "/runs"; }

bool RunState::Begin(const std::string& profile) { return LockedRuns(true).Write(profile); }

RunState::Ending RunState::End() {
    LockedRuns runs(true);
    runs.Write(std::nullopt);
    Ending ending;
    ending.last = runs.Others().empty();
    if (!ending.last && runs.ThisOneBegunLast()) ending.handOver = runs.Others().back();
    return ending;
}

std::vector<LiveRun> RunState::Live() { return LockedRuns(false).Others(); }

}  // namespace tarvik
