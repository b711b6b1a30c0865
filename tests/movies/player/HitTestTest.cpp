// What the window asks before it drags or resizes itself.
#include "PlayerMovie.h"

namespace playertest {
namespace {

struct HitCase
{
    int x, y;
    int expected;
    const char* what;
};

using HitTestTest = PlayerMovie;

TEST_F(HitTestTest, AtTheDeclaredSize)
{
    const HitCase cases[] = {
        {100, 10, 1, "caption bar"},     {0, 0, 1, "caption corner"},
        {330, 27, 1, "caption edge"},    {319, 13, 0, "close button"},
        {302, 13, 0, "minimise button"}, {290, 13, 1, "beside them"},
        {320, 298, 2, "grip"},           {316, 293, 2, "grip corner"},
        {315, 298, 0, "left of grip"},   {160, 150, 0, "video"},
        {160, 290, 0, "play tools"},     {400, 10, 0, "outside"},
    };
    for (const HitCase& c : cases)
        EXPECT_EQ(ptInRect(c.x, c.y), c.expected) << c.what << " " << c.x << "," << c.y;
}

TEST_F(HitTestTest, TheGripAndButtonsFollowAStageResize)
{
    Resize(500, 400);
    const HitCase cases[] = {
        {490, 390, 2, "grip"},        {486, 386, 2, "grip corner"},    {320, 298, 0, "old grip"},
        {489, 13, 0, "close button"}, {472, 13, 0, "minimise button"}, {319, 13, 1, "old close"},
        {460, 13, 1, "caption"},      {250, 200, 0, "video"},
    };
    for (const HitCase& c : cases)
        EXPECT_EQ(ptInRect(c.x, c.y), c.expected) << c.what << " " << c.x << "," << c.y;
}

TEST_F(HitTestTest, NothingIsHitInFullScreen)
{
    Set("isFullScreen", "1");
    Resize(1280, 720);
    ResetLayout();
    const HitCase cases[] = {{100, 10, 0, "caption"},
                             {1270, 710, 0, "grip"},
                             {1266, 706, 0, "grip corner"},
                             {640, 360, 0, "video"},
                             {320, 298, 0, "old grip"}};
    for (const HitCase& c : cases)
        EXPECT_EQ(ptInRect(c.x, c.y), c.expected) << c.what;
    Set("isFullScreen", "0");
    Resize(330, 306);
    ResetLayout();
    EXPECT_EQ(ptInRect(100, 10), 1);
    EXPECT_EQ(ptInRect(320, 298), 2);
}

} // namespace
} // namespace playertest
