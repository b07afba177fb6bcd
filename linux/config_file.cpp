#include "linux/config_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "linux/unique_fd.h"

namespace tarvik {

namespace {

constexpr const char* kNoHome = "no configuration file: neither XDG_CONFIG_HOME nor the home folder is known";

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    const passwd* user = ::getpwuid(::getuid());
    return user && user->pw_dir && user->pw_dir[0] == '/' ? user->pw_dir : "";
}

std::string Folder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// mkdir -p with 0700 for each folder it creates; folders that exist keep their mode.
bool MakeFolders(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return true;
    if (errno != ENOENT || folder == Folder(folder)) return false;
    return MakeFolders(Folder(folder)) && (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST);
}

bool WriteAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

std::string ConfigHome() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') return xdg;
    const std::string home = HomeFolder();
    return home.empty() ? "" : home + "/.config";
}

std::string ConfigFilePath() {
    const std::string home = ConfigHome();
    return home.empty() ? "" : home + "/tarvik-rc/config";
}

LoadedConfig LoadConfig(const std::string& path) {
    LoadedConfig loaded;
    if (path.empty()) {
        loaded.problem = kNoHome;
        return loaded;
    }
    // Non-blocking, so that a FIFO in its place cannot hold the program up.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd && errno == ENOENT) return loaded;
    loaded.found = true;
    if (!fd) {
        loaded.problem = path + ": cannot read it: " + std::strerror(errno);
        return loaded;
    }
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        loaded.problem = path + ": not a regular file";
        return loaded;
    }
    // One byte beyond the limit is enough to know that the file is too long.
    std::string text(core::kSavedConfigMaxBytes + 1, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t read = ::read(fd.Get(), text.data() + got, text.size() - got);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) {
            loaded.problem = path + ": cannot read it: " + std::strerror(errno);
            return loaded;
        }
        if (read == 0) break;
        got += static_cast<std::size_t>(read);
    }
    text.resize(got);
    core::ParsedConfig parsed = core::ParseSavedConfig(text);
    loaded.config = parsed.config;
    if (!parsed.problem.empty()) loaded.problem = path + ": " + parsed.problem;
    return loaded;
}

std::string SaveConfig(const std::string& path, const core::SavedConfig& config) {
    if (path.empty()) return kNoHome;
    const std::string failed = "cannot save " + path + ": ";
    const std::string folder = Folder(path);
    if (!MakeFolders(folder)) return failed + "cannot create " + folder + ": " + std::strerror(errno);

    std::string temporary = folder + "/." + path.substr(path.rfind('/') + 1) + ".XXXXXX";
    const UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd) return failed + "cannot create a file in " + folder + ": " + std::strerror(errno);
    const auto discard = [&](const char* what) {
        const std::string line = failed + what + std::strerror(errno);
        ::unlink(temporary.c_str());
        return line;
    };
    if (!WriteAll(fd.Get(), core::FormatSavedConfig(config)) || ::fsync(fd.Get()) != 0) {
        return discard("writing failed: ");
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) return discard("");
    // The rename is on disk only once the folder is; without that a crash may bring the old file back, which
    // is no worse than not saving, so a failure here is not reported.
    if (const UniqueFd folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); folderFd) {
        ::fsync(folderFd.Get());
    }
    return {};
}

}  // namespace tarvik
