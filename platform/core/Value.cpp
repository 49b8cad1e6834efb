#include "platform/core/Value.h"

#include <nlohmann/json.hpp>

namespace kestra {

int64_t Value::AsInt() const {
    if (kind() == Kind::Number) return static_cast<int64_t>(std::get<double>(data_));
    return std::get<int64_t>(data_);
}

double Value::AsNumber() const {
    if (kind() == Kind::Int) return static_cast<double>(std::get<int64_t>(data_));
    return std::get<double>(data_);
}

const Value* Value::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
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
    if (!IsObject()) data_ = Object{};
    if (Value* existing = Find(key)) {
        *existing = std::move(v);
        return *existing;
    }
    auto& obj = AsObject();
    obj.emplace_back(std::move(key), std::move(v));
    return obj.back().second;
}

Value& Value::Push(Value v) {
    if (!IsArray()) data_ = Array{};
    auto& arr = AsArray();
    arr.push_back(std::move(v));
    return arr.back();
}

size_t Value::Size() const {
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
            for (const auto& [k, e] : v.AsObject()) o[k] = ToJson(e);
            return o;
        }
    }
    return nullptr;
}
}  // namespace

std::optional<Value> ParseJson(const std::string& text, JsonError* error) {
    try {
        return FromJson(OJson::parse(text));
    } catch (const nlohmann::json::exception& e) {
        if (error) error->message = e.what();
        return std::nullopt;
    }
}

std::string DumpJson(const Value& value, int indent) {
    return ToJson(value).dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace kestra
