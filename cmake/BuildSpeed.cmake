# Less work per build, applied once every target exists (the end of the top
# CMakeLists):
#   KESTRUNE_PCH          the Qt, standard and GoogleTest headers parsed once per
#                         library instead of once per source file; the tests
#                         share the one of their test main.
#   KESTRUNE_TESTS_ONLY   the programs and the tests, without the benchmarks and
#                         the tools no suite runs (the sanitizer builds).
#   KESTRUNE_SUITE_LABELS only the test programs whose label is in this list
#                         (with KESTRUNE_TESTS_ONLY): the ThreadSanitizer build
#                         runs those suites alone.
option(KESTRUNE_PCH "Precompile the Qt and GoogleTest headers" ON)
option(KESTRUNE_UNITY "Compile the sources of each test program as one" ON)
option(KESTRUNE_TESTS_ONLY "Build only the programs and the tests" OFF)
set(KESTRUNE_SUITE_LABELS "" CACHE STRING "Build only the test programs of these labels (;-list)")

# Every target defined in DIR and below it.
function(kestrune_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    kestrune_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

set(kestrune_pch_core
  <QtCore/QByteArray> <QtCore/QCoreApplication> <QtCore/QDir> <QtCore/QFile>
  <QtCore/QFileInfo> <QtCore/QList> <QtCore/QObject> <QtCore/QString>
  <QtCore/QStringList> <QtCore/QTimer>
  <algorithm> <atomic> <chrono> <condition_variable> <cstdint> <functional>
  <memory> <mutex> <optional> <string> <thread> <vector>)
set(kestrune_pch_widgets
  <QtGui/QColor> <QtGui/QImage> <QtGui/QPainter> <QtGui/QFont> <QtGui/QMouseEvent>
  <QtWidgets/QApplication> <QtWidgets/QLabel> <QtWidgets/QWidget>)

function(kestrune_speed_up_build)
  kestrune_targets_below(${PROJECT_SOURCE_DIR} all_targets)
  if(KESTRUNE_PCH)
    target_precompile_headers(kestrune_core PRIVATE ${kestrune_pch_core})
    target_precompile_headers(kestrune PRIVATE ${kestrune_pch_core} ${kestrune_pch_widgets})
    if(TARGET kestrune_testmain)
      target_precompile_headers(kestrune_testmain PRIVATE
        ${kestrune_pch_core} ${kestrune_pch_widgets} <gtest/gtest.h>)
    endif()
  endif()

  if(KESTRUNE_UNITY AND KESTRUNE_BUILD_TESTS)
    kestrune_targets_below(${PROJECT_SOURCE_DIR}/tests test_targets)
    foreach(t IN LISTS test_targets)
      get_target_property(type ${t} TYPE)
      if(type STREQUAL "EXECUTABLE")
        set_target_properties(${t} PROPERTIES UNITY_BUILD ON)
      endif()
    endforeach()
  endif()

  if(KESTRUNE_BUILD_TESTS AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    # The suites' own code with line tables only, enough for a backtrace's file
    # and line: GoogleTest's templates with full debug information take twice
    # as long to compile. The programs keep theirs (their -dbgsym packages).
    kestrune_targets_below(${PROJECT_SOURCE_DIR}/tests suite_targets)
    foreach(t IN LISTS suite_targets)
      get_target_property(type ${t} TYPE)
      if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$")
        target_compile_options(${t} PRIVATE $<$<CONFIG:RelWithDebInfo,Debug,None>:-g1>)
      endif()
    endforeach()
  endif()

  if(KESTRUNE_TESTS_ONLY)
    # By the folder they are defined in: some of these are not added on
    # every system.
    set(unused)
    foreach(t IN LISTS all_targets)
      get_target_property(dir ${t} SOURCE_DIR)
      foreach(skipped benchmarks tools/logo-maker tools/wine-bridge)
        set(skipped_dir "${PROJECT_SOURCE_DIR}/${skipped}")
        cmake_path(IS_PREFIX skipped_dir "${dir}" NORMALIZE below)
        if(below)
          list(APPEND unused ${t})
        endif()
      endforeach()
    endforeach()
    if(KESTRUNE_SUITE_LABELS)
      # A test program left out has no tests listed; CTest then shows a
      # placeholder test without a label, which a label filter leaves out.
      foreach(t IN LISTS all_targets)
        get_target_property(labels ${t} KESTRUNE_TEST_LABELS)
        if(labels)
          set(wanted OFF)
          foreach(label IN LISTS labels)
            if(label IN_LIST KESTRUNE_SUITE_LABELS)
              set(wanted ON)
            endif()
          endforeach()
          if(NOT wanted)
            list(APPEND unused ${t})
          endif()
        endif()
      endforeach()
    endif()
    foreach(t IN LISTS unused)
      get_target_property(type ${t} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        set_target_properties(${t} PROPERTIES EXCLUDE_FROM_ALL ON)
      endif()
    endforeach()
  endif()
endfunction()
