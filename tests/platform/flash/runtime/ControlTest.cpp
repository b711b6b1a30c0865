// The control's operations as the host sees them, on a small echo movie.
#include "MovieFixture.h"

#include "ExternalInterfaceXml.h"

#include <QThread>
#include <QWidget>

#include <utility>
#include <vector>

using flash::ControlError;
using runtimetest::MovieTest;
using runtimetest::NewControl;

namespace {

class ControlTest : public MovieTest
{
protected:
    ControlTest() : MovieTest(ECHO_MOVIE) {}

    void OnCommand(const std::string& command, const std::string& arguments) override
    {
        m_commands.emplace_back(command, arguments);
        m_threads.push_back(QThread::currentThread());
    }

    std::string Call(const std::string& name, const std::string& arguments)
    {
        return m_control->CallFunction("<invoke name=\"" + name +
                                       "\" returntype=\"xml\"><arguments>" + arguments +
                                       "</arguments></invoke>");
    }

    bool Received(const std::string& command)
    {
        for (const auto& [c, a] : m_commands)
            if (c == command)
                return true;
        return false;
    }

    std::vector<std::pair<std::string, std::string>> m_commands;
    std::vector<QThread*> m_threads;
};

TEST_F(ControlTest, FirstFrameHasRunWhenMovieReturns)
{
    EXPECT_EQ(m_control->GetVariable("firstFrame"), "done");
    // During the first frame the stage has the declared size.
    EXPECT_EQ(m_control->GetVariable("FlashWidth"), "320");
    EXPECT_EQ(m_control->GetVariable("FlashHeight"), "240");
    // A control nobody sized takes the movie's size.
    EXPECT_EQ(m_control->widget()->size(), QSize(320, 240));
}

TEST_F(ControlTest, VariablesReadAsTheHostExpects)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"PlayingState", "-1"},
        {"Ratio", "68.42105263157895"},
        {"neverSet", ""},
    };
    for (const auto& [name, text] : cases)
        EXPECT_EQ(m_control->GetVariable(name), text) << name;
}

TEST_F(ControlTest, SetVariableReachesScriptAndBindings)
{
    m_control->SetVariable("isFullScreen", "1");
    m_control->SetVariable("Caption", "a & b < \"c\" \\ \xc3\xbc");
    EXPECT_EQ(m_control->GetVariable("isFullScreen"), "1");
    EXPECT_EQ(Call("getRoot", "<string>isFullScreen</string>"), "<string>1</string>");
    EXPECT_EQ(Call("getRoot", "<string>Caption</string>"),
              "<string>a &amp; b &lt; \"c\" \\ \xc3\xbc</string>");
}

TEST_F(ControlTest, HostWritesUpdateBindingsAndRaiseValueChanged)
{
    m_control->SetVariable("Caption", "Tavrin");
    EXPECT_EQ(Call("caption", ""), "<string>Tavrin</string>");
    // The movie's own writes raise it too; the host's is among them.
    const auto hostWrite = [&] {
        for (const auto& [c, a] : m_commands)
            if (c == "changed" && a == "Caption=Tavrin")
                return true;
        return false;
    };
    EXPECT_TRUE(WaitFor(hostWrite, 2000));
}

TEST_F(ControlTest, TwoControlsKeepTheirMoviesApart)
{
    auto other = NewControl();
    ASSERT_TRUE(other);
    std::vector<std::string> otherCommands;
    QObject::connect(other.get(), &flash::Control::FSCommand,
                     [&](const std::string& c, const std::string&) { otherCommands.push_back(c); });
    other->setMovie(ECHO_MOVIE);
    m_control->SetVariable("Caption", "first");
    other->SetVariable("Caption", "second");
    EXPECT_EQ(m_control->GetVariable("Caption"), "first");
    EXPECT_EQ(other->GetVariable("Caption"), "second");
    Call("command", "<string>onlyFirst</string><string></string>");
    ASSERT_TRUE(WaitFor([&] { return Received("onlyFirst"); }, 2000));
    for (const std::string& c : otherCommands)
        EXPECT_NE(c, "onlyFirst");
    other.reset();
    EXPECT_EQ(Call("echo", "<number>7</number>"), "<number>7</number>");
}

TEST_F(ControlTest, EveryValueTypeCrossesBothWays)
{
    const std::vector<std::string> values = {
        "<number>330</number>",
        "<number>68.42</number>",
        "<number>-5</number>",
        "<string></string>",
        "<string>C:\\Videos\\a &amp; b &lt;c&gt; \"q\" \xd0\x96.flv</string>",
        "<true/>",
        "<false/>",
        "<null/>",
        "<undefined/>",
        "<array><property id=\"0\"><number>1</number></property>"
        "<property id=\"1\"><string>x</string></property></array>",
        "<object><property id=\"b\"><number>2</number></property>"
        "<property id=\"a\"><object><property id=\"z\"><null/></property></object></property>"
        "</object>",
    };
    for (const std::string& value : values) {
        const std::string answer = Call("echo", value);
        const auto expected = flash::ParseValue(value);
        ASSERT_TRUE(expected) << value;
        EXPECT_EQ(flash::ParseValue(answer), expected) << value << " -> " << answer;
    }
}

TEST_F(ControlTest, ArgumentsArriveAsScriptTypes)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<number>1</number>", "number"}, {"<string>1</string>", "string"},
        {"<true/>", "boolean"},           {"<null/>", "null"},
        {"<undefined/>", "undefined"},    {"<array></array>", "array"},
        {"<object></object>", "object"},
    };
    for (const auto& [value, type] : cases)
        EXPECT_EQ(Call("typeOf", value), "<string>" + type + "</string>") << value;
}

TEST_F(ControlTest, PathWithSpecialCharactersArrivesUnchanged)
{
    const std::string path = "/tmp/a&b<c>\"d\"\\e \xc3\xa9\xe2\x82\xac.flv";
    std::string escaped;
    for (char c : path)
        escaped += c == '&' ? "&amp;" : c == '<' ? "&lt;" : std::string(1, c);
    const auto answer = flash::ParseValue(Call("echo", "<string>" + escaped + "</string>"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->string, path);
}

TEST_F(ControlTest, NoResultAnswersUndefined)
{
    EXPECT_EQ(m_control->CallFunction("<invoke name=\"nothing\"></invoke>"), "<undefined/>");
}

TEST_F(ControlTest, FailuresThrow)
{
    const std::vector<std::string> requests = {
        "<invoke name=\"missing\"><arguments></arguments></invoke>",
        "<invoke name=\"fail\"></invoke>",
        "<invoke name=\"echo\"><arguments><string>unterminated</arguments></invoke>",
        "not xml at all",
    };
    for (const std::string& request : requests)
        EXPECT_THROW(m_control->CallFunction(request), ControlError) << request;
}

TEST_F(ControlTest, ScriptErrorTextReachesTheHost)
{
    try {
        m_control->CallFunction("<invoke name=\"fail\"></invoke>");
        FAIL() << "no throw";
    } catch (const ControlError& e) {
        EXPECT_NE(std::string(e.what()).find("broken on purpose"), std::string::npos);
    }
}

TEST_F(ControlTest, FSCommandArrivesOnTheUiThread)
{
    Call("command", "<string>SetZoom</string><string>410x306</string>");
    ASSERT_TRUE(WaitFor([&] { return Received("SetZoom"); }, 2000));
    for (QThread* thread : m_threads)
        EXPECT_EQ(thread, QCoreApplication::instance()->thread());
    EXPECT_TRUE(Received("loaded"));
    for (const auto& [c, a] : m_commands) {
        if (c == "SetZoom") {
            EXPECT_EQ(a, "410x306");
        }
    }
}

TEST_F(ControlTest, FrameClockAndResizeReachTheMovie)
{
    ASSERT_TRUE(WaitFor([&] { return Received("thirdFrame"); }, 2000));
    m_control->widget()->resize(400, 300);
    ASSERT_TRUE(WaitFor([&] { return Received("resized"); }, 2000));
    for (const auto& [c, a] : m_commands) {
        if (c == "resized") {
            EXPECT_EQ(a, "400x300");
        }
    }
}

TEST_F(ControlTest, VersionIsTen)
{
    EXPECT_EQ(static_cast<std::uint32_t>(m_control->FlashVersion()) >> 16, 10u);
}

TEST_F(ControlTest, WidgetDeletedBeforeTheControl)
{
    // A host window may delete its children, the control's widget among
    // them, before it releases the control itself.
    QWidget window;
    m_control->widget()->setParent(&window);
    Call("echo", "<string>x</string>");
    delete m_control->widget();
    EXPECT_EQ(m_control->widget(), nullptr);
    EXPECT_THROW(Call("echo", "<string>x</string>"), ControlError);
    EXPECT_THROW(m_control->setMovie(ECHO_MOVIE), ControlError);
    m_control.reset();
}

TEST(ControlLoadTest, BadMoviesThrowWithTheReason)
{
    auto control = NewControl();
    ASSERT_TRUE(control);
    EXPECT_THROW(control->GetVariable("x"), ControlError);
    EXPECT_THROW(control->CallFunction("<invoke name=\"echo\"></invoke>"), ControlError);
    EXPECT_THROW(control->setMovie("/nonexistent/movie.swf"), ControlError);
    EXPECT_THROW(control->setMovie(ECHO_SOURCE), ControlError); // QML text, not a bundle
    try {
        control->setMovie(BROKEN_MOVIE);
        FAIL() << "no throw";
    } catch (const ControlError& e) {
        EXPECT_NE(std::string(e.what()).find("colour"), std::string::npos) << e.what();
    }
    // A good movie still loads after the failures, and again over itself.
    control->setMovie(ECHO_MOVIE);
    control->setMovie(ECHO_MOVIE);
    EXPECT_EQ(control->GetVariable("firstFrame"), "done");
}

} // namespace
