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

}  // namespace kestra
