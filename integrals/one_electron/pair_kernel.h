// Skeleton shared by the one-electron atom-pair kernels: primitive-pair loop
// with screening, one-dimensional tables per axis, one spherical block per
// pair of angular momenta, contraction into every shell pair that uses the
// two primitives.
#pragma once

#include <cstdint>

#include "integrals/angular/cart_sph.h"

namespace kelvane {

struct AtomBasis;

// Builds nblk spherical blocks of (2lb+1) x (2la+1) at out (block k at
// k (2la+1)(2lb+1)) from the overlap tables S[3] and, for kinetic members, the
// kinetic tables T[3].
using OeiBlockBuilder = void (*)(double* out, const double* const* S, const double* const* T,
                                 const int32_t* const* lists, int la, int lb);

// A builder that also needs the two centres (A of atom a, B of atom b, 3
// doubles each), for integrals whose operator is not translation invariant.
using OeiCentredBlockBuilder = void (*)(double* out, const double* const* S, const double* const* T,
                                        const int32_t* const* lists, int la, int lb, const double* A,
                                        const double* B);

struct OeiKernelMember {
  int blocks;         // nblk
  int overlap_raise_a, overlap_raise_b, overlap_extra;
  bool kinetic;       // kinetic tables wanted
  int kinetic_raise_a, kinetic_raise_b, kinetic_extra;
  OeiBlockBuilder builder;
  OeiCentredBlockBuilder centred_builder = nullptr;  // used instead of builder when set
};

// Cartesian blocks of a primitive pair from product(ix, iy, iz, v), which
// writes the nblk values of one component pair into v[0 .. nblk-1]; ix, iy,
// iz are the table offsets i + 23 j of the component pair on each axis
// (components of degree lb outer, la inner, entry kb n_c(la) + ka). Each block
// is converted at once to a spherical (2lb+1) x (2la+1) block, block k at
// out + k (2la+1)(2lb+1). The Cartesian blocks live on the stack: the block
// builders run inside the primitive-pair loops, where no pool storage is
// taken.
template <int nblk, class Product>
void oei_spherical_blocks(double* out, const int32_t* const* lists, int la, int lb, Product product) {
  constexpr int kStride = 23;    // entry (i, j) of a one-dimensional table at i + 23 j
  constexpr int kMaxCart = 55;   // Cartesian components of l = 9
  const int nca = (la + 1) * (la + 2) / 2;
  const int ncb = (lb + 1) * (lb + 2) / 2;
  double cart[nblk][kMaxCart * kMaxCart];
  const int32_t* ta = lists[la];
  const int32_t* tb = lists[lb];
  for (int kb = 0; kb < ncb; ++kb) {
    const int jx = kStride * tb[3 * kb], jy = kStride * tb[3 * kb + 1], jz = kStride * tb[3 * kb + 2];
    for (int ka = 0; ka < nca; ++ka) {
      double v[nblk];
      product(ta[3 * ka] + jx, ta[3 * ka + 1] + jy, ta[3 * ka + 2] + jz, v);
      for (int k = 0; k < nblk; ++k) cart[k][kb * nca + ka] = v[k];
    }
  }
  for (int k = 0; k < nblk; ++k)
    ang_cart_sph_pair(cart[k], out + k * (2 * la + 1) * (2 * lb + 1), la, lb, kSphForward);
}

// One block from product(ix, iy, iz) returning its value. Builders with
// several blocks of one kind call it once per block with table pointers moved
// to the layer and raised power the block needs.
template <class Product>
void oei_spherical_block(double* out, const int32_t* const* lists, int la, int lb, Product product) {
  oei_spherical_blocks<1>(out, lists, la, lb,
                          [&](int ix, int iy, int iz, double* v) { v[0] = product(ix, iy, iz); });
}

void oei_pair_kernel(const OeiKernelMember& member, double* out, const AtomBasis* basis_a,
                     const AtomBasis* basis_b, const double* centre_a, const double* centre_b, double threshold);

}  // namespace kelvane
