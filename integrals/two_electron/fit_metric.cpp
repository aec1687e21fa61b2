// Two-centre Coulomb kernels of fitting atoms on compact one-centre lists:
// the metric block, its second derivatives, its derivatives with respect to
// the basis parameters of the second atom, and potentials and fields of the
// fitting functions at a point.
#include "integrals/two_electron/fit_metric.h"

#include <cmath>

#include "integrals/primitives/boys.h"
#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/hermite.h"
#include "integrals/two_electron/fit_one_centre.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "integrals/two_electron/three_centre.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Computes Coulomb integrals between whole fitting atoms, or between one atom and a point, from
// compact one-centre lists. atom_pair_kernel serves the metric, its second derivatives and the
// basis derivatives; point_kernel serves potential and field. Both build a Hermite Coulomb table
// for a primitive or primitive pair, reduce it to values per spherical component, and then spread
// these over the shells with the contraction coefficients. The lists must come from the same
// AtomBasis that is passed along, since records are matched to coefficient rows by primitive
// index.
constexpr double kTwoPi = 6.283185307179586;
constexpr int64_t kCoulombScratch = kEriBoysAndTable;

// kValue and kHessian clear and fill out. kBasis leaves out alone, reads weights and adds to dexp
// and dcoef without clearing them.
enum class MetricKind { kValue, kHessian, kBasis };

// Shifted tables gathered per component of a B primitive, and values per
// component pair.
int gathers_of(MetricKind kind) { return kind == MetricKind::kHessian ? 6 : (kind == MetricKind::kBasis ? 2 : 1); }

// Table entries step by 1 in x, 41 in y and 1681 = 41 * 41 in z, so xy is 1 + 41 = 42 and yz is 41
// + 1681 = 1722. Starting the table pointer at such an offset raises every entry read by those two
// derivatives.
constexpr int32_t kHessianShift[6] = {2, 42, 82, 1682, 1722, 3362};  // xx, xy, yy, xz, yz, zz
constexpr int32_t kLaplacianShift[3] = {2, 82, 3362};
constexpr int32_t kFieldShift[3] = {1, 41, 1681};

// Vector index of component (l, mu) of primitive i in its compact block.
int component_index(const AtomBasis* basis, int i, int l, int mu) { return basis->prim_lmin[i] != 0 ? mu : l * l + mu; }

// Bounds both component layouts: for lmax = 2 it gives 9, while a primitive with d functions alone
// has 5.
int max_components(const AtomBasis* basis) { return (basis->lmax + 1) * (basis->lmax + 1); }

// Calls act(kA, kB, fA, fB, cA, cB, sB) for every component pair of the
// shells of A and B with non-zero coefficients in primitives iA and iB; the
// function offsets advance over every shell.
template <class Act>
void for_each_component_pair(const AtomBasis* ba, const AtomBasis* bb, int iA, int iB, Act&& act) {
  // Coefficients are stored as one row per primitive with one column per shell.
  const double* rowA = ba->coef1 + static_cast<int64_t>(iA) * ba->nshell;
  const double* rowB = bb->coef1 + static_cast<int64_t>(iB) * bb->nshell;
  for (int sB = 0; sB < bb->nshell; ++sB) {
    const double cB = rowB[sB];
    // Needed for more than speed: a primitive's compact block holds only its own degrees, so a
    // shell that does not use it could index a vector that is not there.
    if (cB == 0.0) continue;
    const int lB = bb->shell_l[sB];
    const int offB = bb->shell_offset[sB];
    for (int sA = 0; sA < ba->nshell; ++sA) {
      const double cA = rowA[sA];
      if (cA == 0.0) continue;
      const int lA = ba->shell_l[sA];
      const int offA = ba->shell_offset[sA];
      for (int muB = 0; muB <= 2 * lB; ++muB) {
        const int kB = component_index(bb, iB, lB, muB);
        for (int muA = 0; muA <= 2 * lA; ++muA)
          act(component_index(ba, iA, lA, muA), kB, offA + muA, offB + muB, cA, cB, sB, lB);
      }
    }
  }
}

// For each primitive pair, gathers the table with every B component into G, contracts G with every
// A component into X, then distributes X over the shells. The costly table work is thus done once
// per primitive pair, however many shells share the primitives.
void atom_pair_kernel(MetricKind kind, double* out, double* dexp, double* dcoef, const double* weights,
                      const PrimitivePair* list_a, const PrimitivePair* list_b, const AtomBasis* ba,
                      const AtomBasis* bb) {
  const int64_t nfA = ba->nfunc;
  const int64_t block = nfA * bb->nfunc;
  if (kind == MetricKind::kValue) vec_fill(out, 0.0, block);
  if (kind == MetricKind::kHessian) vec_fill(out, 0.0, 6 * block);
  // An atom without primitives leaves a cleared block, and the centres below are not read from an
  // empty list.
  if (ba->nprim <= 0 || bb->nprim <= 0) return;
  const int32_t* index = eri_hermite_index_list();
  const int ng = gathers_of(kind);
  // The Hessian and the Laplacian read the table two orders higher than the plain value does.
  const int extra = kind == MetricKind::kValue ? 0 : 2;
  const int mcA = max_components(ba);
  const int mcB = max_components(bb);
  // Sized for the largest order on A; inside the loops the vectors are packed with the shorter
  // nhA_i of the primitive at hand.
  const int64_t nhA = prim_hermite_length(ba->lmax);
  // Scratch: Boys values and R; gathered vectors (ng per B component); values.
  const int64_t gsize = static_cast<int64_t>(ng) * mcB * nhA;
  const int64_t vsize = static_cast<int64_t>(ng) * mcB * mcA;
  double* boys = mem_take<double>(kCoulombScratch + gsize + vsize);
  double* R = boys + 41;
  double* G = boys + kCoulombScratch;
  double* X = G + gsize;
  const double* A = list_a[0].centre;
  const double* B = list_b[0].centre;
  const double d[3] = {A[0] - B[0], A[1] - B[1], A[2] - B[2]};
  const double R2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  for (int iB = 0; iB < bb->nprim; ++iB) {
    const PrimitivePair& pb = list_b[iB];
    const double beta = pb.exponent_sum;
    const int LB = pb.max_order;
    const int ncB = eri_primitive_compact_vectors(bb, iB);
    const int nhB = prim_hermite_length(LB);
    for (int iA = 0; iA < ba->nprim; ++iA) {
      const PrimitivePair& pa = list_a[iA];
      const double alpha = pa.exponent_sum;
      const int LA = pa.max_order;
      const int ncA = eri_primitive_compact_vectors(ba, iA);
      const int nhA_i = prim_hermite_length(LA);
      const int L = LA + LB + extra;
      // The Hermite vectors already carry (alpha beta)^(-3/2), so only the constant is passed and
      // record prefactors are not used. The product with sqrt(E) is 1 / (alpha beta sqrt(alpha +
      // beta)); alpha = 1 and beta = 4 give 0.1118 either way.
      prim_boys_function(boys, R2, alpha * beta / (alpha + beta), kEriTwoPi52, L);
      prim_hermite_coulomb_table(R, boys, d, L);
      // Gathers: G[(g ncB + kB) nhA_i + h].
      for (int kB = 0; kB < ncB; ++kB) {
        double* V = pb.first_area + static_cast<int64_t>(kB) * nhB;
        // Changes the storage of list_b for a moment although the list is passed as const, so two
        // threads must not run on the same B list.
        prim_hermite_parity_flip(V, LB);
        for (int g = 0; g < ng; ++g) {
          double* Gk = G + (static_cast<int64_t>(g) * ncB + kB) * nhA_i;
          vec_fill(Gk, 0.0, nhA_i);
          if (kind == MetricKind::kHessian) {
            prim_gather_combine(Gk, R + kHessianShift[g], V, index, nhA_i, nhB);
          } else if (g == 0) {
            prim_gather_combine(Gk, R, V, index, nhA_i, nhB);
          } else {
            // The three gathers add into one vector, giving the sum of xx, yy and zz, the
            // Laplacian.
            for (int s = 0; s < 3; ++s) prim_gather_combine(Gk, R + kLaplacianShift[s], V, index, nhA_i, nhB);
          }
        }
        // Restored before the contraction below reads list_a, so both arguments may be the same
        // list.
        prim_hermite_parity_flip(V, LB);
      }
      // Values X[(g ncB + kB) ncA + kA].
      const HermiteDotKernel dot = prim_hermite_dot_kernels[LA];
      for (int g = 0; g < ng; ++g)
        for (int kB = 0; kB < ncB; ++kB) {
          const double* Gk = G + (static_cast<int64_t>(g) * ncB + kB) * nhA_i;
          double* x = X + (static_cast<int64_t>(g) * ncB + kB) * ncA;
          for (int kA = 0; kA < ncA; ++kA) x[kA] = dot(pa.first_area + static_cast<int64_t>(kA) * nhA_i, Gk);
        }
      // Distance between the blocks of two gathers in X, counted with this primitive pair's own
      // component numbers and not the maxima.
      const int64_t vg = static_cast<int64_t>(ncB) * ncA;
      switch (kind) {
        case MetricKind::kValue:
          for_each_component_pair(ba, bb, iA, iB, [&](int kA, int kB, int fA, int fB, double cA, double cB, int, int) {
            out[fB * nfA + fA] += cA * cB * X[kB * ncA + kA];
          });
          break;
        case MetricKind::kHessian:
          for_each_component_pair(ba, bb, iA, iB, [&](int kA, int kB, int fA, int fB, double cA, double cB, int, int) {
            const double c = cA * cB;
            // No sign is needed: the table depends on A - B, and each raised index is one
            // derivative with respect to A.
            for (int g = 0; g < 6; ++g) out[g * block + fB * nfA + fA] += c * X[g * vg + kB * ncA + kA];
          });
          break;
        case MetricKind::kBasis: {
          // Row of primitive iB, with one entry per shell of B.
          double* dc = dcoef + static_cast<int64_t>(iB) * bb->nshell;
          for_each_component_pair(ba, bb, iA, iB,
                                  [&](int kA, int kB, int fA, int fB, double cA, double cB, int sB, int lB) {
                                    const double x = X[kB * ncA + kA];
                                    const double y = X[vg + kB * ncA + kA];
                                    // Derivative with respect to beta of the parts common to all
                                    // degrees: the Gaussian's width gives -1/(4 beta^2) times the
                                    // Laplacian y, the factor beta^(-3/2) gives -3/(2 beta).
                                    const double D = -y / (4.0 * beta * beta) - 3.0 / (2.0 * beta) * x;
                                    const double w = weights[fB * nfA + fA];
                                    // The factor (2 beta)^(-l) of the Hermite vectors adds -l /
                                    // beta. For beta = 2 and l = 1, x is weighted by -0.75 - 0.5 =
                                    // -1.25 and y by -1/16. Coefficients are held fixed.
                                    dexp[iB] += cB * cA * w * (D - lB / beta * x);
                                    // The integral is linear in cB, so its derivative is the same
                                    // term without cB.
                                    dc[sB] += cA * w * x;
                                  });
          break;
        }
      }
    }
  }
  mem_release(boys);
}

// Potential (field = false) or its derivatives with respect to A (field).
void point_kernel(bool field, double* out, const PrimitivePair* list_a, const AtomBasis* ba, const double* point) {
  // Treats the point as a charge with no extent. Its only Hermite term has order 0, so a table
  // column takes the place of the gather and no sign flip is needed.
  const int64_t nfA = ba->nfunc;
  const int nv = field ? 3 : 1;
  vec_fill(out, 0.0, nv * nfA);
  if (ba->nprim <= 0) return;
  const int32_t* index = eri_hermite_index_list();
  const int64_t nh = prim_hermite_length(ba->lmax);
  const int mc = max_components(ba);
  double* boys = mem_take<double>(kCoulombScratch + nv * nh + static_cast<int64_t>(nv) * mc);
  double* R = boys + 41;
  double* T = boys + kCoulombScratch;
  double* values = T + nv * nh;
  const double* A = list_a[0].centre;
  // Points from the charge to the atom, so raising an index differentiates with respect to A, not
  // to the point.
  const double d[3] = {A[0] - point[0], A[1] - point[1], A[2] - point[2]};
  const double R2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  for (int i = 0; i < ba->nprim; ++i) {
    const PrimitivePair& pa = list_a[i];
    const int L = pa.max_order;
    const int n = prim_hermite_length(L);
    const int nc = eri_primitive_compact_vectors(ba, i);
    // The reduced exponent with a point charge is alpha itself. With the alpha^(-3/2) in the
    // vectors the leading factor becomes 2 pi / alpha. The field needs one order more.
    prim_boys_function(boys, R2, pa.exponent_sum, kTwoPi, L + (field ? 1 : 0));
    prim_hermite_coulomb_table(R, boys, d, L + (field ? 1 : 0));
    for (int v = 0; v < nv; ++v) {
      const double* Rs = R + (field ? kFieldShift[v] : 0);
      // The first n entries of the index list pick the table elements in Hermite order; for the
      // field Rs is already shifted by one derivative.
      for (int k = 0; k < n; ++k) T[v * n + k] = Rs[index[k]];
    }
    const HermiteDotKernel dot = prim_hermite_dot_kernels[L];
    for (int v = 0; v < nv; ++v)
      for (int k = 0; k < nc; ++k) values[v * nc + k] = dot(T + v * n, pa.first_area + static_cast<int64_t>(k) * n);
    const double* row = ba->coef1 + static_cast<int64_t>(i) * ba->nshell;
    for (int s = 0; s < ba->nshell; ++s) {
      const double c = row[s];
      if (c == 0.0) continue;
      const int l = ba->shell_l[s];
      const int off = ba->shell_offset[s];
      for (int mu = 0; mu <= 2 * l; ++mu) {
        const int k = component_index(ba, i, l, mu);
        // The three field components are separate blocks of nfA values, so component v of function
        // f is at v nfA + f.
        for (int v = 0; v < nv; ++v) out[v * nfA + off + mu] += c * values[v * nc + k];
      }
    }
  }
  mem_release(boys);
}

}  // namespace

void eri_fit_metric_atom_pair(double* out, const PrimitivePair* list_a, const PrimitivePair* list_b,
                              const AtomBasis* basis_a, const AtomBasis* basis_b) {
  atom_pair_kernel(MetricKind::kValue, out, nullptr, nullptr, nullptr, list_a, list_b, basis_a, basis_b);
}

void eri_fit_metric_atom_pair_hess(double* out, const PrimitivePair* list_a, const PrimitivePair* list_b,
                                   const AtomBasis* basis_a, const AtomBasis* basis_b) {
  atom_pair_kernel(MetricKind::kHessian, out, nullptr, nullptr, nullptr, list_a, list_b, basis_a, basis_b);
}

// Contributions are added, so the caller clears dexp and dcoef once and can then sum over many A
// atoms.
void eri_fit_metric_basis_derivs(double* dexp, double* dcoef, const double* weights, const PrimitivePair* list_a,
                                 const PrimitivePair* list_b, const AtomBasis* basis_a, const AtomBasis* basis_b) {
  atom_pair_kernel(MetricKind::kBasis, nullptr, dexp, dcoef, weights, list_a, list_b, basis_a, basis_b);
}

void eri_fit_point_potential(double* out, const PrimitivePair* list_a, const AtomBasis* basis_a, const double* point) {
  point_kernel(false, out, list_a, basis_a, point);
}

void eri_fit_point_field(double* out, const PrimitivePair* list_a, const AtomBasis* basis_a, const double* point) {
  point_kernel(true, out, list_a, basis_a, point);
}

void eri_fit_atom_point_potential(double* out, const AtomBasis* basis_a, const double* centre_a, const double* point) {
  PrimitivePair* list = nullptr;
  // The list is rebuilt on every call; for many points around one atom, build it once and call
  // eri_fit_point_potential directly.
  eri_fit_atom_primitives_compact(&list, centre_a, basis_a);
  eri_fit_point_potential(out, list, basis_a, point);
  mem_release(list);
}

void eri_fit_atom_point_field(double* out, const AtomBasis* basis_a, const double* centre_a, const double* point) {
  PrimitivePair* list = nullptr;
  eri_fit_atom_primitives_compact(&list, centre_a, basis_a);
  eri_fit_point_field(out, list, basis_a, point);
  mem_release(list);
}

}  // namespace kelvane
