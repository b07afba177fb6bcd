#pragma once

namespace tarvik {

// Parses the subcommand and its options and runs it; the exit code of the process.
int RunCommandLine(int argc, char** argv);

}  // namespace tarvik
