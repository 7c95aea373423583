// What the window and the notification area show of the last pass: each game's emblem and its
// tooltip, the warning icon, and the next demo name in the name boxes' tooltips; and that every
// icon shown is the one drawn for the display's DPI.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "control_ids.h"
#include "dpi.h"
#include "installed_games.h"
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

// What the window may show: the program's icon and each game's emblem, plain, greyed or with the
// warning sign; 0 is none.
enum Drawn {
    kWrax = 1,
    kWraxWarning,
    kQuake2,
    kQuake2Greyed,
    kQuake2Warning,
    kQuake3,
    kQuake3Greyed,
    kQuake3Warning
};

struct DrawnIcon {
    int resource;
    IconMarks marks;
};

// By Drawn, from kWrax.
const DrawnIcon kDrawnIcons[] = {
    {IDI_WRAX, {}},
    {IDI_WRAX, {.signPercent = 62}},
    {IDI_QUAKE2, {}},
    {IDI_QUAKE2, {.greyed = true}},
    {IDI_QUAKE2, {.signPercent = 46}},
    {IDI_QUAKE3, {}},
    {IDI_QUAKE3, {.greyed = true}},
    {IDI_QUAKE3, {.signPercent = 46}},
};

// The icon, drawn as the program draws it at `loaded` pixels and shown at `size`, as the screen
// would show it: centred in a width x height area of the background colour.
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
    const DrawnIcon& drawn = kDrawnIcons[icon - kWrax];
    OwnedIcon image = LoadIconOfSize(exe, drawn.resource, drawn.marks, loaded);
    DrawIconEx(memory, (width - size) / 2, (height - size) / 2, image.Get(), size, size, 0, nullptr,
               DI_NORMAL);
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
        // The program watches these folders, so it ends first.
        WraxApp::TearDown();
        for (const std::string& folder : made_) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }

    // The folder `below` a folder of the user's, made for this test with its parents. The prefix
    // outlives the test: what the test made is removed again, or the next tests find one more
    // folder to watch.
    std::string UserFolder(platform::KnownFolder kind, const std::string& below) {
        std::string folder = platform::KnownFolderPath(kind);
        EXPECT_FALSE(folder.empty());
        size_t at = 0;
        do {
            at = below.find('\\', at + 1);
            std::string level = folder + below.substr(0, at);
            if (CreateDirectoryA(level.c_str(), nullptr)) {
                made_.push_back(level);
            }
        } while (at != std::string::npos);
        return folder + below + "\\";
    }

    // The Quake 3 of the fixture.
    static const GameSetup& Quake3Setup() { return Games()[IndexOf(Quake3())]; }

    // The emblem's tooltip once it holds `line`; what it holds when it did not come.
    std::string Quake3TipWith(const std::string& line) {
        std::string tip;
        WaitUntil(
            [&] { return (tip = ToolTipOf(Control(imgQuake3))).find(line) != std::string::npos; });
        return tip;
    }

    // An icon drawn at one of its sizes.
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
        EXPECT_EQ(Emblem(imgQuake3, {kQuake3, kQuake3Greyed, kQuake3Warning}, kQuake3Warning),
                  kQuake3Warning);
        EXPECT_EQ(Emblem(imgQuake2, {kQuake2, kQuake2Greyed, kQuake2Warning}, kQuake2), kQuake2);
        EXPECT_TRUE(WaitUntil([&] { return TrayIconShown() == kWraxWarning; }));
    }

    // Once the cause is gone, Ready's pass clears the icon's warning, and the window a click on
    // the icon brings back shows Quake 3's emblem in colour.
    void ExpectReadyClearsTheWarning() {
        Click(cmdReady);
        ASSERT_TRUE(WaitUntil([&] { return !MainVisible(); }));
        // Wine's notification area redraws a changed icon a while after the change.
        EXPECT_TRUE(WaitUntil([&] { return TrayIconShown() == kWrax; }));
        IconEvent(WM_LBUTTONUP);
        ASSERT_TRUE(WaitUntil([&] { return MainVisible(); }));
        EXPECT_EQ(Emblem(imgQuake3, {kQuake3, kQuake3Greyed, kQuake3Warning}, kQuake3), kQuake3);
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
        return TrayLook({{kWrax, size}, {kWraxWarning, size}}).icon;
    }

    HMODULE exe_ = nullptr;
    std::vector<std::string> made_;
};

std::string ReadAt(const std::string& path) {
    std::string bytes;
    return platform::ReadWholeFile(path, bytes) ? bytes : "<missing>";
}

void WriteAt(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct EmblemSet {
    int picture;
    int colour, greyed, warning;
};

const EmblemSet kQuake2Emblems = {imgQuake2, kQuake2, kQuake2Greyed, kQuake2Warning};
const EmblemSet kQuake3Emblems = {imgQuake3, kQuake3, kQuake3Greyed, kQuake3Warning};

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
    {"Installed", nullptr, "q3\\", kQuake2Emblems, kQuake2,
     "Quake 2: scripts written to %sbaseq2\\ at "},
    {"NoGameProgram", "q2\\quake2.exe", "q3\\", kQuake2Emblems, kQuake2Greyed,
     "Quake 2: no game program in %s, so no scripts are written there."},
    {"BaseFolderPicked", nullptr, "q3\\baseq3\\", kQuake3Emblems, kQuake3Greyed,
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
    tip.replace(tip.find("%s"), 2,
                c.expected == kQuake2 ? Path(folder) : Path(folder.substr(0, folder.size() - 1)));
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
    EXPECT_EQ(Emblem(imgQuake3, {kQuake3, kQuake3Greyed, kQuake3Warning}, kQuake3Warning),
              kQuake3Warning);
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
    const std::string stray =
        UserFolder(platform::KnownFolder::RoamingAppData, "Quake3\\baseq3") + kStartScriptName;
    WriteAt(stray, "record \"old\"\r\n");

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

// A copy of Wrax's start script in ioquake3's folder for the user is Wrax's own: it is kept live
// at every pass and left idle at exit, while a script Wrax did not write beside it still warns.
TEST_F(Status, ACopyInThePortsFolderIsKeptLiveWhileAForeignScriptWarns) {
    const std::string copy =
        UserFolder(platform::KnownFolder::RoamingAppData, "Quake3\\baseq3") + kStartScriptName;
    const std::string foreign =
        UserFolder(platform::KnownFolder::RoamingAppData, "Quake3\\osp") + kStopScriptName;
    WriteAt(copy, IdleScriptFile("Quake3"));
    WriteAt(foreign, "stoprecord\r\n");
    ASSERT_TRUE(Start());
    ExpectQuake3Warned();
    EXPECT_TRUE(WaitUntil([&] { return ReadAt(copy) == StartScript(Quake3Setup()); }))
        << ReadAt(copy);
    const std::string tip = Quake3TipWith("Stray script");
    EXPECT_NE(tip.find("\r\nStray script: the game runs " + foreign +
                       " instead of Wrax's in ioquake3 when you play the mod osp"),
              std::string::npos)
        << tip;
    EXPECT_EQ(tip.find(copy), std::string::npos) << "Wrax's own copy is no stray: " << tip;

    ASSERT_TRUE(Close());
    EXPECT_EQ(ReadAt(copy), IdleScriptFile("Quake3"));
    EXPECT_EQ(ReadAt(foreign), "stoprecord\r\n");
}

// Wine virtualises nothing: the test build's stand-in sends the base folder's writes to the
// VirtualStore, as Windows does for Wrax below Program Files. The emblem says so, and ioquake3's
// folder for the user gets the live scripts, idled at exit.
TEST_F(Status, ARedirectedWriteIsToldAndTheScriptsAreKeptInThePortsFolder) {
    const std::string base = Path("q3\\baseq3\\");
    const std::string store = platform::KnownFolderPath(platform::KnownFolder::LocalAppData) +
                              "VirtualStore\\" + base.substr(3);
    const std::string forUser = UserFolder(platform::KnownFolder::RoamingAppData, "Quake3");
    struct Redirect {
        explicit Redirect(const std::string& folder) {
            SetEnvironmentVariableA("WRAX_TEST_VIRTUALISED", folder.c_str());
        }
        ~Redirect() { SetEnvironmentVariableA("WRAX_TEST_VIRTUALISED", nullptr); }
    } redirect(base);
    // The VirtualStore's folders are Windows' to make; here the stand-in's, removed afterwards.
    const std::string storeRoot =
        store.substr(0, store.find('\\', store.find("VirtualStore\\") + 13));
    struct Remove {
        std::string folder;
        ~Remove() {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } removeStore{storeRoot};

    ASSERT_TRUE(Start());
    ExpectQuake3Warned();
    const std::string tip = Quake3TipWith("Redirected");
    EXPECT_NE(tip.find("\r\nRedirected: Windows put these scripts in " +
                       store.substr(0, store.size() - 1) + " instead of " +
                       base.substr(0, base.size() - 1) +
                       ", as Wrax runs without administrator rights in a protected folder such "
                       "as Program Files. quake3.exe finds them there; ioquake3, Quake3e, CNQ3 "
                       "and oDFe read the game folder itself and do not. Wrax keeps them in " +
                       forUser +
                       "baseq3 too, which ioquake3 searches first. Move the game out "
                       "of Program Files, or give your user write access to " +
                       base.substr(0, base.size() - 1) + "."),
              std::string::npos)
        << tip;
    EXPECT_FALSE(Exists("q3\\baseq3\\wrax1.cfg")) << "the real folder is left as it was";
    const std::string kept = forUser + "baseq3\\";
    EXPECT_TRUE(WaitUntil([&] {
        return ReadAt(kept + kStartScriptName) == ReadAt(store + kStartScriptName);
    })) << ReadAt(kept + kStartScriptName);
    EXPECT_EQ(ReadAt(kept + kStartScriptName),
              StartScriptFile("Quake3", DemoNameIn(ReadAt(kept + kStartScriptName))));
    EXPECT_EQ(ReadAt(kept + kStopScriptName), StopScriptFile("Quake3"));
    EXPECT_EQ(ReadAt(store + kStopScriptName), StopScriptFile("Quake3"));

    ASSERT_TRUE(Close());
    EXPECT_EQ(ReadAt(kept + kStartScriptName), IdleScriptFile("Quake3"));
    EXPECT_EQ(ReadAt(store + kStartScriptName), IdleScriptFile("Quake3"));
}

// A run of Wrax that never ended left its start script live: the next start tells it in the
// emblem's tooltip, with the demo of its name recorded since, until the player presses Ready.
TEST_F(Status, ALiveStartScriptLeftBehindIsToldUntilReady) {
    const std::string script = std::string("q3\\baseq3\\") + kStartScriptName;
    const std::string name = "ctf_08Jan00-233000";
    const std::string demo = "q3\\baseq3\\demos\\" + name + ".dm_68";
    Write(script, StartScriptFile("Quake3", name));
    temp_.SetChangedLongAgo(script);
    temp_.MakeFolder("q3\\baseq3\\demos");
    Write(demo, "demo");
    ASSERT_TRUE(Start());
    ExpectQuake3Warned();
    const Moment at = testing::LongAgoHere();
    char when[32];
    std::snprintf(when, sizeof when, "%04d-%02d-%02d at %02d:%02d:%02d", at.year, at.month, at.day,
                  at.hour, at.minute, at.second);
    const std::string line =
        "\r\nNot closed last time: Wrax last wrote " + Path(script) + " on " + when +
        " and ended without making it idle (a crash, a hang, or End task in the Task Manager), so "
        "every start key press since then recorded under one name, ctf_08Jan00-233000, each "
        "recording over the last. " +
        Path(demo) +
        " changed after that: it may hold only the last of several recordings. Check that demo. "
        "Next time, start Wrax again before you record.";
    const std::string tip = Quake3TipWith(line);
    EXPECT_NE(tip.find(line), std::string::npos) << tip;
    EXPECT_EQ(Read(script), StartScriptFile("Quake3", DemoNameIn(Read(script))))
        << "the first pass made it live again";
    EXPECT_NE(DemoNameIn(Read(script)), name);

    ExpectReadyClearsTheWarning();
    EXPECT_EQ(ToolTipOf(Control(imgQuake3)).find("Not closed"), std::string::npos);
}

struct ToldCase {
    const char* what;
    const char* file;  // relative
    const char* bytes;
    bool held;         // open in a program that writes it, as while the game records
    const char* line;  // the emblem's line, with %s for the file's path; nullptr for none
};

const ToldCase kToldCases[] = {
    {"RecordsByItself", "q3\\baseq3\\q3config.cfg",
     "// generated by quake, do not modify\nbind F11 \"exec wrax1.cfg\"\n"
     "seta cl_autoRecordDemo \"1\"\n",
     false,
     "\r\nRecords by itself: %s sets cl_autoRecordDemo, so the game starts a demo of its own at "
     "every map: the start key then answers \"Already recording.\" and demos take the game's own "
     "names. Type cl_autoRecordDemo 0 in the game's console."},
    {"CutShort", "q3\\baseq3\\demos\\ctf_09Jan00-211407.tmp", "demo bytes", false,
     "\r\nRecording cut short: %s was never finished (the game crashed or was ended while "
     "recording), so the game and demo tools do not list it. Rename it to end in .dm_68 instead "
     "of .tmp (.dm_71 if the server ran Quake3e's own protocol) to keep it."},
    {"StillRecording", "q3\\baseq3\\demos\\ctf_09Jan00-211407.tmp", "demo bytes", true, nullptr},
};

void PrintTo(const ToldCase& c, std::ostream* os) {
    *os << c.what;
}

class Told : public Status, public ::testing::WithParamInterface<ToldCase> {};

// A game that records by itself and a recording cut short are each told in the emblem; a .tmp
// a program still writes is a recording going on.
TEST_P(Told, InTheEmblem) {
    const ToldCase& c = GetParam();
    temp_.MakeFolder("q3\\baseq3\\demos");
    Write(c.file, c.bytes);
    temp_.SetChangedLongAgo(c.file);
    HANDLE held = c.held ? CreateFileA(Path(c.file).c_str(), GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr)
                         : INVALID_HANDLE_VALUE;
    ASSERT_EQ(held != INVALID_HANDLE_VALUE, c.held);
    ASSERT_TRUE(Start());
    if (c.line == nullptr) {
        EXPECT_EQ(Emblem(imgQuake3, {kQuake3, kQuake3Greyed, kQuake3Warning}, kQuake3), kQuake3);
        EXPECT_EQ(ToolTipOf(Control(imgQuake3)).find("\r\n"), std::string::npos)
            << ToolTipOf(Control(imgQuake3));
        CloseHandle(held);
        return;
    }
    ExpectQuake3Warned();
    std::string line = c.line;
    line.replace(line.find("%s"), 2, Path(c.file));
    const std::string tip = Quake3TipWith(line);
    EXPECT_NE(tip.find(line), std::string::npos) << tip;
    EXPECT_EQ(Read(c.file), c.bytes) << "never touched";
    EXPECT_TRUE(Exists(c.file));
}

INSTANTIATE_TEST_SUITE_P(Checks, Told, ::testing::ValuesIn(kToldCases),
                         [](const auto& info) { return std::string(info.param.what); });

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
        looks.push_back({kWrax, loaded});
    }
    EXPECT_EQ(TrayLook(looks).loaded, c.small) << "the notification area's icon";
}

INSTANTIATE_TEST_SUITE_P(Dpi, IconSizes,
                         ::testing::Values(DpiCase{96, 16, 32, 32}, DpiCase{144, 24, 48, 48}),
                         [](const auto& info) { return std::to_string(info.param.dpi); });

}  // namespace
}  // namespace wrax::e2e
