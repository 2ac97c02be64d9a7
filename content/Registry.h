// The game's physics layers, their collision matrix, tags and sorting layers. Registered once at
// boot; templates refer to them by name.
#pragma once

#include "game/Names.h"

namespace content {

// The shared names, under the names content has always used for them.
namespace layer = ::names::layer;
namespace tag = ::names::tag;
namespace sorting = ::names::sorting;
namespace object = ::names::object;

/// Registers the layers, the collision matrix and the sorting layers. Idempotent.
void registerLayers();

} // namespace content
