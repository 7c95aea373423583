// The first start finds the games where Steam and GOG put them, from registry values made with
// reg.exe and store folders laid out as the stores lay them out; later starts keep the settings.
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "control_ids.h"
#include "wrax_app.h"

namespace wrax::e2e {
namespace {

const char* const kSteamKey = "HKCU\\Software\\Valve\\Steam";
// A 64-bit reg.exe reaches the 32-bit view, where GOG writes, through WOW6432Node.
const char* const kGogQuake3Key = "HKLM\\Software\\WOW6432Node\\GOG.com\\Games\\1441704920";

// Runs reg.exe as `wine reg` does; true when it succeeded.
bool Reg(const std::string& arguments) {
    std::string command = "reg.exe " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &process)) {
        return false;
    }
    DWORD code = 1;
    bool ended = WaitForSingleObject(process.hProcess, kStartTimeoutMs) == WAIT_OBJECT_0 &&
                 GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ended && code == 0;
}

bool SetRegistryText(const char* key, const char* name, const std::string& text) {
    return Reg(std::string("add \"") + key + "\" /v " + name + " /t REG_SZ /d \"" + text + "\" /f");
}

std::string Escaped(const std::string& path) {
    std::string escaped;
    for (char c : path) {
        escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    }
    return escaped;
}

// No settings file, no game in the default folders; Steam with Quake II in its second library
// (the classic game in the root of its folder, the re-release below it); GOG's Quake III.
class StoreInstalls : public WraxApp {
  protected:
    void SetUp() override {
        WraxApp::SetUp();
        ASSERT_TRUE(DeleteFileA(Path("wrax.ini").c_str()));
        temp_.MakeFolder("Steam\\steamapps\\common");
        temp_.MakeFolder("Library\\steamapps\\common\\Quake 2\\baseq2");
        temp_.MakeFolder("Library\\steamapps\\common\\Quake 2\\rerelease");
        temp_.MakeFolder("GOG Games\\Quake III\\baseq3");
        Write("Steam\\steamapps\\libraryfolders.vdf",
              "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + Escaped(Path("Steam")) +
                  "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + Escaped(Path("Library")) +
                  "\"\n\t}\n}\n");
        Write("Library\\steamapps\\appmanifest_2320.acf",
              "\"AppState\"\n{\n\t\"appid\"\t\t\"2320\"\n\t\"installdir\"\t\t\"Quake 2\"\n}\n");
        Write("Library\\steamapps\\common\\Quake 2\\quake2.exe", "");
        Write("Library\\steamapps\\common\\Quake 2\\rerelease\\quake2ex_steam.exe", "");
        Write("GOG Games\\Quake III\\quake3.exe", "");
        // Steam writes its own path with forward slashes.
        std::string steam = Path("Steam");
        std::replace(steam.begin(), steam.end(), '\\', '/');
        ASSERT_TRUE(SetRegistryText(kSteamKey, "SteamPath", steam));
        ASSERT_TRUE(SetRegistryText(kGogQuake3Key, "path", Path("GOG Games\\Quake III")));
    }

    void TearDown() override {
        WraxApp::TearDown();
        Reg(std::string("delete \"") + kSteamKey + "\" /f");
        Reg(std::string("delete \"") + kGogQuake3Key + "\" /f");
    }

    std::string steamQuake2 = "Library\\steamapps\\common\\Quake 2\\";
    std::string gogQuake3 = "GOG Games\\Quake III\\";
};

TEST_F(StoreInstalls, FoundAtTheFirstStartAndNotAtTheSecond) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(Text(txtQuake2), Path("Library\\steamapps\\common\\Quake 2"));
    EXPECT_EQ(Text(txtQuake3), Path("GOG Games\\Quake III"));
    EXPECT_TRUE(Exists(steamQuake2 + "baseq2\\wrax1.cfg"));
    EXPECT_FALSE(Exists(steamQuake2 + "rerelease\\baseq2"));
    EXPECT_TRUE(Exists(gogQuake3 + "baseq3\\wrax1.cfg"));
    ASSERT_TRUE(Close());
    EXPECT_EQ(Read("wrax.ini"),
              SettingsFile("", "ddmmmyy-hhnnss", Path(steamQuake2), Path(gogQuake3)));

    // Once written, the settings file wins, even naming folders without a game.
    const std::string settings = "Q2Folder=C:\\Quake2\\\r\nQ3Folder=C:\\Quake3\\\r\n";
    Write("wrax.ini", settings);
    ASSERT_TRUE(Start());
    EXPECT_EQ(Text(txtQuake2), "C:\\Quake2");
    EXPECT_EQ(Text(txtQuake3), "C:\\Quake3");
}

// Quake 3 from the Microsoft Store, where ioquake3's Sys_MicrosoftStorePath looks: below the
// 64-bit Program Files folder, C:\Program Files in a Wine prefix of either width.
class MicrosoftStore : public WraxApp {
  protected:
    void SetUp() override {
        WraxApp::SetUp();
        ASSERT_TRUE(DeleteFileA(Path("wrax.ini").c_str()));
        std::error_code error;
        std::filesystem::create_directories(std::string(kStoreFolder) + "baseq3", error);
        ASSERT_FALSE(error) << error.message();
        HANDLE program = CreateFileA((std::string(kStoreFolder) + "quake3.exe").c_str(),
                                     GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(program, INVALID_HANDLE_VALUE);
        CloseHandle(program);
    }

    void TearDown() override {
        WraxApp::TearDown();
        std::error_code error;
        std::filesystem::remove_all("C:\\Program Files\\ModifiableWindowsApps", error);
    }

    static constexpr const char* kStoreFolder =
        "C:\\Program Files\\ModifiableWindowsApps\\Quake 3\\EN\\";
};

TEST_F(MicrosoftStore, ItsQuakeThreeIsFoundAtTheFirstStart) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(Text(txtQuake3), "C:\\Program Files\\ModifiableWindowsApps\\Quake 3\\EN");
    EXPECT_EQ(Text(txtQuake2), "C:\\Quake2");
    EXPECT_TRUE(WaitUntil([] {
        return GetFileAttributesA((std::string(kStoreFolder) + "baseq3\\wrax1.cfg").c_str()) !=
               INVALID_FILE_ATTRIBUTES;
    }));
}

}  // namespace
}  // namespace wrax::e2e
