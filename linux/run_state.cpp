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

// The state under an exclusive lock, held from construction to destruction; without a folder of its own, none.
class LockedRuns {
public:
    LockedRuns() {
        if (const UniqueFd folder = OwnFolder(RunState::Folder())) {
            lock_ = UniqueFd(::openat(folder.Get(), "runs", O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
        }
        if (!lock_) return;
        ::flock(lock_.Get(), LOCK_EX);
        std::string text;
        char buffer[4096];
        for (ssize_t got; (got = ::read(lock_.Get(), buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(got));
        }
        std::istringstream in(text);
        for (pid_t pid = 0; in >> pid;) {
            if (pid != ::getpid() && Running(pid)) others_.push_back(pid);
        }
    }
    LockedRuns(const LockedRuns&) = delete;
    LockedRuns& operator=(const LockedRuns&) = delete;

    bool OthersRunning() const { return !others_.empty(); }

    // False when the list could not be written.
    bool Write(bool withThisOne) {
        if (!lock_) return false;
        std::ostringstream text;
        for (const pid_t pid : others_) text << pid << '\n';
        if (withThisOne) text << ::getpid() << '\n';
        const std::string list = text.str();
        return ::ftruncate(lock_.Get(), 0) == 0 &&
               ::pwrite(lock_.Get(), list.data(), list.size(), 0) == static_cast<ssize_t>(list.size());
    }

private:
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

bool RunState::Begin() { return LockedRuns().Write(true); }

bool RunState::End() {
    LockedRuns runs;
    runs.Write(false);
    return !runs.OthersRunning();
}

}  // namespace tarvik
