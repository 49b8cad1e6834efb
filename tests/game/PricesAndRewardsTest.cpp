// Prices and rewards in content are amounts: a negative one, or one past the int range, is
// refused when the content loads, with one error naming the file, the object and the field,
// instead of being negated into a gift (or undefined behaviour) when the player buys.
#include <gmock/gmock.h>

#include <string>

#include "platform/content/Validator.h"
#include "support/GameFixture.h"

namespace kestra::test {
namespace {

using ::testing::HasSubstr;

struct Case {
    const char* what;
    std::string component;  // one component of object 'Shop', holding the amount `value`
    const char* field;      // as the error names it
};

std::string Scene(const std::string& component) {
    return R"({"objects":[{"name":"Shop","components":[)" + component + "]}]}";
}

// Content the test writes and validates; no engine runs.
class PricesAndRewards : public GameFixture {
  protected:
    PricesAndRewards() : GameFixture(TestContent::Written, "none", false) {}
};

TEST_F(PricesAndRewards, ANegativeOrOverflowingAmountIsRefusedAtLoad) {
    Write("settings.json", R"({"startScene":"S"})");
    const auto cases = [](const std::string& v) {
        return std::vector<Case>{
            {"a store price",
             R"({"type":"Kestra_StoreManager","VirtualItems":[{"CurrencyAmount":)" + v + "}]}",
             "Kestra_StoreManager.VirtualItems[0].CurrencyAmount"},
            {"a store quantity",
             R"({"type":"Kestra_StoreManager","VirtualItems":[{},{"AmountToGive":)" + v + "}]}",
             "Kestra_StoreManager.VirtualItems[1].AmountToGive"},
            {"a character's price",
             R"({"type":"Kestra_PlayerSelection","Players":[{"conditions":[{"requiredType":"Coins","amount":)" +
                 v + "}]}]}",
             "Kestra_PlayerSelection.Players[0].conditions[0].amount"},
            {"a rewarded video's reward",
             R"({"type":"Kestra_RewardedItems","inventoryRewards":[{"amount":)" + v + "}]}",
             "Kestra_RewardedItems.inventoryRewards[0].amount"},
            {"a daily reward", R"({"type":"RewardsDatabase","rewards":[{"amount":)" + v + "}]}",
             "RewardsDatabase.rewards[0].amount"},
            {"a level's reward band",
             R"({"type":"Kestra_GameController","gameModes":[{"levels":[{"RewardLevels":[{"RewardInfo":{"Amount":)" +
                 v + "}}]}]}]}",
             "Kestra_GameController.gameModes[0].levels[0].RewardLevels[0].RewardInfo.Amount"},
        };
    };
    for (const char* value : {"-2147483648", "-1", "2147483648", "1e300"}) {
        for (const Case& c : cases(value)) {
            SCOPED_TRACE(std::string(c.what) + " of " + value);
            Write("scenes/S.json", Scene(c.component));
            std::string amountErrors;
            int count = 0;
            for (const std::string& p : ValidateContent(ContentDir()))
                if (p.find("an amount from 0 to 2147483647") != std::string::npos) {
                    amountErrors += p + "\n";
                    ++count;
                }
            EXPECT_EQ(count, 1) << amountErrors;
            EXPECT_THAT(amountErrors, HasSubstr("scenes/S.json: object 'Shop': " + std::string(c.field)));
            EXPECT_THAT(amountErrors, HasSubstr("is out of range: expected an amount from 0 to 2147483647"));
        }
    }
    // Zero and the largest int are amounts.
    for (const char* value : {"0", "2147483647"})
        for (const Case& c : cases(value)) {
            Write("scenes/S.json", Scene(c.component));
            for (const std::string& p : ValidateContent(ContentDir()))
                EXPECT_THAT(p, ::testing::Not(HasSubstr("an amount"))) << c.what << " of " << value;
        }
}

}  // namespace
}  // namespace kestra::test
