#include "engine/physics/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace engine::bullet_memory {
namespace {

// 16-byte header in front of every block keeps the user pointer 16-aligned (alignas: 32-bit
// pointers, as in the browser build, would make it 12).
struct alignas(16) Header {
  uint32_t sizeClass;
  uint32_t unused;
  Header* next;  // free-list link while the block is not in use
};
static_assert(sizeof(Header) == 16);

constexpr int kClasses = 22;  // 32 bytes .. 64 MiB; bigger blocks go straight to the heap
constexpr uint32_t kUnpooled = kClasses;

Header* g_free[kClasses] = {};
std::mutex g_lock;
std::atomic<long> g_heapAllocs{0};
bool g_installed = false;

void* allocate(size_t n) {
  size_t need = n + sizeof(Header);
  uint32_t cls = 0;
  size_t cap = 32;
  while (cap < need && cls < kUnpooled) {
    cap <<= 1;
    ++cls;
  }
  if (cls < kUnpooled) {
    std::lock_guard<std::mutex> hold(g_lock);
    if (Header* h = g_free[cls]) {
      g_free[cls] = h->next;
      return h + 1;
    }
  } else {
    cap = need;
  }
  auto* h = static_cast<Header*>(std::malloc(cap));
  if (!h) return nullptr;
  ++g_heapAllocs;
  h->sizeClass = cls;
  h->next = nullptr;
  return h + 1;
}

void release(void* p) {
  if (!p) return;
  Header* h = static_cast<Header*>(p) - 1;
  if (h->sizeClass >= kUnpooled) {
    std::free(h);
    return;
  }
  std::lock_guard<std::mutex> hold(g_lock);
  h->next = g_free[h->sizeClass];
  g_free[h->sizeClass] = h;
}

}  // namespace

void install() {
  if (g_installed) return;
  g_installed = true;
  btAlignedAllocSetCustom(&allocate, &release);
}

long heapAllocations() { return g_heapAllocs.load(); }

}  // namespace engine::bullet_memory
