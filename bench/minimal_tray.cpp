// The reference for start-up and memory: the least a tray program can be, one hidden window and one icon.
#include "minimal_tray_window.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    return bench::RunMinimalTray(instance, L"MinimalTray");
}
