# The frames of the single-instance hand-off.
if(TARGET desktop_wire)
  uzeraz_add_fuzzer(handoff_record SOURCE "${CMAKE_CURRENT_LIST_DIR}/handoff_record.cpp"
                    LIBRARIES desktop_wire)
endif()
