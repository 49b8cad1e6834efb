// Registration of the core's own types (scene objects' operations, the spinner).
#pragma once

namespace kestra {

void RegisterCoreTypes();

}  // namespace kestra
