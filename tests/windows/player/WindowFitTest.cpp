// Where a zoomed window goes: scaled to fit the available area with the
// picture's shape kept, never below the minimum, and moved fully on screen.
#include "windows/player/WindowFit.h"

#include <gtest/gtest.h>

namespace {

struct FitCase
{
    const char* what;
    QSize requested;
    QPoint centre;
    QRect available;
    QRect expected;
};

const QSize kChrome(10, 66);
const QSize kMinimum(330, 306);
const QRect kScreen(0, 0, 1280, 800);

TEST(WindowFit, KeepsThePictureShapeAndTheWholeWindowOnTheAvailableArea)
{
    const FitCase cases[] = {
        {"a 640x360 file at 100 % fits as it is",
         {650, 426},
         {640, 400},
         kScreen,
         {315, 187, 650, 426}},
        {"a 1920x1080 file at 100 % takes the largest 16:9 picture that fits",
         {1930, 1146},
         {640, 400},
         kScreen,
         {0, 10, 1280, 780}},
        {"a 640x360 file at 200 % is too wide by ten pixels",
         {1290, 786},
         {640, 400},
         kScreen,
         {0, 10, 1280, 780}},
        {"a portrait picture is bound by the height",
         {730, 1346},
         {640, 400},
         kScreen,
         {429, 0, 422, 800}},
        {"a window that fits but reaches past the top left is moved in",
         {650, 426},
         {100, 100},
         kScreen,
         {0, 0, 650, 426}},
        {"and past the bottom right", {650, 426}, {1200, 780}, kScreen, {630, 374, 650, 426}},
        {"a panel at the top takes its share",
         {1930, 1146},
         {640, 400},
         {0, 30, 1280, 770},
         {10, 30, 1261, 770}},
        {"on a second screen to the right",
         {650, 426},
         {1300, 100},
         {1280, 0, 1024, 768},
         {1280, 0, 650, 426}},
        {"a request below the minimum takes the minimum",
         {200, 100},
         {640, 400},
         kScreen,
         {475, 247, 330, 306}},
        {"a request without a picture is only raised and moved",
         {0, 500},
         {640, 400},
         kScreen,
         {475, 150, 330, 500}},
        {"a screen smaller than the minimum shows the top left",
         {650, 426},
         {150, 100},
         {0, 0, 300, 200},
         {0, 0, 330, 306}},
    };
    for (const FitCase& c : cases) {
        EXPECT_EQ(FitZoomRect(c.requested, kChrome, kMinimum, c.centre, c.available), c.expected)
            << c.what;
    }
}

TEST(WindowFit, AFittedPictureKeepsItsAspectToAPixel)
{
    // Video sizes as the movie's 100 % and 200 % requests carry them.
    const QSize pictures[] = {{1920, 1080}, {1280, 720}, {720, 576}, {768, 576},
                              {3840, 2160}, {720, 1280}, {1000, 300}};
    for (QSize picture : pictures) {
        for (int factor : {1, 2}) {
            const QSize requested = picture * factor + kChrome;
            const QRect r = FitZoomRect(requested, kChrome, kMinimum, {640, 400}, kScreen);
            EXPECT_TRUE(kScreen.contains(r)) << picture.width() << "x" << picture.height();
            const QSize shown = r.size() - kChrome;
            const double wanted = double(picture.width()) / picture.height();
            // One pixel of rounding on the shorter side at most.
            EXPECT_NEAR(shown.width(), shown.height() * wanted, std::max(1.0, wanted))
                << picture.width() << "x" << picture.height() << " shown " << shown.width() << "x"
                << shown.height();
        }
    }
}

} // namespace
