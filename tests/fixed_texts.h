// Every fixed text the program shows, spelled out once, word for word, for the unit and the
// end-to-end tests alike: a slip in the program's own copy shows against this one.
#pragma once

#include <string>
#include <vector>

#include "control_ids.h"
#include "maker.h"

namespace wrax::testing {

// Puts "\r\n" between lines but not after the last, so an empty vector gives "" and {"a", "", "b"}
// gives "a\r\n\r\nb".
inline std::string JoinedByCrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        text += (i == 0 ? "" : "\r\n") + lines[i];
    }
    return text;
}

// One entry per line of the instructions; the empty entry stands for a blank line between the
// heading and the numbered steps.
inline const std::vector<std::string> kInstructionLines = {
    "To use Wrax with Q2 / Q3, follow these 5 steps:",
    "",
    "(1) Change the optional prefix and format at left.",
    "(2) Ensure the correct folder for each game is set.",
    "(3) Bind your start record key to \"exec wrax1.cfg\".",
    "(4) Bind your stop record key to \"exec wrax0.cfg\".",
    "(5) Click \"Ready To Play!\" and start either game.",
};

// A tab parts each format code from its meaning, and the empty entries are blank lines; the last
// line names the same default layout that the end-to-end tests' DefaultLayout writes out.
inline const std::vector<std::string> kFormatHelpLines = {
    "To change the format of Wrax's filenames for demos, simply make up a string composed of the "
    "following characters with your own optional text if desired:",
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
};

// The maker's details are build settings; the rest is fixed.
inline std::string AboutMessage() {
    // The three trailing empty entries each add one separator, so the message ends with the email
    // followed by "\r\n\r\n\r\n" and no further text.
    return JoinedByCrLf({"Wrax v2.02", kMakerCopyright, kMakerWebAddress, kMakerEmail, "", "", ""});
}

// The tooltips of the main window's controls.
struct FixedTooltip {
    // The control's id, paired with the tooltip text that should be shown for it.
    ControlId control;
    const char* text;
};
// Eleven entries, one per control; a label and its text box carry the same text word for word, as
// labPrefix and txtPrefix do.
inline const std::vector<FixedTooltip> kTooltips = {
    {labPrefix, "This text is inserted before the format setting for filenames."},
    {txtPrefix, "This text is inserted before the format setting for filenames."},
    {labFormat, "Specifies how demo filenames are composed."},
    {txtFormat, "Specifies how demo filenames are composed."},
    {cmdFormat, "Click here for help on changing the demo filename format."},
    {txtQuake2, "Shows the folder where Wrax thinks Quake 2 is installed."},
    {cmdQuake2, "Lets you specify your Quake 2 folder."},
    {txtQuake3, "Shows the folder where Wrax thinks Quake 3 is installed."},
    {cmdQuake3, "Lets you specify your Quake 3 folder."},
    {cmdReady, "Tells Wrax that you're ready to start a game."},
    {cmdAbout, "Shows author and copyright info about Wrax."},
};

}  // namespace wrax::testing
