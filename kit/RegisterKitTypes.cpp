/*
 * Brings the kit's types into the registry, one folder's registration function after another.
 */
#include "kit/RegisterKitTypes.h"

namespace kestra {

void RegisterKitTypes() {
    RegisterSessionTypes();
    RegisterEconomyTypes();
    RegisterAdsTypes();
    RegisterScreensTypes();
    RegisterLevelTypes();
}

}  // namespace kestra
