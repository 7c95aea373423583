// What a user of today's Windows expects: Enter presses the default button, a long folder shows
// its end, the icons come in every size, and the layout holds when the DPI changes.
#include <windows.h>

#include <algorithm>

#include "control_ids.h"
#include "resource_ids.h"
#include "wrax_app.h"

namespace wrax::e2e {
namespace {

using Polish = WraxApp;

HWND FocusOf(HWND window) {
    GUITHREADINFO gui = {};
    gui.cbSize = sizeof gui;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &gui);
    return gui.hwndFocus;
}

TEST_F(Polish, EnterInReadyPrefixOrFormatRunsReady) {
    ASSERT_TRUE(Start());
    for (int id : {cmdReady, txtPrefix, txtFormat}) {
        SCOPED_TRACE(id);
        HWND control = Control(id);
        if (id != cmdReady) {
            // A click into the box gives it the focus.
            PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
            PostMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        }
        ASSERT_TRUE(WaitUntil([&] { return FocusOf(main_) == control; }));
        SpoilScripts(kSpoilt);
        PostMessageA(control, WM_KEYDOWN, VK_RETURN, 1);
        PostMessageA(control, WM_KEYUP, VK_RETURN, 0xC0000001);
        EXPECT_TRUE(WaitUntil([&] { return !MainVisible(); })) << "Ready did not run";
        EXPECT_TRUE(WaitForRewrite(kSpoilt));
        IconEvent(WM_LBUTTONUP);
        ASSERT_TRUE(WaitUntil([&] { return MainVisible(); }));
    }
}

TEST_F(Polish, LongFolderShowsItsEndAndTheFullPathInTheTooltip) {
    const std::string deep = "q2\\a folder with a long name\\and another long one\\game\\";
    temp_.MakeFolder(deep + "baseq2");
    Write(deep + "quake2.exe", "");
    Write("wrax.ini", std::string("Q2Folder=") + Path(deep) + "\r\n");
    ASSERT_TRUE(Start());
    HWND box = Control(txtQuake2);
    const std::string text = Text(txtQuake2);
    ASSERT_EQ(text, Path(deep.substr(0, deep.size() - 1)));

    RECT client = {};
    GetClientRect(box, &client);
    LRESULT first = SendTo(box, EM_POSFROMCHAR, 0, 0);
    LRESULT last = SendTo(box, EM_POSFROMCHAR, text.size() - 1, 0);
    EXPECT_LT(static_cast<short>(LOWORD(first)), 0) << "the start is shown, not the end";
    EXPECT_GE(static_cast<short>(LOWORD(last)), 0);
    EXPECT_LT(static_cast<short>(LOWORD(last)), client.right) << "the last letter is hidden";

    EXPECT_EQ(ToolTipOf(box),
              "Shows the folder where Wrax thinks Quake 2 is installed.\r\n" + text);
}

// The sizes of an icon group in the exe, as Windows picks from them.
std::vector<int> IconSizes(HMODULE exe, int id) {
    std::vector<int> sizes;
    HRSRC found = FindResourceA(exe, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
    if (found == nullptr) {
        return sizes;
    }
    const BYTE* group = static_cast<const BYTE*>(LockResource(LoadResource(exe, found)));
    const WORD count = *reinterpret_cast<const WORD*>(group + 4);
    for (WORD i = 0; i < count; ++i) {
        sizes.push_back(group[6 + 14 * i]);  // GRPICONDIRENTRY.bWidth
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

TEST_F(Polish, EveryIconHasEverySize) {
    HMODULE exe = LoadLibraryExA(Path("wrax.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe, nullptr);
    const std::vector<int> program = {16, 20, 24, 32, 40, 48, 64};
    const std::vector<int> help = {16, 20, 24, 32, 40, 48};
    const std::vector<int> emblem = {32, 40, 48, 64};
    // The sign's side on the notification-area icon (62% of 16 to 32) and on an emblem (46% of
    // 32 to 64).
    const std::vector<int> sign = {10, 12, 15, 18, 20, 22, 29};
    const std::pair<int, const std::vector<int>&> groups[] = {
        {IDI_WRAX, program},  {IDI_HELP, help},         {IDI_QUAKE2, emblem},
        {IDI_QUAKE3, emblem}, {IDI_WARNING_SIGN, sign},
    };
    for (const auto& [id, sizes] : groups) {
        EXPECT_EQ(IconSizes(exe, id), sizes) << "icon " << id;
    }
    FreeLibrary(exe);
}

TEST_F(Polish, ClientAreaKeepsItsTwipsAfterADpiChange) {
    ASSERT_TRUE(Start());
    RECT before = {};
    GetWindowRect(main_, &before);
    // Where Windows would put the window on a 144 DPI monitor: scaled as a whole, which a title
    // bar does not do.
    RECT suggested = {before.left + 10, before.top + 20,
                      before.left + 10 + MulDiv(before.right - before.left, 3, 2),
                      before.top + 20 + MulDiv(before.bottom - before.top, 3, 2)};
    auto* remote = static_cast<RECT*>(VirtualAllocEx(process_.hProcess, nullptr, sizeof suggested,
                                                     MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(remote, nullptr);
    WriteProcessMemory(process_.hProcess, remote, &suggested, sizeof suggested, nullptr);
    SendTo(main_, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(remote));
    VirtualFreeEx(process_.hProcess, remote, 0, MEM_RELEASE);

    RECT client = {};
    GetClientRect(main_, &client);
    EXPECT_EQ(client.right, MulDiv(7005, 144, 1440));
    EXPECT_EQ(client.bottom, MulDiv(2640, 144, 1440));
    RECT after = {};
    GetWindowRect(main_, &after);
    EXPECT_EQ(after.left, suggested.left);
    EXPECT_EQ(after.top, suggested.top);
    RECT ready = RectIn(Control(cmdReady), main_);
    EXPECT_EQ(ready.right - ready.left, MulDiv(2295, 144, 1440));
}

}  // namespace
}  // namespace wrax::e2e
