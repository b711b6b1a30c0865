# Menu 130 and accelerator table 128 of the player window, as data.
add_library(res_menu STATIC
  ${CMAKE_CURRENT_LIST_DIR}/CommandIds.h
  ${CMAKE_CURRENT_LIST_DIR}/Menus.h
  ${CMAKE_CURRENT_LIST_DIR}/Menus.cpp)
target_include_directories(res_menu PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(res_menu PUBLIC Qt6::Core)
