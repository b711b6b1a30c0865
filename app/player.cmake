# PlayerApp and the program itself. The program links Qt Widgets only: the
# movie runtime (Qt Quick, libmpv) is a plugin loaded at run time.
if(NOT (TARGET player AND TARGET app_startup AND TARGET app_check))
  return()
endif()

add_library(app_player STATIC
  ${CMAKE_CURRENT_LIST_DIR}/PlayerApp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerApp.h)
target_include_directories(app_player PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_definitions(app_player PRIVATE UZERAZ_VERSION="${PROJECT_VERSION}")
target_link_libraries(app_player
  PUBLIC Qt6::Widgets
  PRIVATE player app_startup app_check desktop host host_messages res_strings shell)

add_executable(uzeraz ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(uzeraz PRIVATE app_player host)
# Building the program builds the runtime it loads.
if(TARGET uzeraz_runtime)
  add_dependencies(uzeraz uzeraz_runtime)
endif()
