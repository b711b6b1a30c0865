#include "host/ResString.h"

#include "res/StringTable.h"

#include <cstdarg>
#include <cstdio>

std::string LoadResString(unsigned id)
{
    const char* text = res::FindString(id);
    return text ? std::string(text) : std::string();
}

std::string FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string out;
    if (length > 0) {
        out.resize(static_cast<std::size_t>(length));
        std::vsnprintf(out.data(), out.size() + 1, format, args);
    }
    va_end(args);
    return out;
}
