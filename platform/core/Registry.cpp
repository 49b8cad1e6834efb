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

void Registry::Clear() {
    byName_.clear();
    byType_.clear();
    enums_.clear();
    enumsByName_.clear();
}

bool CallMethod(Component* target, std::string_view method, const Arg& arg) {
    if (!target || !target->IsAlive() || !target->schema()) return false;
    const MethodInfo* m = target->schema()->FindMethod(method);
    if (!m) return false;
    void* self = target->schema()->self ? target->schema()->self(target) : target;
    if (!self) return false;
    m->call(self, arg);
    return true;
}

// ---- codecs that need the registry --------------------------------------------------------

namespace codec {

void TypeError(const Value& v, const char* expected, DecodeContext& ctx) {
    std::string got = v.IsString() ? "'" + v.AsString() + "'" : DumpJson(v, -1);
    if (got.size() > 60) got = got.substr(0, 57) + "...";
    ctx.Error(std::string("expected ") + expected + ", found " + got);
}

bool ReadFloats(const Value& v, float* out, size_t min, size_t max, DecodeContext& ctx, const char* what) {
    if (!v.IsArray() || v.Size() < min || v.Size() > max) {
        TypeError(v, what, ctx);
        return false;
    }
    for (size_t i = 0; i < v.Size(); ++i) {
        if (!v.AsArray()[i].IsNumber()) {
            TypeError(v, what, ctx);
            return false;
        }
        if (!FitsFloat(v.AsArray()[i].AsNumber())) {
            RangeError(v, std::string(what) + " of finite float numbers", ctx);
            return false;
        }
        out[i] = static_cast<float>(v.AsArray()[i].AsNumber());
    }
    return true;
}

void RangeError(const Value& v, const std::string& range, DecodeContext& ctx) {
    std::string got = DumpJson(v, -1);
    if (got.size() > 60) got = got.substr(0, 57) + "...";
    ctx.Error(got + " is out of range: expected " + range);
}

void DecodeEnum(std::type_index type, const Value& v, int& out, DecodeContext& ctx) {
    const EnumSchema* e = Registry::Get().FindEnum(type);
    if (!e) return ctx.Error("enumeration type is not registered");
    if (v.IsString()) {
        if (const int* value = e->ValueOf(v.AsString()))
            out = *value;
        else
            ctx.Error("unknown value '" + v.AsString() + "' of enumeration " + e->name);
        return;
    }
    if (v.IsInt()) {
        if (v.AsInt() >= INT32_MIN && v.AsInt() <= INT32_MAX && e->NameOf(static_cast<int>(v.AsInt())))
            out = static_cast<int>(v.AsInt());
        else
            ctx.Error("unknown value " + std::to_string(v.AsInt()) + " of enumeration " + e->name);
        return;
    }
    TypeError(v, ("a value name of " + e->name).c_str(), ctx);
}

std::string DescribeEnum(std::type_index type) {
    const EnumSchema* e = Registry::Get().FindEnum(type);
    return e ? e->name : std::string("enumeration");
}

void DecodeRecord(std::type_index type, const Value& v, void* out, DecodeContext& ctx) {
    const TypeSchema* s = Registry::Get().Find(type);
    if (!s) return ctx.Error("record type is not registered");
    if (!v.IsObject()) return TypeError(v, ("a " + s->name + " record").c_str(), ctx);
    for (const auto& [key, value] : v.AsObject()) {
        const FieldInfo* f = s->FindField(key);
        if (!f) {
            ctx.Error("unknown field '" + key + "' of " + s->name);
            continue;
        }
        f->decode(out, value, ctx);
    }
}

std::string DescribeRecord(std::type_index type) {
    const TypeSchema* s = Registry::Get().Find(type);
    return s ? s->name : std::string("record");
}

Component* FindComponentOn(GameObject* o, std::type_index type, const Value& ref, DecodeContext& ctx) {
    if (const Value* named = ref.Find("component")) {
        if (!named->IsString()) {
            ctx.Error("\"component\" must be a type name");
            return nullptr;
        }
        const TypeSchema* s = Registry::Get().Find(named->AsString());
        if (!s) {
            ctx.Error("unknown component type '" + named->AsString() + "'");
            return nullptr;
        }
        Component* c = o->GetComponent(named->AsString());
        if (!c) ctx.Error("object '" + o->Path() + "' has no " + named->AsString());
        return c;
    }
    const TypeSchema* wanted = Registry::Get().Find(type);
    for (const auto& c : o->components())
        if (c->IsAlive() && wanted && wanted->isInstance && wanted->isInstance(c.get())) return c.get();
    ctx.Error("object '" + o->Path() + "' has no " +
              (wanted ? wanted->name : std::string("component of that type")));
    return nullptr;
}

static bool ReadArg(const Value& v, ArgKind kind, Arg& out, DecodeContext& ctx) {
    switch (kind) {
        case ArgKind::None:
            return true;
        case ArgKind::Int:
            if (!v.IsInt()) break;
            out = static_cast<int>(v.AsInt());
            return true;
        case ArgKind::Float:
            if (!v.IsNumber()) break;
            out = static_cast<float>(v.AsNumber());
            return true;
        case ArgKind::Bool:
            if (!v.IsBool()) break;
            out = v.AsBool();
            return true;
        case ArgKind::Text:
            if (!v.IsString()) break;
            out = v.AsString();
            return true;
        case ArgKind::Object: {
            GameObject* o = ctx.ResolveObject(v);
            out = Ref<GameObject>(o);
            return o != nullptr || v.IsNull();
        }
    }
    TypeError(v, (std::string("an argument of type ") + ArgKindName(kind)).c_str(), ctx);
    return false;
}

void DecodeEvent(EventBase& event, ArgKind eventArg, const Value& v, DecodeContext& ctx) {
    if (!v.IsArray()) return TypeError(v, "an array of calls", ctx);
    event.ClearPersistentCalls();
    for (size_t i = 0; i < v.Size(); ++i) {
        DecodeContext::Scope scope(ctx, "[" + std::to_string(i) + "]");
        const Value& call = v.AsArray()[i];
        if (!call.IsObject()) {
            TypeError(call, "a call {target, component, method}", ctx);
            continue;
        }
        for (const auto& [key, value] : call.AsObject())
            if (key != "target" && key != "component" && key != "method" && key != "arg")
                ctx.Error("unknown member '" + key + "' of a call");
        const Value* target = call.Find("target");
        const Value* comp = call.Find("component");
        const Value* method = call.Find("method");
        if (!target || !comp || !method || !comp->IsString() || !method->IsString()) {
            ctx.Error("a call needs \"target\", \"component\" and \"method\"");
            continue;
        }
        Value targetRef = target->IsString() ? Value(Value::Object{{"ref", *target}}) : *target;
        GameObject* o = ctx.ResolveObject(targetRef);
        if (!o) continue;
        PersistentCall pc;
        pc.targetObject = o;
        const MethodInfo* m = nullptr;
        const TypeSchema* s = Registry::Get().Find(comp->AsString());
        if (!s) {
            ctx.Error("unknown component type '" + comp->AsString() + "'");
            continue;
        }
        m = s->FindMethod(method->AsString(), call.Find("arg") != nullptr);
        if (!m) {
            ctx.Error(s->name + " has no operation '" + method->AsString() + "'");
            continue;
        }
        pc.onObject = comp->AsString() == "GameObject";
        if (!pc.onObject) {
            Component* c = o->GetComponent(comp->AsString());
            if (!c) {
                ctx.Error("object '" + o->Path() + "' has no " + comp->AsString());
                continue;
            }
            pc.target = c;
        }
        pc.method = m;
        const Value* arg = call.Find("arg");
        if (arg) {
            if (m->arg == ArgKind::None) {
                ctx.Error(s->name + "." + m->name + " takes no argument");
                continue;
            }
            if (!ReadArg(*arg, m->arg, pc.argument, ctx)) continue;
        } else if (m->arg != ArgKind::None) {
            if (m->arg == eventArg) {
                pc.dynamic = true;
            } else {
                ctx.Error(s->name + "." + m->name + " needs an \"arg\" of type " + ArgKindName(m->arg));
                continue;
            }
        }
        event.AddPersistentCall(std::move(pc));
    }
}

}  // namespace codec

void Codec<Color>::Decode(const Value& v, Color& out, DecodeContext& ctx) {
    if (v.IsString()) {
        const std::string& s = v.AsString();
        unsigned r = 0, g = 0, b = 0, a = 255;
        bool ok = false;
        if (s.size() == 7 && s[0] == '#')
            ok = std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3;
        else if (s.size() == 9 && s[0] == '#')
            ok = std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4;
        if (!ok) return codec::TypeError(v, "a colour \"#rrggbb\" or [r, g, b, a]", ctx);
        out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return;
    }
    float f[4] = {out.r, out.g, out.b, 1.0f};
    if (codec::ReadFloats(v, f, 3, 4, ctx, "a colour \"#rrggbb\" or [r, g, b, a]"))
        out = {f[0], f[1], f[2], f[3]};
}

void Codec<TemplateRef>::Decode(const Value& v, TemplateRef& out, DecodeContext& ctx) {
    if (v.IsNull()) {
        out = {};
        return;
    }
    const Value* path = v.IsString() ? &v : v.Find("template");
    if (!path || !path->IsString()) return codec::TypeError(v, "a template resource path", ctx);
    out.asset = ctx.ResolveTemplate(path->AsString());
}

const std::string& TemplateRef::path() const {
    static const std::string none;
    return asset ? asset->path : none;
}

// ---- configured events --------------------------------------------------------------------

void EventBase::InvokePersistent(const Arg& eventArg) const {
    // Copy: a call may change this event's calls.
    auto calls = persistent_;
    for (const auto& pc : calls) {
        if (!pc.method) continue;
        const Arg& a = pc.dynamic ? eventArg : pc.argument;
        if (pc.onObject) {
            // An operation of the object itself.
            if (GameObject* o = pc.targetObject.Get()) pc.method->call(o, a);
            continue;
        }
        Component* c = pc.target.Get();
        if (!c) continue;  // the target is gone: the call is dropped
        void* self = c->schema() && c->schema()->self ? c->schema()->self(c) : c;
        if (self) pc.method->call(self, a);
    }
}

}  // namespace kestra
