#include "desktop/quit_signals.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

namespace {

sigset_t QuitSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&set, signal);
    return set;
}

}  // namespace

void QuitSignals::Block() {
    const sigset_t set = QuitSet();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
    const sigset_t set = QuitSet();
    fd_ = tarvik::UniqueFd(::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK));
    if (!fd_) {
        // Ending at once, as without this, rather than never.
        ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        qWarning("tarvik-rc-gui: no signal descriptor: SIGTERM, SIGINT and SIGHUP end the program at once");
        return;
    }
    auto* notifier = new QSocketNotifier(fd_.Get(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &QuitSignals::Quit);
}

void QuitSignals::Quit() {
    signalfd_siginfo info{};
    while (::read(fd_.Get(), &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    }
    QCoreApplication::quit();
}
