# libFuzzer target for the text readers of the .flv association.
if(NOT TARGET fuzz_all)
  add_custom_target(fuzz_all)
endif()

if(TARGET shell)
  add_executable(fuzz_shell_text "${CMAKE_CURRENT_LIST_DIR}/shell_text.cpp")
  target_link_libraries(fuzz_shell_text PRIVATE shell)
  target_compile_options(fuzz_shell_text PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_shell_text PRIVATE -fsanitize=fuzzer)
  set_target_properties(fuzz_shell_text PROPERTIES AUTOMOC OFF)
  add_dependencies(fuzz_all fuzz_shell_text)
endif()
