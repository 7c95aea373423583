#include "settings.h"

#include <array>

#include "platform.h"

namespace wrax {

namespace {

struct SettingKey {
    const char* key;  // with its '='
    std::string (*read)(const AppState&);
    void (*apply)(AppState&, std::string value);
};

const std::array<SettingKey, 4> kSettingKeys = {{
    {"NamePrefix=", [](const AppState& s) { return s.NamePrefix; },
     [](AppState& s, std::string v) { s.NamePrefix = std::move(v); }},
    {"NameFormat=", [](const AppState& s) { return s.NameFormat; },
     [](AppState& s, std::string v) { s.NameFormat = std::move(v); }},
    {"Q2Folder=", [](const AppState& s) { return s.Q2Folder; },
     [](AppState& s, std::string v) { SetGameFolder(s, Quake2(), std::move(v)); }},
    {"Q3Folder=", [](const AppState& s) { return s.Q3Folder; },
     [](AppState& s, std::string v) { SetGameFolder(s, Quake3(), std::move(v)); }},
}};

void ApplySettingsLine(AppState& state, std::string_view line) {
    for (const SettingKey& setting : kSettingKeys) {
        std::string_view key = setting.key;
        if (line.substr(0, key.size()) == key) {
            setting.apply(state, std::string(line.substr(key.size())));
        }
    }
}

}  // namespace

std::string SettingsPath(const AppState& state) {
    return state.AppFolder + kSettingsFileName;
}

std::string SettingsText(const AppState& state) {
    std::string text =
        "// Wrax v2.02 Settings File.\r\n"
        "// Changes are NOT recommended!\r\n"
        "// ----------------------------\r\n";
    for (const SettingKey& setting : kSettingKeys) {
        text += setting.key + setting.read(state) + "\r\n";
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

bool LoadSettings(AppState& state) {
    std::string path = SettingsPath(state);
    if (!platform::IsPlainFile(path)) {
        return true;
    }
    std::string text;
    if (!platform::ReadWholeFile(path, text)) {
        return false;
    }
    ApplySettingsText(state, text);
    return true;
}

bool SaveSettings(const AppState& state) {
    return platform::ReplaceFileWhole(SettingsPath(state), SettingsText(state));
}

}  // namespace wrax
