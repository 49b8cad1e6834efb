// The one live instance of a manager component in the running engine: the first of its type to
// wake claims the place (ClaimPersistentSingleton or ClaimSceneSingleton on Registered()), and
// Instance() finds it, or none once it is destroyed. A manager derives from EngineInstance<Self>.
#pragma once

#include "kit/session/EngineSingleton.h"
#include "platform/core/Object.h"

namespace kestra {

template <class T>
class EngineInstance {
  public:
    static T* Instance() { return Registered().Get(); }

  protected:
    static Ref<T>& Registered() { return EngineSingletonOf<Ref<T>>(); }
};

}  // namespace kestra
