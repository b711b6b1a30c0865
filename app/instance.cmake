# The command line and the sending half of the single-instance rule.
add_library(app_startup STATIC
  CommandLine.cpp CommandLine.h
  SingleInstance.cpp SingleInstance.h)
target_include_directories(app_startup PUBLIC "${CMAKE_CURRENT_LIST_DIR}")
target_link_libraries(app_startup PUBLIC desktop)
