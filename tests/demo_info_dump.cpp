// Prints what the demo reader finds in each demo file named, as key=value lines, one block per
// file with a blank line after it: the engine stage compares them with what it recorded.
//   demo_info_dump FILE...
#include <cstdio>
#include <string>

#include "demo_info.h"

namespace {

const char* EndingName(wrax::DemoEnding ending) {
    switch (ending) {
        case wrax::DemoEnding::Finished:
            return "finished";
        case wrax::DemoEnding::CutShort:
            return "cut short";
        case wrax::DemoEnding::BadBlock:
            return "bad block";
    }
    return "?";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: demo_info_dump FILE...\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        wrax::DemoInfo info = wrax::ReadDemoFile(argv[i]);
        std::printf("file=%s\nread=%d\n", argv[i], info.read ? 1 : 0);
        if (info.read) {
            std::printf("map=%s\ntitle=%s\nserver=%s\nmod=%s\ngamename=%s\n", info.map.c_str(),
                        info.title.c_str(), info.server.c_str(), info.mod.c_str(),
                        info.gameName.c_str());
            if (info.gameType) {
                std::printf("gametype=%d\n", *info.gameType);
            }
            if (info.kind == wrax::DemoKind::Quake2) {
                std::printf("protocol=%d\n", info.protocol);
            }
            for (const wrax::DemoPlayer& player : info.players) {
                std::printf("player=%s%s%s\n", player.name.c_str(),
                            player.recorder ? " (recorder)" : "",
                            player.spectator ? " (spectator)" : "");
                if (player.recorder) {
                    std::printf("recorder=%s\n", player.name.c_str());
                }
            }
            if (info.lengthMs) {
                std::printf("length_ms=%u\n", static_cast<unsigned>(*info.lengthMs));
            }
            std::printf("ending=%s\nsummary=%s\n", EndingName(info.ending),
                        wrax::DemoSummary(info).c_str());
        }
        std::printf("\n");
    }
    return 0;
}
