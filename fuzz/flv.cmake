# The FLV core: the scan, the audio extraction, the damage report and the
# repaired copy on bytes in memory through the same walks that read files;
# the codec header parsers and the metadata reader on their own.
foreach(_fuzz IN ITEMS flv_scan flv_extract flv_check flv_fix flv_probe)
  uzeraz_add_fuzzer(${_fuzz} SOURCE "${CMAKE_CURRENT_LIST_DIR}/${_fuzz}.cpp" LIBRARIES flv)
endforeach()
