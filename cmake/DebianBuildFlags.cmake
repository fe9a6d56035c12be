# Debian's build flags with every hardening feature (dpkg-buildflags,
# hardening=+all: stack protector, fortified functions, format checks, full
# RELRO and immediate binding; the compiler makes PIE by default) for the
# optimised Linux builds, which are what the packages are made from. They come
# first, so the build type's own flags still choose the optimisation level.
# Sanitizer, fuzz and debug builds keep their own flags (fortified functions
# need optimisation); Windows has none of this.
set(kestrune_hardening_default OFF)
if(NOT WIN32 AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$"
   AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  set(kestrune_hardening_default ON)
endif()
option(KESTRUNE_HARDENING "Build with dpkg-buildflags' hardening flags" ${kestrune_hardening_default})
if(NOT KESTRUNE_HARDENING)
  return()
endif()

find_program(DPKG_BUILDFLAGS_PROGRAM dpkg-buildflags REQUIRED)
function(kestrune_dpkg_buildflags flag out)
  # Run from the source folder: its file-prefix map makes the paths in the
  # binaries relative, so a build gives the same bytes wherever the tree is.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            DEB_HOST_ARCH=${KESTRUNE_DEB_ARCH} ${DPKG_BUILDFLAGS_PROGRAM} --get ${flag}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${flag} failed")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

kestrune_dpkg_buildflags(CPPFLAGS cppflags)
kestrune_dpkg_buildflags(CXXFLAGS cxxflags)
kestrune_dpkg_buildflags(LDFLAGS ldflags)
set(CMAKE_CXX_FLAGS "${cppflags} ${cxxflags} ${CMAKE_CXX_FLAGS}")
set(CMAKE_EXE_LINKER_FLAGS "${ldflags} ${CMAKE_EXE_LINKER_FLAGS}")
set(CMAKE_SHARED_LINKER_FLAGS "${ldflags} ${CMAKE_SHARED_LINKER_FLAGS}")
