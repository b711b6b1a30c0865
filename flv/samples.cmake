# A sample FLV made by ffmpeg at build time: ten seconds of a moving test
# pattern (Sorenson H.263, 640x360) with a 440 Hz tone as 44.1 kHz MP3.
find_program(UZERAZ_FFMPEG ffmpeg REQUIRED)
set(UZERAZ_SAMPLE_FLV "${CMAKE_BINARY_DIR}/samples/sample.flv")
add_custom_command(OUTPUT "${UZERAZ_SAMPLE_FLV}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/samples"
  COMMAND "${UZERAZ_FFMPEG}" -hide_banner -loglevel error -nostdin -y
          -f lavfi -i "testsrc2=size=640x360:rate=25:duration=10"
          -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=10"
          -c:v flv -b:v 800k -c:a libmp3lame -b:a 128k -ar 44100
          -f flv "${UZERAZ_SAMPLE_FLV}"
  COMMENT "Generating samples/sample.flv"
  VERBATIM)
add_custom_target(sample_flv DEPENDS "${UZERAZ_SAMPLE_FLV}")
