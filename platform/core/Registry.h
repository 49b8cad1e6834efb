// The type registry: every component type, record type and enumeration that content names.
// Each type registers once, in plain code:
//
//   reg.Component<Kestra_MainMenu>("Kestra_MainMenu")
//       .Field("NextScene", &Kestra_MainMenu::NextScene)
//       .Method("PlayBtn", &Kestra_MainMenu::PlayBtn);
//   reg.Record<Level_Data>("Level_Data").Field("MoveSpeed", &Level_Data::MoveSpeed);
//   reg.Enum<Scenes>("Scenes", {{"SplashScreen", 0}, {"MainMenu", 1}});
//
// The same table serves scene loading, configured events, delayed calls by name and the
// content validator.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/Codec.h"
#include "platform/core/PlainCodec.h"

namespace kestra {

class Component;

struct FieldInfo {
    std::string name;
    std::string typeName;  // for messages: "int", "list of Level_Data", ...
    std::function<void(void* self, const Value& v, DecodeContext& ctx)> decode;
    // The field as the game's own data files keep it (PlainCodec); empty for a field of a kind
    // they do not hold. readPlain gives nullptr when it took the value, else what is wrong.
    std::function<const char*(void* self, const Value& v)> readPlain;
    std::function<Value(const void* self)> writePlain;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(void* self, const Arg& arg)> call;
};

struct TypeSchema {
    enum class Kind { Component, Record };
    std::string name;
    Kind kind = Kind::Component;
    std::type_index type = typeid(void);
    const TypeSchema* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // components only
    // Casts a Component* of this type to the address its fields and operations are bound to.
    std::function<void*(Component*)> self;
    std::function<bool(const Component*)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;
    // The operation of this name that takes an argument (or none, when withArgument is false);
    // else the first of the name. Lets one name serve with and without an argument.
    const MethodInfo* FindMethod(std::string_view n, bool withArgument) const;
    bool DerivesFrom(const TypeSchema* other) const;
};

struct EnumSchema {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    const std::string* NameOf(int value) const;
    const int* ValueOf(std::string_view name) const;
};

namespace detail {
template <class T>
struct MethodTraits;
template <class C, class R>
struct MethodTraits<R (C::*)()> {
    static constexpr ArgKind kind = ArgKind::None;
    using ArgT = void;
};
template <class C, class R, class A>
struct MethodTraits<R (C::*)(A)> {
    using ArgT = std::remove_cvref_t<A>;
    static constexpr ArgKind kind = kArgKindOf<ArgT>;
};
template <class C, class R>
struct MethodTraits<R (C::*)() const> : MethodTraits<R (C::*)()> {};
template <class C, class R, class A>
struct MethodTraits<R (C::*)(A) const> : MethodTraits<R (C::*)(A)> {};

template <class A>
A FromArg(const Arg& a);
}  // namespace detail

class Registry;

template <class T>
class SchemaBuilder {
  public:
    SchemaBuilder(Registry& r, TypeSchema& s) : registry_(r), schema_(s) {}

    // A field of T or of one of its bases (the fields that screens of a kind share).
    template <class F, class C>
    SchemaBuilder& Field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo field{name, Codec<F>::Describe(),
                        [name, member](void* self, const Value& v, DecodeContext& ctx) {
                            DecodeContext::Scope scope(ctx, name);
                            Codec<F>::Decode(v, static_cast<T*>(self)->*member, ctx);
                        },
                        nullptr, nullptr};
        if constexpr (PlainCodec<F>::kSupported) {
            field.readPlain = [member](void* self, const Value& v) {
                return PlainCodec<F>::Read(v, static_cast<T*>(self)->*member);
            };
            field.writePlain = [member](const void* self) {
                return PlainCodec<F>::Write(static_cast<const T*>(self)->*member);
            };
        }
        schema_.fields.push_back(std::move(field));
        return *this;
    }

    // An int field that holds an amount of coins, gems or items (a price, a reward): a negative
    // one, or one past the int range, is an error naming the field, and the field keeps what it
    // held. Whatever spends or pays an amount can then negate it safely.
    SchemaBuilder& Amount(const char* name, int T::*member) {
        Field(name, member);
        schema_.fields.back().decode = [name, member](void* self, const Value& v, DecodeContext& ctx) {
            DecodeContext::Scope scope(ctx, name);
            if (v.IsNumber() && !(v.AsNumber() >= 0 && v.AsNumber() <= 2147483647.0))
                return codec::RangeError(v, "an amount from 0 to 2147483647", ctx);
            Codec<int>::Decode(v, static_cast<T*>(self)->*member, ctx);
        };
        return *this;
    }

    template <class M>
    SchemaBuilder& Method(const char* name, M fn) {
        using Traits = detail::MethodTraits<M>;
        MethodInfo m{name, Traits::kind, nullptr};
        if constexpr (std::is_void_v<typename Traits::ArgT>) {
            m.call = [fn](void* self, const Arg&) { (static_cast<T*>(self)->*fn)(); };
        } else {
            m.call = [fn](void* self, const Arg& a) {
                (static_cast<T*>(self)->*fn)(detail::FromArg<typename Traits::ArgT>(a));
            };
        }
        schema_.methods.push_back(std::move(m));
        return *this;
    }

    // Inherits the fields and operations of a registered base type; a logic error when B is not
    // registered yet.
    template <class B>
    SchemaBuilder& Base();

  private:
    Registry& registry_;
    TypeSchema& schema_;
};

class Registry {
  public:
    static Registry& Get();

    template <class T>
    SchemaBuilder<T> Component(const std::string& name) {
        static_assert(std::is_base_of_v<kestra::Component, T>);
        TypeSchema& s = Add(name, typeid(T), TypeSchema::Kind::Component);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            s.create = [] { return std::unique_ptr<kestra::Component>(new T()); };
        }
        s.self = [](kestra::Component* c) -> void* { return static_cast<void*>(dynamic_cast<T*>(c)); };
        s.isInstance = [](const kestra::Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        return SchemaBuilder<T>(*this, s);
    }

    template <class T>
    SchemaBuilder<T> Record(const std::string& name) {
        TypeSchema& s = Add(name, typeid(T), TypeSchema::Kind::Record);
        return SchemaBuilder<T>(*this, s);
    }

    template <class E>
    void Enum(const std::string& name, std::vector<std::pair<std::string, int>> values) {
        auto& e = enums_[typeid(E)];
        e.name = name;
        e.values = std::move(values);
        enumsByName_[name] = &e;
    }

    const TypeSchema* Find(std::string_view name) const;
    const TypeSchema* Find(std::type_index type) const;
    const EnumSchema* FindEnum(std::type_index type) const;
    const EnumSchema* FindEnum(std::string_view name) const;
    std::vector<const TypeSchema*> All() const;

    // Removes every registration (tests).
    void Clear();

  private:
    TypeSchema& Add(const std::string& name, std::type_index type, TypeSchema::Kind kind);
    std::map<std::string, std::unique_ptr<TypeSchema>, std::less<>> byName_;
    std::unordered_map<std::type_index, TypeSchema*> byType_;
    std::unordered_map<std::type_index, EnumSchema> enums_;
    std::map<std::string, EnumSchema*, std::less<>> enumsByName_;
};

template <class T>
template <class B>
SchemaBuilder<T>& SchemaBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T>);
    schema_.base = registry_.Find(typeid(B));
    // Without its base a type would silently lose the inherited fields and operations.
    if (!schema_.base)
        throw std::logic_error("type " + schema_.name +
                               " names a base that is not registered; register the base first");
    return *this;
}

namespace detail {
template <class A>
A FromArg(const Arg& a) {
    if constexpr (std::is_same_v<A, bool>) {
        return std::holds_alternative<bool>(a) ? std::get<bool>(a) : false;
    } else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>) {
        return std::holds_alternative<int>(a) ? static_cast<A>(std::get<int>(a)) : A{};
    } else if constexpr (std::is_floating_point_v<A>) {
        if (std::holds_alternative<float>(a)) return static_cast<A>(std::get<float>(a));
        if (std::holds_alternative<int>(a)) return static_cast<A>(std::get<int>(a));
        return A{};
    } else if constexpr (std::is_same_v<A, std::string>) {
        return std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : std::string();
    } else {
        // A scene object (or one of its components) passed by reference.
        GameObject* o =
            std::holds_alternative<Ref<GameObject>>(a) ? std::get<Ref<GameObject>>(a).Get() : nullptr;
        if constexpr (std::is_same_v<A, GameObject*>) {
            return o;
        } else if constexpr (std::is_pointer_v<A>) {
            return o ? o->template GetComponent<std::remove_pointer_t<A>>() : nullptr;
        } else {
            return A(o);
        }
    }
}
}  // namespace detail

// Calls an operation by name on a component (its registered type or a base). False when the
// type has no such operation.
bool CallMethod(Component* target, std::string_view method, const Arg& arg = {});

}  // namespace kestra
