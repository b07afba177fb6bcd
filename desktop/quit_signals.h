#pragma once

#include <QObject>

// The quit signals the command takes too (linux/quit_signal_set.h) as a clean quit of the event loop, so that what
// runs at quit runs: an open setup sends the saved configuration back. Their handler only writes a byte to a pipe
// that the event loop watches. No signal is blocked, so that every process the program starts (a session bus that
// libdbus starts for the display, say) starts with none blocked either; calls they interrupt are restarted.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    // Before the application starts, so that a signal during its start quits it once its event loop runs. A signal
    // ignored at the start (nohup) stays ignored, as the command ignores it.
    static void Catch();

    explicit QuitSignals(QObject* parent = nullptr);

private:
    void Quit();
};
