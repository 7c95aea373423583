#include "settings.h"

#include <optional>

#include "maker.h"
#include "platform.h"

namespace wrax {

namespace {

// The two name settings; the game folders follow, keyed by kGames.
struct NameSetting {
    const char* key;
    std::string AppState::*field;
};

const NameSetting kNameSettings[] = {
    {"NamePrefix", &AppState::NamePrefix},
    {"NameFormat", &AppState::NameFormat},
};

// The value after "key=" when the line starts with it.
std::optional<std::string> ValueFor(std::string_view line, std::string_view key) {
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != '=') {
        return std::nullopt;
    }
    return std::string(line.substr(key.size() + 1));
}

void AppendSetting(std::string& text, const char* key, const std::string& value) {
    text += key;
    text += '=';
    text += value;
    text += "\r\n";
}

void ApplySettingsLine(AppState& state, std::string_view line) {
    for (const NameSetting& setting : kNameSettings) {
        if (auto value = ValueFor(line, setting.key)) {
            state.*setting.field = std::move(*value);
        }
    }
    for (const GameInfo& game : kGames) {
        if (auto value = ValueFor(line, game.settingsKey)) {
            SetGameFolder(state, game, std::move(*value));
        }
    }
}

}  // namespace

std::string SettingsPath(const AppState& state) {
    return state.AppFolder + kSettingsFileName;
}

std::string SettingsText(const AppState& state) {
    std::string text = std::string("// ") + kVersionText +
                       " Settings File.\r\n"
                       "// Changes are NOT recommended!\r\n"
                       "// ----------------------------\r\n";
    for (const NameSetting& setting : kNameSettings) {
        AppendSetting(text, setting.key, state.*setting.field);
    }
    for (const GameInfo& game : kGames) {
        AppendSetting(text, game.settingsKey, state.*game.folder);
    }
    text += "// ===================================================================\r\n";
    return text;
}

void ApplySettingsText(AppState& state, std::string_view text) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        ApplySettingsLine(state, text.substr(start, end - start));
        start = end + 1;
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') {
            ++start;
        }
    }
}

bool SettingsFileExists(const AppState& state) {
    return platform::IsPlainFile(SettingsPath(state));
}

bool LoadSettings(AppState& state) {
    if (!SettingsFileExists(state)) {
        return true;
    }
    std::string text;
    if (!platform::ReadWholeFile(SettingsPath(state), text)) {
        return false;
    }
    ApplySettingsText(state, text);
    return true;
}

bool SaveSettings(const AppState& state) {
    return platform::ReplaceFileWhole(SettingsPath(state), SettingsText(state),
                                      platform::Durability::Flushed);
}

}  // namespace wrax
