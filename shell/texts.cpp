/*
 * Builds the texts the program shows: the instructions and help, each game's state after a pass,
 * warnings from the checks, the notification icon's tip, the recent-demo menu items and a few
 * messages. Private helpers format times, sizes and name lists, and the public functions join them
 * with Cat, using "\r\n" between lines. ChecksText, LeftLiveText and NotIdledText return either
 * nothing or text that begins with a line break, so a caller can append the result straight to a
 * game's state text. The tip functions keep their result within kIconTipLength through FitHead and
 * FitTail.
 */
#include "texts.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "ansi_text.h"
#include "demo_name.h"
#include "maker.h"
#include "platform.h"

namespace wrax {

namespace {

// C strings, not views: a list of them is a constant table, not one built at each call.
std::string JoinLines(std::initializer_list<const char*> lines) {
    std::string text;
    for (auto line = lines.begin(); line != lines.end(); ++line) {
        // The break goes only between entries, so there is none at the end; an empty list gives an
        // empty string, and an empty entry makes a blank line: {"a", "", "b"} gives "a\r\n\r\nb".
        if (line != lines.begin()) {
            text += "\r\n";
        }
        text += *line;
    }
    return text;
}

std::string TimeOfDay(const Moment& time) {
    return FormatDemoTime(time, "hh:nn:ss");
}

// A day of any year and its time: a script left behind may be days old.
std::string DayAndTime(const Moment& time) {
    // The pattern's yyyy leaves a year below 1000 unpadded.
    return Cat({ZeroPadded(time.year, 4), FormatDemoTime(time, "-mm-dd at hh:nn:ss")});
}

// "C:\Quake3\baseq3\" was picked where "C:\Quake3\" was meant: the parent, or nothing.
std::optional<std::string> GameFolderAbove(const GameInfo& game, const std::string& folder) {
    // Dropping the folder's last character before FolderOf is what turns the picked folder into
    // its parent, as in the example above.
    std::string above(FolderOf(std::string_view(folder).substr(0, LastCharStart(folder))));
    // The parent counts only when it joined with the game's base folder names the very folder that
    // was picked; any other folder gets no hint.
    if (above.empty() || !SamePath(folder, GameDirPath(above, game.baseFolder))) {
        return std::nullopt;
    }
    return above;
}

// A game program without its base folder beside it: most often a folder other than the game's
// was picked.
std::string MissingBaseFolderHint(const GameInfo& game, const AppState& state) {
    // game.folder points to the AppState member that holds this game's folder, and WithoutLastChar
    // drops that folder's last character for the message.
    return Cat({WithoutLastChar(state.*game.folder), " has no ", game.baseFolder,
                " folder: pick the folder ", game.displayName,
                " is installed in, the one that holds ", game.baseFolder, "."});
}

// One type for every number: each type std::to_string is called with brings its own digit
// loop and table.
std::string Decimal(unsigned long long value) {
    return std::to_string(value);
}

// Whole megabytes, rounded down: free room is never overstated.
std::string Megabytes(unsigned long long bytes) {
    constexpr unsigned long long kMegabyte = 1024 * 1024;
    // Integer division rounds down: 1,572,864 bytes (1.5 MB) reads "1 MB", and anything under
    // 1,048,576 bytes reads "less than 1 MB" rather than "0 MB".
    return bytes < kMegabyte ? "less than 1 MB" : Cat({Decimal(bytes / kMegabyte), " MB"});
}

std::string StrayScriptLine(const StrayScript& script) {
    const bool inPort = script.client != nullptr;
    // A null client leaves out the " in ..." part, and an empty mod adds nothing, since both its
    // phrase and the name are then empty.
    return Cat({"Stray script: the game runs ", script.path, " instead of Wrax's",
                inPort ? " in " : "", inPort ? script.client : "",
                script.mod.empty() ? "" : " when you play the mod ", script.mod,
                ", so it does not record under the names Wrax makes. Delete that file."});
}

// Names joined by ", " and a last " and ".
std::string Listed(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        // Only the last pair is joined by " and ": {"A", "B", "C"} gives "A, B and C", one name
        // stands alone, and no names give an empty string.
        text += i == 0 ? "" : i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

// Which clients find scripts Windows redirected, which do not, and what to do.
std::string RedirectLine(const GameInfo& game, const Redirect& redirect) {
    std::vector<std::string> see;
    std::vector<std::string> blind;
    // Each client lands in exactly one of the two lists, depending on whether it reads the
    // redirected copies.
    for (const ClientInfo& client : game.clients) {
        (client.readsVirtualStore ? see : blind).push_back(client.name);
    }
    const std::string from = WithoutLastChar(redirect.from);
    std::string text =
        Cat({"Redirected: Windows put these scripts in ",
             WithoutLastChar(std::string(FolderOf(redirect.to))), " instead of ", from,
             ", as Wrax runs without administrator rights in a protected folder "
             "such as Program Files. ",
             Listed(see), see.size() == 1 ? " finds" : " find", " them there; ", Listed(blind),
             " read the game folder itself and do not."});
    // One sentence for each copy kept for a client, naming that client.
    for (const GameDirFile& kept : redirect.keptForUser) {
        text += Cat({" Wrax keeps them in ", WithoutLastChar(kept.path), " too, which ",
                     kept.client, " searches first."});
    }
    return Cat({text, " Move the game out of Program Files, or give your user write access to ",
                from, "."});
}

std::string AutoRecordingLine(const GameDirFile& config) {
    return Cat({"Records by itself: ", config.path, " sets cl_autoRecordDemo",
                config.mod.empty() ? "" : " for the mod ", config.mod,
                ", so the game starts a demo of its own at every map: the start key then answers "
                "\"Already recording.\" and demos take the game's own names. Type "
                "cl_autoRecordDemo 0 in the game's console."});
}

// Quake3e and oDFe rename "<name>.tmp" to "<name>.dm_<protocol>": 68 on a server of the
// original protocol, 71 on one of Quake3e's own (ec-/Quake3e code/client/cl_main.c
// CL_StopRecord_f).
std::string CutShortLine(const std::string& path) {
    return Cat({"Recording cut short: ", path,
                " was never finished (the game crashed or was ended while recording), so the game "
                "and demo tools do not list it. Rename it to end in .dm_68 instead of .tmp (.dm_71 "
                "if the server ran Quake3e's own protocol) to keep it."});
}

std::string LowRoomLine(const LowRoom& low) {
    return Cat({"Drive ", low.drive, " has ", Megabytes(low.freeBytes),
                " free: a long demo can take ", Megabytes(kLongRecordingBytes),
                ", and one cut short when the drive fills up is lost. Make room on ", low.drive,
                "."});
}

// Names joined by " and ".
std::string GameNames(const std::vector<const GameInfo*>& games) {
    std::string names;
    for (const GameInfo* game : games) {
        names += names.empty() ? "" : " and ";
        names += game->displayName;
    }
    return names;
}

}  // namespace

std::string InstructionsText() {
    return JoinLines({
        "To use Wrax with Q2 / Q3, follow these 5 steps:",
        "",
        "(1) Change the optional prefix and format at left.",
        "(2) Ensure the correct folder for each game is set.",
        "(3) Bind your start record key to \"exec wrax1.cfg\".",
        "(4) Bind your stop record key to \"exec wrax0.cfg\".",
        "(5) Click \"Ready To Play!\" and start either game.",
    });
}

std::string FormatHelpText() {
    return JoinLines({
        "To change the format of Wrax's filenames for demos, simply make up a string "
        "composed of the following characters with your own optional text if desired:",
        "",
        "d\tThe day without a leading zero (1 - 31).",
        "dd\tThe day with a leading zero (01 - 31).",
        "ddd\tThe day as an abbreviation (Sun - Sat).",
        "m\tThe month without a leading zero (1 - 12).",
        "mm\tThe month with a leading zero (01 - 12).",
        "mmm\tThe month as an abbreviation (Jan - Dec).",
        "yy\tThe year as a 2-digit number (00 - 99).",
        "yyyy\tThe year as a 4-digit number (100 - 9999).",
        "h\tThe hour without leading zeros (0 - 23).",
        "hh\tThe hour with leading zeros (00 - 23).",
        "n\tThe minute without leading zeros (0 - 59).",
        "nn\tThe minute with leading zeros (00 - 59).",
        "s\tThe second without leading zeros (0 - 59).",
        "ss\tThe second with leading zeros (00 - 59).",
        "",
        "The default setting is: ddmmmyy-hhnnss",
    });
}

std::string AboutText() {
    // The notice says "Copyright" itself: a sign before it would say it twice.
    return JoinLines({kVersionText, kMakerCopyright, kMakerWebAddress, kMakerEmail, "", "", ""});
}

std::string BrowseTitle(const std::string& gameId) {
    return Cat({"Please locate your ", gameId, " folder:"});
}

std::string GameStateText(const GameInfo& game, const AppState& state, const GameOutcome& outcome,
                          const Moment& time) {
    const std::string_view name = game.displayName;
    const std::string& folder = state.*game.folder;
    switch (outcome.state) {
        // After a redirected write, the folder Windows actually wrote to is named; otherwise the
        // game's base folder is.
        case GameOutcome::State::Written: {
            // Where Windows put them, should it have redirected the write.
            const std::string_view written =
                outcome.redirectedTo.empty() ? state.*game.base : FolderOf(outcome.redirectedTo);
            return Cat({name, ": scripts written to ", written, " at ", TimeOfDay(time), "."});
        }
        case GameOutcome::State::Failed: {
            std::string text = Cat({name, ": cannot write ", outcome.failedPath, ": ",
                                    platform::ErrorText(outcome.error)});
            // The access-denied hint wins over the missing-base-folder hint, so at most one of
            // them is added.
            if (platform::IsAccessDenied(outcome.error)) {
                text +=
                    "\r\nWindows refused the write: the file is read-only, or your account "
                    "may not change files in this folder. Clear the read-only mark, or pick "
                    "a game folder you may write to.";
            } else if (outcome.baseFolderMissing) {
                text += "\r\n";
                text += MissingBaseFolderHint(game, state);
            }
            return text;
        }
        // A game that is not installed falls through to the text after the switch.
        case GameOutcome::State::NotInstalled:
            break;
    }
    std::string text = Cat({name, ": no game program in ", WithoutLastChar(folder),
                            ", so no scripts are written there."});
    // The hint to pick the parent is added only when GameFolderAbove finds that the folder is the
    // game's base folder.
    if (std::optional<std::string> above = GameFolderAbove(game, folder)) {
        text += Cat({"\r\nThis is the game's ", game.baseFolder,
                     " folder: pick the folder above it, ", WithoutLastChar(*above), ", instead."});
    }
    return text;
}

std::string UnwatchedFoldersLine(size_t count) {
    // The wait is given in whole seconds, truncated: an interval of 2500 ms would read as 2.
    return Cat({"Folders not watched (too many, or no change notification there): ", Decimal(count),
                ". Wait ", Decimal(kRefreshIntervalMs / 1000),
                " seconds after a recording in one of them before the next, or it may record over "
                "the last demo."});
}

std::string ChecksText(const GameInfo& game, const GameChecks& checks) {
    std::string text;
    const auto add = [&text](const std::string& line) {
        text += "\r\n";
        text += line;
    };
    // The lines always come in this order: redirect, automatic recording, cut-short files, stray
    // scripts, low room. Each one starts with a line break, so with no findings the result is
    // empty.
    if (checks.redirect) {
        add(RedirectLine(game, *checks.redirect));
    }
    for (const GameDirFile& config : checks.autoRecording) {
        add(AutoRecordingLine(config));
    }
    for (const std::string& path : checks.cutShort) {
        add(CutShortLine(path));
    }
    for (const StrayScript& script : checks.strayScripts) {
        add(StrayScriptLine(script));
    }
    for (const LowRoom& low : checks.lowRoom) {
        add(LowRoomLine(low));
    }
    return text;
}

std::string LeftLiveText(const std::optional<LeftLiveScript>& left) {
    // Nothing is added when no script was left live last time.
    if (!left) {
        return "";
    }
    const size_t changed = left->changedDemos.size();
    std::string text = "\r\nNot closed last time: Wrax last wrote ";
    text += left->path;
    text += " on ";
    text += DayAndTime(left->written);
    text +=
        " and ended without making it idle (a crash, a hang, or End task in the Task Manager), so "
        "every start key press since then recorded under one name, ";
    text += left->demoName;
    text += ", each recording over the last. ";
    // With no changed demo, a fixed sentence stands in for the list; one changed demo takes the
    // singular wording below and several take the plural.
    text += changed == 0 ? "No demo of that name changed after that." : Listed(left->changedDemos);
    if (changed > 0) {
        text += changed == 1 ? " changed after that: it may hold only the last of several "
                               "recordings. Check that demo."
                             : " changed after that: each may hold only the last of several "
                               "recordings. Check those demos.";
    }
    text += " Next time, start Wrax again before you record.";
    return text;
}

std::string NotIdledText(const std::string& baseFolder) {
    // An empty base folder means there is no old script to report.
    if (baseFolder.empty()) {
        return "";
    }
    return Cat({"\r\nThe old folder's start script, ", baseFolder, kStartScriptName,
                ", could not be made idle: playing from there still records under its last name, "
                "over the last demo. Delete that file."});
}

std::string IconTip(const std::vector<const GameInfo*>& failing,
                    const std::vector<const GameInfo*>& warned) {
    // Failing games outrank warned ones, and FitHead keeps the start of the tip within the icon's
    // limit.
    if (!failing.empty()) {
        return std::string(
            FitHead(Cat({"Wrax: cannot write ", GameNames(failing), " scripts"}), kIconTipLength));
    }
    if (!warned.empty()) {
        return std::string(
            FitHead(Cat({"Wrax: ", GameNames(warned), " may lose a recording"}), kIconTipLength));
    }
    return "Wrax";
}

std::string TipWithLastDemo(const std::string& tip, const std::string& demo,
                            const std::string& summary) {
    constexpr std::string_view label = "\nLast demo: ";
    constexpr std::string_view cut = "...";
    // Fewer bytes of a name than this would not tell one demo from another.
    constexpr size_t kLeastShown = 16;
    if (demo.empty()) {
        return tip;
    }
    // The least room the tip needs: the tip, the label, and the demo name or 16 bytes of it,
    // whichever is shorter. With the 4-byte "Wrax" tip, the 12-byte label and a 30-byte name, that
    // is 32.
    const size_t least = tip.size() + label.size() + std::min(demo.size(), kLeastShown);
    // The summary is kept only if it fits together with that least room and its 3 bytes of " ("
    // and ")"; otherwise it is dropped before the name is shortened.
    const std::string held = summary.empty() || least + summary.size() + 3 > kIconTipLength
                                 ? std::string()
                                 : Cat({" (", summary, ")"});
    const size_t used = tip.size() + label.size() + held.size();
    // When even the least room does not fit, the tip is shown without the demo.
    if (least > kIconTipLength) {
        return tip;
    }
    const size_t room = kIconTipLength - used;
    if (demo.size() <= room) {
        return Cat({tip, label, demo, held});
    }
    // Only the end of a name that is too long is kept, after "...": with 20 bytes of room, at most
    // 17 bytes of the name follow the dots.
    return Cat({tip, label, cut, FitTail(demo, room - cut.size()), held});
}

std::string RecentDemoItem(size_t number, const std::string& demo, const std::string& summary,
                           const Moment& written) {
    // Ten's access key is its 0, as in the shell's own lists.
    std::string item = number < 10 ? Cat({"&", ZeroPadded(static_cast<int>(number), 1), " "})
                                   : std::string("1&0 ");
    // The summary stands in for the demo's name when there is one.
    for (char c : summary.empty() ? demo : summary) {
        item += c;
        // A menu reads a single "&" as the mark of an access key, so each one is doubled: "R&D"
        // becomes "R&&D" and shows as "R&D".
        if (c == '&') {
            item += c;
        }
    }
    return Cat({item, " - ", FormatDemoTime(written, "d mmm hh:nn")});
}

std::string UnreadSettingsLine(const std::string& path) {
    return Cat(
        {"Cannot read the settings file ", path,
         ": another program may hold it open. Wrax shows its defaults meanwhile and will not "
         "write over the file; it reads it again at every pass and when it closes."});
}

std::string UnreadSettingsTip() {
    return "Wrax: cannot read its settings file";
}

std::string NoAnswerText() {
    return JoinLines({"Wrax is already running, but it does not answer.", "",
                      "If its window does not come up in a moment, end wrax.exe in the Task "
                      "Manager and start Wrax again."});
}

std::string NamePreviewLine(const std::string& name) {
    return Cat({"Next demo name: ", name});
}

}  // namespace wrax
