# Script values from outside: the AMF0 metadata of FLV files (read as it is
# and, bounded, into the lines the player shows) and ExternalInterface XML
# requests.
foreach(_fuzz IN ITEMS amf0 ei_xml metadata)
  uzeraz_add_fuzzer(${_fuzz} SOURCE "${CMAKE_CURRENT_LIST_DIR}/${_fuzz}.cpp" LIBRARIES platform_flash_protocol)
endforeach()
