// How a record's field is kept in a data file of the game's own making (the save file): the
// value's exact JSON kind, and an enumeration as its 32-bit number, whether this build names the
// number or not. Nothing is read loosely here; content files are read by Codec, which is more
// forgiving (numbers with a fraction of zero, texts as arrays of lines, enumerations by name).
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/core/Value.h"

namespace kestra {

namespace plain {
template <class T>
constexpr bool IsInt32Like() {
    if constexpr (std::is_enum_v<T>)
        return std::is_same_v<std::underlying_type_t<T>, int32_t>;
    else
        return std::is_same_v<T, int32_t>;
}
}  // namespace plain

// Read gives nullptr when it took the value, else what is wrong with it ("is not a text").
template <class T, class Enable = void>
struct PlainCodec {
    static constexpr bool kSupported = false;
};

template <>
struct PlainCodec<bool> {
    static constexpr bool kSupported = true;
    static const char* Read(const Value& v, bool& out) {
        if (!v.IsBool()) return "is not true or false";
        out = v.AsBool();
        return nullptr;
    }
    static Value Write(bool value) { return Value(value); }
};

template <class T>
struct PlainCodec<T, std::enable_if_t<plain::IsInt32Like<T>()>> {
    static constexpr bool kSupported = true;
    static const char* Read(const Value& v, T& out) {
        if (!v.IsInt() || v.AsInt() < INT32_MIN || v.AsInt() > INT32_MAX) return "is not a 32-bit integer";
        out = static_cast<T>(static_cast<int32_t>(v.AsInt()));
        return nullptr;
    }
    static Value Write(T value) { return Value(static_cast<int>(value)); }
};

template <>
struct PlainCodec<std::string> {
    static constexpr bool kSupported = true;
    static const char* Read(const Value& v, std::string& out) {
        if (!v.IsString()) return "is not a text";
        out = v.AsString();
        return nullptr;
    }
    static Value Write(const std::string& value) { return Value(value); }
};

}  // namespace kestra
