# What `cmake --install` and the Debian package add around the program folder: launch links in
# bin/, the desktop's menu entries, icons and AppStream data, the help, and the package itself.
# Included last, when every program's target exists: programs that are not built are left out.

# The desktop ids, also the icons' names; the desktop matches a window to its entry by them.
set(ZENTAVO_RIPPER_ID org.zentavo.Zentavo)
set(ZENTAVO_LAUNCHER_ID org.zentavo.Kelmora)
set(ZENTAVO_PACKAGE_MAINTAINER "The Zentavo developers <maintainers@zentavo.invalid>"
    CACHE STRING "Maintainer field of the Debian package")

set(_zentavo_programs)
foreach(program Ripper Kelmora zentavo-rip)
  if(TARGET ${program})
    list(APPEND _zentavo_programs ${program})
  endif()
endforeach()

# The commands in bin/, in lower case as commands are; the program folder keeps the programs' own
# names. Debian already has a /usr/bin/ripper of another program, so Ripper is `zentavo`.
set(ZENTAVO_COMMAND_Ripper zentavo)
set(ZENTAVO_COMMAND_Kelmora kelmora)
set(ZENTAVO_COMMAND_zentavo-rip zentavo-rip)

# Every program lies in the program folder, beside its movies and codecs.ini (Ripper installs
# itself from app/).
foreach(program ${_zentavo_programs})
  if(NOT program STREQUAL "Ripper")
    install(TARGETS ${program} DESTINATION ${ZENTAVO_PROGRAM_DIR})
  endif()
endforeach()

# bin/ holds relative links into the program folder: the programs find their folder through
# the link (their own executable's real path), so the prefix can move.
file(RELATIVE_PATH _zentavo_bin_to_programs /prefix/${CMAKE_INSTALL_BINDIR}
     /prefix/${ZENTAVO_PROGRAM_DIR})
set(_zentavo_links ${CMAKE_BINARY_DIR}/packaging/links)
file(REMOVE_RECURSE ${_zentavo_links})
file(MAKE_DIRECTORY ${_zentavo_links})
foreach(program ${_zentavo_programs})
  get_target_property(_name ${program} OUTPUT_NAME)
  if(NOT _name)
    set(_name ${program})
  endif()
  set(_command ${ZENTAVO_COMMAND_${program}})
  file(CREATE_LINK ${_zentavo_bin_to_programs}/${_name} ${_zentavo_links}/${_command} SYMBOLIC)
  install(FILES ${_zentavo_links}/${_command} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

# Manual pages, named after the commands.
set(_zentavo_man_pages)
foreach(program ${_zentavo_programs})
  set(_command ${ZENTAVO_COMMAND_${program}})
  set(_page ${CMAKE_CURRENT_LIST_DIR}/man/${_command}.1)
  if(EXISTS ${_page})
    set(_packed ${CMAKE_BINARY_DIR}/packaging/man/${_command}.1.gz)
    add_custom_command(
      OUTPUT ${_packed}
      COMMAND ${CMAKE_COMMAND} -E copy ${_page} ${CMAKE_BINARY_DIR}/packaging/man/${_command}.1
      COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/packaging/man/${_command}.1
      DEPENDS ${_page}
      VERBATIM)
    list(APPEND _zentavo_man_pages ${_packed})
  endif()
endforeach()
add_custom_target(man_pages ALL DEPENDS ${_zentavo_man_pages})
install(FILES ${_zentavo_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Menu entries and AppStream data.
set(ZENTAVO_PROVIDED_BINARIES "")
foreach(program ${_zentavo_programs})
  string(APPEND ZENTAVO_PROVIDED_BINARIES "    <binary>${ZENTAVO_COMMAND_${program}}</binary>\n")
endforeach()
string(STRIP "${ZENTAVO_PROVIDED_BINARIES}" ZENTAVO_PROVIDED_BINARIES)
set(ZENTAVO_PROVIDED_BINARIES "    ${ZENTAVO_PROVIDED_BINARIES}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/${ZENTAVO_RIPPER_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${ZENTAVO_RIPPER_ID}.metainfo.xml @ONLY)
set(ZENTAVO_DESKTOP_FILES ${CMAKE_CURRENT_LIST_DIR}/${ZENTAVO_RIPPER_ID}.desktop)
if(TARGET Kelmora)
  list(APPEND ZENTAVO_DESKTOP_FILES ${CMAKE_CURRENT_LIST_DIR}/${ZENTAVO_LAUNCHER_ID}.desktop)
endif()
set(ZENTAVO_METAINFO_FILE ${CMAKE_BINARY_DIR}/packaging/${ZENTAVO_RIPPER_ID}.metainfo.xml)
install(FILES ${ZENTAVO_DESKTOP_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZENTAVO_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Icons: drawn in code, so written out by the programs' own drawing at build time.
set(_zentavo_icon_dir ${CMAKE_BINARY_DIR}/packaging/icons)
set(_zentavo_icons)
foreach(size 16 24 32 48 64 128 256)
  foreach(id ${ZENTAVO_RIPPER_ID} ${ZENTAVO_LAUNCHER_ID})
    list(APPEND _zentavo_icons ${_zentavo_icon_dir}/hicolor/${size}x${size}/apps/${id}.png)
  endforeach()
endforeach()
if(ZENTAVO_SCALABLE_ICONS)
  foreach(id ${ZENTAVO_RIPPER_ID} ${ZENTAVO_LAUNCHER_ID})
    list(APPEND _zentavo_icons ${_zentavo_icon_dir}/hicolor/scalable/apps/${id}.svg)
  endforeach()
endif()
add_custom_command(
  OUTPUT ${_zentavo_icons}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:appicons>
          ${_zentavo_icon_dir} ${ZENTAVO_RIPPER_ID} ${ZENTAVO_LAUNCHER_ID}
  DEPENDS appicons
  COMMENT "Drawing the programs' icons"
  VERBATIM)
add_custom_target(app_icons ALL DEPENDS ${_zentavo_icons})
if(TARGET Kelmora)
  install(DIRECTORY ${_zentavo_icon_dir}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
else()
  install(DIRECTORY ${_zentavo_icon_dir}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
          PATTERN ${ZENTAVO_LAUNCHER_ID}.* EXCLUDE)
endif()

# The Debian package: its copyright and changelog in /usr/share/doc/zentavo.
set(ZENTAVO_DEB_RELEASE 1)
set(ZENTAVO_DEB_VERSION ${PROJECT_VERSION}-${ZENTAVO_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZENTAVO_PACKAGE_MAINTAINER}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.Debian.in
               ${CMAKE_BINARY_DIR}/packaging/changelog.Debian @ONLY)
# -n: no name or time stamp in the archive, so the same text packs to the same bytes.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
  COMMAND gzip -9nfk ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
  VERBATIM)
add_custom_target(package_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zentavo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zentavo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ZENTAVO_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert a DVD-Video disc into one video file")
set(CPACK_PACKAGE_DESCRIPTION
    "Zentavo finds the drive that holds a DVD-Video disc, reads its navigation
files with its own reader and shows its titles, program chains, angles,
chapters and disc facts. It converts the whole disc through libvlc into one
MPEG TS, MPEG PS, MPEG-1, ASF, MP4, MOV, AVI or OGG file with the codecs, bit
rates, scale, channels and sample rate chosen in its settings window, and
afterwards can open the output folder, eject the disc or power the computer
off. A small launcher, Kelmora, starts it.

Encrypted discs need the system's libdvdcss, which this package does not
contain; libdvd-pkg builds it.")
# The libraries the programs open when they first need them (libvlc, libdvdread, libav), by
# the sonames they were built against: Debian names their packages after those (libvlc.so.5 is
# libvlc5's).
set(_zentavo_opened_packages)
foreach(soname ${ZENTAVO_LIBVLC_SONAME} ${ZENTAVO_DVDREAD_SONAME})
  string(REGEX REPLACE "^(lib[^.]+)\\.so\\.([0-9]+)$" "\\1\\2" _package "${soname}")
  list(APPEND _zentavo_opened_packages "${_package}")
endforeach()
foreach(library avcodec avformat avutil)
  string(REGEX MATCH "^[0-9]+" _major "${AVCODEC_lib${library}_VERSION}")
  list(APPEND _zentavo_opened_packages "lib${library}${_major}")
endforeach()
list(JOIN _zentavo_opened_packages ", " _zentavo_opened_packages)
# The libraries the programs link come from dpkg-shlibdeps; what they load at run time is named:
# the libraries above, the QML modules the movies import, the Qt platform plugins, libvlc's
# codecs, muxers and DVD access (vlc-plugin-base, which also holds the preview's picture output),
# libvlc's picture converters (vlc-plugin-video-output: without them a preview on a machine with
# VA drivers fails to convert every picture), and the fonts the movies are laid out for. Help and
# the output folder open through xdg-open. libdvdcss is Debian's only through libdvd-pkg, which
# builds it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "${_zentavo_opened_packages}, qml6-module-qtquick, qml6-module-qtquick-controls, \
qml6-module-qtquick-templates, qml6-module-qtquick-layouts, qml6-module-qtquick-window, \
qml6-module-qtqml-workerscript, qt6-qpa-plugins, vlc-plugin-base, vlc-plugin-video-output, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libdvd-pkg")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
