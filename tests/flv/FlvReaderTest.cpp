// The buffered file reader must read exactly what memory holds, whatever
// mix of small reads, skips within and beyond its buffer, and large reads.
#include "flv/FlvByteSource.h"
#include "flv/FlvFileReader.h"
#include "flv/FlvMemorySource.h"
#include "support/FfmpegFixture.h"
#include "support/FlvWriter.h"

#include <gtest/gtest.h>
#include <random>

namespace {

TEST(FlvFileReader, MatchesMemoryOverRandomOperations)
{
    const std::size_t size = 3 * flv::FlvFileReader::kBufferSize + 12345;
    testsupport::FlvWriter w(testsupport::FlvWriter::Empty{});
    w.Raw(testsupport::FlvWriter::Pattern(size, 7));
    testsupport::TempDir dir;
    ASSERT_TRUE(w.WriteFile(dir.File("bytes")));

    bool sawMapped = false, sawBuffer = false;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        flv::FlvFileReader file;
        ASSERT_TRUE(file.Open(dir.File("bytes")));
        flv::FlvMemorySource memory(w.bytes().data(), w.size());
        EXPECT_EQ(file.Size(), size);
        std::mt19937 rng(seed);
        for (int step = 0; step < 400; ++step) {
            int op = rng() % 4;
            std::size_t n = op == 3 ? rng() % (2 * flv::FlvFileReader::kBufferSize) : rng() % 300;
            if (op == 0) {
                std::uint64_t skip = rng() % (flv::FlvFileReader::kBufferSize + 5000);
                file.Skip(skip);
                memory.Skip(skip);
            } else if (op == 1 && rng() % 8 == 0) {
                std::uint64_t to = rng() % (size + 100);
                file.SeekTo(to);
                memory.SeekTo(to);
            } else if (op == 2 && rng() % 2 == 0) {
                // A view in place, when the reader has the bytes at hand.
                std::size_t k = 1 + rng() % 11;
                std::vector<std::uint8_t> b(k, 0xEE);
                const std::uint8_t* view = file.View(k);
                if (view) {
                    ASSERT_EQ(memory.Read(b.data(), k), k);
                    ASSERT_EQ(std::vector<std::uint8_t>(view, view + k), b) << "seed " << seed;
                } else {
                    std::vector<std::uint8_t> a(k, 0xEE);
                    ASSERT_EQ(file.Read(a.data(), k), memory.Read(b.data(), k));
                    ASSERT_EQ(a, b);
                }
            } else {
                std::vector<std::uint8_t> a(n, 0xEE), b(n, 0xEE);
                std::size_t ga = file.Read(a.data(), n), gb = memory.Read(b.data(), n);
                ASSERT_EQ(ga, gb) << "seed " << seed << " step " << step;
                ASSERT_EQ(a, b) << "seed " << seed << " step " << step;
                (file.mapped() ? sawMapped : sawBuffer) = true;
            }
        }
        EXPECT_FALSE(file.Failed());
    }
    // Both ways of reading ahead were taken: large skips map, small ones copy.
    EXPECT_TRUE(sawMapped);
    EXPECT_TRUE(sawBuffer);
}

TEST(FlvFileReader, OpenFailsForMissingFilesAndFolders)
{
    flv::FlvFileReader r;
    EXPECT_FALSE(r.Open("/nonexistent/file.flv"));
    EXPECT_EQ(errno, ENOENT);
    testsupport::TempDir dir;
    EXPECT_FALSE(r.Open(dir.path()));
    EXPECT_EQ(errno, EISDIR);
}

} // namespace
