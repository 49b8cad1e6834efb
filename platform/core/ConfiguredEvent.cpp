// Events configured in content: the persistent calls of an event field, each a target object,
// one of its registered operations and the argument the call passes.
#include <cstdint>
#include <cstdio>

#include "platform/core/Codec.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace kestra {
namespace codec {

// Reads the argument fixed in content, by the kind the operation takes. A mismatch breaks out of
// the switch to the shared error at the end, leaving out untouched.
static bool ReadArg(const Value& v, ArgKind kind, Arg& out, DecodeContext& ctx) {
    switch (kind) {
        case ArgKind::None:
            return true;
        case ArgKind::Int:
            if (!v.IsInt()) break;
            out = static_cast<int>(v.AsInt());
            return true;
        case ArgKind::Float:
            // Whole numbers are accepted too, so 3 becomes 3.0; the Int case does not take 2.5 in
            // return.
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
            // An explicit null is a valid argument and passes a null object; any other value that
            // yields no object rejects the call.
            return o != nullptr || v.IsNull();
        }
    }
    TypeError(v, (std::string("an argument of type ") + ArgKindName(kind)).c_str(), ctx);
    return false;
}

// The array replaces the event's earlier calls, while a value that is not an array leaves them
// alone. A faulty call is reported and skipped, and the rest are still added.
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
        // An unknown member is reported, but the call is still decoded from the members that are
        // known.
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
        // A bare text is shorthand: "door" becomes {"ref": "door"}, the form ResolveObject is
        // given for objects. Other forms go through as written.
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
        // "GameObject" names the object itself, so no component is looked up. target stays empty
        // and InvokePersistent calls through targetObject.
        pc.onObject = comp->AsString() == "GameObject";
        if (!pc.onObject) {
            Component* c = o->GetComponent(comp->AsString());
            if (!c) {
                ctx.Error("object '" + o->Path() + "' has no " + comp->AsString());
                continue;
            }
            pc.target = c;
        }
        // Only a pointer is kept, so the registered operation must outlive the event.
        pc.method = m;
        const Value* arg = call.Find("arg");
        if (arg) {
            if (m->arg == ArgKind::None) {
                ctx.Error(s->name + "." + m->name + " takes no argument");
                continue;
            }
            if (!ReadArg(*arg, m->arg, pc.argument, ctx)) continue;
        } else if (m->arg != ArgKind::None) {
            // For an Event<float>, an operation taking a float and configured without "arg"
            // receives the event's value; with "arg": 0.5 it receives 0.5 each time. The kinds
            // must be equal: an int payload is not converted for a float operation.
            if (m->arg == eventArg) {
                pc.dynamic = true;
            } else {
                ctx.Error(s->name + "." + m->name + " needs an \"arg\" of type " + ArgKindName(m->arg));
                continue;
            }
        }
        // Reached only once target, operation and argument have all been accepted, so the event
        // never holds a half-built call.
        event.AddPersistentCall(std::move(pc));
    }
}

}  // namespace codec
}  // namespace kestra
