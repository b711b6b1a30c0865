# The player window with the real control and player movie, offscreen.
find_package(Qt6 6.4 REQUIRED COMPONENTS Test)
add_executable(player_tests
  ${CMAKE_CURRENT_LIST_DIR}/PlayerTestMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerWindow.h
  ${CMAKE_CURRENT_LIST_DIR}/PlayerWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerMovieCommandsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerCommandsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerOpenFilesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerPlaybackTest.cpp)
target_link_libraries(player_tests PRIVATE
  player host host_messages res_strings res_menu test_support Qt6::Test GTest::gtest)
if(TARGET uzeraz_runtime)
  add_dependencies(player_tests uzeraz_runtime)
endif()
add_test(NAME player_tests COMMAND player_tests)
set_tests_properties(player_tests PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;UZERAZ_AUDIO_OUTPUT=null"
  TIMEOUT 300)
