// The floor for a walk of an FLV file's tag headers: the file mapped whole
// (with the same sequential advice as our reader), every tag header and the
// first byte of its body read, the bodies stepped over, the byte totals,
// tag counts and last time kept, nothing vouched for and no fact taken from
// any body. bench/flv.sh measures uzeraz-flv info against it.
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::uint32_t U24(const std::uint8_t* p)
{
    return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: flv-bare-walk FILE\n");
        return 2;
    }
    int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || st.st_size < 13) {
        std::perror(argv[1]);
        return 3;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) {
        std::perror(argv[1]);
        return 3;
    }
    const auto* data = static_cast<const std::uint8_t*>(mapped);
    std::uint64_t bytes[2] = {0, 0};
    std::uint64_t tags[2] = {0, 0};
    std::uint32_t firstByte[2] = {0, 0};
    std::uint32_t lastTime = 0;
    std::uint64_t at = std::uint64_t{data[5]} << 24 | U24(data + 6);
    at += 4; // PreviousTagSize0
    while (at + 11 <= size) {
        const std::uint8_t* header = data + at;
        std::uint32_t length = U24(header + 1);
        lastTime = U24(header + 4) | std::uint32_t{header[7]} << 24;
        int kind = header[0] == 8 ? 0 : header[0] == 9 ? 1 : -1;
        if (kind >= 0) {
            bytes[kind] += length;
            ++tags[kind];
            if (length > 0 && at + 12 <= size)
                firstByte[kind] |= header[11];
        }
        at += 11 + std::uint64_t{length} + 4;
    }
    std::printf("audio %llu tags %llu bytes, video %llu tags %llu bytes, last %u ms (%x %x)\n",
                static_cast<unsigned long long>(tags[0]), static_cast<unsigned long long>(bytes[0]),
                static_cast<unsigned long long>(tags[1]), static_cast<unsigned long long>(bytes[1]),
                lastTime, firstByte[0], firstByte[1]);
    munmap(mapped, size);
    close(fd);
    return 0;
}
