// What tests may change in the POSIX implementation, which stands in for Windows there.
#pragma once

#include <string>

#include "platform.h"

namespace wrax::platform::testing {

// 1252 until changed; 932, 936, 949 and 950 have lead bytes.
void SetAnsiCodePage(unsigned codePage);

// True until changed: false stands for a drive, such as FAT's, whose folders keep no time of
// their last change.
void SetKeepsFolderTimes(bool keeps);

// Empty until set, as on a system without that folder.
void SetKnownFolder(KnownFolder folder, std::string path);

// Empty until set, as on a system without the value; an empty text removes it again.
void SetRegistryText(RegistryRoot root, const std::string& key, const std::string& name,
                     std::string text);

// How often the file system has been asked, by kind of question, since the program started.
struct FileSystemCalls {
    size_t fileChecks = 0;    // IsPlainFile: the game programs and the stray scripts
    size_t folderChecks = 0;  // IsFolder
    size_t listings = 0;      // Subfolders and FileNames
    size_t stamps = 0;        // SettledStamp and FileTimeOf
    size_t identities = 0;    // FolderIdOf
};
const FileSystemCalls& Calls();

}  // namespace wrax::platform::testing
