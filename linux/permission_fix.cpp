/*
 * Builds the whole error line here, so the wording and the fix stay together.
 */
#include "linux/permission_fix.h"

namespace tarvik {

std::string PermissionDeniedText(const std::string& node) {
    return "permission denied on " + node + "; install the udev rule, then re-plug the adapter: " + kInstallRuleCommand;
}

}  // namespace tarvik
