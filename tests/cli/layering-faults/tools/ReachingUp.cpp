// A tool reaching into the kit; the engine layer and the glTF writer are below it.
#include "kit/session/GameManager.h"
#include "platform/render/ImageFile.h"
#include "tools/glb/GlbWriter.h"
