# uzeraz-flv's facts, damage report and repair run as a program.
add_executable(uzeraz_flv_facts_tests "${CMAKE_CURRENT_LIST_DIR}/UzerazFlvFactsTest.cpp")
target_link_libraries(uzeraz_flv_facts_tests PRIVATE test_support GTest::gtest_main)
target_compile_definitions(uzeraz_flv_facts_tests PRIVATE
  UZERAZ_FLV_TOOL="$<TARGET_FILE:uzeraz-flv>")
add_dependencies(uzeraz_flv_facts_tests uzeraz-flv)
gtest_discover_tests(uzeraz_flv_facts_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
