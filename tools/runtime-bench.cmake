# The runtime benchmark's program lives in bench/; built from here too, so it
# exists whether or not the top level adds bench/.
include("${PROJECT_SOURCE_DIR}/bench/runtime.cmake")
