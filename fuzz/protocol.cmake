# libFuzzer targets for the parsers of script values from outside: the AMF0
# metadata of FLV files and ExternalInterface XML requests.
if(NOT TARGET fuzz_all)
  add_custom_target(fuzz_all)
endif()

if(TARGET flash_protocol)
  foreach(_fuzz IN ITEMS amf0 ei_xml)
    add_executable(fuzz_${_fuzz} "${CMAKE_CURRENT_LIST_DIR}/${_fuzz}.cpp")
    target_link_libraries(fuzz_${_fuzz} PRIVATE flash_protocol)
    target_compile_options(fuzz_${_fuzz} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${_fuzz} PRIVATE -fsanitize=fuzzer)
    set_target_properties(fuzz_${_fuzz} PROPERTIES AUTOMOC OFF)
    add_dependencies(fuzz_all fuzz_${_fuzz})
  endforeach()
endif()
