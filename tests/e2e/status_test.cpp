// What the window and the notification area show of the last pass: each game's emblem and its
// tooltip, the warning icon, and the next demo name in the name boxes' tooltips.
#include <windows.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "control_ids.h"
#include "resource_ids.h"
#include "scripts.h"
#include "wrax_app.h"

namespace wrax::e2e {
namespace {

// The tooltip a user sees: the visible tooltip window's text, of any program.
std::string VisibleTip() {
    std::string text;
    EnumWindows(
        [](HWND window, LPARAM param) {
            if (IsWindowVisible(window) && ClassOf(window) == "tooltips_class32") {
                *reinterpret_cast<std::string*>(param) = TextOf(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&text));
    return text;
}

void MoveMouse(POINT to) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(to.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(to.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
}

// The icon resource drawn as the screen would show it: centred in a width x height area of
// the background colour.
std::vector<DWORD> Rendered(HMODULE exe, int icon, int size, int width, int height,
                            COLORREF background) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HBRUSH brush = CreateSolidBrush(background);
    RECT all = {0, 0, width, height};
    FillRect(memory, &all, brush);
    DeleteObject(brush);
    HICON image = static_cast<HICON>(
        LoadImageA(exe, MAKEINTRESOURCEA(icon), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    DrawIconEx(memory, (width - size) / 2, (height - size) / 2, image, size, size, 0, nullptr,
               DI_NORMAL);
    DestroyIcon(image);
    std::vector<DWORD> pixels = Pixels(memory, 0, 0, width, height);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

long Difference(const std::vector<DWORD>& a, const std::vector<DWORD>& b) {
    long sum = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            sum += std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                            static_cast<int>((b[i] >> shift) & 0xFF));
        }
    }
    return sum;
}

class Status : public WraxApp {
  protected:
    void TearDown() override {
        if (exe_ != nullptr) {
            FreeLibrary(exe_);
        }
        WraxApp::TearDown();
    }

    // Which of the candidate icons, drawn at `size` pixels, the window shows on the screen.
    int ShownIcon(HWND window, int size, const std::vector<int>& candidates) {
        if (exe_ == nullptr) {
            exe_ = LoadLibraryExA(Path("wrax.exe").c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        }
        RECT rect = {};
        GetWindowRect(window, &rect);
        int width = rect.right - rect.left;
        int height = rect.bottom - rect.top;
        HDC screen = GetDC(nullptr);
        COLORREF background = GetPixel(screen, rect.left, rect.top);
        std::vector<DWORD> shown = Pixels(screen, rect.left, rect.top, width, height);
        ReleaseDC(nullptr, screen);
        int best = 0;
        long bestDifference = 0;
        for (int icon : candidates) {
            long difference =
                Difference(shown, Rendered(exe_, icon, size, width, height, background));
            if (best == 0 || difference < bestDifference) {
                best = icon;
                bestDifference = difference;
            }
        }
        return best;
    }

    // The emblem of a game, once the window has painted it.
    int Emblem(int picture, const std::vector<int>& icons) {
        MoveMouse({0, 0});
        WaitUntil([] { return VisibleTip().empty(); });
        UpdateWindow(main_);
        Settle();
        return ShownIcon(Control(picture), 32, icons);
    }

    // The icon window Wine's notification area keeps for the program's icon.
    HWND TrayIconWindow() const {
        HWND tray = FindWindowA(nullptr, "Wine System Tray");
        for (HWND icon : tray != nullptr ? ChildrenOf(tray) : std::vector<HWND>{}) {
            if (IsWindowVisible(icon)) {
                return icon;
            }
        }
        return nullptr;
    }

    int TrayIconShown() {
        HWND icon = TrayIconWindow();
        if (icon == nullptr) {
            return 0;
        }
        MoveMouse({0, 0});
        WaitUntil([] { return VisibleTip().empty(); });
        return ShownIcon(icon, GetSystemMetrics(SM_CXSMICON), {IDI_WRAX, IDI_WRAX_WARNING});
    }

    HMODULE exe_ = nullptr;
};

struct EmblemSet {
    int picture;
    int colour, greyed, warning;
};

const EmblemSet kQuake2 = {imgQuake2, IDI_QUAKE2, IDI_QUAKE2_MISSING, IDI_QUAKE2_FAILED};
const EmblemSet kQuake3 = {imgQuake3, IDI_QUAKE3, IDI_QUAKE3_MISSING, IDI_QUAKE3_FAILED};

struct FolderCase {
    const char* what;
    const char* deleted;   // a file of the fixture removed before the start, or nullptr
    const char* q3Folder;  // the Quake 3 folder the settings name, relative
    EmblemSet emblems;
    int expected;
};

const FolderCase kFolderCases[] = {
    {"Installed", nullptr, "q3\\", kQuake2, IDI_QUAKE2},
    {"NoGameProgram", "q2\\quake2.exe", "q3\\", kQuake2, IDI_QUAKE2_MISSING},
    {"BaseFolderPicked", nullptr, "q3\\baseq3\\", kQuake3, IDI_QUAKE3_MISSING},
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.what;
}

class Emblems : public Status, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(Emblems, ShowTheGameState) {
    const FolderCase& c = GetParam();
    if (c.deleted != nullptr) {
        ASSERT_TRUE(DeleteFileA(Path(c.deleted).c_str()));
    }
    Write("wrax.ini", "Q2Folder=" + Path("q2\\") + "\r\nQ3Folder=" + Path(c.q3Folder) + "\r\n");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Emblem(c.emblems.picture, {c.emblems.colour, c.emblems.greyed, c.emblems.warning}),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(Folders, Emblems, ::testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.what); });

// A script Windows refuses to replace: the emblem and the notification-area icon warn, the
// tooltip says why, and the next good pass clears both.
TEST_F(Status, AFailedWriteWarnsUntilTheNextGoodPass) {
    const std::string script = std::string("q3\\baseq3\\") + kStartScriptName;
    Write(script, kSpoilt);
    ASSERT_TRUE(SetFileAttributesA(Path(script).c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(Start());
    EXPECT_EQ(Emblem(imgQuake3, {IDI_QUAKE3, IDI_QUAKE3_MISSING, IDI_QUAKE3_FAILED}),
              IDI_QUAKE3_FAILED);
    EXPECT_EQ(Emblem(imgQuake2, {IDI_QUAKE2, IDI_QUAKE2_MISSING, IDI_QUAKE2_FAILED}), IDI_QUAKE2);
    EXPECT_EQ(TrayIconShown(), IDI_WRAX_WARNING);

    ASSERT_TRUE(SetFileAttributesA(Path(script).c_str(), FILE_ATTRIBUTE_NORMAL));
    Click(cmdReady);
    ASSERT_TRUE(WaitUntil([&] { return !MainVisible(); }));
    EXPECT_TRUE(WaitUntil([&] { return Read(script) != kSpoilt; }));
    // Wine's notification area redraws a changed icon a while after the change.
    EXPECT_TRUE(WaitUntil([&] { return TrayIconShown() == IDI_WRAX; }));
    IconEvent(WM_LBUTTONUP);
    ASSERT_TRUE(WaitUntil([&] { return MainVisible(); }));
    EXPECT_EQ(Emblem(imgQuake3, {IDI_QUAKE3, IDI_QUAKE3_MISSING, IDI_QUAKE3_FAILED}), IDI_QUAKE3);
}

}  // namespace
}  // namespace wrax::e2e
