/*
 * Restarts the running program under umockdev-wrapper with its own arguments, unless LD_PRELOAD
 * already names the preload library, which also keeps the restarted program from doing so again.
 */
#include "umockdev_wrapper.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

void RunUnderUmockdev(int argc, char** argv) {
    const char* preload = std::getenv("LD_PRELOAD");
    if (preload && std::string(preload).find("libumockdev-preload") != std::string::npos) return;
    // Under AddressSanitizer the preload library comes first; that is intended here.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // A colon joins it to settings already there.
    const std::string options = std::string(asan ? asan : "") + (asan ? ":" : "") + "verify_asan_link_order=0";
    ::setenv("ASAN_OPTIONS", options.c_str(), 1);
    std::vector<char*> wrapped{const_cast<char*>("umockdev-wrapper")};
    wrapped.insert(wrapped.end(), argv, argv + argc);
    wrapped.push_back(nullptr);
    ::execvp("umockdev-wrapper", wrapped.data());
    // execvp returns only when it failed.
    std::perror("umockdev-wrapper");
    std::exit(1);
}
