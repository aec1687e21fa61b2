/*
 * Computes spinor integrals by running real kernels over atom-pair blocks and transforming the
 * results to complex spinor blocks. Since each j class has its own contractions, the work is split
 * into class pairs: a real block is made with the coefficients of one pair and only the matching
 * complex sub-block is kept. Potentials and integrals go forward through add_class_pair, densities
 * go back through its adjoint class_pair_back. In the drivers the pair (i, j) has j <= i, with
 * atom j as A (columns) and atom i as B (rows).
 */
#include "integrals/drivers/spinor_one_electron.h"

#include <functional>
#include <vector>

#include "integrals/drivers/dirac_one_electron.h"
#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/drivers/nuclear_attraction.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/one_electron/overlap_derivatives.h"
#include "integrals/one_electron/overlap_kinetic.h"
#include "integrals/two_electron/pair_density.h"
#include "integrals/two_electron/point_charges.h"
#include "integrals/two_electron/spinor_transform.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr const char* kLabel = "One-Electron Integrals";
constexpr const char* kGradient = "One-Electron Gradient";
constexpr int kMaxSpinors = 20;          // 2l + 2 for l = 9
constexpr int kMaxReal = 19 * 19;        // one real shell-pair block
constexpr int kSubBlock = 2 * kMaxSpinors * kMaxSpinors;  // doubles of one complex sub-block

inline const double* centre(const Basis* basis, int32_t a) { return basis->xyz + 3 * a; }

// The two j classes of an atom block: class 0 (j = l - 1/2) with sets 1 and
// 2 as large and small contraction, class 1 (j = l + 1/2) with sets 3 and 4.
struct ClassViews {
  // Copies of the atom record whose coefficient pointers are redirected; the coefficients
  // themselves stay with the original record, which must outlive the views.
  AtomBasis large[2];
  AtomBasis small[2];  // the small contraction as first set (for the plain kernels)
  explicit ClassViews(const AtomBasis* a) {
    large[0] = *a;
    large[1] = *a;
    large[1].coef1 = large[1].coef1_alias = a->coef3;
    large[1].coef2 = large[1].coef2_alias = a->coef4;
    for (int c = 0; c < 2; ++c) small[c] = intd_small_component_view(&large[c]);
  }
};

// Spinor rows of a shell of class c: first row and count.
inline int class_first(int f, int l, int c) { return 2 * f + (c ? 2 * l : 0); }
// Both classes together fill the 2(2l+1) rows of a shell. For l = 2 and f = 4, class 0 takes rows
// 8 to 11 and class 1 rows 12 to 17.
inline int class_count(int l, int c) { return c ? 2 * l + 2 : 2 * l; }

// The shell pairs of atoms a (columns) and b (rows) whose class-(ca, cb)
// sub-block is not empty: body(la, lb, fa, fb, rows, cols, row0, col0) with
// the first real functions fa, fb and the spinor rows and columns of the
// sub-block.
template <class Body>
void for_class_shell_pairs(const AtomBasis* a, const AtomBasis* b, int ca, int cb, Body&& body) {
  for (int sb = 0; sb < b->nshell; ++sb) {
    const int lb = b->shell_l[sb], fb = b->shell_offset[sb];
    const int rows = class_count(lb, cb);
    // An s shell has no rows in class 0 (2l = 0), so its block is passed over here, and likewise
    // for the columns below.
    if (!rows) continue;
    for (int sa = 0; sa < a->nshell; ++sa) {
      const int la = a->shell_l[sa], fa = a->shell_offset[sa];
      const int cols = class_count(la, ca);
      if (cols) body(la, lb, fa, fb, rows, cols, class_first(fb, lb, cb), class_first(fa, la, ca));
    }
  }
}

// The real shell-pair blocks of R, Z, X, Y (nB x nA) to or from the
// (2lb+1) x (2la+1) blocks r, z, x, y (to: direction 0).
void shell_pair_blocks(double* R, double* Z, double* X, double* Y, double* r, double* z, double* x, double* y,
                       int nA, int la, int lb, int fa, int fb, int direction) {
  double* big[4] = {R, Z, X, Y};
  double* small[4] = {r, z, x, y};
  const int ka = 2 * la + 1, kb = 2 * lb + 1;
  for (int k = 0; k < 4; ++k) {
    // The spin blocks are null for spin-free integrals; their small counterparts are then left
    // unset and must not be used.
    if (!big[k]) continue;
    for (int p = 0; p < kb; ++p)
      for (int q = 0; q < ka; ++q) {
        double& B = big[k][(fb + p) * nA + fa + q];
        double& s = small[k][p * ka + q];
        if (direction) B = s;
        else s = B;
      }
  }
}

// out (2nB x 2nA complex) += f times the class-(ca, cb) sub-blocks of the
// spinor transforms of the real atom-pair blocks R (and the spin blocks Z,
// X, Y when Z is given), shell pair by shell pair.
void add_class_pair(double* out, const AtomBasis* a, const AtomBasis* b, int ca, int cb, const double* R,
                    const double* Z, const double* X, const double* Y, double f) {
  const int nA = a->nfunc;
  double r[kMaxReal], z[kMaxReal], x[kMaxReal], y[kMaxReal];
  double s[4][kSubBlock];
  // The transform fills four sub-blocks ordered with the row class first, so ca = 1, cb = 0
  // selects s[1]. The other three are discarded, because R was contracted with the coefficients of
  // this class pair only.
  const double* sub = s[2 * cb + ca];
  for_class_shell_pairs(a, b, ca, cb, [&](int la, int lb, int fa, int fb, int rows, int cols, int row0, int col0) {
    // Casting away const is harmless with direction 0, which only reads the large blocks.
    shell_pair_blocks(const_cast<double*>(R), const_cast<double*>(Z), const_cast<double*>(X),
                      const_cast<double*>(Y), r, z, x, y, nA, la, lb, fa, fb, 0);
    // The buffers s start uninitialised, so the spin-free transform has to come before the spin
    // part, which works on the same four sub-blocks.
    eri_spinor_transform_block(s[0], s[1], s[2], s[3], r, la, lb, 1);
    if (Z) eri_spinor_transform_block_spin(s[0], s[1], s[2], s[3], z, x, y, la, lb, 1);
    for (int p = 0; p < rows; ++p)
      vec_axpy(out + 2 * (static_cast<int64_t>(row0 + p) * 2 * nA + col0), sub + 2 * p * cols, f, 2 * cols);
  });
}

// The reverse direction: the real blocks R, Z, X, Y (nB x nA, overwritten)
// of the class-(ca, cb) sub-blocks of the complex block D (2nB x 2nA): the
// adjoint of add_class_pair, Re sum conj(D) add(R, Z, X, Y) = <R', R> +
// <Z', Z> + <X', X> + <Y', Y>.
void class_pair_back(const double* D, const AtomBasis* a, const AtomBasis* b, int ca, int cb, double* R, double* Z,
                     double* X, double* Y) {
  const int nA = a->nfunc;
  const int64_t nn = static_cast<int64_t>(nA) * b->nfunc;
  // Shell pairs without spinors in these classes are skipped below, so their elements would
  // otherwise keep the values of an earlier class pair.
  for (double* M : {R, Z, X, Y}) vec_fill(M, 0.0, nn);
  double r[kMaxReal], z[kMaxReal], x[kMaxReal], y[kMaxReal];
  double s[4][kSubBlock];
  double* sub = s[2 * cb + ca];
  for_class_shell_pairs(a, b, ca, cb, [&](int la, int lb, int fa, int fb, int rows, int cols, int row0, int col0) {
    // Clearing all four sub-blocks leaves this class pair as the only input of the back
    // transformation; anything left in the others would be mixed into r, z, x and y.
    for (int k = 0; k < 4; ++k) vec_fill(s[k], 0.0, kSubBlock);
    for (int p = 0; p < rows; ++p)
      vec_copy(sub + 2 * p * cols, D + 2 * (static_cast<int64_t>(row0 + p) * 2 * nA + col0), 2 * cols);
    eri_spinor_transform_block(s[0], s[1], s[2], s[3], r, la, lb, 0);
    eri_spinor_transform_block_spin(s[0], s[1], s[2], s[3], z, x, y, la, lb, 0);
    shell_pair_blocks(R, Z, X, Y, r, z, x, y, nA, la, lb, fa, fb, 1);
  });
}

// Runs body(ca, cb) for the class pairs with spinors on both atoms (an atom
// with s shells only has no j = l - 1/2 spinors).
template <class Body>
void for_class_pairs(const AtomBasis* a, const AtomBasis* b, Body&& body) {
  // With lmax = 0 the loop starts at class 1, so two atoms with s shells only give the single pair
  // (1, 1) instead of four.
  for (int cb = b->lmax > 0 ? 0 : 1; cb < 2; ++cb)
    for (int ca = a->lmax > 0 ? 0 : 1; ca < 2; ++ca) body(ca, cb);
}

int64_t complex_doubles(const AtomBasis* a, const AtomBasis* b) {
  // 2nA times 2nB complex numbers of two doubles each; nA = 4 and nB = 9 give 288. The callers get
  // the size of one real block back as cd / 8.
  return 8 * static_cast<int64_t>(a->nfunc) * b->nfunc;
}

// Places the complex pair block (2nf(i) x 2nf(j)) into the packed Hermitian
// spinor matrix M, or reads it (direction 1; both triangles of a diagonal
// block).
void spinor_pair_block(double* M, double* block, const Basis* basis, int32_t i, int32_t j, int32_t direction) {
  const int32_t* offs = basis->atom_function_offset;
  const int32_t n2 = 2 * basis->nfunc;
  // Function offsets and counts are doubled because every real function stands for two spinors.
  vec_block_copy_complex(M, block, n2, n2, 0, 2 * offs[j], 2 * offs[i], 2 * (offs[j + 1] - offs[j]),
                         2 * (offs[i + 1] - offs[i]), direction);
}

// The master-only pair loop of the spinor drivers with a complex block and
// real scratch of the largest pair.
template <class PairFn>
void spinor_pair_frame(const char* label, const Basis* basis, bool diagonal, PairFn&& pair) {
  tim_section(label, '-');
  if (run_state.master) {
    const int32_t N = basis->natom;
    // Only pairs with j <= i are visited, which covers the stored triangle once. Without
    // `diagonal` the one-centre pairs are left out as well.
    for (int32_t i = 0; i < N; ++i)
      for (int32_t j = 0; j < i + (diagonal ? 1 : 0); ++j) pair(i, j);
  }
  tim_section(label, '+');
}

// k3 = c k1 + c k2 - c^2 k3 (count doubles): the kinetic energy of the
// kinetically balanced spinors from the three kinetic-type blocks.
void kinetic_combination(const double* k1, const double* k2, double* k3, double c, int64_t count) {
  // The scaling must come first, since it may act only on the original k3. With small components
  // (1/2) sigma.p phi, each coupling block gives c <p^2/2>, and the rest-energy shift -2c^2 times
  // the small metric, itself half of <p^2/2>, gives -c^2. For c = 2, k1 = 3, k2 = 5, k3 = 1 the
  // result is -4 + 6 + 10 = 12.
  vec_scale(k3, -c * c, count);
  vec_axpy(k3, k1, c, count);
  vec_axpy(k3, k2, c, count);
}

}  // namespace

void oei_kernel_overlap_spinor(const double* centre_a, const double* centre_b, const AtomBasis* basis_a,
                               const AtomBasis* basis_b, double* O1, double* O2, double threshold) {
  const int64_t cd = complex_doubles(basis_a, basis_b), nn = cd / 8;
  vec_fill(O1, 0.0, cd);
  vec_fill(O2, 0.0, cd);
  const ClassViews va(basis_a), vb(basis_b);
  std::vector<double> w(static_cast<size_t>(nn));
  for_class_pairs(basis_a, basis_b, [&](int ca, int cb) {
    oei_kernel_overlap(w.data(), &va.large[ca], &vb.large[cb], centre_a, centre_b, threshold);
    add_class_pair(O1, basis_a, basis_b, ca, cb, w.data(), nullptr, nullptr, nullptr, 1.0);
    oei_kernel_kinetic(centre_a, centre_b, &va.small[ca], &vb.small[cb], w.data(), threshold);
    // The factor follows from the two halves in the small component: <(1/2) sigma.p phi|(1/2)
    // sigma.p phi> = (1/4) <phi|p^2|phi>, which is 0.5 times the kinetic integral in w.
    add_class_pair(O2, basis_a, basis_b, ca, cb, w.data(), nullptr, nullptr, nullptr, 0.5);
  });
}

void oei_kernel_kinetic_spinor(const double* centre_a, const double* centre_b, const AtomBasis* basis_a,
                               const AtomBasis* basis_b, double* O1, double* O2, double* O3, double threshold) {
  const int64_t cd = complex_doubles(basis_a, basis_b), nn = cd / 8;
  double* out[3] = {O1, O2, O3};
  for (double* o : out) vec_fill(o, 0.0, cd);
  const ClassViews va(basis_a), vb(basis_b);
  std::vector<double> w(static_cast<size_t>(nn));
  for_class_pairs(basis_a, basis_b, [&](int ca, int cb) {
    // as[k] and bs[k] are read together and must keep the order of out. The small views are needed
    // because the plain kinetic kernel works with the first coefficient set.
    const AtomBasis* as[3] = {&va.large[ca], &va.small[ca], &va.small[ca]};
    const AtomBasis* bs[3] = {&vb.small[cb], &vb.large[cb], &vb.small[cb]};
    for (int k = 0; k < 3; ++k) {
      oei_kernel_kinetic(centre_a, centre_b, as[k], bs[k], w.data(), threshold);
      add_class_pair(out[k], basis_a, basis_b, ca, cb, w.data(), nullptr, nullptr, nullptr, 1.0);
    }
  });
}

void oei_kernel_overlap_spinor_deriv(const double* centre_a, const double* centre_b, const AtomBasis* basis_a,
                                     const AtomBasis* basis_b, double* O1, double* O2, double threshold) {
  const int64_t cd = complex_doubles(basis_a, basis_b), nn = cd / 8;
  vec_fill(O1, 0.0, 3 * cd);
  vec_fill(O2, 0.0, 3 * cd);
  const ClassViews va(basis_a), vb(basis_b);
  // Three real blocks, one per Cartesian direction of centre A, at a stride of nn; they go to
  // complex matrices at a stride of cd = 8 nn.
  std::vector<double> w(static_cast<size_t>(3 * nn));
  for_class_pairs(basis_a, basis_b, [&](int ca, int cb) {
    oei_kernel_overlap_deriv(w.data(), &va.large[ca], &vb.large[cb], centre_a, centre_b, threshold);
    for (int k = 0; k < 3; ++k)
      add_class_pair(O1 + k * cd, basis_a, basis_b, ca, cb, w.data() + k * nn, nullptr, nullptr, nullptr, 1.0);
    oei_kernel_kinetic_deriv(centre_a, centre_b, &va.small[ca], &vb.small[cb], w.data(), threshold);
    for (int k = 0; k < 3; ++k)
      add_class_pair(O2 + k * cd, basis_a, basis_b, ca, cb, w.data() + k * nn, nullptr, nullptr, nullptr, 0.5);
  });
}

void oei_kernel_kinetic_spinor_deriv(const double* centre_a, const double* centre_b, const AtomBasis* basis_a,
                                     const AtomBasis* basis_b, double* O1, double* O2, double* O3,
                                     double threshold) {
  const int64_t cd = complex_doubles(basis_a, basis_b), nn = cd / 8;
  double* out[3] = {O1, O2, O3};
  for (double* o : out) vec_fill(o, 0.0, 3 * cd);
  const ClassViews va(basis_a), vb(basis_b);
  std::vector<double> w(static_cast<size_t>(3 * nn));
  for_class_pairs(basis_a, basis_b, [&](int ca, int cb) {
    const AtomBasis* as[3] = {&va.large[ca], &va.small[ca], &va.small[ca]};
    const AtomBasis* bs[3] = {&vb.small[cb], &vb.large[cb], &vb.small[cb]};
    // m selects the large/small combination and k the direction, so each output ends up with its
    // own x, y and z matrices.
    for (int m = 0; m < 3; ++m) {
      oei_kernel_kinetic_deriv(centre_a, centre_b, as[m], bs[m], w.data(), threshold);
      for (int k = 0; k < 3; ++k)
        add_class_pair(out[m] + k * cd, basis_a, basis_b, ca, cb, w.data() + k * nn, nullptr, nullptr, nullptr,
                       1.0);
    }
  });
}

void oei_kernel_nuclear_attraction_spinor(const Basis* basis, const Molecule* molecule, int32_t i, int32_t j,
                                          double* out, double threshold) {
  vec_fill(out, 0.0, complex_doubles(basis->blocks[j], basis->blocks[i]));
  IntdPairList p(basis, i, j, 2, 1, threshold);
  // The output has already been cleared, so a negligible pair returns a block of zeros that
  // callers can still add.
  if (!p.count) return;
  // The potentials of all nuclei are gathered in the pair list first, so the costly step to
  // spinors is done once per atom pair and not once per nucleus.
  for (int32_t k = 0; k < molecule->natom; ++k)
    eri_point_charges_to_pairs(p.list, molecule->xyz + 3 * k, molecule->nucleus_exponent + k, molecule->charge + k,
                               p.count, 1, 0);
  intd_spinor_potential_blocks(out, p.list, p.count, basis, i, j, 1);
}

void intd_spinor_potential_blocks(double* out, PrimitivePair* list, int32_t count, const Basis* basis, int32_t i,
                                  int32_t j, int32_t sets) {
  const AtomBasis *a = basis->blocks[j], *b = basis->blocks[i];
  const int64_t cd = complex_doubles(a, b), nn = cd / 8;
  vec_fill(out, 0.0, sets * cd);
  const ClassViews va(a), vb(b);
  std::vector<double> w(static_cast<size_t>(5 * sets * nn));
  for_class_pairs(a, b, [&](int ca, int cb) {
    // per set: chi chi, grad phi . grad phi, (grad phi x grad phi)_z, _x, _y
    eri_pair_potential_matrix_dirac(list, nullptr, centre(basis, j), centre(basis, i), &va.large[ca], &vb.large[cb],
                                    w.data(), count, 5, sets, 1);
    for (int32_t k = 0; k < sets; ++k) {
      double* v = w.data() + 5 * k * nn;
      // Both sides carry a factor 1/2 and (sigma.a)(sigma.b) = a.b + i sigma.(a x b). Hence a
      // quarter of the dot product joins the large-component block, and the three cross-product
      // blocks are scaled by the same quarter as spin parts.
      vec_axpy(v, v + nn, 0.25, nn);
      vec_scale(v + 2 * nn, 0.25, 3 * nn);
      add_class_pair(out + k * cd, a, b, ca, cb, v, v + 2 * nn, v + 3 * nn, v + 4 * nn, 1.0);
    }
  });
}

void intd_spinor_pair_densities(const double* D, PrimitivePair* list, int32_t count, const Basis* basis, int32_t i,
                                int32_t j, int32_t sets, int32_t order, const std::function<void()>& use) {
  const AtomBasis *a = basis->blocks[j], *b = basis->blocks[i];
  const int64_t cd = complex_doubles(a, b), nn = cd / 8;
  const ClassViews va(a), vb(b);
  std::vector<double> dens(static_cast<size_t>(5 * sets * nn));
  for_class_pairs(a, b, [&](int ca, int cb) {
    // real densities of the five parts per set: R, R / 4, then Z, X, Y / 4
    for (int32_t k = 0; k < sets; ++k) {
      double* d = dens.data() + 5 * k * nn;
      // The slot d + nn is left free here and filled by the copy below.
      class_pair_back(D + k * cd, a, b, ca, cb, d, d + 2 * nn, d + 3 * nn, d + 4 * nn);
      vec_copy(d + nn, d, nn);
      // Covers the copy of R and the three spin parts but not the first block, which is the
      // large-component density. An element R = 0.8 thus enters as 0.8 and 0.2, mirroring the
      // weights in intd_spinor_potential_blocks.
      vec_scale(d + nn, 0.25, 4 * nn);
    }
    // Order 1 leaves six derivative densities per set in the list, so the caller must have built
    // it with room for 6 * sets and extra order 3.
    if (order == 0)
      eri_pair_density_hermite_dirac(list, nullptr, centre(basis, j), centre(basis, i), &va.large[ca], &vb.large[cb],
                                     dens.data(), count, 5, sets);
    else
      eri_pair_gradient_hermite_dirac_spin(list, nullptr, centre(basis, j), centre(basis, i), &va.large[ca],
                                           &vb.large[cb], dens.data(), count, sets, 1);
    // Called inside the loop because the next class pair reuses the list. The number of calls
    // depends on the atoms, from one for two s-only atoms up to four, so use() has to accumulate
    // its results.
    use();
  });
}

void intd_read_spinor_pair_blocks(const double* M, double* out, const Basis* basis, int32_t i, int32_t j,
                                  int32_t sets) {
  const int64_t m = 2 * static_cast<int64_t>(basis->nfunc);
  const int64_t cd = complex_doubles(basis->blocks[j], basis->blocks[i]);
  // A packed Hermitian matrix of order m holds m(m+1)/2 complex numbers, hence the stride of
  // m(m+1) doubles; 3 real functions give m = 6 and 42 doubles per set.
  for (int32_t k = 0; k < sets; ++k)
    spinor_pair_block(const_cast<double*>(M) + k * m * (m + 1), out + k * cd, basis, i, j, 1);
  // The doubling stands for the block (j, i), which the pair loops never visit. A diagonal block
  // already has both triangles and must not be doubled.
  if (i != j) vec_scale(out, 2.0, sets * cd);
}

void intd_add_spinor_pair_blocks(double* M, double* blocks, double* spare, const Basis* basis, int32_t i, int32_t j,
                                 int32_t sets) {
  const int64_t m = 2 * static_cast<int64_t>(basis->nfunc);
  const int64_t cd = complex_doubles(basis->blocks[j], basis->blocks[i]);
  for (int32_t k = 0; k < sets; ++k) {
    double* Mk = M + k * m * (m + 1);
    // The current block is read, increased and written back, so earlier contents of M survive.
    // spare is overwritten for every set and must not overlap blocks.
    spinor_pair_block(Mk, spare, basis, i, j, 1);
    vec_axpy(spare, blocks + k * cd, 1.0, cd);
    spinor_pair_block(Mk, spare, basis, i, j, 0);
  }
}

void intd_overlap_spinor(const Basis* basis, double* M, double threshold) {
  const int64_t F = basis->max_atom_functions;
  std::vector<double> w(static_cast<size_t>(16 * F * F));
  spinor_pair_frame(kLabel, basis, true, [&](int32_t i, int32_t j) {
    const AtomBasis *a = basis->blocks[j], *b = basis->blocks[i];
    const int64_t cd = complex_doubles(a, b);
    oei_kernel_overlap_spinor(centre(basis, j), centre(basis, i), a, b, w.data(), w.data() + cd, threshold);
    vec_axpy(w.data(), w.data() + cd, 1.0, cd);
    // Stores instead of adding. As the loop reaches each pair of atoms once, the whole packed
    // matrix is set and M need not be cleared beforehand.
    spinor_pair_block(M, w.data(), basis, i, j, 0);
  });
}

void intd_kinetic_spinor(const Basis* basis, double* M, double threshold) {
  const int64_t F = basis->max_atom_functions;
  const double c = basis->speed_of_light;
  // Three complex blocks of at most 8 F^2 doubles. They are packed by the actual size cd, so k2
  // and k3 move with the pair.
  std::vector<double> w(static_cast<size_t>(24 * F * F));
  spinor_pair_frame(kLabel, basis, true, [&](int32_t i, int32_t j) {
    const AtomBasis *a = basis->blocks[j], *b = basis->blocks[i];
    const int64_t cd = complex_doubles(a, b);
    double *k1 = w.data(), *k2 = k1 + cd, *k3 = k2 + cd;
    oei_kernel_kinetic_spinor(centre(basis, j), centre(basis, i), a, b, k1, k2, k3, threshold);
    kinetic_combination(k1, k2, k3, c, cd);
    spinor_pair_block(M, k3, basis, i, j, 0);
  });
}

void intd_nuclear_attraction_spinor(const Molecule* molecule, const Basis* basis, double* V, double threshold) {
  const int64_t F = basis->max_atom_functions;
  std::vector<double> w(static_cast<size_t>(16 * F * F));
  spinor_pair_frame(kLabel, basis, true, [&](int32_t i, int32_t j) {
    const int64_t cd = complex_doubles(basis->blocks[j], basis->blocks[i]);
    oei_kernel_nuclear_attraction_spinor(basis, molecule, i, j, w.data(), threshold);
    // The second half of w serves as the spare block, which is why w has room for two.
    intd_add_spinor_pair_blocks(V, w.data(), w.data() + cd, basis, i, j, 1);
  });
}

void intd_overlap_gradient_spinor(double* G, const double* W, const Basis* basis, double threshold) {
  const int64_t F = basis->max_atom_functions;
  // Seven complex blocks: three directions for each of the two overlap parts and one for the
  // weight matrix.
  std::vector<double> w(static_cast<size_t>(56 * F * F));
  // One-centre pairs are left out because their overlap does not change when the atom moves.
  spinor_pair_frame(kGradient, basis, false, [&](int32_t i, int32_t j) {
    const AtomBasis *a = basis->blocks[j], *b = basis->blocks[i];
    const int64_t cd = complex_doubles(a, b);
    double *d1 = w.data(), *d2 = d1 + 3 * cd, *wij = d2 + 3 * cd;
    intd_read_spinor_pair_blocks(W, wij, basis, i, j, 1);
    oei_kernel_overlap_spinor_deriv(centre(basis, j), centre(basis, i), a, b, d1, d2, threshold);
    for (int k = 0; k < 3; ++k) {
      vec_axpy(d1 + k * cd, d2 + k * cd, 1.0, cd);
      // The count is in complex elements, half the number of doubles in a block. The factor 2 for
      // the unvisited block (j, i) is already in wij.
      const double g = vec_dot_complex_real(wij, d1 + k * cd, static_cast<int32_t>(cd / 2));
      G[3 * j + k] += g;
      // The integrals depend only on the distance vector of the two centres, so the derivative for
      // atom i is the negative of that for atom j, and the contributions to G sum to zero.
      G[3 * i + k] -= g;
    }
  });
}

void intd_kinetic_gradient_spinor(double* G, const double* D, const Basis* basis, double threshold) {
  const int64_t F = basis->max_atom_functions;
  const double c = basis->speed_of_light;
  // Ten complex blocks: three directions for each of the three kinetic parts and one for the
  // density.
  std::vector<double> w(static_cast<size_t>(80 * F * F));
  spinor_pair_frame(kGradient, basis, false, [&](int32_t i, int32_t j) {
    const AtomBasis *a = basis->blocks[j], *b = basis->blocks[i];
    const int64_t cd = complex_doubles(a, b);
    double *d1 = w.data(), *d2 = d1 + 3 * cd, *d3 = d2 + 3 * cd, *dij = d3 + 3 * cd;
    intd_read_spinor_pair_blocks(D, dij, basis, i, j, 1);
    oei_kernel_kinetic_spinor_deriv(centre(basis, j), centre(basis, i), a, b, d1, d2, d3, threshold);
    // The combination is linear, so one call over 3 cd doubles treats the x, y and z matrices
    // together; the result is in d3.
    kinetic_combination(d1, d2, d3, c, 3 * cd);
    for (int k = 0; k < 3; ++k) {
      const double g = vec_dot_complex_real(dij, d3 + k * cd, static_cast<int32_t>(cd / 2));
      G[3 * j + k] += g;
      G[3 * i + k] -= g;
    }
  });
}

void intd_nuclear_attraction_gradient_spinor(double* G, const double* D, const Basis* basis,
                                             const Molecule* molecule, double threshold) {
  const int64_t F = basis->max_atom_functions;
  std::vector<double> w(static_cast<size_t>(8 * F * F));
  // Unlike the overlap and kinetic gradients, this one needs the pairs on a single atom, since
  // their charge density still interacts with the other nuclei.
  spinor_pair_frame(kGradient, basis, true, [&](int32_t i, int32_t j) {
    IntdPairList p(basis, i, j, 3, 6, threshold);
    if (!p.count) return;
    intd_read_spinor_pair_blocks(D, w.data(), basis, i, j, 1);
    // The forces are added once per class pair, while the list holds the derivative densities of
    // that pair.
    intd_spinor_pair_densities(w.data(), p.list, p.count, basis, i, j, 1, 1,
                               [&] { intd_add_nuclear_pair_forces(G, nullptr, p.list, p.count, molecule, i, j); });
  });
}

}  // namespace kelvane
