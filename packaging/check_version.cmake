# The version the About box and --version show (src/shell/CommandLine.h) is the project's
# version, the newest release of the metainfo, the manual page's and the changelog's, and the
# metainfo's release date is the manual page's.
# cmake -DSOURCE_DIR=... -DVERSION=... -P check_version.cmake
cmake_minimum_required(VERSION 3.22)
set(faults "")
macro(found what value)
  if(NOT "${value}" STREQUAL "${VERSION}")
    string(APPEND faults "  ${what} says \"${value}\"\n")
  endif()
endmacro()

file(READ "${SOURCE_DIR}/src/shell/CommandLine.h" line)
string(REGEX MATCH "ProgramVersionMajor = ([0-9]+);" _ "${line}")
set(major "${CMAKE_MATCH_1}")
string(REGEX MATCH "ProgramVersionMinor = ([0-9]+);" _ "${line}")
found("the About box and --version (src/shell/CommandLine.h)" "${major}.${CMAKE_MATCH_1}")

file(GLOB metainfo_file "${SOURCE_DIR}/packaging/*.metainfo.xml")
file(READ "${metainfo_file}" metainfo)
string(REGEX MATCH "<release version=\"([^\"]*)\" date=\"([^\"]*)\"" _ "${metainfo}")
found("the metainfo's newest release" "${CMAKE_MATCH_1}")
set(release_date "${CMAKE_MATCH_2}")

file(STRINGS "${SOURCE_DIR}/packaging/analysis.1" th REGEX "^\\.TH ")
string(REGEX MATCH "^\\.TH ANALYSIS 1 ([^ ]+) \"analysis ([^\"]*)\"" _ "${th}")
found("the manual page" "${CMAKE_MATCH_2}")
if(NOT CMAKE_MATCH_1 STREQUAL release_date)
  string(APPEND faults "  the manual page is dated \"${CMAKE_MATCH_1}\", the release \"${release_date}\"\n")
endif()

file(STRINGS "${SOURCE_DIR}/packaging/changelog" top LIMIT_COUNT 1)
string(REGEX MATCH "^analysis \\(([^)]*)\\)" _ "${top}")
found("the changelog" "${CMAKE_MATCH_1}")

if(faults)
  message(FATAL_ERROR "The project's version is ${VERSION}, but\n${faults}")
endif()
