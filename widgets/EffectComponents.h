#pragma once

namespace eng {
class ComponentRegistry;
}

// Makes the tweens, effects, screen-fit and indicator components placeable by name in templates.
void RegisterEffectComponents(eng::ComponentRegistry& registry);
