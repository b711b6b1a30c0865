// Metadata that would take the machine: a 16 MiB script tag of 16.7 million
// nulls, and a million keys, in files that play. The player keeps what it
// shows within bounds, stays under 200 MiB, and its window answers all the
// while, the Information window's Extend Info page included.
#include "PlayerWindow.h"

#include "platform/flash/protocol/Amf0Bombs.h"
#include "res/CommandIds.h"
#include "support/FfmpegFixture.h"
#include "support/FlvWriter.h"
#include "support/Process.h"
#include "windows/info/InfoDialog.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

using playertest::ShowPlayer;
using testsupport::FlvWriter;
using testsupport::Lines;

namespace {

std::uint32_t U24(const std::string& b, std::size_t at)
{
    return (std::uint32_t(std::uint8_t(b[at])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 1])) << 8) | std::uint8_t(b[at + 2]);
}

// An ffmpeg file that plays, with its own metadata swapped for `body`.
std::string PlayableWith(const testsupport::TempDir& dir, const std::string& name,
                         const std::string& body)
{
    const std::string media = dir.File("media.flv");
    if (!testsupport::RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=3",
                                 "-f", "lavfi", "-i", "sine=frequency=440:duration=3", "-c:v",
                                 "flv", "-c:a", "libmp3lame", "-ar", "44100", media})
             .ok())
        return {};
    const std::string bytes = testsupport::ReadFileBytes(media);
    FlvWriter out;
    out.Tag(18, 0, FlvWriter::Bytes(body.begin(), body.end()));
    for (std::size_t at = 13; at + 11 <= bytes.size();) {
        const std::size_t end = at + 11 + U24(bytes, at + 1) + 4;
        if (end > bytes.size())
            break;
        if ((bytes[at] & 0x1F) != 18)
            out.Raw(FlvWriter::Bytes(bytes.begin() + long(at), bytes.begin() + long(end)));
        at = end;
    }
    const std::string path = dir.File(name);
    return out.WriteFile(path) ? path : std::string();
}

// The window's own thread reading its scheduler's account: the time it ran
// and the time it waited, runnable, for a core (a busy machine's share).
struct ThreadTimes
{
    std::int64_t runNs = 0;
    std::int64_t queuedNs = 0;
};

std::optional<ThreadTimes> ReadThreadTimes()
{
    std::ifstream in("/proc/thread-self/schedstat");
    ThreadTimes t;
    if (!(in >> t.runNs >> t.queuedNs))
        return std::nullopt;
    return t;
}

// The longest time the event loop went without running a 10 ms timer, and
// the longest it was held there by this thread's own work or waiting: the
// same less the time it waited for a core, which only a loaded machine
// lengthens.
class StallWatch : public QObject
{
public:
    StallWatch()
    {
        m_clock.start();
        m_last = ReadThreadTimes();
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 ms = m_clock.restart();
            longest = std::max(longest, ms);
            const std::optional<ThreadTimes> now = ReadThreadTimes();
            const qint64 queued =
                now && m_last ? (now->queuedNs - m_last->queuedNs) / 1'000'000 : 0;
            m_last = now;
            longestHeld = std::max(longestHeld, ms - queued);
        });
        m_timer.start(10);
    }
    qint64 longest = 0;
    qint64 longestHeld = 0;

private:
    QElapsedTimer m_clock;
    QTimer m_timer;
    std::optional<ThreadTimes> m_last;
};

struct BombCase
{
    const char* name;
    amf0bytes::Bomb (*make)();
};

class PlayerMetadataBomb : public ::testing::TestWithParam<BombCase>
{
};

TEST_P(PlayerMetadataBomb, StaysWithinBoundsAndTheWindowAnswers)
{
    testsupport::TempDir dir;
    const amf0bytes::Bomb bomb = GetParam().make();
    const std::size_t entries = bomb.entries;
    const std::string file = PlayableWith(dir, std::string(GetParam().name) + ".flv", bomb.body);
    ASSERT_FALSE(file.empty());
    auto dialog = ShowPlayer();
    ASSERT_TRUE(dialog);

    StallWatch watch;
    ASSERT_TRUE(playertest::OpenAndWaitForPicture(*dialog, file));
    ASSERT_TRUE(WaitFor([&] { return !dialog->flvInfo().metaInfo.empty(); }));
    const std::vector<std::string> lines = Lines(dialog->flvInfo().metaInfo);
    ASSERT_EQ(lines.size(), 1001u);
    EXPECT_EQ(lines.back(), "(" + std::to_string(entries - 1000) + " more entries left out)");

    // The Information window with the metadata on its second page.
    bool extended = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* info = qobject_cast<InfoDialog*>(QApplication::activeModalWidget());
        if (!info || extended)
            return;
        extended = true;
        ClickItem(*info, QStringLiteral("ExtendInfoTab"));
        Settle(300);
        EXPECT_TRUE(ItemText(*info, QStringLiteral("ExtendTextField"))
                        .endsWith(QStringLiteral("more entries left out)\n")));
        info->reject();
    });
    poll.start(20);
    dialog->OnCommand(res::kCmdInformation);
    EXPECT_TRUE(extended);
    Settle(100);

    RecordProperty("longest_stall_ms", int(watch.longest));
    RecordProperty("longest_held_ms", int(watch.longestHeld));
    RecordProperty("peak_memory_mib", int(testsupport::PeakMemoryMiB()));
    // The old way of it held the window for minutes; a frame or two is the
    // aim. What a machine busy with other work adds is not the window's.
    EXPECT_LT(watch.longestHeld, 1000)
        << "ms without an event, " << watch.longest << " ms with the waits for a core";
#ifndef __SANITIZE_ADDRESS__
    // The program's budget; under the address sanitizer its shadow and the
    // freed memory it holds back count as well, so it is measured here only.
    EXPECT_LT(testsupport::PeakMemoryMiB(), 200);
#endif
}

INSTANTIATE_TEST_SUITE_P(Bombs, PlayerMetadataBomb,
                         ::testing::Values(BombCase{"nulls", &amf0bytes::Nulls16M},
                                           BombCase{"keys", &amf0bytes::MillionKeys}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
