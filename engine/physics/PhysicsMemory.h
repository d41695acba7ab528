#pragma once

/// Bullet's memory. Its small blocks (contact manifolds and collision
/// algorithms beyond its own pools, broadphase proxies, tree nodes, shapes,
/// objects) are carved from slabs and kept when freed for the next block of
/// their size, so that pairs coming and going and pooled objects switched
/// off and on take nothing new from the heap once the scene is warm. Large
/// blocks go to the heap directly.
namespace PhysicsMemory {

/// Times Bullet's memory went to the heap so far (a new slab or a large
/// block). Stays put in a steady scene.
long HeapAllocations();

}  // namespace PhysicsMemory
