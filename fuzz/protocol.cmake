# Script values from outside: the AMF0 metadata of FLV files and
# ExternalInterface XML requests.
foreach(_fuzz IN ITEMS amf0 ei_xml)
  uzeraz_add_fuzzer(${_fuzz} SOURCE "${CMAKE_CURRENT_LIST_DIR}/${_fuzz}.cpp" LIBRARIES platform_flash_protocol)
endforeach()
