# Cross-builds for 64-bit Windows with Debian's mingw-w64 (the POSIX-threads compilers), into
# programs linked statically that import only Windows' own DLLs. The libraries the game needs
# besides (SDL2, libpng, libxml2, GoogleTest, and the header-only CLI11 and nlohmann-json) are
# looked for only in GLIMMER_WINDOWS_DEPS, the prefix tools/windows.sh builds them into, and in
# mingw-w64's own tree (zlib); never in the build machine's /usr.
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DGLIMMER_WINDOWS_DEPS=DIR
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(GLIMMER_WINDOWS_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${GLIMMER_WINDOWS_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GLIMMER_WINDOWS_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${GLIMMER_WINDOWS_TRIPLE}-windres)
set(CMAKE_AR ${GLIMMER_WINDOWS_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${GLIMMER_WINDOWS_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

# The prefix travels into try_compile's projects too, which read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GLIMMER_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/${GLIMMER_WINDOWS_TRIPLE})
if(GLIMMER_WINDOWS_DEPS)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${GLIMMER_WINDOWS_DEPS})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static archives only; mingw-w64's zlib also ships an import library for zlib1.dll, which
# FindZLIB would take.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
set(ZLIB_LIBRARY /usr/${GLIMMER_WINDOWS_TRIPLE}/lib/libz.a CACHE FILEPATH "zlib, linked in")

# -O2, as Debian builds its own packages: GCC 12's -O3 warns falsely (-Wrestrict, -Warray-bounds)
# inside libstdc++'s string and vector code. The programs go out stripped of their symbols.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")

# The C and C++ runtimes and winpthreads linked in, so no libstdc++-6.dll or
# libwinpthread-1.dll has to travel beside the programs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# libxml2's headers mark its functions as DLL imports unless told the library is static;
# mingw-w64 declares POSIX's reentrant time functions (localtime_r) only when asked for them.
set(CMAKE_C_FLAGS_INIT "-DLIBXML_STATIC -D_POSIX_THREAD_SAFE_FUNCTIONS=200112L")
set(CMAKE_CXX_FLAGS_INIT "-DLIBXML_STATIC -D_POSIX_THREAD_SAFE_FUNCTIONS=200112L")

# CTest (and try_run) run the Windows programs under wine.
find_program(GLIMMER_WINE wine)
if(GLIMMER_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GLIMMER_WINE})
endif()
