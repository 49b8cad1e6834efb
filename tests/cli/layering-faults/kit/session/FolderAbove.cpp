// The session reaching up to the level controller; the kit's registration file is below it.
#include "kit/RegisterKitTypes.h"
#include "kit/level/Kestra_GameController.h"
