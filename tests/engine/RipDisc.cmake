# A one-title DVD-Video disc of a chosen length, for whole rips through the rip planner: the
# shared sample discs last a few seconds, and the engine converts them before the progress
# timer's first tick, so no progress would ever be seen. Made by ffmpeg and dvdauthor into
# the build folder, once.
#
# include() it for zentavo_rip_disc(<target> <folder> <seconds>); run with -P to make a disc.

if(CMAKE_SCRIPT_MODE_FILE)
  # cmake -DFFMPEG=... -DDVDAUTHOR=... -DOUT=<disc folder> -DSECONDS=<n> -P RipDisc.cmake
  get_filename_component(parent ${OUT} DIRECTORY)
  get_filename_component(name ${OUT} NAME)
  set(work ${parent}/.${name}.work)
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work})
  execute_process(
    COMMAND ${FFMPEG} -nostdin -hide_banner -loglevel error -y
      -f lavfi -i testsrc=size=720x480:rate=30000/1001:duration=${SECONDS}
      -f lavfi -i sine=frequency=440:sample_rate=48000:duration=${SECONDS}
      -target ntsc-dvd -aspect 16:9 -c:a ac3 -b:a 192k -ac 2 ${work}/title.mpg
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "ffmpeg could not make the rip test title")
  endif()
  # Chapters every minute, as a film's would be.
  set(chapters 0)
  foreach(minute RANGE 60 ${SECONDS} 60)
    string(APPEND chapters ",${minute}")
  endforeach()
  file(WRITE ${work}/disc.xml
    "<dvdauthor dest=\"${work}/disc\">\n"
    "  <vmgm><menus><video format=\"ntsc\" aspect=\"16:9\"/></menus></vmgm>\n"
    "  <titleset><titles><video format=\"ntsc\" aspect=\"16:9\"/>\n"
    "    <pgc><vob file=\"${work}/title.mpg\" chapters=\"${chapters}\"/></pgc>\n"
    "  </titles></titleset>\n"
    "</dvdauthor>\n")
  execute_process(COMMAND ${DVDAUTHOR} -x ${work}/disc.xml
    OUTPUT_QUIET ERROR_VARIABLE log RESULT_VARIABLE failed)
  if(failed OR NOT EXISTS ${work}/disc/VIDEO_TS/VIDEO_TS.IFO)
    message(FATAL_ERROR "dvdauthor could not make the rip test disc:\n${log}")
  endif()
  file(REMOVE_RECURSE ${OUT})
  file(RENAME ${work}/disc ${OUT})
  file(REMOVE_RECURSE ${work})
  return()
endif()

set(ZENTAVO_RIP_DISC_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

# zentavo_rip_disc(<target> <folder> <seconds>): a custom target that makes the disc in
# <folder> (its base name is the virtual drive's volume label).
function(zentavo_rip_disc target folder seconds)
  if(TARGET ${target})
    return()
  endif()
  find_program(ZENTAVO_FFMPEG ffmpeg REQUIRED)
  find_program(ZENTAVO_DVDAUTHOR dvdauthor REQUIRED)
  add_custom_command(
    OUTPUT ${folder}/VIDEO_TS/VIDEO_TS.IFO
    COMMAND ${CMAKE_COMMAND} -DFFMPEG=${ZENTAVO_FFMPEG} -DDVDAUTHOR=${ZENTAVO_DVDAUTHOR}
      -DOUT=${folder} -DSECONDS=${seconds} -P ${ZENTAVO_RIP_DISC_SCRIPT}
    DEPENDS ${ZENTAVO_RIP_DISC_SCRIPT}
    COMMENT "Making the ${seconds} s rip disc ${folder}"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${folder}/VIDEO_TS/VIDEO_TS.IFO)
endfunction()
