// The fixed texts the windows show.
#pragma once

#include <optional>
#include <cstddef>
#include <string>
#include <vector>

#include "app_state.h"
#include "moment.h"
#include "recording_checks.h"
#include "scripts.h"

namespace wrax {

// All the notification-area tip holds, its closing zero aside: the tip of the icon's full record
// (tray_icon.cpp checks it against the record).
inline constexpr size_t kIconTipLength = 127;

// The seven lines of the main window's instructions, joined by CR LF.
std::string InstructionsText();

// The format help, one token a line with a tab before its description, joined by CR LF.
std::string FormatHelpText();

// The About message: version, maker's copyright, web and e-mail addresses, three empty lines.
std::string AboutText();

std::string BrowseTitle(const std::string& gameId);

// What a game's emblem stands for after a pass at `time`, with a hint at the usual cause of a
// trouble; lines joined by CR LF.
std::string GameStateText(const GameInfo& game, const AppState& state, const GameOutcome& outcome,
                          const Moment& time);

// The line a game's emblem tooltip gains when `count` of its folders are not watched.
std::string UnwatchedFoldersLine(size_t count);

// What a game's emblem tooltip gains for what the checks found: a line for each, each after CR
// LF; empty for nothing.
std::string ChecksText(const GameInfo& game, const GameChecks& checks);

// What a game's emblem tooltip gains while it tells of a live start script that a run of Wrax
// left behind: a line after CR LF; empty for nothing.
std::string LeftLiveText(const std::optional<LeftLiveScript>& left);

// What a game's emblem tooltip gains while the start script in `baseFolder`, the game's old
// base folder, could not be made idle when the player picked another folder: a line after CR
// LF; empty for nothing.
std::string NotIdledText(const std::string& baseFolder);

// The notification-area tip: "Wrax", or which games' scripts cannot be written, or else which
// games may lose a recording. At most kIconTipLength characters.
std::string IconTip(const std::vector<const GameInfo*>& failing,
                    const std::vector<const GameInfo*>& warned = {});

// The notification-area tip with a line naming the last demo, a file name, and what it holds,
// `summary` (DemoSummary's), in brackets unless empty, within kIconTipLength characters: a name
// too long loses its start, as its end tells the moment and the game; where even then the
// summary does not fit, it is left out. The tip alone without a demo, or when too little of the
// name would fit.
std::string TipWithLastDemo(const std::string& tip, const std::string& demo,
                            const std::string& summary = {});

// An item of the icon's "Recent demos", the `number`th from 1 to 10, its access key: what the
// demo holds (DemoSummary's), else its file name, and when the game last wrote it, as
// "&1 oa_dm1, 3:42 - 14 Dec 10:45". Any '&' of the demo's shows as itself.
std::string RecentDemoItem(size_t number, const std::string& demo, const std::string& summary,
                           const Moment& written);

// The line every emblem tooltip gains while the settings file at `path` is there but cannot be
// read.
std::string UnreadSettingsLine(const std::string& path);
// The notification-area tip for that, within kIconTipLength characters.
std::string UnreadSettingsTip();

// What a second start says when the running copy does not answer its request to show itself.
std::string NoAnswerText();

// The second line of the prefix and format boxes' tooltips.
std::string NamePreviewLine(const std::string& name);

}  // namespace wrax
