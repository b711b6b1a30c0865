// What a movie cannot reach: the network, and addresses other than web pages.
#include "MovieFixture.h"

#include <QCursor>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWidget>

#include <string>
#include <vector>

using runtimetest::MovieTest;

namespace {

class IsolationTest : public MovieTest
{
protected:
    IsolationTest() : MovieTest(ECHO_MOVIE) {}

    void OnCommand(const std::string& command, const std::string& arguments) override
    {
        if (command == "fetched" || command == "image")
            m_result = command + " " + arguments;
    }

    std::string Call(const std::string& name, const std::string& argument)
    {
        return m_control->CallFunction("<invoke name=\"" + name + "\"><arguments>" + argument +
                                       "</arguments></invoke>");
    }

    std::string m_result;
};

TEST_F(IsolationTest, NetworkRequestsNeverLeave)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        ++connections;
        delete server.nextPendingConnection();
    });
    const std::string url = "http://127.0.0.1:" + std::to_string(server.serverPort()) + "/x.png";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"fetch", "fetched 0"},
        {"loadImage", "image error"},
    };
    for (const auto& [callback, result] : cases) {
        m_result.clear();
        Call(callback, "<string>" + url + "</string>");
        EXPECT_TRUE(WaitFor([&] { return !m_result.empty(); }, 3000)) << callback;
        EXPECT_EQ(m_result, result) << callback;
    }
    Settle(100);
    EXPECT_EQ(connections, 0);
}

TEST_F(IsolationTest, OnlyWebAddressesOpen)
{
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/a",
                            "/usr/bin/xterm", "mailto:a@example.com", "http://"})
        EXPECT_EQ(Call("openLink", std::string("<string>") + url + "</string>"), "<false/>") << url;
}

TEST_F(IsolationTest, MouseHidesAndShowsThePointer)
{
    EXPECT_EQ(Call("mouse", "<false/>"), "<false/>");
    EXPECT_EQ(m_control->widget()->cursor().shape(), Qt::BlankCursor);
    EXPECT_EQ(Call("mouse", "<true/>"), "<true/>");
    EXPECT_NE(m_control->widget()->cursor().shape(), Qt::BlankCursor);
}

} // namespace
