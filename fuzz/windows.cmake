# The player's reader of its kept positions (plain C++, built on its own).
uzeraz_add_fuzzer(resume_store SOURCE "${CMAKE_CURRENT_LIST_DIR}/resume_store.cpp")
target_sources(fuzz_resume_store PRIVATE "${PROJECT_SOURCE_DIR}/windows/player/ResumeStore.cpp")
target_include_directories(fuzz_resume_store PRIVATE "${PROJECT_SOURCE_DIR}")
