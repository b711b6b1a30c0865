// The fields of the Information window, one row each: the movie variable its
// text is sent to, the label the movie shows beside it, and how the text is
// made from the record. The texts, `uzeraz-flv info --texts` and the tests
// read this table; the Information movie's rows are checked against it.
#pragma once

#include "flv/facts/FlvInfo.h"

#include <span>
#include <string>
#include <string_view>

namespace flv {

// The page of the Information movie that shows a field.
enum class InfoPage
{
    Info,       // the first: file, video and audio, a row each
    ExtendInfo, // the second: the coding facts above the metadata text
};

struct FlvInfoField
{
    const char* variable;
    // Empty for a text that the movie shows without one: the metadata, which
    // has a page to itself.
    const char* label;
    std::string (*format)(const FlvInfo& info);
    InfoPage page = InfoPage::Info;
};

// In the order the texts are sent.
std::span<const FlvInfoField> InfoFields();

// The field sent to `variable`; null when there is none.
const FlvInfoField* FindInfoField(std::string_view variable);

} // namespace flv
