// Everything the core needs from the operating system. Paths are Windows paths; the POSIX
// implementation reads '\' as '/' so the same tests run natively and under Wine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "moment.h"

namespace wrax::platform {

// True for an existing file that is not a directory and carries neither the hidden nor the
// system attribute.
bool IsPlainFile(const std::string& path);

// The system's error code: 0 for none.
using ErrorCode = unsigned long;

// Why the last failed call of this module failed, as the system said it.
ErrorCode LastError();
// The system's own words for the error, without a line end.
std::string ErrorText(ErrorCode error);
// The system refused access: a read-only file, or a folder the user may not write in.
bool IsAccessDenied(ErrorCode error);

// How far a replacement has got when it returns.
enum class Durability {
    // In the system's cache: a power cut soon after may lose it. For files that the next pass
    // writes again anyway.
    Cached,
    // On the disk: the bytes are flushed before the move and the move is written through.
    Flushed,
};

bool IsFolder(const std::string& path);

// Makes the folder, whose parent must exist; true when it is there afterwards.
bool MakeFolder(const std::string& path);

// How long ago the file's bytes last changed; nothing when the system cannot tell (it does not
// exist).
std::optional<long long> MillisecondsSinceChange(const std::string& path);

// When a file's bytes last changed, as the player's clock showed it then; nothing when the system
// cannot tell (it does not exist). FileTimeOf orders two changes.
std::optional<Moment> ChangedAt(const std::string& path);

// True while another program has the file open to read or write it. Asking takes a moment's
// handle that lets the file be renamed or deleted meanwhile.
bool IsHeldOpen(const std::string& path);

// Bytes the user may still write on the folder's drive; nothing when the system cannot tell (the
// folder does not exist).
std::optional<unsigned long long> FreeBytes(const std::string& folder);

// Replaces the file whole: the bytes go to a temporary file in the same folder, which is then
// moved over the target. On failure the target is untouched, no temporary file remains and
// LastError() tells why.
bool ReplaceFileWhole(const std::string& path, std::string_view bytes, Durability durability);

bool ReadWholeFile(const std::string& path, std::string& bytes);

// A file read from its start in the caller's chunks, never whole, while another program may go on
// with it: it is opened sharing reading, writing and deleting, so the game recording into it is
// never blocked and may still rename or delete it.
class SharedFileReader {
  public:
    explicit SharedFileReader(const std::string& path);
    ~SharedFileReader();
    SharedFileReader(const SharedFileReader&) = delete;
    SharedFileReader& operator=(const SharedFileReader&) = delete;

    // False when the file could not be opened (it is missing, a folder, or denied).
    bool IsOpen() const { return handle_ != -1; }
    // Up to `size` bytes into `buffer`: how many, 0 at the end, -1 when the system failed (also
    // when the file is not open).
    long Read(char* buffer, size_t size);

  private:
    // The system's handle or descriptor; -1 for none.
    intptr_t handle_;
};

Moment LocalNow();

// True for a lead byte of the ANSI code page: with a trail byte after it, one character.
bool IsLeadByte(char c);

// True when the two bytes are one character of the ANSI code page: a lead byte and a byte that
// may follow it.
bool IsDoubleByteChar(char lead, char trail);

// Names of a folder's subfolders, "." and ".." left out; empty when the folder cannot be read.
std::vector<std::string> Subfolders(const std::string& folder);

// Names of the files in a folder, subfolders left out; empty when it cannot be read.
std::vector<std::string> FileNames(const std::string& folder);

// The text in the one case the file system compares names in: names that differ only in case
// come out as the same bytes.
std::string FoldCase(std::string text);

// True when the folder's file system gives it a new time of last change whenever a name in it
// comes or goes (NTFS, ReFS; not FAT or exFAT).
bool KeepsFolderTimes(const std::string& folder);

// Which folder a path names, as the file system tells folders apart: a folder moved elsewhere
// keeps its id, and another folder put in its place has another, as has whatever a re-pointed
// link leads to. The id the folder has on its volume: NTFS's holds a sequence number, so a record
// used again for a new folder gives another id. The volume's own serial number is left out: under
// Wine asking for it costs some 170 microseconds each time, ten times the whole question, and a
// link pointed at another drive lands on another id there all the same.
struct FolderId {
    unsigned long long index = 0;
    bool operator==(const FolderId&) const = default;
};
// Nothing when the folder cannot be opened to ask (it does not exist).
std::optional<FolderId> FolderIdOf(const std::string& folder);

// When a file's bytes or a folder's list of names last changed, in the system's own time units.
// Not settled while so recent that a change made now might leave it as it is: what was read under
// a settled time stays valid for as long as the time is unchanged.
struct FileTime {
    long long ticks;
    bool settled;
    // A file's size; 0 for a folder.
    unsigned long long bytes = 0;
};
// Nothing when the entry is missing or is not of the kind asked for.
std::optional<FileTime> ChangeTimeOf(const std::string& path, bool folder);

inline std::optional<FileTime> FileTimeOf(const std::string& path) {
    return ChangeTimeOf(path, false);
}

// The folder's time while settled. Nothing when that cannot be told: the folder cannot be read, or
// the time is not settled. On a file system that keeps folder times, a listing taken under one
// timestamp stays valid for as long as the timestamp is unchanged.
inline std::optional<long long> SettledStamp(const std::string& folder) {
    std::optional<FileTime> time = ChangeTimeOf(folder, true);
    return time && time->settled ? std::optional<long long>(time->ticks) : std::nullopt;
}

// ProgramFiles is the 64-bit one on 64-bit Windows, whatever the program's own width.
enum class KnownFolder { RoamingAppData, Documents, SavedGames, ProgramFiles, LocalAppData };
inline constexpr size_t kKnownFolderCount = 5;

// The user's folder of that kind, with its trailing backslash; empty when there is none.
std::string KnownFolderPath(KnownFolder folder);

// Every user's folder of those kinds, asked once: they move only when the user moves them, and
// the next start sees that.
struct KnownFolders {
    std::string paths[kKnownFolderCount];
    const std::string& operator[](KnownFolder folder) const {
        return paths[static_cast<size_t>(folder)];
    }
};
inline KnownFolders AskKnownFolders() {
    KnownFolders folders;
    for (size_t kind = 0; kind < kKnownFolderCount; ++kind) {
        folders.paths[kind] = KnownFolderPath(static_cast<KnownFolder>(kind));
    }
    return folders;
}

enum class RegistryRoot { CurrentUser, LocalMachine };

// A string value that another program keeps in the registry.
struct RegistryValue {
    RegistryRoot root;
    const char* key;
    const char* name;
};

// The value's text, read in the 32-bit view, where the stores and the games' installers write;
// empty when the key or the value is missing, is not a string or does not fit a path.
std::string RegistryText(const RegistryValue& value);

}  // namespace wrax::platform
