#include "store_folders.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "ansi_text.h"
#include "platform.h"

namespace wrax {

namespace {

// Steam's files nest three deep; anything deeper is not one of them.
constexpr size_t kMaxDepth = 8;
// More libraries than anyone has disks: the rest of a runaway file is not read.
constexpr size_t kMaxLibraries = 64;

bool IsNumber(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// Reads Valve's KeyValues text: quoted or bare words, braces, // comments, [$PLATFORM]
// conditions (skipped). One pass, no recursion.
class KeyValuesReader {
  public:
    enum class Token { End, Word, Open, Close, Damaged };

    explicit KeyValuesReader(std::string_view text) : text_(text) {}

    Token Next(std::string& word) {
        for (;;) {
            while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) {
                ++pos_;
            }
            if (pos_ == text_.size()) {
                return Token::End;
            }
            if (text_.compare(pos_, 2, "//") == 0) {
                pos_ = std::min(text_.find('\n', pos_), text_.size());
            } else if (text_[pos_] == '[') {
                size_t close = text_.find(']', pos_);
                if (close == std::string_view::npos) {
                    return Token::Damaged;
                }
                pos_ = close + 1;
            } else {
                break;
            }
        }
        char c = text_[pos_];
        if (c == '{' || c == '}') {
            ++pos_;
            return c == '{' ? Token::Open : Token::Close;
        }
        return c == '"' ? Quoted(word) : Bare(word);
    }

  private:
    Token Quoted(std::string& word) {
        word.clear();
        for (++pos_; pos_ < text_.size(); ++pos_) {
            char c = text_[pos_];
            if (c == '"') {
                ++pos_;
                return Token::Word;
            }
            if (c == '\\' && pos_ + 1 < text_.size()) {
                c = text_[++pos_];
                c = c == 'n' ? '\n' : c == 't' ? '\t' : c;
            }
            word += c;
        }
        return Token::Damaged;
    }

    Token Bare(std::string& word) {
        size_t start = pos_;
        while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_])) &&
               text_[pos_] != '"' && text_[pos_] != '{' && text_[pos_] != '}') {
            ++pos_;
        }
        word.assign(text_.substr(start, pos_ - start));
        return Token::Word;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

using VisitValue =
    std::function<void(size_t depth, const std::string& key, const std::string& value)>;

// Calls visit for every key with a text value, with the number of blocks around it; false for
// text that is not well-formed KeyValues, after which what was visited must be dropped.
bool ForEachValue(std::string_view text, const VisitValue& visit) {
    KeyValuesReader reader(text);
    size_t depth = 0;
    std::string key;
    std::string word;
    bool hasKey = false;
    for (;;) {
        switch (reader.Next(word)) {
            case KeyValuesReader::Token::End:
                return depth == 0 && !hasKey;
            case KeyValuesReader::Token::Damaged:
                return false;
            case KeyValuesReader::Token::Open:
                if (!hasKey || depth == kMaxDepth) {
                    return false;
                }
                ++depth;
                hasKey = false;
                break;
            case KeyValuesReader::Token::Close:
                if (hasKey || depth == 0) {
                    return false;
                }
                --depth;
                break;
            case KeyValuesReader::Token::Word:
                if (hasKey) {
                    visit(depth, key, word);
                } else {
                    key = word;
                }
                hasKey = !hasKey;
                break;
        }
    }
}

// A folder another program wrote, as this program writes folders: backslashes, one at the end.
std::string AsFolder(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return EnsureTrailingBackslash(std::move(path));
}

std::string ReadText(const std::string& path) {
    std::string text;
    return platform::ReadWholeFile(path, text) ? text : std::string();
}

void AddSteamFolders(const char* appId, std::vector<std::string>& folders) {
    std::string steam = platform::RegistryText(
        {platform::RegistryRoot::CurrentUser, "Software\\Valve\\Steam", "SteamPath"});
    if (steam.empty()) {
        return;
    }
    // Older files leave out Steam's own library, which always holds steamapps\.
    std::vector<std::string> libraries = {AsFolder(steam)};
    for (std::string& library :
         SteamLibraries(ReadText(libraries.front() + "steamapps\\libraryfolders.vdf"))) {
        library = AsFolder(std::move(library));
        if (std::find(libraries.begin(), libraries.end(), library) == libraries.end()) {
            libraries.push_back(std::move(library));
        }
    }
    for (const std::string& library : libraries) {
        std::string steamapps = library + "steamapps\\";
        std::string installDir =
            SteamInstallDir(ReadText(steamapps + "appmanifest_" + appId + ".acf"));
        if (!installDir.empty()) {
            folders.push_back(AsFolder(steamapps + "common\\" + installDir));
        }
    }
}

}  // namespace

std::vector<std::string> SteamLibraries(std::string_view vdf) {
    std::vector<std::string> libraries;
    bool wellFormed =
        ForEachValue(vdf, [&](size_t depth, const std::string& key, const std::string& value) {
            // "libraryfolders" { "0" { "path" "..." } } or "LibraryFolders" { "1" "..." }
            bool isLibrary =
                (depth == 2 && EqualIgnoringCase(key, "path")) || (depth == 1 && IsNumber(key));
            if (isLibrary && !value.empty() && libraries.size() < kMaxLibraries) {
                libraries.push_back(value);
            }
        });
    return wellFormed ? libraries : std::vector<std::string>();
}

std::string SteamInstallDir(std::string_view manifest) {
    std::string installDir;
    bool wellFormed =
        ForEachValue(manifest, [&](size_t depth, const std::string& key, const std::string& value) {
            // "AppState" { "installdir" "..." }
            if (depth == 1 && EqualIgnoringCase(key, "installdir")) {
                installDir = value;
            }
        });
    return wellFormed ? installDir : std::string();
}

std::vector<std::string> StoreFolders(const GameInfo& game) {
    std::vector<std::string> folders;
    if (game.steamAppId != nullptr) {
        AddSteamFolders(game.steamAppId, folders);
    }
    for (const platform::RegistryValue& value : game.installKeys) {
        std::string folder = platform::RegistryText(value);
        if (!folder.empty()) {
            folders.push_back(AsFolder(std::move(folder)));
        }
    }
    for (const KnownSubfolder& store : game.storeFolders) {
        std::string base = platform::KnownFolderPath(store.base);
        if (!base.empty()) {
            folders.push_back(GameDirPath(base, store.subfolder));
        }
    }
    return folders;
}

void FindStoreInstalls(AppState& state) {
    for (const GameInfo& game : kGames) {
        if (IsInstalled(state, game)) {
            continue;
        }
        for (std::string& folder : StoreFolders(game)) {
            AppState trial = state;
            SetGameFolder(trial, game, folder);
            if (IsInstalled(trial, game)) {
                SetGameFolder(state, game, std::move(folder));
                break;
            }
        }
    }
}

}  // namespace wrax
