// Input: seven bytes for the moment, one for the prefix length, then prefix and pattern.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "demo_name.h"

namespace {

class Bytes {
  public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // Zero once the input runs out, so short inputs still make a valid moment.
    int Next() { return pos_ < size_ ? data_[pos_++] : 0; }

    std::string_view Take(size_t count) {
        count = count < size_ - pos_ ? count : size_ - pos_;
        std::string_view taken(reinterpret_cast<const char*>(data_ + pos_), count);
        pos_ += count;
        return taken;
    }

    size_t Left() const { return size_ - pos_; }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

bool IsForbidden(unsigned char c) {
    return c < 32 || c == 127 || std::strchr("\\/:*?\"<>|", c) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes bytes(data, size);
    wrax::Moment moment;
    int yearBytes = bytes.Next() << 8;
    moment.year = 100 + (yearBytes | bytes.Next()) % 9900;
    moment.month = 1 + bytes.Next() % 12;
    moment.day = 1 + bytes.Next() % 31;
    moment.hour = bytes.Next() % 24;
    moment.minute = bytes.Next() % 60;
    moment.second = bytes.Next() % 60;
    size_t prefixSize = static_cast<size_t>(bytes.Next()) % (bytes.Left() + 1);
    std::string_view prefix = bytes.Take(prefixSize);
    std::string_view pattern = bytes.Take(bytes.Left());

    wrax::FormatDemoTime(moment, pattern);
    std::string name = wrax::MakeDemoName(prefix, pattern, moment);

    if (name.empty() || name.size() > wrax::kMaxDemoNameBytes) {
        __builtin_trap();
    }
    // Below the limit nothing was cut, so the name starts with the whole prefix.
    bool whole = name.size() < wrax::kMaxDemoNameBytes;
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (IsForbidden(c)) {
            __builtin_trap();
        }
        if (whole && i < prefix.size()) {
            unsigned char original = static_cast<unsigned char>(prefix[i]);
            if (c != (IsForbidden(original) ? '_' : original)) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
