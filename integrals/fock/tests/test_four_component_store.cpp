// Four-component integral list ("Vnnnn"), water with s and p shells (the d
// shells of the coupling are checked in the kernel tests): every unique shell quartet once,
// with its weight; with equal contractions for both j the spin-free part of
// every block (the adjoint coupling of the spinor values) is eight times the
// scalar-relativistic integrals of the same shells, an independent route
// through function-pair densities; the gradient walk equals central
// differences of the stored list contracted with a density; the order limits.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "fock_test_support.h"
#include "integrals/drivers/tests/driver_test_support.h"
#include "integrals/fock/four_component_store.h"
#include "integrals/fock/stored_integrals.h"
#include "integrals/two_electron/four_component.h"
#include "integrals/two_electron/pair_list.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using driver_test::System;
using testing_support::fatal_output;
using testing_support::printed;

// One shell quartet of the list. The values are complex numbers stored as real, imaginary pairs,
// so the vector has twice as many doubles as there are integrals.
struct Block {
  int32_t q[4];
  std::vector<double> values;
};

// Reads the record front to back, each -1 continuing where the previous read ended: block count,
// complex value count, two int32 header words, nshell + 1 bounds, then per block 16 bytes of shell
// indices and its values. The reads must stay in this order, because a block's length is known
// only from its indices and the bounds.
std::vector<Block> read_list(const char* record, const Basis* basis) {
  int64_t nblocks = 0, nvalues = 0;
  rec_read(record, 0, &nblocks, 8);
  rec_read(record, -1, &nvalues, 8);
  int32_t head[2];
  rec_read(record, -1, head, 8);
  EXPECT_EQ(head[1], basis->nshell);
  const int64_t d = 2 * basis->lmax + 1;
  // The first header word is the largest complex count a block can have, with all four shells at
  // lmax: for lmax = 1, 32 * 81 = 2592.
  EXPECT_EQ(head[0], 32 * d * d * d * d);
  std::vector<int32_t> bounds(basis->nshell + 1);
  rec_read(record, -1, bounds.data(), 4 * (basis->nshell + 1));
  for (int32_t s = 0; s <= basis->nshell; ++s) EXPECT_EQ(bounds[s], 2 * basis->shell_function_offset[s]);
  std::vector<Block> list(nblocks);
  int64_t counted = 0;
  for (Block& b : list) {
    rec_read(record, -1, b.q, 16);
    int64_t n = 32;
    // The bounds are doubled function offsets, so halving recovers the functions per shell. A
    // quartet with shell sizes 1, 3, 1, 3 has 32 * 9 = 288 complex values, read as 576 doubles or
    // 4608 bytes.
    for (int k = 0; k < 4; ++k) n *= bounds[b.q[k] + 1] / 2 - bounds[b.q[k]] / 2;
    b.values.resize(2 * n);
    rec_read(record, -1, b.values.data(), 16 * n);
    counted += n;
  }
  EXPECT_EQ(counted, nvalues);
  return list;
}

// A shell spans 2 l + 1 functions, so three functions give (3 - 1) / 2 = 1.
int32_t shell_l(const Basis* b, int32_t s) { return (b->shell_function_offset[s + 1] - b->shell_function_offset[s] - 1) / 2; }
// Scans the atoms' shell ranges upwards. The shell index must be below the shell total, since
// nothing else ends the loop.
int32_t shell_atom(const Basis* b, int32_t s) {
  int32_t a = 0;
  while (b->atom_shell_offset[a + 1] <= s) ++a;
  return a;
}
// Halves once for each coincidence: (0,1,0,1) gives 0.5, (0,0,1,1) gives 0.25 and (0,0,0,0) gives
// 0.125. Equal pairs are recognised only if both are ordered the same way, which the list's q0 <=
// q1 and q2 <= q3 ensure.
double weight(const int32_t* q) {
  double w = 1;
  if (q[0] == q[1]) w *= 0.5;
  if (q[2] == q[3]) w *= 0.5;
  if (q[0] == q[2] && q[1] == q[3]) w *= 0.5;
  return w;
}

class FourComponentStore : public ::testing::Test {
 protected:
  void SetUp() override { basis_test::ensure_runtime(); }
};

TEST_F(FourComponentStore, SpinFreePartIsTheScalarRelativisticIntegralOnceForEveryUniqueQuartet) {
  System s;
  s.load_text(driver_test::distorted_water(), driver_test::four_component_water_library(1.0, false), 2, 5.0);
  const Basis* b = s.bas;
  printed([&] { jk_four_component_integral_store("Vnnnn", b, 0.0); });
  const std::vector<Block> list = read_list("Vnnnn", b);
  // every unique quartet (q0 <= q1, q2 <= q3, pair (q0, q1) not after (q2, q3)) once
  std::set<std::tuple<int, int, int, int>> seen;
  for (const Block& blk : list) {
    const int32_t* q = blk.q;
    EXPECT_LE(q[0], q[1]);
    EXPECT_LE(q[2], q[3]);
    // The insertion reports false for a quartet already seen, so a duplicate block fails here; the
    // count below then catches missing ones.
    EXPECT_TRUE(seen.insert({q[0], q[1], q[2], q[3]}).second);
  }
  const int64_t S = b->nshell, pairs = S * (S + 1) / 2;
  // Three shells, for example, would make 6 pairs and 21 quartets.
  EXPECT_EQ(static_cast<int64_t>(seen.size()), pairs * (pairs + 1) / 2);
  double largest = 0;
  for (const Block& blk : list) {
    const int32_t* q = blk.q;
    const int32_t l[4] = {shell_l(b, q[0]), shell_l(b, q[1]), shell_l(b, q[2]), shell_l(b, q[3])};
    const int32_t n[4] = {2 * l[0] + 1, 2 * l[1] + 1, 2 * l[2] + 1, 2 * l[3] + 1};
    const int64_t h = n[0] * n[1], g = n[2] * n[3];
    std::vector<double> real(16 * h * g), unweighted(blk.values);
    // The reference integrals carry no permutation weight, so it is divided out before the
    // decoupling.
    for (double& v : unweighted) v /= weight(q);
    double* parts[16];
    // The 16 real components lie one after another, h * g values each. Only component 0, the
    // spin-free one, is compared below.
    for (int k = 0; k < 16; ++k) parts[k] = real.data() + k * h * g;
    eri_spinor_quartet_decouple(unweighted.data(), parts, l[0], l[1], l[2], l[3]);
    const int32_t at[4] = {shell_atom(b, q[0]), shell_atom(b, q[1]), shell_atom(b, q[2]), shell_atom(b, q[3])};
    int32_t na[4], f0[4];
    for (int k = 0; k < 4; ++k) {
      na[k] = b->blocks[at[k]]->nfunc;
      // Position of the shell's first function within its own atom, because the reference array is
      // indexed by atom-local functions.
      f0[k] = b->shell_function_offset[q[k]] - b->atom_function_offset[at[k]];
    }
    std::vector<double> ref(static_cast<size_t>(na[0]) * na[1] * na[2] * na[3]);
    jk_relativistic_atom_quartet(ref.data(), b, at[0], at[1], at[2], at[3], 0.0);
    for (int md = 0; md < n[3]; ++md)
      for (int mc = 0; mc < n[2]; ++mc)
        for (int mb = 0; mb < n[1]; ++mb)
          for (int ma = 0; ma < n[0]; ++ma) {
            // The two arrays run in opposite orders: in the reference the fourth index is fastest,
            // in the decoupled block the first. With four p shells, ma = 1, mb = 2, mc = 0, md = 1
            // is element 3 * 9 + 1 + 6 = 34 of the block.
            const double x = ref[((static_cast<int64_t>(f0[0] + ma) * na[1] + f0[1] + mb) * na[2] + f0[2] + mc) *
                                     na[3] +
                                 f0[3] + md];
            const double y = real[(mc + n[2] * md) * h + ma + n[0] * mb] / 8;
            ASSERT_NEAR(y, x, 1e-10 * (1 + std::fabs(x))) << q[0] << q[1] << q[2] << q[3];
            largest = std::fmax(largest, std::fabs(x));
          }
  }
  // Keeps the comparison from passing on integrals that are all close to zero.
  EXPECT_GT(largest, 0.5);
  rec_free("Vnnnn");
}

TEST_F(FourComponentStore, GradientEqualsDifferencesOfTheContractedList) {
  System s;
  s.load_text(driver_test::distorted_water(), driver_test::four_component_water_library(1.2, false), 2, 4.0);
  printed([&] { jk_four_component_integral_store("Vnnnn", s.bas, 0.0); });
  std::vector<Block> list = read_list("Vnnnn", s.bas);
  // a made-up two-particle density in place of the values
  std::map<std::tuple<int, int, int, int>, std::vector<double>> density;
  int64_t k = 0;
  for (Block& blk : list) {
    // The counter runs on across blocks, so the numbers do not restart with each quartet and a
    // mix-up of blocks would show.
    for (double& v : blk.values) v = std::sin(0.37 * static_cast<double>(k++)) * 1e-2;
    // Keyed by quartet, so the energy below does not depend on the order in which a new list holds
    // its blocks.
    density[{blk.q[0], blk.q[1], blk.q[2], blk.q[3]}] = blk.values;
  }
  // rewrite the record's values in place
  int64_t offset = 28 + 4 * s.bas->nshell;
  for (const Block& blk : list) {
    rec_write("Vnnnn", offset + 16, blk.values.data(), 8 * static_cast<int64_t>(blk.values.size()));
    offset += 16 + 8 * static_cast<int64_t>(blk.values.size());
  }
  std::vector<double> grad(3 * s.N, 0.0);
  printed([&] { jk_four_component_gradient("Vnnnn", s.bas, grad.data(), 0.0); });
  rec_free("Vnnnn");
  // E(x) = sum over blocks Re sum P V, V the stored (weighted) values at x
  const auto energy = [&]() {
    printed([&] { jk_four_component_integral_store("Vtmp", s.bas, 0.0); });
    const std::vector<Block> now = read_list("Vtmp", s.bas);
    rec_free("Vtmp");
    double e = 0;
    for (const Block& blk : now) {
      const std::vector<double>& P = density.at({blk.q[0], blk.q[1], blk.q[2], blk.q[3]});
      // Real part of a plain complex product, without conjugation: (1 + 2i)(3 + 4i) contributes 3
      // - 8 = -5.
      for (size_t v = 0; v < P.size(); v += 2) e += P[v] * blk.values[v] - P[v + 1] * blk.values[v + 1];
    }
    return e;
  };
  double largest = 0;
  // One component per atom: x of the first, y of the second, z of the third.
  for (int c : {0, 4, 8}) {
    const double fd = driver_test::difference(s.mol->xyz, c, energy, 1e-4);
    EXPECT_NEAR(grad[c], fd, 1e-7 * (1 + std::fabs(fd))) << c;
    largest = std::fmax(largest, std::fabs(fd));
  }
  // Moving the whole molecule leaves the energy unchanged, so the three atoms' forces cancel along
  // each axis. This also involves the components not differenced above.
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(grad[axis] + grad[3 + axis] + grad[6 + axis], 0.0, 1e-9);
  EXPECT_GT(largest, 1e-4);
}

TEST_F(FourComponentStore, HighAngularMomentaStopWithAMessage) {
  Basis fake{};
  fake.lmax = 9;
  jk_check_four_component_orders(&fake, 0);  // order 2 l + 2 per side reaches 40
  // At l = 9 the integrals alone are accepted, as 20 per side makes 40; the gradient's extra order
  // goes beyond that.
  std::string out = fatal_output([&] { jk_check_four_component_orders(&fake, 1); });
  EXPECT_NE(out.find("four-component two-electron integrals gradient: angular momentum 9 is too high"),
            std::string::npos)
      << out;
  fake.lmax = 10;
  out = fatal_output([&] { jk_check_four_component_orders(&fake, 0); });
  EXPECT_NE(out.find("angular momentum 10 is too high"), std::string::npos) << out;
}

// The shell-pair form of the scalar-relativistic quartet equals the
// atom-quartet integrals of the function-pair route (level-one water, c = 5).
TEST_F(FourComponentStore, ScalarRelativisticShellQuartetsEqualTheAtomQuartets) {
  System s;
  s.load_text(driver_test::distorted_water(), driver_test::level_one_water_library(1.0), 1, 5.0);
  const Basis* b = s.bas;
  // Each row is four atoms followed by the four angular momenta on them. The third row is a
  // one-centre quartet of p shells, the others mix centres.
  const int32_t quartets[4][8] = {{0, 1, 2, 0, 2, 0, 1, 0}, {1, 1, 0, 0, 1, 0, 2, 1},
                                  {0, 0, 0, 0, 1, 1, 1, 1}, {2, 0, 1, 0, 0, 2, 1, 1}};
  double largest = 0;
  for (const auto& q : quartets) {
    const int32_t* at = q;
    const int32_t* l = q + 4;
    const AtomBasis* ab[4];
    for (int k = 0; k < 4; ++k) ab[k] = b->blocks[at[k]];
    PrimitivePair *bra = nullptr, *ket = nullptr;
    int32_t nb = 0, nk = 0;
    eri_shell_pair_primitives_spinor(&bra, &nb, ab[0], ab[1], b->xyz + 3 * at[0], b->xyz + 3 * at[1], l[0], l[1], 2, 2,
                                     0.0);
    // Works on the pair list and count that the preceding call produced, so it has to come after
    // it; the ket repeats the same two steps.
    eri_shell_pair_hermite_dirac(bra, ab[0], ab[1], b->xyz + 3 * at[0], b->xyz + 3 * at[1], nb, l[0], l[1]);
    eri_shell_pair_primitives_spinor(&ket, &nk, ab[2], ab[3], b->xyz + 3 * at[2], b->xyz + 3 * at[3], l[2], l[3], 2, 2,
                                     0.0);
    eri_shell_pair_hermite_dirac(ket, ab[2], ab[3], b->xyz + 3 * at[2], b->xyz + 3 * at[3], nk, l[2], l[3]);
    int32_t n[4], m[4], na[4];
    size_t size = 1;
    for (int k = 0; k < 4; ++k) {
      // One call covers all shells of the given l on each atom, so the output size is the product
      // of shells times components over the four centres.
      n[k] = ab[k]->shells_per_l[l[k]];
      m[k] = 2 * l[k] + 1;
      na[k] = ab[k]->nfunc;
      size *= static_cast<size_t>(n[k]) * m[k];
    }
    std::vector<double> out(size);
    eri_shell_quartet_dirac(out.data(), bra, ket, ab[0], ab[1], ab[2], ab[3], nb, nk, l[0], l[1], l[2], l[3], 0.0);
    mem_release(ket);
    mem_release(bra);
    std::vector<double> ref(static_cast<size_t>(na[0]) * na[1] * na[2] * na[3]);
    jk_relativistic_atom_quartet(ref.data(), b, at[0], at[1], at[2], at[3], 0.0);
    // Maps shell f of angular momentum l[k] and component mm to the atom-local function index used
    // by the reference.
    const auto fn = [&](int k, int f, int mm) { return ab[k]->shell_offset[ab[k]->first_shell_of_l[l[k]] + f] + mm; };
    for (int fd = 0; fd < n[3]; ++fd)
      for (int fc = 0; fc < n[2]; ++fc)
        for (int fb = 0; fb < n[1]; ++fb)
          for (int fa = 0; fa < n[0]; ++fa)
            for (int md = 0; md < m[3]; ++md)
              for (int mc = 0; mc < m[2]; ++mc)
                for (int mb = 0; mb < m[1]; ++mb)
                  for (int ma = 0; ma < m[0]; ++ma) {
                    // Shell indices are outermost, with fa fastest, and each shell quartet is a
                    // contiguous block with ma fastest. In the first row the component counts are
                    // 5, 1, 3, 1, so blocks have 15 values, and mc = 2, ma = 3 is element 2 * 5 +
                    // 3 = 13 of its block.
                    const size_t o = ((((static_cast<size_t>(fd) * n[2] + fc) * n[1] + fb) * n[0] + fa) * m[2] * m[3] +
                                      mc + m[2] * md) * m[0] * m[1] + ma + m[0] * mb;
                    const double x = ref[((static_cast<size_t>(fn(0, fa, ma)) * na[1] + fn(1, fb, mb)) * na[2] +
                                          fn(2, fc, mc)) * na[3] + fn(3, fd, md)];
                    ASSERT_NEAR(out[o], x, 1e-11 * (1 + std::fabs(x)));
                    largest = std::fmax(largest, std::fabs(x));
                  }
  }
  EXPECT_GT(largest, 0.1);
}

}  // namespace
}  // namespace kelvane
