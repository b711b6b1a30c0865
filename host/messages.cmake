# The host side of the host-movie messages: string lookup and formatting,
# request building, and reading answers (plain C++).
add_library(host_messages STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ResString.h
  ${CMAKE_CURRENT_LIST_DIR}/ResString.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MovieRequest.h
  ${CMAKE_CURRENT_LIST_DIR}/MovieRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MovieAnswer.h
  ${CMAKE_CURRENT_LIST_DIR}/MovieAnswer.cpp)
target_include_directories(host_messages PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(host_messages PUBLIC res_strings)
set_target_properties(host_messages PROPERTIES AUTOMOC OFF)
