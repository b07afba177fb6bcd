// sdl_probe: a game as SDL 2 hands it the joysticks, for the tests of what games see.
//
// Usage: sdl_probe [seconds]   (ends after `seconds`, default 20, or when its standard input ends)
//
// It lists the joysticks SDL finds, opens each (as a game controller where SDL says it is one), prints
// "READY", then one line per event as it comes. A line "axes" on its standard input makes it print the value
// of every joystick axis and controller axis now. Lines:
//   sdl 2.26.5 joysticks 1
//   joystick 0 name=Tarvik RC adapter|path=/dev/input/event0|guid=0300f12c...|gamecontroller=yes
//   mapping 0 0300f12c...,Tarvik RC adapter,a:b0,...,platform:Linux      (game controllers only)
//   opened 0 axes=5 buttons=4
//   READY
//   joy 0 axis 2 -32768           (SDL_JOYAXISMOTION)
//   controller 0 lefttrigger 0    (SDL_CONTROLLERAXISMOTION)
//   axes 0 -33 -33 -32768 -33 -33
//   controls 0 leftx=-33 lefty=-33 rightx=-33 righty=-33 lefttrigger=0 righttrigger=0   (game controllers)
//
// Run it inside a testbed as the tests run any program (the preload library and UMOCKDEV_DIR inherited from
// the test), with SDL's udev enumeration left on: SDL_JOYSTICK_DISABLE_UDEV=1 would make SDL look at the
// machine's own /dev/input. The environment chooses SDL's behaviour as it does for any game:
// SDL_LINUX_JOYSTICK_DEADZONES, SDL_GAMECONTROLLERCONFIG, SDL_LINUX_JOYSTICK_CLASSIC. ProbeProcess
// (tests/linux/probe_process.h) starts it and reads these lines; `tarvik-rc run -- sdl_probe` works the same.
#include <SDL.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Opened {
    SDL_Joystick* joystick = nullptr;
    SDL_GameController* controller = nullptr;
};

void PrintAxes(const std::vector<Opened>& opened) {
    for (std::size_t i = 0; i < opened.size(); ++i) {
        if (!opened[i].joystick) continue;
        std::printf("axes %zu", i);
        for (int a = 0; a < SDL_JoystickNumAxes(opened[i].joystick); ++a) {
            std::printf(" %d", SDL_JoystickGetAxis(opened[i].joystick, a));
        }
        std::printf("\n");
        if (SDL_GameController* c = opened[i].controller) {
            std::printf("controls %zu", i);
            for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
                const auto axis = static_cast<SDL_GameControllerAxis>(a);
                std::printf(" %s=%d", SDL_GameControllerGetStringForAxis(axis), SDL_GameControllerGetAxis(c, axis));
            }
            std::printf("\n");
        }
    }
}

// Events name a joystick by its instance ID; the lines name it by its index, as the list does.
int IndexOf(const std::vector<Opened>& opened, SDL_JoystickID instance) {
    for (std::size_t i = 0; i < opened.size(); ++i) {
        if (opened[i].joystick && SDL_JoystickInstanceID(opened[i].joystick) == instance) return static_cast<int>(i);
    }
    return -1;
}

void PrintEvent(const std::vector<Opened>& opened, const SDL_Event& e) {
    switch (e.type) {
        case SDL_JOYAXISMOTION:
            std::printf("joy %d axis %d %d\n", IndexOf(opened, e.jaxis.which), e.jaxis.axis, e.jaxis.value);
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            std::printf("joy %d button %d %d\n", IndexOf(opened, e.jbutton.which), e.jbutton.button, e.jbutton.state);
            break;
        case SDL_CONTROLLERAXISMOTION:
            std::printf("controller %d %s %d\n", IndexOf(opened, e.caxis.which),
                        SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis)),
                        e.caxis.value);
            break;
        default:
            break;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
    if (SDL_Init(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) < 0) {
        std::printf("SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    SDL_version version;
    SDL_GetVersion(&version);
    const int count = SDL_NumJoysticks();
    std::printf("sdl %d.%d.%d joysticks %d\n", version.major, version.minor, version.patch, count);
    std::vector<Opened> opened(static_cast<std::size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        char guid[33];
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(i), guid, sizeof guid);
        const char* path = SDL_JoystickPathForIndex(i);
        const bool controller = SDL_IsGameController(i);
        std::printf("joystick %d name=%s|path=%s|guid=%s|gamecontroller=%s\n", i, SDL_JoystickNameForIndex(i),
                    path ? path : "?", guid, controller ? "yes" : "no");
        Opened& o = opened[static_cast<std::size_t>(i)];
        if (controller) {
            o.controller = SDL_GameControllerOpen(i);
            o.joystick = SDL_GameControllerGetJoystick(o.controller);
            char* mapping = SDL_GameControllerMapping(o.controller);
            std::printf("mapping %d %s\n", i, mapping ? mapping : "(none)");
            SDL_free(mapping);
        } else {
            o.joystick = SDL_JoystickOpen(i);
        }
        if (!o.joystick) {
            std::printf("open failed %d %s\n", i, SDL_GetError());
            continue;
        }
        std::printf("opened %d axes=%d buttons=%d\n", i, SDL_JoystickNumAxes(o.joystick),
                    SDL_JoystickNumButtons(o.joystick));
    }
    std::printf("READY\n");
    std::fflush(stdout);

    const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(seconds * 1000);
    std::string input;
    while (!SDL_TICKS_PASSED(SDL_GetTicks(), end)) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) PrintEvent(opened, e);
        pollfd in{STDIN_FILENO, POLLIN, 0};
        if (::poll(&in, 1, 5) == 1) {
            char chunk[64];
            const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (got <= 0) break;
            input.append(chunk, static_cast<std::size_t>(got));
            for (std::size_t line; (line = input.find('\n')) != std::string::npos; input.erase(0, line + 1)) {
                if (input.compare(0, line, "axes") != 0) continue;
                while (SDL_PollEvent(&e)) PrintEvent(opened, e);
                PrintAxes(opened);
            }
        }
        std::fflush(stdout);
    }
    for (const Opened& o : opened) {
        if (o.controller) {
            SDL_GameControllerClose(o.controller);
        } else if (o.joystick) {
            SDL_JoystickClose(o.joystick);
        }
    }
    SDL_Quit();
    return 0;
}
