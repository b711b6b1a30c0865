// The two metadata bombs, each the body of one onMetaData script tag: a
// strict array of as many nulls as a tag can hold (16 MiB less one byte),
// and an ECMA array of a million keys. A reader that builds what a count
// claims, or a line for each entry, takes gigabytes and minutes on them.
#pragma once

#include "Amf0Bytes.h"

#include <cstddef>
#include <string>

namespace amf0bytes {

struct Bomb
{
    const char* what;
    std::string body;
    std::size_t entries;
};

inline Bomb Nulls16M()
{
    const std::string head = Str("onMetaData");
    const std::size_t count = 0xFFFFFF - head.size() - 5;
    return {"16.7 million nulls", head + "\x0A" + Be(count, 4) + std::string(count, '\x05'), count};
}

inline Bomb MillionKeys()
{
    std::string body = Str("onMetaData") + "\x08" + Be(1000000, 4);
    for (int i = 0; i < 1000000; ++i)
        body += Key("k" + std::to_string(i)) + Null();
    return {"a million keys", body + End(), 1000000};
}

} // namespace amf0bytes
