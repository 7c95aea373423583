#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "ansi_text.h"
#include "platform.h"
#include "scoped_handle.h"

namespace wrax::platform {

namespace {

// How often a move is tried while another program (the game, an indexer, a virus scanner)
// holds the target open for a moment: about a tenth of a second in all.
constexpr int kMoveAttempts = 6;
constexpr DWORD kMoveRetryDelayMs = 20;

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
        DWORD done = 0;
        if (!WriteFile(file, bytes.data(), chunk, &done, nullptr) || done == 0) {
            return false;
        }
        bytes.remove_prefix(done);
    }
    return true;
}

bool WriteNewFile(const char* path, std::string_view bytes, Durability durability) {
    OwnedFile file(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return false;
    }
    bool ok = WriteAll(file.Get(), bytes) &&
              (durability == Durability::Cached || FlushFileBuffers(file.Get()));
    // Closed here rather than by the owner, as closing can still fail a write.
    return CloseHandle(file.Release()) && ok;
}

std::string FolderOrCurrent(const std::string& path) {
    std::string folder(FolderOf(path));
    return folder.empty() ? ".\\" : folder;
}

// The temporary file a replacement is written to.
constexpr const char* kTempFileName = "wrax.tmp";

bool IsTransientMoveError(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_ACCESS_DENIED;
}

bool MoveOver(const char* from, const char* to, Durability durability) {
    DWORD flags = MOVEFILE_REPLACE_EXISTING;
    if (durability == Durability::Flushed) {
        flags |= MOVEFILE_WRITE_THROUGH;
    }
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExA(from, to, flags)) {
            return true;
        }
        if (attempt == kMoveAttempts || !IsTransientMoveError(GetLastError())) {
            return false;
        }
        Sleep(kMoveRetryDelayMs);
    }
}

// Calls visit(name, isFolder) for every entry matching the pattern, "." and ".." left out.
template <typename Visit>
void ForEachMatch(const std::string& pattern, Visit visit) {
    WIN32_FIND_DATAA found;
    OwnedFind search(FindFirstFileExA(pattern.c_str(), FindExInfoBasic, &found,
                                      FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!search) {
        return;
    }
    do {
        std::string name = found.cFileName;
        if (name != "." && name != "..") {
            visit(name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
        }
    } while (FindNextFileA(search.Get(), &found));
}

// A change this old shows in the folder's last-write time, whatever the timestamp resolution.
constexpr long long kSettledTicks = 2 * 10'000'000LL;

long long TicksOf(const FILETIME& time) {
    return static_cast<long long>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) |
                                  time.dwLowDateTime);
}

#ifdef WRAX_TEST_HOOKS
// Wine virtualises no program: this stands in for Windows redirecting the writes of a program
// without a manifest below Program Files. A write below the folder WRAX_TEST_VIRTUALISED names
// lands in the user's VirtualStore, in the folders Windows makes there.
std::string WrittenPath(const std::string& path) {
    char folder[MAX_PATH];
    DWORD size = GetEnvironmentVariableA("WRAX_TEST_VIRTUALISED", folder, sizeof folder);
    if (size == 0 || size >= sizeof folder || path.size() <= size ||
        !IsAtOrBelow(path, EndsWithBackslash(folder) ? folder : folder + std::string("\\"))) {
        return path;
    }
    const std::string store = KnownFolderPath(KnownFolder::LocalAppData) + "VirtualStore\\";
    const std::string target = store + path.substr(3);
    for (size_t at = store.size() - 1; (at = target.find('\\', at)) != std::string::npos; ++at) {
        CreateDirectoryA(target.substr(0, at).c_str(), nullptr);
    }
    return target;
}
#else
const std::string& WrittenPath(const std::string& path) {
    return path;
}
#endif

}  // namespace

bool IsPlainFile(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes &
            (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
}

bool IsFolder(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool MakeFolder(const std::string& path) {
    return CreateDirectoryA(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

std::optional<long long> MillisecondsSinceChange(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        return std::nullopt;
    }
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return (TicksOf(now) - TicksOf(data.ftLastWriteTime)) / 10'000;
}

std::optional<Moment> ChangedAt(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    SYSTEMTIME utc;
    SYSTEMTIME local;
    // By the time zone's rule for that day, not today's: a file of summer read in winter.
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        !FileTimeToSystemTime(&data.ftLastWriteTime, &utc) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
        return std::nullopt;
    }
    return Moment{local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
}

bool IsHeldOpen(const std::string& path) {
    // Sharing only deletion: fails while any other handle reads or writes the file, yet never
    // stops its program renaming it, as a client does when it stops recording.
    OwnedFile file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return !file && GetLastError() == ERROR_SHARING_VIOLATION;
}

std::optional<unsigned long long> FreeBytes(const std::string& folder) {
    // What the caller may use: a disk quota counts, the whole volume's free space does not.
    ULARGE_INTEGER available;
    if (!GetDiskFreeSpaceExA(folder.c_str(), &available, nullptr, nullptr)) {
        return std::nullopt;
    }
    return available.QuadPart;
}

ErrorCode LastError() {
    return GetLastError();
}

std::string ErrorText(ErrorCode error) {
    char* text = nullptr;
    DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string result = length > 0 ? std::string(text, length) : "Error " + std::to_string(error);
    LocalFree(text);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) {
        result.pop_back();
    }
    return result;
}

bool IsAccessDenied(ErrorCode error) {
    return error == ERROR_ACCESS_DENIED;
}

bool ReplaceFileWhole(const std::string& target, std::string_view bytes, Durability durability) {
    const std::string& path = WrittenPath(target);
    // A read-only target would refuse the move anyway (Wine's move replaces it): fail before
    // writing anything.
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // Beside the target, so the move stays on its volume. One name for the folder, as the program
    // writes one file at a time: a write a crash cut short leaves one file, which the next write
    // there takes over. Asking the system for a name of its own takes three more calls.
    const std::string temp = FolderOrCurrent(path) + kTempFileName;
    if (WriteNewFile(temp.c_str(), bytes, durability) &&
        MoveOver(temp.c_str(), path.c_str(), durability)) {
        return true;
    }
    DWORD error = GetLastError();
    DeleteFileA(temp.c_str());
    SetLastError(error);
    return false;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    // Sharing everything, so a reader never stops another program replacing the file.
    OwnedFile file(CreateFileA(path.c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return false;
    }
    bytes.clear();
    char buffer[4096];
    DWORD done = 0;
    bool ok;
    while ((ok = ReadFile(file.Get(), buffer, sizeof buffer, &done, nullptr)) && done > 0) {
        bytes.append(buffer, done);
    }
    return ok;
}

SharedFileReader::SharedFileReader(const std::string& path)
    : handle_(reinterpret_cast<intptr_t>(CreateFileA(
          path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr))) {
    static_assert(sizeof(intptr_t) == sizeof(HANDLE));
}

SharedFileReader::~SharedFileReader() {
    if (IsOpen()) {
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
    }
}

long SharedFileReader::Read(char* buffer, size_t size) {
    DWORD done = 0;
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
    if (!IsOpen() || !ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, chunk, &done, nullptr)) {
        return -1;
    }
    return static_cast<long>(done);
}

Moment LocalNow() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return Moment{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

namespace {

// The ANSI code page's lead bytes, asked once: the code page stays while the program runs, and
// asking for every byte of every name is most of the work of folding them.
struct LeadBytes {
    bool any = false;
    bool lead[256] = {};
    LeadBytes() {
        CPINFO info;
        if (!GetCPInfo(CP_ACP, &info) || info.MaxCharSize < 2) {
            return;
        }
        for (int byte = 0; byte < 256; ++byte) {
            lead[byte] = IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(byte)) != FALSE;
            any = any || lead[byte];
        }
    }
};

const LeadBytes& AnsiLeadBytes() {
    static const LeadBytes table;
    return table;
}

bool IsAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

bool IsLeadByte(char c) {
    return AnsiLeadBytes().lead[static_cast<unsigned char>(c)];
}

bool IsDoubleByteChar(char lead, char trail) {
    const char bytes[2] = {lead, trail};
    wchar_t wide;
    return IsLeadByte(lead) &&
           MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes, 2, &wide, 1) == 1;
}

std::vector<std::string> Subfolders(const std::string& folder) {
    std::vector<std::string> names;
    ForEachMatch(folder + "*", [&](const std::string& name, bool isFolder) {
        if (isFolder) {
            names.push_back(name);
        }
    });
    return names;
}

std::vector<std::string> FileNames(const std::string& folder) {
    std::vector<std::string> names;
    ForEachMatch(folder + "*", [&](const std::string& name, bool isFolder) {
        if (!isFolder) {
            names.push_back(name);
        }
    });
    return names;
}

std::string FoldCase(std::string text) {
    // Every ANSI code page keeps ASCII as it is, and no lead byte is below 0x80: most names fold
    // without asking the system.
    if (IsAscii(text)) {
        for (char& c : text) {
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            }
        }
        return text;
    }
    // By way of Unicode, as NTFS compares names, and in no user's language: a Turkish dotless i
    // must not make two names of one.
    int size =
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (size <= 0) {
        return text;
    }
    std::vector<wchar_t> wide(static_cast<size_t>(size));
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    if (LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, wide.data(), size, wide.data(), size) !=
        size) {
        return text;
    }
    int folded = WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (folded <= 0) {
        return text;
    }
    std::string result(static_cast<size_t>(folded), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), size, result.data(), folded, nullptr, nullptr);
    return result;
}

namespace {

// The folder's own path, past every junction and symbolic link, NUL-terminated: "C:\...", or
// "\\?\UNC\..." on a share; empty when it cannot be told. A plain buffer, as std::wstring would
// bring the library's whole wide string, some 35 KB, into the exe.
std::vector<wchar_t> FinalPath(const std::string& folder) {
    OwnedFile handle = OpenFolderToAsk(folder);
    if (!handle) {
        return {};
    }
    std::vector<wchar_t> path(MAX_PATH);
    DWORD size = GetFinalPathNameByHandleW(handle.Get(), path.data(), MAX_PATH, VOLUME_NAME_DOS);
    if (size >= MAX_PATH) {
        path.resize(size);
        size = GetFinalPathNameByHandleW(handle.Get(), path.data(), size, VOLUME_NAME_DOS);
    }
    if (size == 0 || size >= path.size()) {
        return {};
    }
    path.resize(size + 1);
    if (size > 5 && std::wmemcmp(path.data(), L"\\\\?\\", 4) == 0 && path[5] == L':') {
        path.erase(path.begin(), path.begin() + 4);
    }
    return path;
}

}  // namespace

bool KeepsFolderTimes(const std::string& folder) {
    // Judged where the folder really is: a link on NTFS may lead to a FAT drive. A share's
    // times are not trusted whatever it reports: Samba says "NTFS" for any disk, and a client
    // may show a folder time some seconds old.
    std::vector<wchar_t> path = FinalPath(folder);
    wchar_t volume[MAX_PATH];
    wchar_t fileSystem[MAX_PATH + 1];
    return !path.empty() && GetVolumePathNameW(path.data(), volume, MAX_PATH) &&
           GetDriveTypeW(volume) != DRIVE_REMOTE &&
           GetVolumeInformationW(volume, nullptr, 0, nullptr, nullptr, nullptr, fileSystem,
                                 MAX_PATH + 1) &&
           (lstrcmpiW(fileSystem, L"NTFS") == 0 || lstrcmpiW(fileSystem, L"ReFS") == 0);
}

std::optional<FolderId> FolderIdOf(const std::string& folder) {
    // NtQueryInformationFile's FileInternalInformation (class 6, FILE_INTERNAL_INFORMATION in
    // the driver kit's ntifs.h) gives the id alone; GetFileInformationByHandle asks the volume
    // too. ntdll is in every process, so it is looked up there rather than imported.
    struct IoStatus {
        void* status;
        ULONG_PTR information;
    };
    using Query = LONG(WINAPI*)(HANDLE, IoStatus*, void*, ULONG, int);
    constexpr int kFileInternalInformation = 6;
    const auto query = reinterpret_cast<Query>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationFile")));
    OwnedFile handle = OpenFolderToAsk(folder);
    IoStatus io;
    LARGE_INTEGER index;
    if (query == nullptr || !handle ||
        query(handle.Get(), &io, &index, sizeof index, kFileInternalInformation) != 0) {
        return std::nullopt;
    }
    return FolderId{static_cast<unsigned long long>(index.QuadPart)};
}

std::optional<FileTime> ChangeTimeOf(const std::string& path, bool folder) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) != folder) {
        return std::nullopt;
    }
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    long long changed = TicksOf(data.ftLastWriteTime);
    return FileTime{
        changed, TicksOf(now) - changed >= kSettledTicks,
        (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow};
}

namespace {

// FOLDERID_SavedGames of <knownfolders.h>, written out: the one GUID the program needs, without
// linking the library that defines every GUID of the system's headers.
constexpr GUID kSavedGamesFolderId = {
    0x4c5c32ff, 0xbb9d, 0x43b0, {0xb5, 0xb4, 0x2d, 0x72, 0xe5, 0x4e, 0xaa, 0xa4}};

// The Saved Games folder, which SHGetFolderPath does not know.
std::string SavedGamesPath() {
    wchar_t* wide = nullptr;
    std::string result;
    if (SUCCEEDED(SHGetKnownFolderPath(kSavedGamesFolderId, KF_FLAG_DONT_VERIFY, nullptr, &wide))) {
        BOOL lossy = FALSE;
        char path[MAX_PATH];
        if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, path, sizeof path, nullptr,
                                &lossy) > 0 &&
            !lossy) {
            result = path;
        }
    }
    CoTaskMemFree(wide);
    return result;
}

std::string ShellFolderPath(int id) {
    char path[MAX_PATH];
    if (FAILED(SHGetFolderPathA(nullptr, id | CSIDL_FLAG_DONT_VERIFY, nullptr, SHGFP_TYPE_CURRENT,
                                path))) {
        return {};
    }
    return path;
}

// The 64-bit Program Files folder, where the stores install, also for this 32-bit program, which
// CSIDL_PROGRAM_FILES gives the 32-bit one; on 32-bit Windows the only one.
std::string ProgramFilesPath() {
    char path[MAX_PATH];
    DWORD size = GetEnvironmentVariableA("ProgramW6432", path, sizeof path);
    return size > 0 && size < sizeof path ? std::string(path)
                                          : ShellFolderPath(CSIDL_PROGRAM_FILES);
}

}  // namespace

std::string KnownFolderPath(KnownFolder folder) {
    std::string result;
    switch (folder) {
        case KnownFolder::RoamingAppData:
            result = ShellFolderPath(CSIDL_APPDATA);
            break;
        case KnownFolder::Documents:
            result = ShellFolderPath(CSIDL_PERSONAL);
            break;
        case KnownFolder::SavedGames:
            result = SavedGamesPath();
            break;
        case KnownFolder::ProgramFiles:
            result = ProgramFilesPath();
            break;
        case KnownFolder::LocalAppData:
            result = ShellFolderPath(CSIDL_LOCAL_APPDATA);
            break;
    }
    return result.empty() || EndsWithBackslash(result) ? result : result + '\\';
}

std::string RegistryText(const RegistryValue& value) {
    HKEY root = value.root == RegistryRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    HKEY opened;
    if (RegOpenKeyExA(root, value.key, 0, KEY_QUERY_VALUE | KEY_WOW64_32KEY, &opened) !=
        ERROR_SUCCESS) {
        return {};
    }
    OwnedKey key(opened);
    char text[MAX_PATH];
    DWORD size = sizeof text;
    LSTATUS status =
        RegGetValueA(key.Get(), nullptr, value.name, RRF_RT_REG_SZ, nullptr, text, &size);
    return status == ERROR_SUCCESS ? std::string(text) : std::string();
}

}  // namespace wrax::platform
