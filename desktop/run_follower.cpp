#include "desktop/run_follower.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFileSystemWatcher>
#include <QSocketNotifier>

#include "linux/run_state.h"

namespace {

// Only a folder of the user's alone, and no link: what another user could put there is not followed.
// A watch needs the right to read as well.
bool OwnAndNoLink(const std::string& path, bool folder) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && status.st_uid == ::getuid() &&
           (folder ? S_ISDIR(status.st_mode) && (status.st_mode & 022) == 0 : S_ISREG(status.st_mode)) &&
           ::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) == 0;
}

}  // namespace

RunFollower::RunFollower(QObject* parent) : QObject(parent), watcher_(new QFileSystemWatcher(this)) {
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &RunFollower::Reread);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &RunFollower::Reread);
    Reread();
}

void RunFollower::Reread() {
    std::vector<tarvik::LiveRun> runs = tarvik::RunState::Live();
    // One that ended and is not yet reaped by its parent is gone all the same.
    std::erase_if(runs, [this](const tarvik::LiveRun& run) { return run.pid == endedPid_; });
    Watch();
    FollowProcess(runs.empty() ? 0 : runs.back().pid);
    const QString profile = runs.empty() ? QString() : QString::fromStdString(runs.back().profile);
    if (profile == profile_) return;
    profile_ = profile;
    emit changed();
}

// The folder for a list made or replaced, the list for a run counted in or out; a list not there yet is watched once
// the folder shows it.
void RunFollower::Watch() {
    const std::string folder = tarvik::RunState::Folder();
    const std::string list = tarvik::RunState::ListFile();
    QStringList wanted;
    if (OwnAndNoLink(folder, true)) {
        wanted << QString::fromStdString(folder);
        if (OwnAndNoLink(list, false)) wanted << QString::fromStdString(list);
    }
    const QStringList watched = watcher_->files() + watcher_->directories();
    for (const QString& path : watched) {
        if (!wanted.contains(path)) watcher_->removePath(path);
    }
    for (const QString& path : wanted) {
        if (!watched.contains(path)) watcher_->addPath(path);
    }
}

void RunFollower::FollowProcess(pid_t pid) {
    if (pid == pid_) return;
    pid_ = pid;
    if (ended_) {
        ended_->setEnabled(false);
        ended_->deleteLater();
        ended_ = nullptr;
    }
    process_ = tarvik::UniqueFd(pid > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)) : -1);
    if (!process_) return;
    ended_ = new QSocketNotifier(process_.Get(), QSocketNotifier::Read, this);
    connect(ended_, &QSocketNotifier::activated, this, [this, pid] {
        ended_->setEnabled(false);
        endedPid_ = pid;
        Reread();
    });
}
