#include "kit/session/SaveData.h"

#include <stdexcept>
#include <typeindex>
#include <typeinfo>

#include "kit/RegisterKitTypes.h"
#include "kit/session/EngineSingleton.h"
#include "platform/core/PlainCodec.h"
#include "platform/core/Registry.h"

namespace kestra {

SaveData::SaveData()
    : UnlockedPlayers(MakeSharedList<int>()),
      modesData(MakeSharedList<Modes_Data>()),
      items(MakeSharedList<InventoryItem>()) {}

SaveData::SaveData(SharedList<int> unlockedPlayers, SharedList<Modes_Data> modes,
                   SharedList<InventoryItem> inventory)
    : UnlockedPlayers(std::move(unlockedPlayers)), modesData(std::move(modes)), items(std::move(inventory)) {}

std::shared_ptr<SaveData>& SaveData::Instance() {
    return EngineSingletonOf<std::shared_ptr<SaveData>>();
}

namespace {

// The registered record of a save file's entries. A save may be read or written before the
// kit's types are registered (a tool, a test of the record), so the session's types register
// themselves when missing.
const TypeSchema& SavedRecord(std::type_index type) {
    if (const TypeSchema* s = Registry::Get().Find(type)) return *s;
    RegisterSessionTypes();
    if (const TypeSchema* s = Registry::Get().Find(type)) return *s;
    throw std::logic_error(std::string("the save file's record ") + type.name() + " is not registered");
}

// The entries of a list, each an object of the record's registered fields in their order.
template <class R>
Value EntriesValue(const SharedList<R>& list) {
    Value out = Value::MakeArray();
    if (!list) return out;
    const TypeSchema& schema = SavedRecord(typeid(R));
    for (const R& entry : *list) {
        Value e = Value::MakeObject();
        for (const FieldInfo& f : schema.fields) {
            if (!f.writePlain)
                throw std::logic_error("field " + schema.name + "." + f.name +
                                       " cannot be kept in a save file");
            e.Set(f.name, f.writePlain(&entry));
        }
        out.Push(std::move(e));
    }
    return out;
}

}  // namespace

Value SaveData::ToValue() const {
    Value players = Value::MakeArray();
    if (UnlockedPlayers)
        for (int p : *UnlockedPlayers) players.Push(PlainCodec<int>::Write(p));
    Value record = Value::MakeObject();
    record.Set("UnlockedPlayers", std::move(players));
    record.Set("modesData", EntriesValue(modesData));
    record.Set("items", EntriesValue(items));
    record.Set("hashOfSaveData", hashOfSaveData);
    return record;
}

std::string SaveData::ToJson() const {
    return DumpJson(ToValue(), 4);
}

namespace {

struct Reader {
    std::string* error;

    bool Fail(const std::string& what) {
        if (error) *error = what;
        return false;
    }
    bool Array(const Value& v, const std::string& where) {
        return v.IsArray() ? true : Fail("\"" + where + "\" is not an array");
    }
    bool Object(const Value& v, const std::string& where) {
        return v.IsObject() ? true : Fail(where + " is not an object");
    }

    // A list of the record's entries. An entry leaves out what it likes (the field keeps the
    // record's default); a field is read as the save file keeps it, in the record's field order,
    // and the first one that is wrong is named.
    template <class R>
    std::optional<std::vector<R>> Entries(const Value& list, const std::string& member) {
        if (!Array(list, member)) return std::nullopt;
        const TypeSchema& schema = SavedRecord(typeid(R));
        std::vector<R> out;
        for (size_t i = 0; i < list.Size(); ++i) {
            const Value& e = list.AsArray()[i];
            std::string where = member + "[" + std::to_string(i) + "]";
            if (!Object(e, where)) return std::nullopt;
            R entry;
            for (const FieldInfo& f : schema.fields) {
                const Value* field = e.Find(f.name);
                if (!field) continue;
                if (!f.readPlain)
                    throw std::logic_error("field " + schema.name + "." + f.name +
                                           " cannot be read from a save file");
                if (const char* problem = f.readPlain(&entry, *field)) {
                    Fail(where + "." + f.name + " " + problem);
                    return std::nullopt;
                }
            }
            out.push_back(std::move(entry));
        }
        return out;
    }
};

}  // namespace

bool SaveData::ReadFrom(const Value& v, std::string* error) {
    Reader r{error};
    if (!r.Object(v, "the file")) return false;

    // Everything is read into new lists first, so that a file with one bad member changes nothing.
    std::optional<std::vector<int>> players;
    std::optional<std::vector<Modes_Data>> modes;
    std::optional<std::vector<InventoryItem>> inventory;
    std::optional<std::string> digest;

    if (const Value* p = v.Find("UnlockedPlayers")) {
        if (!r.Array(*p, "UnlockedPlayers")) return false;
        players.emplace();
        for (size_t i = 0; i < p->Size(); ++i) {
            int n = 0;
            if (const char* problem = PlainCodec<int>::Read(p->AsArray()[i], n))
                return r.Fail("UnlockedPlayers[" + std::to_string(i) + "] " + problem);
            players->push_back(n);
        }
    }
    if (const Value* m = v.Find("modesData")) {
        modes = r.Entries<Modes_Data>(*m, "modesData");
        if (!modes) return false;
    }
    if (const Value* it = v.Find("items")) {
        inventory = r.Entries<InventoryItem>(*it, "items");
        if (!inventory) return false;
    }
    if (const Value* h = v.Find("hashOfSaveData")) {
        if (!h->IsString()) return r.Fail("\"hashOfSaveData\" is not a text");
        digest = h->AsString();
    }

    if (players) UnlockedPlayers = MakeSharedList(std::move(*players));
    if (modes) modesData = MakeSharedList(std::move(*modes));
    if (inventory) items = MakeSharedList(std::move(*inventory));
    if (digest) hashOfSaveData = std::move(*digest);
    return true;
}

}  // namespace kestra
