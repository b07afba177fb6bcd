/*
 * Asks the report writer to clear the filters of one followed adapter and passes on the answers
 * that still concern it. The syspath ties request and answer together, since the answer arrives
 * later as a signal. A line already said is held back until another adapter is followed or this
 * one is forgotten.
 */
#include "desktop/filter_release.h"

#include <QStringList>

#include "desktop/game_lines.h"
#include "desktop/report_writer.h"

FilterRelease::FilterRelease(ReportWriter* writer, QObject* parent) : QObject(parent), writer_(writer) {
    connect(writer_, &ReportWriter::filtersTaken, this, &FilterRelease::Taken);
}

void FilterRelease::TakeOff(const std::string& hidrawSyspath) {
    // The same adapter again keeps its lines: ten sends that meet the same refusal say it once.
    if (hidrawSyspath != adapter_) said_.clear();
    adapter_ = hidrawSyspath;
    writer_->TakeFiltersOff(adapter_);
}

void FilterRelease::Forget() {
    adapter_.clear();
    said_.clear();
}

void FilterRelease::NodeAdded(const std::string& hidrawSyspath) {
    if (!adapter_.empty() && hidrawSyspath == adapter_) writer_->TakeFiltersOff(adapter_);
}

void FilterRelease::Taken(const QString& hidrawSyspath, const tarvik::FiltersOff& outcome) {
    // One let go meanwhile is no longer followed.
    if (hidrawSyspath.toStdString() != adapter_) return;
    emit tookOff(outcome);
    QStringList lines;
    const auto say = [&](const tarvik::FilterOutcome& node) {
        const QString line = FilterOutcomeLine(node);
        if (line.isEmpty() || said_.contains(line)) return;
        said_.insert(line);
        lines << line;
    };
    say(outcome.event);
    // The js node waits for the event node's ranges; at a plug that one may still come.
    if (outcome.event.kind != tarvik::FilterOutcome::Kind::NoNode) say(outcome.joystick);
    if (!lines.isEmpty()) emit stayed(lines.join(QLatin1Char('\n')));
}
