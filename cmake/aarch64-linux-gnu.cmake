# Cross-compiles for Debian arm64 (64-bit Raspberry Pi OS, Pi 3 and later).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(KESTRUNE_CROSS_TRIPLE aarch64-linux-gnu)
set(KESTRUNE_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
