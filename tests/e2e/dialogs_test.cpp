// The windows the buttons open: the format help, the About message and the folder browser.
#include <windows.h>

#include <algorithm>

#include "control_ids.h"
#include "maker.h"
#include "scripts.h"
#include "fixed_texts.h"
#include "texts.h"
#include "window_classes.h"
#include "wrax_app.h"

namespace wrax::e2e {
namespace {

std::vector<HWND> Visible(const std::vector<HWND>& windows) {
    std::vector<HWND> visible;
    for (HWND window : windows) {
        if (IsWindowVisible(window)) {
            visible.push_back(window);
        }
    }
    return visible;
}

std::vector<std::string> ChildTexts(HWND parent) {
    std::vector<std::string> texts;
    for (HWND child : ChildrenOf(parent)) {
        texts.push_back(TextOf(child));
    }
    return texts;
}

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

using Dialogs = WraxApp;

TEST_F(Dialogs, FormatHelpOpensOnceAtTopRightAndReadyClosesIt) {
    ASSERT_TRUE(Start());
    Click(cmdFormat);
    HWND help = WaitForOwnWindow(kHelpWindowClass, kHelpWindowCaption);
    ASSERT_NE(help, nullptr) << "no help window";

    const std::string text = TextOf(GetDlgItem(help, txtHelp));
    EXPECT_EQ(text, testing::JoinedByCrLf(testing::kFormatHelpLines));
    EXPECT_EQ(text.rfind("To change the format of Wrax's filenames for demos, ", 0), 0u);
    EXPECT_NE(text.find("\r\n\r\nd\tThe day without a leading zero (1 - 31).\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("\r\nmmm\tThe month as an abbreviation (Jan - Dec).\r\n"),
              std::string::npos);

    RECT rect = {};
    GetWindowRect(help, &rect);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(rect.right - rect.left, MulDiv(4455, 96, 1440));
    EXPECT_EQ(rect.bottom - rect.top, MulDiv(4695, 96, 1440));

    Click(cmdFormat);
    ASSERT_TRUE(CaughtUp());
    EXPECT_EQ(Visible(OwnWindows(kHelpWindowClass)), std::vector<HWND>{help});

    Click(cmdReady);
    EXPECT_TRUE(WaitUntil([&] { return Visible(OwnWindows(kHelpWindowClass)).empty(); }))
        << "the help window is still open";
    EXPECT_TRUE(WaitUntil([&] { return !MainVisible(); }));
}

TEST_F(Dialogs, AboutShowsTheExactMessage) {
    ASSERT_TRUE(Start());
    Click(cmdAbout);
    HWND box = WaitForOwnWindow("#32770", "About Wrax");
    ASSERT_NE(box, nullptr) << "no About message";
    EXPECT_FALSE(IsWindowEnabled(main_)) << "the message is not modal";

    // The message box's text is the static control 0xFFFF.
    const std::string text = TextOf(GetDlgItem(box, 0xFFFF));
    EXPECT_EQ(text, testing::AboutMessage());
    EXPECT_EQ(text, std::string("Wrax v2.02\r\n") + kMakerCopyright + "\r\n" + kMakerWebAddress +
                        "\r\n" + kMakerEmail + "\r\n\r\n\r\n");

    PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    EXPECT_TRUE(IsWindowEnabled(main_));
    EXPECT_TRUE(MainVisible());
}

struct BrowseCase {
    size_t game;  // in Games()
    const char* title;
};

// Keeps the parameter readable in the test list.
void PrintTo(const BrowseCase& browse, std::ostream* out) {
    *out << Games()[browse.game].game.id;
}

class FolderBrowser : public WraxApp, public ::testing::WithParamInterface<BrowseCase> {};

// Cancel, OK without moving, then OK on another folder.
enum class Choice { Cancel, Keep, Other };

TEST_P(FolderBrowser, OpensAtTheFolderCancelAndOkKeepItOkOnAnotherSetsIt) {
    const GameSetup& game = Games()[GetParam().game];
    const std::string chosen = std::string("chosen\\") + game.game.id;
    temp_.MakeFolder(chosen + "\\" + game.baseFolder);
    Write(chosen + "\\" + game.executable, "");
    ASSERT_TRUE(Start());
    const std::string before = Text(game.box);

    for (Choice choice : {Choice::Cancel, Choice::Keep, Choice::Other}) {
        SCOPED_TRACE(static_cast<int>(choice));
        Click(game.browseButton);
        HWND browser = WaitForBrowser();
        ASSERT_NE(browser, nullptr) << "no folder browser";
        EXPECT_FALSE(IsWindowEnabled(main_)) << "the browser is not modal";
        const std::vector<std::string> texts = ChildTexts(browser);
        EXPECT_TRUE(Contains(texts, GetParam().title) && Contains(texts, BrowseTitle(game.game.id)))
            << "no title " << GetParam().title;
        // The browser may still be filling its tree when it first shows.
        const std::string current = game.folder.substr(0, game.folder.size() - 1);
        EXPECT_TRUE(WaitUntil([&] { return SelectedName(browser) == current; }))
            << "opened at " << SelectedName(browser) << ", not at " << current;
        if (choice == Choice::Other) {
            EXPECT_TRUE(SelectBeside(browser, {"chosen", game.game.id}))
                << "cannot select " << chosen;
            Write(game.folder + game.baseFolder + kStopScriptName, kSpoilt);
        }
        PostMessageA(GetDlgItem(browser, choice == Choice::Cancel ? IDCANCEL : IDOK), BM_CLICK, 0,
                     0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(browser); }));
        EXPECT_EQ(Text(game.box), choice == Choice::Other ? Path(chosen) : before);
        if (choice == Choice::Other) {
            // Nobody refreshes the old folder's start script any more: it goes idle at once,
            // and its stop script stays as it was.
            EXPECT_TRUE(WaitUntil([&] {
                return StartScript(game) == IdleScriptFile(game.game.id);
            })) << StartScript(game);
            EXPECT_EQ(StopScript(game), kSpoilt);
        }
        if (choice == Choice::Cancel) {
            // The scripts still go to the game's folder.
            SpoilScripts(kSpoilt);
            Click(cmdReady);
            EXPECT_TRUE(WaitForRewrite(kSpoilt));
            IconEvent(WM_LBUTTONUP);
            ASSERT_TRUE(WaitUntil([&] { return MainVisible(); }));
        }
    }

    // The chosen folder is the game's from now on.
    ASSERT_TRUE(Close());
    std::string folders[] = {Path("q2\\"), Path("q3\\")};
    folders[GetParam().game] = Path(chosen + "\\");
    EXPECT_EQ(Read("wrax.ini"), SettingsFile("", "ddmmmyy-hhnnss", folders[0], folders[1]));
    EXPECT_EQ(Read(chosen + "\\" + game.baseFolder + kStartScriptName),
              IdleScriptFile(game.game.id));
}

INSTANTIATE_TEST_SUITE_P(Games, FolderBrowser,
                         ::testing::Values(BrowseCase{0, "Please locate your Quake2 folder:"},
                                           BrowseCase{1, "Please locate your Quake3 folder:"}),
                         [](const ::testing::TestParamInfo<BrowseCase>& info) {
                             return Games()[info.param.game].game.id;
                         });

}  // namespace
}  // namespace wrax::e2e
