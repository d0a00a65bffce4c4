# The hardening a Debian package is built with: the flags `dpkg-buildflags` gives with every
# hardening feature on (fortified functions, stack protector, read-only relocations bound at
# start, position-independent executables), so the package build needs no extra environment.
# Only the hardening flags are taken: the build type chooses optimisation and debugging
# information, and the build's own folders stay out of the command lines.
# Sanitizer and fuzz builds bring their own instrumentation and stay as they are.
option(ZENTAVO_HARDENING "Build with the hardening flags of a Debian package" ON)

# Whether this build's programs carry the hardening (the package tests look for it only then).
set(ZENTAVO_HARDENED OFF)
if(ZENTAVO_HARDENING AND NOT ZENTAVO_SANITIZE AND NOT ZENTAVO_FUZZ)
  set(ZENTAVO_HARDENED ON)
  find_program(ZENTAVO_DPKG_BUILDFLAGS dpkg-buildflags)
  if(ZENTAVO_DPKG_BUILDFLAGS)
    # A maintainer's own choice in the environment wins, as it does for a Debian package.
    if(DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
      set(_zentavo_maint_options "$ENV{DEB_BUILD_MAINT_OPTIONS}")
    else()
      set(_zentavo_maint_options "hardening=+all")
    endif()
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=${_zentavo_maint_options}
                ${ZENTAVO_DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE _zentavo_flags
        OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE _zentavo_result)
      if(NOT _zentavo_result EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed (${_zentavo_result})")
      endif()
      separate_arguments(_zentavo_${kind} UNIX_COMMAND "${_zentavo_flags}")
    endforeach()
  else()
    # Elsewhere the same set as Debian's, written out.
    set(_zentavo_CPPFLAGS -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
    set(_zentavo_CXXFLAGS -fstack-protector-strong -Wformat -Werror=format-security)
    set(_zentavo_LDFLAGS -Wl,-z,relro -Wl,-z,now)
  endif()

  set(ZENTAVO_HARDENING_FORTIFY)
  foreach(flag ${_zentavo_CPPFLAGS})
    if(flag MATCHES "^-[UD]_FORTIFY_SOURCE")
      list(APPEND ZENTAVO_HARDENING_FORTIFY ${flag})
    endif()
  endforeach()
  set(ZENTAVO_HARDENING_COMPILE)
  foreach(flag ${_zentavo_CXXFLAGS})
    if(flag MATCHES "^-(fstack-protector|fstack-clash-protection|fcf-protection|mbranch-protection|fPIE|fpie|Wformat$|Werror=format-security)")
      list(APPEND ZENTAVO_HARDENING_COMPILE ${flag})
    endif()
  endforeach()
  set(ZENTAVO_HARDENING_LINK)
  foreach(flag ${_zentavo_LDFLAGS})
    if(flag MATCHES "^(-Wl,-z,(relro|now)$|-pie$|-fPIE$)")
      list(APPEND ZENTAVO_HARDENING_LINK ${flag})
    endif()
  endforeach()

  # Fortified functions need an optimising build; without it glibc only warns.
  add_compile_options(${ZENTAVO_HARDENING_COMPILE}
                      "$<$<NOT:$<CONFIG:Debug>>:${ZENTAVO_HARDENING_FORTIFY}>")
  add_link_options(${ZENTAVO_HARDENING_LINK})
  list(JOIN ZENTAVO_HARDENING_COMPILE " " _zentavo_compile_text)
  list(JOIN ZENTAVO_HARDENING_FORTIFY " " _zentavo_fortify_text)
  list(JOIN ZENTAVO_HARDENING_LINK " " _zentavo_link_text)
  if(ZENTAVO_HARDENING_COMPILE OR ZENTAVO_HARDENING_FORTIFY OR ZENTAVO_HARDENING_LINK)
    message(STATUS "Hardening: compiled with ${_zentavo_compile_text} (optimised: "
                   "${_zentavo_fortify_text}); linked with ${_zentavo_link_text}")
  else()
    message(STATUS "Hardening: none (dpkg-buildflags gives no hardening flag)")
  endif()
endif()
