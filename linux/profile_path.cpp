#include "linux/profile_path.h"

#include "core/profile_name.h"

namespace tarvik {

std::string ProfilesFolder(const std::string& configPath) {
    const std::size_t slash = configPath.rfind('/');
    return (slash == std::string::npos ? std::string(".") : configPath.substr(0, slash)) + "/profiles";
}

std::string ProfilePath(const std::string& configPath, std::string_view name) {
    return ProfilesFolder(configPath) + "/" + core::ProfileFileName(name);
}

}  // namespace tarvik
