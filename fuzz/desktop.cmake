# The frames of the single-instance hand-off.
uzeraz_add_fuzzer(handoff_record SOURCE "${CMAKE_CURRENT_LIST_DIR}/handoff_record.cpp"
                  LIBRARIES platform_desktop)
