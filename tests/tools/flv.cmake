# uzeraz-flv run as a program: its output, messages and exit codes, over
# files and whole folders, and what it does with files cut, killed, refused
# or named oddly.
add_executable(uzeraz_flv_tests
  "${CMAKE_CURRENT_LIST_DIR}/UzerazFlvTest.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/ArchiveRunTest.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/UzerazFlvCutTest.cpp"
  "${CMAKE_SOURCE_DIR}/tests/flv/FlvCutFile.cpp")
target_link_libraries(uzeraz_flv_tests PRIVATE flv test_support GTest::gtest_main)
target_compile_definitions(uzeraz_flv_tests PRIVATE
  UZERAZ_FLV_TOOL="$<TARGET_FILE:uzeraz-flv>" UZERAZ_VERSION="${PROJECT_VERSION}")
add_dependencies(uzeraz_flv_tests uzeraz-flv)
include(GoogleTest)
gtest_discover_tests(uzeraz_flv_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
