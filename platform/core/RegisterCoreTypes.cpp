#include "platform/core/RegisterCoreTypes.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Spinner.h"

namespace kestra {

void RegisterCoreTypes() {
    Registry& r = Registry::Get();
    // Operations of a scene object itself, for configured events ("component": "GameObject").
    r.Record<GameObject>("GameObject").Method("SetActive", &GameObject::SetActive);
    r.Component<Spinner>("Spinner").Field("degreesPerSecond", &Spinner::degreesPerSecond);
}

}  // namespace kestra
