// Work storage kept between the calls of a kernel outside the memory pool
// (the multiply's panels, the blocked back-transformation's reflector
// blocks): it grows to the largest request and is given back after a call
// that needed more than the kernel keeps. Areas of 2 MB and more are asked
// for on huge pages, which spares the walks over them most misses in the
// address translation. Not re-entrant: one buffer per kernel.
#pragma once

#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>

namespace kelvane {

struct KeptBuffer {
  double* data = nullptr;
  int64_t capacity = 0;

  // At least `doubles` doubles aligned to 64 bytes; null when the memory
  // could not be had (the buffer is then empty).
  double* take(int64_t doubles) {
    if (doubles <= capacity) return data;
    std::free(data);
    constexpr int64_t kHugePage = int64_t(1) << 21;
    const bool huge = doubles * 8 >= kHugePage;
    const int64_t align = huge ? kHugePage : 64;
    const int64_t bytes = (doubles * 8 + align - 1) / align * align;
    data = static_cast<double*>(
        std::aligned_alloc(static_cast<size_t>(align), static_cast<size_t>(bytes)));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (huge && data != nullptr) madvise(data, static_cast<size_t>(bytes), MADV_HUGEPAGE);
#endif
    capacity = data == nullptr ? 0 : doubles;
    return data;
  }

  // Frees the storage when it holds more than `keep` doubles.
  void trim(int64_t keep) {
    if (capacity <= keep) return;
    std::free(data);
    data = nullptr;
    capacity = 0;
  }
};

}  // namespace kelvane
