# Windows i686: the 32-bit program the product ships, compiled and linked in every test run.
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain.cmake)
