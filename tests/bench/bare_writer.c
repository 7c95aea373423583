/* The job of Wrax's refresh pass done bare, to measure the program's idle cost against: a hidden
 * window whose timer, every ten seconds and once at the start, writes a start script recording a
 * fresh name into each base folder given on the command line, whole, through a temporary file
 * moved over it. No watch, no look at the disk. Each folder comes with the size of Wrax's live
 * start script there, which a comment line pads the script to.
 *   bare_writer.exe [BYTES FOLDER]...
 * With no folders it is an idle window, the yardstick for the Wine server's background. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

enum { kTimer = 1, kPeriodMs = 10000, kMaxScriptBytes = 4096 };

static int folderCount;
static char** folderArgs;

/* "record" and a name made of the local time, then "//" and spaces up to the size given. */
static int MakeScript(char* script, int bytes) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    int length =
        snprintf(script, kMaxScriptBytes, "record \"%02d%02d%02d-%02d%02d%02d\"\r\n", now.wDay,
                 now.wMonth, now.wYear % 100, now.wHour, now.wMinute, now.wSecond);
    int padding = bytes - length - 4;
    if (padding < 0) {
        return length;
    }
    memcpy(script + length, "//", 2);
    memset(script + length + 2, ' ', padding);
    memcpy(script + length + 2 + padding, "\r\n", 2);
    return bytes;
}

static BOOL WriteScriptInto(const char* folder, int bytes) {
    char script[kMaxScriptBytes];
    char temp[MAX_PATH];
    char target[MAX_PATH];
    int length = MakeScript(script, bytes);
    snprintf(temp, sizeof temp, "%s\\wrax1.cfg.tmp", folder);
    snprintf(target, sizeof target, "%s\\wrax1.cfg", folder);
    HANDLE file =
        CreateFileA(temp, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        return FALSE;
    }
    DWORD written = 0;
    BOOL ok = WriteFile(file, script, (DWORD)length, &written, NULL) && written == (DWORD)length;
    ok = CloseHandle(file) && ok;
    return ok && MoveFileExA(temp, target, MOVEFILE_REPLACE_EXISTING);
}

static BOOL WriteScripts(void) {
    for (int i = 0; i < folderCount; i += 2) {
        if (!WriteScriptInto(folderArgs[i + 1], atoi(folderArgs[i]))) {
            return FALSE;
        }
    }
    return TRUE;
}

/* A failed write ends the program, which the measuring script notices. */
static LRESULT CALLBACK Window_Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && !WriteScripts()) {
        PostQuitMessage(1);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    WNDCLASSA windowClass = {0};
    MSG message;
    BOOL got;
    (void)previous;
    (void)commandLine;
    (void)show;
    folderCount = __argc - 1;
    folderArgs = __argv + 1;
    if (folderCount % 2 != 0) {
        return 2;
    }
    for (int i = 0; i < folderCount; i += 2) {
        int bytes = atoi(folderArgs[i]);
        if (bytes <= 0 || bytes > kMaxScriptBytes) {
            return 2;
        }
    }
    windowClass.lpfnWndProc = Window_Message;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "BareWriter";
    if (!RegisterClassA(&windowClass)) {
        return 1;
    }
    HWND window = CreateWindowA("BareWriter", "BareWriter", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                NULL, NULL, instance, NULL);
    if (window == NULL || !WriteScripts() || SetTimer(window, kTimer, kPeriodMs, NULL) == 0) {
        return 1;
    }
    while ((got = GetMessageA(&message, NULL, 0, 0)) > 0) {
        DispatchMessageA(&message);
    }
    return got == 0 ? (int)message.wParam : 1;
}
