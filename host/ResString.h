// String-table lookup and printf-style formatting, used together to build
// movie requests and the messages that the user is shown.
#pragma once

#include <string>

// The string-table text with that id; empty when there is none.
std::string LoadResString(unsigned id);

// printf-style formatting into a text of any length. The format must come
// from the program (a string-table template), never from outside input.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
