#include "Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

namespace {

struct NumberCase
{
    double number;
    const char* text;
};

TEST(NumberToText, WritesNumbersAsAScriptEngineDoes)
{
    const double inf = std::numeric_limits<double>::infinity();
    const NumberCase cases[] = {
        {330, "330"},
        {68.42, "68.42"},
        {68.42105263157895, "68.42105263157895"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-2.5, "-2.5"},
        {0.0, "0"},
        {-0.0, "0"},
        {1000000, "1000000"},
        {1e20, "100000000000000000000"},
        {1e21, "1e+21"},
        {1.5e300, "1.5e+300"},
        {0.000001, "0.000001"},
        {1e-7, "1e-7"},
        {-1.25e-10, "-1.25e-10"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {inf, "Infinity"},
        {-inf, "-Infinity"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(flash::NumberToText(c.number), c.text) << c.text;
}

TEST(NumberToText, ReadsBackAsTheSameNumber)
{
    std::mt19937_64 random(12345);
    for (int i = 0; i < 20000; ++i) {
        double n = 0;
        do {
            const std::uint64_t bits = random();
            std::memcpy(&n, &bits, sizeof n);
        } while (!std::isfinite(n));
        const std::string text = flash::NumberToText(n);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), n == 0 ? 0.0 : n) << text;
    }
}

} // namespace
