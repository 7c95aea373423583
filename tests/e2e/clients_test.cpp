// Every program of every maintained client, alone in a game folder, makes the game count as
// installed: the program writes its scripts there. One row a client.
#include <windows.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "wrax_app.h"

namespace wrax::e2e {
namespace {

struct Client {
    size_t game;  // in Games()
    const char* name;
    std::vector<const char*> programs;
};

// Written out here, from the clients' own build files, so a slip in the game table shows.
const Client kClients[] = {
    // id-Software/Quake-2, and Yamagi Quake II's wrapper of that name.
    {0, "quake2", {"quake2.exe"}},
    // yquake2/yquake2 Makefile and CMakeLists.txt.
    {0, "Yamagi", {"yquake2.exe"}},
    // skullernet/q2pro .ci/nightly.sh.
    {0, "Q2PRO", {"q2pro.exe", "q2pro64.exe"}},
    // m-x-d/KMQuake2 projects/VS2017/kmquake2/kmquake2.vcxproj.
    {0, "KMQuake2", {"kmquake2.exe"}},
    // tastyspleen/r1q2-archive quake2.dsp.
    {0, "r1q2", {"r1q2.exe"}},
    // id-Software/Quake-III-Arena.
    {1, "quake3", {"quake3.exe"}},
    // ioquake/ioq3 cmake/identity.cmake and its Makefile before CMake.
    {1, "ioquake3", {"ioquake3.exe", "ioquake3.x86.exe", "ioquake3.x86_64.exe"}},
    // ec-/Quake3e Makefile and .github/workflows/build.yml.
    {1,
     "Quake3e",
     {"quake3e.exe", "quake3e.x64.exe", "quake3e-vulkan.exe", "quake3e-vulkan.x64.exe"}},
    // myT/cnq3 makefiles/premake5.lua.
    {1, "CNQ3", {"cnq3-x86.exe", "cnq3-x64.exe"}},
    // JBustos22/oDFe Makefile and .github/workflows/build.yml.
    {1,
     "oDFe",
     {"oDFe.exe", "oDFe.x64.exe", "oDFe.arm64.exe", "oDFe.vk.exe", "oDFe.vk.x64.exe",
      "oDFe.vk.arm64.exe"}},
};

void PrintTo(const Client& client, std::ostream* out) {
    *out << client.name;
}

class Clients : public WraxApp, public ::testing::WithParamInterface<Client> {};

TEST_P(Clients, EachProgramAloneInTheFolderCountsAsInstalled) {
    const GameSetup& game = Games()[GetParam().game];
    const std::string base = game.folder + game.baseFolder;
    std::string before = game.executable;
    for (const char* program : GetParam().programs) {
        SCOPED_TRACE(program);
        ASSERT_TRUE(DeleteFileA(Path(game.folder + before).c_str()));
        // The scripts the last program's round left.
        for (const char* script : {"wrax1.cfg", "wrax0.cfg"}) {
            ASSERT_TRUE(DeleteFileA(Path(base + script).c_str()) ||
                        GetLastError() == ERROR_FILE_NOT_FOUND);
        }
        Write(game.folder + program, "");
        before = program;

        ASSERT_TRUE(Start());

        EXPECT_TRUE(Exists(base + "wrax1.cfg"));
        EXPECT_TRUE(Exists(base + "wrax0.cfg"));
        EXPECT_NE(DemoNameIn(StartScript(game)), "");
        ASSERT_TRUE(Close());
    }
}

std::string ClientName(const ::testing::TestParamInfo<Client>& info) {
    std::string name;
    for (const char* c = info.param.name; *c != '\0'; ++c) {
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Each, Clients, ::testing::ValuesIn(kClients), ClientName);

}  // namespace
}  // namespace wrax::e2e
