// Tells every top-level window of the desktop that device nodes changed, as Windows does on plug and unplug.
#include "sim_devices.h"

int main() {
    hidsim::BroadcastDeviceChange();
    return 0;
}
