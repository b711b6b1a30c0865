#include "res/MovieResource.h"
#include "res/ProgramIcon.h"
#include "res/ResourceIds.h"
#include "res/VersionBlock.h"
#include "res/WindowTemplates.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <fstream>

TEST(SwfResource, HoldsEachBuiltBundleByteForByte)
{
    struct Case
    {
        int id;
        const char* bundle;
    };
    const Case cases[] = {
        {res::kMovieAbout, ABOUT_BUNDLE},
        {res::kMoviePlayer, PLAYER_BUNDLE},
        {res::kMovieInfo, INFO_BUNDLE},
    };
    for (const Case& c : cases) {
        std::optional<QByteArray> movie = res::FindSwfResource(c.id);
        ASSERT_TRUE(movie) << c.id;
        QFile built(QString::fromUtf8(c.bundle));
        ASSERT_TRUE(built.open(QIODevice::ReadOnly)) << c.bundle;
        EXPECT_EQ(*movie, built.readAll()) << c.id;
    }
    EXPECT_FALSE(res::FindSwfResource(104));
    EXPECT_FALSE(res::FindSwfResource(108));
}

TEST(VersionBlock, AnswersThePlatformsLookups)
{
    const res::VersionBlock& block = res::ProgramVersionBlock();
    ASSERT_TRUE(block.Query("\\"));
    std::optional<std::string_view> translation = block.Query("\\VarFileInfo\\Translation");
    ASSERT_TRUE(translation);
    EXPECT_EQ(*translation, std::string_view("\x09\x04\xE4\x04", 4));

    struct Case
    {
        const char* path;
        const char* value; // null: not found
    };
    const Case cases[] = {
        {"\\StringFileInfo\\040904e4\\ProductName", "Tavrin ZAZ Uzeraz"},
        {"\\StringFileInfo\\040904e4\\ProductVersion", "1, 1, 0, 0"},
        {"\\StringFileInfo\\040904e4\\PrivateBuild", "80204"},
        {"\\STRINGFILEINFO\\040904E4\\productname", "Tavrin ZAZ Uzeraz"},
        {"\\StringFileInfo\\04e40409\\ProductName", nullptr},
        {"\\StringFileInfo\\040904e4\\Comments", nullptr},
        {"ProductName", nullptr},
    };
    for (const Case& c : cases) {
        std::optional<std::string_view> value = block.Query(c.path);
        if (c.value) {
            ASSERT_TRUE(value) << c.path;
            EXPECT_EQ(*value, c.value) << c.path;
        } else {
            EXPECT_FALSE(value) << c.path;
        }
    }
}

TEST(VersionBlock, FixedPartCarriesTheProjectVersion)
{
    std::string_view fixed = *res::ProgramVersionBlock().Query("\\");
    ASSERT_EQ(fixed.size(), 16u);
    auto le32 = [&](int at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(fixed[std::size_t(at + i)]);
        return v;
    };
    EXPECT_EQ(le32(0), 0xFEEF04BDu);
    EXPECT_EQ(le32(8), 0x00010001u);
    EXPECT_EQ(le32(12), 0x00000000u);
}

TEST(WindowTemplates, CaptionsAndPixelSizes)
{
    struct Case
    {
        int id;
        const char* caption;
        int width, height;
    };
    const Case cases[] = {
        {102, "Tavrin ZAZ Uzeraz", 447, 342},
        {103, "", 331, 211},
        {104, "", 285, 326},
    };
    for (const Case& c : cases) {
        const res::WindowTemplate* t = res::FindWindowTemplate(c.id);
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t->caption, c.caption);
        EXPECT_EQ(t->Width(), c.width) << c.id;
        EXPECT_EQ(t->Height(), c.height) << c.id;
    }
    EXPECT_EQ(res::FindWindowTemplate(105), nullptr);
}

TEST(ProgramIcon, EverySizeIsRenderedFromTheDrawing)
{
    int argc = 1;
    char name[] = "res_tests";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    EXPECT_TRUE(QFile::exists(":/icons/uzeraz.svg"));
    for (int size : {16, 32, 48, 64, 128, 256}) {
        QImage image(QStringLiteral(":/icons/uzeraz-%1.png").arg(size));
        ASSERT_FALSE(image.isNull()) << size;
        EXPECT_EQ(image.size(), QSize(size, size));
        // Transparent corners, an opaque middle.
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << size;
        EXPECT_EQ(image.pixelColor(size / 2, size / 2).alpha(), 255) << size;
    }
    EXPECT_EQ(res::ProgramIcon().availableSizes().size(), 6);
}
