# uzeraz_add_movie(<target> SOURCE_DIR <dir> [OUTPUT <file>])
# Builds every file under SOURCE_DIR into one binary Qt resource bundle with
# main.qml at its root: the movie file format of the movie runtime.
# The bundle's path is the target property MOVIE_FILE.
function(uzeraz_add_movie target)
  cmake_parse_arguments(M "" "SOURCE_DIR;OUTPUT" "" ${ARGN})
  if(NOT M_SOURCE_DIR)
    message(FATAL_ERROR "uzeraz_add_movie: SOURCE_DIR is required")
  endif()
  get_filename_component(src "${M_SOURCE_DIR}" ABSOLUTE)
  if(NOT M_OUTPUT)
    set(M_OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${target}.rcc")
  endif()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE "${src}" "${src}/*")
  list(SORT files)
  set(qrc "${CMAKE_CURRENT_BINARY_DIR}/${target}.qrc")
  set(body "<!DOCTYPE RCC><RCC version=\"1.0\"><qresource prefix=\"/\">\n")
  set(deps "")
  foreach(f IN LISTS files)
    string(APPEND body "  <file alias=\"${f}\">${src}/${f}</file>\n")
    list(APPEND deps "${src}/${f}")
  endforeach()
  string(APPEND body "</qresource></RCC>\n")
  file(CONFIGURE OUTPUT "${qrc}" CONTENT "${body}")
  add_custom_command(OUTPUT "${M_OUTPUT}"
    COMMAND Qt6::rcc --binary --no-compress -o "${M_OUTPUT}" "${qrc}"
    DEPENDS ${deps} "${qrc}"
    COMMENT "Building movie ${target}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${M_OUTPUT}")
  set_target_properties(${target} PROPERTIES MOVIE_FILE "${M_OUTPUT}")
endfunction()
