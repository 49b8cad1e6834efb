#include "kit/session/SaveData.h"

#include <limits>

#include "kit/session/EngineSingleton.h"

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

Value SaveData::ToValue() const {
    Value players = Value::MakeArray();
    if (UnlockedPlayers)
        for (int p : *UnlockedPlayers) players.Push(p);
    Value modes = Value::MakeArray();
    if (modesData)
        for (const Modes_Data& m : *modesData) {
            Value e = Value::MakeObject();
            e.Set("ModeName", m.ModeName);
            e.Set("TotalLevels", m.TotalLevels);
            e.Set("unlockedLevels", m.unlockedLevels);
            e.Set("locked", m.locked);
            modes.Push(std::move(e));
        }
    Value inventory = Value::MakeArray();
    if (items)
        for (const InventoryItem& i : *items) {
            Value e = Value::MakeObject();
            e.Set("item", static_cast<int>(i.item));
            e.Set("Amount", i.Amount);
            inventory.Push(std::move(e));
        }
    Value record = Value::MakeObject();
    record.Set("UnlockedPlayers", std::move(players));
    record.Set("modesData", std::move(modes));
    record.Set("items", std::move(inventory));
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
    bool Int(const Value& v, const std::string& where, int& out) {
        if (!v.IsInt() || v.AsInt() < std::numeric_limits<int>::min() ||
            v.AsInt() > std::numeric_limits<int>::max())
            return Fail(where + " is not a 32-bit integer");
        out = static_cast<int>(v.AsInt());
        return true;
    }
    bool Array(const Value& v, const std::string& where) {
        return v.IsArray() ? true : Fail("\"" + where + "\" is not an array");
    }
    bool Object(const Value& v, const std::string& where) {
        return v.IsObject() ? true : Fail(where + " is not an object");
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
            if (!r.Int(p->AsArray()[i], "UnlockedPlayers[" + std::to_string(i) + "]", n)) return false;
            players->push_back(n);
        }
    }
    if (const Value* m = v.Find("modesData")) {
        if (!r.Array(*m, "modesData")) return false;
        modes.emplace();
        for (size_t i = 0; i < m->Size(); ++i) {
            const Value& e = m->AsArray()[i];
            std::string where = "modesData[" + std::to_string(i) + "]";
            if (!r.Object(e, where)) return false;
            Modes_Data d;
            if (const Value* f = e.Find("ModeName")) {
                if (!f->IsString()) return r.Fail(where + ".ModeName is not a text");
                d.ModeName = f->AsString();
            }
            if (const Value* f = e.Find("TotalLevels");
                f && !r.Int(*f, where + ".TotalLevels", d.TotalLevels))
                return false;
            if (const Value* f = e.Find("unlockedLevels");
                f && !r.Int(*f, where + ".unlockedLevels", d.unlockedLevels))
                return false;
            if (const Value* f = e.Find("locked")) {
                if (!f->IsBool()) return r.Fail(where + ".locked is not true or false");
                d.locked = f->AsBool();
            }
            modes->push_back(std::move(d));
        }
    }
    if (const Value* it = v.Find("items")) {
        if (!r.Array(*it, "items")) return false;
        inventory.emplace();
        for (size_t i = 0; i < it->Size(); ++i) {
            const Value& e = it->AsArray()[i];
            std::string where = "items[" + std::to_string(i) + "]";
            if (!r.Object(e, where)) return false;
            InventoryItem item;
            int kind = static_cast<int>(item.item);
            if (const Value* f = e.Find("item"); f && !r.Int(*f, where + ".item", kind)) return false;
            item.item = static_cast<Items>(kind);
            if (const Value* f = e.Find("Amount"); f && !r.Int(*f, where + ".Amount", item.Amount))
                return false;
            inventory->push_back(item);
        }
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
