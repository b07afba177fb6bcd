// The tests need umockdev's preload library in this process and the tarvik-rc processes it starts; run
// directly, the binary starts itself again under umockdev-wrapper.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool UnderUmockdevWrapper() {
    const char* preload = std::getenv("LD_PRELOAD");
    return preload && std::string(preload).find("libumockdev-preload") != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
    if (!UnderUmockdevWrapper()) {
        // Under AddressSanitizer the preload library comes first; that is intended here.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options = std::string(asan ? asan : "") + (asan ? ":" : "") + "verify_asan_link_order=0";
        ::setenv("ASAN_OPTIONS", options.c_str(), 1);
        std::vector<char*> wrapped{const_cast<char*>("umockdev-wrapper")};
        wrapped.insert(wrapped.end(), argv, argv + argc);
        wrapped.push_back(nullptr);
        ::execvp("umockdev-wrapper", wrapped.data());
        std::perror("umockdev-wrapper");
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
