// Volume steps, the slider's mapping and muting.
#include "PlayerMovie.h"

#include <QQuickItem>

namespace playertest {
namespace {

using VolumeTest = PlayerMovie;

QObject* SoundOf(QQuickItem* root)
{
    return root->findChild<QObject*>("snd");
}

TEST_F(VolumeTest, StepsAndSetsClampedToTheScale)
{
    struct Case
    {
        int start;
        const char* step; // nullptr: set the number instead
        int number;
        double expected;
    };
    const Case cases[] = {
        {95, "+", 0, 100},     {3, "-", 0, 0},        {50, "+", 0, 60},   {50, "-", 0, 40},
        {68, "=", 0, 68},      {0, "-", 0, 0},        {100, "+", 0, 100}, {40, nullptr, 150, 100},
        {40, nullptr, -20, 0}, {40, nullptr, 73, 73}, {12, "x", 0, 12},
    };
    for (const Case& c : cases) {
        VolumeChanging(c.start);
        std::string answer = c.step ? VolumeChanging(c.step) : VolumeChanging(c.number);
        EXPECT_NEAR(ValueAnswerAsDouble(answer), c.expected, 1e-6)
            << c.start << " " << (c.step ? c.step : std::to_string(c.number)) << " " << answer;
        EXPECT_NEAR(SoundOf(m_root)->property("volume").toDouble(), c.expected, 1e-6);
    }
}

// The window saves the volume that "=" answers; read as it reads it, a volume
// put on the slider comes back whole.
TEST_F(VolumeTest, TheQueryAnswersEveryWholeVolumeUnchanged)
{
    for (int v = 0; v <= 100; ++v) {
        VolumeChanging(v);
        EXPECT_EQ(ReadValueAnswer(VolumeChanging("=")), v);
    }
}

TEST_F(VolumeTest, TheSliderMapsItsKnobLinearly)
{
    QQuickItem* knob = Item("VolumeBar");
    ASSERT_TRUE(knob);
    const std::pair<int, double> cases[] = {{0, -38}, {50, -19}, {100, 0}, {25, -28.5}};
    for (auto [volume, x] : cases) {
        VolumeChanging(volume);
        EXPECT_NEAR(knob->x(), x, 1e-9) << volume;
    }
    // A press on the slider puts the knob under the pointer: 12 pixels from
    // the track's left end is x = -26, volume (38 - 26) * 100 / 38.
    QQuickItem* slider = Item("MCVolume");
    QPointF p = slider->mapToScene(QPointF(12, slider->height() / 2));
    MouseMove(p);
    MousePress(p);
    MouseRelease(p);
    EXPECT_NEAR(knob->x(), -26, 1e-9);
    std::string answer = VolumeChanging("=");
    EXPECT_NEAR(ValueAnswerAsDouble(answer), 12 * 100.0 / 38, 1e-6);
    EXPECT_EQ(ReadValueAnswer(answer), 31);
    EXPECT_NEAR(SoundOf(m_root)->property("volume").toDouble(), 12 * 100.0 / 38, 1e-6);
}

TEST_F(VolumeTest, MutingTwiceRestoresTheSound)
{
    VolumeChanging(70);
    Mute();
    EXPECT_EQ(Get("isMuting"), "true");
    EXPECT_EQ(SoundOf(m_root)->property("volume").toDouble(), 0);
    EXPECT_EQ(Item("MuteBut")->property("muted").toBool(), true);
    // The slider keeps its value while muted.
    EXPECT_EQ(ReadValueAnswer(VolumeChanging("=")), 70);
    EXPECT_EQ(SoundOf(m_root)->property("volume").toDouble(), 0);
    Mute();
    EXPECT_EQ(Get("isMuting"), "false");
    EXPECT_NEAR(SoundOf(m_root)->property("volume").toDouble(), 70, 1e-6);
    EXPECT_EQ(Item("MuteBut")->property("muted").toBool(), false);
}

TEST_F(VolumeTest, TheMuteButtonToggles)
{
    VolumeChanging(40);
    Click(CentreOf("MuteBut"));
    EXPECT_EQ(Get("isMuting"), "true");
    Click(CentreOf("MuteBut"));
    EXPECT_EQ(Get("isMuting"), "false");
    EXPECT_NEAR(SoundOf(m_root)->property("volume").toDouble(), 40, 1e-6);
}

} // namespace
} // namespace playertest
