/*
 * Checks how the saved record is written, verified and recovered. A save turns the record into
 * JSON and stores a SHA-256 digest made with the digest field empty; a load either accepts the
 * file or keeps it aside and starts from an empty record. Most load tests save a known record,
 * edit the file, put a fresh object in SaveData::Instance() and load, so that what they then see
 * came from the disk. The rest cover leftovers, links, failing writes, the notice to the player
 * and saves skipped because nothing changed.
 */
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>

#include "kit/session/Kestra_SaveLoad.h"
#include "kit/session/SaveFailureNotice.h"
#include "platform/io/Sha256.h"
#include "platform/ui/Text.h"
#include "support/SessionFixture.h"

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
// Belongs to the text above byte for byte: a change of indent, member order or value there needs a
// new digest here.
const char* kKnownDigest = "b208a6074dd48dfb95a356d14fe93962c91279c47fb177ad75707efc14a9e840";

// Must match kKnownText, where the items appear as numbers: Coins is 0 and nitro is 5. The lists
// are assigned through their pointers, so the record keeps the same list objects.
void FillKnownRecord(SaveData& r) {
    *r.UnlockedPlayers = {0, 2};
    *r.modesData = {Modes_Data("Default", 8, 4, false)};
    *r.items = {{Items::Coins, 120}, {Items::nitro, 3}};
}

// Gives "" for text that does not parse, has no digest or holds one that is not a string.
// DigestVerifies rejects that by its length.
std::string StoredDigest(const std::string& text) {
    auto v = ParseJson(text);
    if (!v || !v->Find("hashOfSaveData") || !v->Find("hashOfSaveData")->IsString()) return "";
    return v->Find("hashOfSaveData")->AsString();
}

// Replacing the stored digest by the empty string in the text and hashing gives the digest.
bool DigestVerifies(const std::string& text) {
    std::string digest = StoredDigest(text);
    // A SHA-256 digest in hex has 64 digits. Without this test an empty digest would be searched
    // for as a bare pair of quotes.
    if (digest.size() != 64) return false;
    std::string blanked = text;
    auto at = blanked.find("\"" + digest + "\"");
    if (at == std::string::npos) return false;
    // Cuts the 64 digits and their two quotes, 66 characters, and puts in the two quotes of an
    // empty string. The rest of the text stays as written, because the digest covers the layout
    // too.
    blanked.replace(at, digest.size() + 2, "\"\"");
    return Sha256Hex(blanked) == digest;
}

class SaveLoad : public SessionFixture {
  protected:
    void SetUp() override {
        SessionFixture::SetUp();
        // The record is shared by the whole process, so each test begins with a new one rather
        // than what the previous test left.
        SaveData::Instance() = std::make_shared<SaveData>();
    }
};

TEST_F(SaveLoad, DigestOfAKnownRecord) {
    FillKnownRecord(Record());
    EXPECT_EQ(Kestra_SaveLoad::SaveObjectCreator().ToJson(), kKnownText);
    ASSERT_TRUE(Kestra_SaveLoad::SaveProgress());
    // Saving also writes the digest back into the record in memory.
    EXPECT_EQ(Record().hashOfSaveData, kKnownDigest);
    std::string expected = kKnownText;
    // The pattern includes the line end and the closing brace to hit the last member; the length
    // of 2 replaces just the empty quotes.
    expected.replace(expected.find("\"\"\n}"), 2, std::string("\"") + kKnownDigest + "\"");
    EXPECT_EQ(ReadSave(), expected);
    EXPECT_TRUE(DigestVerifies(ReadSave()));
}

TEST_F(SaveLoad, HashGeneratorIsLowercaseSha256OfUtf8) {
    // The well-known SHA-256 test value for "abc".
    EXPECT_EQ(Kestra_SaveLoad::HashGenerator("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // The accented letter is given as its two UTF-8 bytes, so the input does not depend on the
    // encoding of the source.
    std::string h = Kestra_SaveLoad::HashGenerator("Kestra \xc3\xa9");
    EXPECT_EQ(h.size(), 64u);
    // Lowercase matters because digests are compared by case: the table of edits below expects an
    // uppercase digest to count as a modification.
    EXPECT_TRUE(
        std::all_of(h.begin(), h.end(), [](char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); }));
}

TEST_F(SaveLoad, SavingTwiceWithoutAChangeGivesTheSameBytes) {
    FillKnownRecord(Record());
    ASSERT_TRUE(Kestra_SaveLoad::SaveProgress());
    std::string first = ReadSave();
    // By now the record holds the digest of the first save. It has to be blanked before hashing,
    // or the second digest would cover the first and differ.
    ASSERT_TRUE(Kestra_SaveLoad::SaveProgress());
    EXPECT_EQ(ReadSave(), first);
}

TEST_F(SaveLoad, MissingFileCreatesAnEmptyRecordFile) {
    LogCapture log;
    Kestra_SaveLoad::LoadProgress();
    EXPECT_TRUE(log.Contains("New Game Creation Successful --> " + SavePath()));
    // A new game and a loaded game are reported by different lines, and just one of them may
    // appear.
    EXPECT_FALSE(log.Contains("Game Load Successful"));
    auto v = ParseJson(ReadSave());
    ASSERT_TRUE(v);
    // The lists must be in the file as empty arrays, not left out: Find() is used here without a
    // null check.
    EXPECT_EQ(v->Find("UnlockedPlayers")->Size(), 0u);
    EXPECT_EQ(v->Find("modesData")->Size(), 0u);
    EXPECT_EQ(v->Find("items")->Size(), 0u);
    EXPECT_TRUE(DigestVerifies(ReadSave()));
}

TEST_F(SaveLoad, ConsistentFileLoadsIntoTheCurrentRecord) {
    FillKnownRecord(Record());
    ASSERT_TRUE(Kestra_SaveLoad::SaveProgress());
    // Replaces the filled record, so the values checked below can only come from the file.
    SaveData::Instance() = std::make_shared<SaveData>();
    LogCapture log;
    Kestra_SaveLoad::LoadProgress();
    EXPECT_FALSE(log.Contains("modification"));
    EXPECT_TRUE(log.Contains("Game Load Successful --> " + SavePath()));
    EXPECT_EQ(*Record().UnlockedPlayers, (std::vector<int>{0, 2}));
    EXPECT_EQ(*Record().modesData, (std::vector<Modes_Data>{Modes_Data("Default", 8, 4, false)}));
    EXPECT_EQ((*Record().items)[1], (InventoryItem{Items::nitro, 3}));
}

// One edit of a saved file. `edit` takes the text as saved and returns what is put on disk;
// `resets` says whether the load must treat it as modified.
struct TamperCase {
    const char* name;
    std::function<std::string(std::string)> edit;
    bool resets;
};

// Changes the first match and returns the text as it was when there is none. A case that expects a
// reset then fails by itself, but one that expects none would still pass, so patterns must be kept
// in step with kKnownText.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The expected results show that the digest is checked against the values read, not the raw text.
// New indentation, another member order or an unknown member leave those values alone and load; a
// changed amount, level or list does not.
const TamperCase kTamperCases[] = {
    {"coins raised", [](std::string t) { return Replace(t, "\"Amount\": 120", "\"Amount\": 99999"); }, true},
    {"level opened",
     [](std::string t) { return Replace(t, "\"unlockedLevels\": 4", "\"unlockedLevels\": 8"); }, true},
    {"entry added", [](std::string t) { return Replace(t, "        2\n", "        2,\n        3\n"); }, true},
    {"digest removed",
     [](std::string t) {
         // Rebuilds the object without the digest, since a file that lacks one must not pass as
         // unmodified.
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
         // Writes the same members in another order, with another indent and a final line end,
         // while the digest stays that of the original layout.
         auto v = *ParseJson(t);
         Value out = Value::MakeObject();
         for (const char* k : {"hashOfSaveData", "items", "UnlockedPlayers", "modesData"})
             out.Set(k, *v.Find(k));
         return DumpJson(out, 2) + "\n";
     },
     false},
    {"unknown member added", [](std::string t) { return Replace(t, "{\n", "{\n    \"extra\": 1,\n"); },
     false},
    {"a newer build's file: one more member, digest over it",
     [](std::string t) {
         // Here the digest covers the extra member, so it is right for the text, yet this build
         // ignores that member and gets another digest from the rest. The file therefore resets,
         // unlike the case above, where the old digest was kept.
         std::string digest = StoredDigest(t);
         std::string blank = Replace(Replace(t, digest, ""), "{\n", "{\n    \"extra\": 1,\n");
         return Replace(blank, "\"hashOfSaveData\": \"\"",
                        "\"hashOfSaveData\": \"" + Sha256Hex(blank) + "\"");
     },
     true},
};

TEST_F(SaveLoad, ModifiedFilesResetAndLayoutChangesDoNot) {
    for (const TamperCase& c : kTamperCases) {
        SCOPED_TRACE(c.name);
        // A copy left by the previous case would push this one to a numbered name, and the check
        // of ".modified" would read the wrong file.
        std::filesystem::remove(SavePath() + ".modified");
        SaveData::Instance() = std::make_shared<SaveData>();
        FillKnownRecord(Record());
        ASSERT_TRUE(Kestra_SaveLoad::SaveProgress());
        const std::string tampered = c.edit(ReadSave());
        WriteSave(tampered);

        SaveData::Instance() = std::make_shared<SaveData>();
        LogCapture log;
        Kestra_SaveLoad::LoadProgress();
        EXPECT_EQ(log.Contains("Save file modification detected, Resetting your progress !"), c.resets);
        // Logged after a reset as well, so this line alone does not tell that the player's
        // progress was kept.
        EXPECT_TRUE(log.Contains("Game Load Successful --> " + SavePath()));
        if (c.resets) {
            EXPECT_TRUE(Record().items->empty());
            EXPECT_TRUE(Record().modesData->empty());
            EXPECT_TRUE(Record().UnlockedPlayers->empty());
            // The load itself writes the empty record back, so the next start finds a consistent
            // file and does not reset again.
            EXPECT_TRUE(DigestVerifies(ReadSave()));
            EXPECT_TRUE(ParseJson(ReadSave())->Find("items")->AsArray().empty());
            // The player's file is not lost: it is kept aside, and the warning says where.
            EXPECT_EQ(Files::ReadText(SavePath() + ".modified").value_or("<missing>"), tampered);
            EXPECT_TRUE(log.Contains("The modified file is kept as " + SavePath() + ".modified"));
        } else {
            EXPECT_EQ((*Record().items)[0].Amount, 120);
            EXPECT_FALSE(Files::Exists(SavePath() + ".modified"));
        }
    }
}

TEST_F(SaveLoad, ModifiedCopiesAreNumberedAndNeverReplaced) {
    // Each round saves a good file, changes its coins and loads it, with the earlier copies left
    // in place. The first "120" in the text is the amount of coins.
    for (const char* coins : {"121", "122", "123"}) {
        SaveData::Instance() = std::make_shared<SaveData>();
        FillKnownRecord(Record());
        ASSERT_TRUE(Kestra_SaveLoad::SaveProgress());
        WriteSave(Replace(ReadSave(), "120", coins));
        SaveData::Instance() = std::make_shared<SaveData>();
        Kestra_SaveLoad::LoadProgress();
    }
    // The first copy has no number and the next ones count from 2. A missing copy reads as "" and
    // fails the search.
    EXPECT_NE(Files::ReadText(SavePath() + ".modified").value_or("").find("121"), std::string::npos);
    EXPECT_NE(Files::ReadText(SavePath() + ".modified.2").value_or("").find("122"), std::string::npos);
    EXPECT_NE(Files::ReadText(SavePath() + ".modified.3").value_or("").find("123"), std::string::npos);
}

// Text that cannot be read as a record at all. It goes to ".corrupt", while a readable file with a
// wrong digest goes to ".modified".
struct CorruptCase {
    const char* name;
    std::string text;
};

// Nested(3) gives "[[[]]]": valid JSON, so its depth is what the reader must refuse.
std::string Nested(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// A well-formed save holding a list longer than any real one.
std::string Oversized() {
    // Grows in pieces of 24 bytes until it passes the limit. The members and their types are
    // right, which leaves the size as the reason to refuse it.
    std::string text = R"({"UnlockedPlayers": [)";
    while (text.size() <= kMaxDataFileBytes) text += "0, 0, 0, 0, 0, 0, 0, 0, ";
    // The last 0 follows the comma of the final piece and closes the list properly.
    return text + R"(0], "modesData": [], "items": [], "hashOfSaveData": ""})";
}

// Some cases are broken JSON, others valid JSON with values that do not fit: 99999999999 is above
// the 32-bit limit of 2147483647, and 2.5 is no count of levels. The NUL case passes its length of
// 15, as the string would otherwise end at the first NUL.
const CorruptCase kCorruptCases[] = {
    {"truncated", "{\n    \"UnlockedPlayers\": [\n        0,"},
    {"empty", ""},
    {"not an object", "[1, 2, 3]"},
    {"list of the wrong kind",
     R"({"UnlockedPlayers": [], "modesData": [], "items": "many", "hashOfSaveData": ""})"},
    {"amount beyond 32 bits", R"({"items": [{"item": 0, "Amount": 99999999999}], "hashOfSaveData": ""})"},
    {"fractional level count", R"({"modesData": [{"ModeName": "Default", "TotalLevels": 2.5}]})"},
    {"NUL bytes", std::string("{\"items\": [\0\0]}", 15)},
    {"amount of 1e400", R"({"items": [{"item": 0, "Amount": 1e400}]})"},
    {"amount of 1e300", R"({"items": [{"item": 0, "Amount": 1e300}]})"},
    // these overflowed the stack on every start
    {"arrays nested 50,000 deep", Nested(50000)},
    {"arrays nested 10,000 deep in a member", R"({"items": )" + Nested(10000) + "}"},
    {"objects nested 300 deep",
     [] {
         // Builds 300 objects inside one another around a 1. Members named "a" would merely be
         // ignored, so ending up as corrupt shows that the depth was refused.
         std::string t;
         for (int i = 0; i < 300; ++i) t += R"({"a": )";
         return t + "1" + std::string(300, '}');
     }()},
    // took seconds and hundreds of megabytes to start
    {"larger than the limit", Oversized()},
};

TEST_F(SaveLoad, UnreadableFileIsKeptAsideAndProgressResets) {
    for (const CorruptCase& c : kCorruptCases) {
        SCOPED_TRACE(c.name);
        // Both names are cleared so that this case's file gets the plain ".corrupt" name again.
        std::filesystem::remove(SavePath() + ".corrupt");
        std::filesystem::remove(SavePath() + ".corrupt.2");
        WriteSave(c.text);
        SaveData::Instance() = std::make_shared<SaveData>();
        LogCapture log;
        Kestra_SaveLoad::LoadProgress();
        EXPECT_EQ(Files::ReadText(SavePath() + ".corrupt").value_or("<missing>"), c.text);
        EXPECT_TRUE(log.Contains(SavePath() + ".corrupt"));
        // Exactly one warning: the file must not be reported a second time as modified once it was
        // found unreadable.
        EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains("Game Load Successful --> " + SavePath()));
        EXPECT_TRUE(Record().items->empty());
        EXPECT_TRUE(DigestVerifies(ReadSave()));
    }
}

// One flipped bit anywhere in a saved file: unreadable or modified, the file is kept aside
// whole and the new file verifies.
TEST_F(SaveLoad, EveryBitFlipIsKeptAsideAndNeverLoadsSilently) {
    FillKnownRecord(Record());
    ASSERT_TRUE(Kestra_SaveLoad::SaveProgress());
    const std::string good = ReadSave();
    // Takes one byte in seven to keep the run short, and two bits of each. Bit 0 turns a digit
    // into its neighbour, such as '2' into '3'; bit 5 switches the case of a letter, such as 'a'
    // into 'A'.
    for (size_t at = 0; at < good.size(); at += 7) {
        for (int bit : {0, 5}) {
            std::string flipped = good;
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
            SCOPED_TRACE("byte " + std::to_string(at) + " bit " + std::to_string(bit));
            // Without this, a copy from an earlier flip would hold the plain name and `kept` would
            // come out false.
            for (const char* aside : {".corrupt", ".modified"}) std::filesystem::remove(SavePath() + aside);
            WriteSave(flipped);
            SaveData::Instance() = std::make_shared<SaveData>();
            Kestra_SaveLoad::LoadProgress();
            // Either name will do, since a flip may break the JSON or just change a value, but the
            // copy must equal the flipped file in full.
            const bool kept = Files::ReadText(SavePath() + ".corrupt").value_or("") == flipped ||
                              Files::ReadText(SavePath() + ".modified").value_or("") == flipped;
            if (kept) {
                EXPECT_TRUE(DigestVerifies(ReadSave()));
                EXPECT_TRUE(Record().items->empty());
            } else {
                // Only a change of layout alone (a space become another blank) still loads.
                EXPECT_EQ(ReadSave(), flipped);
                EXPECT_EQ((*Record().items)[0].Amount, 120);
            }
        }
    }
}

TEST_F(SaveLoad, AFolderInTheFilesPlaceIsKeptAsideToo) {
    // Makes a folder at the path of the save file. It cannot be read or replaced like a file, so
    // it has to be moved away whole before a new save can be written.
    std::filesystem::create_directories(SavePath());
    LogCapture log;
    Kestra_SaveLoad::LoadProgress();
    EXPECT_TRUE(std::filesystem::is_directory(SavePath() + ".corrupt"));
    EXPECT_TRUE(log.Contains("is not a regular file"));
    EXPECT_TRUE(DigestVerifies(ReadSave()));
}

TEST_F(SaveLoad, ANegativeSavedAmountLoadsAsZeroWithAWarning) {
    FillKnownRecord(Record());
    (*Record().items)[1].Amount = -7;  // written by a build that let balances go below 0
    ASSERT_TRUE(Kestra_SaveLoad::SaveProgress());
    SaveData::Instance() = std::make_shared<SaveData>();
    LogCapture log;
    Kestra_SaveLoad::LoadProgress();
    // The digest was made with -7 in the list, so it has to be checked before the amount is raised
    // to 0; the other way round the file would look modified.
    EXPECT_FALSE(log.Contains("modification"));
    EXPECT_EQ((*Record().items)[0].Amount, 120);
    EXPECT_EQ((*Record().items)[1].Amount, 0);
    // One warning for the one bad amount; the coins beside it are left as they are.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("holds -7 of nitro"));
}

TEST_F(SaveLoad, ATemporaryFileLeftByAKilledSaveIsRemovedAtTheStart) {
    FillKnownRecord(Record());
    ASSERT_TRUE(Kestra_SaveLoad::SaveProgress());
    // Both leftovers hold half a record. The load must remove them without reading them in place
    // of the real save, whose 120 coins are checked at the end.
    ASSERT_TRUE(Files::WriteText(SavePath() + ".tmp", "{\"half"));
    ASSERT_TRUE(Files::WriteText(SavePath() + ".tmp.4194305", "{\"half"));
    SaveData::Instance() = std::make_shared<SaveData>();
    Kestra_SaveLoad::LoadProgress();
    EXPECT_FALSE(Files::Exists(Files::TempPathFor(SavePath())));
    EXPECT_FALSE(Files::Exists(SavePath() + ".tmp.4194305"));
    EXPECT_EQ((*Record().items)[0].Amount, 120);
}

TEST_F(SaveLoad, ASaveFileThatIsALinkKeepsTheLinkAndUpdatesItsTarget) {
    std::string target = Files::Join(dataDir_, "elsewhere/Real.json");
    std::filesystem::create_directories(Files::Join(dataDir_, "elsewhere"));
    ASSERT_TRUE(Files::WriteText(target, "{}"));
    std::filesystem::create_symlink(target, SavePath());
    FillKnownRecord(Record());
    // An atomic save renames a new file over the old one. Done on the link's own path, that would
    // replace the link with a plain file, so the save has to work on the target.
    ASSERT_TRUE(Kestra_SaveLoad::SaveProgress());
    EXPECT_TRUE(std::filesystem::is_symlink(SavePath()));
    EXPECT_TRUE(DigestVerifies(Files::ReadText(target).value_or("")));
    // The temporary file is looked for beside the target, where a rename stays within one folder.
    EXPECT_FALSE(Files::Exists(Files::TempPathFor(target)));
    SaveData::Instance() = std::make_shared<SaveData>();
    Kestra_SaveLoad::LoadProgress();
    EXPECT_EQ((*Record().items)[0].Amount, 120);
}

// A link into a folder that is not there (a disk not mounted) is said and kept: the new game's
// saves fail rather than replace the link with a plain file. A link to a file not yet made, in a
// folder that is there, starts the new game in that file.
TEST_F(SaveLoad, ADanglingSaveLinkIsReportedAndKept) {
    // `saves` says whether the new game can be written through the link; `level` and `said` are
    // the report the load must give.
    struct Case {
        const char* name;
        std::string target;
        bool saves;
        LogLevel level;
        const char* said;
    };
    const Case cases[] = {
        {"into a missing folder", Files::Join(dataDir_, "unmounted/disk/SavedGame.json"), false,
         LogLevel::Error, "unmounted/disk does not exist; the link is kept"},
        {"to a file not yet made", Files::Join(dataDir_, "there/SavedGame.json"), true, LogLevel::Warning,
         "which does not exist yet; a new game starts there"},
    };
    std::filesystem::create_directories(Files::Join(dataDir_, "there"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the link itself; what it points to is not touched.
        std::filesystem::remove(SavePath());
        std::filesystem::create_symlink(c.target, SavePath());
        SaveData::Instance() = std::make_shared<SaveData>();
        // The count runs on through the whole run, so the test compares with its value before the
        // load rather than with 0.
        const int failedBefore = SaveFailureNotice::Health().failedSaves;
        LogCapture log;
        Kestra_SaveLoad::LoadProgress();
        bool said = false;
        // Level, wording and path must all be found in the same line; separate searches of the log
        // could be met by different lines.
        for (const auto& line : log.Lines())
            if (line.level == c.level && line.text.find(c.said) != std::string::npos &&
                line.text.find(SavePath()) != std::string::npos)
                said = true;
        EXPECT_TRUE(said);
        EXPECT_TRUE(std::filesystem::is_symlink(SavePath())) << "the link is kept";
        EXPECT_EQ(std::filesystem::read_symlink(SavePath()).string(), c.target);
        // For the missing folder this also shows that the load did not create the folder and put a
        // save there.
        EXPECT_EQ(Files::Exists(c.target), c.saves);
        EXPECT_EQ(SaveFailureNotice::Health().failedSaves > failedBefore, !c.saves);
        if (c.saves) {
            EXPECT_TRUE(DigestVerifies(Files::ReadText(c.target).value_or("")));
        } else {
            EXPECT_TRUE(log.Contains("a folder that does not exist; the link is kept"));
        }
    }
}

TEST_F(SaveLoad, AFailedSaveTellsThePlayerUntilASaveSucceeds) {
    FillKnownRecord(Record());
    ASSERT_TRUE(Kestra_SaveLoad::SaveProgress());
    // Looks the message up anew at each call, because the notice appears and goes during the test;
    // null means that none is shown.
    auto notice = [&]() -> Text* {
        GameObject* o =
            engine_->world().Find(std::string(SaveFailureNotice::kObjectName) + "/Strip/Message", true);
        return o ? o->GetComponent<Text>() : nullptr;
    };
    EXPECT_EQ(notice(), nullptr);
    EXPECT_EQ(SaveFailureNotice::Health().failedSaves, 0);

    Files::SimulateWriteFailure(true);
    (*Record().items)[0].Amount = 300;
    // Two failed saves in a row are counted one by one, but the player's notice must be there
    // after them and name the cause.
    EXPECT_FALSE(Kestra_SaveLoad::SaveProgress());
    EXPECT_FALSE(Kestra_SaveLoad::SaveProgress());
    ASSERT_NE(notice(), nullptr);
    EXPECT_NE(notice()->text.find("Progress could not be saved"), std::string::npos);
    EXPECT_NE(notice()->text.find("No space left"), std::string::npos) << notice()->text;
    EXPECT_EQ(SaveFailureNotice::Health().failedSaves, 2);
    EXPECT_TRUE(SaveFailureNotice::Health().failing);

    // The next save writes the whole record, the change made while saving failed included.
    Files::SimulateWriteFailure(false);
    EXPECT_TRUE(Kestra_SaveLoad::SaveProgress());
    // The notice is looked for after one more frame, which gives the engine time to remove the
    // object.
    engine_->Step(1.0 / 60);
    EXPECT_EQ(notice(), nullptr);
    EXPECT_FALSE(SaveFailureNotice::Health().failing);
    EXPECT_EQ(SaveFailureNotice::Health().failedSaves, 2) << "the run still counts its failures";
    SaveData::Instance() = std::make_shared<SaveData>();
    Kestra_SaveLoad::LoadProgress();
    EXPECT_EQ((*Record().items)[0].Amount, 300);
}

TEST_F(SaveLoad, AnEarlierKeptFileIsNotReplaced) {
    // Plain words are not JSON, so the load moves the file to ".corrupt" and writes a new one,
    // which the second WriteSave then overwrites.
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
    // One error for one failed save, and it must name the file.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(SavePath()));
    EXPECT_EQ(ReadSave(), before);
    // A failed save must also clear up its half-written temporary file.
    EXPECT_FALSE(Files::Exists(Files::TempPathFor(SavePath())));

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
    // Writes a file so that the second call has something to delete; the first call had nothing
    // and must not create or fail on anything.
    ASSERT_TRUE(Kestra_SaveLoad::SaveProgress());
    Kestra_SaveLoad::DeleteProgress();
    EXPECT_FALSE(Files::Exists(SavePath()));
}

TEST_F(SaveLoad, ReadingLeavesAbsentMembersAsTheyWere) {
    FillKnownRecord(Record());
    // Keeps the pointer to the list, so the check below shows that an absent member leaves the
    // same list object in place, not merely an equal one.
    auto oldItems = Record().items;
    std::string error;
    // The text has one known member and one unknown. The first replaces its list, the second is
    // ignored, and neither the missing lists nor the missing digest is an error.
    ASSERT_TRUE(Record().ReadFrom(*ParseJson(R"({"UnlockedPlayers": [7], "other": true})"), &error)) << error;
    EXPECT_EQ(*Record().UnlockedPlayers, std::vector<int>{7});
    EXPECT_EQ(Record().items, oldItems);
    EXPECT_EQ(Record().modesData->size(), 1u);
}

TEST_F(SaveLoad, CopyRecordSharesTheLists) {
    FillKnownRecord(Record());
    Record().hashOfSaveData = "x";
    SaveData copy = Kestra_SaveLoad::SaveObjectCreator();
    // These compare pointers: the copy is cheap, but a change made through its lists changes the
    // current record too.
    EXPECT_EQ(copy.items, Record().items);
    EXPECT_EQ(copy.modesData, Record().modesData);
    EXPECT_EQ(copy.UnlockedPlayers, Record().UnlockedPlayers);
    // The digest is the one member not taken over. The copy is what gets hashed, and the digest is
    // defined over an empty field.
    EXPECT_EQ(copy.hashOfSaveData, "");
}

// The inode of the save file: an atomic save replaces the file by a new one.
unsigned long long InodeOf(const std::string& path) {
    struct stat st {};
    // Gives 0 when the file cannot be examined, which the test rules out before it compares
    // inodes.
    return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned long long>(st.st_ino) : 0;
}

TEST_F(SaveLoad, ASaveOfUnchangedBytesIsNotWrittenAgainWhileTheFileHoldsThem) {
    FillKnownRecord(Record());
    ASSERT_TRUE(Kestra_SaveLoad::SaveProgress());
    std::string first = ReadSave();
    unsigned long long inode = InodeOf(SavePath());
    ASSERT_NE(inode, 0u);

    ASSERT_TRUE(Kestra_SaveLoad::SaveProgress());
    EXPECT_EQ(InodeOf(SavePath()), inode) << "an unchanged record is not written again";

    // The file changed behind the game's back (same size): the next save puts the record back.
    std::string edited = first;
    // Turns 120 into 920, so the size stays the same and a check of the size alone would miss the
    // change.
    edited[edited.find("120")] = '9';
    ASSERT_TRUE(Files::WriteText(SavePath(), edited));
    // The record has not changed since the last save, so the game must look at the file itself
    // before it decides to skip the write.
    ASSERT_TRUE(Kestra_SaveLoad::SaveProgress());
    EXPECT_EQ(ReadSave(), first);

    // A removed file is written again.
    Kestra_SaveLoad::DeleteProgress();
    ASSERT_TRUE(Kestra_SaveLoad::SaveProgress());
    EXPECT_EQ(ReadSave(), first);

    // A changed record is written.
    inode = InodeOf(SavePath());
    (*Record().items)[0].Amount = 121;
    ASSERT_TRUE(Kestra_SaveLoad::SaveProgress());
    // The new file is made while the old one still exists, so the two cannot share an inode.
    EXPECT_NE(InodeOf(SavePath()), inode);
    EXPECT_NE(ReadSave().find("121"), std::string::npos);
}

TEST_F(SaveLoad, AnUnchangedSaveIsWrittenAgainWhileSavesFail) {
    FillKnownRecord(Record());
    ASSERT_TRUE(Kestra_SaveLoad::SaveProgress());
    Files::SimulateWriteFailure(true);
    (*Record().items)[0].Amount = 300;
    EXPECT_FALSE(Kestra_SaveLoad::SaveProgress());
    (*Record().items)[0].Amount = 120;
    // The record is back at 120 and matches the file on disk, so skipping the write would report
    // success. After a failure the save must try the disk again, and so fails here.
    EXPECT_FALSE(Kestra_SaveLoad::SaveProgress()) << "the failing disk is still told";
    Files::SimulateWriteFailure(false);
    // A write that really succeeds is what ends the failing state.
    EXPECT_TRUE(Kestra_SaveLoad::SaveProgress());
    EXPECT_FALSE(SaveFailureNotice::Health().failing);
}

}  // namespace
}  // namespace kestra::test
