// Building the save file's path, writing, reading, checking and deleting it. Stateless; works
// on the current record (SaveData::Instance()).
#pragma once

#include <string>

#include "kit/session/SaveData.h"
#include "platform/core/Event.h"

namespace kestra {

struct Kestra_SaveLoad {
    static constexpr const char* kFileName = "SavedGame.json";

    // The data folder joined with "SavedGame.json".
    static std::string GetSavePath();
    // A copy record of the current record: the same three lists, no digest.
    static SaveData SaveObjectCreator();
    // SHA-256 of the text's UTF-8 bytes, 64 lowercase hexadecimal digits.
    static std::string HashGenerator(const std::string& saveContent);
    // Stores the digest in the current record and replaces the file with it. The file is
    // replaced atomically: on a failed write an error is logged, the previous file stays, the
    // player is told on screen (SaveFailureNotice) and false is returned; the next save tries
    // again with the whole record.
    static bool SaveProgress(bool sync = true);
    // Reads the file into the current record and checks its digest; creates the file when there
    // is none. A modified file resets progress after it is kept aside as
    // "SavedGame.json.modified"; an unreadable one (not JSON, wrong types, nested too deep,
    // larger than kMaxDataFileBytes) as "SavedGame.json.corrupt"; both numbered ".2", ".3"...
    // rather than replacing an older copy. A temporary file left by a killed save is removed.
    static void LoadProgress();
    // Deletes the file if it exists.
    static void DeleteProgress();

    // Raised after the current record was replaced by a fresh one (a modified or unreadable file
    // found by LoadProgress, a progress reset): whoever holds the old record's lists takes the
    // new ones. One event per running engine; the kit's start-up listens to it.
    static Event<>& RecordReplaced();
};

}  // namespace kestra
