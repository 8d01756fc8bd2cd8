# Cross-compiling for Windows with Debian's MinGW-w64, shared by the per-target toolchain files,
# which set CMAKE_SYSTEM_PROCESSOR first. The posix thread model gives std::thread and std::mutex;
# winpthreads is linked statically with the rest of the runtime.
set(CMAKE_SYSTEM_NAME Windows)
set(triplet ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)

set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)

# The 32-bit compiler would use the x87 unit, whose wider intermediates can change the last bit
# of the single-precision angle and curve arithmetic; SSE2 computes exactly as the tests check.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
  set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
  set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
endif()

# Dependencies cross-built by scripts/setup.sh live outside the repo.
set(NIMBET_DEPS "$ENV{NIMBET_DEPS}")
if(NOT NIMBET_DEPS)
  set(NIMBET_DEPS /opt/nimbet-deps)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${triplet} ${NIMBET_DEPS}/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No link time in the programs' headers: a program built twice from one commit is the same bytes,
# and so are the release zips that hold it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--no-insert-timestamp")
