/*
 * Builds translated status lines from a refusal or from a count of dropped reads. The German text
 * is both the lookup key and what is shown when no translation is found.
 */
#include "desktop/adapter_lines.h"

#include <QCoreApplication>

#include "core/adapter_match.h"
#include "linux/adapter_name.h"

namespace {

// Free functions have no class context for translation, so one is fixed here; translations must be
// filed under the same name.
QString Tr(const char* german) { return QCoreApplication::translate("AdapterLines", german); }

}  // namespace

QString RefusalLine(const tarvik::Refusal& refusal) {
    const QString node = QString::fromStdString(refusal.node);
    switch (refusal.why) {
        case tarvik::Refusal::Why::DescriptorUnreadable:
            return Tr("Kein Adapter angeschlossen: %1 abgelehnt, Berichtsbeschreibung nicht lesbar").arg(node);
        case tarvik::Refusal::Why::DescriptorRefused:
            return Tr("Kein Adapter angeschlossen: %1 abgelehnt, Berichtsbeschreibung ungültig").arg(node);
        case tarvik::Refusal::Why::OutputLength:
            // Each arg() fills the lowest-numbered marker left, so the calls must keep this order.
            return Tr("Kein Adapter angeschlossen: %1 abgelehnt, Ausgabebericht von %2 Bytes statt %3")
                .arg(node)
                .arg(refusal.outputLength)
                .arg(core::kAdapterOutputReportLength);
        case tarvik::Refusal::Why::NumberedOutput:
            return Tr("Kein Adapter angeschlossen: %1 abgelehnt, Ausgabebericht mit Nummer %2, der des Adapters hat "
                      "keine")
                .arg(node)
                .arg(refusal.outputId);
    }
    // Reached only for a reason without a case; leaving out a default lets the compiler warn about
    // one.
    return node;
}

QString DroppedLine(const tarvik::Adapter& adapter, std::size_t dropped) {
    return Tr("%1; verworfene Lesevorgänge: %2, kein Eingabebericht dieses Adapters")
        .arg(QString::fromStdString(tarvik::Describe(adapter)))
        .arg(dropped);
}
