// The settings file next to the program: four values, read at startup, written at shutdown.
#pragma once

#include <string>
#include <string_view>

#include "app_state.h"

namespace wrax {

inline constexpr const char* kSettingsFileName = "wrax.ini";

std::string SettingsPath(const AppState& state);

// The eight lines of the file, each ended by CR LF.
std::string SettingsText(const AppState& state);

// Applies every line that starts with a key (case-sensitive, the last occurrence wins). Lines
// may end in CR LF, LF or a lone CR; anything else in the text is ignored.
void ApplySettingsText(AppState& state, std::string_view text);

// False for a missing or hidden file, as for a program that has not yet run from its folder.
bool SettingsFileExists(const AppState& state);

// A missing, hidden or unreadable file leaves the state as it is; false only when a file was
// there but could not be read.
bool LoadSettings(AppState& state);

// Replaces the file whole or leaves it untouched.
bool SaveSettings(const AppState& state);

}  // namespace wrax
