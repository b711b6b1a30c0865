# IsFlashPlayerUsable: whether the movie runtime can be created and is recent
# enough, asked through the same loader the windows use.
add_library(app_check STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FlashPlayerCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FlashPlayerCheck.h)
target_include_directories(app_check PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(app_check PUBLIC flash_control)
