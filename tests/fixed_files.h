// The bytes of every file the program writes, spelled out once for the unit and the end-to-end
// tests alike: a slip in the program's own texts shows against these.
#pragma once

#include <string>

#include "maker.h"

namespace wrax::testing {

// The settings file for these values.
inline std::string SettingsFile(const std::string& prefix, const std::string& format,
                                const std::string& q2Folder, const std::string& q3Folder) {
    return "// Wrax v2.02 Settings File.\r\n"
           "// Changes are NOT recommended!\r\n"
           "// ----------------------------\r\n"
           "NamePrefix=" +
           prefix + "\r\nNameFormat=" + format + "\r\nQ2Folder=" + q2Folder +
           "\r\nQ3Folder=" + q3Folder + "\r\n// " + std::string(67, '=') + "\r\n";
}

// A script file: the header every script starts with, then its commands.
inline std::string ScriptFile(const std::string& kind, const std::string& commands) {
    return "// Wrax v2.02 " + kind + " Record Config File\r\n// " + kMakerCopyright + "\r\n// " +
           kMakerWebAddress + "\r\n// " + kMakerEmail +
           "\r\n\r\n"
           "// Only brainless lamers copy the work of others...\r\n"
           "// Always be original and create your own material!\r\n\r\n" +
           commands;
}

// Quake 2's start scripts, live and idle, end in a comment line of spaces that brings the commands
// to 114 bytes, those of the live script for a 63-byte name and a line "//": r1q2 reads as many
// bytes as it read the first time.
inline std::string Quake2StartCommands(const std::string& commands) {
    const size_t length = 114;
    return commands + "//" +
           std::string(commands.size() + 4 < length ? length - commands.size() - 4 : 0, ' ') +
           "\r\n";
}

// The scripts of the game with that id ("Quake2" or "Quake3"): the start script while the
// program runs, recording `name`, the stop script, and the start script it leaves behind.
inline std::string StartScriptFile(const std::string& gameId, const std::string& name) {
    const std::string record = "record \"" + name + "\"\r\n";
    return ScriptFile(
        "Start", gameId == "Quake2"
                     ? Quake2StartCommands(record + "echo\r\necho\r\necho [RECORDING]\r\necho\r\n")
                     : "set g_syncronousClients 1\r\n" + record +
                           "set g_syncronousClients 0\r\n"
                           "echo\r\necho [RECORDING]\r\necho\r\n");
}

inline std::string StopScriptFile(const std::string& gameId) {
    return ScriptFile("Stop", gameId == "Quake2"
                                  ? "stop\r\necho\r\necho\r\necho \"[NOT RECORDING]\"\r\necho\r\n"
                                  : "stoprecord\r\nset g_syncronousClients 0\r\n"
                                    "echo\r\necho \"[NOT RECORDING]\"\r\necho\r\n");
}

inline std::string IdleScriptFile(const std::string& gameId) {
    return ScriptFile("Start",
                      gameId == "Quake2"
                          ? Quake2StartCommands("play world/klaxon2\r\necho\r\necho\r\n"
                                                "echo \"[WRAX IS NOT RUNNING]\"\r\necho\r\n")
                          : "play sound/world/klaxon2\r\necho\r\n"
                            "echo \"[WRAX IS NOT RUNNING]\"\r\necho\r\n");
}

}  // namespace wrax::testing
