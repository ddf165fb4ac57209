# Installs a build into a staging folder as a package does (prefix /usr under DESTDIR) and
# checks what lands there: exactly the expected files, each icon at the size its folder names,
# and the names by which the desktop entry, the metainfo, the icons and the program find
# each other. cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DSTAGE=... -P check_install.cmake
cmake_minimum_required(VERSION 3.22)
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE}
  ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix /usr
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}")
endif()

set(faults "")
macro(fault text)
  string(APPEND faults "  ${text}\n")
endmacro()

file(GLOB desktop_entries "${SOURCE_DIR}/packaging/*.desktop")
list(LENGTH desktop_entries count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "packaging/ should hold one desktop entry, not ${count}")
endif()
get_filename_component(id "${desktop_entries}" NAME_WLE)

set(expected
  usr/bin/analysis
  usr/share/applications/${id}.desktop
  usr/share/metainfo/${id}.metainfo.xml
  usr/share/man/man1/analysis.1.gz
  usr/share/doc/analysis/copyright
  usr/share/doc/analysis/changelog.gz)
file(GLOB icons "${SOURCE_DIR}/src/shell/icons/program-*.png")
if(NOT icons)
  fault("no program-<size>.png in src/shell/icons")
endif()
set(icon_files "")
foreach(icon ${icons})
  string(REGEX REPLACE ".*program-([0-9]+)\\.png$" "\\1" size "${icon}")
  set(installed_icon usr/share/icons/hicolor/${size}x${size}/apps/${id}.png)
  list(APPEND expected ${installed_icon})
  list(APPEND icon_files ${installed_icon}:${size})
endforeach()

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${STAGE}" "${STAGE}/*")
foreach(f ${expected})
  if(NOT f IN_LIST installed)
    fault("missing: ${f}")
  endif()
endforeach()
foreach(f ${installed})
  if(NOT f IN_LIST expected)
    fault("installed but not expected: ${f}")
  endif()
endforeach()

# The PNG header's width and height (IHDR, big-endian, from byte 16).
foreach(entry ${icon_files})
  string(REPLACE ":" ";" entry "${entry}")
  list(GET entry 0 f)
  list(GET entry 1 size)
  if(EXISTS "${STAGE}/${f}")
    file(READ "${STAGE}/${f}" header OFFSET 16 LIMIT 8 HEX)
    string(SUBSTRING "${header}" 0 8 w)
    string(SUBSTRING "${header}" 8 8 h)
    math(EXPR w "0x${w}")
    math(EXPR h "0x${h}")
    if(NOT w EQUAL size OR NOT h EQUAL size)
      fault("${f} is ${w}x${h}")
    endif()
  endif()
endforeach()

execute_process(COMMAND test -x "${STAGE}/usr/bin/analysis" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  fault("usr/bin/analysis is not executable")
endif()

set(entry_file "${STAGE}/usr/share/applications/${id}.desktop")
if(EXISTS "${entry_file}")
  file(STRINGS "${entry_file}" icon_line REGEX "^Icon=")
  if(NOT icon_line STREQUAL "Icon=${id}")
    fault("the desktop entry's ${icon_line} names no installed icon (Icon=${id})")
  endif()
  file(STRINGS "${entry_file}" exec_line REGEX "^Exec=")
  string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" command "${exec_line}")
  if(NOT EXISTS "${STAGE}/usr/bin/${command}")
    fault("the desktop entry runs ${command}, which is not in usr/bin")
  endif()
endif()

set(metainfo_file "${STAGE}/usr/share/metainfo/${id}.metainfo.xml")
if(EXISTS "${metainfo_file}")
  file(READ "${metainfo_file}" metainfo)
  foreach(wanted "<id>${id}</id>" "<launchable type=\"desktop-id\">${id}.desktop</launchable>"
      "<binary>analysis</binary>")
    string(FIND "${metainfo}" "${wanted}" at)
    if(at EQUAL -1)
      fault("the metainfo lacks ${wanted}")
    endif()
  endforeach()
endif()

set(man_file "${STAGE}/usr/share/man/man1/analysis.1.gz")
if(EXISTS "${man_file}")
  execute_process(COMMAND gzip -dc "${man_file}" RESULT_VARIABLE rc OUTPUT_VARIABLE page ERROR_QUIET)
  if(NOT rc EQUAL 0 OR NOT page MATCHES "\n\\.TH ANALYSIS 1 ")
    fault("usr/share/man/man1/analysis.1.gz is no gzipped manual page of analysis(1)")
  endif()
endif()

if(faults)
  message(FATAL_ERROR "The installed files are not as a package needs them:\n${faults}")
endif()
