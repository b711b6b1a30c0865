# libFuzzer targets for the FLV core: the scan and the audio extraction, on
# bytes in memory through the same tag walk that reads files.
if(NOT TARGET fuzz_all)
  add_custom_target(fuzz_all)
endif()

if(TARGET flv)
  foreach(_fuzz IN ITEMS flv_scan flv_extract)
    add_executable(fuzz_${_fuzz} "${CMAKE_CURRENT_LIST_DIR}/${_fuzz}.cpp")
    target_link_libraries(fuzz_${_fuzz} PRIVATE flv)
    target_compile_options(fuzz_${_fuzz} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${_fuzz} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_all fuzz_${_fuzz})
  endforeach()
endif()
