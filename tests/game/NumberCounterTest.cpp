// The counting label: the steps it shows counting up and down, a write during a count, and the
// number format.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "ScriptingFixture.h"
#include "game/tutorial/NumberCounter.h"
#include "platform/ui/Text.h"

namespace kestra::test {
namespace {

using ::testing::ElementsAreArray;

// The texts of a count from `from` by `step`, ending exactly at `to`.
std::vector<std::string> Sequence(int from, int to, int step) {
    std::vector<std::string> out;
    for (int v = from; step > 0 ? v < to : v > to; v += step) out.push_back(std::to_string(v));
    out.push_back(std::to_string(to));
    return out;
}

class NumberCounterTest : public ScriptingFixture {
  protected:
    void SetUp() override {
        ScriptingFixture::SetUp();
        GameObject* o = world().CreateObject("Coins");
        label = o->AddComponent<Text>();
        counter = o->AddComponent<NumberCounter>();
    }
    // Every text the label shows, one per frame, until it settles.
    std::vector<std::string> Shown(int frames) {
        std::vector<std::string> out{label->text};
        for (int i = 0; i < frames; ++i) {
            Frames(1, 1.0 / 30);
            if (out.back() != label->text) out.push_back(label->text);
        }
        return out;
    }
    Text* label = nullptr;
    NumberCounter* counter = nullptr;
};

struct CountCase {
    const char* title;
    int from, to;
    std::vector<std::string> shown;
};
class Counts : public NumberCounterTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(Counts, StepByTheDifferenceOverThirtyStepsShowingTheFirstAtOnce) {
    const CountCase& c = GetParam();
    counter->SetValue(c.from);
    Shown(40);
    label->SetText("before");
    counter->SetValue(c.to);
    EXPECT_EQ(counter->Value(), c.to);
    EXPECT_THAT(Shown(40), ElementsAreArray(c.shown));
}
INSTANTIATE_TEST_SUITE_P(Steps, Counts,
                         ::testing::Values(CountCase{"UpByFour", 0, 100, Sequence(4, 100, 4)},
                                           CountCase{"DownByTwo", 100, 40, Sequence(98, 40, -2)},
                                           CountCase{"EqualLeavesTheText", 7, 7, {"before"}}),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(NumberCounterTest, AWriteDuringACountStopsItAndCountsFromThePreviousWrite) {
    counter->SetValue(100);
    Frames(3, 1.0 / 30);
    counter->SetValue(40);  // counts from 100, not from what was shown
    EXPECT_EQ(label->text, "98");
    Shown(40);
    EXPECT_EQ(label->text, "40");
}

TEST_F(NumberCounterTest, GroupsThousandsInTheDefaultFormat) {
    EXPECT_EQ(counter->Format(1234567), "1,234,567");
    EXPECT_EQ(counter->Format(-1500), "-1,500");
    EXPECT_EQ(counter->Format(999), "999");
    counter->NumberFormat = "D";
    EXPECT_EQ(counter->Format(1234), "1234");
}

}  // namespace
}  // namespace kestra::test
