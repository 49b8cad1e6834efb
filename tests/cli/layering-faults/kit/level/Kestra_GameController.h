// The level controller, for the includes that reach it by a path of their own.
#pragma once
