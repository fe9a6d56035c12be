# Run by CPack on the staged files before it packs them. Every ELF file is
# stripped as Debian strips its own (the compiler's comment and the empty .note
# section go too; the build ID stays), and its debug symbols go to a -dbgsym
# package beside the component's own: <package>-dbgsym_<version>_<arch>.ddeb,
# holding usr/lib/debug/.build-id/<xx>/<rest>.debug, where debuggers look.
# CPack then finds nothing left to strip. Its own debug packages are not used:
# their md5sums name the build folder's paths and they lack the doc folder.
#   CPACK_KESTRUNE_PACKAGES  component=package pairs
foreach(tool OBJCOPY READELF DPKG_DEB)
  if(NOT CPACK_KESTRUNE_${tool})
    message(FATAL_ERROR "CPack: the ${tool} program was not found when the build was configured")
  endif()
endforeach()

function(kestrune_run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "CPack: ${command} failed: ${error}")
  endif()
  set(run_output "${output}" PARENT_SCOPE)
endfunction()

function(kestrune_split_component component package)
  set(staged "${CPACK_TEMPORARY_DIRECTORY}/${component}")
  set(dbgsym "${CPACK_TOPLEVEL_DIRECTORY}/${package}-dbgsym")
  set(ddeb "${CPACK_PACKAGE_DIRECTORY}/${package}-dbgsym_${CPACK_PACKAGE_VERSION}_${CPACK_KESTRUNE_ARCH}.ddeb")
  # Nothing of an earlier run may reach the package.
  file(REMOVE_RECURSE "${dbgsym}")
  file(REMOVE "${ddeb}")
  if(NOT IS_DIRECTORY "${staged}")
    return()
  endif()
  file(GLOB_RECURSE files LIST_DIRECTORIES false "${staged}/*")
  list(SORT files)
  set(build_ids "")
  set(md5sums "")
  foreach(file IN LISTS files)
    if(IS_SYMLINK "${file}")
      continue()
    endif()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "7f454c46")
      continue()
    endif()
    kestrune_run(${CPACK_KESTRUNE_READELF} --notes "${file}")
    if(NOT run_output MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
      message(FATAL_ERROR "CPack: ${file} has no build ID to name its debug symbols by")
    endif()
    set(debug_path "usr/lib/debug/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug")
    list(APPEND build_ids "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
    get_filename_component(debug_folder "${dbgsym}/${debug_path}" DIRECTORY)
    file(MAKE_DIRECTORY "${debug_folder}")
    kestrune_run(${CPACK_KESTRUNE_OBJCOPY} --only-keep-debug --compress-debug-sections
                 "${file}" "${dbgsym}/${debug_path}")
    file(CHMOD "${dbgsym}/${debug_path}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    kestrune_run(${CPACK_KESTRUNE_OBJCOPY} --strip-unneeded --remove-section=.comment
                 --remove-section=.note "--add-gnu-debuglink=${dbgsym}/${debug_path}" "${file}")
    file(MD5 "${dbgsym}/${debug_path}" sum)
    string(APPEND md5sums "${sum}  ${debug_path}\n")
  endforeach()
  if(NOT build_ids)
    return()
  endif()

  # The doc folder is the main package's, as in Debian's own debug packages.
  file(MAKE_DIRECTORY "${dbgsym}/usr/share/doc" "${dbgsym}/DEBIAN")
  file(CREATE_LINK ${package} "${dbgsym}/usr/share/doc/${package}-dbgsym" SYMBOLIC)
  file(WRITE "${dbgsym}/DEBIAN/md5sums" "${md5sums}")
  list(JOIN build_ids " " build_ids)
  file(WRITE "${dbgsym}/DEBIAN/control"
"Package: ${package}-dbgsym
Source: ${CPACK_DEBIAN_PACKAGE_SOURCE}
Version: ${CPACK_PACKAGE_VERSION}
Architecture: ${CPACK_KESTRUNE_ARCH}
Maintainer: ${CPACK_PACKAGE_CONTACT}
Depends: ${package} (= ${CPACK_PACKAGE_VERSION})
Section: debug
Priority: optional
Auto-Built-Package: debug-symbols
Build-Ids: ${build_ids}
Description: debug symbols for ${package}
")
  kestrune_run(${CPACK_KESTRUNE_DPKG_DEB} --root-owner-group --build "${dbgsym}" "${ddeb}")
  message(STATUS "CPack: - package: ${ddeb} generated.")
endfunction()

foreach(pair IN LISTS CPACK_KESTRUNE_PACKAGES)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 component)
  list(GET pair 1 package)
  kestrune_split_component(${component} ${package})
endforeach()
