// How each kind of configured field is read from content: numbers, texts, flags, vectors,
// colours, lists, enumerations by value name, nested records, object, component and template
// references, and configured events.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/DecodeContext.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/core/Value.h"

namespace kestra {

namespace codec {
// Implemented with the registry.
void DecodeEnum(std::type_index type, const Value& v, int& out, DecodeContext& ctx);
std::string DescribeEnum(std::type_index type);
void DecodeRecord(std::type_index type, const Value& v, void* out, DecodeContext& ctx);
std::string DescribeRecord(std::type_index type);
void DecodeEvent(EventBase& event, ArgKind eventArg, const Value& v, DecodeContext& ctx);
Component* FindComponentOn(GameObject* o, std::type_index type, const Value& ref, DecodeContext& ctx);
void TypeError(const Value& v, const char* expected, DecodeContext& ctx);
bool ReadFloats(const Value& v, float* out, size_t min, size_t max, DecodeContext& ctx, const char* what);
void RangeError(const Value& v, const std::string& range, DecodeContext& ctx);
// A finite number that a float holds.
inline bool FitsFloat(double d) {
    // NaN and infinities fail the first test. The second keeps the later cast to float defined:
    // 1e39 is refused because the largest float is about 3.4e38.
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max());
}
}  // namespace codec

// The primary template serves enumerations and records, the types with no specialization below.
// Enable lets one specialization cover a whole family, such as the integers. Numbers, flags, texts
// and vectors keep their old value when decoding fails; references are overwritten, and lists and
// records can end up partly decoded.
template <class T, class Enable = void>
struct Codec {
    static void Decode(const Value& v, T& out, DecodeContext& ctx) {
        if constexpr (std::is_enum_v<T>) {
            // Starts from the current value, so that a failed decode writes the same value back.
            int raw = static_cast<int>(out);
            codec::DecodeEnum(typeid(T), v, raw, ctx);
            out = static_cast<T>(raw);
        } else {
            // The record is changed in place, field by field, so its defaults remain for keys the
            // content omits.
            codec::DecodeRecord(typeid(T), v, &out, ctx);
        }
    }
    static std::string Describe() {
        if constexpr (std::is_enum_v<T>)
            return codec::DescribeEnum(typeid(T));
        else
            return codec::DescribeRecord(typeid(T));
    }
};

template <>
struct Codec<bool> {
    static void Decode(const Value& v, bool& out, DecodeContext& ctx) {
        if (v.IsBool())
            out = v.AsBool();
        else
            codec::TypeError(v, "true or false", ctx);
    }
    static std::string Describe() { return "bool"; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Decode(const Value& v, T& out, DecodeContext& ctx) {
        using Limits = std::numeric_limits<T>;
        // A number with a zero fraction counts as an integer, so 3.0 passes and 3.5 does not. NaN
        // fails here because it is unequal to itself; an infinity gets through and is caught by
        // the range test.
        if (!v.IsNumber() || (!v.IsInt() && std::floor(v.AsNumber()) != v.AsNumber()))
            return codec::TypeError(v, "an integer", ctx);
        bool inRange;
        if (v.IsInt()) {
            int64_t i = v.AsInt();
            // For unsigned types the sign is tested before the cast to uint64_t, since -1 would
            // become 18446744073709551615 and fit a 64-bit field.
            if constexpr (std::is_signed_v<T>)
                inRange =
                    i >= static_cast<int64_t>(Limits::min()) && i <= static_cast<int64_t>(Limits::max());
            else
                inRange = i >= 0 && static_cast<uint64_t>(i) <= static_cast<uint64_t>(Limits::max());
        } else {
            // Above the 64-bit range a number is never an integer of any field.
            double d = v.AsNumber();
            // As a double, the int64_t maximum rounds up to 2^63, which int64_t cannot hold. The
            // strict comparison and the 9.2e18 bound keep such a value away from the cast below.
            inRange = d >= static_cast<double>(Limits::min()) && d < static_cast<double>(Limits::max()) &&
                      std::fabs(d) < 9.2e18;
        }
        if (!inRange)
            return codec::RangeError(
                v,
                "an integer from " + std::to_string(Limits::min()) + " to " + std::to_string(Limits::max()),
                ctx);
        out = v.IsInt() ? static_cast<T>(v.AsInt()) : static_cast<T>(v.AsNumber());
    }
    static std::string Describe() { return "int"; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    // Covers double as well as float, so a double field is also held to the range of a float.
    static void Decode(const Value& v, T& out, DecodeContext& ctx) {
        if (!v.IsNumber()) return codec::TypeError(v, "a number", ctx);
        if (!codec::FitsFloat(v.AsNumber()))
            return codec::RangeError(v, "a finite number of float range", ctx);
        out = static_cast<T>(v.AsNumber());
    }
    static std::string Describe() { return "float"; }
};

template <>
struct Codec<std::string> {
    // An array such as ["a", "b"] becomes "a\nb", with no newline after the last line; an empty
    // array gives an empty text. Lines gather in a local string, so one bad line leaves out
    // unchanged.
    static void Decode(const Value& v, std::string& out, DecodeContext& ctx) {
        if (v.IsString())
            out = v.AsString();
        else if (v.IsArray()) {
            // Multi-line text may be written as an array of lines.
            std::string joined;
            for (size_t i = 0; i < v.AsArray().size(); ++i) {
                const Value& line = v.AsArray()[i];
                if (!line.IsString()) return codec::TypeError(v, "a text or an array of lines", ctx);
                if (i) joined += '\n';
                joined += line.AsString();
            }
            out = joined;
        } else
            codec::TypeError(v, "a text", ctx);
    }
    static std::string Describe() { return "text"; }
};

template <>
struct Codec<Vec2> {
    static void Decode(const Value& v, Vec2& out, DecodeContext& ctx) {
        // The numbers are read into a local array and assigned together, so a bad second number
        // cannot leave a new x beside an old y.
        float f[2] = {out.x, out.y};
        if (codec::ReadFloats(v, f, 2, 2, ctx, "[x, y]")) out = {f[0], f[1]};
    }
    static std::string Describe() { return "vector2"; }
};

template <>
struct Codec<Vec3> {
    static void Decode(const Value& v, Vec3& out, DecodeContext& ctx) {
        float f[3] = {out.x, out.y, out.z};
        if (codec::ReadFloats(v, f, 3, 3, ctx, "[x, y, z]")) out = {f[0], f[1], f[2]};
    }
    static std::string Describe() { return "vector3"; }
};

template <>
struct Codec<Quat> {
    // Euler angles in degrees [x, y, z], or a quaternion [x, y, z, w].
    static void Decode(const Value& v, Quat& out, DecodeContext& ctx) {
        float f[4] = {0, 0, 0, 1};
        if (!codec::ReadFloats(v, f, 3, 4, ctx, "[x, y, z] degrees or [x, y, z, w]")) return;
        // The count alone picks the notation: [0, 90, 0] is read as angles, [0, 0, 0, 1] as a
        // quaternion. The latter is normalized, so content need not supply unit length.
        out = v.Size() == 3 ? Quat::Euler(f[0], f[1], f[2]) : Quat(f[0], f[1], f[2], f[3]).Normalized();
    }
    static std::string Describe() { return "rotation"; }
};

template <>
struct Codec<Color> {
    // [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
    static void Decode(const Value& v, Color& out, DecodeContext& ctx);
    static std::string Describe() { return "colour"; }
};

template <class T>
struct Codec<std::vector<T>> {
    static void Decode(const Value& v, std::vector<T>& out, DecodeContext& ctx) {
        if (!v.IsArray()) return codec::TypeError(v, "an array", ctx);
        // The content replaces the list instead of merging with it. Clearing first makes resize
        // build fresh elements; otherwise a record at index 0 would keep old values for fields its
        // new entry omits.
        out.clear();
        // The full length is set before decoding, so an element that fails keeps its place with
        // its initial value and later indexes do not shift.
        out.resize(v.AsArray().size());
        for (size_t i = 0; i < v.AsArray().size(); ++i) {
            DecodeContext::Scope scope(ctx, "[" + std::to_string(i) + "]");
            Codec<T>::Decode(v.AsArray()[i], out[i], ctx);
        }
    }
    static std::string Describe() { return "list of " + Codec<T>::Describe(); }
};

template <>
struct Codec<Ref<GameObject>> {
    static void Decode(const Value& v, Ref<GameObject>& out, DecodeContext& ctx) {
        // The result is stored unconditionally: when no object is found, an earlier reference is
        // replaced by null.
        out = ctx.ResolveObject(v);
    }
    static std::string Describe() { return "object reference"; }
};

template <>
struct Codec<Ref<Transform>> {
    static void Decode(const Value& v, Ref<Transform>& out, DecodeContext& ctx) {
        GameObject* o = ctx.ResolveObject(v);
        // The transform is taken straight from its object, with no search through the components
        // and no use of a "component" member.
        out = o ? &o->transform() : nullptr;
    }
    static std::string Describe() { return "transform reference"; }
};

template <class C>
struct Codec<Ref<C>, std::enable_if_t<!std::is_same_v<C, GameObject> && !std::is_same_v<C, Transform>>> {
    // {"ref": "id"} takes the first component of the field's type on that object;
    // {"ref": "id", "component": "Type"} names the type.
    static void Decode(const Value& v, Ref<C>& out, DecodeContext& ctx) {
        GameObject* o = ctx.ResolveObject(v);
        if (!o) {
            out = nullptr;
            return;
        }
        // The same value names the object and, optionally, the component type. A component found
        // by name need not be a C, so the cast is checked at run time and gives null for another
        // type.
        out = dynamic_cast<C*>(codec::FindComponentOn(o, typeid(C), v, ctx));
    }
    static std::string Describe() { return "component reference"; }
};

template <>
struct Codec<TemplateRef> {
    // A resource path text, or {"template": "path"}; null for none.
    static void Decode(const Value& v, TemplateRef& out, DecodeContext& ctx);
    static std::string Describe() { return "template"; }
};

template <class... A>
struct Codec<Event<A...>> {
    static void Decode(const Value& v, Event<A...>& out, DecodeContext& ctx) {
        // Only an event with exactly one payload value has a kind to forward. Event<> and
        // Event<int, int> both stay at None, so their configured calls cannot take over a payload.
        ArgKind k = ArgKind::None;
        if constexpr (sizeof...(A) == 1) {
            using T = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A...>>>;
            // T has lost its reference and const: a payload declared as const int& would otherwise
            // fail the integer test in kArgKindOf and be classed as Object.
            k = kArgKindOf<T>;
        }
        codec::DecodeEvent(out, k, v, ctx);
    }
    static std::string Describe() { return "event"; }
};

}  // namespace kestra
