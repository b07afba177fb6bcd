/*
 * Wraps Windows handles in move-only owners that free them when they go out of scope. The template
 * keeps one value and leaves what differs between handle kinds to a traits struct, and each alias
 * pairs the two. Destruction and move assignment both go through `Reset`, so a value is freed
 * there and nowhere else.
 */
#pragma once

#include <windows.h>

#include <utility>

namespace platform {

// One small move-only owner per handle kind: `Close` frees it, `IsSet` tells an empty value.
template <class T, class Traits>
class UniqueOwner {
public:
    UniqueOwner() = default;
    explicit UniqueOwner(T value) : value_(value) {}
    // The source is left empty, so its destructor frees nothing and the handle keeps exactly one
    // owner.
    UniqueOwner(UniqueOwner&& other) noexcept : value_(std::exchange(other.value_, Traits::Empty())) {}
    UniqueOwner& operator=(UniqueOwner&& other) noexcept {
        if (this != &other) {
            Reset(std::exchange(other.value_, Traits::Empty()));
        }
        return *this;
    }
    UniqueOwner(const UniqueOwner&) = delete;
    UniqueOwner& operator=(const UniqueOwner&) = delete;
    ~UniqueOwner() { Reset(); }

    // Lends the handle: the owner still frees it, so the caller must not.
    T Get() const { return value_; }
    explicit operator bool() const { return Traits::IsSet(value_); }
    // Takes ownership of `value` after freeing the old one. Passing the handle already held would
    // close it and then keep it.
    void Reset(T value = Traits::Empty()) {
        if (Traits::IsSet(value_)) {
            Traits::Close(value_);
        }
        value_ = value;
    }

private:
    T value_ = Traits::Empty();
};

struct HandleTraits {
    static HANDLE Empty() { return nullptr; }
    // Some calls fail with NULL, others with INVALID_HANDLE_VALUE: neither is owned.
    static bool IsSet(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { CloseHandle(h); }
};
using UniqueHandle = UniqueOwner<HANDLE, HandleTraits>;

struct ModuleTraits {
    static HMODULE Empty() { return nullptr; }
    static bool IsSet(HMODULE h) { return h != nullptr; }
    // Gives back one reference, so it suits a module from LoadLibrary, not one from
    // GetModuleHandle, which adds none.
    static void Close(HMODULE h) { FreeLibrary(h); }
};
using UniqueModule = UniqueOwner<HMODULE, ModuleTraits>;

struct FontTraits {
    static HFONT Empty() { return nullptr; }
    static bool IsSet(HFONT h) { return h != nullptr; }
    static void Close(HFONT h) { DeleteObject(h); }
};
using UniqueFont = UniqueOwner<HFONT, FontTraits>;

struct IconTraits {
    static HICON Empty() { return nullptr; }
    static bool IsSet(HICON h) { return h != nullptr; }
    // Only for icons that were created or copied: a shared one from LoadIcon must not be
    // destroyed.
    static void Close(HICON h) { DestroyIcon(h); }
};
using UniqueIcon = UniqueOwner<HICON, IconTraits>;

struct MenuTraits {
    static HMENU Empty() { return nullptr; }
    static bool IsSet(HMENU h) { return h != nullptr; }
    // A menu attached to a window is destroyed along with that window and must not be owned here
    // as well.
    static void Close(HMENU h) { DestroyMenu(h); }
};
using UniqueMenu = UniqueOwner<HMENU, MenuTraits>;

}  // namespace platform
