// Started by the test build of wrax.exe instead of Explorer: leaves the command line it was given
// in "<this program's path>.txt" for the test to read.
#include <windows.h>

#include "probe_report.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return wrax::e2e::WriteReport(nullptr, GetCommandLineA()) ? 0 : 1;
}
