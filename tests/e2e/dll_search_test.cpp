// A DLL planted beside the program (say, in a Downloads folder) is never loaded by name once the
// program runs: it loads DLLs from System32 only.
#include <windows.h>

#include "wrax_app.h"

namespace wrax::e2e {
namespace {

using DllSearch = WraxApp;

// Under Wine no system DLL loads one by name from the program's folder after the start: those
// it asks for then are loaded already, or loaded by Wine's own delay-load path, which keeps the
// folder whatever the program asked. So a thread in the running program loads the planted DLL
// by name, as any later LoadLibrary there would.
TEST_F(DllSearch, ADllPlantedBesideTheProgramIsNotLoadedByName) {
    const std::string planted = "planted.dll";
    ASSERT_TRUE(CopyFileA(WindowsPath(WRAX_PLANTED_DLL_PATH).c_str(), Path(planted).c_str(), TRUE));
    ASSERT_TRUE(Start());

    DWORD loaded = 1;
    ASSERT_TRUE(LoadInProgram(planted, loaded));
    EXPECT_EQ(loaded, 0u) << "LoadLibrary found the planted DLL";
    EXPECT_FALSE(Exists(planted + ".loaded")) << "the planted DLL's code ran";
    EXPECT_TRUE(Running());
}

}  // namespace
}  // namespace wrax::e2e
