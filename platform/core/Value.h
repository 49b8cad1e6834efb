// A JSON-shaped value of our own (null, bool, integer, number, text, array, object with members
// in order). Content fields, configured-event arguments and saved records pass through it, so
// that code above the engine layer never sees the JSON library.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kestra {

class Value {
  public:
    using Array = std::vector<Value>;
    using Member = std::pair<std::string, Value>;
    using Object = std::vector<Member>;
    enum class Kind { Null, Bool, Int, Number, String, Array, Object };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : data_(b) {}
    Value(int i) : data_(static_cast<int64_t>(i)) {}
    Value(int64_t i) : data_(i) {}
    Value(double d) : data_(d) {}
    Value(float f) : data_(static_cast<double>(f)) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(Array a) : data_(std::move(a)) {}
    Value(Object o) : data_(std::move(o)) {}

    static Value MakeArray() { return Value(Array{}); }
    static Value MakeObject() { return Value(Object{}); }

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool IsNull() const { return kind() == Kind::Null; }
    bool IsBool() const { return kind() == Kind::Bool; }
    bool IsInt() const { return kind() == Kind::Int; }
    bool IsNumber() const { return kind() == Kind::Int || kind() == Kind::Number; }
    bool IsString() const { return kind() == Kind::String; }
    bool IsArray() const { return kind() == Kind::Array; }
    bool IsObject() const { return kind() == Kind::Object; }

    bool AsBool() const { return std::get<bool>(data_); }
    int64_t AsInt() const;
    double AsNumber() const;
    const std::string& AsString() const { return std::get<std::string>(data_); }
    const Array& AsArray() const { return std::get<Array>(data_); }
    Array& AsArray() { return std::get<Array>(data_); }
    const Object& AsObject() const { return std::get<Object>(data_); }
    Object& AsObject() { return std::get<Object>(data_); }

    // Object member access; Find gives nullptr when absent or when this is not an object.
    const Value* Find(std::string_view key) const;
    Value* Find(std::string_view key);
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    // Sets a member, keeping its place when present, appending otherwise. Makes this an object.
    Value& Set(std::string key, Value v);
    // Appends to an array. Makes this an array when null.
    Value& Push(Value v);
    size_t Size() const;

    bool operator==(const Value& o) const { return data_ == o.data_; }

    static const char* KindName(Kind k);

  private:
    std::variant<std::monostate, bool, int64_t, double, std::string, Array, Object> data_;
};

struct JsonError {
    std::string message;  // with line and column when the text is malformed
};

// Arrays and objects nested deeper than this make the text unreadable.
inline constexpr int kMaxJsonDepth = 256;
// Parses JSON text; members keep the order of the text. Numbers without fraction or exponent
// become integers (numbers beyond the 64-bit range stay numbers).
std::optional<Value> ParseJson(const std::string& text, JsonError* error = nullptr);
// Writes JSON text. indent < 0: compact; otherwise one member per line with that many spaces.
// The same value always gives the same text. Invalid UTF-8 in texts is replaced, never thrown.
std::string DumpJson(const Value& value, int indent = 2);

}  // namespace kestra
