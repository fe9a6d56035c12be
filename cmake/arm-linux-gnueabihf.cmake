# Cross-compiles for Debian armhf: ARMv7 with hardware floating point (32-bit
# Raspberry Pi OS on a Pi 2 and later; not the ARMv6 of a Pi 1 or Zero).
set(CMAKE_SYSTEM_PROCESSOR arm)
set(KESTRUNE_CROSS_TRIPLE arm-linux-gnueabihf)
set(KESTRUNE_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
