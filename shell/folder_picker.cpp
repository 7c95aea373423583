#include "folder_picker.h"

#include <shlobj.h>

#include "platform.h"

namespace wrax {

// The browser takes flags 3 and fills a buffer of 260 characters.
static_assert((BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN) == 3);
static_assert(MAX_PATH == 260);

namespace {

int CALLBACK Browser_Event(HWND browser, UINT message, LPARAM, LPARAM current) {
    if (message == BFFM_INITIALIZED) {
        // Twice: the first walk can stop short while the browser fills a level of its tree for
        // the first time (seen under Wine); the second walks the filled tree.
        SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, current);
        SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, current);
    }
    return 0;
}

}  // namespace

std::optional<std::string> BrowseForFolder(HWND owner, const std::string& title,
                                           const std::string& current) {
    BROWSEINFOA info = {};
    info.hwndOwner = owner;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN;
    if (platform::IsFolder(current)) {
        info.lpfn = Browser_Event;
        info.lParam = reinterpret_cast<LPARAM>(current.c_str());
    }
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
