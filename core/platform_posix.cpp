#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform.h"

namespace wrax::platform {

namespace {

std::string Native(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t done = write(fd, bytes.data(), bytes.size());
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
    struct stat info;
    return stat(Native(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool ReplaceFileWhole(const std::string& path, std::string_view bytes, Durability durability) {
    std::string target = Native(path);
    // A file without write permission stands for a read-only file on Windows, whose
    // replacement fails there; checked by mode because root passes every access() test.
    struct stat info;
    if (stat(target.c_str(), &info) == 0 && (!S_ISREG(info.st_mode) || !(info.st_mode & S_IWUSR))) {
        return false;
    }
    size_t slash = target.find_last_of('/');
    std::string temp =
        (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + "wrxXXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        return false;
    }
    bool ok = fchmod(fd, 0644) == 0 && WriteAll(fd, bytes) &&
              (durability == Durability::Cached || fsync(fd) == 0);
    ok = close(fd) == 0 && ok;
    if (ok && rename(temp.c_str(), target.c_str()) == 0) {
        return true;
    }
    unlink(temp.c_str());
    return false;
}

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

Moment LocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Moment{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace wrax::platform
