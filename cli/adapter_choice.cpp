/*
 * Picks the adapter for a command and refuses when the choice is missing or ambiguous. A named
 * device must equal an adapter's node exactly, even when only one is attached.
 */
#include "cli/adapter_choice.h"

#include "cli/error_line.h"

namespace tarvik {

ExitCode ChooseAdapter(const std::vector<Adapter>& adapters, const std::string& device, const Adapter*& chosen) {
    chosen = nullptr;
    if (!device.empty()) {
        for (const auto& adapter : adapters) {
            // Points into the caller's vector, so chosen is valid only while adapters is alive and
            // unchanged.
            if (adapter.node == device) chosen = &adapter;
        }
        if (!chosen) return ErrorLine(kExitNoAdapter, device + " is not an attached adapter (see tarvik-rc list)");
        return kExitDone;
    }
    if (adapters.empty()) return ErrorLine(kExitNoAdapter, "no adapter attached");
    if (adapters.size() > 1) {
        std::string nodes;
        for (const auto& adapter : adapters) nodes += (nodes.empty() ? "" : ", ") + adapter.node;
        return ErrorLine(kExitSeveralAdapters,
                         std::to_string(adapters.size()) + " adapters attached (" + nodes + "); choose one with --device");
    }
    chosen = &adapters.front();
    return kExitDone;
}

}  // namespace tarvik
