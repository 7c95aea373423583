// Whatever the bytes, read as either game's demo: the reader ends, within its fixed buffers
// (AddressSanitizer guards them), shows only printable ASCII within each field's bound, gives
// nothing when it says "not read", and reads the same whether the bytes come whole or in chunks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "demo_info.h"

namespace {

// Hands the bytes out a few at a time.
class ChunkSource final : public wrax::DemoSource {
  public:
    ChunkSource(std::string_view bytes, size_t chunk) : bytes_(bytes), chunk_(chunk) {}
    long Read(char* buffer, size_t size) override {
        size_t count = std::min({size, chunk_, bytes_.size()});
        std::memcpy(buffer, bytes_.data(), count);
        bytes_.remove_prefix(count);
        return static_cast<long>(count);
    }

  private:
    std::string_view bytes_;
    size_t chunk_;
};

void CheckShown(const std::string& text, size_t bound) {
    if (text.size() > bound) {
        __builtin_trap();
    }
    for (char c : text) {
        if (c < 32 || c > 126) {
            __builtin_trap();
        }
    }
    if (!text.empty() && (text.front() == ' ' || text.back() == ' ')) {
        __builtin_trap();
    }
}

bool Same(const wrax::DemoInfo& a, const wrax::DemoInfo& b) {
    if (a.read != b.read || a.map != b.map || a.title != b.title || a.server != b.server ||
        a.mod != b.mod || a.gameName != b.gameName || a.gameType != b.gameType ||
        a.lengthMs != b.lengthMs || a.ending != b.ending || a.protocol != b.protocol ||
        a.players.size() != b.players.size()) {
        return false;
    }
    for (size_t i = 0; i < a.players.size(); ++i) {
        if (a.players[i].name != b.players[i].name ||
            a.players[i].recorder != b.players[i].recorder ||
            a.players[i].spectator != b.players[i].spectator) {
            return false;
        }
    }
    return true;
}

void Check(wrax::DemoKind kind, std::string_view bytes) {
    wrax::DemoInfo info = wrax::ReadDemo(kind, bytes);
    if (!info.read) {
        if (!info.map.empty() || !info.title.empty() || !info.server.empty() || !info.mod.empty() ||
            !info.gameName.empty() || info.gameType || info.lengthMs || !info.players.empty() ||
            !wrax::DemoSummary(info).empty()) {
            __builtin_trap();
        }
    }
    CheckShown(info.map, wrax::kDemoMapBytes);
    CheckShown(info.title, wrax::kDemoTitleBytes);
    CheckShown(info.server, wrax::kDemoServerBytes);
    CheckShown(info.mod, wrax::kDemoModBytes);
    CheckShown(info.gameName, wrax::kDemoModBytes);
    if (info.players.size() > wrax::kDemoMaxPlayers) {
        __builtin_trap();
    }
    int recorders = 0;
    for (const wrax::DemoPlayer& player : info.players) {
        CheckShown(player.name, wrax::kDemoPlayerBytes);
        if (player.name.empty()) {
            __builtin_trap();
        }
        recorders += player.recorder ? 1 : 0;
    }
    if (recorders > 1 || wrax::DemoSummary(info).size() > wrax::kDemoMapBytes + 11) {
        __builtin_trap();
    }
    // The chunks' size from the bytes themselves, so each input reads the same every run.
    size_t chunk = 1 + (bytes.empty() ? 0 : static_cast<unsigned char>(bytes.back())) % 97;
    ChunkSource source(bytes, chunk);
    if (!Same(wrax::ReadDemo(kind, source), info)) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(wrax::DemoKind::Quake3, bytes);
    Check(wrax::DemoKind::Quake2, bytes);
    return 0;
}
