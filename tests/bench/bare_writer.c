/* The job of a refresh pass done bare, to measure the program's idle cost against: every ten
 * seconds a start script recording a fresh name, written in place into each base folder given
 * on the command line. No window, no watch, no look at the disk. */
#include <stdio.h>
#include <windows.h>

int main(int argc, char** argv) {
    for (;;) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        for (int i = 1; i < argc; ++i) {
            char path[MAX_PATH];
            snprintf(path, sizeof path, "%s\\wrax1.cfg", argv[i]);
            FILE* file = fopen(path, "wb");
            if (file == NULL) {
                return 1;
            }
            fprintf(file, "record \"%02d%02d%02d-%02d%02d%02d\"\r\n", now.wDay, now.wMonth,
                    now.wYear % 100, now.wHour, now.wMinute, now.wSecond);
            if (fclose(file) != 0) {
                return 1;
            }
        }
        Sleep(10000);
    }
}
