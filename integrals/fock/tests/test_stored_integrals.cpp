// Stored two-electron integrals of real molecules: H2/STO-3G values, water
// lists of every member against a dense tensor of shell-quartet integrals,
// the Coulomb and exchange builds from them, the printed counts, the
// estimates and the balance, and the limits of the record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fock_test_support.h"
#include "integrals/drivers/four_index_list.h"
#include "integrals/drivers/tests/driver_test_support.h"
#include "integrals/fock/coulomb_exchange.h"
#include "integrals/fock/estimates.h"
#include "integrals/fock/stored_integrals.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "integrals/two_electron/quartets.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "runtime/build_options.h"
#include "runtime/record_query.h"

namespace kelvane {
namespace {

using namespace fock_test;
using driver_test::System;

// Every integral (ab|cd) from one eri_shell_quartet call per class quartet.
Tensor dense_integrals(const Basis* bas) {
  // Runs over all ordered atom and class quartets and uses no permutational symmetry. Each
  // permutation of an integral is computed in its own right, which makes the tensor an independent
  // reference for lists that store just one of them.
  Tensor T(bas->nfunc);
  const int32_t N = bas->natom;
  // Index of a basis function: the atom's first shell, plus the first shell of this l within the
  // atom's block, plus the shell's number in that class, and then the component within the shell.
  auto function = [&](int32_t atom, int32_t l, int32_t shell, int32_t comp) {
    const int32_t s = bas->atom_shell_offset[atom] + bas->blocks[atom]->first_shell_of_l[l] + shell;
    return bas->shell_function_offset[s] + comp;
  };
  for (int32_t A = 0; A < N; ++A)
    for (int32_t B = 0; B < N; ++B)
      for (int32_t la = 0; la <= bas->blocks[A]->lmax; ++la)
        for (int32_t lb = 0; lb <= bas->blocks[B]->lmax; ++lb) {
          const AtomBasis *bA = bas->blocks[A], *bB = bas->blocks[B];
          PrimitivePair* bra = nullptr;
          int32_t nbra = 0;
          eri_shell_pair_primitives(&bra, &nbra, bA, bB, bas->xyz + 3 * A, bas->xyz + 3 * B, la, lb, 0, 1, 0.0);
          // The pointer starts as null, so a class pair that yields no list is skipped here,
          // before the Hermite step and with nothing to release.
          if (!bra) continue;
          // Works on the primitive list just made and needs its length, so it has to come after
          // that call and before eri_shell_quartet uses the pair.
          eri_shell_pair_hermite(bra, bA, bB, bas->xyz + 3 * A, bas->xyz + 3 * B, nbra, la, lb);
          for (int32_t C = 0; C < N; ++C)
            for (int32_t D = 0; D < N; ++D)
              for (int32_t lc = 0; lc <= bas->blocks[C]->lmax; ++lc)
                for (int32_t ld = 0; ld <= bas->blocks[D]->lmax; ++ld) {
                  const AtomBasis *bC = bas->blocks[C], *bD = bas->blocks[D];
                  PrimitivePair* ket = nullptr;
                  int32_t nket = 0;
                  eri_shell_pair_primitives(&ket, &nket, bC, bD, bas->xyz + 3 * C, bas->xyz + 3 * D, lc, ld, 0, 1,
                                            0.0);
                  if (!ket) continue;
                  eri_shell_pair_hermite(ket, bC, bD, bas->xyz + 3 * C, bas->xyz + 3 * D, nket, lc, ld);
                  const int32_t sa = bA->shells_per_l[la], sb = bB->shells_per_l[lb];
                  const int32_t sc = bC->shells_per_l[lc], sd = bD->shells_per_l[ld];
                  // Component pairs per shell pair on each side: a p shell with a d shell gives 3
                  // * 5 = 15.
                  const int32_t h = (2 * la + 1) * (2 * lb + 1), g = (2 * lc + 1) * (2 * ld + 1);
                  std::vector<double> out(static_cast<size_t>(sa) * sb * sc * sd * h * g);
                  eri_shell_quartet(out.data(), nullptr, bra, ket, bA, bB, bC, bD, nbra, nket, la, lb, lc, ld, 0.0);
                  for (int32_t fd = 0; fd < sd; ++fd)
                    for (int32_t fc = 0; fc < sc; ++fc)
                      for (int32_t fb = 0; fb < sb; ++fb)
                        for (int32_t fa = 0; fa < sa; ++fa)
                          for (int32_t kc = 0; kc < g; ++kc)
                            for (int32_t bc = 0; bc < h; ++bc) {
                              // In the output the bra component pair bc runs fastest, then kc,
                              // then the shells fa, fb, fc and fd, with fd slowest.
                              const double v = out[((((static_cast<size_t>(fd) * sc + fc) * sb + fb) * sa + fa) * g +
                                                    kc) * h + bc];
                              // Within a component pair the first function runs fastest. For two p
                              // shells bc = 5 means component 5 % 3 = 2 of the first and 5 / 3 = 1
                              // of the second.
                              T(function(A, la, fa, bc % (2 * la + 1)), function(B, lb, fb, bc / (2 * la + 1)),
                                function(C, lc, fc, kc % (2 * lc + 1)), function(D, ld, fd, kc / (2 * lc + 1))) = v;
                            }
                  // The ket list belongs to this one pass; the bra list is reused for all kets and
                  // released after the C and D loops.
                  mem_release(ket);
                }
          mem_release(bra);
        }
  return T;
}

void water_lists(const char* library);

// Each test starts with the runtime up, before it loads a system or touches a record.
class StoredIntegrals : public ::testing::Test {
 protected:
  void SetUp() override { ensure_runtime(); }
};

// The writer against its definition: a block is kept when its largest
// |value| (NaNs passed over) is not below the threshold, or above it in the
// strict mode, and stored as weight x value bit for bit. Shells of 1, 2, 3
// and 5 functions give blocks of every length modulo four; blocks at, just
// below and just above the threshold, with a NaN or a signed zero, and
// enough of them that blocks run on across the buffer's end.
TEST_F(StoredIntegrals, WriterKeepsAndScalesBlocksByItsRule) {
  // Four shells of 1, 2, 3 and 5 functions. The largest possible block has 5^4 = 625 values, the
  // size given to the writer below.
  const int32_t bounds[5] = {0, 1, 3, 6, 11};
  const double threshold = 1e-6;
  for (int32_t strict : {0, 1}) {
    const char* name = strict ? "Vwrite1" : "Vwrite0";
    int64_t integrals[2] = {0, 0}, blocks[2] = {0, 0};
    IntegralListWriter w;
    // room for the blocks of three buffers and one more
    jk_list_writer_open(&w, name, bounds, 4, 625, 0, 4 * jk_integral_buffer_words(625), threshold, strict);
    std::vector<ListBlock> expected;
    int64_t words = 0;
    // The loop counts the words of blocks that are kept, not the blocks tried, because a dropped
    // block adds nothing to the list.
    for (int32_t n = 0; words < 3 * w.b; ++n) {
      // The four labels step at different rates, so blocks of different lengths and label orders
      // follow one another.
      const int32_t K = n % 4, L = (n / 4) % 4, I = (n / 16) % 4, J = (n / 3) % 4;
      const auto size = [&](int32_t s) { return bounds[s + 1] - bounds[s]; };
      const int64_t nv = int64_t{size(K)} * size(L) * size(I) * size(J);
      std::vector<double> v(nv);
      for (int64_t k = 0; k < nv; ++k) v[k] = std::sin(0.77 * static_cast<double>(n * 31 + k)) * 1e-3;
      double largest = 0.0;
      const int kind = n % 6;
      // Kinds 0 and 5 keep the sine values, whose size can reach 1e-3. Kind 1 lies at half the
      // threshold and is dropped in both modes.
      if (kind == 1) v.assign(nv, 0.5 * threshold);  // below
      if (kind >= 2 && kind <= 3) {
        // Shrinks the rest to at most 1e-10, so the one value set next decides alone. At exactly
        // -threshold the block is kept in the normal mode and dropped in the strict one; one step
        // above the threshold it is kept in both.
        for (double& x : v) x *= 1e-7;
        v[nv / 2] = kind == 2 ? -threshold : std::nextafter(threshold, 1.0);  // at or just above
      }
      if (kind == 4) {
        v.assign(nv, -0.0);
        v[nv - 1] = std::nan("");
        // With a single value the NaN is the whole block: the largest stays 0 and the block is
        // dropped. Longer blocks get 2e-6 in size here and are kept in spite of the NaN.
        if (nv > 1) v[0] = -2.0 * threshold;
      }
      // A comparison with a NaN is false, so the running maximum stays as it was. Turning the
      // comparison round would let a NaN replace it.
      for (double x : v) largest = std::fabs(x) > largest ? std::fabs(x) : largest;
      const double weight = 0.125 * (1 + n % 3);
      jk_list_writer_store(&w, v.data(), K, L, I, J, weight);
      // The two modes differ only when the largest value equals the threshold: 1e-6 < 1e-6 is
      // false and keeps the block, while !(1e-6 > 1e-6) is true and drops it.
      if (strict ? !(largest > threshold) : largest < threshold) continue;
      ListBlock b{I, J, K, L, {}};
      for (double x : v) b.values.push_back(weight * x);
      expected.push_back(b);
      // A stored block costs its values and one more word, so a block of 625 values takes 626.
      words += nv + 1;
    }
    // The writer is closed before the counts and the record are read.
    jk_list_writer_close(&w, integrals, blocks);
    const ParsedList p = parse_list(name);
    // An assertion, not an expectation, because the loop below indexes both lists by the same k.
    ASSERT_EQ(p.blocks.size(), expected.size()) << "strict " << strict;
    EXPECT_EQ(blocks[1], static_cast<int64_t>(expected.size()));
    EXPECT_EQ(p.nvalues + p.nblocks, words);
    for (size_t k = 0; k < expected.size(); ++k) {
      const ListBlock &a = p.blocks[k], &b = expected[k];
      ASSERT_TRUE(a.I == b.I && a.J == b.J && a.K == b.K && a.L == b.L) << "block " << k;
      ASSERT_EQ(a.values.size(), b.values.size());
      // Compared as bytes: a NaN is not equal to itself, and == would take -0.0 for 0.0, so a
      // value comparison would fail on the first and miss the second.
      for (size_t x = 0; x < a.values.size(); ++x)
        ASSERT_EQ(std::memcmp(&a.values[x], &b.values[x], 8), 0) << "block " << k << " value " << x;
    }
    rec_free(name);
  }
}

TEST_F(StoredIntegrals, HydrogenMoleculeSto3gValuesAndCounts) {
  System s;
  s.load_text({{1, 0, 0, 0}, {1, 0, 0, 1.4}}, driver_test::kSto3gHydrogen);
  const std::string out =
      printed([] { intd_ao_integral_records("Molecule", "Basis", "QNN", "VNNNN", nullptr, 0, 1, 1, 1e-10); });
  // Two s shells give 3 shell pairs and 3 * 4 / 2 = 6 pairs of pairs, with one integral in each
  // block.
  EXPECT_NE(out.find("           6 blocks,            6 integrals total\n sparsity=1.0\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("on node"), std::string::npos);
  const ParsedList p = parse_list("VNNNN");
  EXPECT_EQ(p.nblocks, 6);
  EXPECT_EQ(p.nvalues, 6);
  EXPECT_EQ(p.largest, 1);
  const Tensor T = expand_list(p);
  // The reference values have four decimals, so the tolerance is half a unit of the last one.
  EXPECT_NEAR(T(0, 0, 0, 0), 0.7746, 5e-5);
  EXPECT_NEAR(T(0, 0, 1, 1), 0.5697, 5e-5);
  EXPECT_NEAR(T(1, 0, 0, 0), 0.4441, 5e-5);
  EXPECT_NEAR(T(1, 0, 1, 0), 0.2970, 5e-5);
  // an s basis: the weights 1/8, 1/4, 1/2, 1 of 1, 2, 4, 8 distinct permutations
  for (const ListBlock& b : p.blocks) {
    // The expanded tensor holds plain integrals, so the stored value has to be the plain one times
    // its block weight.
    const double plain = T(b.K, b.L, b.I, b.J);
    const double w = jk_block_weight(b.K, b.L, b.I, b.J, 0);
    EXPECT_DOUBLE_EQ(b.values[0], w * plain);
    // Labels are stored with the larger shell first on each side.
    EXPECT_GE(b.K, b.L);
    EXPECT_GE(b.I, b.J);
  }
  // One entry per shell pair: 2 * 3 / 2 = 3.
  EXPECT_EQ(read_doubles("QNN", 3).size(), 3u);
}

TEST_F(StoredIntegrals, WaterListsOfEveryMemberMatchTheDenseTensorAndBuilds) {
  for (const char* library : {"sto-3g.bas", "cc-pvdz.bas"}) {
    // The expectations sit in a separate function, so the trace is what tells which library a
    // failure belongs to.
    SCOPED_TRACE(library);
    water_lists(library);
  }
}

// Holds all members to one reference: the dense tensor and the J and K built from it are made once
// per basis, and each variant then writes its list anew and is compared with them. The density
// record D is written before the first build and serves all of them.
void water_lists(const char* library) {
  System s;
  s.load(driver_test::distorted_water(), driver_test::shipped_library(library));
  const Tensor dense = dense_integrals(s.bas);
  const int64_t n = s.n, m = s.np;
  const Square D = random_symmetric(n, 17);
  const std::vector<double> P = pack(D, n);
  rec_write("D", 0, P.data(), 8 * m);
  const Square J = coulomb_dense(dense, D), K = exchange_dense(dense, D);

  struct Variant {
    const char* name;
    int32_t v_typ, v_alg;
  };
  for (const Variant v : {Variant{"classes", 1, 1}, Variant{"segmented", 1, 0}, Variant{"square", 2, 0},
                          Variant{"square with routine 1", 2, 1}}) {
    const std::string out = printed(
        [&] { intd_ao_integral_records("Molecule", "Basis", "QNN", "VNNNN", nullptr, 0, v.v_typ, v.v_alg, 1e-14); });
    const ParsedList p = parse_list("VNNNN");
    char line[80];
    std::snprintf(line, sizeof line, " %11lld blocks, %12lld integrals total\n", static_cast<long long>(p.nblocks),
                  static_cast<long long>(p.nvalues));
    EXPECT_NE(out.find(line), std::string::npos) << v.name << "\n" << out;
    EXPECT_EQ(out.find("sparsity") != std::string::npos, v.v_typ != 2) << v.name;
    // The longest block has four shells of the highest l: 3^4 = 81 values for p shells, 5^4 = 625
    // for d shells.
    EXPECT_EQ(p.largest, (2 * s.bas->lmax + 1) * (2 * s.bas->lmax + 1) * (2 * s.bas->lmax + 1) * (2 * s.bas->lmax + 1));
    EXPECT_LT(max_difference(expand_list(p).v, dense.v), 1e-12) << v.name;
    jk_coulomb_exchange_stored("J", "K", "D", "VNNNN", static_cast<int32_t>(n));
    // The build returns twice the Coulomb matrix and minus the exchange matrix, so the dense
    // references are scaled to match.
    EXPECT_LT(max_difference(unpack(read_doubles("J", m), n), combine(2, J, 0, J)), 1e-12) << v.name;
    EXPECT_LT(max_difference(unpack(read_doubles("K", m), n), combine(-1, K, 0, K)), 1e-12) << v.name;
    for (const char* name : {"K", "J", "VNNNN"}) rec_free(name);  // the list is declared again at its new size
  }

  // the member for generally contracted bases, called with its own balance
  const int64_t ns = s.bas->nshell, N = s.N;
  std::vector<double> est(ns * (ns + 1) / 2);
  std::vector<int32_t> owners(N * (N + 1) / 2);
  int64_t integrals[2], blocks[2];
  jk_pair_estimates(s.bas, est.data(), 1e-14);
  // The balance needs the estimates from the call before. It takes the block counts ahead of the
  // integral counts, while the storing call below takes them the other way round; both are int64_t
  // arrays, so a swap would compile.
  jk_balance_pair_blocks(est.data(), s.bas->shell_function_offset, s.bas->atom_shell_offset, owners.data(), blocks,
                         integrals, static_cast<int32_t>(ns), s.N, 1, 1e-14);
  double emax = 0;
  for (double e : est) emax = std::fmax(emax, e);
  // A product of two pair estimates bounds an integral, so a shell pair with an estimate below
  // 1e-14 / (8 * emax) cannot reach an integral above 1e-14 / 8.
  jk_store_integrals_contracted("VNNNN", s.bas, owners.data(), integrals, blocks, 1e-14, 1e-14 / (8 * emax));
  const ParsedList p = parse_list("VNNNN");
  EXPECT_EQ(blocks[1], p.nblocks);
  EXPECT_EQ(integrals[1], p.nvalues);
  EXPECT_LT(max_difference(expand_list(p).v, dense.v), 1e-12);
  rec_free("VNNNN");

  // The list a caller sizes in advance (the four-index Kohn-Sham SCF stores
  // one where it fits): declared at the predicted bytes, nothing printed.
  for (const double threshold : {1e-14, 1e-10}) {
    // Asked for before the list exists. The length of the record has to match it to the byte, not
    // merely fit inside it.
    const int64_t predicted = intd_predicted_list_bytes("Molecule", "Basis", threshold);
    const std::string quiet = printed(
        [&] { intd_ao_integral_records("Molecule", "Basis", "QNN", "VNNNN", nullptr, 0, 1, 0, threshold, 0); });
    EXPECT_EQ(quiet, "") << threshold;
    EXPECT_EQ(rec_length("VNNNN", nullptr), predicted) << threshold;
    const ParsedList q = parse_list("VNNNN");
    // (at 1e-10 the primitive pairs screened by it move single integrals by up to 5e-9)
    EXPECT_LT(max_difference(expand_list(q).v, dense.v), threshold == 1e-14 ? 1e-12 : 1e-8) << threshold;
    rec_free("VNNNN");
  }
}

// The multi-density builds (response equations, CAS-SCF, CIS, relaxation)
// equal their value-by-value references bit for bit on lists of real
// integrals: water in STO-3G, cc-pVDZ (d shells) and cc-pVTZ (f shells,
// generally contracted), the unique and the square list, one to five
// densities (the kernels take sets four, two and one at a time) and one to
// three open-shell pairs. Under the sanitizers STO-3G and cc-pVDZ only: the
// kernels read the longer cc-pVTZ list by the same steps, and take most of
// the test's time there.
TEST_F(StoredIntegrals, MultiDensityBuildsEqualTheirReferencesBitForBit) {
  std::vector<const char*> libraries{"sto-3g.bas", "cc-pvdz.bas"};
  if (!rt_pool_poisons()) libraries.push_back("cc-pvtz.bas");
  for (const char* library : libraries) {
    System s;
    s.load(driver_test::distorted_water(), driver_test::shipped_library(library));
    const int64_t n = s.n, m = s.np;
    // Compares count packed matrices as bytes, so even a difference in the last bit or in the sign
    // of a zero counts.
    const auto same = [m](const char* a, const char* b, int32_t count) {
      const std::vector<double> x = read_doubles(a, count * m), y = read_doubles(b, count * m);
      return std::memcmp(x.data(), y.data(), 8 * x.size()) == 0;
    };
    for (const int32_t v_typ : {1, 2}) {
      printed([&] { intd_ao_integral_records("Molecule", "Basis", "QNN", "VNNNN", nullptr, 0, v_typ, 1, 1e-14); });
      for (int32_t count = 1; count <= 5; ++count) {
        for (const char* name : {"Dm", "Dmb", "Fm", "Fmb", "Em", "Emb"}) rec_allocate(name, 8 * count * m);
        for (int32_t i = 0; i < count; ++i) {
          // Each set has its own seeds, so a build that mixed up two densities or the two spins
          // would not match its reference.
          const std::vector<double> a = pack(random_symmetric(n, 50 + i), n), b = pack(random_symmetric(n, 60 + i), n);
          // The sets lie one after another in the record and the offset is in bytes: set 2 begins
          // at 16 * m.
          rec_write("Dm", 8 * i * m, a.data(), 8 * m);
          rec_write("Dmb", 8 * i * m, b.data(), 8 * m);
        }
        const auto n32 = static_cast<int32_t>(n);
        jk_fock_stored_multi("Fm", "Dm", "VNNNN", n32, count);
        jk_fock_stored_multi_reference("Em", "Dm", "VNNNN", n32, count);
        EXPECT_TRUE(same("Fm", "Em", count)) << library << " list " << v_typ << " sets " << count;
        if (count <= 3) {
          jk_fock_stored_multi_uhf("Fm", "Fmb", "Dm", "Dmb", "VNNNN", n32, count);
          jk_fock_stored_multi_uhf_reference("Em", "Emb", "Dm", "Dmb", "VNNNN", n32, count);
          EXPECT_TRUE(same("Fm", "Em", count) && same("Fmb", "Emb", count))
              << library << " list " << v_typ << " open-shell pairs " << count;
        }
        for (const char* name : {"Emb", "Em", "Fmb", "Fm", "Dmb", "Dm"}) rec_free(name);
      }
      rec_free("VNNNN");
    }
  }
}

TEST_F(StoredIntegrals, EstimatesBoundEveryQuartetAndIgnoreWhereAnAtomSits) {
  System s;
  s.load(driver_test::distorted_water(), driver_test::shipped_library("sto-3g.bas"));
  const Tensor dense = dense_integrals(s.bas);
  const int32_t ns = s.bas->nshell;
  const int32_t* bo = s.bas->shell_function_offset;
  std::vector<double> est(static_cast<size_t>(ns) * (ns + 1) / 2);
  jk_pair_estimates(s.bas, est.data(), 1e-12);
  // The estimates are a packed triangle over shells, so the larger index has to come first: e(1,
  // 3) reads entry 3 * 4 / 2 + 1 = 7.
  auto e = [&](int32_t a, int32_t b) { return a >= b ? est[a * (a + 1) / 2 + b] : est[b * (b + 1) / 2 + a]; };
  for (int32_t K = 0; K < ns; ++K)
    for (int32_t L = 0; L < ns; ++L)
      for (int32_t I = 0; I < ns; ++I)
        for (int32_t J = 0; J < ns; ++J) {
          double largest = 0;
          for (int32_t k = bo[K]; k < bo[K + 1]; ++k)
            for (int32_t l = bo[L]; l < bo[L + 1]; ++l)
              for (int32_t i = bo[I]; i < bo[I + 1]; ++i)
                for (int32_t j = bo[J]; j < bo[J + 1]; ++j) largest = std::fmax(largest, std::fabs(dense(k, l, i, j)));
          // The product of the two pair estimates has to cover the largest integral of the
          // quartet; the factor leaves room for rounding where the bound is met exactly, as it can
          // be when both pairs are the same.
          EXPECT_LE(largest, e(K, L) * e(I, J) * (1 + 1e-12)) << K << L << I << J;
        }

  // one hydrogen atom at two places: the same estimates
  std::vector<double> first;
  for (double x : {0.0, 3.7}) {
    System h;
    h.load_text({{1, x, -x, 0.5 * x}}, driver_test::kSto3gHydrogen);
    // One hydrogen in this basis has a single shell, hence one pair and one estimate. The start
    // value of -1 cannot pass for a result, as the estimate has to be positive.
    double one = -1;
    jk_pair_estimates(h.bas, &one, 1e-12);
    first.push_back(one);
  }
  EXPECT_GT(first[0], 0.0);
  // Equal to the last bit, so the position of the atom may not enter the arithmetic even as
  // rounding.
  EXPECT_EQ(first[0], first[1]);
}

TEST_F(StoredIntegrals, BalanceOnOneNode) {
  System s;
  s.load(driver_test::distorted_water(), driver_test::shipped_library("sto-3g.bas"));
  const int32_t ns = s.bas->nshell, N = s.N;
  std::vector<double> est(static_cast<size_t>(ns) * (ns + 1) / 2);
  jk_pair_estimates(s.bas, est.data(), 1e-10);
  // Filled with 99, so that an owner the balance does not write fails the check for node 0.
  std::vector<int32_t> owners(N * (N + 1) / 2, 99);
  int64_t tri_blocks[2], tri_values[2], all_blocks[2], all_values[2];
  jk_balance_pair_blocks(est.data(), s.bas->shell_function_offset, s.bas->atom_shell_offset, owners.data(),
                         tri_blocks, tri_values, ns, N, 1, 1e-10);
  for (int32_t o : owners) EXPECT_EQ(o, 0);
  // On one node its own count, entry 0, is also the total, entry 1.
  EXPECT_EQ(tri_blocks[0], tri_blocks[1]);
  EXPECT_EQ(tri_values[0], tri_values[1]);
  // with the triangular flag clear every pair meets every other: the
  // off-diagonal counts double
  jk_balance_pair_blocks(est.data(), s.bas->shell_function_offset, s.bas->atom_shell_offset, owners.data(),
                         all_blocks, all_values, ns, N, 0, 1e-10);
  int64_t diagonal_blocks = 0, diagonal_values = 0;
  const double emax = *std::max_element(est.begin(), est.end());
  for (int32_t l = 0; l < ns; ++l)
    for (int32_t k = 0; k <= l; ++k) {
      const double x = est[l * (l + 1) / 2 + k];
      // Repeats the two screening steps for a pair met with itself: the pair must pass with the
      // largest estimate as partner, and then its own square must exceed the threshold.
      if (1e-10 >= x * emax || !(x * x > 1e-10)) continue;
      const int64_t f = int64_t{s.bas->shell_function_offset[l + 1] - s.bas->shell_function_offset[l]} *
                        (s.bas->shell_function_offset[k + 1] - s.bas->shell_function_offset[k]);
      ++diagonal_blocks;
      // A pair with itself holds f * f values: two p shells give f = 9 and 81 values.
      diagonal_values += f * f;
    }
  // The triangular count has each pair with itself once, so doubling it counts those twice and one
  // set is taken off. With 3 pairs: 2 * 6 - 3 = 9 = 3 * 3.
  EXPECT_EQ(all_blocks[1], 2 * tri_blocks[1] - diagonal_blocks);
  EXPECT_EQ(all_values[1], 2 * tri_values[1] - diagonal_values);
  // every shell quartet of water/STO-3G survives: the whole triangular list
  std::vector<int64_t> f;
  for (int32_t l = 0; l < ns; ++l)
    for (int32_t k = 0; k <= l; ++k)
      f.push_back(int64_t{s.bas->shell_function_offset[l + 1] - s.bas->shell_function_offset[l]} *
                  (s.bas->shell_function_offset[k + 1] - s.bas->shell_function_offset[k]));
  int64_t whole = 0;
  for (size_t j = 0; j < f.size(); ++j)
    for (size_t p = 0; p <= j; ++p) whole += f[j] * f[p];
  EXPECT_EQ(tri_values[1], whole);
  // Water in STO-3G has 5 shells, so 15 shell pairs and 15 * 16 / 2 = 120 quartets.
  EXPECT_EQ(tri_blocks[1], static_cast<int64_t>(f.size() * (f.size() + 1) / 2));

  // two hydrogen atoms far apart: their mixed pair has no quartet
  System far;
  far.load_text({{1, 0, 0, 0}, {1, 0, 0, 60}}, driver_test::kSto3gHydrogen);
  // Two shells make three pairs, in the packed order (0, 0), (1, 0), (1, 1).
  double e2[3];
  int32_t o2[3];
  jk_pair_estimates(far.bas, e2, 1e-10);
  jk_balance_pair_blocks(e2, far.bas->shell_function_offset, far.bas->atom_shell_offset, o2, tri_blocks, tri_values,
                         2, 2, 1, 1e-10);
  EXPECT_EQ(o2[0], 0);
  // An owner of -1 marks a pair without work, so code that reads the owners must not take it for a
  // node number.
  EXPECT_EQ(o2[1], -1);
  EXPECT_EQ(o2[2], 0);
}

TEST_F(StoredIntegrals, LimitsOfTheRecordAndBranchesNotBuilt) {
  // Everything but the two fields set here stays zero, so the limit checks can be tried at sizes
  // no real basis in this test has.
  Basis fake{};
  fake.nshell = 65537;
  fake.lmax = 2;
  std::string out = fatal_output([&] { jk_check_stored_integral_limits(&fake); });
  EXPECT_NE(out.find("65537 shells, the integral labels hold at most 65536"), std::string::npos) << out;
  fake.nshell = 10;
  fake.lmax = 10;
  out = fatal_output([&] { jk_check_stored_integral_limits(&fake); });
  EXPECT_NE(out.find("angular momentum 10"), std::string::npos) << out;
  // The highest l that is accepted; 10 above is the first one refused.
  fake.lmax = 9;
  jk_check_stored_integral_limits(&fake);  // accepted

  System s;
  // The calls below name the Molecule and Basis records, so a real system is loaded before them.
  // Each one has to end in its own message for a combination that is not built.
  s.load_text({{1, 0, 0, 0}, {1, 0, 0, 1.4}}, driver_test::kSto3gHydrogen);
  out = fatal_output([] { intd_ao_integral_records("Molecule", "Basis", "QNN", "VNNNN", nullptr, 2, 1, 1, 1e-10); });
  EXPECT_NE(out.find("four-component stored two-electron integrals are not available"), std::string::npos) << out;
  out = fatal_output([] { intd_ao_integral_records("Molecule", "Basis", "QNN", "VNNNN", nullptr, 1, 2, 0, 1e-10); });
  EXPECT_NE(out.find("relativistic two-electron integrals in the square record (v_typ 2) are not available"),
            std::string::npos) << out;
  // relativistic quartets need order 2 l + 2 per side: l = 9 fits energies, not derivatives
  fake.lmax = 9;
  jk_check_relativistic_orders(&fake, 0);
  out = fatal_output([&] { jk_check_relativistic_orders(&fake, 1); });
  EXPECT_NE(out.find("angular momentum 9 is too high"), std::string::npos) << out;
  out = fatal_output([] { intd_ao_integral_records("Molecule", "Basis", "QNN", "VNNNN", "VhNNNN", 0, 2, 0, 1e-10); });
  EXPECT_NE(out.find("magnetic two-electron integrals in the square record (v_typ 2) are not available"),
            std::string::npos) << out;
}

// Scalar-relativistic record: with zero small-component coefficients it holds
// the plain integrals (every routine kind); with c2 = c1 the small component
// adds terms of order 1/c^2 that keep the permutational symmetry.
TEST_F(StoredIntegrals, ScalarRelativisticRecordLimits) {
  System s;
  s.load_text(driver_test::distorted_water(), driver_test::level_one_water_library(0.0), 1);
  const Tensor dense = dense_integrals(s.bas);
  for (int32_t v_alg : {0, 1}) {
    // The list is made with the relativistic argument at 1, so the equality with the plain tensor
    // below is a check of the relativistic routines.
    printed([&] { intd_ao_integral_records("Molecule", "Basis", "QNN", "VNNNN", nullptr, 1, 1, v_alg, 1e-14); });
    EXPECT_LT(max_difference(expand_list(parse_list("VNNNN")).v, dense.v), 1e-12) << v_alg;
    rec_free("VNNNN");
  }
  System r;
  // The last argument sets c to 4. Terms of order 1 / c^2 are then about 1 / 16, against about
  // 5e-5 at the physical value near 137, and stand out from rounding.
  r.load_text(driver_test::distorted_water(), driver_test::level_one_water_library(1.0), 1, 4.0);
  const Tensor plain = dense_integrals(r.bas);
  printed([&] { intd_ao_integral_records("Molecule", "Basis", "QNN", "VNNNN", nullptr, 1, 1, 0, 1e-14); });
  const Tensor rel = expand_list(parse_list("VNNNN"));
  const double change = max_difference(rel.v, plain.v);
  EXPECT_GT(change, 1e-4);  // visible at c = 4
  // The upper bound catches a result that has run away, which the lower one alone would accept.
  EXPECT_LT(change, 5.0);
  rec_free("VNNNN");
}

// Centre derivatives of the scalar-relativistic atom quartets: central
// differences of the integrals, and the four roles summing to zero per axis.
TEST_F(StoredIntegrals, ScalarRelativisticQuartetDerivatives) {
  System s;
  s.load_text(driver_test::distorted_water(), driver_test::level_one_water_library(1.0), 1, 5.0);
  // Atoms by role. The first quartet has three distinct atoms with one repeated, the second
  // repeats its middle atom, and the third has one atom in three roles.
  const int32_t quartets[3][4] = {{0, 1, 2, 1}, {1, 0, 0, 2}, {0, 0, 1, 0}};
  for (const auto& q : quartets) {
    const int64_t size = static_cast<int64_t>(s.bas->blocks[q[0]]->nfunc) * s.bas->blocks[q[1]]->nfunc *
                         s.bas->blocks[q[2]]->nfunc * s.bas->blocks[q[3]]->nfunc;
    // Twelve slices of the full quartet, one per role and axis: role 2 along y is slice 3 * 2 + 1
    // = 7.
    std::vector<double> d(12 * size), plus(size), minus(size);
    jk_relativistic_atom_quartet_derivatives(d.data(), s.bas, q[0], q[1], q[2], q[3], 0.0);
    double largest = 0;
    for (int64_t v = 0; v < size; ++v)
      for (int axis = 0; axis < 3; ++axis) {
        double sum = 0;
        // Moving all four centres together changes no integral, so the roles cancel along each
        // axis.
        for (int r = 0; r < 4; ++r) sum += d[(3 * r + axis) * size + v];
        EXPECT_NEAR(sum, 0.0, 1e-9) << v;
      }
    // every distinct atom of the quartet, every axis
    for (int r = 0; r < 4; ++r) {
      bool first = true;
      // Only the first role of an atom is compared: in {0, 1, 2, 1} role 3 is skipped because atom
      // 1 already stands in role 1. Moving the atom moves all its roles at once, so the slice of
      // the first role has to hold the atom's whole derivative.
      for (int e = 0; e < r; ++e) first = first && q[e] != q[r];
      if (!first) continue;
      for (int axis = 0; axis < 3; ++axis) {
        const int c = 3 * q[r] + axis;
        const double h = 1e-4, x0 = s.mol->xyz[c];
        // The step is made in the molecule, while the quartet call gets only the basis, so the
        // basis has to see the molecule's current coordinates.
        s.mol->xyz[c] = x0 + h;
        jk_relativistic_atom_quartet(plus.data(), s.bas, q[0], q[1], q[2], q[3], 0.0);
        s.mol->xyz[c] = x0 - h;
        jk_relativistic_atom_quartet(minus.data(), s.bas, q[0], q[1], q[2], q[3], 0.0);
        // Puts the saved value back instead of adding h again, so no rounding builds up over the
        // axes and quartets.
        s.mol->xyz[c] = x0;
        for (int64_t v = 0; v < size; ++v) {
          const double fd = (plus[v] - minus[v]) / (2 * h);
          // The tolerance is absolute for small derivatives and relative for large ones: 2e-7 near
          // zero, 2.2e-6 at 10.
          EXPECT_NEAR(d[(3 * r + axis) * size + v], fd, 2e-7 * (1 + std::fabs(fd))) << r << " " << axis << " " << v;
          largest = std::fmax(largest, std::fabs(fd));
        }
      }
    }
    // Without this a quartet whose derivatives all vanished would pass the comparisons above.
    EXPECT_GT(largest, 1e-3);
  }
}

}  // namespace
}  // namespace kelvane
