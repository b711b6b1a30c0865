# The program's resources: embedded movies, version block, window templates, icon.
if(TARGET res_movies AND TARGET res_version AND TARGET res_icons AND TARGET movie_about
   AND TARGET movie_player AND TARGET movie_info)
  include(GoogleTest)
  add_executable(res_tests ${CMAKE_CURRENT_LIST_DIR}/ResourcesTest.cpp)
  target_link_libraries(res_tests PRIVATE res_movies res_version res_templates res_icons res_strings
                                          Qt6::Gui GTest::gtest_main)
  get_target_property(_about movie_about MOVIE_FILE)
  get_target_property(_player movie_player MOVIE_FILE)
  get_target_property(_info movie_info MOVIE_FILE)
  target_compile_definitions(res_tests PRIVATE
    ABOUT_BUNDLE="${_about}" PLAYER_BUNDLE="${_player}" INFO_BUNDLE="${_info}")
  gtest_discover_tests(res_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen")
endif()
