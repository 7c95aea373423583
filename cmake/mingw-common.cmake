# The thread model: posix unless WRAX_MINGW_THREADS says win32. GoogleTest needs std::mutex,
# which the win32 model lacks; the program has one thread, and under the win32 model its static
# runtime leaves out winpthread (about 30 KB).
if(NOT WRAX_MINGW_THREADS)
  set(WRAX_MINGW_THREADS posix)
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WRAX_MINGW_THREADS)
set(CMAKE_C_COMPILER ${WRAX_MINGW_TRIPLE}-gcc-${WRAX_MINGW_THREADS})
set(CMAKE_CXX_COMPILER ${WRAX_MINGW_TRIPLE}-g++-${WRAX_MINGW_THREADS})
set(CMAKE_RC_COMPILER ${WRAX_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${WRAX_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Static runtime: the program and its tests run without any MinGW DLL beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs run through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
