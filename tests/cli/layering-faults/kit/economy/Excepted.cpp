// An include against the folder table that the exceptions list allows.
#include "kit/level/Kestra_GameController.h"
