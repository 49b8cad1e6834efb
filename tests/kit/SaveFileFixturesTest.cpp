// Save files as earlier builds wrote them (tests/kit/saves): each loads as it was written, and
// saving it again gives the same bytes. The reader's complaints about a badly shaped file name
// the member and the entry.
#include <string>
#include <vector>

#include "kit/session/Kestra_SaveLoad.h"
#include "support/SessionFixture.h"

namespace kestra::test {
namespace {

// A stored file's text, read from the saves folder next to these tests. A file that cannot be read
// comes back as an empty string, so the caller has to check for that before using the text.
std::string SaveFixture(const std::string& name) {
    return Files::ReadText(std::string(KESTRA_TEST_DIR) + "/kit/saves/" + name).value_or("");
}

// One stored file and the record it must give. The three lists are compared whole with the loaded
// ones, so a changed order or a doubled entry fails as surely as a wrong value.
struct FixtureCase {
    const char* file;
    std::vector<int> players;
    std::vector<Modes_Data> modes;
    std::vector<InventoryItem> items;
    const char* warning;  // loading mends the record and says so; saving then changes the file
};

// Two spellings here are forced by the language. The mode name is split after \xa9 because the
// letters "fa" that follow are hex digits and would be taken into the escape. The lowest int is
// written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
const FixtureCase kFixtureCases[] = {
    {"empty.json", {}, {}, {}, nullptr},
    {"characters_and_modes_unlocked.json",
     {0, 3},
     {Modes_Data("Default", 8, 4, false), Modes_Data("Endless", 6, 1, false),
      Modes_Data("Simulator", 6, 1, true)},
     {{Items::Coins, 500},
      {Items::Gems, 10},
      {Items::Bullet, 0},
      {Items::Rifle, 0},
      {Items::Armor, 0},
      {Items::nitro, 0}},
     nullptr},
    {"store_purchases.json",
     {},
     {Modes_Data("Default", 8, 1, false), Modes_Data("Endless", 6, 1, true),
      Modes_Data("Simulator", 6, 1, true)},
     {{Items::Coins, 550},
      {Items::Gems, 5},
      {Items::Bullet, 10},
      {Items::Rifle, 1},
      {Items::Armor, 1},
      {Items::nitro, 0}},
     nullptr},
    {"text_and_extremes.json",
     {5, 0, -1, 2147483647},
     {Modes_Data("D\xc3\xa9"
                 "faut \"q\" \\ \xe2\x9c\x93",
                 -2147483647 - 1, 0, true),
      Modes_Data("", 0, 1, false)},
     {},
     nullptr},
    // Written by the build before the store's items did anything: the bot's first pass through
    // Default and a character bought for 500 coins.
    {"main_bot_progress_and_character.json",
     {0, 1},
     {Modes_Data("Default", 8, 8, false), Modes_Data("Endless", 6, 2, false),
      Modes_Data("Simulator", 6, 1, true)},
     {{Items::Coins, 790},
      {Items::Gems, 13},
      {Items::Bullet, 0},
      {Items::Rifle, 0},
      {Items::Armor, 0},
      {Items::nitro, 0}},
     nullptr},
    // An item number this build does not know is kept as it is; a negative balance reads as 0.
    {"unknown_item_negative_amount.json",
     {2},
     {Modes_Data("Default", 8, 3, false)},
     {{Items::Coins, 0}, {static_cast<Items>(9), 4}, {Items::nitro, 2147483647}},
     "holds -7 of Coins"},
};

// The suite's own name goes into the path of the fixture's data folder, which keeps its save files
// apart from those of other suites.
class SaveFileFixtures : public SessionFixture {};

// The files take turns in one engine and one data folder, so each round has to put back what the
// last one changed: the save file on disk and the shared record in memory.
TEST_F(SaveFileFixtures, EarlierFilesLoadAsWrittenAndSaveBackUnchanged) {
    for (const FixtureCase& c : kFixtureCases) {
        SCOPED_TRACE(c.file);
        const std::string text = SaveFixture(c.file);
        // Stops here on a missing file; the checks below would otherwise run on a save that was
        // never there.
        ASSERT_FALSE(text.empty());
        WriteSave(text);
        // A new record takes the shared one's place, so nothing loaded from the previous file can
        // make up for something this load leaves out.
        SaveData::Instance() = std::make_shared<SaveData>();
        LogCapture log;
        Kestra_SaveLoad::LoadProgress();
        EXPECT_FALSE(log.Contains("modification"));
        EXPECT_FALSE(log.Contains("invalid"));
        // The count is exact: a mended file gives one warning and no second one, an unmended file
        // gives none.
        EXPECT_EQ(log.CountLevel(LogLevel::Warning), c.warning ? 1 : 0);
        if (c.warning) {
            EXPECT_TRUE(log.Contains(c.warning));
        }
        EXPECT_EQ(*Record().UnlockedPlayers, c.players);
        EXPECT_EQ(*Record().modesData, c.modes);
        EXPECT_EQ(*Record().items, c.items);

        ASSERT_TRUE(Kestra_SaveLoad::SaveProgress());
        // A mended record cannot give the same bytes: the file says -7 coins, the record holds 0,
        // and 0 is what gets saved.
        if (!c.warning) {
            EXPECT_EQ(ReadSave(), text);
        }
        // What was saved loads again, mended or not, without a complaint.
        SaveData::Instance() = std::make_shared<SaveData>();
        // A second capture, because the first one already holds the mending warning of this file's
        // first load.
        LogCapture again;
        Kestra_SaveLoad::LoadProgress();
        EXPECT_EQ(again.CountLevel(LogLevel::Warning), 0);
        EXPECT_EQ(*Record().items, c.items);
    }
}

// The text is good JSON of the wrong shape. The problem is compared as a whole message, not as a
// part of one.
struct ShapeCase {
    const char* text;
    const char* problem;
};

// The out-of-range numbers sit where cutting to 32 bits would hide them: 4294967296 is 2^32 and
// would become 0, and -2147483649 would become 2147483647. A fraction is refused even when its
// value is whole, as 2.0 shows. Indexes count from 0, so the 2.5 in [1, 2.5] is entry 1.
const ShapeCase kShapeCases[] = {
    {"[1]", "the file is not an object"},
    {R"({"UnlockedPlayers": "x"})", "\"UnlockedPlayers\" is not an array"},
    {R"({"UnlockedPlayers": [1, 2.5]})", "UnlockedPlayers[1] is not a 32-bit integer"},
    {R"({"UnlockedPlayers": [4294967296]})", "UnlockedPlayers[0] is not a 32-bit integer"},
    {R"({"modesData": {}})", "\"modesData\" is not an array"},
    {R"({"modesData": [3]})", "modesData[0] is not an object"},
    {R"({"modesData": [{}, {"ModeName": 4}]})", "modesData[1].ModeName is not a text"},
    {R"({"modesData": [{"ModeName": ["a", "b"]}]})", "modesData[0].ModeName is not a text"},
    {R"({"modesData": [{"TotalLevels": 2.0}]})", "modesData[0].TotalLevels is not a 32-bit integer"},
    {R"({"modesData": [{"unlockedLevels": "3"}]})", "modesData[0].unlockedLevels is not a 32-bit integer"},
    {R"({"modesData": [{"locked": 1}]})", "modesData[0].locked is not true or false"},
    // The first bad field of an entry is the one named, in the record's own order.
    {R"({"modesData": [{"locked": 1, "TotalLevels": "x"}]})",
     "modesData[0].TotalLevels is not a 32-bit integer"},
    {R"({"items": [{"item": "Coins"}]})", "items[0].item is not a 32-bit integer"},
    {R"({"items": [{"item": 0, "Amount": -2147483649}]})", "items[0].Amount is not a 32-bit integer"},
    {R"({"items": [null]})", "items[0] is not an object"},
    {R"({"hashOfSaveData": 5})", "\"hashOfSaveData\" is not a text"},
};

TEST_F(SaveFileFixtures, BadlyShapedMembersAreNamedAndChangeNothing) {
    for (const ShapeCase& c : kShapeCases) {
        SCOPED_TRACE(c.text);
        SaveData record;
        *record.UnlockedPlayers = {1};
        *record.items = {{Items::Gems, 2}};
        record.hashOfSaveData = "kept";
        // These copy the pointers, not the lists. Comparing them afterwards shows that no new list
        // was put in, and comparing the contents shows that the old list was not changed in place.
        auto players = record.UnlockedPlayers;
        auto items = record.items;
        std::string problem;
        auto parsed = ParseJson(c.text);
        // The parser must accept the text, so that the refusal below is ReadFrom's own.
        ASSERT_TRUE(parsed);
        EXPECT_FALSE(record.ReadFrom(*parsed, &problem));
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(record.UnlockedPlayers, players);
        EXPECT_EQ(*record.UnlockedPlayers, std::vector<int>{1});
        EXPECT_EQ(record.items, items);
        EXPECT_EQ(record.hashOfSaveData, "kept");
    }
}

TEST_F(SaveFileFixtures, EntriesTakeTheDefaultsOfWhatTheyLeaveOut) {
    SaveData record;
    std::string problem;
    // The member "extra" is unknown to the record and is passed over without a complaint, whatever
    // it holds.
    ASSERT_TRUE(record.ReadFrom(*ParseJson(R"({"modesData": [{"ModeName": "Endless", "extra": [1]}],
                                               "items": [{"Amount": 3}, {}]})"),
                                &problem))
        << problem;
    // With just the name given, the levels become 0 and 1 and the mode is locked.
    EXPECT_EQ(*record.modesData, std::vector<Modes_Data>{Modes_Data("Endless", 0, 1, true)});
    // An entry without an item number counts as Coins, one without an amount as 0, so {} is still
    // an entry: 0 coins.
    EXPECT_EQ(*record.items, (std::vector<InventoryItem>{{Items::Coins, 3}, {Items::Coins, 0}}));
}

}  // namespace
}  // namespace kestra::test
