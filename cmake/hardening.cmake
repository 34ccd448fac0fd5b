# The distribution's hardening for the optimised builds (Release, RelWithDebInfo, MinSizeRel:
# what a player plays and the Debian package holds): fortified libc calls, stack protector,
# format checks, read-only relocations bound at start-up, position-independent executables.
# The flags come from dpkg-buildflags with every hardening feature on, less what it gives with
# all of them off (its optimisation and debug flags stay CMake's). Debug builds (fortify needs
# optimisation) and sanitizer builds go without.
option(GLIMMER_HARDEN "Build the optimised builds with the distribution's hardening flags" ON)

set(GLIMMER_HARDENING_COMPILE "")
set(GLIMMER_HARDENING_LINK "")
if(GLIMMER_HARDEN AND NOT GLIMMER_SANITIZE AND NOT EMSCRIPTEN)
  find_program(GLIMMER_DPKG_BUILDFLAGS dpkg-buildflags)
  # dpkg-buildflags_words(OUT OPTIONS FLAGS): the words of `dpkg-buildflags --get FLAGS` under
  # DEB_BUILD_MAINT_OPTIONS=OPTIONS.
  function(dpkg_buildflags_words out options flags)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=${options}
                            ${GLIMMER_DPKG_BUILDFLAGS} --get ${flags}
                    OUTPUT_VARIABLE words OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      set(words "")
    endif()
    separate_arguments(words UNIX_COMMAND "${words}")
    set(${out} "${words}" PARENT_SCOPE)
  endfunction()
  # hardening_words(OUT FLAGS): what hardening=+all adds to FLAGS over hardening=-all.
  function(hardening_words out flags)
    dpkg_buildflags_words(on hardening=+all ${flags})
    dpkg_buildflags_words(off hardening=-all ${flags})
    list(REMOVE_ITEM on ${off})
    set(${out} "${on}" PARENT_SCOPE)
  endfunction()
  if(GLIMMER_DPKG_BUILDFLAGS)
    hardening_words(cppflags CPPFLAGS)
    hardening_words(cxxflags CXXFLAGS)
    hardening_words(ldflags LDFLAGS)
    set(GLIMMER_HARDENING_COMPILE ${cppflags} ${cxxflags})
    set(GLIMMER_HARDENING_LINK ${ldflags})
  endif()
  if(NOT GLIMMER_HARDENING_COMPILE OR NOT GLIMMER_HARDENING_LINK)
    # No dpkg-buildflags (not Debian): the same set as Debian's.
    message(STATUS "dpkg-buildflags gave no hardening flags: using the usual set")
    set(GLIMMER_HARDENING_COMPILE -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat
                                  -Werror=format-security)
    set(GLIMMER_HARDENING_LINK -Wl,-z,relro -Wl,-z,now)
  endif()
  message(STATUS "Hardening for the optimised builds: ${GLIMMER_HARDENING_COMPILE} "
                 "${GLIMMER_HARDENING_LINK} and PIE")
  set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
  foreach(flag ${GLIMMER_HARDENING_COMPILE})
    add_compile_options("$<${optimised}:${flag}>")
  endforeach()
  foreach(flag ${GLIMMER_HARDENING_LINK})
    add_link_options("$<${optimised}:${flag}>")
  endforeach()
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
