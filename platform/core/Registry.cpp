/*
 * Stores descriptions of types and enumerations in one process-wide registry, looked up by name or
 * by C++ type. Lookups of fields and methods walk from a type's schema up its chain of bases, and
 * CallMethod uses that walk to run a method on a live component by name. Schemas are owned by the
 * name map; the type map only points at them.
 */
#include "platform/core/Registry.h"

#include <cstdint>
#include <cstdio>

#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace kestra {

const char* ArgKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Int:
            return "int";
        case ArgKind::Float:
            return "float";
        case ArgKind::Bool:
            return "bool";
        case ArgKind::Text:
            return "text";
        case ArgKind::Object:
            return "object";
    }
    return "?";
}

// The most derived type is searched first, so its field hides a base's field of the same name.
const FieldInfo* TypeSchema::FindField(std::string_view n) const {
    for (const TypeSchema* s = this; s; s = s->base)
        for (const auto& f : s->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeSchema::FindMethod(std::string_view n) const {
    for (const TypeSchema* s = this; s; s = s->base)
        for (const auto& m : s->methods)
            if (m.name == n) return &m;
    return nullptr;
}

// Prefers an overload that does or does not take an argument, as asked, even if it sits further up
// the chain. Without such a match it falls back to the nearest method of that name.
const MethodInfo* TypeSchema::FindMethod(std::string_view n, bool withArgument) const {
    for (const TypeSchema* s = this; s; s = s->base)
        for (const auto& m : s->methods)
            if (m.name == n && (m.arg != ArgKind::None) == withArgument) return &m;
    return FindMethod(n);
}

bool TypeSchema::DerivesFrom(const TypeSchema* other) const {
    for (const TypeSchema* s = this; s; s = s->base)
        if (s == other) return true;
    return false;
}

// When two names share a value, the first listed wins; an unknown value gives nullptr.
const std::string* EnumSchema::NameOf(int value) const {
    for (const auto& [n, v] : values)
        if (v == value) return &n;
    return nullptr;
}

const int* EnumSchema::ValueOf(std::string_view name) const {
    for (const auto& [n, v] : values)
        if (n == name) return &v;
    return nullptr;
}

Registry& Registry::Get() {
    static Registry registry;
    return registry;
}

// Returns a schema holding just name, kind and type, for the caller to fill in. Registering again
// resets the existing object in place, so pointers to it, such as another schema's base, stay
// valid.
TypeSchema& Registry::Add(const std::string& name, std::type_index type, TypeSchema::Kind kind) {
    auto it = byName_.find(name);
    if (it == byName_.end()) {
        it = byName_.emplace(name, std::make_unique<TypeSchema>()).first;
    } else {
        // Registering again replaces the earlier registration.
        *it->second = TypeSchema{};
    }
    TypeSchema& s = *it->second;
    s.name = name;
    s.kind = kind;
    s.type = type;
    byType_[type] = &s;
    return s;
}

const TypeSchema* Registry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeSchema* Registry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const EnumSchema* Registry::FindEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

const EnumSchema* Registry::FindEnum(std::string_view name) const {
    auto it = enumsByName_.find(name);
    return it == enumsByName_.end() ? nullptr : it->second;
}

std::vector<const TypeSchema*> Registry::All() const {
    std::vector<const TypeSchema*> out;
    for (const auto& [n, s] : byName_) out.push_back(s.get());
    return out;
}

// Pointers obtained earlier from Find, FindEnum or All must not be used after this.
void Registry::Clear() {
    byName_.clear();
    byType_.clear();
    enums_.clear();
    enumsByName_.clear();
}

// True means that the method was found and called, not that it achieved anything; a dead target or
// unknown name gives false.
bool CallMethod(Component* target, std::string_view method, const Arg& arg) {
    if (!target || !target->IsAlive() || !target->schema()) return false;
    const MethodInfo* m = target->schema()->FindMethod(method);
    if (!m) return false;
    // A schema may supply a function that turns the component into the object its methods expect;
    // without one, the component itself is used.
    void* self = target->schema()->self ? target->schema()->self(target) : target;
    if (!self) return false;
    m->call(self, arg);
    return true;
}

}  // namespace kestra
