// Box2D's own world under a scene's physics, for benchmarks that weigh the engine's step against
// Box2D's step alone. Nothing else reaches below the engine's physics: game and content may not
// include this header.
#pragma once

class b2World;

namespace eng {

class PhysicsWorld;

b2World* nativeWorld(PhysicsWorld& world);

} // namespace eng
