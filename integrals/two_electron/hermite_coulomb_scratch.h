// Scratch of the kernels that build one Hermite Coulomb table per record
// pair or per record and charge: 41 Boys values, then the table R(t,u,v)
// (index t + 41 u + 1681 v), one pool block for the whole call.
#pragma once

#include <cstdint>

#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/hermite.h"
#include "runtime/runtime.h"

namespace kelvane {

struct HermiteCoulombScratch {
  double* boys;
  double* R;
  const int32_t* index;  // Hermite index list of the Cartesian tables
  HermiteCoulombScratch() {
    boys = mem_take<double>(41 + kHermiteCoulombTableSize);
    R = boys + 41;
    eri_cartesian_tables(nullptr, nullptr, &index);
  }
  ~HermiteCoulombScratch() { mem_release(boys); }
  HermiteCoulombScratch(const HermiteCoulombScratch&) = delete;
  HermiteCoulombScratch& operator=(const HermiteCoulombScratch&) = delete;

  // target[k] += sum over k' < terms of source[k'] R(index(k) + index(k')), k < count.
  void gather(double* target, const double* source, int64_t count, int64_t terms) const {
    prim_gather_combine(target, R, source, index, static_cast<int>(count), static_cast<int>(terms));
  }
};

}  // namespace kelvane
