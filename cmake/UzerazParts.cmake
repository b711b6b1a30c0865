# Folders are added only once they hold a CMakeLists.txt, so subsystems can
# land one at a time.
function(uzeraz_add_folder dir)
  if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
    add_subdirectory("${dir}")
  endif()
endfunction()

# Folders shared by several subsystems (tools/, tests/, fuzz/, res/, host/)
# include one *.cmake part per subsystem, so each part is edited by its owner only.
macro(uzeraz_include_parts)
  file(GLOB _uzeraz_parts CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cmake")
  list(SORT _uzeraz_parts)
  foreach(_part IN LISTS _uzeraz_parts)
    include("${_part}")
  endforeach()
endmacro()

# Adds every subfolder that holds a CMakeLists.txt (tests/ mirrors the sources).
function(uzeraz_add_subfolders)
  file(GLOB _children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT _children)
  foreach(_c IN LISTS _children)
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${_c}/CMakeLists.txt")
      add_subdirectory("${_c}")
    endif()
  endforeach()
endfunction()
