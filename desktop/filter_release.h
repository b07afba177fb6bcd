#pragma once

#include <QObject>
#include <QSet>
#include <QString>

#include <string>

#include "linux/kernel_filters.h"

class ReportWriter;

// Takes the kernel's dead band and smoothing off the held adapter's game nodes at each send, and again when one of
// its input nodes appears later: at a plug hid-input may make them after the hidraw node, so the filters come off
// whichever node comes last. Each node whose filters stay on is said once while the adapter is held.
class FilterRelease : public QObject {
    Q_OBJECT

public:
    // The filters come off on the writer's thread, in order with the reports.
    FilterRelease(ReportWriter* writer, QObject* parent = nullptr);

    // The adapter by its hidraw syspath: its filters come off now, and from its nodes that appear from now on.
    void TakeOff(const std::string& hidrawSyspath);
    // No adapter's filters are taken off from now on, until the next TakeOff.
    void Forget();
    // An input node of the adapter with this hidraw syspath appeared.
    void NodeAdded(const std::string& hidrawSyspath);

signals:
    void tookOff(const tarvik::FiltersOff& outcome);
    // The nodes whose filters stay on, each the first time for the adapter held, one line each.
    void stayed(const QString& lines);

private:
    void Taken(const QString& hidrawSyspath, const tarvik::FiltersOff& outcome);

    ReportWriter* const writer_;
    std::string adapter_;  // the hidraw syspath of the adapter followed; empty for none
    QSet<QString> said_;   // the lines said for it
};
