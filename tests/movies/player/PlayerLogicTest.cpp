// The movie's pure computations, read from its source and run in a script
// engine, for the cases the whole movie cannot reach easily.
#include <QFile>
#include <QJSEngine>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

namespace playertest {
namespace {

class PlayerLogicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The contract's names become globals, reached as Contract.Name too.
        ASSERT_NO_FATAL_FAILURE(Evaluate(CONTRACT_JS));
        m_engine.globalObject().setProperty("Contract", m_engine.globalObject());
        ASSERT_NO_FATAL_FAILURE(Evaluate(PLAYER_LOGIC));
    }
    void Evaluate(const char* path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path;
        QString source = QString::fromUtf8(file.readAll());
        // A plain engine knows no QML pragmas or imports.
        source.replace(".pragma library", "");
        source.replace(QRegularExpression(QStringLiteral("^\\.import .*$"),
                                          QRegularExpression::MultilineOption),
                       QString());
        QJSValue result = m_engine.evaluate(source, path);
        ASSERT_FALSE(result.isError()) << result.toString().toStdString();
    }
    QJSValue Call(const char* name, const QJSValueList& args)
    {
        QJSValue result = m_engine.globalObject().property(name).call(args);
        EXPECT_FALSE(result.isError()) << result.toString().toStdString();
        return result;
    }
    QJSEngine m_engine;
};

TEST_F(PlayerLogicTest, Time2StrWritesMinutesAndRoundedSeconds)
{
    const std::pair<double, const char*> cases[] = {
        {0, "00:00"},     {0.49, "00:00"},  {0.5, "00:01"},    {9.4, "00:09"},   {59.4, "00:59"},
        {59.5, "01:00"},  {59.7, "01:00"},  {60, "01:00"},     {119.6, "02:00"}, {187, "03:07"},
        {187.2, "03:07"}, {599.9, "10:00"}, {3599.6, "60:00"}, {6000, "100:00"},
    };
    for (auto [seconds, text] : cases)
        EXPECT_EQ(Call("time2Str", {seconds}).toString().toStdString(), text) << seconds;
}

TEST_F(PlayerLogicTest, TheVolumeKnobRoundTripsEveryWholeVolume)
{
    for (int v = 0; v <= 100; ++v) {
        double x = Call("volumeToKnob", {v}).toNumber();
        EXPECT_GE(x, -38);
        EXPECT_LE(x, 0);
        EXPECT_EQ(Call("knobToVolume", {x}).toNumber(), v);
    }
    EXPECT_NEAR(Call("knobToVolume", {-12}).toNumber(), 68.421052632, 1e-9);
}

TEST_F(PlayerLogicTest, TheFullScreenBarGrowsWithTheScreen)
{
    // The window's 320 on small screens, 60 % of a large one, and always a
    // margin at the sides.
    const std::pair<int, int> cases[] = {
        {330, 320}, {400, 320}, {640, 384}, {1024, 614}, {1920, 1152}, {3840, 2304}, {300, 300},
    };
    for (auto [screen, width] : cases)
        EXPECT_EQ(Call("fullScreenToolsWidth", {screen}).toInt(), width) << screen;
    const QJSValue l = Call("layout", {1920, 1080, true, 1, 640, 360, 27, 39});
    EXPECT_EQ(l.property("tools").property("width").toInt(), 1152);
    EXPECT_EQ(l.property("tools").property("x").toInt(), 384);
    EXPECT_EQ(l.property("tools").property("progressWidth").toInt(), 1102);
}

TEST_F(PlayerLogicTest, TheLoopKeyGoesAThenBThenOff)
{
    struct Case
    {
        double a, b, t;
        double nextA, nextB;
    };
    const Case cases[] = {
        {-1, -1, 4, 4, -1},   // the first press sets A
        {4, -1, 9, 4, 9},     // the second sets B
        {9, -1, 4, 4, 9},     // a B before A: the two change places
        {4, -1, 4.02, 4, -1}, // a B at A is no loop yet
        {4, 9, 6, -1, -1},    // the third clears
    };
    for (const Case& c : cases) {
        const QJSValue next = Call("loopStep", {c.a, c.b, c.t});
        EXPECT_EQ(next.property("a").toNumber(), c.nextA) << c.a << " " << c.b << " " << c.t;
        EXPECT_EQ(next.property("b").toNumber(), c.nextB) << c.a << " " << c.b << " " << c.t;
    }
    EXPECT_EQ(Call("loopText", {4, 9}).toString().toStdString(), "Loop 00:04 - 00:09");
    EXPECT_EQ(Call("loopText", {-1, -1}).toString().toStdString(), "Loop off");
}

TEST_F(PlayerLogicTest, SubtitleTracksAreNamedByTitleFileOrKind)
{
    struct Case
    {
        const char* json;
        const char* label;
    };
    const Case cases[] = {
        {R"({"id":1,"title":"Director","lang":"en","codec":"subrip","file":""})", "Director (en)"},
        {R"({"id":2,"title":"","lang":"","codec":"subrip","file":"/films/clip.en.srt"})",
         "clip.en.srt"},
        {R"({"id":3,"title":"","lang":"","codec":"text","file":""})", "Captions in the file"},
        {R"({"id":4,"title":"","lang":"de","codec":"ass","file":""})", "Subtitles 4 (de)"},
    };
    for (const Case& c : cases) {
        const QJSValue track = m_engine.evaluate(QStringLiteral("(%1)").arg(c.json));
        EXPECT_EQ(Call("subtitleLabel", {track}).toString().toStdString(), c.label) << c.json;
    }
    // The menu's lines: id, shown or not, name; a tab in a title is no separator.
    const QJSValue tracks = m_engine.evaluate(
        QStringLiteral(R"([{"id":1,"title":"a	b","codec":"subrip"},{"id":2,"file":"x.srt"}])"));
    EXPECT_EQ(Call("subtitleList", {tracks, 2}).toString().toStdString(), "1\t0\ta b\n2\t1\tx.srt");
}

TEST_F(PlayerLogicTest, MessagesSayWhatAndWhere)
{
    struct Case
    {
        const char* function;
        QJSValueList args;
        const char* text;
    };
    const Case cases[] = {
        {"subtitleDelayText", {0.1}, "Subtitle delay 0.1 s"},
        {"subtitleDelayText", {-0.30000000000000004}, "Subtitle delay -0.3 s"},
        {"subtitleDelayText", {1e-17}, "Subtitle delay 0 s"},
        {"screenshotText",
         {"/home/u/Pictures/clip 00-00-01.000.png"},
         "Screenshot saved: clip 00-00-01.000.png in /home/u/Pictures"},
        {"zoomMessage", {3}, "Zoom 50%"},
        {"zoomMessage", {1}, "Zoom 100%"},
        {"zoomMessage", {2}, "Zoom 200%"},
        {"audioDescription", {"mp3", 44100, 2}, "MP3, 44.1 kHz, stereo"},
        {"audioDescription", {"aac", 22050, 1}, "AAC, 22.1 kHz, mono"},
        {"audioDescription", {"pcm_s16le", 0, 6}, "PCM_S16LE, 6 channels"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Call(c.function, c.args).toString().toStdString(), c.text) << c.function;
}

TEST_F(PlayerLogicTest, TheMeterSpansSixtyDecibels)
{
    const struct
    {
        double db;
        double share;
    } cases[] = {{0, 1}, {-30, 0.5}, {-60, 0}, {-100, 0}, {-6, 0.9}, {3, 1}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Call("meterShare", {c.db}).toNumber(), c.share) << c.db;
    EXPECT_EQ(Call("meterShare", {QJSValue(QJSValue::UndefinedValue)}).toNumber(), 0);
    const QJSValue stereo =
        m_engine.evaluate(QStringLiteral("[{peak:-18.4,rms:-21.5},{peak:-100,rms:-100}]"));
    EXPECT_EQ(Call("levelsText", {stereo}).toString().toStdString(), "-18,-100");
    EXPECT_EQ(
        Call("levelsText", {m_engine.evaluate(QStringLiteral("[]"))}).toString().toStdString(), "");
}

} // namespace
} // namespace playertest
