# Real DVD-Video sample discs made by tools/make-sample-disc (ffmpeg + dvdauthor) into the build
# folder, where they stay cached: they are made again only when the script changes.
set(ZENTAVO_SAMPLE_DISC_DIR ${CMAKE_BINARY_DIR}/discs CACHE INTERNAL
  "Folder that holds the generated sample discs, one sub-folder per disc")

set(_zentavo_disc_script ${CMAKE_CURRENT_LIST_DIR}/make-sample-disc)

# _zentavo_sample_disc_command(<stamp> <disc>...): one command that makes the named discs; its
# outputs are the stamp file and the video manager file of each disc.
function(_zentavo_sample_disc_command stamp)
  set(outputs ${ZENTAVO_SAMPLE_DISC_DIR}/${stamp})
  foreach(disc ${ARGN})
    list(APPEND outputs ${ZENTAVO_SAMPLE_DISC_DIR}/${disc}/VIDEO_TS/VIDEO_TS.IFO)
  endforeach()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${_zentavo_disc_script} ${ZENTAVO_SAMPLE_DISC_DIR} ${ARGN}
    COMMAND ${CMAKE_COMMAND} -E touch ${ZENTAVO_SAMPLE_DISC_DIR}/${stamp}
    DEPENDS ${_zentavo_disc_script}
    COMMENT "Making sample discs: ${ARGN}"
    VERBATIM)
endfunction()

_zentavo_sample_disc_command(sample_discs.stamp ntsc pal)
add_custom_target(sample_discs ALL DEPENDS ${ZENTAVO_SAMPLE_DISC_DIR}/sample_discs.stamp)

# The benchmark's disc (99 title sets) is made only when the benchmark asks for it.
_zentavo_sample_disc_command(large_sample_disc.stamp large)
add_custom_target(large_sample_disc DEPENDS ${ZENTAVO_SAMPLE_DISC_DIR}/large_sample_disc.stamp)

# Discs long enough for a rip's progress to be seen: one for the end-to-end rips, one for the rip
# benchmark. Made only when a test or the benchmark asks for them.
_zentavo_sample_disc_command(rip_test_disc.stamp MOVIE)
add_custom_target(rip_test_disc DEPENDS ${ZENTAVO_SAMPLE_DISC_DIR}/rip_test_disc.stamp)
_zentavo_sample_disc_command(rip_bench_disc.stamp LONGMOVIE)
_zentavo_sample_disc_command(noisy_bench_disc.stamp NOISYMOVIE)
add_custom_target(noisy_bench_disc DEPENDS ${ZENTAVO_SAMPLE_DISC_DIR}/noisy_bench_disc.stamp)
add_custom_target(rip_bench_disc DEPENDS ${ZENTAVO_SAMPLE_DISC_DIR}/rip_bench_disc.stamp)

# Two short discs, NTSC and PAL, whose rips are checked picture for picture.
_zentavo_sample_disc_command(short_sample_discs.stamp SHORTNTSC SHORTPAL)
add_custom_target(short_sample_discs DEPENDS ${ZENTAVO_SAMPLE_DISC_DIR}/short_sample_discs.stamp)

# Disc images of sample discs, as a disc copy or `genisoimage -dvd-video` makes them (ISO 9660
# with the UDF bridge), beside the discs: <disc>.iso. A second image, <disc>-iso9660.iso, holds
# ISO 9660 alone, which is no disc for the program: libdvdread reads an image's UDF side only.
# Made again whenever their disc is.
find_program(ZENTAVO_GENISOIMAGE genisoimage REQUIRED)
function(_zentavo_sample_image target stamp disc)
  set(image ${ZENTAVO_SAMPLE_DISC_DIR}/${disc}.iso)
  set(plain ${ZENTAVO_SAMPLE_DISC_DIR}/${disc}-iso9660.iso)
  add_custom_command(
    OUTPUT ${image} ${plain}
    COMMAND ${ZENTAVO_GENISOIMAGE} -quiet -dvd-video -V ${disc} -o ${image}
            ${ZENTAVO_SAMPLE_DISC_DIR}/${disc}
    COMMAND ${ZENTAVO_GENISOIMAGE} -quiet -V ${disc} -o ${plain} ${ZENTAVO_SAMPLE_DISC_DIR}/${disc}
    DEPENDS ${ZENTAVO_SAMPLE_DISC_DIR}/${stamp}
    COMMENT "Making disc images of ${disc}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${image} ${plain})
endfunction()
_zentavo_sample_image(sample_images sample_discs.stamp ntsc)
_zentavo_sample_image(short_sample_images short_sample_discs.stamp SHORTNTSC)
# Discs of unusual streams: a picture full of noise, two audio languages, PAL at 16:9.
_zentavo_sample_disc_command(stream_sample_discs.stamp NOISY LANGS WIDEPAL)
add_custom_target(stream_sample_discs DEPENDS ${ZENTAVO_SAMPLE_DISC_DIR}/stream_sample_discs.stamp)
