#include "game/RegisterGameTypes.h"
#include "game/tutorial/NumberCounter.h"
#include "platform/core/Registry.h"

namespace kestra {

void RegisterTutorialTypes() {
    auto& reg = Registry::Get();
    reg.Component<NumberCounter>("NumberCounter")
        .Field("Text", &NumberCounter::Text)
        .Field("CountFPS", &NumberCounter::CountFPS)
        .Field("Duration", &NumberCounter::Duration)
        .Field("NumberFormat", &NumberCounter::NumberFormat)
        .Method("SetValue", &NumberCounter::SetValue)
        .Method("UpdateText", &NumberCounter::UpdateText);
}

}  // namespace kestra
