// Handles that close themselves: each kind is closed by its own call, once, when its owner
// releases it or takes another. The template is plain C++; the Windows kinds are for the
// Windows build of the core and for the program.
#pragma once

#include <string>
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

    // Takes ownership of `handle`, then closes the one held before: whoever was given the old
    // one has been given the new one by then.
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

// The "no handle" of CreateFile, FindFirstFile and the change-notification calls.
inline HANDLE InvalidHandle() {
    return INVALID_HANDLE_VALUE;
}

inline int ReleaseScreenDc(HDC dc) {
    return ReleaseDC(nullptr, dc);
}

using OwnedFont = Owned<HFONT, DeleteObject>;
using OwnedBrush = Owned<HBRUSH, DeleteObject>;
using OwnedIcon = Owned<HICON, DestroyIcon>;
using OwnedMenu = Owned<HMENU, DestroyMenu>;
using OwnedHandle = Owned<HANDLE, CloseHandle>;
using OwnedFile = Owned<HANDLE, CloseHandle, InvalidHandle>;
using OwnedFind = Owned<HANDLE, FindClose, InvalidHandle>;
using OwnedChangeHandle = Owned<HANDLE, FindCloseChangeNotification, InvalidHandle>;
using OwnedKey = Owned<HKEY, RegCloseKey>;
// A memory device context, from CreateCompatibleDC.
using OwnedDc = Owned<HDC, DeleteDC>;
// The screen's device context, from GetDC(nullptr).
using OwnedScreenDc = Owned<HDC, ReleaseScreenDc>;

// A folder opened only to ask the system about it, shared every way: it stays free to be moved
// or deleted meanwhile.
inline OwnedFile OpenFolderToAsk(const std::string& folder) {
    return OwnedFile(CreateFileA(folder.c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// An object selected into a device context for as long as this lives; the one it replaced is
// selected again after.
class SelectedObject {
  public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    ~SelectedObject() {
        if (old_ != nullptr && old_ != HGDI_ERROR) {
            SelectObject(dc_, old_);
        }
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

    // False when the object could not be selected.
    explicit operator bool() const { return old_ != nullptr && old_ != HGDI_ERROR; }

  private:
    HDC dc_;
    HGDIOBJ old_;
};

#endif

}  // namespace wrax
