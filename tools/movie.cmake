# uzeraz-movie: loads a movie in the real control, headless, and speaks the
# host's side of the protocol on standard input and output.
if(UZERAZ_QT)
  add_executable(uzeraz-movie
    uzeraz-movie/main.cpp
    uzeraz-movie/MovieConsole.cpp
    uzeraz-movie/MovieConsole.h)
  target_link_libraries(uzeraz-movie PRIVATE platform_flash res Qt6::Gui Qt6::Widgets)
  # Finds the runtime plugin in the build tree as the program does.
  add_dependencies(uzeraz-movie uzeraz_runtime)
endif()
