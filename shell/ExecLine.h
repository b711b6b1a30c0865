// The Exec key of a desktop entry: quoting a program path so that every
// launcher reads back the same bytes, and reading an Exec value the way
// launchers do (string escapes, then quoting, then %% field codes).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// One argument, double-quoted and escaped for the Exec value as it is stored
// in the file. Empty when an Exec key can't hold it: a newline or another
// control character but tab, or text that is not UTF-8 (desktop files are UTF-8).
std::optional<std::string> QuoteExecArgument(std::string_view argument);

// The stored Exec value for the program and one field code: "\"path\" %f".
// Empty when the program can't be quoted or holds '=', which launchers never
// accept in the program of an Exec key.
std::optional<std::string> BuildExecValue(std::string_view program, std::string_view fieldCode);

// The arguments of a stored Exec value; an argument that is a field code alone
// stays as the code ("%f"), "%%" reads as "%". Empty on malformed values
// (unbalanced quotes, a bad escape, a reserved character unquoted).
std::optional<std::vector<std::string>> ParseExecValue(std::string_view value);

} // namespace shell
