# The version block, compiled in from the project's version and build number.
set(UZERAZ_PRODUCT_VERSION_TEXT
    "${PROJECT_VERSION_MAJOR}, ${PROJECT_VERSION_MINOR}, ${PROJECT_VERSION_PATCH}, ${PROJECT_VERSION_TWEAK}")
string(REGEX MATCH "^[0-9A-Za-z._-]*$" _build_ok "${UZERAZ_PRIVATE_BUILD}")
if(NOT _build_ok STREQUAL UZERAZ_PRIVATE_BUILD)
  message(FATAL_ERROR "UZERAZ_PRIVATE_BUILD may hold only letters, digits, '.', '_' and '-'")
endif()
configure_file(VersionData.h.in "${CMAKE_CURRENT_BINARY_DIR}/generated/res/VersionData.h" @ONLY)

add_library(res_version STATIC VersionBlock.cpp VersionBlock.h)
target_include_directories(res_version PUBLIC "${PROJECT_SOURCE_DIR}"
                           PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/generated")

add_library(res_templates INTERFACE)
target_include_directories(res_templates INTERFACE "${PROJECT_SOURCE_DIR}")
