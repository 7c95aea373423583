#include "scripts.h"

#include "demo_files.h"
#include "maker.h"
#include "platform.h"

namespace wrax {

namespace {

struct ScriptLine {
    const char* text;
    bool appendQuotedDemoName = false;
};

using ScriptBody = std::vector<ScriptLine>;

// One row a game in the order of kGames, one column a ScriptKind: start, stop, idle.
const ScriptBody kScripts[2][3] = {
    {
        {{"record ", true}, {"echo"}, {"echo"}, {"echo [RECORDING]"}, {"echo"}},
        {{"stop"}, {"echo"}, {"echo"}, {"echo \"[NOT RECORDING]\""}, {"echo"}},
        {{"play world/klaxon2"}, {"echo"}, {"echo"}, {"echo \"[WRAX IS NOT RUNNING]\""}, {"echo"}},
    },
    {
        {{"set g_syncronousClients 1"},
         {"record ", true},
         {"set g_syncronousClients 0"},
         {"echo"},
         {"echo [RECORDING]"},
         {"echo"}},
        {{"stoprecord"},
         {"set g_syncronousClients 0"},
         {"echo"},
         {"echo \"[NOT RECORDING]\""},
         {"echo"}},
        {{"play sound/world/klaxon2"}, {"echo"}, {"echo \"[WRAX IS NOT RUNNING]\""}, {"echo"}},
    },
};

const ScriptBody& BodyOf(const GameInfo& game, ScriptKind kind) {
    return kScripts[&game - kGames.data()][static_cast<size_t>(kind)];
}

void AppendLine(std::string& out, const std::string& line) {
    out += line;
    out += "\r\n";
}

void WriteScript(const AppState& state, const GameInfo& game, ScriptKind kind, PassResult& result) {
    std::string path = ScriptPath(state, game, kind);
    GameOutcome& outcome = result.games[&game - kGames.data()];
    if (platform::ReplaceFileWhole(path, ScriptText(game, kind, state.DemoName))) {
        if (outcome.state == GameOutcome::State::NotInstalled) {
            outcome.state = GameOutcome::State::Written;
        }
        result.written.push_back(std::move(path));
        return;
    }
    if (outcome.state != GameOutcome::State::Failed) {
        outcome = {GameOutcome::State::Failed, path, platform::LastError()};
    }
    result.failed.push_back(std::move(path));
}

}  // namespace

std::string ScriptText(const GameInfo& game, ScriptKind kind, const std::string& demoName) {
    std::string out;
    AppendLine(out, kind == ScriptKind::Stop ? "// Wrax v2.02 Stop Record Config File"
                                             : "// Wrax v2.02 Start Record Config File");
    AppendLine(out, std::string("// ") + kMakerCopyright);
    AppendLine(out, std::string("// ") + kMakerWebAddress);
    AppendLine(out, std::string("// ") + kMakerEmail);
    AppendLine(out, "");
    AppendLine(out, "// Only brainless lamers copy the work of others...");
    AppendLine(out, "// Always be original and create your own material!");
    AppendLine(out, "");
    for (const ScriptLine& line : BodyOf(game, kind)) {
        AppendLine(out, line.appendQuotedDemoName ? line.text + ('"' + demoName + '"') : line.text);
    }
    return out;
}

std::string ScriptPath(const AppState& state, const GameInfo& game, ScriptKind kind) {
    return state.*game.base + (kind == ScriptKind::Stop ? kStopScriptName : kStartScriptName);
}

PassResult WriteScripts(AppState& state, const Moment& now) {
    state.DemoName = FreshDemoName(state, now);
    PassResult result;
    for (const GameInfo& game : kGames) {
        if (IsInstalled(state, game)) {
            WriteScript(state, game, ScriptKind::Start, result);
            WriteScript(state, game, ScriptKind::Stop, result);
        }
    }
    return result;
}

PassResult WriteIdleScript(const AppState& state, const GameInfo& game) {
    PassResult result;
    if (IsInstalled(state, game)) {
        WriteScript(state, game, ScriptKind::Idle, result);
    }
    return result;
}

PassResult WriteIdleScripts(const AppState& state) {
    PassResult result;
    for (const GameInfo& game : kGames) {
        if (IsInstalled(state, game)) {
            WriteScript(state, game, ScriptKind::Idle, result);
        }
    }
    return result;
}

}  // namespace wrax
