#pragma once

#include <sys/types.h>

// CPU time of all of a process's threads so far, in nanoseconds, from /proc/PID/task/*/schedstat.
double CpuNanoseconds(pid_t pid);
// The process's peak resident set (VmHWM) in KiB.
double PeakRssKib(pid_t pid);
