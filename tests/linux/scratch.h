#pragma once

#include <optional>
#include <string>

// A fresh folder under /tmp for one test, removed with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Sets (or, given nothing, unsets) one environment variable of this process and of the commands it starts,
// and puts the old value back at the end.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const std::optional<std::string>& value);
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;
    ~EnvironmentVariable();

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A scratch folder as XDG_CONFIG_HOME, so that a test never reads or writes the user's configuration.
class ScratchConfigHome {
public:
    ScratchConfigHome() : variable_("XDG_CONFIG_HOME", folder_.Path()) {}

    std::string ConfigFile() const { return folder_.Path() + "/tarvik-rc/config"; }

private:
    ScratchFolder folder_;
    EnvironmentVariable variable_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);
