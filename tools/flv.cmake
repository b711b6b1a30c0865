# uzeraz-flv: the FLV core from the command line (info and MP3 extraction).
add_executable(uzeraz-flv
  uzeraz-flv/main.cpp
  uzeraz-flv/InfoCommand.cpp
  uzeraz-flv/ExtractCommand.cpp
  uzeraz-flv/JsonText.cpp)
target_link_libraries(uzeraz-flv PRIVATE flv)
target_compile_definitions(uzeraz-flv PRIVATE UZERAZ_VERSION="${PROJECT_VERSION}")
install(TARGETS uzeraz-flv RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
