/*
 * Lists the attached adapters on standard output with whether this user may write to their nodes,
 * after naming the devices that were refused and why.
 */
#include "cli/list_command.h"

#include <unistd.h>

#include <iostream>

#include "cli/adapter_choice.h"
#include "linux/adapter_discovery.h"
#include "cli/error_line.h"

namespace tarvik {

ExitCode ListAdapters(udev* context) {
    const Discovery found = FindAdapters(context);
    for (const auto& refusal : found.refusals) StderrLine("not the adapter: " + RefusalText(refusal));
    for (const auto& adapter : found.adapters) {
        // access checks the real user's rights without opening the node.
        const bool writable = ::access(adapter.node.c_str(), W_OK) == 0;
        std::cout << Describe(adapter) << "  " << (writable ? "writable" : "not writable") << '\n';
    }
    if (found.adapters.empty()) return ErrorLine(kExitNoAdapter, "no adapter attached");
    return kExitDone;
}

}  // namespace tarvik
