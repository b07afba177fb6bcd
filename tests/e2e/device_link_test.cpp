#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "harness/fixture.h"
#include "harness/input.h"

namespace e2e {
namespace {

std::vector<std::string>* recorded = nullptr;

void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    char line[200];
    std::snprintf(line, sizeof line, "%lx %p %ls obj=%ld child=%ld", event, (void*)window, name, object, child);
    if (recorded) recorded->push_back(line);
}

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

using DeviceLinkTest = ProgramTest;

TEST_F(DeviceLinkTest, Probe) {
    std::vector<std::string> events;
    recorded = &events;
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, OnWinEvent, 0, 0,
                                         WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    ASSERT_TRUE(hook);
    SetDevices({Adapter(1, 1), Adapter(2, 2)});
    Start();
    ASSERT_TRUE(WaitShown());
    Settle();
    Pump();
    for (auto& e : events) std::printf("start: %s\n", e.c_str());
    events.clear();
    auto exclusive = [](int n) {
        HANDLE h = CreateFileW(hidsim::DevicePath(n).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        DWORD err = GetLastError();
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        std::printf("exclusive %d: %s (%lu)\n", n, h != INVALID_HANDLE_VALUE ? "ok" : "fail", err);
    };
    exclusive(1);
    exclusive(2);
    ClickWindow(Control(L"X invertieren"));
    auto r = hidsim::WaitForReports(1, 1);
    std::printf("reports on 1: %zu\n", r.size());
    exclusive(1);
    exclusive(2);
    Pump();
    for (auto& e : events) std::printf("click: %s\n", e.c_str());
    events.clear();
    SetDevices({Adapter(2, 2)});
    Pump();
    for (auto& e : events) std::printf("unplug: %s\n", e.c_str());
    events.clear();
    exclusive(1);
    for (auto& c : hidsim::ReadCalls()) std::printf("call %s\n", c.c_str());
    std::printf("focus %ls\n", TextOf(FocusOf(Main())).c_str());
    UnhookWinEvent(hook);
    recorded = nullptr;
}

}  // namespace
}  // namespace e2e
