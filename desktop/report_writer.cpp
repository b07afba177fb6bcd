#include "desktop/report_writer.h"

#include <QMetaObject>

ReportWriter::ReportWriter(QObject* parent) : QObject(parent), thread_([this] { Run(); }) {}

ReportWriter::~ReportWriter() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void ReportWriter::Write(const std::string& node, const core::ConfigReport& report) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back({node, report});
    }
    wake_.notify_one();
}

void ReportWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        const Job job = jobs_.front();
        jobs_.pop_front();
        lock.unlock();
        const tarvik::WriteOutcome outcome = tarvik::WriteReport(job.node, job.report);
        if (outcome.result != tarvik::WriteResult::Written) {
            QMetaObject::invokeMethod(
                this, [this, node = QString::fromStdString(job.node), outcome] { emit failed(node, outcome); },
                Qt::QueuedConnection);
        }
        lock.lock();
    }
}
