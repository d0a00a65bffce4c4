cmake_minimum_required(VERSION 3.25)
# Writes the settings page from its template with the codec lists of codecs.ini, so that the
# guide offers exactly the codecs this copy of the program offers.
#   cmake -DINI=codecs.ini -DTEMPLATE=settings.html.in -DOUTPUT=settings.html -P SettingsPage.cmake

# What each codec name the engine takes stands for; a name missing here is shown as it is.
set(_names
  MP1V "MPEG-1 video" MP2V "MPEG-2 video, the DVD's own" MP4V "MPEG-4 Part 2 video (DivX/Xvid kind)"
  H264 "H.264 / AVC video: small files, good picture" HEVC "H.265 / HEVC video: smaller still, slower to make"
  H263 "H.263 video" DIV1 "Microsoft MPEG-4 version 1 video" DIV2 "Microsoft MPEG-4 version 2 video"
  DIV3 "Microsoft MPEG-4 version 3 video (DivX 3)" WMV1 "Windows Media Video 7" WMV2 "Windows Media Video 8"
  MJPG "Motion JPEG video" THEO "Theora video"
  MPGA "MPEG audio layer II" MP2A "MPEG-2 audio" MP3 "MP3 audio" MP4A "AAC audio"
  A52 "Dolby Digital (AC-3) audio" WMA2 "Windows Media Audio 2" S16L "uncompressed 16-bit PCM audio"
  FL32 "uncompressed 32-bit float audio" VORB "Vorbis audio" OPUS "Opus audio" FLAC "FLAC lossless audio"
  SPX "Speex audio, for speech")

file(STRINGS "${INI}" lines)
set(section "")
set(rows "")
set(used "")
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line MATCHES "^\\[(.+)\\]$")
    set(section "${CMAKE_MATCH_1}")
    set(video_${section} "")
    set(audio_${section} "")
    list(APPEND sections "${section}")
  elseif(section AND line MATCHES "^([A-Za-z]+)[ \t]*=[ \t]*(.*)$")
    string(TOLOWER "${CMAKE_MATCH_1}" key)
    string(REPLACE "|" ";" codecs "${CMAKE_MATCH_2}")
    if(key STREQUAL "videocodec")
      set(video_${section} "${codecs}")
    elseif(key STREQUAL "audiocodec")
      set(audio_${section} "${codecs}")
    endif()
    list(APPEND used ${codecs})
  endif()
endforeach()

set(table "<table>\n<tr><th>Container</th><th>Video codecs</th><th>Audio codecs</th></tr>\n")
foreach(section IN LISTS sections)
  string(REPLACE ";" ", " video "${video_${section}}")
  string(REPLACE ";" ", " audio "${audio_${section}}")
  string(APPEND table "<tr><td>${section}</td><td>${video}</td><td>${audio}</td></tr>\n")
endforeach()
string(APPEND table "</table>")

# One line per name, in the order the names first appear.
set(seen "")
set(glossary "<table>\n<tr><th>Name</th><th>Codec</th></tr>\n")
foreach(codec IN LISTS used)
  string(TOUPPER "${codec}" key)
  if(key STREQUAL "" OR key IN_LIST seen)
    continue()
  endif()
  list(APPEND seen "${key}")
  list(FIND _names "${key}" at)
  if(at GREATER_EQUAL 0)
    math(EXPR at "${at} + 1")
    list(GET _names ${at} meaning)
  else()
    set(meaning "${codec}")
  endif()
  string(APPEND glossary "<tr><td>${codec}</td><td>${meaning}</td></tr>\n")
endforeach()
string(APPEND glossary "</table>")

file(READ "${TEMPLATE}" page)
string(REPLACE "@CODEC_TABLE@" "${table}" page "${page}")
string(REPLACE "@CODEC_NAMES@" "${glossary}" page "${page}")
file(WRITE "${OUTPUT}.tmp" "${page}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
