# runtime-bench: CallFunction round trips and the time to a first decoded
# frame, run by bench/runtime.sh.
if(NOT TARGET uzeraz_runtime)
  return()
endif()
uzeraz_add_movie(bench_runtime_movie SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/runtime/movie")
add_executable(runtime-bench "${CMAKE_CURRENT_LIST_DIR}/runtime/RuntimeBench.cpp")
target_link_libraries(runtime-bench PRIVATE flash_control Qt6::Widgets)
get_target_property(_bench_movie bench_runtime_movie MOVIE_FILE)
target_compile_definitions(runtime-bench PRIVATE BENCH_MOVIE="${_bench_movie}")
add_dependencies(runtime-bench uzeraz_runtime bench_runtime_movie)
