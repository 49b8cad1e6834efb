/*
 * Gives the abstract renderer its virtual destructor, defined out of line.
 */
#include "platform/render/Renderer.h"

namespace kestra {

Renderer::~Renderer() = default;

}  // namespace kestra
