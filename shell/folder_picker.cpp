#include "folder_picker.h"

#include <shlobj.h>

namespace wrax {

// The browser takes flags 3 and fills a buffer of 260 characters.
static_assert((BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN) == 3);
static_assert(MAX_PATH == 260);

std::optional<std::string> BrowseForFolder(HWND owner, const std::string& title) {
    BROWSEINFOA info = {};
    info.hwndOwner = owner;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN;
    PIDLIST_ABSOLUTE item = SHBrowseForFolderA(&info);
    if (item == nullptr) {
        return std::nullopt;
    }
    char path[MAX_PATH] = {};
    BOOL ok = SHGetPathFromIDListA(item, path);
    CoTaskMemFree(item);
    if (!ok || path[0] == '\0') {
        return std::nullopt;
    }
    return std::string(path);
}

}  // namespace wrax
