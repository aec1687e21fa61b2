// Skeleton shared by the one-electron atom-pair kernels: primitive-pair loop
// with screening, one-dimensional tables per axis, one spherical block per
// pair of angular momenta, contraction into every shell pair that uses the
// two primitives.
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;

// Builds nblk spherical blocks of (2lb+1) x (2la+1) at out (block k at
// k (2la+1)(2lb+1)) from the overlap tables S[3] and, for kinetic members, the
// kinetic tables T[3].
using OeiBlockBuilder = void (*)(double* out, const double* const* S, const double* const* T,
                                 const int32_t* const* lists, int la, int lb);

struct OeiKernelMember {
  int blocks;         // nblk
  int overlap_raise_a, overlap_raise_b, overlap_extra;
  bool kinetic;       // kinetic tables wanted
  int kinetic_raise_a, kinetic_raise_b, kinetic_extra;
  OeiBlockBuilder builder;
};

void oei_pair_kernel(const OeiKernelMember& member, double* out, const AtomBasis* basis_a,
                     const AtomBasis* basis_b, const double* centre_a, const double* centre_b, double threshold);

}  // namespace kelvane
