# Installs a build into a staging folder and starts the installed program offscreen with a
# home of its own: without files beside it, it keeps them in the desktop's data folder. A
# recovery record of one guess is waiting there; the start restores it (offscreen boxes take
# their first answer), the program is closed as a user closes it, and its question about
# the unsaved guess is answered Save: GUESSES.INI must then be in the data folder, and
# nothing beside the installed program.
# cmake -DBUILD_DIR=... -DSTAGE=... -P check_installed_run.cmake
cmake_minimum_required(VERSION 3.22)
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE}/root
  ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix /usr
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}")
endif()
set(home "${STAGE}/home")
set(data "${home}/.local/share/analysis")
file(MAKE_DIRECTORY "${data}")
file(WRITE "${data}/GUESSES.INI.recovery"
  "[recovery]\nbase size=-1\nbase sha256=\nwritten=2026-12-25T14:02:00\nchanges=1\n[work]\n15/03/97:4:3:11:19:27:38:45:\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${home} --unset=XDG_DATA_HOME --unset=XDG_CONFIG_HOME
  QT_QPA_PLATFORM=offscreen ANALYSIS_CLOSE_AFTER_START=1
  timeout 60 ${STAGE}/root/usr/bin/analysis
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed program ended with ${rc}:\n${out}")
endif()
if(NOT EXISTS "${data}/GUESSES.INI")
  file(GLOB_RECURSE made RELATIVE "${STAGE}" "${STAGE}/*")
  message(FATAL_ERROR "no GUESSES.INI in the data folder ${data}; the program printed:\n${out}\nfiles: ${made}")
endif()
file(READ "${data}/GUESSES.INI" guesses)
if(NOT guesses MATCHES "1=15/03/97:4:3:11:19:27:38:45:")
  message(FATAL_ERROR "GUESSES.INI holds: ${guesses}")
endif()
if(EXISTS "${data}/GUESSES.INI.recovery")
  message(FATAL_ERROR "the recovery record stayed after the save")
endif()
file(GLOB beside "${STAGE}/root/usr/bin/*")
list(LENGTH beside count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "files beside the installed program: ${beside}")
endif()
message(STATUS "the installed program saved into ${data}")
