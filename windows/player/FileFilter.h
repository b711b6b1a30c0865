// The file dialogs' filter texts are kept in the string table in the
// "Description|pattern|...||" form; Qt's dialogs want "Description (pattern)"
// entries joined by ";;".
#pragma once

#include <string>
#include <string_view>

// Converts a "|"-separated filter ("Flash Video Files|*.flv|All Files|*.*||")
// into Qt's form ("Flash Video Files (*.flv);;All Files (*.*)"). Patterns
// listed with ";" become space-separated; a description that already ends
// with them in parentheses is kept as it is; an empty description ends the
// list.
std::string ConvertFilterToQt(std::string_view filter);
