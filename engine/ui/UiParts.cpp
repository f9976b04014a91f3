#include "engine/Template.h"

namespace eng {
void RegisterUiParts(ComponentRegistry& registry) {}
}  // namespace eng
