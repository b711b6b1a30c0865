# Script values from outside: the AMF0 metadata of FLV files and
# ExternalInterface XML requests.
if(TARGET flash_protocol)
  foreach(_fuzz IN ITEMS amf0 ei_xml)
    uzeraz_add_fuzzer(${_fuzz} SOURCE "${CMAKE_CURRENT_LIST_DIR}/${_fuzz}.cpp" LIBRARIES flash_protocol)
  endforeach()
endif()
