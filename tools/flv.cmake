# uzeraz-flv: the FLV core from the command line (info, MP3 extraction, the
# damage report and the repaired copy, audio out and copies).
# The commands that need FFmpeg's libraries (remux, MP4 and decoded audio)
# run in the companion uzeraz-flv-media, which uzeraz-flv finds at
# <bin>/../${UZERAZ_MEDIA_SUBDIR}, in the build tree as in an install.
set(UZERAZ_MEDIA_SUBDIR "${CMAKE_INSTALL_LIBDIR}/uzeraz")
add_executable(uzeraz-flv
  uzeraz-flv/main.cpp
  uzeraz-flv/InfoCommand.cpp
  uzeraz-flv/ExtractCommand.cpp
  uzeraz-flv/CheckCommand.cpp
  uzeraz-flv/FixCommand.cpp
  uzeraz-flv/ExtractAudioCommand.cpp
  uzeraz-flv/RemuxCommand.cpp
  uzeraz-flv/PictureCommand.cpp
  uzeraz-flv/PlotCommand.cpp
  uzeraz-flv/PlotSize.cpp
  uzeraz-flv/CommandLine.cpp
  uzeraz-flv/EditCommands.cpp
  uzeraz-flv/EditArgs.cpp
  uzeraz-flv/JobConsole.cpp
  uzeraz-flv/MediaCompanion.cpp
  uzeraz-flv/JsonText.cpp
  uzeraz-flv/ArchiveRun.cpp
  uzeraz-flv/FileWalk.cpp
  uzeraz-flv/ProgressLine.cpp)
find_package(Threads REQUIRED)
target_link_libraries(uzeraz-flv PRIVATE flv Threads::Threads)
target_compile_definitions(uzeraz-flv PRIVATE UZERAZ_VERSION="${PROJECT_VERSION}"
  UZERAZ_MEDIA_SUBDIR="${UZERAZ_MEDIA_SUBDIR}")
# Loading and relocating the shared C++ runtime takes about as long as
# scanning a large file; the tool needs nothing that static linking breaks.
if(NOT UZERAZ_SANITIZE AND NOT UZERAZ_FUZZ)
  target_link_options(uzeraz-flv PRIVATE -static-pie)
endif()

# The companion links FFmpeg's shared libraries, whose loading alone costs
# some 20 ms: more than a whole scan, so uzeraz-flv itself never does.
add_executable(uzeraz-flv-media
  uzeraz-flv-media/main.cpp
  uzeraz-flv-media/PictureCommands.cpp
  uzeraz-flv/CommandLine.cpp
  uzeraz-flv-media/RemuxTree.cpp
  uzeraz-flv/ArchiveRun.cpp
  uzeraz-flv/FileWalk.cpp
  uzeraz-flv/ProgressLine.cpp
  uzeraz-flv/JsonText.cpp
  uzeraz-flv/EditArgs.cpp
  uzeraz-flv/PlotSize.cpp
  uzeraz-flv/JobConsole.cpp)
target_include_directories(uzeraz-flv-media PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(uzeraz-flv-media PRIVATE flv_media)
set_target_properties(uzeraz-flv-media PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/${UZERAZ_MEDIA_SUBDIR}"
  UZERAZ_INSTALL_DIR "${UZERAZ_MEDIA_SUBDIR}")
add_dependencies(uzeraz-flv uzeraz-flv-media)
