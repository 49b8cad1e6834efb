// The run's seed decides every generator handed out by the engine.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/core/Engine.h"

using namespace kestra;

namespace {

std::vector<unsigned> Draws(unsigned long long seed, unsigned long long salt) {
    Engine engine;
    engine.SetSeed(seed);
    auto g = engine.SeededGenerator<std::mt19937>(salt);
    std::vector<unsigned> out;
    for (int i = 0; i < 8; ++i) out.push_back(g());
    return out;
}

}  // namespace

TEST(EngineSeedTest, SameSeedAndPurposeGiveTheSameDraws) {
    EXPECT_EQ(Draws(9, 1), Draws(9, 1));
}

TEST(EngineSeedTest, AnotherSeedOrPurposeGivesOtherDraws) {
    EXPECT_NE(Draws(9, 1), Draws(10, 1));
    EXPECT_NE(Draws(9, 1), Draws(9, 2));
    // The high half of the seed counts too.
    EXPECT_NE(Draws(9, 1), Draws(9 + (1ull << 32), 1));
}
