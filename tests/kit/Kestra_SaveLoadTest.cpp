#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>

#include "SessionFixture.h"
#include "kit/session/Kestra_SaveLoad.h"
#include "platform/services/Sha256.h"

namespace kestra::test {
namespace {

// The record below as the file must hold it with an empty digest; its SHA-256 was computed
// outside the game.
const char* kKnownText = R"({
    "UnlockedPlayers": [
        0,
        2
    ],
    "modesData": [
        {
            "ModeName": "Default",
            "TotalLevels": 8,
            "unlockedLevels": 4,
            "locked": false
        }
    ],
    "items": [
        {
            "item": 0,
            "Amount": 120
        },
        {
            "item": 5,
            "Amount": 3
        }
    ],
    "hashOfSaveData": ""
})";
const char* kKnownDigest = "b208a6074dd48dfb95a356d14fe93962c91279c47fb177ad75707efc14a9e840";

void FillKnownRecord(SaveData& r) {
    *r.UnlockedPlayers = {0, 2};
    *r.modesData = {Modes_Data("Default", 8, 4, false)};
    *r.items = {{Items::Coins, 120}, {Items::nitro, 3}};
}

std::string StoredDigest(const std::string& text) {
    auto v = ParseJson(text);
    if (!v || !v->Find("hashOfSaveData") || !v->Find("hashOfSaveData")->IsString()) return "";
    return v->Find("hashOfSaveData")->AsString();
}

// Replacing the stored digest by the empty string in the text and hashing gives the digest.
bool DigestVerifies(const std::string& text) {
    std::string digest = StoredDigest(text);
    if (digest.size() != 64) return false;
    std::string blanked = text;
    auto at = blanked.find("\"" + digest + "\"");
    if (at == std::string::npos) return false;
    blanked.replace(at, digest.size() + 2, "\"\"");
    return Sha256Hex(blanked) == digest;
}

class SaveLoad : public SessionFixture {
  protected:
    void SetUp() override {
        SessionFixture::SetUp();
        SaveData::Instance() = std::make_shared<SaveData>();
    }
};

TEST_F(SaveLoad, DigestOfAKnownRecord) {
    FillKnownRecord(Record());
    EXPECT_EQ(Kestra_SaveLoad::SaveObjectCreator().ToJson(), kKnownText);
    ASSERT_TRUE(Kestra_SaveLoad::SaveProgress());
    EXPECT_EQ(Record().hashOfSaveData, kKnownDigest);
    std::string expected = kKnownText;
    expected.replace(expected.find("\"\"\n}"), 2, std::string("\"") + kKnownDigest + "\"");
    EXPECT_EQ(ReadSave(), expected);
    EXPECT_TRUE(DigestVerifies(ReadSave()));
}

TEST_F(SaveLoad, HashGeneratorIsLowercaseSha256OfUtf8) {
    EXPECT_EQ(Kestra_SaveLoad::HashGenerator("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    std::string h = Kestra_SaveLoad::HashGenerator("Kestra \xc3\xa9");
    EXPECT_EQ(h.size(), 64u);
    EXPECT_TRUE(
        std::all_of(h.begin(), h.end(), [](char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); }));
}

TEST_F(SaveLoad, SavingTwiceWithoutAChangeGivesTheSameBytes) {
    FillKnownRecord(Record());
    ASSERT_TRUE(Kestra_SaveLoad::SaveProgress());
    std::string first = ReadSave();
    ASSERT_TRUE(Kestra_SaveLoad::SaveProgress());
    EXPECT_EQ(ReadSave(), first);
}

TEST_F(SaveLoad, MissingFileCreatesAnEmptyRecordFile) {
    LogCapture log;
    Kestra_SaveLoad::LoadProgress();
    EXPECT_TRUE(log.Contains("New Game Creation Successful --> " + SavePath()));
    EXPECT_FALSE(log.Contains("Game Load Successful"));
    auto v = ParseJson(ReadSave());
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Find("UnlockedPlayers")->Size(), 0u);
    EXPECT_EQ(v->Find("modesData")->Size(), 0u);
    EXPECT_EQ(v->Find("items")->Size(), 0u);
    EXPECT_TRUE(DigestVerifies(ReadSave()));
}

TEST_F(SaveLoad, ConsistentFileLoadsIntoTheCurrentRecord) {
    FillKnownRecord(Record());
    ASSERT_TRUE(Kestra_SaveLoad::SaveProgress());
    SaveData::Instance() = std::make_shared<SaveData>();
    LogCapture log;
    Kestra_SaveLoad::LoadProgress();
    EXPECT_FALSE(log.Contains("modification"));
    EXPECT_TRUE(log.Contains("Game Load Successful --> " + SavePath()));
    EXPECT_EQ(*Record().UnlockedPlayers, (std::vector<int>{0, 2}));
    EXPECT_EQ(*Record().modesData, (std::vector<Modes_Data>{Modes_Data("Default", 8, 4, false)}));
    EXPECT_EQ((*Record().items)[1], (InventoryItem{Items::nitro, 3}));
}

struct TamperCase {
    const char* name;
    std::function<std::string(std::string)> edit;
    bool resets;
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

const TamperCase kTamperCases[] = {
    {"coins raised", [](std::string t) { return Replace(t, "\"Amount\": 120", "\"Amount\": 99999"); }, true},
    {"level opened",
     [](std::string t) { return Replace(t, "\"unlockedLevels\": 4", "\"unlockedLevels\": 8"); }, true},
    {"entry added", [](std::string t) { return Replace(t, "        2\n", "        2,\n        3\n"); }, true},
    {"digest removed",
     [](std::string t) {
         auto v = *ParseJson(t);
         Value out = Value::MakeObject();
         for (auto& [k, m] : v.AsObject())
             if (k != "hashOfSaveData") out.Set(k, m);
         return DumpJson(out, 4);
     },
     true},
    {"digest in uppercase", [](std::string t) { return Replace(t, kKnownDigest, Upper(kKnownDigest)); },
     true},
    {"digest emptied", [](std::string t) { return Replace(t, kKnownDigest, ""); }, true},
    {"re-indented", [](std::string t) { return DumpJson(*ParseJson(t), -1); }, false},
    {"members reordered",
     [](std::string t) {
         auto v = *ParseJson(t);
         Value out = Value::MakeObject();
         for (const char* k : {"hashOfSaveData", "items", "UnlockedPlayers", "modesData"})
             out.Set(k, *v.Find(k));
         return DumpJson(out, 2) + "\n";
     },
     false},
    {"unknown member added", [](std::string t) { return Replace(t, "{\n", "{\n    \"extra\": 1,\n"); },
     false},
};

TEST_F(SaveLoad, ModifiedFilesResetAndLayoutChangesDoNot) {
    for (const TamperCase& c : kTamperCases) {
        SCOPED_TRACE(c.name);
        SaveData::Instance() = std::make_shared<SaveData>();
        FillKnownRecord(Record());
        ASSERT_TRUE(Kestra_SaveLoad::SaveProgress());
        WriteSave(c.edit(ReadSave()));

        SaveData::Instance() = std::make_shared<SaveData>();
        LogCapture log;
        Kestra_SaveLoad::LoadProgress();
        EXPECT_EQ(log.Contains("Save file modification detected, Resetting your progress !"), c.resets);
        EXPECT_TRUE(log.Contains("Game Load Successful --> " + SavePath()));
        if (c.resets) {
            EXPECT_TRUE(Record().items->empty());
            EXPECT_TRUE(Record().modesData->empty());
            EXPECT_TRUE(Record().UnlockedPlayers->empty());
            EXPECT_TRUE(DigestVerifies(ReadSave()));
            EXPECT_TRUE(ParseJson(ReadSave())->Find("items")->AsArray().empty());
        } else {
            EXPECT_EQ((*Record().items)[0].Amount, 120);
        }
    }
}

struct CorruptCase {
    const char* name;
    const char* text;
};

const CorruptCase kCorruptCases[] = {
    {"truncated", "{\n    \"UnlockedPlayers\": [\n        0,"},
    {"empty", ""},
    {"not an object", "[1, 2, 3]"},
    {"list of the wrong kind",
     R"({"UnlockedPlayers": [], "modesData": [], "items": "many", "hashOfSaveData": ""})"},
    {"amount beyond 32 bits", R"({"items": [{"item": 0, "Amount": 99999999999}], "hashOfSaveData": ""})"},
    {"fractional level count", R"({"modesData": [{"ModeName": "Default", "TotalLevels": 2.5}]})"},
};

TEST_F(SaveLoad, UnreadableFileIsKeptAsideAndProgressResets) {
    for (const CorruptCase& c : kCorruptCases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(SavePath() + ".corrupt");
        WriteSave(c.text);
        SaveData::Instance() = std::make_shared<SaveData>();
        LogCapture log;
        Kestra_SaveLoad::LoadProgress();
        EXPECT_EQ(Files::ReadText(SavePath() + ".corrupt").value_or("<missing>"), c.text);
        EXPECT_TRUE(log.Contains(SavePath() + ".corrupt"));
        EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains("Game Load Successful --> " + SavePath()));
        EXPECT_TRUE(Record().items->empty());
        EXPECT_TRUE(DigestVerifies(ReadSave()));
    }
}

TEST_F(SaveLoad, AnEarlierKeptFileIsNotReplaced) {
    WriteSave("first");
    Kestra_SaveLoad::LoadProgress();
    WriteSave("second");
    SaveData::Instance() = std::make_shared<SaveData>();
    LogCapture log;
    Kestra_SaveLoad::LoadProgress();
    EXPECT_EQ(Files::ReadText(SavePath() + ".corrupt").value_or(""), "first");
    EXPECT_EQ(Files::ReadText(SavePath() + ".corrupt.2").value_or(""), "second");
    EXPECT_TRUE(log.Contains(SavePath() + ".corrupt.2"));
}

TEST_F(SaveLoad, FailedWriteKeepsThePreviousFile) {
    FillKnownRecord(Record());
    ASSERT_TRUE(Kestra_SaveLoad::SaveProgress());
    std::string before = ReadSave();

    (*Record().items)[0].Amount = 5000;
    Files::SimulateWriteFailure(true);
    LogCapture log;
    EXPECT_FALSE(Kestra_SaveLoad::SaveProgress());
    Files::SimulateWriteFailure(false);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(SavePath()));
    EXPECT_EQ(ReadSave(), before);
    EXPECT_FALSE(Files::Exists(SavePath() + ".tmp"));

    // The kept file still loads without a reset.
    SaveData::Instance() = std::make_shared<SaveData>();
    log.Clear();
    Kestra_SaveLoad::LoadProgress();
    EXPECT_FALSE(log.Contains("modification"));
    EXPECT_EQ((*Record().items)[0].Amount, 120);
}

TEST_F(SaveLoad, DeleteProgressWithoutAFileDoesNothing) {
    Kestra_SaveLoad::DeleteProgress();
    EXPECT_FALSE(Files::Exists(SavePath()));
    ASSERT_TRUE(Kestra_SaveLoad::SaveProgress());
    Kestra_SaveLoad::DeleteProgress();
    EXPECT_FALSE(Files::Exists(SavePath()));
}

TEST_F(SaveLoad, ReadingLeavesAbsentMembersAsTheyWere) {
    FillKnownRecord(Record());
    auto oldItems = Record().items;
    std::string error;
    ASSERT_TRUE(Record().ReadFrom(*ParseJson(R"({"UnlockedPlayers": [7], "other": true})"), &error)) << error;
    EXPECT_EQ(*Record().UnlockedPlayers, std::vector<int>{7});
    EXPECT_EQ(Record().items, oldItems);
    EXPECT_EQ(Record().modesData->size(), 1u);
}

TEST_F(SaveLoad, CopyRecordSharesTheLists) {
    FillKnownRecord(Record());
    Record().hashOfSaveData = "x";
    SaveData copy = Kestra_SaveLoad::SaveObjectCreator();
    EXPECT_EQ(copy.items, Record().items);
    EXPECT_EQ(copy.modesData, Record().modesData);
    EXPECT_EQ(copy.UnlockedPlayers, Record().UnlockedPlayers);
    EXPECT_EQ(copy.hashOfSaveData, "");
}

}  // namespace
}  // namespace kestra::test
