// Process-wide state that lives as long as the running engine: the game has one engine per
// process, and tests that start a new engine start with fresh state.
#pragma once

#include "platform/core/Engine.h"

namespace kestra {

template <class T>
struct EngineSingleton : EngineService {
    T value;
};

template <class T>
T& EngineSingletonOf() {
    return Engine::Get().Service<EngineSingleton<T>>().value;
}

// The running engine's T when it has been made already; nullptr otherwise (nothing is made).
template <class T>
T* ExistingEngineSingletonOf() {
    auto* held = Engine::Get().FindService<EngineSingleton<T>>();
    return held ? &held->value : nullptr;
}

}  // namespace kestra
