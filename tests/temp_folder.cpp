#include "temp_folder.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace wrax::testing {

TempFolder::TempFolder() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = fs::temp_directory_path() / ("wrax-test-" + std::to_string(random()));
        if (fs::create_directory(candidate)) {
            root_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(root_, ignored)) {
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ignored);
    }
    fs::remove_all(root_, ignored);
}

std::string TempFolder::Win(const std::string& relative) const {
    std::string path = root_.string() + "/" + relative;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

fs::path TempFolder::Native(const std::string& relative) const {
    std::string path = relative;
    std::replace(path.begin(), path.end(), '\\', '/');
    return root_ / path;
}

void TempFolder::MakeFolder(const std::string& relative) const {
    fs::create_directories(Native(relative));
}

void TempFolder::Write(const std::string& relative, const std::string& bytes) const {
    std::ofstream(Native(relative), std::ios::binary) << bytes;
}

std::string TempFolder::Read(const std::string& relative) const {
    std::ifstream file(Native(relative), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

bool TempFolder::Exists(const std::string& relative) const {
    return fs::exists(Native(relative));
}

void TempFolder::SetReadOnly(const std::string& relative) const {
    fs::permissions(Native(relative),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

void TempFolder::SetChangedLongAgo(const std::string& relative) const {
    // 9 January 2000, 06:25:29 UTC.
    constexpr long long kSeconds = 947399129;
#ifdef _WIN32
    // The runtime's own call opens no folder: the system's, with backup semantics, does.
    constexpr long long kSecondsFrom1601 = 11644473600LL;
    const unsigned long long ticks = (kSeconds + kSecondsFrom1601) * 10000000ULL;
    const FILETIME time = {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    HANDLE file = CreateFileW(Native(relative).c_str(), FILE_WRITE_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    bool set = file != INVALID_HANDLE_VALUE && SetFileTime(file, nullptr, nullptr, &time);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
    }
    if (!set) {
        throw std::runtime_error("cannot date " + relative);
    }
#else
    const timespec times[2] = {{kSeconds, 0}, {kSeconds, 0}};
    if (utimensat(AT_FDCWD, Native(relative).c_str(), times, 0) != 0) {
        throw std::runtime_error("cannot date " + relative);
    }
#endif
}

std::vector<std::string> TempFolder::Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
        names.push_back(fs::relative(entry.path(), root_).generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace wrax::testing
