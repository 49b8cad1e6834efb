/*
 * Turns content values into typed data for the kinds that need the registry or accept several
 * notations, and runs the calls that content attached to an event. The templates in Codec.h hand
 * over a type_index, and the schema registered for it supplies the value names, fields or instance
 * test. Problems go to the DecodeContext, and a record carries on with its next field.
 * InvokePersistent works later, on the calls DecodeEvent stored.
 */
#include "platform/core/Codec.h"

#include <cstdint>
#include <cstdio>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace kestra {

namespace codec {

void TypeError(const Value& v, const char* expected, DecodeContext& ctx) {
    std::string got = v.IsString() ? "'" + v.AsString() + "'" : DumpJson(v, -1);
    // A long value is cut to 57 characters plus three dots, 60 in all.
    if (got.size() > 60) got = got.substr(0, 57) + "...";
    ctx.Error(std::string("expected ") + expected + ", found " + got);
}

// Succeeds only for an array of min to max numbers that each fit a float. Entries are written one
// by one, so a failure can leave the first few already replaced; callers pass a local array and
// copy it on true. Entries past v.Size() keep what the caller put there.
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

// out changes only when the text or number belongs to a registered value; otherwise it keeps the
// caller's number.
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
        // The range test comes before the cast: 4294967297 would otherwise narrow to 1 and could
        // pass for an existing value.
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

// Only keys present in v are decoded, so fields left out keep what the record already held. An
// unknown key is reported without stopping the others.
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

// With a "component" member the type is looked up by that name and not compared with the caller's
// type. Without it, the first live component passing the wanted type's instance test is taken. A
// null result always comes with a reported error.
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

}  // namespace codec

void Codec<Color>::Decode(const Value& v, Color& out, DecodeContext& ctx) {
    if (v.IsString()) {
        const std::string& s = v.AsString();
        // Alpha starts at 255, so "#ff8000" gives r 1, g 128/255 (about 0.502), b 0 and full
        // opacity; only the nine-character form replaces it.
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
    // The fourth entry starts at 1, so three numbers mean opaque, whatever alpha out had before.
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
    // The result is a reference, so the empty text has to outlive the call.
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
        // The operation is called through an untyped pointer, so the schema's self first converts
        // the Component address to the one to pass; a null result skips the call.
        void* self = c->schema() && c->schema()->self ? c->schema()->self(c) : c;
        if (self) pc.method->call(self, a);
    }
}

}  // namespace kestra
