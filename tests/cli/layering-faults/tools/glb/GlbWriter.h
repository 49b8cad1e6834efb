// The glTF writer stands alone: it includes nothing else of ours.
#pragma once
#include "platform/core/Math.h"
