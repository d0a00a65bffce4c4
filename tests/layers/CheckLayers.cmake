# Reads the include graph of the source tree, one node per folder (a subfolder such as
# platform/linux is a node of its own), and fails on an include against the table of directions
# below, on a cycle, and on a folder of the program that the table does not name.
# With LIBRARIES (a file the build writes: each library's folders and links) the same table
# judges the links: every folder is built by one library, and a library links only libraries
# below its own folders, without a cycle.
# cmake -DSOURCE_DIR=<root> [-DLIBRARIES=<file>] -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)

# The table of directions, the one place they are written down. Each folder names the folders
# directly below it; it may include those and whatever lies below them, never anything above.
# The core (base up to rip) is plain C++; platform holds the interfaces that the shell's
# platform/linux (standard library and system calls) and platform/qt (Qt, on top of
# platform/linux) implement.
set(layers
  "base:"
  "platform:        base"
  "ifo:             platform"
  "titles:          ifo"
  "disc:            titles"
  "catalogue:       disc"
  "settings:        platform"
  "vob:             ifo"
  "rip:             catalogue settings"
  "discimage:       platform"
  "platform/linux:  discimage"
  "platform/qt:     platform/linux"
  "rip/vlc:         platform/qt vob"
  "ui:              platform/qt"
  "app:             ui rip rip/vlc"
  "cli:             app"
  "launcher:        ui"
)
# Top-level folders that hold no code of the programs (tests, tools and benchmarks may reach
# into every layer).
set(outside_the_program tests tools bench docs packaging resources scripts)

set(failures 0)
macro(fail)
  message(SEND_ERROR ${ARGN})
  math(EXPR failures "${failures} + 1")
endmacro()

# The table, as below_<folder> lists.
set(folders "")
foreach(row ${layers})
  if(NOT row MATCHES "^([^: ]+):(.*)$")
    message(FATAL_ERROR "unreadable row of the table: ${row}")
  endif()
  set(folder ${CMAKE_MATCH_1})
  separate_arguments(below UNIX_COMMAND "${CMAKE_MATCH_2}")
  list(APPEND folders ${folder})
  set(below_${folder} ${below})
endforeach()
foreach(folder ${folders})
  foreach(lower ${below_${folder}})
    if(NOT lower IN_LIST folders)
      fail("the table puts ${lower} below ${folder} but has no row for ${lower}")
    endif()
  endforeach()
endforeach()

# A cycle among nodes along the edges in <prefix><node>, as "a -> b -> a"; empty when there is
# none. Nodes with no edge to a node still left are taken away until none is; what is left holds
# every cycle, and a walk through it meets one.
function(find_cycle prefix nodes out)
  set(left ${nodes})
  set(changed TRUE)
  while(changed)
    set(changed FALSE)
    foreach(node ${left})
      set(blocked FALSE)
      foreach(next ${${prefix}${node}})
        if(NOT next STREQUAL node AND next IN_LIST left)
          set(blocked TRUE)
        endif()
      endforeach()
      if(NOT blocked)
        list(REMOVE_ITEM left ${node})
        set(changed TRUE)
      endif()
    endforeach()
  endwhile()
  if(NOT left)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  list(GET left 0 node)
  set(walk ${node})
  while(TRUE)
    foreach(candidate ${${prefix}${node}})
      if(NOT candidate STREQUAL node AND candidate IN_LIST left)
        set(next ${candidate})
        break()
      endif()
    endforeach()
    list(FIND walk ${next} seen)
    list(APPEND walk ${next})
    if(NOT seen EQUAL -1)
      list(SUBLIST walk ${seen} -1 walk)
      break()
    endif()
    set(node ${next})
  endwhile()
  string(REPLACE ";" " -> " walk "${walk}")
  set(${out} "${walk}" PARENT_SCOPE)
endfunction()

find_cycle(below_ "${folders}" table_cycle)
if(table_cycle)
  message(FATAL_ERROR "the table of directions goes round in a cycle: ${table_cycle}")
endif()

# What each folder may include: itself and everything below it.
foreach(folder ${folders})
  set(allowed ${folder})
  set(todo ${below_${folder}})
  while(todo)
    list(POP_FRONT todo lower)
    if(NOT lower IN_LIST allowed)
      list(APPEND allowed ${lower})
      list(APPEND todo ${below_${lower}})
    endif()
  endwhile()
  set(allowed_${folder} ${allowed})
endforeach()

# Every folder of the programs that holds code has a row.
file(GLOB tops RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
foreach(top ${tops})
  if(top MATCHES "^\\." OR top IN_LIST outside_the_program OR
     NOT EXISTS ${SOURCE_DIR}/${top}/CMakeLists.txt)
    continue()
  endif()
  file(GLOB_RECURSE code RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${top}/*.h ${SOURCE_DIR}/${top}/*.cpp)
  set(holders "")
  foreach(file ${code})
    get_filename_component(holder ${file} DIRECTORY)
    list(APPEND holders ${holder})
  endforeach()
  list(REMOVE_DUPLICATES holders)
  foreach(holder ${holders})
    if(NOT holder IN_LIST folders)
      fail("${holder} holds code of the program but has no row in the table of directions "
           "(tests/layers/CheckLayers.cmake)")
    endif()
  endforeach()
endforeach()

# The include graph: includes_<folder> lists the folders it includes, where_<folder>/<target>
# the first include that makes the edge.
set(graph "")
foreach(folder ${folders})
  file(GLOB sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  set(reached "")
  foreach(source ${sources})
    file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
      get_filename_component(target "${included}" DIRECTORY)
      if(target STREQUAL "")
        fail("${source} includes \"${included}\": name a header by its path from the source root")
        continue()
      endif()
      if(NOT target STREQUAL folder AND NOT DEFINED where_${folder}/${target})
        set(where_${folder}/${target} "${source} includes ${included}")
      endif()
      list(APPEND reached ${target})
      if(NOT target IN_LIST allowed_${folder})
        if(target IN_LIST folders)
          string(REPLACE ";" ", " may "${allowed_${folder}}")
          fail("${source} includes ${included}, against the direction: ${target} does not lie "
               "below ${folder}, which may include only ${may}")
        else()
          fail("${source} includes ${included}: ${target} is no folder of the program's layers")
        endif()
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES reached)
  list(REMOVE_ITEM reached ${folder})
  list(SORT reached)
  set(includes_${folder} ${reached})
  string(REPLACE ";" ", " shown "${reached}")
  string(APPEND graph "  ${folder} -> ${shown}\n")
endforeach()
message(STATUS "include graph (folder -> folders it includes):\n${graph}")

find_cycle(includes_ "${folders}" cycle)
if(cycle)
  string(REPLACE " -> " ";" steps "${cycle}")
  set(how "")
  list(LENGTH steps count)
  math(EXPR last "${count} - 2")
  foreach(i RANGE ${last})
    math(EXPR j "${i} + 1")
    list(GET steps ${i} from)
    list(GET steps ${j} to)
    string(APPEND how "\n  ${where_${from}/${to}}")
  endforeach()
  fail("the folders include each other in a cycle: ${cycle}${how}")
endif()

# The libraries of the program: those that build folders of the table.
if(LIBRARIES)
  include(${LIBRARIES})
  set(ours "")
  foreach(library ${libraries})
    set(inside "")
    set(outside "")
    foreach(folder ${library_folders_${library}})
      if(folder IN_LIST folders)
        list(APPEND inside ${folder})
      else()
        list(APPEND outside ${folder})
      endif()
    endforeach()
    if(inside AND outside)
      fail("${library} builds folders of the program (${inside}) and others (${outside})")
    endif()
    if(inside)
      list(APPEND ours ${library})
      foreach(folder ${inside})
        if(DEFINED built_by_${folder})
          fail("${folder} is built by two libraries: ${built_by_${folder}} and ${library}")
        endif()
        set(built_by_${folder} ${library})
      endforeach()
    endif()
  endforeach()
  set(links "")
  foreach(library ${ours})
    set(linked_${library} "")
    foreach(other ${library_links_${library}})
      if(NOT other IN_LIST ours)
        continue()
      endif()
      list(APPEND linked_${library} ${other})
      string(APPEND links "  ${library} -> ${other}\n")
      # other must hold something the library may use and nothing that lies above it.
      set(usable FALSE)
      foreach(lower ${library_folders_${other}})
        foreach(folder ${library_folders_${library}})
          if(lower IN_LIST allowed_${folder})
            set(usable TRUE)
          endif()
          if(NOT lower STREQUAL folder AND folder IN_LIST allowed_${lower})
            fail("${library} links ${other}, against the direction: ${lower} lies above ${folder}")
          endif()
        endforeach()
      endforeach()
      if(NOT usable)
        fail("${library} links ${other}, which builds nothing below ${library_folders_${library}}")
      endif()
    endforeach()
  endforeach()
  message(STATUS "library links:\n${links}")
  find_cycle(linked_ "${ours}" link_cycle)
  if(link_cycle)
    fail("the libraries link each other in a cycle: ${link_cycle}")
  endif()
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} fault(s) in the layers")
endif()
