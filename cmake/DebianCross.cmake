# Shared by the Linux cross toolchain files: Debian's cross compilers for
# KESTRUNE_CROSS_TRIPLE, the target's libraries and Qt from multiarch
# (/usr/lib/<triple>), and Qt's host tools (moc, rcc, uic, lrelease) from this
# machine. The programs run through qemu-user, named as CMake's emulator: the
# tests, and what the build runs of them (the manual page). Without binfmt_misc,
# which these machines do not offer, nothing else could start them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${KESTRUNE_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${KESTRUNE_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${KESTRUNE_CROSS_TRIPLE})
# Debian keeps the target's libraries of its packages in /usr/lib/<triple>, under /.
set(CMAKE_FIND_ROOT_PATH /usr/${KESTRUNE_CROSS_TRIPLE} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config reads the target's .pc files alone (those of libfontconfig-dev:<arch>
# and the like): the build machine's would name its own libraries.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${KESTRUNE_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig)
unset(ENV{PKG_CONFIG_PATH})
unset(ENV{PKG_CONFIG_SYSROOT_DIR})

set(QT_HOST_PATH /usr CACHE PATH "Where the build machine's Qt tools live")
execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH
                OUTPUT_VARIABLE kestrune_build_multiarch OUTPUT_STRIP_TRAILING_WHITESPACE)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${kestrune_build_multiarch}/cmake
    CACHE PATH "The build machine's Qt CMake packages")

# No -L: qemu then takes the loader of Debian's libc6:<arch> (/lib/ld-linux-*),
# the one that matches the C library the programs find; the cross toolchain's
# older loader under /usr/<triple> does not.
find_program(KESTRUNE_CROSS_EMULATOR NAMES ${KESTRUNE_CROSS_QEMU} NO_CMAKE_FIND_ROOT_PATH)
if(KESTRUNE_CROSS_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTRUNE_CROSS_EMULATOR})
endif()
