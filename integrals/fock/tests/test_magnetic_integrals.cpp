// Stored magnetic two-electron integrals of water: the record against a
// dense tensor of magnetic shell quartets, the exchange build against the
// dense contraction, one atom, the counts and the record size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fock_test_support.h"
#include "integrals/drivers/four_index_list.h"
#include "integrals/drivers/tests/driver_test_support.h"
#include "integrals/fock/estimates.h"
#include "integrals/fock/magnetic_integrals.h"
#include "integrals/two_electron/magnetic_quartets.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"

namespace kelvane {
namespace {

using namespace fock_test;
using driver_test::System;

// Bra[c](p,q,r,s) = (M^pq_c pq|rs) and Ket[c](p,q,r,s) = (pq|M^rs_c rs) with
// M^pq = (R_q - R_p) x r, from one magnetic quartet call per class quartet.
struct DenseMagnetic {
  // One tensor per field component x, y, z, indexed by whole-basis function numbers in the order
  // p, q, r, s.
  std::vector<Tensor> bra, ket;
};

// Fills the reference by brute force: the loops run over every ordered atom quartet and use no
// permutation symmetry, so the record's ordering, weights and signs are checked against values
// that share none of them. The cost grows with the fourth power of the basis, which suits small
// molecules.
DenseMagnetic dense_magnetic(const Basis* bas) {
  const int64_t n = bas->nfunc;
  DenseMagnetic t{std::vector<Tensor>(3, Tensor(n)), std::vector<Tensor>(3, Tensor(n))};
  const int32_t N = bas->natom;
  // Turns an atom, an angular momentum, a shell counted within that momentum and a component into
  // a function number. The shell number is built up first (atom offset, then first shell of l,
  // then shell), because function offsets are kept per shell.
  auto function = [&](int32_t atom, int32_t l, int32_t shell, int32_t comp) {
    const int32_t s = bas->atom_shell_offset[atom] + bas->blocks[atom]->first_shell_of_l[l] + shell;
    return bas->shell_function_offset[s] + comp;
  };
  // The plain primitive pairs come first, since the Hermite step works on the table and counts
  // they leave behind.
  auto lists = [&](int32_t A, int32_t B, PrimitivePair** table, int32_t* counts) {
    eri_atom_shell_pair_primitives(table, counts, bas->blocks[A], bas->blocks[B], bas->xyz + 3 * A,
                                   bas->xyz + 3 * B, 1, 4, 0.0);
    // A null first slot marks an atom pair without a list; the callers test the same slot before
    // they use or release the table.
    if (table[0] != nullptr)
      eri_atom_shell_pair_hermite_magnetic(table, counts, bas->blocks[A], bas->blocks[B], bas->xyz + 3 * A,
                                           bas->xyz + 3 * B);
  };
  // Room for 10 x 10 combinations of angular momentum, addressed as lb * 10 + la: la = 1 with lb =
  // 2 is slot 21. An l above 9 would run into another combination's slot.
  PrimitivePair* ab[100];
  int32_t nab[100];
  PrimitivePair* cd[100];
  int32_t ncd[100];
  for (int32_t A = 0; A < N; ++A)
    for (int32_t B = 0; B < N; ++B) {
      lists(A, B, ab, nab);
      // Nothing has to be released on this path, as there is no list.
      if (ab[0] == nullptr) continue;
      for (int32_t C = 0; C < N; ++C)
        for (int32_t D = 0; D < N; ++D) {
          lists(C, D, cd, ncd);
          if (cd[0] == nullptr) continue;
          const AtomBasis *bA = bas->blocks[A], *bB = bas->blocks[B], *bC = bas->blocks[C], *bD = bas->blocks[D];
          for (int32_t la = 0; la <= bA->lmax; ++la)
            for (int32_t lb = 0; lb <= bB->lmax; ++lb)
              for (int32_t lc = 0; lc <= bC->lmax; ++lc)
                for (int32_t ld = 0; ld <= bD->lmax; ++ld) {
                  const int32_t sa = bA->shells_per_l[la], sb = bB->shells_per_l[lb];
                  const int32_t sc = bC->shells_per_l[lc], sd = bD->shells_per_l[ld];
                  // An atom may lack shells of some l below its lmax; the buffer would then be
                  // empty and there is nothing to place.
                  if (sa * sb * sc * sd == 0) continue;
                  const int32_t h = (2 * la + 1) * (2 * lb + 1), g = (2 * lc + 1) * (2 * ld + 1);
                  // Each contracted quartet takes six components of g x h values. With two p
                  // shells in the bra and two s shells in the ket, h = 9 and g = 1, so 54 doubles.
                  std::vector<double> out(static_cast<size_t>(sa) * sb * sc * sd * 6 * h * g);
                  eri_shell_quartet_magnetic(out.data(), ab[lb * 10 + la], cd[ld * 10 + lc], bA, bB, bC, bD,
                                             nab[lb * 10 + la], ncd[ld * 10 + lc], la, lb, lc, ld, 0.0);
                  for (int32_t fd = 0; fd < sd; ++fd)
                    for (int32_t fc = 0; fc < sc; ++fc)
                      for (int32_t fb = 0; fb < sb; ++fb)
                        for (int32_t fa = 0; fa < sa; ++fa)
                          for (int32_t k = 0; k < 6; ++k)
                            for (int32_t kc = 0; kc < g; ++kc)
                              for (int32_t bc = 0; bc < h; ++bc) {
                                // The shell of A runs fastest and that of D slowest. For sa = 2
                                // and sb = sc = 1, fa = 1 gives q = 1; with h = 3, g = 1, k = 2,
                                // kc = 0 and bc = 1 the value is out[(1 * 6 + 2) * 3 + 1] =
                                // out[25].
                                const size_t q = (((static_cast<size_t>(fd) * sc + fc) * sb + fb) * sa + fa);
                                const double v = out[(q * 6 + k) * h * g + kc * h + bc];
                                Tensor& T = k < 3 ? t.bra[k] : t.ket[k - 3];
                                // Within a pair the first function's component runs fastest: for
                                // two p shells bc = 5 is component 2 of A and component 1 of B.
                                // Plain assignment is enough because the ordered loops reach each
                                // element once.
                                T(function(A, la, fa, bc % (2 * la + 1)), function(B, lb, fb, bc / (2 * la + 1)),
                                  function(C, lc, fc, kc % (2 * lc + 1)), function(D, ld, fd, kc / (2 * lc + 1))) = v;
                              }
                }
          // The ket list lives for one (C, D) pair, whereas the bra list is reused by all of them
          // and goes after both loops.
          mem_release(cd[0]);
        }
      mem_release(ab[0]);
    }
  return t;
}

using MagneticList = ParsedList;
using MagneticBlock = ListBlock;
// Six is the number of field components stored for each integral: three for either pair.
MagneticList parse_magnetic(const char* name) { return parse_list(name, 6); }

class MagneticIntegrals : public ::testing::Test {
 protected:
  void SetUp() override { ensure_runtime(); }
};

// Every stored value is its weight times the dense magnetic integral: the
// first triple the (c, d) pair's field components, the second the (a, b)
// pair's; the exchange build equals K_c(p,q) = sum (T_c(pr|sq)) D(r,s) with
// T_c = Bra_c + Ket_c, antisymmetric; a zero density gives zeros.
TEST_F(MagneticIntegrals, WaterRecordAndExchangeMatchTheDenseTensor) {
  // The smaller basis stops at p functions; the larger one adds d functions and general
  // contractions.
  for (const char* library : {"sto-3g.bas", "cc-pvdz.bas"}) {
    SCOPED_TRACE(library);
    System s;
    s.load(driver_test::distorted_water(), driver_test::shipped_library(library));
    const DenseMagnetic dense = dense_magnetic(s.bas);
    const int64_t n = s.n, m = s.np;
    int64_t values[2], blocks[2];
    jk_store_magnetic_integrals("VhNNNN", nullptr, s.bas, values, blocks, 1e-14);
    const MagneticList p = parse_magnetic("VhNNNN");
    EXPECT_EQ(p.nblocks, blocks[1]);
    EXPECT_EQ(p.nvalues, values[1]);
    // The largest block has four shells of the highest l: 6 * 3^4 = 486 for lmax = 1 and 6 * 5^4 =
    // 3750 for lmax = 2.
    EXPECT_EQ(p.largest, 6 * std::pow(2 * s.bas->lmax + 1, 4));
    EXPECT_GT(p.nblocks, 0);
    double worst = 0;
    for (const MagneticBlock& b : p.blocks) {
      const auto& bo = p.bounds;
      const int32_t nK = bo[b.K + 1] - bo[b.K], nL = bo[b.L + 1] - bo[b.L];
      const int32_t nI = bo[b.I + 1] - bo[b.I], nJ = bo[b.J + 1] - bo[b.J];
      const int64_t sz = int64_t{nK} * nL * nI * nJ;
      // The weight is the number of distinct permutations of the shell quartet divided by eight: 1
      // if all three conditions hold, 1/8 if all four shells coincide. For K = 3, L = 1, I = J = 2
      // it is 0.125 * 2 * 1 * 2 = 0.5.
      const double w = 0.125 * (b.K != b.L ? 2 : 1) * (b.I != b.J ? 2 : 1) * (b.K != b.I || b.L != b.J ? 2 : 1);
      EXPECT_GE(b.K, b.L);
      EXPECT_GE(b.I, b.J);
      int64_t v = 0;
      for (int32_t k = 0; k < nK; ++k)
        for (int32_t l = 0; l < nL; ++l)
          for (int32_t i = 0; i < nI; ++i)
            for (int32_t j = 0; j < nJ; ++j, ++v) {
              const int64_t K = bo[b.K] + k, L = bo[b.L] + l, I = bo[b.I] + i, J = bo[b.J] + j;
              for (int c = 0; c < 3; ++c) {
                // The order J, I, L, K matters: R_q - R_p changes sign when the functions of a
                // pair are swapped, so reading the pair as (I, J) would flip the bra values, and
                // (K, L) the ket values. The components lie one after another, sz values apart.
                worst = std::fmax(worst, std::fabs(b.values[c * sz + v] - w * dense.bra[c](J, I, L, K)));
                worst = std::fmax(worst, std::fabs(b.values[(c + 3) * sz + v] - w * dense.ket[c](J, I, L, K)));
              }
            }
    }
    EXPECT_LT(worst, 1e-12);

    const Square D = random_symmetric(n, 23);
    const std::vector<double> P = pack(D, n);
    rec_write("D1mag", 0, P.data(), 8 * m);
    // Three packed triangles, one per field component, allocated before the build is called.
    rec_allocate("Fh", 8 * 3 * m);
    const std::string out = printed([&] { jk_magnetic_exchange_stored("Fh", "D1mag", "VhNNNN", static_cast<int32_t>(n)); });
    EXPECT_NE(out.find("Fx:\n"), std::string::npos);
    EXPECT_LT(out.find("Fx:\n"), out.find("Fy:\n"));
    EXPECT_LT(out.find("Fy:\n"), out.find("Fz:\n"));
    const std::vector<double> F = read_doubles("Fh", 3 * m);
    for (int c = 0; c < 3; ++c) {
      Square K(n * n, 0.0);
      for (int64_t a = 0; a < n; ++a)
        for (int64_t b = 0; b < n; ++b)
          for (int64_t r = 0; r < n; ++r)
            for (int64_t t = 0; t < n; ++t)
              K[a * n + b] += (dense.bra[c](a, r, t, b) + dense.ket[c](a, r, t, b)) * D[r * n + t];
      double diff = 0, asym = 0, size = 0;
      for (int64_t a = 0; a < n; ++a)
        for (int64_t b = 0; b <= a; ++b) {
          const double got = F[c * m + a * (a + 1) / 2 + b];
          if (a == b) {
            // An antisymmetric matrix has a zero diagonal, and here it must be exact, not merely
            // within rounding.
            EXPECT_EQ(got, 0.0);
          }
          diff = std::fmax(diff, std::fabs(got - K[a * n + b]));
          // The record holds one triangle, so antisymmetry can be tested on the dense matrix
          // alone; together with the comparison above it fixes the sign convention of the stored
          // half.
          asym = std::fmax(asym, std::fabs(K[a * n + b] + K[b * n + a]));
          size = std::fmax(size, std::fabs(got));
        }
      EXPECT_LT(diff, 1e-11) << c;
      EXPECT_LT(asym, 1e-11) << c;
      // Keeps the comparison from passing on matrices that are all close to zero.
      EXPECT_GT(size, 1e-3) << c;
    }
    // a zero density; the record is unchanged by the builds
    const std::vector<double> zero(m, 0.0);
    // Fh still holds the matrices of the first build, so exact zeros also show that the build does
    // not add to old contents.
    rec_write("D1mag", 0, zero.data(), 8 * m);
    printed([&] { jk_magnetic_exchange_stored("Fh", "D1mag", "VhNNNN", static_cast<int32_t>(n)); });
    for (double x : read_doubles("Fh", 3 * m)) EXPECT_EQ(x, 0.0);
    const MagneticList again = parse_magnetic("VhNNNN");
    EXPECT_EQ(again.nblocks, p.nblocks);
    // Compared bit for bit, since a build should only read the integrals.
    for (size_t k = 0; k < p.blocks.size(); ++k) EXPECT_EQ(again.blocks[k].values, p.blocks[k].values);
    // The next basis reuses these names with other sizes.
    for (const char* name : {"Fh", "D1mag", "VhNNNN"}) rec_free(name);
  }
}

// One atom: every field component vanishes, no block survives, the record
// holds only its head.
TEST_F(MagneticIntegrals, OneAtomStoresNothing) {
  System s;
  // The atom sits away from the origin, so the zeros come from R_q - R_p = 0 within one centre and
  // not from a vanishing position vector.
  s.load({{8, 0.3, -0.2, 0.1}}, driver_test::shipped_library("cc-pvdz.bas"));
  int64_t values[2], blocks[2];
  jk_store_magnetic_integrals("VhNNNN", nullptr, s.bas, values, blocks, 1e-14);
  EXPECT_EQ(blocks[1], 0);
  EXPECT_EQ(values[1], 0);
  const MagneticList p = parse_magnetic("VhNNNN");
  EXPECT_EQ(p.nblocks, 0);
  rec_free("VhNNNN");
}

// The ordinary estimates do not bound the magnetic integrals (their field
// components grow with the distance of the atoms from each other and from the
// origin): far from the origin more magnetic blocks survive than the
// ordinary balance predicts; the record is sized from the counted blocks and
// holds them all.
TEST_F(MagneticIntegrals, RecordHoldsMoreBlocksThanTheOrdinaryPrediction) {
  System s;
  std::vector<basis_test::TestAtom> chain;
  // Neighbours are about 1.63 apart but 1000 from the origin, so (R_q - R_p) x r is already about
  // 1600 for adjacent atoms and grows along the chain.
  for (int k = 0; k < 8; ++k) chain.push_back({1, 1000.0, 0.3 * k, 1.6 * k});
  s.load(chain, driver_test::shipped_library("sto-3g.bas"));
  const double threshold = 1e-4;
  const int64_t ns = s.bas->nshell, N = s.N;
  // Shell pairs and atom pairs are both packed triangles; eight atoms with one s shell each give
  // 36 of either.
  std::vector<double> est(ns * (ns + 1) / 2);
  std::vector<int32_t> owners(N * (N + 1) / 2);
  int64_t predicted_values[2], predicted_blocks[2];
  // Uses the same threshold as the magnetic build below, so that the two counts and the two sets
  // of estimates can be compared.
  jk_pair_estimates_axis(s.bas, est.data(), threshold);
  jk_balance_pair_blocks(est.data(), s.bas->shell_function_offset, s.bas->atom_shell_offset, owners.data(),
                         predicted_blocks, predicted_values, static_cast<int32_t>(ns), s.N, 1, threshold);
  int64_t values[2], blocks[2];
  jk_store_magnetic_integrals("VhNNNN", "QhNN", s.bas, values, blocks, threshold);
  // An ordinary integral corresponds to six magnetic values, hence the factor on the prediction;
  // values[1] already includes it. With s shells a block counts 1 + 6 = 7, so 100 predicted blocks
  // would give 700 to exceed.
  EXPECT_GT(blocks[1] + values[1], predicted_blocks[1] + 6 * predicted_values[1]);
  const MagneticList p = parse_magnetic("VhNNNN");
  EXPECT_EQ(p.nblocks, blocks[1]);
  EXPECT_EQ(p.nvalues, values[1]);
  // the estimates record written by the master
  const std::vector<double> written = read_doubles("QhNN", ns * (ns + 1) / 2);
  // Exact equality holds only if the stored estimates are the ordinary ones, computed in the same
  // way and not enlarged for the field.
  EXPECT_EQ(written, est);
  for (const char* name : {"VhNNNN", "QhNN"}) rec_free(name);
}


// The four-index set-up stores the magnetic list next to the ordinary one
// and prints its counts in the ordinary form.
TEST_F(MagneticIntegrals, SetUpStoresAndPrintsTheMagneticCounts) {
  System s;
  s.load(driver_test::distorted_water(), driver_test::shipped_library("sto-3g.bas"));
  const std::string out =
      printed([] { intd_ao_integral_records("Molecule", "Basis", "QNN", "VNNNN", "VhNNNN", 0, 1, 1, 1e-12); });
  const MagneticList p = parse_magnetic("VhNNNN");
  char line[80];
  // The expected text is made from the counts parsed out of the record, which ties the printed
  // line to what was stored. The field widths are part of the check.
  std::snprintf(line, sizeof line, " %11lld blocks, %12lld integrals total\n", static_cast<long long>(p.nblocks),
                static_cast<long long>(p.nvalues));
  EXPECT_NE(out.find(line), std::string::npos) << out;
  EXPECT_GT(p.nblocks, 0);
  // Values come in whole sets of six components.
  EXPECT_EQ(p.nvalues % 6, 0);
  for (const char* name : {"VhNNNN", "VNNNN"}) rec_free(name);
}

}  // namespace
}  // namespace kelvane
