#pragma once
// Counts every allocation of the program, to show that a drawing allocates
// nothing per item. It replaces the global operator new and delete, which a
// program may do only once: include it in one source file per program.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

std::atomic<long> gAllocations{0};

void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
