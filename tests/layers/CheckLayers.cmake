# Reads the include graph of the source tree and fails when a folder includes a folder it may
# not: the core's layers run base < platform < ifo < titles < disc < catalogue < rip, with
# settings beside ifo and the disc's program stream (vob) above ifo; the platform's Linux and Qt
# code is shell and no core folder includes it.
# cmake -DSOURCE_DIR=<root> -P CheckLayers.cmake

set(allowed_base base)
set(allowed_platform base platform)
set(allowed_ifo base platform ifo)
set(allowed_titles base platform ifo titles)
set(allowed_disc base platform ifo titles disc)
set(allowed_catalogue base platform ifo titles disc catalogue)
set(allowed_settings base platform settings)
set(allowed_vob base ifo vob)
set(allowed_rip base platform ifo titles disc catalogue settings rip)
# The shell's own platform code and the engine adapter: the interfaces and each other.
set(allowed_platform/linux base platform platform/linux platform/qt)
set(allowed_platform/qt base platform platform/linux platform/qt)
set(allowed_rip/vlc base platform platform/linux platform/qt vob rip/vlc)
# zentavo-rip: Ripper's rip without its window; the window's own folders stay out of it.
set(allowed_cli base platform ifo titles disc catalogue settings rip platform/linux platform/qt
    rip/vlc app cli)
set(checked base platform ifo titles disc catalogue settings vob rip platform/linux platform/qt
    rip/vlc cli)

set(failures 0)
set(graph "")
foreach(folder ${checked})
  file(GLOB sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  set(reached "")
  foreach(source ${sources})
    file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
      get_filename_component(target ${included} DIRECTORY)
      list(APPEND reached ${target})
      list(FIND allowed_${folder} "${target}" at)
      if(at EQUAL -1)
        message(SEND_ERROR "${source} includes ${included}: ${folder} may include only "
                             "${allowed_${folder}}")
        math(EXPR failures "${failures} + 1")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES reached)
  list(REMOVE_ITEM reached ${folder})
  list(SORT reached)
  string(REPLACE ";" ", " reached "${reached}")
  string(APPEND graph "  ${folder} -> ${reached}\n")
endforeach()

message(STATUS "include graph (folder -> folders it includes):\n${graph}")
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include(s) against the layers")
endif()
