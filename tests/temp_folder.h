// A fresh folder for one test, removed with everything in it afterwards. Paths handed to the
// core are Windows-style (backslashes, trailing backslash on folders), as the program uses them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace wrax::testing {

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, or a path below it, as the program writes it: "...\sub\name".
    std::string Win(const std::string& relative = "") const;
    std::filesystem::path Native(const std::string& relative = "") const;

    void MakeFolder(const std::string& relative) const;
    void Write(const std::string& relative, const std::string& bytes) const;
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    void SetReadOnly(const std::string& relative) const;
    // Dates a file or folder's last change back to one fixed moment long ago, as if nothing had
    // changed there since: the same moment every time.
    void SetChangedLongAgo(const std::string& relative) const;
    // Names of everything below the folder, sorted, relative with '/' separators.
    std::vector<std::string> Listing() const;

  private:
    std::filesystem::path root_;
};

}  // namespace wrax::testing
