#pragma once

#include <QObject>
#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "core/config_report.h"
#include "linux/hidraw_write.h"
#include "linux/kernel_filters.h"

// Writes output reports on a thread of its own, in the order given, one whole report per write. The kernel's hidraw
// write waits for the device: a stalled adapter holds each write until the USB timeout (seconds), and the window must
// not wait with it.
class ReportWriter : public QObject {
    Q_OBJECT

public:
    explicit ReportWriter(QObject* parent = nullptr);
    // Writes what was handed over before it returns.
    ~ReportWriter() override;

    // The write's ticket, never 0, which its outcome names.
    quint64 Write(const std::string& node, const core::ConfigReport& report);
    // Takes the kernel's filters off the game nodes of the adapter with this hidraw syspath, after the writes
    // handed over before: on this thread too, so that no other thread opens and closes its nodes meanwhile.
    void TakeFiltersOff(const std::string& hidrawSyspath);

signals:
    // On the thread that owns the writer, in the order written.
    void written(quint64 ticket);
    void failed(quint64 ticket, const QString& node, const tarvik::WriteOutcome& outcome);
    void filtersTaken(const QString& hidrawSyspath, const tarvik::FiltersOff& outcome);

private:
    struct Job {
        quint64 ticket;
        std::string node;
        core::ConfigReport report;
        std::string filtersOf;  // the hidraw syspath, for a job that takes the filters off instead
    };
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    quint64 lastTicket_ = 0;
    bool ending_ = false;
    std::thread thread_;  // last: it starts once the rest is made
};
