/*
 * Contracts derivative kernels of the overlap, kinetic and dipole operators with a density, or
 * places them as derivative matrices, all on the master through intd_master_pair_frame. The small
 * adapters at the top give the overlap and kinetic kernels one signature, so that a single
 * gradient, derivative and Hessian routine serves both. These visit only pairs of different atoms
 * and get the derivative on the second centre by a change of sign. The dipole routines also need
 * the diagonal pairs, because a dipole moment changes when both centres move together.
 */
#include "integrals/drivers/one_electron_gradients.h"

#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/one_electron/multipoles.h"
#include "integrals/one_electron/overlap_derivatives.h"
#include "integrals/two_electron/hessian_add.h"
#include "linalg/vector.h"

namespace kelvane {

namespace {

constexpr const char* kGradient = "One-Electron Gradient";
constexpr const char* kFirst = "One-Electron 1st Derivatives";
constexpr const char* kSecond = "One-Electron 2nd Derivatives";

inline const double* centre(const Basis* basis, int32_t a) { return basis->xyz + 3 * a; }

inline int64_t pair_size(const Basis* basis, int32_t i, int32_t j) {
  return static_cast<int64_t>(intd_atom_functions(basis, i)) * intd_atom_functions(basis, j);
}

inline int64_t packed_size(const Basis* basis) {
  return static_cast<int64_t>(basis->nfunc) * (basis->nfunc + 1) / 2;
}

// The first-derivative kernels with one argument order: 3 blocks d/dA_x,y,z
// of atom j (first centre) with atom i.
using DerivKernel = void (*)(double* out, const Basis* basis, int32_t i, int32_t j, double threshold);

// The kernels differentiate with respect to their first centre, here atom j; the adapters hide
// that the overlap and kinetic kernels order their arguments differently.
void overlap_deriv(double* out, const Basis* basis, int32_t i, int32_t j, double threshold) {
  oei_kernel_overlap_deriv(out, basis->blocks[j], basis->blocks[i], centre(basis, j), centre(basis, i), threshold);
}
void kinetic_deriv(double* out, const Basis* basis, int32_t i, int32_t j, double threshold) {
  oei_kernel_kinetic_deriv(centre(basis, j), centre(basis, i), basis->blocks[j], basis->blocks[i], out, threshold);
}
void overlap_deriv2(double* out, const Basis* basis, int32_t i, int32_t j, double threshold) {
  oei_kernel_overlap_deriv2(centre(basis, j), centre(basis, i), basis->blocks[j], basis->blocks[i], out, threshold);
}
void kinetic_deriv2(double* out, const Basis* basis, int32_t i, int32_t j, double threshold) {
  oei_kernel_kinetic_deriv2(centre(basis, j), centre(basis, i), basis->blocks[j], basis->blocks[i], out, threshold);
}

// The pairs i > j of a translation-invariant pair operator X with the nblk
// (at most 6) derivative blocks of the kernel: h_k = 2 dot(W_ij, block k)
// (the factor 2 for the mirrored block (j, i)) handed to sink(i, j, h).
template <class Sink>
void weighted_pairs(const char* label, DerivKernel kernel, int nblk, const double* W, const Basis* basis,
                    double threshold, Sink&& sink) {
  // Pairs on one atom are left out because moving both functions together does not change X. The
  // extra scratch block holds the density, placed right behind the nblk kernel blocks.
  intd_master_pair_frame(label, basis, nblk + 1, IntdPairs::kStrictlyLower, [&](int32_t i, int32_t j, double* w) {
    const int64_t b = pair_size(basis, i, j);
    double* Wij = w + nblk * b;
    kernel(w, basis, i, j, threshold);
    intd_read_pair_block(W, Wij, basis, i, j);
    double h[6];
    // With a dot product of 0.3 for block (i, j), h is 0.6, since the mirrored block (j, i) adds
    // the same amount but is never visited.
    for (int k = 0; k < nblk; ++k) h[k] = 2 * vec_dot(Wij, w + k * b, b);
    sink(i, j, h);
  });
}

// Gradient of tr(W X): + on atom j (centre A), - on atom i.
void pair_gradient(DerivKernel kernel, double* G, const double* W, const Basis* basis, double threshold) {
  weighted_pairs(kGradient, kernel, 3, W, basis, threshold, [&](int32_t i, int32_t j, const double* g) {
    for (int k = 0; k < 3; ++k) {
      // G is added to and not cleared, so several operators can be gathered in one gradient. The
      // equal and opposite terms keep its sum over the atoms unchanged.
      G[3 * j + k] += g[k];
      G[3 * i + k] -= g[k];
    }
  });
}

void pair_derivatives(DerivKernel kernel, double* M, const Basis* basis, int32_t first, int32_t count,
                      double threshold) {
  const int64_t np = packed_size(basis);
  // Most entries of a derivative matrix belong to pairs that do not contain the moved atom and are
  // never placed, so they must be zero beforehand. M is touched only on the master.
  if (run_state.master) vec_fill(M, 0.0, 3 * count * np);
  const auto inside = [&](int32_t a) { return a >= first && a < first + count; };
  intd_master_pair_frame(kFirst, basis, 3, IntdPairs::kStrictlyLower, [&](int32_t i, int32_t j, double* w) {
    // Skips the kernel for pairs that touch no atom of the window.
    if (!inside(i) && !inside(j)) return;
    const int64_t b = pair_size(basis, i, j);
    kernel(w, basis, i, j, threshold);
    // Must come before the sign change below, which works in place on the same blocks. With first
    // = 2, the y derivative of atom 3 goes to matrix 3 * 1 + 1 = 4.
    if (inside(j))
      for (int k = 0; k < 3; ++k) intd_place_pair_block(M + (3 * (j - first) + k) * np, w + k * b, basis, i, j, 0);
    if (inside(i)) {
      // The derivative on atom i is the negative of that on j. A pair with both atoms in the
      // window is placed twice, in different matrices because i and j differ.
      vec_scale(w, -1.0, 3 * b);
      for (int k = 0; k < 3; ++k) intd_place_pair_block(M + (3 * (i - first) + k) * np, w + k * b, basis, i, j, 0);
    }
  });
}

void pair_hessian(DerivKernel kernel, double* H, const double* W, const Basis* basis, double threshold) {
  // Six second derivatives on the first centre are enough for the pair; eri_hessian_add_pair_block
  // adds them to H at the coordinates of j and i.
  weighted_pairs(kSecond, kernel, 6, W, basis, threshold,
                 [&](int32_t i, int32_t j, const double* h) { eri_hessian_add_pair_block(H, h, 3 * j, 3 * i); });
}

}  // namespace

void intd_overlap_gradient(double* G, const double* W, const Basis* basis, double threshold) {
  pair_gradient(overlap_deriv, G, W, basis, threshold);
}
void intd_kinetic_gradient(double* G, const double* D, const Basis* basis, double threshold) {
  pair_gradient(kinetic_deriv, G, D, basis, threshold);
}
void intd_overlap_derivatives(double* M, const Basis* basis, int32_t first, int32_t count, double threshold) {
  pair_derivatives(overlap_deriv, M, basis, first, count, threshold);
}
void intd_kinetic_derivatives(double* M, const Basis* basis, int32_t first, int32_t count, double threshold) {
  pair_derivatives(kinetic_deriv, M, basis, first, count, threshold);
}
void intd_overlap_hessian(double* H, const double* W, const Basis* basis, double threshold) {
  pair_hessian(overlap_deriv2, H, W, basis, threshold);
}
void intd_kinetic_hessian(double* H, const double* D, const Basis* basis, double threshold) {
  pair_hessian(kinetic_deriv2, H, D, basis, threshold);
}

void intd_dipole_derivatives(double* P, const double* D, const Basis* basis, double threshold) {
  const int64_t N3 = 3 * static_cast<int64_t>(basis->natom);
  // P is overwritten, unlike the gradients and Hessians above, which add to their target.
  if (run_state.master) vec_fill(P, 0.0, 3 * N3);
  // The scratch holds 16 kernel blocks and one density block behind them.
  intd_master_pair_frame(kSecond, basis, 17, IntdPairs::kLowerWithDiagonal, [&](int32_t i, int32_t j, double* w) {
    const int64_t b = pair_size(basis, i, j);
    double* Dij = w + 16 * b;
    const double* A = centre(basis, j);
    oei_kernel_moment_deriv(w, basis->blocks[j], basis->blocks[i], A, centre(basis, i), threshold);
    intd_read_pair_block(D, Dij, basis, i, j);
    // A pair of different atoms stands for its mirrored block too; a diagonal block is read with
    // both triangles and already counts in full.
    if (i != j) vec_scale(Dij, 2.0, b);
    double t[16];
    for (int e = 0; e < 16; ++e) t[e] = vec_dot(w + e * b, Dij, b);
    for (int x = 0; x < 3; ++x)
      for (int c = 0; c < 3; ++c) {
        // Chain rule for the moment about the origin, m_c + A_c S: the derivative of the overlap
        // is multiplied by A_c, and that of the moment about A is added.
        const double v = A[c] * t[4 + 4 * x] + t[5 + 4 * x + c];
        // A_c itself moves with atom j when c = x, which adds the overlap term t[0]. With v = 0.3
        // and t[0] = 1.0, atom j gets 1.3 and atom i -0.3; the sum 1.0 is the shift of the whole
        // pair. On a diagonal pair v cancels and only t[0] stays.
        P[c * N3 + 3 * j + x] += v + (c == x ? t[0] : 0.0);
        P[c * N3 + 3 * i + x] -= v;
      }
  });
}

// Uses the same derivative formula as intd_dipole_derivatives, but weights each component c with
// its own packed matrix and sums over c, so the result is one gradient, added to G.
void intd_dipole_gradient(double* G, const double* P, const Basis* basis, double threshold) {
  const int64_t np = packed_size(basis);
  intd_master_pair_frame(kSecond, basis, 19, IntdPairs::kLowerWithDiagonal, [&](int32_t i, int32_t j, double* w) {
    const int64_t b = pair_size(basis, i, j);
    double* Pij = w + 16 * b;
    const double* A = centre(basis, j);
    oei_kernel_moment_deriv(w, basis->blocks[j], basis->blocks[i], A, centre(basis, i), threshold);
    for (int c = 0; c < 3; ++c) intd_read_pair_block(P + c * np, Pij + c * b, basis, i, j);
    // The three weight blocks lie one after another, so one call doubles them all.
    if (i != j) vec_scale(Pij, 2.0, 3 * b);
    for (int x = 0; x < 3; ++x) {
      double s = 0.0;
      for (int c = 0; c < 3; ++c)
        s += A[c] * vec_dot(w + (4 + 4 * x) * b, Pij + c * b, b) + vec_dot(w + (5 + 4 * x + c) * b, Pij + c * b, b);
      // The overlap term occurs only for c = x, so it is contracted with weight matrix x alone,
      // and only atom j receives it.
      G[3 * j + x] += vec_dot(w, Pij + x * b, b) + s;
      G[3 * i + x] -= s;
    }
  });
}

}  // namespace kelvane
