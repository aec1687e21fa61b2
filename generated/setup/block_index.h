// Index maps of the molecular-orbital blocks (first index fastest, 64-bit
// offsets), for drivers that address single elements of the blocks.
#pragma once

#include <cstdint>

namespace kelvane {

struct GenBlockIndex {
  int64_t o, v;  // occupied and virtual counts
  int64_t oo(int64_t i, int64_t j) const { return i + o * j; }
  int64_t vo(int64_t a, int64_t i) const { return a + v * i; }
  int64_t vv(int64_t a, int64_t b) const { return a + v * b; }
  int64_t oooo(int64_t i, int64_t j, int64_t k, int64_t l) const { return i + o * (j + o * (k + o * l)); }
  int64_t vooo(int64_t a, int64_t i, int64_t j, int64_t k) const { return a + v * (i + o * (j + o * k)); }
  int64_t vvoo(int64_t a, int64_t b, int64_t i, int64_t j) const { return a + v * (b + v * (i + o * j)); }
  int64_t vovo(int64_t a, int64_t i, int64_t b, int64_t j) const { return a + v * (i + o * (b + v * j)); }
  int64_t vvvo(int64_t a, int64_t b, int64_t c, int64_t i) const { return a + v * (b + v * (c + v * i)); }
  int64_t vvvv(int64_t a, int64_t b, int64_t c, int64_t d) const { return a + v * (b + v * (c + v * d)); }
};

}  // namespace kelvane
