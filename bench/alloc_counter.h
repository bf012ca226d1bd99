#pragma once
// Counts heap allocations by replacing the global operator new. Include in exactly one file of
// each benchmark program (each bench/<name>.cpp is a program of its own).
//   bench_alloc::count()            every operator new so far
//   bench_alloc::setTrace(true)     print a backtrace of the next few allocations (finding them)
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <new>

// Every operator new below takes its memory from malloc, so free is the matching release.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace bench_alloc {
namespace detail {
inline long g_count = 0;
inline bool g_trace = false;
inline int g_traced = 0;

inline void note() {
  ++g_count;
  if (g_trace && g_traced < 12) {
    g_trace = false;  // backtrace() itself may allocate
    ++g_traced;
    void* frames[24];
    int n = backtrace(frames, 24);
    std::fprintf(stderr, "---- allocation %d while tracing\n", g_traced);
    backtrace_symbols_fd(frames, n, 2);
    g_trace = true;
  }
}

inline void* take(std::size_t n) {
  note();
  return std::malloc(n ? n : 1);
}

inline void* takeAligned(std::size_t n, std::align_val_t a) {
  note();
  std::size_t al = static_cast<std::size_t>(a);
  return std::aligned_alloc(al, (n + al - 1) / al * al);
}
}  // namespace detail

inline long count() { return detail::g_count; }
inline void setTrace(bool on) { detail::g_trace = on; }
}  // namespace bench_alloc

void* operator new(std::size_t n) {
  if (void* p = bench_alloc::detail::take(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = bench_alloc::detail::take(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return bench_alloc::detail::take(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return bench_alloc::detail::take(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  if (void* p = bench_alloc::detail::takeAligned(n, a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
  if (void* p = bench_alloc::detail::takeAligned(n, a)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
