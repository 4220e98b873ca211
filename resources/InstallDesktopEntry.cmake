# Installs the desktop entry with Exec= the installed program's full path.
# Runs at install time, where CMAKE_INSTALL_PREFIX is the prefix given then;
# CHART_DESKTOP_ENTRY, CHART_BINDIR and CHART_APPLICATIONS_DIR are set before.
set(_program "${CMAKE_INSTALL_PREFIX}/${CHART_BINDIR}/ChartCreator")
# A path with characters the entry's command line reserves is quoted, its
# quote, backquote, dollar and backslash escaped, a backslash again for the
# entry's string; a percent sign is doubled.
if(NOT _program MATCHES "^[A-Za-z0-9/._+-]+$")
  string(REPLACE "\\" "\\\\\\\\" _program "${_program}")
  string(REGEX REPLACE "([\"`$])" "\\\\\\\\\\1" _program "${_program}")
  string(REPLACE "%" "%%" _program "${_program}")
  set(_program "\"${_program}\"")
endif()
file(READ "${CHART_DESKTOP_ENTRY}" _entry)
string(REGEX REPLACE "\nExec=[^\n]*" "\nExec=${_program}" _entry "${_entry}")
set(_folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${CHART_APPLICATIONS_DIR}")
message(STATUS "Installing: ${_folder}/ChartCreator.desktop")
file(MAKE_DIRECTORY "${_folder}")
file(WRITE "${_folder}/ChartCreator.desktop" "${_entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_folder}/ChartCreator.desktop")
