// What can still lose a recording after the scripts were written: a script the game runs instead
// of Wrax's, or a drive too full for a long demo.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app_state.h"
#include "demo_listings.h"
#include "scan.h"

namespace wrax {

// A wrax1.cfg or wrax0.cfg that a client finds before the one in the base folder: it records
// under the same old name every time.
struct StrayScript {
    std::string path;
    // The source port whose folder for the user holds it; nullptr in the game folder.
    const char* client;
    // The mod whose folder holds it; empty in the base folder.
    std::string mod;
};

// A drive a game records to, with less room than a long recording takes.
struct LowRoom {
    std::string drive;
    unsigned long long freeBytes;
};

struct GameChecks {
    std::vector<StrayScript> strayScripts;
    std::vector<LowRoom> lowRoom;

    bool Found() const { return !strayScripts.empty() || !lowRoom.empty(); }
};

// In the order of kGames; nothing for a game that is not installed.
using PassChecks = std::array<GameChecks, kGameCount>;

// What a demo of an hour's busy play at a high snapshot rate can take; the measurements behind it
// are in recording_checks.cpp.
extern const unsigned long long kLongRecordingBytes;

// The part of a path that names its drive: "C:", or "\\server\share"; the path itself when it
// has neither.
std::string DriveOf(const std::string& path);

// The free bytes of a folder's drive; nothing when the system cannot tell (it does not exist).
// The program asks platform::FreeBytes through its environment, which the tests stand in for.
using FreeBytesOf = std::function<std::optional<unsigned long long>(const std::string& folder)>;

// The drives of these folders, each once, that have less than `needed` bytes free. A folder the
// system cannot tell about is left out.
std::vector<LowRoom> DrivesLowOnRoom(const std::vector<std::string>& folders,
                                     unsigned long long needed, const FreeBytesOf& freeBytes);

// Both checks for every game the scan found installed, in its roots: a few file tests and one
// free-space query a drive.
PassChecks CheckRecordings(const Scan& scan, DemoListings& listings, const FreeBytesOf& freeBytes);

}  // namespace wrax
