#include "integrals/one_electron/overlap_kinetic.h"

#include "integrals/angular/cart_sph.h"
#include "integrals/one_electron/pair_kernel.h"
#include "integrals/primitives/overlap_1d.h"

namespace kelvane {

namespace {

constexpr int kStride = kOverlap1DStride;
constexpr int kMaxCart = 55;  // Cartesian components of l = 9

inline int cart_count(int l) { return (l + 1) * (l + 2) / 2; }

void overlap_builder(double* out, const double* const* S, const double* const*, const int32_t* const* lists, int la,
                     int lb) {
  oei_assemble_overlap_block(out, S[0], S[1], S[2], lists, la, lb);
}

void kinetic_builder(double* out, const double* const* S, const double* const* T, const int32_t* const* lists,
                     int la, int lb) {
  oei_assemble_kinetic_block(out, S[0], S[1], S[2], T[0], T[1], T[2], lists, la, lb);
}

// Cartesian block of a primitive pair from product(ix, iy, iz), the table
// offsets i + 23 j of the component pair on each axis, converted at once to
// spherical form. The block lives on the stack: the builders run inside the
// primitive-pair loops, where no pool storage is taken.
template <class Product>
void assemble_spherical_block(double* out, const int32_t* const* lists, int la, int lb, Product product) {
  const int nca = cart_count(la);
  const int ncb = cart_count(lb);
  double cart[kMaxCart * kMaxCart];
  const int32_t* ta = lists[la];
  const int32_t* tb = lists[lb];
  for (int kb = 0; kb < ncb; ++kb) {
    const int jx = kStride * tb[3 * kb], jy = kStride * tb[3 * kb + 1], jz = kStride * tb[3 * kb + 2];
    double* c = cart + kb * nca;
    for (int ka = 0; ka < nca; ++ka) c[ka] = product(ta[3 * ka] + jx, ta[3 * ka + 1] + jy, ta[3 * ka + 2] + jz);
  }
  ang_cart_sph_pair(cart, out, la, lb, kSphForward);
}

}  // namespace

void oei_assemble_overlap_block(double* out, const double* X, const double* Y, const double* Z,
                                const int32_t* const* lists, int la, int lb) {
  assemble_spherical_block(out, lists, la, lb, [=](int ix, int iy, int iz) { return X[ix] * Y[iy] * Z[iz]; });
}

void oei_assemble_kinetic_block(double* out, const double* Sx, const double* Sy, const double* Sz,
                                const double* Tx, const double* Ty, const double* Tz,
                                const int32_t* const* lists, int la, int lb) {
  assemble_spherical_block(out, lists, la, lb, [=](int ix, int iy, int iz) {
    return Tx[ix] * Sy[iy] * Sz[iz] + Sx[ix] * Ty[iy] * Sz[iz] + Sx[ix] * Sy[iy] * Tz[iz];
  });
}

void oei_kernel_overlap(double* out, const AtomBasis* basis_a, const AtomBasis* basis_b, const double* centre_a,
                        const double* centre_b, double threshold) {
  static const OeiKernelMember member = {1, 0, 0, 0, false, 0, 0, 0, overlap_builder};
  oei_pair_kernel(member, out, basis_a, basis_b, centre_a, centre_b, threshold);
}

void oei_kernel_kinetic(const double* centre_a, const double* centre_b, const AtomBasis* basis_a,
                        const AtomBasis* basis_b, double* out, double threshold) {
  static const OeiKernelMember member = {1, 1, 1, 0, true, 0, 0, 0, kinetic_builder};
  oei_pair_kernel(member, out, basis_a, basis_b, centre_a, centre_b, threshold);
}

}  // namespace kelvane
