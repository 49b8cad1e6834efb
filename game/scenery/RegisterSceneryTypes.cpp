/*
 * Adds the two scenery components to the shared registry, tying a text name to each type and to
 * each of its public fields.
 */
#include "game/RegisterGameTypes.h"
#include "game/scenery/PathRoad.h"
#include "game/scenery/ViewAspectPlacement.h"
#include "platform/core/Registry.h"

namespace kestra {

void RegisterSceneryTypes() {
    auto& reg = Registry::Get();
    reg.Component<PathRoad>("PathRoad")
        .Field("path", &PathRoad::path)
        .Field("width", &PathRoad::width)
        .Field("extend", &PathRoad::extend)
        .Field("step", &PathRoad::step)
        .Field("color", &PathRoad::color)
        .Field("kerbColor", &PathRoad::kerbColor)
        .Field("lineColor", &PathRoad::lineColor)
        .Field("kerbs", &PathRoad::kerbs)
        .Field("centreLine", &PathRoad::centreLine);
    // laidOutX_ has no entry because Awake overwrites it from the object's local x, so a value set
    // earlier would be lost.
    reg.Component<ViewAspectPlacement>("ViewAspectPlacement").Field("aspect", &ViewAspectPlacement::aspect);
}

}  // namespace kestra
