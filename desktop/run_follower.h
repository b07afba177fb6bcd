#pragma once

#include <sys/types.h>

#include <QObject>
#include <QString>

#include "linux/unique_fd.h"

class QFileSystemWatcher;
class QSocketNotifier;

// The runs of `tarvik-rc run` going on, followed as the window follows the profiles: through a watch on their folder
// and list, and on the process of the run begun last, whose end shows also when it was killed and could not say so.
class RunFollower : public QObject {
    Q_OBJECT

public:
    explicit RunFollower(QObject* parent);

    // The profile the run begun last gave its game; empty when no run goes on, or its game got what the main file
    // holds.
    const QString& Profile() const { return profile_; }

signals:
    void changed();

private:
    void Reread();
    void Watch();
    void FollowProcess(pid_t pid);

    QFileSystemWatcher* watcher_ = nullptr;
    QString profile_;
    pid_t pid_ = 0;
    pid_t endedPid_ = 0;        // the last one followed that ended
    tarvik::UniqueFd process_;  // a pidfd: readable once the process has ended
    QSocketNotifier* ended_ = nullptr;
};
