# uzeraz-movie: loads a movie in the real control, headless, and speaks the
# host's side of the protocol on standard input and output.
if(UZERAZ_QT)
  add_executable(uzeraz-movie
    uzeraz-movie/main.cpp
    uzeraz-movie/MovieConsole.cpp
    uzeraz-movie/MovieConsole.h)
  target_link_libraries(uzeraz-movie PRIVATE flash_control Qt6::Gui Qt6::Widgets)
  if(TARGET res_movies)
    target_link_libraries(uzeraz-movie PRIVATE res_movies)
    target_compile_definitions(uzeraz-movie PRIVATE UZERAZ_HAVE_RES_MOVIES=1)
  endif()
  # Finds the runtime plugin in the build tree as the program does.
  if(TARGET uzeraz_runtime)
    add_dependencies(uzeraz-movie uzeraz_runtime)
  endif()
endif()
