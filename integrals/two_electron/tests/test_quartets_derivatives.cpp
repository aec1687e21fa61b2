/*
 * Checks first and second derivatives of contracted shell quartets with respect to the twelve
 * centre coordinates, ordered Ax to Dz. The checks build on each other: differences of plain
 * integrals test the gradient, differences of the gradient test the Hessian, and the class kernels
 * then serve as reference for the list kernels. QuartetCase supplies the geometry, a random
 * density and one wrapper per derivative order, and displaced moves a single coordinate. Vector
 * forms of the kernels are held to the bits of the plain form; their selection outlives a call, so
 * the tests reset it on leaving.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <random>
#include <vector>

#include "integrals/one_electron/tests/basis_builder.h"
#include "integrals/two_electron/hermite_coulomb_hessian.h"
#include "integrals/two_electron/hermite_coulomb_lists.h"
#include "integrals/two_electron/quartet_derivatives.h"
#include "integrals/two_electron/quartets.h"
#include "test_quartets_lists.h"

namespace kelvane {
namespace {

using testing_basis::build;
using testing_basis::Shell;
using namespace testing_quartets;

class QuartetDerivatives : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ensure_pool(); }
};

// One test geometry: generally contracted p shells on A, a d shell on B, s
// shells on C and p shells on D, at four distinct centres.
struct QuartetCase {
  // These own the basis blocks that the centres in c point to, so a Centre copied out of a case
  // must not outlive it.
  std::unique_ptr<testing_basis::OwnedBasis> m, n;
  Centre c[4];
  int l[4] = {1, 2, 0, 1};
  // One weight per integral, in the order in which shell_quartet returns them.
  std::vector<double> density;
  // A null argument keeps the default momenta; otherwise four values are read. The copy into l
  // must come before the density is sized, because quartet_size depends on both l and the centres.
  // The default case has 8 contracted quartets of 45 components, thus 360 weights.
  explicit QuartetCase(const int* classes = nullptr) {
    if (classes != nullptr) std::copy(classes, classes + 4, l);
    m = build({Shell{0, {0.3, 1.1}, {0.5, 0.4}}, Shell{0, {0.3, 3.0}, {-0.2, 1.0}},
               Shell{1, {0.45, 1.6}, {0.6, 0.5}}, Shell{1, {0.45, 1.6}, {1.0, -0.7}}, Shell{2, {0.9}, {1.0}}});
    n = build({Shell{0, {0.5, 2.2}, {0.7, 0.3}}, Shell{1, {0.6}, {1.0}}, Shell{2, {0.8, 2.4}, {0.6, 0.45}}});
    const double r[4][3] = {{0.1, -0.2, 0.05}, {0.9, 0.4, -0.5}, {-0.7, 0.8, 0.3}, {0.4, 0.2, 1.1}};
    const AtomBasis* b[4] = {&m->block, &n->block, &m->block, &m->block};
    for (int k = 0; k < 4; ++k) c[k] = {b[k], {r[k][0], r[k][1], r[k][2]}};
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> U(-1, 1);
    density.resize(quartet_size(c, l));
    for (double& x : density) x = U(gen);
  }
  // sum(density x integral) at the geometry of centres q
  double energy(const Centre* q, const CoulombAttenuation* att) const {
    // Density and momenta stay fixed while q varies, so a difference of two energies comes from
    // the moved centre alone. That makes this the scalar function whose derivatives the next two
    // methods return.
    const std::vector<double> v = shell_quartet(q, l, att);
    double e = 0;
    for (size_t k = 0; k < v.size(); ++k) e += density[k] * v[k];
    return e;
  }
  // The pair lists depend on the positions and are rebuilt at q on every call. Their order
  // argument is 1 here, against 0 for plain integrals and 2 for the Hessian. The kernel adds into
  // g, which must start at zero.
  std::vector<double> gradient(const Centre* q, const CoulombAttenuation* att, double threshold = 0.0) const {
    const PairList bra = shell_pair_list(*q[0].basis, *q[1].basis, q[0].r, q[1].r, l[0], l[1], 1);
    const PairList ket = shell_pair_list(*q[2].basis, *q[3].basis, q[2].r, q[3].r, l[2], l[3], 1, true);
    std::vector<double> g(12, 0.0);
    eri_shell_quartet_deriv(density.data(), g.data(), att, bra.data(), ket.data(), q[0].basis, q[1].basis,
                            q[2].basis, q[3].basis, bra.count(), ket.count(), l[0], l[1], l[2], l[3], threshold);
    return g;
  }
  // The 78 values are the distinct entries of a symmetric 12 x 12 matrix, 12 * 13 / 2, in the
  // order that unpack_hessian reads.
  std::vector<double> hessian78(const Centre* q, const CoulombAttenuation* att) const {
    const PairList bra = shell_pair_list(*q[0].basis, *q[1].basis, q[0].r, q[1].r, l[0], l[1], 2, true);
    const PairList ket = shell_pair_list(*q[2].basis, *q[3].basis, q[2].r, q[3].r, l[2], l[3], 2);
    std::vector<double> H(kQuartetHessianSize, 0.0);
    eri_shell_quartet_deriv2(density.data(), H.data(), att, bra.data(), ket.data(), q[0].basis, q[1].basis,
                             q[2].basis, q[3].basis, bra.count(), ket.count(), l[0], l[1], l[2], l[3], 0.0);
    return H;
  }
};

// The symmetric 12 x 12 matrix of the 78 values (coordinates Ax..Dz).
std::vector<double> unpack_hessian(const std::vector<double>& h78) {
  std::vector<double> H(144, 0.0);
  // Writes both halves at once, so the matrix is symmetric by construction. On the diagonal the
  // two writes hit the same element.
  auto set = [&](int i, int j, double v) {
    H[i * 12 + j] = v;
    H[j * 12 + i] = v;
  };
  for (int atom = 0; atom < 4; ++atom) {
    // The first 24 values are four upper triangles of six, one per centre, stored as xx, xy, yy,
    // xz, yz, zz.
    int k = 6 * atom;
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i <= j; ++i) set(3 * atom + i, 3 * atom + j, h78[k++]);
  }
  // Six full 3 x 3 blocks follow, with the coordinate of the first centre running fastest. For By
  // and Cz the pair index is 2, so the value is h78[24 + 18 + 6 + 1] = h78[49] and goes to row 4,
  // column 8.
  const int pairs[6][2] = {{0, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}, {2, 3}};
  for (int b = 0; b < 6; ++b)
    for (int second = 0; second < 3; ++second)
      for (int first = 0; first < 3; ++first)
        set(3 * pairs[b][0] + first, 3 * pairs[b][1] + second, h78[24 + 9 * b + 3 * second + first]);
  return H;
}

// Copies the four centres to out, which the caller provides, and shifts one coordinate: 7 is
// centre 2, axis 1. The source stays unmoved as long as out is another array, and returning out
// lets the call stand inside an argument list.
Centre* displaced(const Centre* q, Centre* out, int coordinate, double h) {
  for (int k = 0; k < 4; ++k) out[k] = q[k];
  out[coordinate / 3].r[coordinate % 3] += h;
  return out;
}

TEST_F(QuartetDerivatives, GradientMatchesCentralDifferencesAndIsTranslationInvariant) {
  const QuartetCase s;
  const CoulombAttenuation short_range{0.6, 1.0, -1.0};
  const double h = 1e-4;
  // The cast gives both list elements one pointer type; with a bare nullptr the type of the list
  // could not be deduced. Null selects the plain operator.
  for (const CoulombAttenuation* att : {static_cast<const CoulombAttenuation*>(nullptr), &short_range}) {
    const std::vector<double> g = s.gradient(s.c, att);
    double scale = 0;
    for (double x : g) scale = std::max(scale, std::fabs(x));
    ASSERT_GT(scale, 1e-2);
    // Two buffers are needed because C++ does not fix the order in which the two halves of the
    // difference are evaluated; with a single one, the second displacement could overwrite the
    // first before it is used.
    Centre p[4], m[4];
    for (int k = 0; k < 12; ++k) {
      const double fd = (s.energy(displaced(s.c, p, k, h), att) - s.energy(displaced(s.c, m, k, -h), att)) / (2 * h);
      EXPECT_NEAR(g[k], fd, 2e-7 * scale) << "coordinate " << k;
    }
    // Moving all four centres together changes no integral, so for each axis the four derivatives
    // cancel. This needs no step size and can be held to 1e-12 instead of 2e-7.
    for (int x = 0; x < 3; ++x) EXPECT_NEAR(g[x] + g[3 + x] + g[6 + x] + g[9 + x], 0.0, 1e-12 * scale);
  }
  // a threshold that screens every primitive quartet adds nothing
  std::vector<double> g = s.gradient(s.c, nullptr, 1e30);
  for (double x : g) EXPECT_EQ(x, 0.0);
}

TEST_F(QuartetDerivatives, SecondDerivativesMatchCentralDifferencesOfGradient) {
  const QuartetCase s;
  const CoulombAttenuation long_range{0.45, 0.0, 1.0};
  const double h = 1e-4;
  for (const CoulombAttenuation* att : {static_cast<const CoulombAttenuation*>(nullptr), &long_range}) {
    const std::vector<double> H = unpack_hessian(s.hessian78(s.c, att));
    double scale = 0;
    for (double x : H) scale = std::max(scale, std::fabs(x));
    ASSERT_GT(scale, 1e-2);
    Centre p[4], m[4];
    for (int k = 0; k < 12; ++k) {
      // Column k of the matrix is the derivative of the whole gradient along coordinate k. Twelve
      // displacements therefore test all 144 entries, both halves included.
      const std::vector<double> gp = s.gradient(displaced(s.c, p, k, h), att);
      const std::vector<double> gm = s.gradient(displaced(s.c, m, k, -h), att);
      for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(H[i * 12 + k], (gp[i] - gm[i]) / (2 * h), 2e-7 * scale) << i << " " << k;
    }
    // translational invariance: sum over the centres of (A_x, X_x) vanishes, for every coordinate pair
    for (int i = 0; i < 12; ++i)
      for (int x = 0; x < 3; ++x)
        EXPECT_NEAR(H[i * 12 + x] + H[i * 12 + 3 + x] + H[i * 12 + 6 + x] + H[i * 12 + 9 + x], 0.0, 1e-12 * scale);
  }
}

// The list pass of the screened exchange Hessian (the density on the
// records' vectors, the second centre of the ket by invariance) against the
// class kernel, on function-pair sets of the same lists: generally
// contracted shells, the plain and the long-range operator.
TEST_F(QuartetDerivatives, ListHessianPassMatchesTheClassKernel) {
  // a heavy bra and a light ket, and the other way round: the pass takes
  // the cheaper side as its own bra
  const int classes[2][4] = {{1, 2, 0, 1}, {0, 1, 2, 1}};
  for (const int* cls : classes) {
  SCOPED_TRACE(testing::Message() << "classes " << cls[0] << cls[1] << cls[2] << cls[3]);
  const QuartetCase s(cls);
  const Centre* q = s.c;
  const int* l = s.l;
  const CoulombAttenuation long_range{0.45, 0.0, 1.0};
  const PairList bra = shell_pair_list(*q[0].basis, *q[1].basis, q[0].r, q[1].r, l[0], l[1], 2, true);
  const PairList ket = shell_pair_list(*q[2].basis, *q[3].basis, q[2].r, q[3].r, l[2], l[3], 2);
  const PairList fb = function_pair_sets(bra, *q[0].basis, *q[1].basis, l[0], l[1]);
  const PairList fk = function_pair_sets(ket, *q[2].basis, *q[3].basis, l[2], l[3]);
  // Components per contracted pair: h = 15 and g = 3 for the first class, 3 and 15 for the second.
  const int h = (2 * l[0] + 1) * (2 * l[1] + 1), g = (2 * l[2] + 1) * (2 * l[3] + 1);
  const int nA = shell_count(q[0], l[0]), nB = shell_count(q[1], l[1]), nC = shell_count(q[2], l[2]);
  const int nD = shell_count(q[3], l[3]);
  // the class density in the list pass's layout, (ket set j, bra set i) at j Sb + i
  const int Sb = fb.sets, Sk = fk.sets;
  std::vector<double> density(static_cast<size_t>(Sb) * Sk);
  for (int fd = 0; fd < nD; ++fd)
    for (int fc = 0; fc < nC; ++fc)
      for (int f2 = 0; f2 < nB; ++f2)
        for (int fa = 0; fa < nA; ++fa)
          for (int kc = 0; kc < g; ++kc)
            for (int bc = 0; bc < h; ++bc) {
              // The class layout keeps the contracted quartet outermost, the list layout the ket
              // set. In the first class, fc = 1, kc = 1, bc = 4 and the rest zero give f = 2, i =
              // 4, j = 4: element 2 * 45 + 15 + 4 = 109 moves to 4 * 30 + 4 = 124.
              const size_t f = ((static_cast<size_t>(fd) * nC + fc) * nB + f2) * nA + fa;
              const size_t i = (static_cast<size_t>(f2) * nA + fa) * h + bc;
              const size_t j = (static_cast<size_t>(fd) * nC + fc) * g + kc;
              density[j * Sb + i] = s.density[f * h * g + static_cast<size_t>(kc) * h + bc];
            }
  struct Restore {
    // A failing ASSERT returns from the test early; the destructor still runs then, so the chosen
    // form does not carry over into later tests.
    ~Restore() { eri_hessian_pass_select_form(-1); }
  } restore;
  for (const CoulombAttenuation* att : {static_cast<const CoulombAttenuation*>(nullptr), &long_range}) {
    const std::vector<double> want = s.hessian78(q, att);
    // Returns an empty vector when the form cannot be selected, which the caller can tell from a
    // result of 78 zeros.
    const auto pass = [&](int form) {
      std::vector<double> out(kQuartetHessianSize, 0.0);
      if (!eri_hessian_pass_select_form(form)) return std::vector<double>();
      eri_four_centre_hermite_hessian(out.data(), density.data(), att, fb.data(), fk.data(), fb.count(), fk.count(),
                                      Sb, Sk, 0.0);
      return out;
    };
    const std::vector<double> got = pass(0);
    double scale = 0;
    for (double x : want) scale = std::max(scale, std::fabs(x));
    ASSERT_GT(scale, 1e-2);
    for (int k = 0; k < kQuartetHessianSize; ++k) EXPECT_NEAR(got[k], want[k], 1e-11 * scale) << k;
    // the vector form: the plain form's bits
    const std::vector<double> wide = pass(1);
    // The bound is the size of wide, so an unavailable vector form compares nothing. Comparing
    // bits is stricter than ==, which would take 0.0 and -0.0 as equal.
    for (size_t k = 0; k < wide.size(); ++k)
      EXPECT_EQ(std::bit_cast<uint64_t>(wide[k]), std::bit_cast<uint64_t>(got[k])) << k;
  }
  }
}

TEST_F(QuartetDerivatives, DerivativeBlocksMatchDensityContractionAndListKernels) {
  const QuartetCase s;
  const Centre* q = s.c;
  const int* l = s.l;
  const PairList bra = shell_pair_list(*q[0].basis, *q[1].basis, q[0].r, q[1].r, l[0], l[1], 1);
  const PairList ket = shell_pair_list(*q[2].basis, *q[3].basis, q[2].r, q[3].r, l[2], l[3], 1);
  const size_t size = quartet_size(q, l);
  const int h = (2 * l[0] + 1) * (2 * l[1] + 1), g = (2 * l[2] + 1) * (2 * l[3] + 1);
  // Filled with -5 so that an element the kernel left alone, or added to, would spoil the
  // comparisons below. Unlike the gradient wrapper, this kernel has to overwrite.
  std::vector<double> blocks(12 * size, -5.0);
  eri_shell_quartet_deriv_blocks(blocks.data(), nullptr, bra.data(), ket.data(), q[0].basis, q[1].basis, q[2].basis,
                                 q[3].basis, bra.count(), ket.count(), l[0], l[1], l[2], l[3], 0.0);
  const size_t hg = static_cast<size_t>(h) * g, quartets = size / hg;
  // density contraction = weighted sum of the blocks
  const std::vector<double> grad = s.gradient(q, nullptr);
  double scale = 0;
  for (double x : grad) scale = std::max(scale, std::fabs(x));
  // Within each contracted quartet the twelve derivative blocks follow one another, so derivative
  // k of quartet f starts at (f * 12 + k) * hg. Weighting with the density and summing must give
  // back the gradient.
  for (int k = 0; k < 12; ++k) {
    double sum = 0;
    for (size_t f = 0; f < quartets; ++f)
      for (size_t e = 0; e < hg; ++e) sum += s.density[f * hg + e] * blocks[(f * 12 + k) * hg + e];
    EXPECT_NEAR(sum, grad[k], 1e-12 * scale);
  }
  // one contracted integral alone: blocks against central differences of the integral
  const double step = 1e-4;
  Centre p[4], m[4];
  // These four stand for Ax, By, Cz and Dz, so each centre and each axis is displaced at least
  // once.
  for (int k : {0, 4, 8, 11}) {
    const std::vector<double> vp = shell_quartet(displaced(q, p, k, step), l);
    const std::vector<double> vm = shell_quartet(displaced(q, m, k, step * -1), l);
    // The stride of 7 samples 7 of the 45 components; the density sum above already covers them
    // all, though only in total.
    for (size_t f = 0; f < quartets; ++f)
      for (size_t e = 0; e < hg; e += 7)
        EXPECT_NEAR(blocks[(f * 12 + k) * hg + e], (vp[f * hg + e] - vm[f * hg + e]) / (2 * step), 1e-7);
  }

  // the list kernels on function-pair sets of the same lists
  const PairList fb = function_pair_sets(bra, *q[0].basis, *q[1].basis, l[0], l[1]);
  const PairList fk = function_pair_sets(ket, *q[2].basis, *q[3].basis, l[2], l[3]);
  const int Sb = fb.sets, Sk = fk.sets;
  const size_t blk = static_cast<size_t>(Sb) * Sk;
  // In both list outputs the derivative index is outermost, not nested within the contracted
  // quartet. The gradient kernel fills 12 blocks, while the other one puts the plain integrals
  // first and needs 13.
  std::vector<double> gl(12 * blk), dl(13 * blk);
  eri_four_centre_hermite_gradient(gl.data(), fb.data(), fk.data(), fb.count(), fk.count(), Sb, Sk, 0.0);
  eri_four_centre_hermite_deriv(dl.data(), fb.data(), fk.data(), fb.count(), fk.count(), Sb, Sk, 0.0);
  const std::vector<double> plain = shell_quartet(q, l);
  const int nA = shell_count(q[0], l[0]), nB = shell_count(q[1], l[1]), nC = shell_count(q[2], l[2]);
  const int nD = shell_count(q[3], l[3]);
  // The bound for the list comparisons is relative to the largest derivative; it also serves the
  // plain integrals in block 0.
  double bscale = 0;
  for (double x : blocks) bscale = std::max(bscale, std::fabs(x));
  for (int fd = 0; fd < nD; ++fd)
    for (int fc = 0; fc < nC; ++fc)
      for (int fbb = 0; fbb < nB; ++fbb)
        for (int fa = 0; fa < nA; ++fa) {
          const size_t f = ((static_cast<size_t>(fd) * nC + fc) * nB + fbb) * nA + fa;
          for (int kc = 0; kc < g; ++kc)
            for (int bc = 0; bc < h; ++bc) {
              const size_t i = (static_cast<size_t>(fbb) * nA + fa) * h + bc;
              const size_t j = (static_cast<size_t>(fd) * nC + fc) * g + kc;
              EXPECT_NEAR(dl[j * Sb + i], plain[f * hg + kc * h + bc], 1e-10 * bscale);
              for (int k = 0; k < 12; ++k) {
                const double ref = blocks[(f * 12 + k) * hg + kc * h + bc];
                EXPECT_NEAR(gl[k * blk + j * Sb + i], ref, 1e-10 * bscale);
                // Block 0 holds the integrals, so derivative k is found one block further than in
                // gl.
                EXPECT_NEAR(dl[(k + 1) * blk + j * Sb + i], ref, 1e-10 * bscale);
              }
            }
        }
}

// Every vector form of the gradient kernel's loops against the plain one, bit
// for bit, on classes whose Hermite lengths (each fixed one from 4 to 84, and
// 120 past them) and component counts (1 to 49: full output blocks and every
// odd remainder) reach both passes' tiles, with generally contracted shells
// for the density combination.
TEST_F(QuartetDerivatives, VectorFormsGiveThePlainFormsBits) {
  const auto basis = build({Shell{0, {0.3, 1.1}, {0.5, 0.4}}, Shell{0, {0.3, 3.0}, {-0.2, 1.0}},
                            Shell{1, {0.45, 1.6}, {0.6, 0.5}}, Shell{1, {0.45, 1.6}, {1.0, -0.7}},
                            Shell{2, {0.9, 2.1}, {0.7, 0.4}}, Shell{2, {0.9, 2.1}, {-0.3, 1.0}}, Shell{3, {0.7}, {1.0}}});
  const double r[4][3] = {{0.1, -0.2, 0.05}, {0.9, 0.4, -0.5}, {-0.7, 0.8, 0.3}, {0.4, 0.2, 1.1}};
  Centre c[4];
  for (int k = 0; k < 4; ++k) c[k] = {&basis->block, {r[k][0], r[k][1], r[k][2]}};
  // With one derivative, the bra needs Hermite functions up to order la + lb + 1. Order 1 has 4 of
  // them and order 7, reached by two f shells, has 8 * 9 * 10 / 6 = 120.
  const int classes[][4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 1, 0}, {3, 0, 1, 0}, {1, 1, 1, 0}, {1, 1, 3, 0},
                            {2, 1, 1, 1}, {2, 2, 2, 0}, {3, 2, 2, 1}, {2, 0, 3, 3}, {3, 3, 3, 2}};
  struct Restore {
    ~Restore() { eri_deriv_select_form(-1); }
  } restore;
  // Created once outside the loop, so the classes draw different densities, while the fixed seed
  // repeats them from run to run.
  std::mt19937 gen(5);
  std::uniform_real_distribution<double> U(-1, 1);
  for (const auto& l : classes) {
    const PairList bra = shell_pair_list(*c[0].basis, *c[1].basis, c[0].r, c[1].r, l[0], l[1], 1);
    const PairList ket = shell_pair_list(*c[2].basis, *c[3].basis, c[2].r, c[3].r, l[2], l[3], 1, true);
    std::vector<double> density(quartet_size(c, l));
    for (double& x : density) x = U(gen);
    // Lists and density are captured by reference and shared by the forms, so only the selected
    // loops differ between two calls. The fresh zero vector matters because the kernel
    // accumulates.
    auto gradient = [&](int form) {
      std::vector<double> g(12, 0.0);
      if (!eri_deriv_select_form(form)) return std::vector<double>();
      eri_shell_quartet_deriv(density.data(), g.data(), nullptr, bra.data(), ket.data(), c[0].basis, c[1].basis,
                              c[2].basis, c[3].basis, bra.count(), ket.count(), l[0], l[1], l[2], l[3], 0.0);
      return g;
    };
    const std::vector<double> plain = gradient(0);
    // Equal bits would prove little if the derivatives were all zero, so the x derivatives on A
    // and C must show a real contribution first.
    ASSERT_GT(std::fabs(plain[0]) + std::fabs(plain[6]), 1e-8);
    for (int form : {1, 2}) {
      const std::vector<double> g = gradient(form);
      if (g.empty()) continue;  // not on this machine
      for (int k = 0; k < 12; ++k)
        EXPECT_EQ(std::bit_cast<uint64_t>(g[k]), std::bit_cast<uint64_t>(plain[k]))
            << "form " << form << " class " << l[0] << l[1] << l[2] << l[3] << " derivative " << k;
    }
  }
}

}  // namespace
}  // namespace kelvane
