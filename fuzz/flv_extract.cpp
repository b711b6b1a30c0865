// Extraction of any bytes: no crash, and the copy through a tiny buffer in
// pieces gives exactly what the whole copy gives.
#include "flv/FlvAudioExtractor.h"
#include "flv/FlvByteSource.h"
#include "flv/FlvMemorySource.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> whole;
    flv::ExtractStatus status = flv::ExtractAudioFromBuffer(data, size, whole);
    if (whole.size() > size)
        __builtin_trap();

    flv::FlvMemorySource source(data, size);
    std::uint8_t small[7];
    std::vector<std::uint8_t> pieces;
    flv::ExtractStatus again =
        flv::CopyAudioPayloads(source, small, [&](const std::uint8_t* p, std::size_t n) {
            if (n == 0 || n > sizeof small)
                __builtin_trap();
            pieces.insert(pieces.end(), p, p + n);
            return true;
        });
    if (again != status || pieces != whole)
        __builtin_trap();
    return 0;
}
