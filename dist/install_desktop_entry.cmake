# Run at install time (after the variables below are set by install.cmake): writes the desktop
# entry with Exec naming the installed program by its full path under the prefix the install
# goes to (`cmake --install --prefix` may give another than the configured one), so that the
# launcher finds it whether or not that directory is on the desktop session's PATH, and installs
# it.
#   GLIMMER_DESKTOP_SOURCE  the entry with @GLIMMER_PROGRAM@ for the command
#   GLIMMER_DESKTOP_BUILT   where the written entry goes before it is installed
#   GLIMMER_DESKTOP_BINDIR  the programs' directory under the prefix
#   GLIMMER_DESKTOP_DIR     the entries' directory under the prefix
set(program "${CMAKE_INSTALL_PREFIX}/${GLIMMER_DESKTOP_BINDIR}/glimmerbrand")
# A path with anything but letters, digits and ./_+- is quoted as the desktop entry format asks:
# within the quotes ", `, $ and \ take a backslash, which the file then writes doubled; % is
# written %% everywhere in Exec.
string(REPLACE "%" "%%" program "${program}")
if(program MATCHES "[^A-Za-z0-9./_+%-]")
  string(REPLACE "\\" "\\\\\\\\" program "${program}")
  foreach(special "\"" "`" "$")
    string(REPLACE "${special}" "\\\\${special}" program "${program}")
  endforeach()
  set(program "\"${program}\"")
endif()
set(GLIMMER_PROGRAM "${program}")
configure_file("${GLIMMER_DESKTOP_SOURCE}" "${GLIMMER_DESKTOP_BUILT}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${GLIMMER_DESKTOP_DIR}" TYPE FILE
     FILES "${GLIMMER_DESKTOP_BUILT}")
