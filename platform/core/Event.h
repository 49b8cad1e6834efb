// A configured event: persistent calls authored in content (target object, component type,
// operation, optional fixed argument) followed by listeners added in code. RemoveAllListeners
// removes only the listeners added in code.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/Object.h"

namespace kestra {

class Component;
class GameObject;
struct MethodInfo;

struct PersistentCall {
    Ref<GameObject> targetObject;  // the object itself for operations of "GameObject"
    Ref<Component> target;         // the component, for component operations
    const MethodInfo* method = nullptr;
    Arg argument;           // fixed argument, when the operation takes one
    bool dynamic = false;   // pass the event's own argument instead
    bool onObject = false;  // an operation of the object, not of a component
};

class EventBase {
  public:
    const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }
    void AddPersistentCall(PersistentCall call) { persistent_.push_back(std::move(call)); }
    void ClearPersistentCalls() { persistent_.clear(); }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }

  protected:
    void InvokePersistent(const Arg& eventArg) const;
    std::vector<PersistentCall> persistent_;
};

template <class... A>
class Event : public EventBase {
    static_assert(sizeof...(A) <= 1, "configured events carry at most one argument");

  public:
    using Listener = std::function<void(A...)>;

    int AddListener(Listener fn) {
        int id = nextId_++;
        listeners_.emplace_back(id, std::move(fn));
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(A... args) const {
        if constexpr (sizeof...(A) == 0) {
            InvokePersistent(Arg{});
        } else {
            InvokePersistent(ToArg(args...));
        }
        // A listener may add or remove listeners; the ones present now are called.
        auto copy = listeners_;
        for (auto& [id, fn] : copy) fn(args...);
    }

  private:
    template <class T>
    static Arg ToArg(const T& v) {
        if constexpr (std::is_same_v<T, bool>)
            return Arg(v);
        else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
            return Arg(static_cast<int>(v));
        else if constexpr (std::is_floating_point_v<T>)
            return Arg(static_cast<float>(v));
        else if constexpr (std::is_convertible_v<T, std::string>)
            return Arg(std::string(v));
        else
            return Arg(Ref<GameObject>(v));
    }
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

}  // namespace kestra
