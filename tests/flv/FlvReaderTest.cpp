// The file reader must read exactly what memory holds, mapped or buffered,
// whatever mix of small reads, skips within and beyond its buffer or chunk,
// and large reads; a mapped walk keeps only about a chunk in memory and
// survives its file shrinking.
#include "flv/container/FlvTagWalker.h"
#include "flv/facts/FlvInfo.h"
#include "flv/io/FlvByteSource.h"
#include "flv/io/FlvFileReader.h"
#include "flv/io/FlvMemorySource.h"
#include "flv/jobs/AudioExtraction.h"
#include "support/FfmpegFixture.h"
#include "support/FlvWriter.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

TEST(FlvFileReader, MatchesMemoryOverRandomOperations)
{
    // Larger than a chunk: smaller files are never mapped.
    const std::size_t size =
        flv::FlvFileReader::kMapChunk + 3 * flv::FlvFileReader::kBufferSize + 12345;
    testsupport::FlvWriter w(testsupport::FlvWriter::Empty{});
    w.Raw(testsupport::FlvWriter::Pattern(size, 7));
    testsupport::TempDir dir;
    ASSERT_TRUE(w.WriteFile(dir.File("bytes")));

    for (unsigned seed = 1; seed <= 40; ++seed) {
        const bool map = seed % 2 == 0;
        flv::FlvFileReader file(map);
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
            }
        }
        EXPECT_EQ(file.mapped(), map);
        EXPECT_FALSE(file.Failed());
    }
}

// Pages of this process mapped from files, in KiB.
long MappedFileKib()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0, shared = 0;
    statm >> size >> resident >> shared;
    return shared * (sysconf(_SC_PAGESIZE) / 1024);
}

// A walk of sparse headers across a large file, as the scan of large tags does.
std::size_t WalkHeaders(flv::FlvFileReader& file, std::size_t gap, long* peakKib)
{
    std::size_t headers = 0;
    for (std::uint64_t at = 0; at + 11 <= file.Size(); at += gap) {
        file.SeekTo(at);
        std::uint8_t copy[11];
        if (!file.View(11) && file.Read(copy, 11) != 11)
            break;
        ++headers;
        if (peakKib)
            *peakKib = std::max(*peakKib, MappedFileKib());
    }
    return headers;
}

TEST(FlvFileReader, MappedWalkKeepsAboutAChunkInMemory)
{
    const std::size_t size = 24 * flv::FlvFileReader::kMapChunk + 999;
    testsupport::TempDir dir;
    testsupport::FlvWriter w(testsupport::FlvWriter::Empty{});
    w.Raw(testsupport::FlvWriter::Pattern(size, 3));
    ASSERT_TRUE(w.WriteFile(dir.File("big")));
    flv::FlvFileReader file;
    ASSERT_TRUE(file.Open(dir.File("big")));
    ASSERT_TRUE(file.mapped());
    long before = MappedFileKib(), peak = before;
    EXPECT_EQ(WalkHeaders(file, 3000, &peak), (size - 11) / 3000 + 1);
    // The whole file would be 48 MiB; a chunk and what the kernel maps
    // around a fault is all that may stay.
    EXPECT_LT(peak - before, 4 * 1024) << "KiB";
    EXPECT_GT(peak - before, 0);
}

// H.264 pictures begin with bytes that are often zero (a composition time
// of 0, the high bytes of the first NAL unit's length): a walk viewing the
// first bytes of each picture, as the scan does, still asks the file's size
// about once a chunk, not once a picture.
TEST(FlvFileReader, ZerosAfterAViewDoNotMakeTheWalkAskTheSizeEachTag)
{
    testsupport::FlvWriter w;
    // Frame type and codec, NAL unit packet, composition time 0, then a NAL
    // unit of 4000 bytes behind its length: 00 00 0F A0.
    testsupport::FlvWriter::Bytes picture = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0F, 0xA0};
    picture.resize(4004, 0x65);
    const int pictures = 2000; // 8 MB: four chunks
    for (int k = 0; k < pictures; ++k)
        w.Video(static_cast<std::uint32_t>(k * 40), k % 50 ? 0x27 : 0x17, picture);
    testsupport::TempDir dir;
    ASSERT_TRUE(w.WriteFile(dir.File("avc.flv")));
    flv::FlvFileReader file;
    ASSERT_TRUE(file.Open(dir.File("avc.flv")));
    ASSERT_TRUE(file.mapped());
    flv::FlvTagWalker walker(file);
    ASSERT_TRUE(walker.Begin().accepted());
    flv::TagHeader tag;
    int seen = 0, viewed = 0;
    while (walker.Next(tag)) {
        ++seen;
        viewed += walker.ViewBody(5) != nullptr;
    }
    EXPECT_EQ(seen, pictures);
    EXPECT_EQ(viewed, pictures);
    EXPECT_LT(file.sizeQueries(), 20u);
    // Once a chunk it enters: a picture across a chunk's edge, whose body
    // is viewed after the PreviousTagSize beyond the edge, does not make it
    // ask again on each step over the edge.
    const std::uint64_t chunks =
        (w.size() + flv::FlvFileReader::kMapChunk - 1) / flv::FlvFileReader::kMapChunk;
    EXPECT_LE(file.sizeQueries(), chunks);
}

TEST(FlvFileReader, MappedFileThatShrinksEndsTheReadsWithoutACrash)
{
    const std::size_t size = 8 * flv::FlvFileReader::kMapChunk;
    testsupport::TempDir dir;
    testsupport::FlvWriter w(testsupport::FlvWriter::Empty{});
    w.Raw(testsupport::FlvWriter::Pattern(size, 4));
    ASSERT_TRUE(w.WriteFile(dir.File("shrinks")));
    flv::FlvFileReader file;
    ASSERT_TRUE(file.Open(dir.File("shrinks")));
    ASSERT_TRUE(file.mapped());
    const std::uint8_t* first = file.View(11);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(std::equal(first, first + 11, w.bytes().begin()));
    const std::size_t kept = 3 * flv::FlvFileReader::kMapChunk + 100;
    ASSERT_EQ(truncate(dir.File("shrinks").c_str(), static_cast<off_t>(kept)), 0);
    // Every header up to the new end is read; none past it is touched.
    EXPECT_EQ(WalkHeaders(file, 4096, nullptr), (kept - 11) / 4096 + 1);
    EXPECT_EQ(file.Size(), kept);
    file.SeekTo(kept - 5);
    std::uint8_t tail[11];
    EXPECT_EQ(file.Read(tail, sizeof tail), 5u);
    EXPECT_TRUE(std::equal(tail, tail + 5, w.bytes().begin() + kept - 5));
}

// Tag headers that begin just before, at and just after the edges of the
// chunks a mapped walk reads in: the scan and the copy of the file agree
// with those of the same bytes in memory.
TEST(FlvFileReader, HeadersAcrossChunkEdgesAreReadWhole)
{
    const std::size_t kBefore[] = {0, 1, 5, 10, 11, 12, 4096};
    testsupport::FlvWriter w;
    std::uint32_t ms = 0;
    for (std::size_t k = 0; k < std::size(kBefore); ++k) {
        std::size_t edge = (k + 1) * flv::FlvFileReader::kMapChunk - kBefore[k];
        std::size_t filler = edge - w.size() - 16; // header, video byte, PreviousTagSize
        w.Video(ms += 40, 0x12, testsupport::FlvWriter::Pattern(filler, static_cast<unsigned>(k)));
        ASSERT_EQ(w.size(), edge);
        w.Audio(ms += 40, 0x2F,
                testsupport::FlvWriter::Pattern(100 + k, 50 + static_cast<unsigned>(k)));
    }
    testsupport::TempDir dir;
    ASSERT_TRUE(w.WriteFile(dir.File("edges.flv")));

    flv::FlvInfo file, memory;
    ASSERT_TRUE(file.ScanFile(dir.File("edges.flv")).accepted());
    ASSERT_TRUE(memory.ScanBuffer(w.bytes().data(), w.size()).accepted());
    // The last audio packet lasts as long as the step to it.
    EXPECT_EQ(file.durationMs, ms + 80);
    EXPECT_EQ(file.durationMs, memory.durationMs);
    EXPECT_EQ(file.totalFrames, static_cast<std::int32_t>(std::size(kBefore)));
    EXPECT_EQ(file.totalFrames, memory.totalFrames);
    EXPECT_EQ(file.audioBitRate, memory.audioBitRate);
    EXPECT_EQ(file.videoBitRate, memory.videoBitRate);
    EXPECT_EQ(file.audioHeader, 0x2F);

    std::vector<std::uint8_t> expected;
    ASSERT_EQ(flv::ExtractMp3FromBuffer(w.bytes().data(), w.size(), expected).status,
              flv::JobStatus::Ok);
    ASSERT_TRUE(flv::ExtractMp3(dir.File("edges.flv"), dir.File("edges.mp3")).ok());
    std::ifstream out(dir.File("edges.mp3"), std::ios::binary);
    std::vector<std::uint8_t> got((std::istreambuf_iterator<char>(out)), {});
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
}

TEST(FlvFileReader, OpenFailsForMissingFilesAndFolders)
{
    flv::FlvFileReader r;
    EXPECT_FALSE(r.Open("/nonexistent/file.flv"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(r.refusal().status, flv::ScanStatus::CannotOpen);
    EXPECT_EQ(r.refusal().errorNumber, ENOENT);
    testsupport::TempDir dir;
    EXPECT_FALSE(r.Open(dir.path()));
    EXPECT_EQ(errno, EISDIR);
}

// Runs what may wait (for a FIFO's writer, say) on a thread; false when it
// is still waiting after 5 s, which fails the test instead of hanging it.
bool EndsAtOnce(const std::function<void()>& work, const std::string& fifo)
{
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    std::thread worker(std::move(task));
    bool ended = done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!ended) {
        // Give the FIFO a writer that closes at once, which lets it go.
        close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
        close(open(fifo.c_str(), O_RDWR | O_NONBLOCK));
    }
    worker.join();
    return ended;
}

TEST(FlvFileReader, OnlyRegularFilesAreReadAndNothingWaits)
{
    testsupport::TempDir dir;
    std::string fifo = dir.File("fifo.flv");
    std::string busy = dir.File("busy.flv");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(busy.c_str(), 0600), 0);
    // A FIFO with a writer that has written an FLV header.
    int writer = open(busy.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    testsupport::FlvWriter header;
    ASSERT_EQ(write(writer, header.bytes().data(), header.size()),
              static_cast<ssize_t>(header.size()));
    const struct
    {
        std::string path;
        flv::FileKind kind;
        const char* reason;
    } cases[] = {
        {fifo, flv::FileKind::Fifo, "not a regular file (a FIFO)"},
        {busy, flv::FileKind::Fifo, "not a regular file (a FIFO)"},
        {"/dev/zero", flv::FileKind::Device, "not a regular file (a device)"},
        {dir.path(), flv::FileKind::Directory, "not a regular file (a directory)"},
    };
    for (const auto& c : cases) {
        flv::ScanResult scan, probe;
        flv::JobResult extract;
        flv::FlvInfo info;
        EXPECT_TRUE(EndsAtOnce(
            [&] {
                scan = info.ScanFile(c.path);
                probe = flv::ProbeFirstAudio(c.path).scan;
                extract = flv::ExtractMp3(c.path, dir.File("out.mp3"));
            },
            fifo))
            << c.path;
        for (const flv::ScanResult& r : {scan, probe, extract.input}) {
            EXPECT_EQ(r.status, flv::ScanStatus::NotRegularFile) << c.path;
            EXPECT_EQ(r.kind, c.kind) << c.path;
            EXPECT_EQ(flv::ReasonText(r), c.reason);
        }
        EXPECT_EQ(info.Scan(c.path), 0);
        EXPECT_EQ(info.path, c.path);
        EXPECT_EQ(info.fileSize, 0);
        EXPECT_EQ(extract.status, flv::JobStatus::CannotOpenInput);
        EXPECT_EQ(flv::ReasonText(extract), c.reason);
        EXPECT_FALSE(std::filesystem::exists(dir.File("out.mp3")));
    }
    // Nothing was read from the FIFO.
    std::uint8_t back[64];
    EXPECT_EQ(read(writer, back, sizeof back), static_cast<ssize_t>(header.size()));
    close(writer);
}

} // namespace
