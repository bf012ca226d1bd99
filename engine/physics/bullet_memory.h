#pragma once
// Bullet's memory goes through a small recycling allocator: blocks freed by Bullet are kept by
// size class and handed out again, so the temporary arrays Bullet makes every step (the
// deterministic pair ordering sorts through one) stop reaching the heap once warmed up.
namespace engine::bullet_memory {

// Installs the allocator; idempotent. Must run before Bullet allocates anything.
void install();
// Blocks taken from the heap so far (recycled blocks do not count).
long heapAllocations();

}  // namespace engine::bullet_memory
