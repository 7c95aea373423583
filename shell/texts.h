// The fixed texts the windows show.
#pragma once

#include <string>

namespace wrax {

// The seven lines of the main window's instructions, joined by CR LF.
std::string InstructionsText();

// The format help, one token a line with a tab before its description, joined by CR LF.
std::string FormatHelpText();

// The About message: version, maker's copyright, web and e-mail addresses, three empty lines.
std::string AboutText();

std::string BrowseTitle(const std::string& gameId);

}  // namespace wrax
