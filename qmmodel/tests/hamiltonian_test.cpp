// The model one-electron Hamiltonian: derivatives of sum D.H at fixed D and
// the dH/dR matrices against central differences for every f- and u-mode,
// the split form of the set-1 and mixed parts, rotation and permutation
// invariance, and the hydrogen molecule's pair function.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "linalg/eigen.h"
#include "qmmodel/basis_layout.h"
#include "qmmodel/hamiltonian.h"
#include "qmmodel/params/qm_params.h"
#include "qmmodel/radial.h"
#include "qmmodel/tests/qm_test_data.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Builds small-molecule Hamiltonians and holds the analytic derivative routines to central
// differences of the matrices and gradients they belong to. A case becomes a SystemHamiltonian,
// whose counts n1 and n2 size the buffers that follow, so make_hamiltonian comes first and
// mem_release on its data last. Set-1 functions precede set-2 functions in the combined matrix, so
// its leading triangle has the same layout as the split form's H11. Packed matrices hold the lower
// triangle row by row, and the index helper swaps its arguments when needed: (1, 3) and (3, 1)
// both give 3 * 4 / 2 + 1 = 7.
int64_t tri_hamiltonian(int64_t r, int64_t c) { return r >= c ? r * (r + 1) / 2 + c : c * (c + 1) / 2 + r; }

// A non-planar four-atom structure (bohr).
const double kXyzHamiltonian[12] = {0.1, 0.2, -1.9, 0.0, 0.0, 0.0, 2.3, 0.1, 0.3, -0.4, 1.8, 0.7};

// One parameter file, four atomic numbers matched by position to the rows of kXyzHamiltonian, and
// the two mode words that make_hamiltonian writes into the loaded data's head.
struct CaseHamiltonian {
  const char* file;
  int32_t z[4];
  int32_t f_mode, u_mode;
};

// Two tests pick entries by position: entry 0 must keep both modes at 0 for the permutation check,
// and entry 2 supplies the dense-against-packed check. New cases therefore belong at the end.
const CaseHamiltonian kCasesHamiltonian[] = {
    {"third_set.qmdata", {1, 6, 8, 1}, 0, 0}, {"third_set.qmdata", {1, 6, 8, 1}, 1, 1},
    {"third_set.qmdata", {1, 6, 8, 1}, 2, 2}, {"third_set.qmdata", {6, 1, 6, 8}, 2, 1},
    {"third_set.qmdata", {1, 6, 8, 6}, 1, 2}, {"three_centre.qmdata", {1, 6, 6, 1}, 3, 3},
    {"three_centre.qmdata", {6, 1, 1, 6}, 3, 3}};

// A loaded parameter set with its basis counts. The caller releases data with mem_release; z is
// borrowed from the case, which must outlive this struct. With n1 = 2 and n2 = 1, dim is 3,
// packed_size is 6 and set1_size is 3.
struct SystemHamiltonian {
  QmData* data;
  const int32_t* z;
  int32_t n = 4, n1 = 0, n2 = 0;
  int64_t dim() const { return n1 + n2; }
  int64_t packed_size() const { return dim() * (dim() + 1) / 2; }
  int64_t set1_size() const { return int64_t{n1} * (n1 + 1) / 2; }
};

// The set's through-the-third-atom functions are weak; scaled up, their
// terms stand well above the differences' error.
void amplify(QmData* d, double k) {
  const int32_t slots = qm_slot_count(d);
  // For kQmSo the inner loop starts at b = a and takes each unordered slot pair once; the other
  // kinds run over ordered pairs (a, b). Were both orders of a pair to reach the same kQmSo
  // values, a full loop would scale them by k twice.
  for (int32_t kw : {kQmFo, kQmFs, kQmUo, kQmUs, kQmSo})
    for (int32_t a = 0; a < slots; ++a)
      for (int32_t b = kw == kQmSo ? a : 0; b < slots; ++b) {
        QmPairFunction* p = qm_pair_values(d, kw, a, b);
        // A null pointer means there are no values for this slot pair, and the test on p skips it
        // before anything is read.
        for (int32_t i = 0; p != nullptr && i < qm_pair_size(d, kw, a, b); ++i) {
          p[i].c1 *= k;
          p[i].c2 *= k;
          p[i].c3 *= k;
        }
      }
}

SystemHamiltonian make_hamiltonian(const CaseHamiltonian& c) {
  SystemHamiltonian s{qm_test_load(c.file), c.z};
  // The data are amplified right after loading, so analytic and differenced results both see the
  // same scaled set. The basis layout comes last and fills n1 and n2, which stay 0 until then and
  // would give empty buffers.
  amplify(s.data, 20.0);
  qm_set_head_int(s.data, qm_head::kFMode, c.f_mode);
  qm_set_head_int(s.data, qm_head::kUMode, c.u_mode);
  qm_lay_out_basis(nullptr, nullptr, nullptr, nullptr, &s.n1, &s.n2, nullptr, nullptr, c.z, s.data, s.n);
  return s;
}

std::string name_hamiltonian(const CaseHamiltonian& c) {
  return std::string(c.file) + " f" + std::to_string(c.f_mode) + " u" + std::to_string(c.u_mode);
}

// The whole H, and the split form: H11 packed and H12 dense.
std::vector<double> whole_hamiltonian(const SystemHamiltonian& s, const double* x) {
  // The 7.0 fill makes stale contents visible. Other tests compare this result with matrices built
  // in zero-filled buffers, so a build that added to its output instead of overwriting it would
  // differ by 7.
  std::vector<double> H(s.packed_size(), 7.0);
  qm_build_h(H.data(), x, s.z, s.data, s.n, 0);
  return H;
}
std::vector<double> split(const SystemHamiltonian& s, const double* x) {
  // One buffer holds both parts: the packed set-1 triangle, then n1 rows of n2 mixed elements
  // starting at set1_size. Densities::split has the same layout, so dot_packed can walk the two
  // side by side.
  std::vector<double> H(s.set1_size() + int64_t{s.n1} * s.n2, 7.0);
  qm_build_h11(H.data(), x, s.z, s.data, s.n, 0);
  qm_build_h12(H.data() + s.set1_size(), x, s.z, s.data, s.n, 1, 0);
  return H;
}

// sum_mn D_mn H_mn over a packed matrix of `dim` functions (+ 2 D.H of a
// dense mixed part behind it).
double dot_packed(const double* D, const double* H, int64_t dim, int64_t dense_tail = 0) {
  double e = 0.0;
  // Off-diagonal elements are stored once but occur twice in the full sum, hence the factor 2. For
  // dim = 2, D = (1, 2, 3) and H = (4, 5, 6) give 4 + 2 * 2 * 5 + 18 = 42.
  for (int64_t r = 0; r < dim; ++r)
    for (int64_t c = 0; c <= r; ++c) e += (r == c ? 1.0 : 2.0) * D[tri_hamiltonian(r, c)] * H[tri_hamiltonian(r, c)];
  const int64_t off = dim * (dim + 1) / 2;
  // A mixed element also stands for its transpose, so the dense part has the factor 2 throughout
  // and no diagonal case.
  for (int64_t i = 0; i < dense_tail; ++i) e += 2.0 * D[off + i] * H[off + i];
  return e;
}

struct Densities {
  std::vector<double> whole, split;  // combined packed; packed set 1 + dense mixed
};

// The seed is fixed, so a failure can be reproduced. Both forms hold the same random numbers,
// except that the split form drops the block between set-2 functions; its energy and gradient
// therefore differ from those of the whole form, and each is compared with its own differences.
Densities random_density(const SystemHamiltonian& s) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Densities d;
  d.whole.resize(s.packed_size());
  for (double& v : d.whole) v = u(rng);
  d.split.assign(d.whole.begin(), d.whole.begin() + s.set1_size());
  // Row n1 + q lies below column p, so the index is already in the stored triangle. With n1 = 2
  // and n2 = 1 the split form takes elements 0, 1, 2 and then 3 and 4 of the whole; element 5, the
  // set-2 diagonal, is left out.
  for (int64_t p = 0; p < s.n1; ++p)
    for (int64_t q = 0; q < s.n2; ++q) d.split.push_back(d.whole[tri_hamiltonian(s.n1 + q, p)]);
  return d;
}

TEST(QmHamiltonian, GradientHessianAndMatricesAgainstDifferences) {
  for (const CaseHamiltonian& c : kCasesHamiltonian) {
    SCOPED_TRACE(name_hamiltonian(c));
    const SystemHamiltonian s = make_hamiltonian(c);
    const Densities D = random_density(s);
    const int dim = 3 * s.n;
    const int64_t mixed = int64_t{s.n1} * s.n2;
    // Analytic: whole and split forms.
    std::vector<double> g(dim, 0.0), gs(dim, 0.0), H(dim * (dim + 1) / 2, 0.0), Hs(H.size(), 0.0);
    // The qm_add_ routines accumulate, which is why their targets start at zero and why the set-1
    // and mixed parts can be summed into the same gs and Hs.
    qm_add_h_gradient(g.data(), D.whole.data(), kXyzHamiltonian, s.z, s.data, s.n);
    qm_add_h11_gradient(gs.data(), D.split.data(), kXyzHamiltonian, s.z, s.data, s.n);
    qm_add_h12_gradient(gs.data(), D.split.data() + s.set1_size(), kXyzHamiltonian, s.z, s.data, s.n, 1);
    qm_add_h_hessian(H.data(), D.whole.data(), kXyzHamiltonian, s.z, s.data, s.n);
    qm_add_h11_hessian(Hs.data(), D.split.data(), kXyzHamiltonian, s.z, s.data, s.n);
    qm_add_h12_hessian(Hs.data(), D.split.data() + s.set1_size(), kXyzHamiltonian, s.z, s.data, s.n, 1);
    // The 3.0 fill checks that this routine overwrites: a leftover 3.0 would miss the differences
    // below. The two add routines after it get zeroed buffers instead. All three results hold one
    // matrix per coordinate, so element i for coordinate q sits at q times the matrix size plus i.
    std::vector<double> mats(dim * s.packed_size(), 3.0);
    qm_build_hamiltonian_derivatives(mats.data(), kXyzHamiltonian, s.z, s.data, s.n);
    std::vector<double> m1(dim * s.set1_size(), 0.0), m12(dim * mixed, 0.0);
    qm_add_set1_hamiltonian_derivatives(m1.data(), kXyzHamiltonian, s.z, s.data, s.set1_size(), s.n);
    qm_add_mixed_hamiltonian_derivatives(m12.data(), kXyzHamiltonian, s.z, s.data, mixed, s.n, 1);
    // Translation: every term moves one atom against another.
    for (int k = 0; k < 3; ++k) {
      // A uniform shift along direction k leaves the energy unchanged, so the gradient components
      // of that direction must cancel over the atoms.
      double t = 0.0, ts = 0.0;
      for (int a = 0; a < s.n; ++a) t += g[3 * a + k], ts += gs[3 * a + k];
      EXPECT_NEAR(t, 0.0, 1e-10);
      EXPECT_NEAR(ts, 0.0, 1e-10);
    }
    // The central difference has an error of order h * h = 1e-8, while round-off grows as h
    // shrinks. The step and the tolerances below belong together and should be changed together.
    const double h = 1e-4;
    double largest = 0.0;
    for (int q = 0; q < dim; ++q) {
      std::vector<double> xp(kXyzHamiltonian, kXyzHamiltonian + dim), xm = xp;
      xp[q] += h;
      xm[q] -= h;
      const std::vector<double> Hp = whole_hamiltonian(s, xp.data()), Hm = whole_hamiltonian(s, xm.data());
      const std::vector<double> Sp = split(s, xp.data()), Sm = split(s, xm.data());
      const double fd = (dot_packed(D.whole.data(), Hp.data(), s.dim()) -
                         dot_packed(D.whole.data(), Hm.data(), s.dim())) / (2 * h);
      const double fds = (dot_packed(D.split.data(), Sp.data(), s.n1, mixed) -
                          dot_packed(D.split.data(), Sm.data(), s.n1, mixed)) / (2 * h);
      largest = std::max(largest, std::fabs(fd));
      // The tolerance is absolute for derivatives up to 1 in size and relative above that.
      EXPECT_NEAR(g[q], fd, 1e-7 * std::max(1.0, std::fabs(fd))) << "q=" << q;
      EXPECT_NEAR(gs[q], fds, 1e-7 * std::max(1.0, std::fabs(fds))) << "q=" << q;
      for (int64_t i = 0; i < s.packed_size(); ++i)
        ASSERT_NEAR(mats[q * s.packed_size() + i], (Hp[i] - Hm[i]) / (2 * h), 1e-7) << "q=" << q << " i=" << i;
      for (int64_t i = 0; i < s.set1_size(); ++i)
        ASSERT_NEAR(m1[q * s.set1_size() + i], (Sp[i] - Sm[i]) / (2 * h), 1e-7) << "q=" << q << " i=" << i;
      for (int64_t i = 0; i < mixed; ++i)
        ASSERT_NEAR(m12[q * mixed + i], (Sp[s.set1_size() + i] - Sm[s.set1_size() + i]) / (2 * h), 1e-7);
      // The Hessian twins against differences of the gradients.
      std::vector<double> gp(dim, 0.0), gm(dim, 0.0), gsp(dim, 0.0), gsm(dim, 0.0);
      qm_add_h_gradient(gp.data(), D.whole.data(), xp.data(), s.z, s.data, s.n);
      qm_add_h_gradient(gm.data(), D.whole.data(), xm.data(), s.z, s.data, s.n);
      qm_add_h11_gradient(gsp.data(), D.split.data(), xp.data(), s.z, s.data, s.n);
      qm_add_h12_gradient(gsp.data(), D.split.data() + s.set1_size(), xp.data(), s.z, s.data, s.n, 1);
      qm_add_h11_gradient(gsm.data(), D.split.data(), xm.data(), s.z, s.data, s.n);
      qm_add_h12_gradient(gsm.data(), D.split.data() + s.set1_size(), xm.data(), s.z, s.data, s.n, 1);
      // The loop covers the full row instead of stopping at r = q. Each off-diagonal packed
      // element is thus compared twice, once with either coordinate displaced, which also tests
      // the symmetry of the second derivatives.
      for (int r = 0; r < dim; ++r) {
        const double hw = (gp[r] - gm[r]) / (2 * h), hs = (gsp[r] - gsm[r]) / (2 * h);
        EXPECT_NEAR(H[tri_hamiltonian(q, r)], hw, 1e-6 * std::max(1.0, std::fabs(hw))) << "q=" << q << " r=" << r;
        EXPECT_NEAR(Hs[tri_hamiltonian(q, r)], hs, 1e-6 * std::max(1.0, std::fabs(hs))) << "q=" << q << " r=" << r;
      }
    }
    EXPECT_GT(largest, 1e-3);  // the check is not vacuous
    // Each three-centre family of the case contributes.
    const std::vector<double> H0 = whole_hamiltonian(s, kXyzHamiltonian);
    for (int32_t mode : {qm_head::kFMode, qm_head::kUMode}) {
      // The mode is switched off in the shared data and put back straight after the rebuild;
      // otherwise the second pass would compare against H0 with the first family missing as well.
      // Cases whose mode is already 0 have nothing to show and skip the check.
      const int32_t keep = qm_head_int(s.data, mode);
      qm_set_head_int(s.data, mode, 0);
      const std::vector<double> H1 = whole_hamiltonian(s, kXyzHamiltonian);
      qm_set_head_int(s.data, mode, keep);
      double diff = 0.0;
      for (size_t i = 0; i < H0.size(); ++i) diff = std::max(diff, std::fabs(H0[i] - H1[i]));
      if (keep != 0) {
        EXPECT_GT(diff, 1e-4) << "mode word at " << mode;
      }
    }
    mem_release(s.data);
  }
}

// Works on its own packed copy of H, so the solver may use that storage freely. V is only there to
// receive the eigenvectors.
std::vector<double> spectrum_hamiltonian(const SystemHamiltonian& s, const double* x) {
  std::vector<double> H = whole_hamiltonian(s, x), V(s.dim() * s.dim()), e(s.dim());
  la_eigen_symmetric(H.data(), V.data(), e.data(), static_cast<int32_t>(s.dim()));
  return e;
}

TEST(QmHamiltonian, RotationKeepsSpectrumAndPermutationPermutes) {
  std::mt19937 rng(5);
  std::normal_distribution<double> nd;
  for (const CaseHamiltonian& c : kCasesHamiltonian) {
    SCOPED_TRACE(name_hamiltonian(c));
    const SystemHamiltonian s = make_hamiltonian(c);
    // A random rotation from a normalised quaternion, and a shift.
    double q[4] = {nd(rng), nd(rng), nd(rng), nd(rng)};
    const double qn = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    // The matrix below is orthogonal for a unit quaternion only; without this division it would
    // also scale the distances by the squared norm.
    for (double& v : q) v /= qn;
    const double a = q[0], b = q[1], cc = q[2], d = q[3];
    const double R[9] = {a * a + b * b - cc * cc - d * d, 2 * (b * cc - a * d), 2 * (b * d + a * cc),
                         2 * (b * cc + a * d), a * a - b * b + cc * cc - d * d, 2 * (cc * d - a * b),
                         2 * (b * d - a * cc), 2 * (cc * d + a * b), a * a - b * b - cc * cc + d * d};
    double y[12];
    for (int i = 0; i < 4; ++i)
      for (int k = 0; k < 3; ++k)
        y[3 * i + k] = 0.3 * k - 1.1 + R[3 * k] * kXyzHamiltonian[3 * i] + R[3 * k + 1] * kXyzHamiltonian[3 * i + 1] +
                       R[3 * k + 2] * kXyzHamiltonian[3 * i + 2];
    // Eigenvalues are compared because the individual elements change as the molecule turns
    // against the fixed axes of the basis functions.
    const std::vector<double> e0 = spectrum_hamiltonian(s, kXyzHamiltonian), e1 = spectrum_hamiltonian(s, y);
    for (size_t i = 0; i < e0.size(); ++i) EXPECT_NEAR(e0[i], e1[i], 1e-11) << i;
    mem_release(s.data);
  }
  // Without three-centre terms a new atom order permutes the functions.
  const CaseHamiltonian c = kCasesHamiltonian[0];
  // s.z points into the local copy c, which lives until the end of the test.
  const SystemHamiltonian s = make_hamiltonian(c);
  const int perm[4] = {2, 0, 3, 1};  // new atom i is old atom perm[i]
  int32_t z2[4];
  double x2[12];
  for (int i = 0; i < 4; ++i) {
    // With perm = {2, 0, 3, 1} the numbers {1, 6, 8, 1} become {8, 1, 1, 6}. The elements are the
    // same, so n1, n2 and the packed size carry over to the new order.
    z2[i] = c.z[perm[i]];
    for (int k = 0; k < 3; ++k) x2[3 * i + k] = kXyzHamiltonian[3 * perm[i] + k];
  }
  // Five entries for four atoms: entry i is the first function of atom i and entry i + 1 the end
  // of its range, so their difference is the atom's function count.
  std::vector<int32_t> o1(5), o2(5), p1(5), p2(5);
  qm_lay_out_basis(o1.data(), o2.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, c.z, s.data, 4);
  qm_lay_out_basis(p1.data(), p2.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, z2, s.data, 4);
  std::vector<int64_t> map(s.dim());  // old function -> new function
  for (int i = 0; i < 4; ++i) {
    const int old = perm[i];
    for (int f = 0; f < o1[old + 1] - o1[old]; ++f) map[o1[old] + f] = p1[i] + f;
    // Set-2 offsets count from the start of set 2, so both sides are shifted by n1 to index the
    // combined matrix.
    for (int f = 0; f < o2[old + 1] - o2[old]; ++f) map[s.n1 + o2[old] + f] = s.n1 + p2[i] + f;
  }
  const std::vector<double> H = whole_hamiltonian(s, kXyzHamiltonian);
  std::vector<double> H2(s.packed_size());
  qm_build_h(H2.data(), x2, z2, s.data, 4, 0);
  // The map can turn a row below the diagonal into one above it; tri_hamiltonian swaps the indices
  // back into the stored triangle.
  for (int64_t r = 0; r < s.dim(); ++r)
    for (int64_t col = 0; col <= r; ++col) EXPECT_NEAR(H2[tri_hamiltonian(map[r], map[col])], H[tri_hamiltonian(r, col)], 1e-13);
  mem_release(s.data);
}

TEST(QmHamiltonian, HydrogenMoleculeAndBodyOrders) {
  QmData* d = qm_test_parse(
      "$qmdata\nm 0 0 0 0\nn  1  0 -1  1\nfa  1 0 -0.5000000\nr0  1  1.5000000\n"
      "fb  1  1  0 0 0 b -0.3000000 0.0500000 0.0000000 0.9000000 1.0000000\n$end\n");
  const int32_t z[2] = {1, 1};
  const QmPairFunction* fb = qm_pair_values(d, kQmFb, 0, 0);
  ASSERT_NE(fb, nullptr);
  for (double r : {1.4, 2.7, 3.2}) {  // inside, in the switch, beyond the cut-off
    // The direction is a unit vector, 0.09 + 0.16 + 0.75 = 1, so the atoms are exactly r apart
    // without lying along an axis.
    const double x[6] = {0.0, 0.0, 0.0, 0.3 * r, -0.4 * r, std::sqrt(0.75) * r};
    // Two functions give three packed values: H[0] and H[2] are the one-centre diagonals and H[1]
    // is the coupling, which must equal the pair function evaluated directly.
    double H[3], want;
    qm_build_h(H, x, z, d, 2, 0);
    qm_eval_radial_pair_function(&want, nullptr, nullptr, fb, 1.0, 1.0, r, 3.0);
    EXPECT_NEAR(H[1], want, 1e-14) << r;
    EXPECT_EQ(H[0], -0.5);
    EXPECT_EQ(H[2], -0.5);
    if (r > 3.0) {
      EXPECT_EQ(H[1], 0.0);
    } else if (r < 2.0) {
      EXPECT_NE(H[1], 0.0);
    }
    // Order -1 drops the one-centre values, -2 the pair terms as well.
    qm_build_h(H, x, z, d, 2, -1);
    EXPECT_EQ(H[0], 0.0);
    EXPECT_NEAR(H[1], want, 1e-14);
    qm_build_h(H, x, z, d, 2, -2);
    EXPECT_EQ(H[1], 0.0);
  }
  // One atom: the diagonal values and nothing to differentiate.
  const double x1[3] = {0.2, 0.1, 0.0};
  // H1 starts at 9.0 so that the expected -0.5 must have been written by the build.
  double H1 = 9.0, g[3] = {0.0, 0.0, 0.0}, D1 = 1.0;
  qm_build_h(&H1, x1, z, d, 1, 0);
  EXPECT_EQ(H1, -0.5);
  qm_add_h_gradient(g, &D1, x1, z, d, 1);
  EXPECT_EQ(g[0] + g[1] + g[2], 0.0);
  mem_release(d);
}

TEST(QmHamiltonian, DenseAndPackedMixedPartsAgree) {
  const SystemHamiltonian s = make_hamiltonian(kCasesHamiltonian[2]);
  std::vector<double> Hp = whole_hamiltonian(s, kXyzHamiltonian), Hd(int64_t{s.n1} * s.n2);
  qm_build_h12(Hd.data(), kXyzHamiltonian, s.z, s.data, s.n, 1, 0);
  double largest = 0.0;
  for (int64_t p = 0; p < s.n1; ++p)
    for (int64_t q = 0; q < s.n2; ++q) {
      // Exact equality is asked for: the dense and packed builds must agree to the last bit, with
      // set-1 functions as rows of the dense part.
      EXPECT_EQ(Hd[p * s.n2 + q], Hp[tri_hamiltonian(s.n1 + q, p)]);
      largest = std::max(largest, std::fabs(Hd[p * s.n2 + q]));
    }
  // Guards against two all-zero blocks agreeing trivially.
  EXPECT_GT(largest, 0.0);
  mem_release(s.data);
}

}  // namespace
}  // namespace kelvane
