// Invoke requests to a movie, built from the string table's templates.
#pragma once

#include <string>
#include <string_view>

// The template with that id, its one %s filled with the text as XML
// character data: "&" and "<" become entities, everything else
// (backslashes, quotes, non-ASCII bytes) goes in unchanged.
std::string BuildTextRequest(unsigned id, std::string_view text);
// The template with that id, its %d (or two) filled with the numbers.
std::string BuildNumberRequest(unsigned id, int n);
std::string BuildNumbersRequest(unsigned id, int a, int b);
// The template with that id, its %d filled with n and its %s with the text.
std::string BuildNumberTextRequest(unsigned id, int n, std::string_view text);
// A template without arguments, as it stands.
std::string BuildRequest(unsigned id);
