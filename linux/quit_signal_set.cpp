/*
 * Starts from an empty set, because sigaddset needs an initialised one.
 */
#include "linux/quit_signal_set.h"

#include <initializer_list>

namespace tarvik {

sigset_t QuitSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) sigaddset(&set, signal);
    return set;
}

}  // namespace tarvik
