# uzeraz-flv's facts, damage report and repair run as a program.
add_executable(uzeraz_flv_facts_tests "${CMAKE_CURRENT_LIST_DIR}/UzerazFlvFactsTest.cpp")
target_link_libraries(uzeraz_flv_facts_tests PRIVATE test_support GTest::gtest_main)
target_compile_definitions(uzeraz_flv_facts_tests PRIVATE
  UZERAZ_FLV_TOOL="$<TARGET_FILE:uzeraz-flv>")
add_dependencies(uzeraz_flv_facts_tests uzeraz-flv)
gtest_discover_tests(uzeraz_flv_facts_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)

# Damage in the middle of files ffmpeg made, through every command that walks them.
add_executable(uzeraz_flv_damage_tests "${CMAKE_CURRENT_LIST_DIR}/UzerazFlvDamageTest.cpp")
target_link_libraries(uzeraz_flv_damage_tests PRIVATE test_support GTest::gtest_main)
target_compile_definitions(uzeraz_flv_damage_tests PRIVATE
  UZERAZ_FLV_TOOL="$<TARGET_FILE:uzeraz-flv>")
add_dependencies(uzeraz_flv_damage_tests uzeraz-flv uzeraz-flv-media)
gtest_discover_tests(uzeraz_flv_damage_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
