#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/game_layers.h"

namespace tarvik {

// The layers of one adapter as lines: its nodes, a row per axis, SDL's and Proton's view, the problems and the
// warnings with their fixes.
std::vector<std::string> InspectScreen(const GameLayers& layers);

// One axis's values through the layers, as one line: "/dev/hidraw0 Z (throttle): hid 600, evdev 600, js 5, sdl 12".
std::string AxisChangeLine(const GameLayers& layers, const AxisLayers& axis);

// What `inspect` shows. Once: the screens one after the other. Watching on a terminal: one screen redrawn in
// place, as `monitor` does; watching into a pipe: the screens first, then a line for each axis that changed
// and each status.
class InspectView {
public:
    InspectView(std::ostream& out, bool terminal, bool watching);

    void Status(const std::string& status);
    void Show(const std::vector<GameLayers>& adapters);

private:
    void Redraw();

    std::ostream& out_;
    const bool terminal_;  // and watching
    bool shown_ = false;
    std::string status_;
    std::vector<GameLayers> adapters_;
};

}  // namespace tarvik
