#include "scripts.h"

#include "demo_name.h"
#include "maker.h"
#include "platform.h"

namespace wrax {

namespace {

const ScriptBody& BodyOf(const GameInfo& game, ScriptKind kind) {
    return game.scripts[static_cast<size_t>(kind)];
}

void AppendLine(std::string& out, const std::string& line) {
    out += line;
    out += "\r\n";
}

void WriteScript(const AppState& state, const GameInfo& game, ScriptKind kind, PassResult& result) {
    std::string path = ScriptPath(state, game, kind);
    bool ok = platform::ReplaceFileWhole(path, ScriptText(game, kind, state.DemoName));
    (ok ? result.written : result.failed).push_back(std::move(path));
}

}  // namespace

std::string ScriptText(const GameInfo& game, ScriptKind kind, const std::string& demoName) {
    std::string out;
    AppendLine(out, std::string("// ") + kVersionText +
                        (kind == ScriptKind::Stop ? " Stop Record Config File"
                                                  : " Start Record Config File"));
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
    state.DemoName = MakeDemoName(state.NamePrefix, state.NameFormat, now);
    PassResult result;
    for (const GameInfo& game : kGames) {
        if (IsInstalled(state, game)) {
            WriteScript(state, game, ScriptKind::Start, result);
            WriteScript(state, game, ScriptKind::Stop, result);
        }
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
