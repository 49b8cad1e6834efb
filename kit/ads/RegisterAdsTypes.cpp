#include "kit/RegisterKitTypes.h"

namespace kestra {

void RegisterAdsTypes() {}

}  // namespace kestra
