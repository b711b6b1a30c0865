// The stream test movie in a real control, with its commands recorded.
#pragma once

#include "MovieFixture.h"

#include "ExternalInterfaceXml.h"

#include <QWidget>

#include <string>
#include <utility>
#include <vector>

namespace runtimetest {

class StreamFixture : public MovieTest
{
protected:
    StreamFixture() : MovieTest(STREAM_MOVIE) {}

    void OnCommand(const std::string& command, const std::string& arguments) override
    {
        m_commands.emplace_back(command, arguments);
    }

    // Calls a callback with one string or number argument (or none).
    flash::Value Call(const std::string& name, const std::string& argument = {})
    {
        const std::string answer = m_control->CallFunction(
            "<invoke name=\"" + name + "\"><arguments>" + argument + "</arguments></invoke>");
        const auto value = flash::ParseValue(answer);
        EXPECT_TRUE(value) << answer;
        return value.value_or(flash::Value());
    }
    static std::string Text(const std::string& s)
    {
        std::string out;
        for (char c : s)
            out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : std::string(1, c);
        return "<string>" + out + "</string>";
    }
    static std::string Number(double n) { return "<number>" + std::to_string(n) + "</number>"; }
    double Time() { return Call("time").number; }

    // Whether a command with these arguments (all of them, when args is
    // empty) has arrived, waiting up to ms for it.
    bool WaitForCommand(const std::string& command, const std::string& args, int ms)
    {
        return ::WaitFor([&] { return Has(command, args); }, ms);
    }
    bool Has(const std::string& command, const std::string& args) const
    {
        for (const auto& [c, a] : m_commands)
            if (c == command && (args.empty() || a == args))
                return true;
        return false;
    }
    std::string ArgsOf(const std::string& command) const
    {
        for (const auto& [c, a] : m_commands)
            if (c == command)
                return a;
        return {};
    }

    std::vector<std::pair<std::string, std::string>> m_commands;
};

} // namespace runtimetest
