/*
 * Maps game warnings, stick functions and filter outcomes to German sentences, translated under
 * the context GameLines. A case with nothing to say gives an empty string, and the callers rely on
 * that: the games view adds no button for an empty caption, and the filter release drops an empty
 * line. A failed filter outcome takes its reason from SystemErrorText, save for one errno with a
 * sentence of its own.
 */
#include "desktop/game_lines.h"

#include <QCoreApplication>
#include <cerrno>

#include "desktop/error_lines.h"

namespace {

QString Translated(const char* german) { return QCoreApplication::translate("GameLines", german); }

}  // namespace

QString GameWarningLine(core::GameWarning warning) {
    switch (warning) {
        case core::GameWarning::DeadBand:
            return Translated(
                "Totzone: Spiele, die /dev/input/js lesen, sehen um die Mitte jedes Knüppels keine Bewegung "
                "(SDL mit SDL_LINUX_JOYSTICK_DEADZONES=1 ebenso)");
        case core::GameWarning::Smoothing:
            return Translated("Glättung: der Kernel hält kleine Bewegungen zurück, für jedes Spiel");
        case core::GameWarning::GameController:
            return Translated(
                "SDL hält den Adapter für einen Gamecontroller: Z wird zum linken Trigger, seine untere Hälfte "
                "bewirkt nichts. Abhilfe: das Spiel mit „tarvik-rc run -- SPIEL“ starten");
        case core::GameWarning::ProtonSdl:
            return Translated(
                "Proton reicht den Adapter über SDL weiter. Abhilfe: PROTON_ENABLE_HIDRAW=0x07C0/0x1110 in die "
                "Startoptionen des Spiels");
        case core::GameWarning::NoInputNode:
            return Translated(
                "Der Adapter hat kein Eingabegerät (/dev/input/event*): Spiele sehen ihn nicht. Abhilfe: den "
                "Adapter neu einstecken");
    }
    return {};
}

QString GameFixCaption(core::GameWarning warning) {
    switch (warning) {
        case core::GameWarning::DeadBand:
            return Translated("Totzone entfernen");
        case core::GameWarning::Smoothing:
            return Translated("Glättung abschalten");
        case core::GameWarning::GameController:
        case core::GameWarning::ProtonSdl:
        case core::GameWarning::NoInputNode:
            // The remedy for these three stands in the words of GameWarningLine: start the game
            // through the command, set a launch option, or plug the adapter in again. The empty
            // caption keeps a button from appearing beside them.
            break;
    }
    return {};
}

// The axes go in as one ready-made list, so the caller joins the names and leaves out the call
// when there are none.
QString NoCorrectionLine(const QString& axes) {
    return Translated(
               "Der js-Knoten hat für %1 keine Korrektur: ein js-Leser bekommt die rohen HID-Werte statt "
               "−32767..32767")
        .arg(axes);
}

QString NoCorrectionFixCaption() { return Translated("Korrektur setzen"); }

QString StickFunctionName(core::StickFunction function) {
    switch (function) {
        case core::StickFunction::Roll:
            return Translated("Rollen");
        case core::StickFunction::Pitch:
            return Translated("Nicken");
        case core::StickFunction::Throttle:
            return Translated("Gas");
        case core::StickFunction::Yaw:
            return Translated("Gieren");
    }
    return {};
}

// Done and NoNode both give an empty line. A caller that must tell them apart looks at the kind,
// as FilterRelease::Taken does before it speaks of the js node.
QString FilterOutcomeLine(const tarvik::FilterOutcome& outcome) {
    const QString node = QString::fromStdString(outcome.node);
    switch (outcome.kind) {
        case tarvik::FilterOutcome::Kind::Done:
        case tarvik::FilterOutcome::Kind::NoNode:
            return {};
        case tarvik::FilterOutcome::Kind::PermissionDenied:
            return Translated(
                       "Totzone und Glättung bleiben auf %1: keine Schreibberechtigung. Die Regel 70-uaccess.rules "
                       "von systemd gibt dem Benutzer am Sitz die event- und js-Knoten eines Joysticks")
                .arg(node);
        case tarvik::FilterOutcome::Kind::Failed:
            // joydev's correction is made over the ranges that the event node gives.
            if (outcome.error == ENODATA) {
                // Names the dead band alone, unlike the sentences for the other failures, and
                // explains the missing ranges where the general words for the errno would not.
                return Translated(
                           "Die Totzone bleibt auf %1: ohne lesbaren event-Knoten sind die Bereiche der "
                           "Achsen nicht bekannt")
                    .arg(node);
            }
            return Translated("Totzone und Glättung bleiben auf %1: %2").arg(node, SystemErrorText(outcome.error));
    }
    return {};
}
