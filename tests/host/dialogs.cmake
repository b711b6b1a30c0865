# The movie windows with the real control and the real movies, offscreen.
if(TARGET host AND TARGET uzeraz_runtime)
  find_package(Qt6 6.4 REQUIRED COMPONENTS Test Quick QuickWidgets)
  include(GoogleTest)
  add_executable(host_dialogs_tests
    ${CMAKE_CURRENT_LIST_DIR}/dialogs/DialogTestMain.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialogs/DialogTestSupport.h
    ${CMAKE_CURRENT_LIST_DIR}/dialogs/HostDialogTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialogs/AboutDialogTest.cpp)
  target_link_libraries(host_dialogs_tests PRIVATE host Qt6::Test Qt6::Quick Qt6::QuickWidgets
                                                   GTest::gtest)
  target_compile_definitions(host_dialogs_tests PRIVATE
    UZERAZ_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
  add_dependencies(host_dialogs_tests uzeraz_runtime)
  gtest_discover_tests(host_dialogs_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;UZERAZ_CONTROL_PATH=${UZERAZ_PLUGIN_OUTPUT_DIR};UZERAZ_AUDIO_OUTPUT=null")

  add_executable(host_files_tests ${CMAKE_CURRENT_LIST_DIR}/dialogs/MovieFilesTest.cpp)
  target_link_libraries(host_files_tests PRIVATE host test_support GTest::gtest_main)
  gtest_discover_tests(host_files_tests DISCOVERY_MODE PRE_TEST)
endif()
