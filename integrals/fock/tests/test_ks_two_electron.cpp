// The engines of the four-index Kohn-Sham code against the Hartree-Fock
// builders: the pair-density Coulomb matrix against the stored build, its
// energy derivatives against central differences, the direct exchange of
// one to three densities against the stored exchange, the attenuated
// operators, the exchange gradient, and the packed Hessian adders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "fock_test_support.h"
#include "integrals/drivers/four_index_list.h"
#include "integrals/drivers/tests/driver_test_support.h"
#include "integrals/fock/coulomb_exchange.h"
#include "integrals/fock/direct_pair_lists.h"
#include "integrals/fock/ks_two_electron.h"
#include "integrals/fock/shell_blocks.h"
#include "integrals/two_electron/quartets.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "runtime/build_options.h"

namespace kelvane {
namespace {

using namespace fock_test;
using driver_test::System;
using driver_test::trace_product;

using Vec = std::vector<double>;

void write_packed_ks_two_electron(const char* name, const Vec& v) { rec_write(name, 0, v.data(), 8 * static_cast<int64_t>(v.size())); }

void load_ks_two_electron(System& s, const char* library) {
  s.load(driver_test::distorted_water(), driver_test::shipped_library(library));
  printed([] { intd_ao_integral_records("Molecule", "Basis", "QNN", "VNNNN", nullptr, 0, 1, 0, 1e-14); });
}

// Random packed densities, one after another, scaled down so that the
// numbers stay of chemical size.
Vec densities(int64_t n, int sets, uint64_t seed) {
  Vec all;
  for (int s = 0; s < sets; ++s) {
    Vec d = pack(random_symmetric(n, seed + s), n);
    for (double& x : d) x *= 0.2;
    all.insert(all.end(), d.begin(), d.end());
  }
  return all;
}

Vec coulomb_ks_two_electron(const System& s, const Vec& D, int sets) {
  Vec J(D.size(), 0.0);
  jk_coulomb_type_matrix(J.data(), D.data(), s.bas, sets, 1e-15);
  return J;
}

// -K of every set through the direct exchange engine at the geometry the
// basis holds now.
Vec exchange_ks_two_electron(const System& s, const Vec& D, int sets, const CoulombAttenuation* attenuation = nullptr) {
  const Basis* b = s.bas;
  const int64_t n = b->nfunc, m = n * (n + 1) / 2;
  const DirectWork w = jk_direct_take_work(b);
  std::vector<double> dens(sets * n * n), acc(sets * n * n, 0.0);
  int64_t counts[4];
  jk_direct_prepare_sets(b, D.data(), sets, "QNN", w, dens.data(), counts, counts + 2, 1e-14);
  jk_exchange_direct(acc.data(), dens.data(), attenuation, b, w, sets, 1e-14);
  Vec K(sets * m);
  for (int x = 0; x < sets; ++x)
    jk_shell_block_copy(K.data() + x * m, acc.data(), b->shell_function_offset, w.offsets, x, sets, 0, 1,
                        b->nshell, kShellBlockPacked, 0);
  mem_release(w.owners);
  return K;
}

// The exchange gradient of Da (restricted) or of Da and Db.
Vec exchange_gradient(const System& s, const Vec& Da, const Vec& Db, bool restricted,
                      const CoulombAttenuation* att, double f) {
  const int64_t n = s.n, n3 = 3 * s.N;
  const DirectWork w = jk_direct_take_work(s.bas);
  Vec packed = Da;
  if (!restricted) packed.insert(packed.end(), Db.begin(), Db.end());
  std::vector<double> dens((restricted ? 1 : 2) * n * n);
  int64_t counts[4];
  jk_direct_prepare_sets(s.bas, packed.data(), restricted ? 1 : 2, "QNN", w, dens.data(), counts, counts + 2, 1e-14);
  Vec g(n3, 0.0);
  jk_exchange_gradient_direct(g.data(), dens.data(), att, s.bas, w, restricted ? 1 : 0, f, 1e-14);
  mem_release(w.owners);
  return g;
}

Vec slice(const Vec& v, int64_t at, int64_t size) { return Vec(v.begin() + at, v.begin() + at + size); }

// One output of the stored Coulomb-exchange build ("J": 2J[D], "K": -K[D])
// for each of the sets packed densities, times scale.
Vec stored_build(const Vec& D, int64_t n, int sets, const char* which, double scale) {
  const int64_t m = n * (n + 1) / 2;
  Vec out(sets * m);
  for (int x = 0; x < sets; ++x) {
    write_packed_ks_two_electron("Da", Vec(D.begin() + x * m, D.begin() + (x + 1) * m));
    jk_coulomb_exchange_stored("J", "K", "Da", "VNNNN", static_cast<int32_t>(n));
    const Vec M = read_doubles(which, m);
    for (int64_t k = 0; k < m; ++k) out[x * m + k] = scale * M[k];
  }
  return out;
}

TEST(PackedHessianBlocks, FoldsAndPlacesTheBlocks) {
  // a = b = 0 with v = 1 .. 9: the block and its transpose on the diagonal
  Vec H(21, 0.0);
  const double v[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  jk_hessian_add_atom_pair_block(H.data(), v, 0, 0);
  EXPECT_EQ(slice(H, 0, 6), (Vec{2, 6, 10, 10, 14, 18}));
  // (0, 1) and (1, 0): the same storage block, transposed to each other
  Vec P(21, 0.0), Q(21, 0.0);
  jk_hessian_add_atom_pair_block(P.data(), v, 0, 1);
  jk_hessian_add_atom_pair_block(Q.data(), v, 1, 0);
  for (int k = 0; k < 3; ++k)
    for (int l = 0; l < 3; ++l) {
      const int r = 3 + k, c = l;  // row of b's component k, column of a's component l
      EXPECT_EQ(P[r * (r + 1) / 2 + c], v[3 * k + l]);
      const int r2 = 3 + l, c2 = k;
      EXPECT_EQ(Q[r2 * (r2 + 1) / 2 + c2], v[3 * k + l]);
    }
  // the atom block touches its six elements only
  Vec A(21, 0.0);
  jk_hessian_add_atom_block(A.data(), v, 1);
  const int at[6] = {9, 13, 14, 18, 19, 20};
  double total = 0;
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(A[at[k]], v[k]);
    total += A[at[k]];
  }
  double all = 0;
  for (double x : A) all += x;
  EXPECT_EQ(all, total);
}

TEST(PairDensityCoulomb, EqualsHalfTheStoredCoulombMatrix) {
  ensure_runtime();
  System s;
  load_ks_two_electron(s, "cc-pvdz.bas");
  const int64_t n = s.n, m = s.np;
  const Vec D = densities(n, 3, 11);
  const Vec stored = stored_build(D, n, 3, "J", 0.5);
  const Vec one = coulomb_ks_two_electron(s, slice(D, 0, m), 1);
  EXPECT_LT(max_difference(one, slice(stored, 0, m)), 1e-10);
  const Vec three = coulomb_ks_two_electron(s, D, 3);
  EXPECT_LT(max_difference(three, stored), 1e-10);
  // the analysis member gives the same matrices; a zero set gives zeros
  Vec Z = D;
  for (int64_t k = m; k < 2 * m; ++k) Z[k] = 0.0;
  Vec J2(3 * m, 0.0);
  jk_coulomb_matrix(J2.data(), Z.data(), s.bas, 3, 1e-15);
  EXPECT_LT(max_difference(slice(J2, 0, m), slice(stored, 0, m)), 1e-10);
  EXPECT_EQ(slice(J2, m, m), Vec(m, 0.0));
  EXPECT_LT(max_difference(slice(J2, 2 * m, m), slice(stored, 2 * m, m)), 1e-10);
}

// The build from a density change: without the density-weighted screening
// it is the whole build of the change bit for bit; with it, a change of
// some 1e-9 drops record pairs and still adds up to the whole build of the new
// density; a zero change gives zeros.
TEST(PairDensityCoulomb, ChangeBuildAddsUpToTheWholeBuild) {
  ensure_runtime();
  System s;
  load_ks_two_electron(s, "cc-pvdz.bas");
  const int64_t n = s.n, m = s.np;
  const Vec D1 = densities(n, 1, 11);
  Vec change = densities(n, 1, 12);
  for (double& x : change) x *= 5e-9;
  Vec D2 = D1;
  for (int64_t k = 0; k < m; ++k) D2[k] += change[k];
  Vec two = change;  // a second set, of zeros
  two.resize(2 * m, 0.0);
  const auto build = [&](const Vec& d, int sets, double change_threshold) {
    Vec J(d.size(), 0.0);
    if (change_threshold > 0) jk_coulomb_type_change_matrix(J.data(), d.data(), s.bas, sets, 1e-10, change_threshold);
    else jk_coulomb_type_matrix(J.data(), d.data(), s.bas, sets, 1e-10);
    return J;
  };
  const Vec whole = build(change, 1, 0);
  EXPECT_EQ(build(change, 1, 1e-300), whole);
  const Vec screened = build(two, 2, 1e-11);
  EXPECT_EQ(slice(screened, m, m), Vec(m, 0.0));
  const Vec J = slice(screened, 0, m);
  EXPECT_NE(J, whole);
  EXPECT_LT(max_difference(J, whole), 1e-11);
  Vec sum = build(D1, 1, 0);
  for (int64_t k = 0; k < m; ++k) sum[k] += J[k];
  EXPECT_LT(max_difference(sum, build(D2, 1, 0)), 1e-11);
}

TEST(PairDensityCoulomb, DerivativesAgreeWithDifferences) {
  ensure_runtime();
  System s;
  load_ks_two_electron(s, "sto-3g.bas");
  const int64_t n = s.n, m = s.np, n3 = 3 * s.N;
  const Vec D = densities(n, 1, 5);
  const auto energy = [&] {
    const Vec J = coulomb_ks_two_electron(s, D, 1);
    return 0.5 * trace_product(J.data(), D.data(), n);
  };
  Vec g(n3, 0.0), H(n3 * (n3 + 1) / 2, 0.0), dJ(n3 * m, 0.0);
  jk_coulomb_type_gradient(g.data(), D.data(), s.bas, 1e-15);
  jk_coulomb_type_hessian(H.data(), D.data(), s.bas, 1e-15);
  jk_coulomb_type_derivative_matrices(dJ.data(), D.data(), s.bas, 1e-15);
  double sum[3] = {0, 0, 0};
  for (int c = 0; c < n3; ++c) {
    SCOPED_TRACE(c);
    const double fd = driver_test::difference(s.mol->xyz, c, energy, 1e-4);
    EXPECT_NEAR(g[c], fd, 1e-7);
    sum[c % 3] += g[c];
    // Tr(D dJ/dX) = 2 dE_J/dX, and dJ/dX itself against differences of J
    EXPECT_NEAR(trace_product(dJ.data() + c * m, D.data(), n), 2 * g[c], 1e-9);
    const Vec fdJ = driver_test::difference_vector(s.mol->xyz, c, [&] { return coulomb_ks_two_electron(s, D, 1); }, 1e-4);
    EXPECT_LT(max_difference(slice(dJ, c * m, m), fdJ), 1e-7);
    // the Hessian row against differences of the gradient
    const Vec fdg = driver_test::difference_vector(
        s.mol->xyz, c,
        [&] {
          Vec x(n3, 0.0);
          jk_coulomb_type_gradient(x.data(), D.data(), s.bas, 1e-15);
          return x;
        },
        1e-4);
    for (int r = 0; r < n3; ++r) {
      const double h = r >= c ? H[r * (r + 1) / 2 + c] : H[c * (c + 1) / 2 + r];
      EXPECT_NEAR(h, fdg[r], 1e-7) << r;
    }
  }
  for (double x : sum) EXPECT_NEAR(x, 0.0, 1e-11);
}

// The exchange fold over blocks of s, p, d and other row lengths and one to
// three interleaved sets against the walk of its definition, taken in the
// same order (each (b c) and (a c) update summed along the row of d first),
// so bit for bit whichever row form runs; the same with the (a b) rows of
// the block spread apart (gaps of NaN, which no fold may read) and scaled
// as they enter, as the grouped loop folds member blocks where they lie:
// bit for bit the fold of the copy that vec_scale scales.
TEST(DirectExchange, FoldOfEveryRowLengthMatchesTheWalkBitForBit) {
  const int32_t shapes[][4] = {{1, 1, 1, 1}, {3, 1, 1, 1}, {1, 3, 3, 1}, {3, 3, 3, 3}, {5, 3, 1, 5},
                               {1, 5, 5, 3}, {5, 5, 5, 5}, {2, 1, 3, 2}, {3, 5, 1, 7}, {1, 1, 3, 4}};
  uint64_t x = 0x2545f4914f6cdd1dull;
  const auto next = [&x] {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    return static_cast<double>(x % 2000001) * 1e-6 - 1.0;
  };
  for (const auto& shape : shapes)
    for (int32_t sets = 1; sets <= 3; ++sets) {
      const int32_t na = shape[0], nb = shape[1], nc = shape[2], nd = shape[3];
      SCOPED_TRACE(::testing::Message() << na << nb << nc << nd << " sets " << sets);
      const auto block = [&](int32_t rows, int32_t columns) {
        Vec v(static_cast<size_t>(sets) * rows * columns);
        for (double& e : v) e = next();
        return v;
      };
      const Vec V = [&] {
        Vec v(static_cast<size_t>(na) * nb * nc * nd);
        for (double& e : v) e = next();
        return v;
      }();
      const Vec Dbd = block(nb, nd), Dbc = block(nb, nc), Dad = block(na, nd), Dac = block(na, nc);
      Vec Kbd = block(nb, nd), Kbc = block(nb, nc), Kad = block(na, nd), Kac = block(na, nc);
      Vec Wbd = Kbd, Wbc = Kbc, Wad = Kad, Wac = Kac;
      jk_fold_exchange_block_sets(V.data(), Dbd.data(), Dbc.data(), Dad.data(), Dac.data(), Kbd.data(), Kbc.data(),
                                  Kad.data(), Kac.data(), nd, nc, nb, na, sets);
      const auto at = [&](int32_t r, int32_t columns, int32_t c, int32_t t) { return (r * columns + c) * sets + t; };
      for (int32_t a = 0; a < na; ++a)
        for (int32_t b = 0; b < nb; ++b)
          for (int32_t c = 0; c < nc; ++c)
            for (int32_t t = 0; t < sets; ++t) {
              double bc = 0.0, ac = 0.0;
              for (int32_t d = 0; d < nd; ++d) {
                const double v = V[((a * nb + b) * nc + c) * nd + d];
                Wbd[at(b, nd, d, t)] -= v * Dac[at(a, nc, c, t)];
                Wad[at(a, nd, d, t)] -= v * Dbc[at(b, nc, c, t)];
                bc += v * Dad[at(a, nd, d, t)];
                ac += v * Dbd[at(b, nd, d, t)];
              }
              Wbc[at(b, nc, c, t)] -= bc;
              Wac[at(a, nc, c, t)] -= ac;
            }
      EXPECT_EQ(Kbd, Wbd);
      EXPECT_EQ(Kbc, Wbc);
      EXPECT_EQ(Kad, Wad);
      EXPECT_EQ(Kac, Wac);
      const int64_t ncd = static_cast<int64_t>(nc) * nd;
      for (const int64_t row : {ncd, ncd + 1, 3 * ncd + 2})
        for (const double factor : {1.0, 0.5, 0.125}) {
          Vec spread(static_cast<size_t>(na * nb) * row, std::nan(""));
          for (int32_t r = 0; r < na * nb; ++r) std::copy_n(V.begin() + r * ncd, ncd, spread.begin() + r * row);
          Vec scaled = V;
          vec_scale(scaled.data(), factor, static_cast<int64_t>(scaled.size()));
          Vec Rbd = Kbd, Rbc = Kbc, Rad = Kad, Rac = Kac;
          Vec Sbd = Kbd, Sbc = Kbc, Sad = Kad, Sac = Kac;
          jk_fold_exchange_block_sets(scaled.data(), Dbd.data(), Dbc.data(), Dad.data(), Dac.data(), Sbd.data(),
                                      Sbc.data(), Sad.data(), Sac.data(), nd, nc, nb, na, sets);
          jk_fold_exchange_block_rows(spread.data(), row, factor, Dbd.data(), Dbc.data(), Dad.data(), Dac.data(),
                                      Rbd.data(), Rbc.data(), Rad.data(), Rac.data(), nd, nc, nb, na, sets);
          EXPECT_EQ(Rbd, Sbd) << "row " << row << " factor " << factor;
          EXPECT_EQ(Rbc, Sbc) << "row " << row << " factor " << factor;
          EXPECT_EQ(Rad, Sad) << "row " << row << " factor " << factor;
          EXPECT_EQ(Rac, Sac) << "row " << row << " factor " << factor;
        }
    }
}

TEST(DirectExchange, EqualsTheStoredExchangeForOneToThreeDensities) {
  ensure_runtime();
  System s;
  load_ks_two_electron(s, "cc-pvdz.bas");
  const int64_t n = s.n, m = s.np;
  const Vec D = densities(n, 3, 21);
  const Vec stored = stored_build(D, n, 3, "K", 1.0);
  for (int sets = 1; sets <= 3; ++sets) {
    SCOPED_TRACE(sets);
    EXPECT_LT(max_difference(exchange_ks_two_electron(s, slice(D, 0, sets * m), sets), slice(stored, 0, sets * m)), 1e-10);
  }
  // three sets at once are three single calls
  const Vec three = exchange_ks_two_electron(s, D, 3);
  for (int x = 0; x < 3; ++x)
    EXPECT_LT(max_difference(slice(three, x * m, m), exchange_ks_two_electron(s, slice(D, x * m, m), 1)), 1e-13);
  // the record form with a factor
  write_packed_ks_two_electron("D3", D);
  jk_exchange_direct_records("Molecule", "Basis", "D3", "K3", "QNN", nullptr, 3, 0.25, 1e-14);
  Vec quarter = stored;
  for (double& x : quarter) x *= 0.25;
  EXPECT_LT(max_difference(read_doubles("K3", 3 * m), quarter), 1e-10);
}

TEST(DirectExchange, AttenuatedPartsAddUpToThePlainOperator) {
  ensure_runtime();
  System s;
  load_ks_two_electron(s, "sto-3g.bas");
  const int64_t n = s.n, m = s.np;
  const Vec D = densities(n, 2, 31);
  const Vec plain = exchange_ks_two_electron(s, D, 2);
  const CoulombAttenuation coulomb_only{0.16, 1.0, 0.0}, lr{0.16, 0.0, 1.0}, sr{0.16, 1.0, -1.0};
  EXPECT_LT(max_difference(exchange_ks_two_electron(s, D, 2, &coulomb_only), plain), 1e-12);
  const Vec L = exchange_ks_two_electron(s, D, 2, &lr), S = exchange_ks_two_electron(s, D, 2, &sr);
  Vec sum(2 * m);
  for (int64_t k = 0; k < 2 * m; ++k) sum[k] = L[k] + S[k];
  EXPECT_LT(max_difference(sum, plain), 1e-12);
  EXPECT_GT(max_difference(L, Vec(2 * m, 0.0)), 1e-3);  // neither part vanishes
  EXPECT_GT(max_difference(S, Vec(2 * m, 0.0)), 1e-3);
}

TEST(DirectExchange, GradientAgreesWithDifferences) {
  ensure_runtime();
  System s;
  load_ks_two_electron(s, "sto-3g.bas");
  const int64_t n = s.n, m = s.np, n3 = 3 * s.N;
  const Vec Da = densities(n, 1, 41), Db = densities(n, 1, 42);
  const double f = 0.25;
  const CoulombAttenuation lr{0.3, 0.0, 1.0};
  for (const CoulombAttenuation* att : {static_cast<const CoulombAttenuation*>(nullptr), &lr}) {
    SCOPED_TRACE(att ? "long range" : "plain");
    // restricted: E = f Tr(D (-K[D])); unrestricted: half of that over both spins
    const auto energy = [&](bool restricted) {
      const Vec Ka = exchange_ks_two_electron(s, Da, 1, att);
      double e = f * trace_product(Ka.data(), Da.data(), n);
      if (restricted) return e;
      const Vec Kb = exchange_ks_two_electron(s, Db, 1, att);
      return 0.5 * (e + f * trace_product(Kb.data(), Db.data(), n));
    };
    const auto gradient = [&](bool restricted, const Vec& b) {
      return exchange_gradient(s, Da, b, restricted, att, f);
    };
    const Vec gr = gradient(true, Da), gu = gradient(false, Db), ge = gradient(false, Da);
    // Under the sanitizers the differences of the first atom's coordinates
    // alone (every coordinate is compared in the optimised build).
    const int64_t differenced = rt_pool_poisons() ? 3 : n3;
    double sum = 0;
    for (int c = 0; c < n3; ++c) {
      if (c < differenced) {
        EXPECT_NEAR(gr[c], driver_test::difference(s.mol->xyz, c, [&] { return energy(true); }), 1e-7) << c;
        EXPECT_NEAR(gu[c], driver_test::difference(s.mol->xyz, c, [&] { return energy(false); }), 1e-7) << c;
      }
      EXPECT_NEAR(ge[c], gr[c], 1e-12) << c;  // equal spins: the restricted gradient
      sum += gr[c];
    }
    EXPECT_NEAR(sum, 0.0, 1e-10);
  }
  (void)m;
}

TEST(DirectExchange, DerivativeMatricesAndHessianAgreeWithDifferences) {
  ensure_runtime();
  System s;
  load_ks_two_electron(s, "sto-3g.bas");
  const int64_t n = s.n, m = s.np, n3 = 3 * s.N;
  const Vec Da = densities(n, 1, 51), Db = densities(n, 1, 52);
  // -K of the derivative integrals with the fixed density, against differences of -K
  const DirectWork w = jk_direct_take_work(s.bas);
  std::vector<double> dens(n * n), acc(n3 * n * n, 0.0);
  int64_t counts[4];
  jk_direct_prepare_sets(s.bas, Da.data(), 1, "QNN", w, dens.data(), counts, counts + 2, 1e-14);
  jk_exchange_derivative_matrices_direct(acc.data(), dens.data(), nullptr, s.bas, w, 1, 1e-14);
  Vec dK(n3 * m);
  for (int c = 0; c < n3; ++c)
    jk_shell_block_copy(dK.data() + c * m, acc.data(), s.bas->shell_function_offset, w.offsets, 0, 1, c, n3,
                        s.bas->nshell, kShellBlockPacked, 0);
  mem_release(w.owners);
  const Vec g1 = exchange_gradient(s, Da, Da, true, nullptr, 1.0);
  for (int c = 0; c < n3; ++c) {
    const Vec fd = driver_test::difference_vector(s.mol->xyz, c, [&] { return exchange_ks_two_electron(s, Da, 1); });
    EXPECT_LT(max_difference(slice(dK, c * m, m), fd), 1e-7) << c;
    EXPECT_NEAR(trace_product(dK.data() + c * m, Da.data(), n), g1[c], 1e-9) << c;
  }
  // the Hessian against differences of the gradient, both spin forms
  const double f = 0.3;
  for (bool restricted : {true, false}) {
    SCOPED_TRACE(restricted ? "restricted" : "unrestricted");
    Vec both = Da;
    both.insert(both.end(), Db.begin(), Db.end());
    Vec H(n3 * (n3 + 1) / 2, 0.0);
    jk_exchange_hessian_direct(H.data(), both.data(), nullptr, s.bas, restricted ? 1 : 0, f, 1e-14);
    for (int c = 0; c < n3; ++c) {
      const Vec fd = driver_test::difference_vector(
          s.mol->xyz, c, [&] { return exchange_gradient(s, Da, Db, restricted, nullptr, f); });
      for (int r = 0; r < n3; ++r) {
        const double h = r >= c ? H[r * (r + 1) / 2 + c] : H[c * (c + 1) / 2 + r];
        EXPECT_NEAR(h, fd[r], 1e-7) << r << " " << c;
      }
    }
  }
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// The screened unique quartets against the class quartets of the reference
// path (cc-pVDZ water: general contractions and d functions): the closed
// shell with the plain operator, two spins with the long-range one.
TEST(DirectExchange, ScreenedHessianAgreesWithTheClassQuartets) {
  ensure_runtime();
  System s;
  load_ks_two_electron(s, "cc-pvdz.bas");
  const int64_t n = s.n, n3 = 3 * s.N, nh = n3 * (n3 + 1) / 2;
  const Vec Da = densities(n, 1, 61), Db = densities(n, 1, 62);
  const double f = 0.3;
  const CoulombAttenuation lr{0.3, 0.0, 1.0};
  for (const CoulombAttenuation* att : {static_cast<const CoulombAttenuation*>(nullptr), &lr}) {
    const bool restricted = att == nullptr;
    {
      SCOPED_TRACE(restricted ? "restricted, plain" : "unrestricted, long range");
      Vec both = Da;
      both.insert(both.end(), Db.begin(), Db.end());
      Vec want(nh, 0.0), got(nh, 0.0);
      jk_exchange_hessian_direct(want.data(), both.data(), att, s.bas, restricted ? 1 : 0, f, 1e-14);
      const DirectWork w = jk_direct_take_work(s.bas);
      std::vector<double> dens((restricted ? 1 : 2) * n * n);
      int64_t counts[4];
      jk_direct_prepare_sets(s.bas, both.data(), restricted ? 1 : 2, "QNN", w, dens.data(), counts, counts + 2, 1e-14);
      jk_exchange_hessian_screened(got.data(), dens.data(), att, s.bas, w, restricted ? 1 : 0, f, 1e-14);
      mem_release(w.owners);
      EXPECT_LT(max_difference(got, want), 1e-10);
      EXPECT_GT(max_difference(want, Vec(nh, 0.0)), 1e-2);
    }
  }
}

}  // namespace
}  // namespace kelvane
