// The movies' side of the contract, evaluated from its source, holds exactly
// the names and codes of the host's side: a name added, renamed or renumbered
// on one side only fails here.
#include "res/MovieContract.h"

#include <QFile>
#include <QJSEngine>
#include <QJSValueIterator>
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace {

QString Q(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Names that are their own keys: Variable.isFullScreen is "isFullScreen".
struct NameGroup
{
    const char* object;
    std::span<const std::string_view> names;
};
const NameGroup kNameGroups[] = {
    {"Variable", contract::var::kAll},
    {"Callback", contract::callback::kAll},
    {"Command", contract::command::kAll},
};

struct TextGroup
{
    const char* object;
    std::span<const contract::KeyedText> texts;
};
const TextGroup kTextGroups[] = {
    {"AppMessage", contract::kAppMessages},  {"VolumeStep", contract::kVolumeSteps},
    {"SpeedStep", contract::kSpeedSteps},    {"SubtitleList", contract::kSubtitleList},
    {"ChapterList", contract::kChapterList},
};

struct CodeGroup
{
    const char* object;
    std::span<const contract::KeyedCode> codes;
};
const CodeGroup kCodeGroups[] = {
    {"Playing", contract::kPlayingStates},        {"Zoom", contract::kZoomRates},
    {"Aspect", contract::kAspectRatios},          {"Drag", contract::kDragModes},
    {"SubtitleTrack", contract::kSubtitleTracks}, {"Clip", contract::kClipEnds},
};

using Keys = std::vector<std::string>;

Keys KeysOf(const QJSValue& object)
{
    Keys keys;
    for (QJSValueIterator it(object); it.hasNext();) {
        it.next();
        keys.push_back(it.name().toStdString());
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

Keys Sorted(Keys keys)
{
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::string_view KeyOf(std::string_view name)
{
    return name;
}
std::string_view KeyOf(const contract::KeyedText& entry)
{
    return entry.key;
}
std::string_view KeyOf(const contract::KeyedCode& entry)
{
    return entry.key;
}

class ContractTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile file(CONTRACT_JS);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << CONTRACT_JS;
        QString source = QString::fromUtf8(file.readAll());
        // A plain engine knows no QML pragmas.
        source.replace(".pragma library", "");
        const Keys builtIns = KeysOf(m_engine.globalObject());
        const QJSValue result = m_engine.evaluate(source, CONTRACT_JS);
        ASSERT_FALSE(result.isError()) << result.toString().toStdString();
        for (const std::string& name : KeysOf(m_engine.globalObject()))
            if (std::find(builtIns.begin(), builtIns.end(), name) == builtIns.end())
                m_declared.push_back(name);
    }
    QJSValue Group(const char* name) { return m_engine.globalObject().property(name); }

    // The group's object holds the entries' keys and nothing else; check
    // tests each key's value, told where it is for its messages.
    template <typename Entries, typename Check>
    void ExpectGroup(const char* group, const Entries& entries, Check check)
    {
        const QJSValue object = Group(group);
        Keys keys;
        for (const auto& entry : entries) {
            const std::string key(KeyOf(entry));
            keys.push_back(key);
            check(object.property(Q(key)), entry, std::string(group) + "." + key);
        }
        EXPECT_EQ(KeysOf(object), Sorted(keys)) << group;
    }

    QJSEngine m_engine;
    Keys m_declared; // what Contract.js declares, sorted
};

TEST_F(ContractTest, DeclaresTheHostsGroupsAndNothingElse)
{
    Keys expected{"PlayerWindowTitle"};
    for (const NameGroup& g : kNameGroups)
        expected.push_back(g.object);
    for (const TextGroup& g : kTextGroups)
        expected.push_back(g.object);
    for (const CodeGroup& g : kCodeGroups)
        expected.push_back(g.object);
    EXPECT_EQ(m_declared, Sorted(expected));
}

TEST_F(ContractTest, NamesAreTheHostsNames)
{
    for (const NameGroup& g : kNameGroups)
        ExpectGroup(g.object, g.names,
                    [](const QJSValue& value, std::string_view name, const std::string& where) {
                        EXPECT_TRUE(value.isString()) << where;
                        EXPECT_EQ(value.toString().toStdString(), name) << where;
                    });
}

TEST_F(ContractTest, TextsAreTheHostsTexts)
{
    for (const TextGroup& g : kTextGroups)
        ExpectGroup(
            g.object, g.texts,
            [](const QJSValue& value, const contract::KeyedText& entry, const std::string& where) {
                EXPECT_TRUE(value.isString()) << where;
                EXPECT_EQ(value.toString().toStdString(), entry.text) << where;
            });
}

TEST_F(ContractTest, CodesAreTheHostsCodes)
{
    for (const CodeGroup& g : kCodeGroups)
        ExpectGroup(
            g.object, g.codes,
            [](const QJSValue& value, const contract::KeyedCode& entry, const std::string& where) {
                EXPECT_TRUE(value.isNumber()) << where;
                EXPECT_EQ(value.toNumber(), entry.value) << where;
            });
}

TEST_F(ContractTest, PlayerWindowTitleIsTheHostsTitle)
{
    const QJSValue title = Group("PlayerWindowTitle");
    EXPECT_TRUE(title.isString());
    EXPECT_EQ(title.toString().toStdString(), contract::kPlayerWindowTitle);
}

} // namespace
