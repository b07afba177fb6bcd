/*
 * Carries a signal from its handler, where hardly any call is allowed, to the event loop through a
 * pipe. Catch makes the pipe and installs the handler; a QuitSignals object, made later, watches
 * the read end and quits the application. A byte written in between waits in the pipe.
 */
#include "desktop/quit_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>

#include "linux/quit_signal_set.h"
#include "linux/unique_fd.h"

namespace {

// The pipe's ends, and the process they are this program's in: a child between fork and exec shares the handler.
tarvik::UniqueFd caughtRead;
tarvik::UniqueFd caughtWrite;
pid_t catcher = 0;

void Caught(int signal) {
    // A forked child would write into the parent's pipe and quit the parent. It takes the default
    // action instead, once the handler returns and the raised signal is unblocked.
    if (::getpid() != catcher) {
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    // write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = 0;
    // A full pipe holds a quit already.
    [[maybe_unused]] const ssize_t written = ::write(caughtWrite.Get(), &byte, 1);
    errno = saved;
}

}  // namespace

void QuitSignals::Catch() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning(
            "tarvik-rc-gui: no pipe for the quit signals: SIGINT, SIGQUIT, SIGTERM and SIGHUP end the program "
            "at once");
        return;
    }
    caughtRead = tarvik::UniqueFd(ends[0]);
    caughtWrite = tarvik::UniqueFd(ends[1]);
    // Set before any handler is installed, since Caught compares against it.
    catcher = ::getpid();
    const sigset_t quit = tarvik::QuitSignalSet();
    struct sigaction action {};
    action.sa_handler = &Caught;
    action.sa_flags = SA_RESTART;
    sigfillset(&action.sa_mask);
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction given {};
        if (sigismember(&quit, signal) != 1 || ::sigaction(signal, nullptr, &given) != 0) continue;
        if (given.sa_handler != SIG_IGN) ::sigaction(signal, &action, nullptr);
    }
}

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
    if (!caughtRead) return;
    auto* notifier = new QSocketNotifier(caughtRead.Get(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &QuitSignals::Quit);
}

void QuitSignals::Quit() {
    char drained[64];
    // The read end does not block, so the loop ends once the pipe is empty; several signals make
    // one quit.
    while (::read(caughtRead.Get(), drained, sizeof drained) > 0) {
    }
    QCoreApplication::quit();
}
