// Every maintained client's Windows executable, alone in a game folder, makes the game count as
// installed: the program writes its scripts there.
#include <windows.h>

#include <cctype>
#include <ostream>
#include <string>

#include "wrax_app.h"

namespace wrax::e2e {
namespace {

struct Client {
    size_t game;  // in Games()
    const char* executable;
};

// Written out here, from the clients' own build files, so a slip in the game table shows.
const Client kClients[] = {
    {0, "quake2.exe"},
    {0, "yquake2.exe"},
    {0, "q2pro.exe"},
    {0, "q2pro64.exe"},
    {0, "kmquake2.exe"},
    {0, "r1q2.exe"},
    {1, "quake3.exe"},
    {1, "ioquake3.exe"},
    {1, "ioquake3.x86.exe"},
    {1, "ioquake3.x86_64.exe"},
    {1, "quake3e.exe"},
    {1, "quake3e.x64.exe"},
    {1, "quake3e-vulkan.exe"},
    {1, "quake3e-vulkan.x64.exe"},
    {1, "cnq3-x86.exe"},
    {1, "cnq3-x64.exe"},
    // JBustos22/oDFe Makefile and .github/workflows/build.yml.
    {1, "oDFe.exe"},
    {1, "oDFe.x64.exe"},
    {1, "oDFe.arm64.exe"},
    {1, "oDFe.vk.exe"},
    {1, "oDFe.vk.x64.exe"},
    {1, "oDFe.vk.arm64.exe"},
};

void PrintTo(const Client& client, std::ostream* out) {
    *out << client.executable;
}

class Clients : public WraxApp, public ::testing::WithParamInterface<Client> {};

TEST_P(Clients, AClientAloneInTheFolderCountsAsInstalled) {
    const GameSetup& game = Games()[GetParam().game];
    ASSERT_TRUE(DeleteFileA(Path(game.folder + game.executable).c_str()));
    Write(game.folder + GetParam().executable, "");

    ASSERT_TRUE(Start());

    std::string base = game.folder + game.baseFolder;
    EXPECT_TRUE(Exists(base + "wrax1.cfg")) << GetParam().executable;
    EXPECT_TRUE(Exists(base + "wrax0.cfg")) << GetParam().executable;
    EXPECT_NE(DemoNameIn(StartScript(game)), "");
}

std::string ClientName(const ::testing::TestParamInfo<Client>& info) {
    std::string name;
    for (const char* c = info.param.executable; *c != '\0'; ++c) {
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Each, Clients, ::testing::ValuesIn(kClients), ClientName);

}  // namespace
}  // namespace wrax::e2e
