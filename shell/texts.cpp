#include "texts.h"

#include <initializer_list>

#include "maker.h"

namespace wrax {

namespace {

std::string JoinLines(std::initializer_list<std::string> lines) {
    std::string text;
    for (auto line = lines.begin(); line != lines.end(); ++line) {
        if (line != lines.begin()) {
            text += "\r\n";
        }
        text += *line;
    }
    return text;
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
    // "\xA9" is the copyright sign in the ANSI code page.
    return JoinLines({kVersionText, std::string("\xA9") + kMakerCopyright, kMakerWebAddress,
                      kMakerEmail, "", "", ""});
}

std::string BrowseTitle(const std::string& gameId) {
    return "Please locate your " + gameId + " folder:";
}

}  // namespace wrax
