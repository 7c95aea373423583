#include "scripts.h"

#include <optional>
#include <string_view>

#include "ansi_text.h"
#include "demo_name.h"
#include "demo_ledger.h"
#include "demo_search.h"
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

bool HoldsBytes(const std::string& path, const std::string& bytes) {
    std::string current;
    return platform::ReadWholeFile(path, current) && current == bytes;
}

// `cache` is given where the file may already hold the bytes: it is then left as it is.
void WriteScript(const AppState& state, const GameInfo& game, ScriptKind kind,
                 platform::Durability durability, PassResult& result,
                 FolderCache* cache = nullptr) {
    std::string path = ScriptPath(state, game, kind);
    std::string text = ScriptText(game, kind, state.DemoName);
    GameOutcome& outcome = result.games[IndexOf(game)];
    const std::string* current = cache != nullptr ? cache->Text(path) : nullptr;
    if ((current != nullptr && *current == text) ||
        platform::ReplaceFileWhole(path, text, durability)) {
        if (outcome.state == GameOutcome::State::NotInstalled) {
            outcome.state = GameOutcome::State::Written;
        }
        result.inPlace.push_back(std::move(path));
        return;
    }
    if (outcome.state != GameOutcome::State::Failed) {
        platform::ErrorCode error = platform::LastError();
        outcome = {
            GameOutcome::State::Failed, path, error, !platform::IsFolder(state.*game.base), {}};
    }
    result.failed.push_back(std::move(path));
}

// Every header starts so: "// Wrax v2.02 Start Record Config File".
constexpr std::string_view kHeaderStart = "// Wrax v";
constexpr std::string_view kHeaderEnd = " Record Config File";

// A copy written by the pass that looks for it, however slow the disk: not one left from an
// earlier start that happens to hold the same bytes.
constexpr long long kJustWrittenMs = 5000;

std::string UnpaddedText(const GameInfo& game, ScriptKind kind, const std::string& demoName) {
    std::string out;
    AppendLine(
        out, Cat({"// ", kVersionText, kind == ScriptKind::Stop ? " Stop" : " Start", kHeaderEnd}));
    AppendLine(out, Cat({"// ", kMakerCopyright}));
    AppendLine(out, Cat({"// ", kMakerWebAddress}));
    AppendLine(out, Cat({"// ", kMakerEmail}));
    AppendLine(out, "");
    AppendLine(out, "// Only brainless lamers copy the work of others...");
    AppendLine(out, "// Always be original and create your own material!");
    AppendLine(out, "");
    for (const ScriptLine& line : BodyOf(game, kind)) {
        AppendLine(out,
                   line.appendQuotedDemoName ? Cat({line.text, "\"", demoName, "\""}) : line.text);
    }
    return out;
}

}  // namespace

std::string ScriptText(const GameInfo& game, ScriptKind kind, const std::string& demoName) {
    std::string out = UnpaddedText(game, kind, demoName);
    if (CachesScriptLength(game) && kind != ScriptKind::Stop) {
        // The shortest padding line, "//" and its line end, ends the longest script.
        const size_t shortest = 4;
        size_t length =
            UnpaddedText(game, ScriptKind::Start, std::string(kMaxDemoNameBytes, '_')).size() +
            shortest;
        AppendLine(
            out,
            "//" + std::string(out.size() + shortest < length ? length - out.size() - shortest : 0,
                               ' '));
    }
    return out;
}

std::string ScriptPath(const AppState& state, const GameInfo& game, ScriptKind kind) {
    return state.*game.base + (kind == ScriptKind::Stop ? kStopScriptName : kStartScriptName);
}

bool IsWraxScript(const std::string& bytes) {
    std::string_view first = std::string_view(bytes).substr(0, bytes.find_first_of("\r\n"));
    return first.size() > kHeaderStart.size() + kHeaderEnd.size() &&
           first.substr(0, kHeaderStart.size()) == kHeaderStart &&
           first.substr(first.size() - kHeaderEnd.size()) == kHeaderEnd;
}

std::optional<std::string> RecordedName(const GameInfo& game, const std::string& bytes) {
    if (!IsWraxScript(bytes)) {
        return std::nullopt;
    }
    for (const ScriptLine& command : BodyOf(game, ScriptKind::Start)) {
        if (!command.appendQuotedDemoName) {
            continue;
        }
        // A line of its own, as UnpaddedText writes it: the command, then the name in quotes.
        const std::string opening = Cat({"\r\n", command.text, "\""});
        for (size_t at = bytes.find(opening); at != std::string::npos;
             at = bytes.find(opening, at + 1)) {
            const size_t name = at + opening.size();
            const size_t close = bytes.find_first_of("\"\r\n", name);
            if (close != std::string::npos && close > name && bytes[close] == '"' &&
                bytes.compare(close + 1, 2, "\r\n") == 0) {
                return bytes.substr(name, close - name);
            }
        }
    }
    return std::nullopt;
}

std::string RedirectedWrite(const std::string& path, const std::string& bytes,
                            const std::string& localAppData) {
    // Windows keeps the path below the drive: C:\Program Files\x becomes
    // %LOCALAPPDATA%\VirtualStore\Program Files\x.
    if (localAppData.empty() || path.size() < 4 || path.compare(1, 2, ":\\") != 0) {
        return {};
    }
    std::string copy = Cat({localAppData, "VirtualStore\\", std::string_view(path).substr(3)});
    std::optional<long long> age = platform::MillisecondsSinceChange(copy);
    return age && *age <= kJustWrittenMs && HoldsBytes(copy, bytes) ? copy : std::string();
}

PassResult WriteScripts(const AppState& state, const Scan& scan, FolderCache& cache,
                        const platform::KnownFolders& known) {
    PassResult result;
    for (const GameInfo& game : kGames) {
        if (scan.Of(game).Installed()) {
            // Not flushed: a pass lost to a power cut is written again by the next one.
            WriteScript(state, game, ScriptKind::Start, platform::Durability::Cached, result);
            // The stop script is the same in every pass.
            WriteScript(state, game, ScriptKind::Stop, platform::Durability::Cached, result,
                        &cache);
            GameOutcome& outcome = result.games[IndexOf(game)];
            if (outcome.state == GameOutcome::State::Written) {
                outcome.redirectedTo =
                    RedirectedWrite(ScriptPath(state, game, ScriptKind::Start),
                                    ScriptText(game, ScriptKind::Start, state.DemoName),
                                    known[platform::KnownFolder::LocalAppData]);
            }
        }
    }
    return result;
}

void WriteIdleScript(const AppState& state, const GameInfo& game, PassResult& result) {
    if (IsInstalled(state, game)) {
        // Flushed: the idle script must outlast the program.
        WriteScript(state, game, ScriptKind::Idle, platform::Durability::Flushed, result);
    }
}

}  // namespace wrax
