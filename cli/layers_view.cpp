/*
 * Turns the layers into lines and decides how much of them to print. InspectScreen builds the full
 * screen of one adapter and AxisChangeLine the short form for one axis. InspectView keeps the
 * adapters of the last Show: on a watched terminal it redraws everything in place, elsewhere it
 * compares the new values with the kept ones and prints the differences. A Status drops the kept
 * adapters, so the next Show starts again with full screens.
 */
#include "cli/layers_view.h"

#include <cstdio>

#include "cli/terminal_codes.h"
#include "cli/warning_text.h"
#include "core/text_character.h"

namespace tarvik {

namespace {

// A line as the terminal gets it: device names and mappings come from the device and the environment.
std::string Shown(const std::string& line) { return core::Printable(line); }

std::string Number(const std::optional<std::int32_t>& value) { return value ? std::to_string(*value) : "-"; }

std::string Padded(std::string text, std::size_t width) {
    // Text longer than the column is not cut; it pushes the rest of the row to the right. The
    // blank added after it keeps columns apart even then, so a width of 14 takes 15 characters.
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text + ' ';
}

std::string AxisName(const AxisLayers& axis) {
    std::string name(core::GameAxisName(axis.axis));
    if (axis.function) name += " (" + std::string(core::FunctionName(*axis.function)) + ")";
    return name;
}

std::string Evdev(const AxisLayers& axis) {
    if (!axis.info) return "-";
    const core::AbsInfo& info = *axis.info;
    return std::to_string(info.value) + " in " + std::to_string(info.minimum) + ".." + std::to_string(info.maximum) +
           ", fuzz " + std::to_string(info.fuzz) + ", flat " + std::to_string(info.flat);
}

std::string Sdl(const AxisLayers& axis) {
    // Axis 2 with value 12 reads "a2 as leftx 12" when it becomes the element leftx, and "a2 12"
    // when it becomes none.
    if (!axis.sdl) return "-";
    std::string text = "a";
    text += std::to_string(axis.sdlAxis);
    if (axis.element) text.append(" as ").append(axis.element->name);
    return text.append(" ").append(std::to_string(*axis.sdl));
}

bool SameValues(const AxisLayers& a, const AxisLayers& b) {
    // Decides whether a change line is printed. The info is compared as a whole, so a new range,
    // fuzz or flat counts as a change too; the function, the SDL axis number and the element are
    // not compared.
    return a.hid == b.hid && a.info == b.info && a.js == b.js && a.sdl == b.sdl;
}

}  // namespace

std::vector<std::string> InspectScreen(const GameLayers& layers) {
    std::vector<std::string> lines;
    lines.push_back(layers.hidraw + "  event " + (layers.nodes.event.empty() ? "none" : layers.nodes.event) + "  js " +
                    (layers.nodes.joystick.empty() ? "none" : layers.nodes.joystick));
    lines.push_back(Padded("axis", 14) + Padded("HID", 6) + Padded("evdev", 34) + Padded("js", 7) + "SDL");
    for (const AxisLayers& axis : layers.axes) {
        lines.push_back(Padded(AxisName(axis), 14) + Padded(Number(axis.hid), 6) + Padded(Evdev(axis), 34) +
                        Padded(Number(axis.js), 7) + Sdl(axis));
    }
    if (layers.sdl.GameController()) {
        lines.push_back(std::string("SDL: a game controller, by ") +
                        (layers.sdl.source == core::SdlControllerView::Source::Automatic
                             ? "its own mapping: "
                             : "SDL_GAMECONTROLLERCONFIG: ") +
                        layers.sdl.mapping);
    } else {
        lines.push_back("SDL: a joystick, its axes as they are");
    }
    if (layers.runMapping) lines.push_back("tarvik-rc run gives the game: " + *layers.runMapping);
    lines.push_back(std::string("Proton: ") +
                    (layers.proton.via == core::ProtonRoute::Via::Hidraw ? "as HID, over hidraw" : "through SDL") +
                    "; hidraw access: " + (layers.proton.hidrawAccess ? "yes" : "no"));
    for (const std::string& problem : layers.problems) lines.push_back("! " + problem);
    for (const core::GameWarning warning : layers.warnings) {
        const WarningText text = TextOf(warning, layers);
        lines.push_back(std::string(core::GameWarningId(warning)) + ": " + text.what);
        lines.push_back("  fix: " + text.fix);
    }
    // Done once over the finished lines, so that paths, mappings, problems and warning texts all
    // pass through it, whichever branch added them.
    for (std::string& line : lines) line = Shown(line);
    return lines;
}

std::string AxisChangeLine(const GameLayers& layers, const AxisLayers& axis) {
    return Shown(layers.hidraw + " " + AxisName(axis) + ": hid " + Number(axis.hid) + ", evdev " +
                 (axis.info ? std::to_string(axis.info->value) : "-") + ", js " + Number(axis.js) + ", sdl " +
                 Number(axis.sdl));
}

// A terminal that is not being watched is written to like a pipe, without cursor codes. The stream
// is kept by reference and must outlive the view. The screen is cleared only here; later redraws
// write over it.
InspectView::InspectView(std::ostream& out, bool terminal, bool watching) : out_(out), terminal_(terminal && watching) {
    if (terminal_) out_ << kClearScreen;
}

void InspectView::Status(const std::string& status) {
    status_ = Shown(status);  // it names the adapter by its serial number, which the device gives
    // The old rows must be dropped before Redraw, which would draw them again under the new
    // status. Clearing shown_ makes the next Show print in full even if the number of adapters is
    // the same as before.
    adapters_.clear();
    shown_ = false;
    if (terminal_) return Redraw();
    out_ << status_ << std::endl;
}

void InspectView::Show(const std::vector<GameLayers>& adapters) {
    // Worked out before the move below empties adapters_. Equal counts alone do not prove that
    // position i is the same adapter; that holds because the watching loop appends new adapters at
    // the end and sends a Status for each one removed.
    const bool sameShape = shown_ && adapters.size() == adapters_.size();
    std::vector<GameLayers> before = std::move(adapters_);
    adapters_ = adapters;
    if (terminal_) return Redraw();
    if (!sameShape) {
        shown_ = true;
        for (std::size_t i = 0; i < adapters_.size(); ++i) {
            if (i) out_ << '\n';
            for (const std::string& line : InspectScreen(adapters_[i])) out_ << line << '\n';
        }
        out_ << std::flush;
        return;
    }
    for (std::size_t i = 0; i < adapters_.size(); ++i) {
        for (std::size_t a = 0; a < adapters_[i].axes.size(); ++a) {
            // An unchanged axis prints nothing, so a report that moves one axis gives one line.
            if (!SameValues(adapters_[i].axes[a], before[i].axes[a])) {
                out_ << AxisChangeLine(adapters_[i], adapters_[i].axes[a]) << '\n';
            }
        }
        // Warnings and problems have no short form, so a change in them prints the adapter's full
        // screen again, after its axis lines.
        if (adapters_[i].warnings != before[i].warnings || adapters_[i].problems != before[i].problems) {
            for (const std::string& line : InspectScreen(adapters_[i])) out_ << line << '\n';
        }
    }
    out_ << std::flush;
}

void InspectView::Redraw() {
    // Writing starts at the top left and clears the rest of each line, so a value going from 1000
    // to 5 leaves no old digits and the screen does not flicker as it would if wiped first.
    out_ << kHome << "tarvik-rc inspect: " << status_ << kClearToLineEnd << "\n" << kClearToLineEnd << "\n";
    for (const GameLayers& layers : adapters_) {
        for (const std::string& line : InspectScreen(layers)) out_ << line << kClearToLineEnd << "\n";
        out_ << kClearToLineEnd << "\n";
    }
    // Removes the rows left below when there are now fewer adapters or warnings. The flush comes
    // once, after the whole screen.
    out_ << kClearBelow << std::flush;
}

}  // namespace tarvik
