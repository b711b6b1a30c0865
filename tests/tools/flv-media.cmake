# uzeraz-flv's commands that run in its companion uzeraz-flv-media: what
# the user sees, the companion found beside the tool, interrupted copies.
add_executable(uzeraz_flv_media_tests "${CMAKE_CURRENT_LIST_DIR}/UzerazFlvMediaTest.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/UzerazFlvEditTest.cpp")
target_link_libraries(uzeraz_flv_media_tests PRIVATE media_test_support GTest::gtest_main)
set(_static 0)
if(NOT UZERAZ_SANITIZE AND NOT UZERAZ_FUZZ)
  set(_static 1)
endif()
target_compile_definitions(uzeraz_flv_media_tests PRIVATE
  UZERAZ_FLV_TOOL="$<TARGET_FILE:uzeraz-flv>"
  UZERAZ_FLV_MEDIA="$<TARGET_FILE:uzeraz-flv-media>"
  UZERAZ_MEDIA_SUBDIR="$<TARGET_PROPERTY:uzeraz-flv-media,UZERAZ_INSTALL_DIR>"
  UZERAZ_TOOL_STATIC=${_static})
add_dependencies(uzeraz_flv_media_tests uzeraz-flv uzeraz-flv-media)
include(GoogleTest)
gtest_discover_tests(uzeraz_flv_media_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
