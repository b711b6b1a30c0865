# Tests of the string table and the host side of the host-movie messages.
if(TARGET host_messages)
  add_executable(host_messages_tests
    ${CMAKE_CURRENT_LIST_DIR}/messages/StringTableTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/messages/MovieRequestTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/messages/MovieAnswerTest.cpp)
  # The requests are checked with the runtime's own parser of them.
  target_link_libraries(host_messages_tests PRIVATE host_messages flash_protocol GTest::gtest_main)
  set_target_properties(host_messages_tests PROPERTIES AUTOMOC OFF)
  include(GoogleTest)
  gtest_discover_tests(host_messages_tests DISCOVERY_MODE PRE_TEST)
endif()
