#pragma once

namespace tarvik {

// The command's exit codes, as its manual page lists them.
enum ExitCode : int {
    kExitDone = 0,
    kExitFailure = 1,        // the system refused something else: udev unavailable, a read error
    kExitBadArguments = 2,
    kExitNoAdapter = 3,
    kExitSeveralAdapters = 4,
    kExitPermissionDenied = 5,
    kExitWriteFailed = 6,
    kExitNotSaved = 7,       // the adapter took the configuration; saving it in the configuration file failed
    kExitOrderUnreachable = 8,  // setup: the radio's channel order is one the options cannot bring to AETR
    kExitTimedOut = 9,          // setup: no movement, or the sticks not at rest, within the time
    kExitNoProfile = 10,        // profile: no profile of that name, or no file to import
    kExitProfileRefused = 11,   // profile: the name is taken or not one, the profile is in use, the file is damaged
    kExitInterrupted = 130,     // setup: Ctrl-C, as a shell reports SIGINT (128 + the signal: 143 SIGTERM, 129 SIGHUP)
};

}  // namespace tarvik
