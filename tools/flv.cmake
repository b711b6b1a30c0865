# uzeraz-flv: the FLV core from the command line (info, MP3 extraction, the
# damage report and the repaired copy).
add_executable(uzeraz-flv
  uzeraz-flv/main.cpp
  uzeraz-flv/InfoCommand.cpp
  uzeraz-flv/ExtractCommand.cpp
  uzeraz-flv/CheckCommand.cpp
  uzeraz-flv/FixCommand.cpp
  uzeraz-flv/JsonText.cpp
  uzeraz-flv/ArchiveRun.cpp
  uzeraz-flv/FileWalk.cpp
  uzeraz-flv/ProgressLine.cpp)
find_package(Threads REQUIRED)
target_link_libraries(uzeraz-flv PRIVATE flv Threads::Threads)
target_compile_definitions(uzeraz-flv PRIVATE UZERAZ_VERSION="${PROJECT_VERSION}")
# Loading and relocating the shared C++ runtime takes about as long as
# scanning a large file; the tool needs nothing that static linking breaks.
if(NOT UZERAZ_SANITIZE AND NOT UZERAZ_FUZZ)
  target_link_options(uzeraz-flv PRIVATE -static-pie)
endif()
