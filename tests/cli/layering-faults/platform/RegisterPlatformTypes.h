// A file at the top of the layer's folder has a line of its own in the folder table.
#pragma once
#include "platform/core/Registry.h"
