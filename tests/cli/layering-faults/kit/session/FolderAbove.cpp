// The session reaching up to the level controller, by its path and by a path from beside it;
// the kit's registration file is below it.
#include "../level/Kestra_GameController.h"
#include "kit/RegisterKitTypes.h"
#include "kit/level/Kestra_GameController.h"
