// The platform tests' helpers: the engine layer only.
#pragma once
#include "platform/core/Engine.h"
