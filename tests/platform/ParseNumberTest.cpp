/*
 * Runs ParseDouble over a table of accepted and refused texts, checking both the returned flag and
 * what happens to the output value.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/ParseNumber.h"

namespace kestra {

TEST(ParseDouble, ReadsWhatFromCharsReadsAndNothingElse) {
    struct Case {
        std::string text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"0", true, 0},      {"180", true, 180},  {"-2.5", true, -2.5}, {"1e3", true, 1000},
        {".5", true, 0.5},   {"", false, 0},      {"+1", false, 0},     {" 1", false, 0},
        {"1 ", false, 0},    {"0x10", false, 0},  {"inf", false, 0},    {"nan", false, 0},
        {"1e999", false, 0}, {"1.2.3", false, 0}, {"12s", false, 0},    {"-", false, 0},
    };
    for (const Case& c : cases) {
        // 42 appears nowhere in the table, so a refused text that overwrote the output, even with
        // 0, would show.
        double out = 42;
        EXPECT_EQ(ParseDouble(c.text, out), c.ok) << "'" << c.text << "'";
        EXPECT_DOUBLE_EQ(out, c.ok ? c.value : 42) << "'" << c.text << "': a refused text leaves the value";
    }
}

}  // namespace kestra
