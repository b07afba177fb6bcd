/*
 * Finds, loads and saves the configuration file, handing failures back as ConfigError values that
 * ConfigErrorText turns into a line of text. A load opens the file, checks that it is a regular
 * one, reads a bounded amount and gives the text to the parser. A save follows symbolic links to
 * the real target, makes its folder, fills a temporary file there and renames it over the target.
 * That order matters: until the rename succeeds, the old file is untouched. The helpers leave
 * errno as the failed call set it, so a caller must take it before making another call.
 */
#include "linux/config_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "linux/unique_fd.h"

namespace tarvik {

namespace {

using Kind = ConfigError::Kind;

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    const passwd* user = ::getpwuid(::getuid());
    return user && user->pw_dir && user->pw_dir[0] == '/' ? user->pw_dir : "";
}

// The part before the last slash: "/a/b" gives "/a", "/b" gives "/", and a bare "b" gives ".". "/"
// and "." give themselves, which is what ends the recursion in MakeFolders.
std::string Folder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// mkdir -p with 0700 for each folder it creates; folders that exist keep their mode.
bool MakeFolders(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return true;
    // Only ENOENT, a missing parent, is worth a retry one level up; any other errno goes to the
    // caller.
    if (errno != ENOENT || folder == Folder(folder)) return false;
    // Once the parent exists the folder is tried again; EEXIST here means that another process
    // made it in between.
    return MakeFolders(Folder(folder)) && (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST);
}

// A write may take fewer bytes than offered, so the loop goes on from `done`. Empty text succeeds
// without a write.
bool WriteAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// The braces follow the field order of ConfigError, where folder comes before error, unlike the
// parameters here.
ConfigError Failed(Kind kind, const std::string& path, int error, const std::string& folder = {}) {
    return {kind, path, folder, error, {}};
}

// A folder where the file belongs is in the way of the rename: an empty one goes, one with files stays.
ConfigError ClearFolderInTheWay(const std::string& path, const std::string& target) {
    struct stat status {};
    // lstat does not follow a link, so only a real folder counts. A target that does not exist yet
    // is the normal first save and no error.
    if (::lstat(target.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return {};
    if (::rmdir(target.c_str()) == 0) return {};
    // POSIX lets rmdir report a folder with entries by either errno. rmdir itself is the test for
    // emptiness, so nothing inside can be lost.
    if (errno == ENOTEMPTY || errno == EEXIST) return Failed(Kind::FolderInTheWay, path, 0);
    return Failed(Kind::CannotReplace, path, errno);
}

}  // namespace

std::string ConfigHome() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') return xdg;
    const std::string home = HomeFolder();
    return home.empty() ? "" : home + "/.config";
}

std::string ConfigFilePath() {
    const std::string home = ConfigHome();
    // An empty path stands for "no home known"; LoadConfig and WriteConfig both answer it with
    // Kind::NoHome.
    return home.empty() ? "" : home + "/tarvik-rc/config";
}

std::string ConfigErrorText(const ConfigError& error) {
    const std::string failed = "cannot save " + error.path + ": ";
    switch (error.kind) {
        case Kind::None:
            return {};
        case Kind::NoHome:
            return "no configuration file: neither XDG_CONFIG_HOME nor the home folder "
                   "is known";
        case Kind::CannotRead:
            return error.path + ": cannot read it: " + std::strerror(error.error);
        case Kind::NotRegular:
            return error.path + ": not a regular file";
        case Kind::Damaged:
            return error.path + ": " + error.detail;
        case Kind::CannotCreateFolder:
            return failed + "cannot create " + error.folder + ": " + std::strerror(error.error);
        case Kind::CannotCreateFile:
            return failed + "cannot create a file in " + error.folder + ": " + std::strerror(error.error);
        case Kind::WritingFailed:
            return failed + "writing failed: " + std::strerror(error.error);
        case Kind::CannotReplace:
            return failed + std::strerror(error.error);
        case Kind::FolderInTheWay:
            return failed + "a folder with files in it is in its place; move it away to save";
    }
    return {};
}

LoadedConfig LoadConfig(const std::string& path) {
    LoadedConfig loaded;
    // Returns a copy of `loaded` with the error added, so `found`, `config` and `profileNamed`
    // must be set before it is called.
    const auto problem = [&](ConfigError error) {
        loaded.error = std::move(error);
        loaded.problem = ConfigErrorText(loaded.error);
        return loaded;
    };
    if (path.empty()) return problem(Failed(Kind::NoHome, path, 0));
    // Non-blocking, so that a FIFO in its place cannot hold the program up.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd && errno == ENOENT) return loaded;
    // Set before the open's result is judged: a file that exists but cannot be opened still counts
    // as found.
    loaded.found = true;
    if (!fd) return problem(Failed(Kind::CannotRead, path, errno));
    struct stat status {};
    // Checks the open descriptor, not the path, so the file judged is the one read below. A folder
    // also opens read-only and is caught here.
    if (::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return problem(Failed(Kind::NotRegular, path, 0));
    // One byte beyond the limit is enough to know that the file is too long.
    std::string text(core::kSavedConfigMaxBytes + 1, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t read = ::read(fd.Get(), text.data() + got, text.size() - got);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) return problem(Failed(Kind::CannotRead, path, errno));
        if (read == 0) break;
        got += static_cast<std::size_t>(read);
    }
    text.resize(got);
    core::ParsedConfig parsed = core::ParseSavedConfig(text);
    // Taken even when the parser reports a problem, so a damaged file still gives the caller the
    // configuration the parser returned.
    loaded.config = parsed.config;
    if (!parsed.problem.empty()) {
        loaded.profileNamed = core::ProfileNamedIn(text);
        return problem({Kind::Damaged, path, {}, 0, parsed.problem});
    }
    return loaded;
}

std::string ConfigFileTarget(const std::string& path, int& error) {
    error = 0;
    // Up to 40 links are followed; if the 41st name looked at is a link too, the answer is ELOOP.
    std::string target = path;
    // As many links as the kernel follows in one path.
    for (int links = 0; links <= 40; ++links) {
        struct stat status {};
        // A name that does not exist also ends the search, so a dangling link yields the place it
        // points to and a save creates the file there.
        if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return target;
        char next[PATH_MAX];
        const ssize_t length = ::readlink(target.c_str(), next, sizeof next);
        // readlink cuts a long answer silently and adds no terminator, so a completely filled
        // buffer may be incomplete and is refused.
        if (length < 0 || static_cast<std::size_t>(length) == sizeof next) {
            error = length < 0 ? errno : ENAMETOOLONG;
            return path;
        }
        const std::string link(next, static_cast<std::size_t>(length));
        // A relative link counts from the folder that holds it, not from the working directory:
        // "/a/b/config" linking to "../c" becomes "/a/b/../c".
        target = link[0] == '/' ? link : Folder(target) + "/" + link;
    }
    error = ELOOP;
    return path;
}

ConfigError WriteConfig(const std::string& path, const core::SavedConfig& config) {
    if (path.empty()) return Failed(Kind::NoHome, path, 0);
    int linkError = 0;
    const std::string target = ConfigFileTarget(path, linkError);
    if (linkError != 0) return Failed(Kind::CannotReplace, path, linkError);
    const std::string folder = Folder(target);
    if (!MakeFolders(folder)) return Failed(Kind::CannotCreateFolder, path, errno, folder);
    // Done before the temporary file is made, so a refusal here leaves nothing to remove.
    if (ConfigError inTheWay = ClearFolderInTheWay(path, target)) return inTheWay;

    // It lies in the target's own folder because rename cannot cross file systems. "/a/config"
    // gives "/a/.config.XXXXXX"; without a slash, npos + 1 wraps to 0 and the whole name is used.
    std::string temporary = folder + "/." + target.substr(target.rfind('/') + 1) + ".XXXXXX";
    // mkostemp writes the chosen name into `temporary`, which the unlink and the rename need, and
    // creates the file as 0600.
    const UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd) return Failed(Kind::CannotCreateFile, path, errno, folder);
    const auto discard = [&](Kind kind) {
        // Saved first, as unlink may overwrite errno.
        const int error = errno;
        ::unlink(temporary.c_str());
        return Failed(kind, path, error);
    };
    // A file its owner may not read or write would hide what was just saved from the next start: it becomes 0600.
    if (struct stat old{}; ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        // The mode is kept only if it has both owner bits: 0644 stays 0644, while 0444 lacks the
        // write bit and gives 0600.
        const mode_t kept = old.st_mode & 07777;
        ::fchmod(fd.Get(), (kept & (S_IRUSR | S_IWUSR)) == (S_IRUSR | S_IWUSR) ? kept : 0600);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // on a file with missing contents.
    if (!WriteAll(fd.Get(), core::FormatSavedConfig(config)) || ::fsync(fd.Get()) != 0) {
        return discard(Kind::WritingFailed);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) return discard(Kind::CannotReplace);
    // The rename is on disk only once the folder is; without that a crash may bring the old file back, which is no
    // worse than not saving, so a failure here is not reported.
    if (const UniqueFd folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); folderFd) {
        ::fsync(folderFd.Get());
    }
    return {};
}

std::string SaveConfig(const std::string& path, const core::SavedConfig& config) {
    return ConfigErrorText(WriteConfig(path, config));
}

}  // namespace tarvik
