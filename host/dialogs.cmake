# The movie windows' common base, the About window, the control's wrapper,
# temporary movie files and the application object that shows control errors.
add_library(host STATIC
  ${CMAKE_CURRENT_LIST_DIR}/AboutDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AboutDialog.h
  ${CMAKE_CURRENT_LIST_DIR}/CShockwaveflash1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CShockwaveflash1.h
  ${CMAKE_CURRENT_LIST_DIR}/FileErrorText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileErrorText.h
  ${CMAKE_CURRENT_LIST_DIR}/GuardedApplication.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuardedApplication.h
  ${CMAKE_CURRENT_LIST_DIR}/MovieFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MovieFiles.h
  ${CMAKE_CURRENT_LIST_DIR}/MovieHostDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MovieHostDialog.h)
target_include_directories(host PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(host PUBLIC Qt6::Widgets flash_control host_messages res_movies res_version
                                  res_templates res_icons)
