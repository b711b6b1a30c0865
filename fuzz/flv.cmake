# The FLV core: the scan and the audio extraction, on bytes in memory through
# the same tag walk that reads files.
foreach(_fuzz IN ITEMS flv_scan flv_extract)
  uzeraz_add_fuzzer(${_fuzz} SOURCE "${CMAKE_CURRENT_LIST_DIR}/${_fuzz}.cpp" LIBRARIES flv)
endforeach()
