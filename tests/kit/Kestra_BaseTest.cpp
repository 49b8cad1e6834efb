/*
 * Checks the names, values, counts and defaults of the kit's enums and records, once through the
 * registered schemas and once on the C++ types themselves. The RegisteredEnums cases look up the
 * shared Registry, so their suite registers the platform and kit types before the first lookup.
 * The EnumText and Records cases register nothing: they call the conversions and constructors
 * directly. Spelling and order are part of what is checked, so renaming an enumerator or moving a
 * Modes_Data field fails here.
 */
#include <gtest/gtest.h>

#include "kit/RegisterKitTypes.h"
#include "kit/session/GameModesData.h"
#include "kit/session/InventoryItem.h"
#include "kit/session/Kestra_Base.h"
#include "kit/session/Modes_Data.h"
#include "platform/RegisterPlatformTypes.h"
#include "platform/core/Registry.h"

namespace kestra {
namespace {

struct EnumCase {
    const char* type;
    int value;
    const char* name;
};

// The spellings other parts of the game rely on, the odd ones included.
const EnumCase kEnumCases[] = {
    {"Scenes", 0, "SplashScreen"},
    {"Scenes", 5, "GamePlay"},
    {"ModeTypes", 0, "Default"},
    {"ModeTypes", 2, "Simulator"},
    {"Items", 0, "Coins"},
    {"Items", 5, "nitro"},
    {"RequiredType", 0, "Level"},
    {"RewardTypes", 1, "Gems"},
    {"currecytype", 0, "coins"},
    {"currecytype", 1, "gems"},
    {"ShowType", 0, "list"},
    {"ShowType", 1, "single"},
    {"AnchorPresets", 7, "BottonCenter"},
    {"AnchorPresets", 16, "StretchAll"},
    {"PivotPresets", 7, "BottomCenter"},
    {"PivotPresets", 8, "BottomRight"},
};

class RegisteredEnums : public ::testing::Test {
  protected:
    // Runs once for the suite rather than before each case. The cases only read the registry, so
    // their order does not matter.
    static void SetUpTestSuite() {
        RegisterPlatformTypes();
        RegisterKitTypes();
    }
};

TEST_F(RegisteredEnums, NamesAndValuesConvertExactly) {
    for (const EnumCase& c : kEnumCases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.name);
        const EnumSchema* e = Registry::Get().FindEnum(c.type);
        // Fatal because the next lines dereference the schema. A missing enum therefore ends the
        // test, and the rows after it go unchecked; the trace names the row that stopped it.
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e->NameOf(c.value), nullptr);
        EXPECT_EQ(*e->NameOf(c.value), c.name);
        ASSERT_NE(e->ValueOf(c.name), nullptr);
        EXPECT_EQ(*e->ValueOf(c.name), c.value);
    }
}

TEST_F(RegisteredEnums, CountsMatchTheTables) {
    // Catches an enumerator added or removed that kEnumCases does not sample. The tables agree at
    // the top end: StretchAll is 16 of 17 values and BottomRight 8 of 9, counting from zero.
    const std::pair<const char*, size_t> counts[] = {
        {"Scenes", 6},      {"ModeTypes", 3}, {"Items", 6},          {"RequiredType", 3}, {"RewardTypes", 2},
        {"currecytype", 2}, {"ShowType", 2},  {"AnchorPresets", 17}, {"PivotPresets", 9}};
    for (auto [type, n] : counts) {
        const EnumSchema* e = Registry::Get().FindEnum(type);
        ASSERT_NE(e, nullptr) << type;
        EXPECT_EQ(e->values.size(), n) << type;
    }
}

TEST_F(RegisteredEnums, RecordsKeepTheirFieldOrder) {
    const TypeSchema* modes = Registry::Get().Find("Modes_Data");
    ASSERT_NE(modes, nullptr);
    std::vector<std::string> names;
    for (const auto& f : modes->fields) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ModeName", "TotalLevels", "unlockedLevels", "locked"}));
    for (const char* record : {"InventoryItem", "GameModesData", "Level_Data", "ItemSpawner",
                               "Objectives_Info", "Reward_Data", "GameModeHandler", "ModeUnlockConditions"})
        EXPECT_NE(Registry::Get().Find(record), nullptr) << record;
}

TEST(EnumText, MatchingIsCaseSensitive) {
    EXPECT_EQ(EnumFromString<Items>("nitro"), Items::nitro);
    EXPECT_EQ(EnumFromString<Items>("Nitro"), std::nullopt);
    EXPECT_EQ(EnumFromString<Items>("coins"), std::nullopt);
    EXPECT_EQ(EnumFromString<currecytype>("Coins"), std::nullopt);
    EXPECT_EQ(ToString(AnchorPresets::BottonCenter), "BottonCenter");
    EXPECT_EQ(ToString(PivotPresets::BottomCenter), "BottomCenter");
    // 9 lies outside the six Items values, and an unknown value turns into empty text instead of
    // failing.
    EXPECT_EQ(ToString(static_cast<Items>(9)), "");
    EXPECT_EQ(ToString(RewardTypes::Gems), ToString(Items::Gems));
}

TEST(Records, DefaultsAreTheDocumentedOnes) {
    Modes_Data m;
    EXPECT_EQ(m.unlockedLevels, 1);
    EXPECT_TRUE(m.locked);
    EXPECT_EQ(m.TotalLevels, 0);
    Modes_Data given("Endless", 6, 3, false);
    // Both sides come from the same constructor, so swapped integers would still compare equal.
    // The check after it pins the third argument to unlockedLevels.
    EXPECT_EQ(given, Modes_Data("Endless", 6, 3, false));
    EXPECT_EQ(given.unlockedLevels, 3);

    Level_Data level;
    EXPECT_FLOAT_EQ(level.MoveSpeed, 2);
    EXPECT_EQ(level.levelObjective, "Level Objective");
    EXPECT_FALSE(level.isTimeBased);

    InventoryItem item;
    EXPECT_EQ(item.item, Items::Coins);
    EXPECT_EQ(item.Amount, 0);
}

}  // namespace
}  // namespace kestra
