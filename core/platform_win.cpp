#include <windows.h>

#include <algorithm>

#include "platform.h"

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
    HANDLE file =
        CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    bool ok = WriteAll(file, bytes) && (durability == Durability::Cached || FlushFileBuffers(file));
    return CloseHandle(file) && ok;
}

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

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

}  // namespace

bool IsPlainFile(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes &
            (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
}

bool ReplaceFileWhole(const std::string& path, std::string_view bytes, Durability durability) {
    // A read-only target would refuse the move anyway; fail before writing anything.
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
        return false;
    }
    char temp[MAX_PATH];
    if (GetTempFileNameA(FolderOf(path).c_str(), "wrx", 0, temp) == 0) {
        return false;
    }
    if (WriteNewFile(temp, bytes, durability) && MoveOver(temp, path.c_str(), durability)) {
        return true;
    }
    DeleteFileA(temp);
    return false;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    // Sharing everything, so a reader never stops another program replacing the file.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    bytes.clear();
    char buffer[4096];
    DWORD done = 0;
    bool ok;
    while ((ok = ReadFile(file, buffer, sizeof buffer, &done, nullptr)) && done > 0) {
        bytes.append(buffer, done);
    }
    CloseHandle(file);
    return ok;
}

Moment LocalNow() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return Moment{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

}  // namespace wrax::platform
