#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace e2e {

// `ms` times the session's TARVIK_E2E_TIME_SCALE (a whole number, 1 when unset): the test command sets it where
// the program runs through qemu user emulation and takes several times as long for everything. Every wait and
// quiet time of the harness goes through it.
DWORD Scaled(DWORD ms);

// Polls `condition` until it holds or `timeoutMs` has passed; on time-out says what it waited for.
testing::AssertionResult WaitFor(const std::function<bool()>& condition, const std::string& what,
                                 DWORD timeoutMs = 5000);

// Lets the program handle what it was sent; used where the test checks that nothing happens.
void Settle(DWORD ms = 300);

}  // namespace e2e
