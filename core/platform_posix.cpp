/*
 * Carries out the platform calls with POSIX ones. Every path goes through Native first, which
 * turns backslashes into slashes and, when the path is missing as spelt, finds each part again
 * ignoring ASCII case. Listings sort entries into files and folders by readdir's own type, asking
 * stat only when that type is unknown; a replacement writes a temporary file beside the target and
 * renames it over. The code page, whether folders keep times, the known folders and the registry
 * are read from variables in this file that the testing setters change, and calls counts the
 * listings, checks, identities and times asked.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <tuple>

#include "ansi_text.h"
#include "platform.h"
#include "platform_testing.h"

namespace wrax::platform {

namespace {

// Compares as the stand-in's FoldCase folds.
bool SameFolded(std::string_view a, std::string_view b) {
    // Both sides are uppercased from a to z only, so any other byte must match exactly.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto upper = [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
               return upper(x) == upper(y);
           });
}

// Each part of the path that is missing as spelt, spelt as the folder's entry that differs from
// it only in case: Windows finds names whatever their case.
std::string WithFoundCase(const std::string& path) {
    // Builds the path part by part: a part lstat cannot find is replaced by the first entry of the
    // folder built so far that matches ignoring case, or kept as spelt when none does. With
    // Games/SAVE on disk, games/save becomes Games/SAVE.
    std::string found = path.front() == '/' ? "/" : "";
    for (size_t start = found.size(); start < path.size();) {
        // The last part has no slash after it: find gives npos, held to the path's end.
        size_t end = std::min(path.find('/', start), path.size());
        std::string part = path.substr(start, end - start);
        struct stat info;
        // Empty parts, from doubled or trailing slashes, are not looked up but keep their slash.
        if (!part.empty() && lstat((found + part).c_str(), &info) != 0) {
            if (DIR* dir = opendir(found.empty() ? "." : found.c_str())) {
                while (const dirent* entry = readdir(dir)) {
                    if (SameFolded(entry->d_name, part)) {
                        part = entry->d_name;
                        break;
                    }
                }
                closedir(dir);
            }
        }
        found += part;
        if (end < path.size()) {
            found += '/';
        }
        start = end + 1;
    }
    return found;
}

std::string Native(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    struct stat info;
    // A path found as spelt skips the scan; only a missing one pays for reading folders.
    return path.empty() || lstat(path.c_str(), &info) == 0 ? path : WithFoundCase(path);
}

unsigned ansiCodePage = 1252;
bool keepsFolderTimes = true;
std::string knownFolders[5];
std::map<std::tuple<RegistryRoot, std::string, std::string>, std::string> registry;

testing::FileSystemCalls calls;

enum class EntryKind { File, Folder, Gone };

// By the listing's own type where it has one, so a folder of thousands costs no stat each.
EntryKind KindOf(const std::string& folder, const dirent& entry) {
    // Where the listing gives no type, stat decides, following links; an entry gone since the
    // listing, or a link to nothing, is left out.
    if (entry.d_type == DT_REG) {
        return EntryKind::File;
    }
    if (entry.d_type == DT_DIR) {
        return EntryKind::Folder;
    }
    struct stat info;
    if (stat((folder + "/" + entry.d_name).c_str(), &info) != 0) {
        return EntryKind::Gone;
    }
    return S_ISDIR(info.st_mode) ? EntryKind::Folder : EntryKind::File;
}

// Calls visit(name, kind) for every entry, "." and ".." left out; kind() tells what it is.
template <typename Visit>
void ForEachEntry(const std::string& folder, Visit visit) {
    std::string native = Native(folder);
    DIR* dir = opendir(native.empty() ? "." : native.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            // The dirent is valid only until the next readdir, so kind() must be called within
            // visit.
            visit(name, [&] { return KindOf(native.empty() ? "." : native, *entry); });
        }
    }
    closedir(dir);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t done = write(fd, bytes.data(), bytes.size());
        // A write cut short by a signal is tried again; a write of nothing counts as failure, so
        // the loop cannot spin.
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(done));
    }
    return true;
}

}  // namespace

bool IsPlainFile(const std::string& path) {
    ++calls.fileChecks;
    struct stat info;
    return stat(Native(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsFolder(const std::string& path) {
    ++calls.folderChecks;
    struct stat info;
    return stat(Native(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MakeFolder(const std::string& path) {
    return mkdir(Native(path).c_str(), 0777) == 0 || errno == EEXIST;
}

std::optional<long long> MillisecondsSinceChange(const std::string& path) {
    struct stat info;
    timespec now;
    if (stat(Native(path).c_str(), &info) != 0 || clock_gettime(CLOCK_REALTIME, &now) != 0) {
        return std::nullopt;
    }
    // Nanoseconds may differ either way: changed at 10.900 s and now 12.100 s gives 2000 - 800 =
    // 1200 ms.
    return (now.tv_sec - info.st_mtim.tv_sec) * 1000LL +
           (now.tv_nsec - info.st_mtim.tv_nsec) / 1'000'000;
}

std::optional<Moment> ChangedAt(const std::string& path) {
    struct stat info;
    std::tm local{};
    if (stat(Native(path).c_str(), &info) != 0 ||
        localtime_r(&info.st_mtim.tv_sec, &local) == nullptr) {
        return std::nullopt;
    }
    return Moment{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
}

// Other systems share files freely: nothing holds one the way Windows lets a program.
bool IsHeldOpen(const std::string&) {
    return false;
}

std::optional<unsigned long long> FreeBytes(const std::string& folder) {
    // f_bavail, not f_bfree: the blocks kept for root are not the user's to fill.
    struct statvfs volume;
    if (statvfs(Native(folder).c_str(), &volume) != 0) {
        return std::nullopt;
    }
    // Blocks free to the user times the fragment size, the unit f_bavail is counted in.
    return static_cast<unsigned long long>(volume.f_bavail) * volume.f_frsize;
}

ErrorCode LastError() {
    return static_cast<ErrorCode>(errno);
}

std::string ErrorText(ErrorCode error) {
    return std::strerror(static_cast<int>(error));
}

bool IsAccessDenied(ErrorCode error) {
    return error == EACCES || error == EPERM;
}

bool ReplaceFileWhole(const std::string& path, std::string_view bytes, Durability durability) {
    std::string target = Native(path);
    // A file without write permission stands for a read-only file on Windows, whose
    // replacement fails there; checked by mode because root passes every access() test.
    struct stat info;
    // A missing target passes on to be made; a folder in its place fails with EISDIR.
    if (stat(target.c_str(), &info) == 0 && (!S_ISREG(info.st_mode) || !(info.st_mode & S_IWUSR))) {
        errno = S_ISREG(info.st_mode) ? EACCES : EISDIR;
        return false;
    }
    size_t slash = target.find_last_of('/');
    // The temporary file sits in the target's folder, the current one when the path has no slash,
    // so the rename stays on one file system and swaps the file whole.
    std::string temp =
        (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + "wrxXXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        return false;
    }
    // mkstemp makes the file for its owner alone; fchmod lets others read it. Only Flushed waits
    // for fsync.
    bool ok = fchmod(fd, 0644) == 0 && WriteAll(fd, bytes) &&
              (durability == Durability::Cached || fsync(fd) == 0);
    // Closed whatever happened before, and a failing close fails the whole.
    ok = close(fd) == 0 && ok;
    if (ok && rename(temp.c_str(), target.c_str()) == 0) {
        return true;
    }
    // errno is kept across unlink, so LastError tells the first failure, not the cleanup's.
    int error = errno;
    unlink(temp.c_str());
    errno = error;
    return false;
}

// On an open failure bytes are left as they were; once open, it is cleared and filled in chunks
// until fread returns 0, and ferror then tells a failure from the end.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
    std::FILE* file = std::fopen(Native(path).c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    bytes.clear();
    char buffer[4096];
    size_t done;
    while ((done = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, done);
    }
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

// Other systems let every reader and writer share a file: a plain open.
SharedFileReader::SharedFileReader(const std::string& path)
    : handle_(open(Native(path).c_str(), O_RDONLY | O_CLOEXEC)) {}

SharedFileReader::~SharedFileReader() {
    if (IsOpen()) {
        close(static_cast<int>(handle_));
    }
}

// Retried while a signal interrupts it, so -1 means the read itself failed.
long SharedFileReader::Read(char* buffer, size_t size) {
    if (!IsOpen()) {
        return -1;
    }
    ssize_t done;
    do {
        done = read(static_cast<int>(handle_), buffer, size);
    } while (done < 0 && errno == EINTR);
    return done < 0 ? -1 : static_cast<long>(done);
}

Moment LocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Moment{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
}

// Lead bytes depend on ansiCodePage; the default 1252, like any code page not listed, has none, so
// every byte is one character.
bool IsLeadByte(char c) {
    auto byte = static_cast<unsigned char>(c);
    switch (ansiCodePage) {
        case 932:
            return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        case 936:
        case 949:
        case 950:
            return byte >= 0x81 && byte <= 0xFE;
        default:
            return false;
    }
}

// A trail byte counts only after a lead byte of the same code page.
bool IsDoubleByteChar(char lead, char trail) {
    if (!IsLeadByte(lead)) {
        return false;
    }
    auto byte = static_cast<unsigned char>(trail);
    switch (ansiCodePage) {
        case 932:
            return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
        case 936:
            return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
        case 949:
            return (byte >= 0x41 && byte <= 0x5A) || (byte >= 0x61 && byte <= 0x7A) ||
                   (byte >= 0x81 && byte <= 0xFE);
        case 950:
            return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xFE);
        default:
            return false;
    }
}

std::vector<std::string> Subfolders(const std::string& folder) {
    ++calls.listings;
    std::vector<std::string> names;
    ForEachEntry(folder, [&](std::string_view name, auto kind) {
        // Entries KindOf calls Gone are in neither list.
        if (kind() == EntryKind::Folder) {
            names.emplace_back(name);
        }
    });
    return names;
}

std::vector<std::string> FileNames(const std::string& folder) {
    ++calls.listings;
    std::vector<std::string> names;
    ForEachEntry(folder, [&](std::string_view name, auto kind) {
        // Anything stat does not call a folder counts here as a file.
        if (kind() == EntryKind::File) {
            names.emplace_back(name);
        }
    });
    return names;
}

std::string FoldCase(std::string text) {
    // Steps by CharSize, so only bytes at which a character starts are uppercased, and only a to
    // z.
    for (size_t pos = 0; pos < text.size(); pos += CharSize(text, pos)) {
        if (text[pos] >= 'a' && text[pos] <= 'z') {
            text[pos] = static_cast<char>(text[pos] - 'a' + 'A');
        }
    }
    return text;
}

// Every folder answers alike, as testing::SetKeepsFolderTimes last set, true until then.
bool KeepsFolderTimes(const std::string&) {
    return keepsFolderTimes;
}

std::optional<FolderId> FolderIdOf(const std::string& folder) {
    ++calls.identities;
    // stat follows a link, as opening a folder through a junction does on Windows.
    struct stat info;
    // A path that is not a folder has no id; the inode number serves as the id.
    if (stat(Native(folder).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return std::nullopt;
    }
    return FolderId{static_cast<unsigned long long>(info.st_ino)};
}

std::optional<FileTime> ChangeTimeOf(const std::string& path, bool folder) {
    ++calls.stamps;
    constexpr long long kNanoseconds = 1'000'000'000LL;
    struct stat info;
    timespec now;
    // Nothing also when the entry is of the other kind than asked.
    if (stat(Native(path).c_str(), &info) != 0 || S_ISDIR(info.st_mode) != folder ||
        clock_gettime(CLOCK_REALTIME, &now) != 0) {
        return std::nullopt;
    }
    // Ticks are nanoseconds since the start of 1970; settled once at least two seconds old, so one
    // changed 1.5 s ago is not.
    long long changed = info.st_mtim.tv_sec * kNanoseconds + info.st_mtim.tv_nsec;
    // Two seconds: the coarsest timestamp resolution of any file system (FAT's).
    return FileTime{changed, now.tv_sec * kNanoseconds + now.tv_nsec - changed >= 2 * kNanoseconds,
                    S_ISDIR(info.st_mode) ? 0 : static_cast<unsigned long long>(info.st_size)};
}

std::string KnownFolderPath(KnownFolder folder) {
    return knownFolders[static_cast<int>(folder)];
}

std::string RegistryText(const RegistryValue& value) {
    auto found = registry.find({value.root, value.key, value.name});
    return found == registry.end() ? std::string() : found->second;
}

const testing::FileSystemCalls& testing::Calls() {
    return calls;
}

void testing::SetKeepsFolderTimes(bool keeps) {
    keepsFolderTimes = keeps;
}

void testing::SetAnsiCodePage(unsigned codePage) {
    ansiCodePage = codePage;
}

void testing::SetKnownFolder(KnownFolder folder, std::string path) {
    knownFolders[static_cast<int>(folder)] = std::move(path);
}

void testing::SetRegistryText(RegistryRoot root, const std::string& key, const std::string& name,
                              std::string text) {
    // Empty text erases, so a missing value and an empty one read alike.
    if (text.empty()) {
        registry.erase({root, key, name});
    } else {
        registry[{root, key, name}] = std::move(text);
    }
}

}  // namespace wrax::platform
