#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app_state.h"
#include "settings.h"

namespace {

using wrax::AppState;

std::string AppState::*const kSavedValues[] = {&AppState::NamePrefix, &AppState::NameFormat,
                                               &AppState::Q2Folder, &AppState::Q3Folder};

bool HasLineBreak(const std::string& value) {
    return value.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AppState state;
    wrax::ApplySettingsText(state, std::string_view(reinterpret_cast<const char*>(data), size));

    for (const wrax::GameInfo& game : wrax::kGames) {
        if (state.*game.base != wrax::GameDirPath(state.*game.folder, game.baseFolder)) {
            __builtin_trap();
        }
    }

    // A saved value holding a line break comes back split, so only the others can round-trip.
    for (auto value : kSavedValues) {
        if (HasLineBreak(state.*value)) {
            return 0;
        }
    }
    AppState reloaded;
    wrax::ApplySettingsText(reloaded, wrax::SettingsText(state));
    for (auto value : kSavedValues) {
        if (reloaded.*value != state.*value) {
            __builtin_trap();
        }
    }
    return 0;
}
