// A game as a launcher starts it: it writes down what it was started with (its process id, PROTON_ENABLE_HIDRAW and
// its arguments) into the file its first argument names, then ends by itself with the exit code its second argument
// gives, or, given "wait", runs until a signal ends it at the signal's default disposition, as a game does that sets
// no handler.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) return 64;
    const std::string record = argv[1];
    {
        std::ofstream out(record + ".part");
        out << ::getpid() << '\n';
        const char* hidraw = std::getenv("PROTON_ENABLE_HIDRAW");
        out << (hidraw ? hidraw : "(unset)") << '\n';
        for (int i = 3; i < argc; ++i) out << argv[i] << '\n';
    }
    // Whole or not there, for the test that waits for it.
    std::rename((record + ".part").c_str(), record.c_str());
    if (std::string(argv[2]) != "wait") return std::atoi(argv[2]);
    for (;;) ::pause();
}
