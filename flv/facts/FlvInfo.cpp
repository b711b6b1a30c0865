#include "flv/facts/FlvInfo.h"

#include "flv/facts/FlvFacts.h"
#include "flv/io/FlvFileReader.h"
#include "flv/io/FlvMemorySource.h"

#include <cerrno>

namespace flv {

void FlvInfo::Reset()
{
    *this = FlvInfo();
}

int FlvInfo::Scan(const std::string& filePath)
{
    return ScanFile(filePath).accepted() ? 1 : 0;
}

ScanResult FlvInfo::ScanFile(const std::string& filePath)
{
    Reset();
    path = filePath;
    FlvFileReader reader;
    if (!reader.Open(filePath))
        return reader.refusal();
    return ScanSource(reader);
}

ScanResult FlvInfo::ScanBuffer(const std::uint8_t* data, std::size_t size)
{
    Reset();
    FlvMemorySource source(data, size);
    return ScanSource(source);
}

ScanResult FlvInfo::ScanSource(FlvByteSource& source)
{
    return ScanTags(source, *this, nullptr);
}

} // namespace flv
