# libFuzzer target for the frames of the single-instance hand-off.
if(NOT TARGET fuzz_all)
  add_custom_target(fuzz_all)
endif()

if(TARGET desktop_wire)
  add_executable(fuzz_handoff_record "${CMAKE_CURRENT_LIST_DIR}/handoff_record.cpp")
  target_link_libraries(fuzz_handoff_record PRIVATE desktop_wire)
  target_compile_options(fuzz_handoff_record PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_handoff_record PRIVATE -fsanitize=fuzzer)
  set_target_properties(fuzz_handoff_record PROPERTIES AUTOMOC OFF)
  add_dependencies(fuzz_all fuzz_handoff_record)
endif()
