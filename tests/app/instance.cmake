add_executable(app_commandline_tests CommandLineTest.cpp)
target_link_libraries(app_commandline_tests PRIVATE app_startup GTest::gtest_main)
add_test(NAME app_commandline_tests COMMAND app_commandline_tests)

# Plays the running instance in the hand-off tests: the real start-up rule and
# channel, with a bare window titled like the player's.
add_executable(uzeraz_test_instance InstanceStandIn.cpp)
target_link_libraries(uzeraz_test_instance PRIVATE app_startup Qt6::Widgets)

add_executable(app_singleinstance_tests SingleInstanceTest.cpp)
target_link_libraries(app_singleinstance_tests PRIVATE app_startup test_support Qt6::Core GTest::gtest_main)
target_compile_definitions(app_singleinstance_tests PRIVATE
  UZERAZ_TEST_INSTANCE="$<TARGET_FILE:uzeraz_test_instance>")
add_dependencies(app_singleinstance_tests uzeraz_test_instance)
add_test(NAME app_singleinstance_tests COMMAND app_singleinstance_tests)
set_tests_properties(app_singleinstance_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
