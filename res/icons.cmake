# The program icon: one hand-drawn SVG, rendered to the usual PNG sizes at build
# time, all carried as Qt resources under :/icons/.
find_program(UZERAZ_RSVG_CONVERT rsvg-convert REQUIRED)

set(_icon_svg "${CMAKE_CURRENT_SOURCE_DIR}/icons/uzeraz.svg")
set(_icon_dir "${CMAKE_CURRENT_BINARY_DIR}/icons")
set(_icon_files "${_icon_svg}")
set_source_files_properties("${_icon_svg}" PROPERTIES QT_RESOURCE_ALIAS "uzeraz.svg")
foreach(size 16 32 48 64 128 256)
  set(png "${_icon_dir}/uzeraz-${size}.png")
  add_custom_command(OUTPUT "${png}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${_icon_dir}"
    COMMAND ${UZERAZ_RSVG_CONVERT} -w ${size} -h ${size} -f png -o "${png}" "${_icon_svg}"
    DEPENDS "${_icon_svg}"
    COMMENT "Rendering the ${size} pixel program icon"
    VERBATIM)
  set_source_files_properties("${png}" PROPERTIES GENERATED TRUE QT_RESOURCE_ALIAS "uzeraz-${size}.png")
  list(APPEND _icon_files "${png}")
endforeach()

add_library(res_icons STATIC ProgramIcon.cpp ProgramIcon.h)
target_include_directories(res_icons PUBLIC "${PROJECT_SOURCE_DIR}")
target_link_libraries(res_icons PUBLIC Qt6::Gui)
# The PNGs are build outputs: their folder is exported for the desktop entry's install.
set_target_properties(res_icons PROPERTIES UZERAZ_ICON_DIR "${_icon_dir}" UZERAZ_ICON_SVG "${_icon_svg}")
qt_add_resources(res_icons uzeraz_icons PREFIX "/icons" FILES ${_icon_files})
