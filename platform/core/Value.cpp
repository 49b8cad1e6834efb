/*
 * Implements the Value accessors and converts between Value and the JSON library's ordered type,
 * which keeps members in order. Parsing goes from text to a library tree and then through
 * FromJson; writing goes through ToJson and then the library's dump. Both conversions recurse once
 * per nesting level, so ParseJson limits the depth while the text is still being read. Parse
 * failures come back as an empty optional, with a message if the caller passed an error.
 */
#include "platform/core/Value.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace kestra {

int64_t Value::AsInt() const {
    if (kind() == Kind::Number) {
        // Saturates instead of overflowing; NaN gives 0.
        double d = std::get<double>(data_);
        if (std::isnan(d)) return 0;
        // The literal rounds to 2^63 as a double, one past the largest int64_t, so the test must
        // include equality: casting that value would be undefined.
        if (d >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
        if (d <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(d);
    }
    // Throws std::bad_variant_access when the value is not numeric.
    return std::get<int64_t>(data_);
}

double Value::AsNumber() const {
    // Integers beyond 2^53 may be rounded here, as a double cannot hold each of them exactly.
    if (kind() == Kind::Int) return static_cast<double>(std::get<int64_t>(data_));
    return std::get<double>(data_);
}

const Value* Value::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    // A linear search in member order; if a key occurs twice, the first one is found.
    for (const auto& [k, v] : AsObject())
        if (k == key) return &v;
    return nullptr;
}

Value* Value::Find(std::string_view key) {
    if (!IsObject()) return nullptr;
    for (auto& [k, v] : AsObject())
        if (k == key) return &v;
    return nullptr;
}

Value& Value::Set(std::string key, Value v) {
    // Whatever non-object value was held before is discarded.
    if (!IsObject()) data_ = Object{};
    if (Value* existing = Find(key)) {
        *existing = std::move(v);
        return *existing;
    }
    auto& obj = AsObject();
    obj.emplace_back(std::move(key), std::move(v));
    // The reference points into the member vector, so a later append may invalidate it.
    return obj.back().second;
}

Value& Value::Push(Value v) {
    // Replaces content of any other kind, not only null, with an empty array.
    if (!IsArray()) data_ = Array{};
    auto& arr = AsArray();
    arr.push_back(std::move(v));
    return arr.back();
}

size_t Value::Size() const {
    // Counts elements or members; other kinds give 0, text included.
    if (IsArray()) return AsArray().size();
    if (IsObject()) return AsObject().size();
    return 0;
}

const char* Value::KindName(Kind k) {
    switch (k) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "bool";
        case Kind::Int:
            return "integer";
        case Kind::Number:
            return "number";
        case Kind::String:
            return "text";
        case Kind::Array:
            return "array";
        case Kind::Object:
            return "object";
    }
    return "?";
}

namespace {
using OJson = nlohmann::ordered_json;

Value FromJson(const OJson& j) {
    switch (j.type()) {
        case OJson::value_t::null:
        case OJson::value_t::discarded:
        case OJson::value_t::binary:
            return Value();
        case OJson::value_t::boolean:
            return Value(j.get<bool>());
        case OJson::value_t::number_integer:
            return Value(j.get<int64_t>());
        case OJson::value_t::number_unsigned:
            // The library stores non-negative integers as unsigned. Up to 9223372036854775807 they
            // fit int64_t; from 9223372036854775808 on they become a double, which may round them.
            if (j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                return Value(static_cast<double>(j.get<uint64_t>()));
            return Value(static_cast<int64_t>(j.get<uint64_t>()));
        case OJson::value_t::number_float:
            return Value(j.get<double>());
        case OJson::value_t::string:
            return Value(j.get<std::string>());
        case OJson::value_t::array: {
            Value::Array a;
            a.reserve(j.size());
            for (const auto& e : j) a.push_back(FromJson(e));
            return Value(std::move(a));
        }
        case OJson::value_t::object: {
            Value::Object o;
            o.reserve(j.size());
            for (auto it = j.begin(); it != j.end(); ++it) o.emplace_back(it.key(), FromJson(it.value()));
            return Value(std::move(o));
        }
    }
    return Value();
}

OJson ToJson(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Null:
            return nullptr;
        case Value::Kind::Bool:
            return v.AsBool();
        case Value::Kind::Int:
            return v.AsInt();
        case Value::Kind::Number:
            return v.AsNumber();
        case Value::Kind::String:
            return v.AsString();
        case Value::Kind::Array: {
            OJson a = OJson::array();
            for (const auto& e : v.AsArray()) a.push_back(ToJson(e));
            return a;
        }
        case Value::Kind::Object: {
            OJson o = OJson::object();
            // Assigning by key merges duplicates: the later value wins and keeps the place of the
            // first.
            for (const auto& [k, e] : v.AsObject()) o[k] = ToJson(e);
            return o;
        }
    }
    return nullptr;
}
}  // namespace

namespace {
// A type of its own, so that ParseJson can tell the depth limit from the library's exceptions.
struct TooDeep {
    size_t offset;
};
}  // namespace

std::optional<Value> ParseJson(const std::string& text, JsonError* error) {
    try {
        // The depth is bounded while parsing: the conversion below, and every reader of the
        // value, walks it recursively.
        OJson::parser_callback_t bound = [](int depth, OJson::parse_event_t event, OJson&) {
            // The outermost array or object starts at depth 0, so 256 nested levels pass and the
            // opening of the 257th throws. Scalars do not count as a level.
            if (depth >= kMaxJsonDepth &&
                (event == OJson::parse_event_t::object_start || event == OJson::parse_event_t::array_start))
                throw TooDeep{};
            // Returning true keeps the element; false would make the library drop it from the
            // result.
            return true;
        };
        return FromJson(OJson::parse(text, bound));
    } catch (const nlohmann::json::exception& e) {
        // The message is copied, because the exception's text does not outlive this handler.
        if (error) error->message = e.what();
        return std::nullopt;
    } catch (const TooDeep&) {
        if (error) error->message = "nested more than " + std::to_string(kMaxJsonDepth) + " levels deep";
        return std::nullopt;
    }
}

std::string DumpJson(const Value& value, int indent) {
    // Non-ASCII characters are written as they are, not escaped. NaN and infinities come out as
    // null, since JSON has no form for them, so they do not survive a round trip.
    return ToJson(value).dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace kestra
