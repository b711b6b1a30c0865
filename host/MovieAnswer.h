// Reading what a movie gives back: answers of invoke requests, numeric
// variables and the size argument of its commands.
#pragma once

#include <string>
#include <string_view>
#include <utility>

// A leading decimal integer: blanks skipped, an optional sign, digits up to
// the first other character. No digits read as 0; out of range saturates.
int ReadLeadingInt(std::string_view text);

// The integer that follows the answer's first ">" (the whole answer without one).
int ReadNumberAnswer(std::string_view answer);

// The integer between the answer's first ">" and its last "<": 68 for
// "<number>68.42</number>"; 0 when there is no "<" after the first ">".
int ReadValueAnswer(std::string_view answer);

// The text of a <string> answer, its XML character data decoded; empty for
// any other answer.
std::string ReadTextAnswer(std::string_view answer);

// "410x306" -> (410, 306): the width before the first "x", the height after
// it; with no "x" the width is 0 and the height is read from the whole text.
std::pair<int, int> SplitSizeArgument(std::string_view text);
