// Text in the ANSI code page, taken by character. In a double-byte code page (932, 936, 949,
// 950) a lead byte and the byte after it are one character, and that second byte may look like
// '\' or a letter: KATAKANA SO is 83 5C, DO is 83 68.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace wrax {

// Bytes in the character that starts at `pos`: 2 for a lead byte with a trail byte after it that
// may follow it, else 1. A lead byte before any other byte is a character of its own, so a quote
// after it is never hidden inside a character.
size_t CharSize(std::string_view text, size_t pos);

// Where the last character starts; 0 for empty text.
size_t LastCharStart(std::string_view text);

bool EndsWithBackslash(std::string_view text);

// Everything up to and including the last '\' that is a character of its own; empty when there
// is none.
std::string_view FolderOf(std::string_view path);

// Equal as Windows compares file names, for ASCII letters: 'a' matches 'A'. A double-byte
// character matches only itself, its trail byte never folded though it may look like a letter;
// other letters of the code page are not folded either, so two spellings of one folder may
// count as two, but two folders never as one.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// Whether two paths name the same file or folder as Windows compares them: case folded as the
// file system folds it (platform::FoldCase), whatever the letters.
bool SamePath(const std::string& a, const std::string& b);

// Whether the path is the folder, given with its trailing backslash, or lies below it, compared
// as SamePath compares.
bool IsAtOrBelow(const std::string& path, const std::string& folder);

// The longest start of the text, in whole characters, that has at most maxBytes bytes.
std::string_view FitHead(std::string_view text, size_t maxBytes);

// The longest end of the text, in whole characters, that has at most maxBytes bytes.
std::string_view FitTail(std::string_view text, size_t maxBytes);

// The pieces one after another, as a chain of + gives them, but in one call: each + inlines a
// temporary and its cleanup.
std::string Cat(std::initializer_list<std::string_view> parts);

}  // namespace wrax
