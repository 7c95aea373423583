// What the window and the notification area show of the last pass: each game's emblem and its
// tooltip, the warning icon, and the next demo name in the name boxes' tooltips; and that every
// icon shown is the one drawn for the display's DPI.
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <vector>

#include "control_ids.h"
#include "platform.h"
#include "resource_ids.h"
#include "scripts.h"
#include "wrax_app.h"

namespace wrax::e2e {
namespace {

// A callback of its own: a lambda has the wrong calling convention for a 32-bit EnumWindows.
BOOL CALLBACK CollectVisibleTip(HWND window, LPARAM param) {
    if (IsWindowVisible(window) && ClassOf(window) == "tooltips_class32") {
        *reinterpret_cast<std::string*>(param) = TextOf(window);
    }
    return TRUE;
}

// The tooltip a user sees: the visible tooltip window's text, of any program.
std::string VisibleTip() {
    std::string text;
    EnumWindows(CollectVisibleTip, reinterpret_cast<LPARAM>(&text));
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

// The icon resource, loaded at `loaded` pixels and drawn at `size`, as the screen would show it:
// centred in a width x height area of the background colour.
std::vector<DWORD> Rendered(HMODULE exe, int icon, int loaded, int size, int width, int height,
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
        LoadImageA(exe, MAKEINTRESOURCEA(icon), IMAGE_ICON, loaded, loaded, LR_DEFAULTCOLOR));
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

    // An icon resource loaded at one of its sizes.
    struct Look {
        int icon;
        int loaded;
    };

    // Which of the looks, drawn at `size` pixels, the window shows on the screen.
    Look ShownLook(HWND window, int size, const std::vector<Look>& looks) {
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
        Look best = {};
        long bestDifference = 0;
        for (const Look& look : looks) {
            long difference = Difference(
                shown, Rendered(exe_, look.icon, look.loaded, size, width, height, background));
            if (best.icon == 0 || difference < bestDifference) {
                best = look;
                bestDifference = difference;
            }
        }
        return best;
    }

    // Which of the candidate icons, drawn at `size` pixels, the window shows on the screen.
    int ShownIcon(HWND window, int size, const std::vector<int>& candidates) {
        std::vector<Look> looks;
        for (int icon : candidates) {
            looks.push_back({icon, size});
        }
        return ShownLook(window, size, looks).icon;
    }

    // The emblem of a game, once the window has painted it. Read again until it is `awaited`:
    // on a loaded machine the screen may still show what was there before; a wrong emblem
    // stays wrong.
    int Emblem(int picture, const std::vector<int>& icons, int awaited) {
        MoveMouse({0, 0});
        WaitUntil([] { return VisibleTip().empty(); });
        EXPECT_TRUE(Painted(main_));
        int shown = 0;
        WaitUntil([&] { return (shown = ShownIcon(Control(picture), 32, icons)) == awaited; });
        return shown;
    }

    // Quake 3's emblem and the notification-area icon warn; Quake 2's emblem stays in colour.
    void ExpectQuake3Warned() {
        EXPECT_EQ(Emblem(imgQuake3, {IDI_QUAKE3, IDI_QUAKE3_MISSING, IDI_QUAKE3_FAILED},
                         IDI_QUAKE3_FAILED),
                  IDI_QUAKE3_FAILED);
        EXPECT_EQ(
            Emblem(imgQuake2, {IDI_QUAKE2, IDI_QUAKE2_MISSING, IDI_QUAKE2_FAILED}, IDI_QUAKE2),
            IDI_QUAKE2);
        EXPECT_TRUE(WaitUntil([&] { return TrayIconShown() == IDI_WRAX_WARNING; }));
    }

    // Once the cause is gone, Ready's pass clears the icon's warning, and the window a click on
    // the icon brings back shows Quake 3's emblem in colour.
    void ExpectReadyClearsTheWarning() {
        Click(cmdReady);
        ASSERT_TRUE(WaitUntil([&] { return !MainVisible(); }));
        // Wine's notification area redraws a changed icon a while after the change.
        EXPECT_TRUE(WaitUntil([&] { return TrayIconShown() == IDI_WRAX; }));
        IconEvent(WM_LBUTTONUP);
        ASSERT_TRUE(WaitUntil([&] { return MainVisible(); }));
        EXPECT_EQ(
            Emblem(imgQuake3, {IDI_QUAKE3, IDI_QUAKE3_MISSING, IDI_QUAKE3_FAILED}, IDI_QUAKE3),
            IDI_QUAKE3);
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

    // Wine's notification area draws every icon at its own small size, whatever size it got.
    Look TrayLook(const std::vector<Look>& looks) {
        HWND icon = TrayIconWindow();
        if (icon == nullptr) {
            return {};
        }
        MoveMouse({0, 0});
        WaitUntil([] { return VisibleTip().empty(); });
        return ShownLook(icon, GetSystemMetrics(SM_CXSMICON), looks);
    }

    int TrayIconShown() {
        const int size = GetSystemMetrics(SM_CXSMICON);
        return TrayLook({{IDI_WRAX, size}, {IDI_WRAX_WARNING, size}}).icon;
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
    const char* tip;  // the emblem's tooltip, with %s for the folder it names and %a for the one
                      // above it
};

const FolderCase kFolderCases[] = {
    {"Installed", nullptr, "q3\\", kQuake2, IDI_QUAKE2,
     "Quake 2: scripts written to %sbaseq2\\ at "},
    {"NoGameProgram", "q2\\quake2.exe", "q3\\", kQuake2, IDI_QUAKE2_MISSING,
     "Quake 2: no game program in %s, so no scripts are written there."},
    {"BaseFolderPicked", nullptr, "q3\\baseq3\\", kQuake3, IDI_QUAKE3_MISSING,
     "Quake 3: no game program in %s, so no scripts are written there.\r\n"
     "This is the game's baseq3 folder: pick the folder above it, %a, instead."},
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
    EXPECT_EQ(Emblem(c.emblems.picture, {c.emblems.colour, c.emblems.greyed, c.emblems.warning},
                     c.expected),
              c.expected);

    const std::string folder = c.emblems.picture == imgQuake2 ? "q2\\" : c.q3Folder;
    std::string tip = c.tip;
    tip.replace(
        tip.find("%s"), 2,
        c.expected == IDI_QUAKE2 ? Path(folder) : Path(folder.substr(0, folder.size() - 1)));
    if (size_t above = tip.find("%a"); above != std::string::npos) {
        tip.replace(above, 2, Path("q3"));
    }
    // The time of the pass ends the tooltip of a game written to.
    EXPECT_EQ(ToolTipOf(Control(c.emblems.picture)).substr(0, tip.size()), tip);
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
    ExpectQuake3Warned();
    const std::string tip = ToolTipOf(Control(imgQuake3));
    EXPECT_EQ(tip.rfind("Quake 3: cannot write " + Path(script) + ": ", 0), 0u) << tip;
    EXPECT_NE(tip.find("\r\nWindows refused the write: the file is read-only"), std::string::npos)
        << tip;

    ASSERT_TRUE(SetFileAttributesA(Path(script).c_str(), FILE_ATTRIBUTE_NORMAL));
    ExpectReadyClearsTheWarning();
    EXPECT_NE(Read(script), kSpoilt);
}

// A game program with no base folder beside it, as when the wrong folder was picked: the
// emblem warns and the tooltip, after Windows' words, says which folder to pick.
TEST_F(Status, AGameProgramWithoutItsBaseFolderGetsAHint) {
    ASSERT_TRUE(RemoveDirectoryA(Path("q3\\baseq3").c_str()));
    ASSERT_TRUE(Start());
    EXPECT_EQ(
        Emblem(imgQuake3, {IDI_QUAKE3, IDI_QUAKE3_MISSING, IDI_QUAKE3_FAILED}, IDI_QUAKE3_FAILED),
        IDI_QUAKE3_FAILED);
    const std::string tip = ToolTipOf(Control(imgQuake3));
    const std::string hint = "\r\n" + Path("q3") +
                             " has no baseq3 folder: pick the folder Quake 3 is installed in, the "
                             "one that holds baseq3.";
    EXPECT_EQ(
        tip.rfind("Quake 3: cannot write " + Path("q3\\baseq3\\") + kStartScriptName + ": ", 0), 0u)
        << tip;
    EXPECT_TRUE(tip.size() > hint.size() && tip.substr(tip.size() - hint.size()) == hint) << tip;
}

// A start script left in ioquake3's folder for the user runs instead of Wrax's: the emblem and
// the icon warn and the tooltip names the file, until it is deleted.
TEST_F(Status, AStrayScriptInThePortsFolderWarnsUntilItIsDeleted) {
    const std::string roaming = platform::KnownFolderPath(platform::KnownFolder::RoamingAppData);
    ASSERT_FALSE(roaming.empty());
    const std::vector<std::string> folders = {roaming + "Quake3", roaming + "Quake3\\baseq3"};
    const std::string stray = folders.back() + "\\" + kStartScriptName;
    for (const std::string& folder : folders) {
        CreateDirectoryA(folder.c_str(), nullptr);
    }
    std::ofstream(stray, std::ios::binary) << "record \"old\"\r\n";
    // The prefix outlives the test: leave its folder for the user as it was, or the next tests
    // find one more folder to watch. The program watches these folders, so it ends first.
    struct Cleanup {
        std::function<void()> endProgram;
        const std::vector<std::string>& folders;
        const std::string& stray;
        ~Cleanup() {
            endProgram();
            DeleteFileA(stray.c_str());
            for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
                RemoveDirectoryA(folder->c_str());
            }
        }
    } cleanup{[this] {
                  if (Running()) {
                      Close();
                  }
              },
              folders, stray};

    ASSERT_TRUE(Start());
    ExpectQuake3Warned();
    const std::string tip = ToolTipOf(Control(imgQuake3));
    EXPECT_EQ(tip.rfind("Quake 3: scripts written to " + Path("q3\\baseq3\\"), 0), 0u) << tip;
    EXPECT_NE(tip.find("\r\nStray script: the game runs " + stray +
                       " instead of Wrax's in ioquake3, so it does not record under the names "
                       "Wrax makes. Delete that file."),
              std::string::npos)
        << tip;

    ASSERT_TRUE(DeleteFileA(stray.c_str()));
    ExpectReadyClearsTheWarning();
    EXPECT_EQ(ToolTipOf(Control(imgQuake3)).find("Stray script"), std::string::npos);
}

struct DpiCase {
    UINT dpi;
    int small, big, emblem;  // pixels
};

void PrintTo(const DpiCase& c, std::ostream* os) {
    *os << c.dpi << " DPI";
}

class IconSizes : public Status, public ::testing::WithParamInterface<DpiCase> {};

// Each icon is loaded in the size drawn for the DPI, not scaled from another: the title bar's
// and the notification area's small one, the task switcher's big one and the emblems. Under
// Wine WM_GETICON from another process answers nothing and an icon handle is good only in the
// process that made it, so a probe inside the program reads the sizes; the notification area's
// copy is read from the screen.
TEST_P(IconSizes, AreTheDpisOwn) {
    const DpiCase& c = GetParam();
    ASSERT_TRUE(Start(c.dpi));
    EXPECT_EQ(RunProbe(WRAX_ICON_PROBE_PATH),
              std::to_string(c.small) + " " + std::to_string(c.big) + " " +
                  std::to_string(c.emblem) + " " + std::to_string(c.emblem))
        << "small big quake2 quake3";

    std::vector<Look> looks;
    for (int loaded : {16, 20, 24, 32}) {
        looks.push_back({IDI_WRAX, loaded});
    }
    EXPECT_EQ(TrayLook(looks).loaded, c.small) << "the notification area's icon";
}

INSTANTIATE_TEST_SUITE_P(Dpi, IconSizes,
                         ::testing::Values(DpiCase{96, 16, 32, 32}, DpiCase{144, 24, 48, 48}),
                         [](const auto& info) { return std::to_string(info.param.dpi); });

}  // namespace
}  // namespace wrax::e2e
