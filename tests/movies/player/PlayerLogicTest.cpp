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

} // namespace
} // namespace playertest
