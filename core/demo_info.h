// What a demo holds, read from its own bytes: the map, the server, the players, the mod, the game
// type, the length and whether the recording was finished. Quake 3's ".dm_NN" as ioquake3 (66,
// 67, 68, 71), Quake3e, oDFe and CNQ3 write it, and Quake 2's ".dm2" as every client writes
// protocol 34; r1q2's protocol 35 and q2pro's extended protocols as far as demo_info.cpp says.
//
// The reader only reads. It takes the bytes in order from a small source, so a file is streamed
// in bounded memory (under 130 KB: a 96 KB buffer, a 4 KB decoding table, the players' names,
// whatever the file claims). It parses in full only the first blocks, up to the first frame (the
// gamestate or server data, where the map, server, mod and players are), and the last few (for
// the last frame's time); of every block between it checks only the framing the game checks when
// it plays, so a block between them that the game would refuse for its contents is not seen.
// Anything it cannot place is "not read".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrax {

enum class DemoKind { Quake2, Quake3 };

// The kind a demo's name gives, as the games name them: ".dm2" Quake 2, ".dm_" and a protocol's
// digits Quake 3, in any case; nothing for any other name (a Quake3e ".tmp" still recording, a
// q2pro ".dm2.gz", which the reader could not read anyway).
std::optional<DemoKind> DemoKindOf(std::string_view fileName);

// What is shown of each text, in bytes, at most: a longer text is cut and ends in "...". Every
// byte shown is printable ASCII (32 to 126): colour codes, Quake 2's coloured high half and
// control bytes are taken out.
inline constexpr size_t kDemoMapBytes = 32;
inline constexpr size_t kDemoTitleBytes = 48;
inline constexpr size_t kDemoServerBytes = 48;
inline constexpr size_t kDemoModBytes = 32;
inline constexpr size_t kDemoPlayerBytes = 32;
// Players kept, in slot order: Quake 3 has 64 slots, Quake 2 256, few servers fill 64.
inline constexpr size_t kDemoMaxPlayers = 64;

struct DemoPlayer {
    std::string name;
    // The player whose client recorded the demo, where the demo tells which (Quake 3's client
    // number after the gamestate, Quake 2's player number in the server data).
    bool recorder = false;
    // Quake 3's team 3: watching, not playing.
    bool spectator = false;
};

enum class DemoEnding {
    // The game's closing mark follows the last block: the recording was stopped.
    Finished,
    // The file ends without it: the game was killed, crashed, or is still writing.
    CutShort,
    // A block the protocol does not allow: the game stops playing there. Only a block's framing
    // is checked between the first and the last few blocks.
    BadBlock,
};

struct DemoInfo {
    // False: "not read", and nothing below is filled. The file was not a demo of its kind, not
    // one of the protocols read, empty, cut short before its first message, or not readable.
    bool read = false;
    DemoKind kind = DemoKind::Quake3;
    // Quake 2's protocol from the server data (34, 35, or q2pro's 3434 to 3436). Quake 3 demos do
    // not hold theirs: their name does.
    int protocol = 0;
    std::string map;
    // The level's own name: Quake 2's level title, Quake 3's map message (CS_MESSAGE).
    std::string title;
    // Quake 3's sv_hostname. Quake 2 demos do not hold the server's name.
    std::string server;
    // The game dir: Quake 2's gamedir, Quake 3's fs_game; empty for the base game.
    std::string mod;
    // Quake 3's "gamename", the game code's own name ("baseq3", "baseoa", "cpma", "defrag").
    std::string gameName;
    // Quake 3's g_gametype, whose meaning is the game code's; nothing where the demo has none.
    std::optional<int> gameType;
    // Those of the first blocks (Quake 3's gamestate, Quake 2's configstrings) and of the last
    // few; a player who joins between them and leaves before the end is not there.
    std::vector<DemoPlayer> players;
    // From the first frame's time to the last one's (Quake 3's snapshot serverTime, Quake 2's
    // server frame at 100 ms). Over a demo that spans several maps it is the last map's last frame
    // less the first map's first; nothing where that goes back (Quake 2 counts frames from 0 on
    // each map), where no frame could be read, or where the last few blocks hold none.
    std::optional<uint32_t> lengthMs;
    DemoEnding ending = DemoEnding::CutShort;
};

// Where the reader takes a demo's bytes from, in order.
class DemoSource {
  public:
    // Up to `size` bytes into `buffer`: how many, 0 at the end, negative when reading failed.
    virtual long Read(char* buffer, size_t size) = 0;

  protected:
    ~DemoSource() = default;
};

DemoInfo ReadDemo(DemoKind kind, DemoSource& source);

// The same over bytes already in memory (tests, fuzzing).
DemoInfo ReadDemo(DemoKind kind, std::string_view bytes);

// The demo file at `path`, its kind by its name, read with platform::SharedFileReader so the game
// recording into it, renaming or deleting it is never blocked. Not read when the name is no
// demo's or the file cannot be opened or read.
DemoInfo ReadDemoFile(const std::string& path);

// What the icon's tooltip adds after a demo's name: "oa_dm1, 3:42" (minutes unbounded),
// "oa_dm1, cut short" (also for a bad block, where playing stops), "oa_dm1" where the length is
// unknown; without a map, the rest alone. Empty for a demo not read. At most
// kDemoMapBytes + 11 bytes.
std::string DemoSummary(const DemoInfo& info);

namespace demo_detail {

// Quake 3's fixed Huffman code by symbol, (code << 4) | length: the tests rebuild it from the
// frequencies it comes from.
extern const uint16_t kQuake3HuffmanCodes[256];

}  // namespace demo_detail

}  // namespace wrax
