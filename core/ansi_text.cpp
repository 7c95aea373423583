/*
 * Walks ANSI code-page text one character at a time. CharSize decides whether a position starts a
 * one-byte or a two-byte character, and the scanning functions step by it, so a trail byte that
 * looks like '\' or a letter is never taken on its own. Path comparisons fold case through
 * platform::FoldCase, and Cat joins pieces into one string.
 */
#include "ansi_text.h"

#include <algorithm>

#include "platform.h"

namespace wrax {

size_t CharSize(std::string_view text, size_t pos) {
    // A lead byte in the last position counts as one byte, so the scan never reads past the end.
    return pos + 1 < text.size() && platform::IsDoubleByteChar(text[pos], text[pos + 1]) ? 2 : 1;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    for (size_t pos = 0; pos < a.size();) {
        size_t size = CharSize(a, pos);
        if (size != CharSize(b, pos)) {
            return false;
        }
        // Two-byte characters are compared byte for byte, so a trail byte that reads as a
        // lowercase letter is never folded.
        if (size == 1 ? fold(a[pos]) != fold(b[pos]) : a.substr(pos, size) != b.substr(pos, size)) {
            return false;
        }
        pos += size;
    }
    return true;
}

size_t LastCharStart(std::string_view text) {
    size_t last = 0;
    for (size_t pos = 0; pos < text.size(); pos += CharSize(text, pos)) {
        last = pos;
    }
    return last;
}

bool EndsWithBackslash(std::string_view text) {
    size_t last = LastCharStart(text);
    // For the bytes 83 5C, last is 0 and size is 2, so that trail byte is not a backslash. Empty
    // text also fails, since 0 + 1 != 0.
    return last + 1 == text.size() && text[last] == '\\';
}

std::string_view FolderOf(std::string_view path) {
    size_t end = 0;
    for (size_t pos = 0; pos < path.size(); pos += CharSize(path, pos)) {
        if (path[pos] == '\\') {
            // For "C:\a\b", end lands just past the second backslash and gives "C:\a\". With no
            // backslash, end stays 0 and the result is empty.
            end = pos + 1;
        }
    }
    return path.substr(0, end);
}

std::string_view FitHead(std::string_view text, size_t maxBytes) {
    size_t end = 0;
    for (size_t pos = 0; pos < text.size(); pos += CharSize(text, pos)) {
        // For "ab" followed by a two-byte character with maxBytes 3, the third character needs
        // bytes 2 to 4, so the scan stops and the result is "ab".
        if (pos + CharSize(text, pos) > maxBytes) {
            break;
        }
        end = pos + CharSize(text, pos);
    }
    return text.substr(0, end);
}

std::string_view FitTail(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text;
    }
    size_t pos = 0;
    // Stepping from the start keeps the cut on a character boundary. The result can be one byte
    // short of maxBytes when a two-byte character straddles the cut.
    while (text.size() - pos > maxBytes) {
        pos += CharSize(text, pos);
    }
    return text.substr(pos);
}

bool SamePath(const std::string& a, const std::string& b) {
    // Most paths compared are spelt alike, from one scan.
    return a == b || platform::FoldCase(a) == platform::FoldCase(b);
}

bool IsAtOrBelow(const std::string& path, const std::string& folder) {
    const std::string folded = platform::FoldCase(folder);
    // A path shorter than the folder compares unequal, so only the folder itself or a path below
    // it matches.
    return platform::FoldCase(path).compare(0, folded.size(), folded) == 0;
}

// Filled in place: reserve and append bring more code than one string of the whole size.
std::string Cat(std::initializer_list<std::string_view> parts) {
    size_t size = 0;
    for (std::string_view part : parts) {
        size += part.size();
    }
    std::string text(size, '\0');
    char* at = text.data();
    for (std::string_view part : parts) {
        // std::copy returns the end of what it wrote, which is where the next part starts.
        at = std::copy(part.begin(), part.end(), at);
    }
    return text;
}

}  // namespace wrax
