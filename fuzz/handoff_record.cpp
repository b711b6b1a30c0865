// Feeds the copy-data channel's frame reader what any local peer could send,
// frame after frame as the server reads them, and checks that every frame it
// accepts is within the limits and frames back to the very same bytes; a
// record's paths are each a whole text of it and make the record again.
#include "HandOffRecord.h"
#include "WireMessage.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace desktop;
    std::size_t offset = 0;
    while (offset < size) {
        WireMessage message;
        const WireParse parse = ParseWireMessage(data + offset, size - offset, message);
        if (parse.status != WireStatus::Complete) {
            if (parse.consumed != 0)
                std::abort();
            break;
        }
        if (parse.consumed == 0 || parse.consumed > size - offset ||
            parse.consumed > kFrameHeaderSize + kMaxFrameLength)
            std::abort();
        if (message.type == WireType::CopyData && message.bytes.size() > kMaxCopyDataBytes)
            std::abort();
        if (message.type == WireType::FindWindow && message.bytes.size() > kMaxTitleBytes)
            std::abort();
        if (message.type == WireType::CopyData) {
            const std::vector<std::string> paths = HandOffPaths(message.bytes);
            std::size_t leftOut = 0;
            const std::string again = HandOffRecord(paths, kMaxCopyDataBytes, &leftOut);
            if (leftOut != 0 || again.size() > message.bytes.size() || HandOffPaths(again) != paths)
                std::abort();
        }
        const std::vector<std::uint8_t> frame = SerializeWireMessage(message);
        if (frame.size() != parse.consumed ||
            std::memcmp(frame.data(), data + offset, frame.size()) != 0)
            std::abort();
        offset += parse.consumed;
    }
    return 0;
}
