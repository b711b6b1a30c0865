# The text readers of the .flv association.
uzeraz_add_fuzzer(shell_text SOURCE "${CMAKE_CURRENT_LIST_DIR}/shell_text.cpp" LIBRARIES shell)
