/*
 * Hands jobs from the owner's thread to a single worker through a queue under mutex_. Run takes
 * them from the front one at a time and posts each outcome back as a queued call, so the signals
 * are emitted on the owner's thread. One queue for both kinds of job keeps their order.
 */
#include "desktop/report_writer.h"

#include <QMetaObject>

#include "linux/udev_handles.h"

ReportWriter::ReportWriter(QObject* parent) : QObject(parent), thread_([this] { Run(); }) {}

ReportWriter::~ReportWriter() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock, so that it cannot fall between the worker's test of the condition
        // and its sleep and be missed.
        ending_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

quint64 ReportWriter::Write(const std::string& node, const core::ConfigReport& report) {
    quint64 ticket = 0;
    {
        const std::lock_guard lock(mutex_);
        // Incremented first, so tickets start at 1; 0 is left to the filter jobs, which report by
        // syspath.
        ticket = ++lastTicket_;
        jobs_.push_back({ticket, node, report, {}});
    }
    wake_.notify_one();
    return ticket;
}

void ReportWriter::TakeFiltersOff(const std::string& hidrawSyspath) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back({0, {}, {}, hidrawSyspath});
    }
    wake_.notify_one();
}

void ReportWriter::Run() {
    const tarvik::UniqueUdev context(udev_new());  // libudev's objects belong to one thread
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
        // After the wait an empty queue means ending_ is set. Jobs still queued at the end are
        // therefore done before the thread returns.
        if (jobs_.empty()) return;
        const Job job = jobs_.front();
        jobs_.pop_front();
        // Released during the device work, so that Write and TakeFiltersOff can queue more without
        // waiting for it.
        lock.unlock();
        if (!job.filtersOf.empty()) {
            const tarvik::FiltersOff off = tarvik::TakeFiltersOff(context.get(), job.filtersOf);
            QMetaObject::invokeMethod(
                this, [this, syspath = QString::fromStdString(job.filtersOf), off] { emit filtersTaken(syspath, off); },
                Qt::QueuedConnection);
            lock.lock();
            continue;
        }
        const tarvik::WriteOutcome outcome = tarvik::WriteReport(job.node, job.report);
        QMetaObject::invokeMethod(
            this,
            [this, ticket = job.ticket, node = QString::fromStdString(job.node), outcome] {
                if (outcome.result == tarvik::WriteResult::Written) {
                    emit written(ticket);
                } else {
                    emit failed(ticket, node, outcome);
                }
            },
            Qt::QueuedConnection);
        lock.lock();
    }
}
