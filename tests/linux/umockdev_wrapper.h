#pragma once

// The tests need umockdev's preload library in this process and the programs it starts. Run directly, a test
// binary starts itself again under umockdev-wrapper: this returns only when the library is loaded already.
void RunUnderUmockdev(int argc, char** argv);
