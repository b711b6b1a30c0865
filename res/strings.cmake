# The string table: request templates and user-visible texts (plain C++).
add_library(res_strings STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ResourceIds.h
  ${CMAKE_CURRENT_LIST_DIR}/StringTable.h
  ${CMAKE_CURRENT_LIST_DIR}/StringTable.cpp)
target_include_directories(res_strings PUBLIC ${PROJECT_SOURCE_DIR})
set_target_properties(res_strings PROPERTIES AUTOMOC OFF)
