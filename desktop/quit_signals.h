#pragma once

#include <QObject>

#include "linux/unique_fd.h"

// SIGTERM (the session's end), SIGINT and SIGHUP as a clean quit of the event loop, so that what runs at
// quit runs: an open setup sends the saved configuration back. The signals arrive through a descriptor on
// the event loop, never as a handler between two instructions.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    // Before any thread starts (the application's own start threads), so that each thread inherits the mask
    // and none takes a signal at its default disposition.
    static void Block();

    explicit QuitSignals(QObject* parent = nullptr);

private:
    void Quit();

    tarvik::UniqueFd fd_;
};
