// Handles that free themselves: each kind is closed by its own call, once, when its owner lets
// it go or takes another.
#pragma once

#include <utility>

#ifdef _WIN32
#include <windows.h>
#endif

namespace wrax {

// What most calls return for "no handle".
template <typename T>
constexpr T NoHandle() {
    return nullptr;
}

template <typename T, auto Close, T (*None)() = NoHandle<T>>
class Owned {
  public:
    Owned() = default;
    explicit Owned(T handle) : handle_(handle) {}
    ~Owned() { Reset(); }
    Owned(Owned&& other) noexcept : handle_(other.Release()) {}
    Owned& operator=(Owned&& other) noexcept {
        Reset(other.Release());
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    T Get() const { return handle_; }
    explicit operator bool() const { return handle_ != None(); }

    // Takes `handle` on and closes the one held before, after: whoever was handed the old one
    // has been given the new one by then.
    void Reset(T handle = None()) {
        T old = std::exchange(handle_, handle);
        if (old != None() && old != handle) {
            Close(old);
        }
    }
    T Release() { return std::exchange(handle_, None()); }

  private:
    T handle_ = None();
};

#ifdef _WIN32

// The change-notification calls' "no handle".
inline HANDLE InvalidHandle() {
    return INVALID_HANDLE_VALUE;
}

using OwnedFont = Owned<HFONT, DeleteObject>;
using OwnedBrush = Owned<HBRUSH, DeleteObject>;
using OwnedIcon = Owned<HICON, DestroyIcon>;
using OwnedMenu = Owned<HMENU, DestroyMenu>;
using OwnedHandle = Owned<HANDLE, CloseHandle>;
using OwnedChangeHandle = Owned<HANDLE, FindCloseChangeNotification, InvalidHandle>;

#endif

}  // namespace wrax
