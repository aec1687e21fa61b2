// Correlation densities of the closed-shell CID, CCD, CISD and CCSD methods
// on random pair-symmetric amplitudes: the CID and CISD pieces against
// direct index loops of their formulas, and the identities that tie the
// builders together (zero response, zero singles, accumulate, diagonals,
// zero total trace of the one-particle increments).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "correlation/residuals/densities.h"
#include "correlation/tensor/records.h"
#include "correlation/tensor/tests/test_support.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using VecDensities = std::vector<double>;
// The two ranges differ so that swapped occupied and virtual strides cannot pass unnoticed. With 3
// and 4 a doubles record holds 4 * 4 * 3 * 3 = 144 values, index a running fastest.
constexpr int NoDensities = 3, NvDensities = 4;
constexpr int64_t kD = int64_t{NvDensities} * NvDensities * NoDensities * NoDensities;

// Record offsets and lengths are in bytes, hence 8 * n for n doubles. The caller must ask for the
// length the record was declared with.
VecDensities get_densities(const char* name, int64_t n) {
  VecDensities v(static_cast<size_t>(n));
  rec_read(name, 0, v.data(), 8 * n);
  return v;
}
void put_densities(const char* name, const VecDensities& v) { rec_write(name, 0, v.data(), 8 * int64_t(v.size())); }

// Pair-symmetric doubles X(a,b,i,j) = X(b,a,j,i) and singles.
VecDensities doubles_densities(uint32_t seed, double scale = 0.3) {
  // A fixed seed makes each amplitude set reproducible; tests that need independent T and Z must
  // pass different seeds.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-scale, scale);
  VecDensities X(kD);
  for (int j = 0; j < NoDensities; ++j)
    for (int i = 0; i < NoDensities; ++i)
      for (int b = 0; b < NvDensities; ++b)
        for (int a = 0; a < NvDensities; ++a) {
          // Draws one number per orbit of the exchange (a,i) <-> (b,j). With a = 1, b = 0, i = j =
          // 0 the compound indices are 1 > 0, so the element is skipped; it was or will be written
          // as the mirror of a = 0, b = 1. Without the skip the later draw would overwrite both
          // partners.
          if (i * NvDensities + a > j * NvDensities + b) continue;
          const double v = u(rng);
          // For a = b and i = j the two writes hit the same element, which is harmless since they
          // store the same v.
          X[a + NvDensities * (b + NvDensities * (i + NoDensities * j))] = v;
          X[b + NvDensities * (a + NvDensities * (j + NoDensities * i))] = v;
        }
  return X;
}
// Singles have no symmetry to keep, so each of the 12 values is drawn on its own, stored as x(a,i)
// with a fastest.
VecDensities singles_densities(uint32_t seed, double scale = 0.2) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-scale, scale);
  VecDensities x(NvDensities * NoDensities);
  for (double& v : x) v = u(rng);
  return x;
}

// The records of one builder call, with stale contents in every output.
const int64_t kOooo = int64_t{NoDensities} * NoDensities * NoDensities * NoDensities, kVooo = int64_t{NvDensities} * NoDensities * NoDensities * NoDensities,
              kVvvo = int64_t{NvDensities} * NvDensities * NvDensities * NoDensities, kVvvv = int64_t{NvDensities} * NvDensities * NvDensities * NvDensities;

// Starts from an empty store, sizes inputs and outputs, then fills only the outputs with the stale
// value. A builder that should overwrite must erase it, and one that should accumulate must add to
// it. T, Z, t and z are sized but not filled, so the run functions put what their builder reads.
void declare_all(bool full, double stale) {
  tensor_test::fresh_store();
  ten_size_record("T", NvDensities, NvDensities, NoDensities, NoDensities, 1);
  ten_size_record("Z", NvDensities, NvDensities, NoDensities, NoDensities, 1);
  ten_size_record("t", NvDensities, NoDensities, 0, 0, 1);
  ten_size_record("z", NvDensities, NoDensities, 0, 0, 1);
  // A diagonal call gets one-particle records of n by 1 instead of n by n; the fill below and
  // read_out must use the same flag or the lengths disagree.
  ten_size_record("Doo", NoDensities, full ? NoDensities : 1, 0, 0, 1);
  ten_size_record("Dvv", NvDensities, full ? NvDensities : 1, 0, 0, 1);
  ten_size_record("Dvo", NvDensities, NoDensities, 0, 0, 1);
  ten_size_record("Goooo", NoDensities, NoDensities, NoDensities, NoDensities, 1);
  ten_size_record("Gvooo", NvDensities, NoDensities, NoDensities, NoDensities, 1);
  ten_size_record("Gvvoo", NvDensities, NvDensities, NoDensities, NoDensities, 1);
  ten_size_record("Gvovo", NvDensities, NvDensities, NoDensities, NoDensities, 1);
  ten_size_record("Gvvvo", NvDensities, NvDensities, NvDensities, NoDensities, 1);
  ten_size_record("Gvvvv", NvDensities, NvDensities, NvDensities, NvDensities, 1);
  put_densities("Doo", VecDensities(full ? NoDensities * NoDensities : NoDensities, stale));
  put_densities("Dvv", VecDensities(full ? NvDensities * NvDensities : NvDensities, stale));
  put_densities("Dvo", VecDensities(NvDensities * NoDensities, stale));
  put_densities("Goooo", VecDensities(kOooo, stale));
  put_densities("Gvooo", VecDensities(kVooo, stale));
  put_densities("Gvvoo", VecDensities(kD, stale));
  put_densities("Gvovo", VecDensities(kD, stale));
  put_densities("Gvvvo", VecDensities(kVvvo, stale));
  put_densities("Gvvvv", VecDensities(kVvvv, stale));
}

// Copies of all output records after one call. Pieces whose names a builder is not given, such as
// dvo, vooo and vvvo for CID and CCD, still hold the stale fill and must not be compared.
struct Out {
  VecDensities doo, dvv, dvo, oooo, vooo, vvoo, vovo, vvvo, vvvv;
};
Out read_out(bool full) {
  return {get_densities("Doo", full ? NoDensities * NoDensities : NoDensities), get_densities("Dvv", full ? NvDensities * NvDensities : NvDensities), get_densities("Dvo", NvDensities * NoDensities),
          get_densities("Goooo", kOooo), get_densities("Gvooo", kVooo), get_densities("Gvvoo", kD), get_densities("Gvovo", kD),
          get_densities("Gvvvo", kVvvo), get_densities("Gvvvv", kVvvv)};
}

// The stale value 9.0 lies far above the tolerances, so an element the builder forgets or adds to
// instead of setting shows up at once.
Out run_cid(const VecDensities& T, bool full) {
  declare_all(full, 9.0);
  put_densities("T", T);
  cc_density_cid("Doo", "Dvv", "Goooo", "Gvvoo", "Gvovo", "Gvvvv", "T", NoDensities, NvDensities, full ? 1 : 0);
  return read_out(full);
}
// The stale value doubles as the starting content when accumulate is set, so an accumulating
// caller should pass its own; with the default, 9.0 would be part of the expected result.
Out run_ccd(const VecDensities& T, const VecDensities& Z, bool full, bool accumulate, double stale = 9.0) {
  declare_all(full, stale);
  put_densities("T", T);
  put_densities("Z", Z);
  cc_density_ccd("Doo", "Dvv", "Goooo", "Gvvoo", "Gvovo", "Gvvvv", "T", "Z", "A", "Qoooo", "Qvvoo",
                 "Qoo", "Qvv", NoDensities, NvDensities, full ? 1 : 0, accumulate ? 1 : 0);
  // The work record A must be gone when the builder returns. The Q records are not checked.
  EXPECT_EQ(rec_exists("A"), 0);
  return read_out(full);
}
// This builder takes Dvo before Dvv, while the CCSD builder takes Dvv before Dvo. All names are
// plain strings, so a mix-up would compile. Only full one-particle blocks are requested here.
Out run_cisd(const VecDensities& t, const VecDensities& T) {
  declare_all(true, 9.0);
  put_densities("t", t);
  put_densities("T", T);
  cc_density_cisd("Doo", "Dvo", "Dvv", "Goooo", "Gvooo", "Gvvoo", "Gvovo", "Gvvvo", "Gvvvv", "t",
                  "T", NoDensities, NvDensities);
  return read_out(true);
}
Out run_ccsd(const VecDensities& t, const VecDensities& T, const VecDensities& z, const VecDensities& Z, bool full, bool accumulate,
             double stale = 9.0) {
  // Declaring first matters, because it empties the store: amplitudes put before this call would
  // be lost.
  declare_all(full, stale);
  put_densities("t", t);
  put_densities("T", T);
  put_densities("z", z);
  put_densities("Z", Z);
  cc_density_ccsd("Doo", "Dvv", "Dvo", "Goooo", "Gvooo", "Gvvoo", "Gvovo", "Gvvvo", "Gvvvv", "t",
                  "T", "z", "Z", "A", "Qoooo", "Qvooo", "Qvvoo", "Qoo", "Qvo", "Qvv", NoDensities, NvDensities,
                  full ? 1 : 0, accumulate ? 1 : 0);
  EXPECT_EQ(rec_exists("A"), 0);
  return read_out(full);
}

double at_densities(const VecDensities& X, int a, int b, int i, int j) { return X[a + NvDensities * (b + NvDensities * (i + NoDensities * j))]; }
// The spin-adapted combination X~(a,b,i,j) = 2 X(a,b,i,j) - X(b,a,i,j), written T~ in these tests.
// For a = b it reduces to X itself.
double tl(const VecDensities& X, int a, int b, int i, int j) { return 2 * at_densities(X, a, b, i, j) - at_densities(X, b, a, i, j); }

// Walks the length of the first vector, so the second must be at least as long.
double max_diff_densities(const VecDensities& a, const VecDensities& b) {
  double m = 0.0;
  for (size_t k = 0; k < a.size(); ++k) m = std::max(m, std::fabs(a[k] - b[k]));
  return m;
}
double max_abs_densities(const VecDensities& a) { return max_diff_densities(a, VecDensities(a.size(), 0.0)); }

// In a full block the diagonal sits at stride n + 1, for n = 3 at 0, 4 and 8; a diagonal record
// holds just those n values in a row.
double trace_densities(const VecDensities& d, int n, bool full) {
  double s = 0.0;
  for (int p = 0; p < n; ++p) s += full ? d[p + n * p] : d[p];
  return s;
}

// Direct loops of the doubles pieces with normalisation c.
Out cid_reference(const VecDensities& T, double c) {
  // The blocks dvo, vooo and vvvo stay zero here, ready for the CISD test to add its singles terms
  // on top.
  Out r{VecDensities(NoDensities * NoDensities, 0.0), VecDensities(NvDensities * NvDensities, 0.0), VecDensities(NvDensities * NoDensities, 0.0), VecDensities(kOooo, 0.0), VecDensities(kVooo, 0.0),
        VecDensities(kD, 0.0), VecDensities(kD, 0.0), VecDensities(kVvvo, 0.0), VecDensities(kVvvv, 0.0)};
  for (int j = 0; j < NoDensities; ++j)
    for (int i = 0; i < NoDensities; ++i)
      for (int b = 0; b < NvDensities; ++b)
        for (int a = 0; a < NvDensities; ++a) {
          // The linear term c T~ starts the sum and the loop over k and d adds the quadratic one.
          // All of vo is quadratic, so it has no starting term.
          double vv = c * tl(T, a, b, i, j), vo = 0.0;
          for (int k = 0; k < NoDensities; ++k)
            for (int d = 0; d < NvDensities; ++d) {
              vv += c * tl(T, a, d, i, k) * tl(T, d, b, k, j);
              // G_vovo(a,b,i,j): the formulas of G_vovo(b,a,i,j) with a and b exchanged.
              vo -= c * at_densities(T, b, d, i, k) * tl(T, d, a, k, j) + c * at_densities(T, d, b, i, k) * tl(T, a, d, k, j);
            }
          r.vvoo[a + NvDensities * (b + NvDensities * (i + NoDensities * j))] = vv;
          r.vovo[a + NvDensities * (b + NvDensities * (i + NoDensities * j))] = vo;
        }
  // The occupied block is minus the contraction over k, a and b. Its trace is -c <T|T~>, and the
  // trace of d_vv below is +c <T|T~>, which is why the two cancel in the tests.
  for (int j = 0; j < NoDensities; ++j)
    for (int i = 0; i < NoDensities; ++i)
      for (int k = 0; k < NoDensities; ++k)
        for (int b = 0; b < NvDensities; ++b)
          for (int a = 0; a < NvDensities; ++a) r.doo[i + NoDensities * j] -= c * at_densities(T, a, b, i, k) * tl(T, a, b, j, k);
  for (int b = 0; b < NvDensities; ++b)
    for (int a = 0; a < NvDensities; ++a)
      for (int j = 0; j < NoDensities; ++j)
        for (int i = 0; i < NoDensities; ++i)
          for (int d = 0; d < NvDensities; ++d) r.dvv[a + NvDensities * b] += c * at_densities(T, a, d, i, j) * tl(T, b, d, i, j);
  // The bare T carries the first index pair (k,l) and T~ the second (i,j). The factor 0.5 goes
  // with a sum over all a and b rather than over a <= b.
  for (int j = 0; j < NoDensities; ++j)
    for (int i = 0; i < NoDensities; ++i)
      for (int l = 0; l < NoDensities; ++l)
        for (int k = 0; k < NoDensities; ++k)
          for (int b = 0; b < NvDensities; ++b)
            for (int a = 0; a < NvDensities; ++a)
              r.oooo[k + NoDensities * (l + NoDensities * (i + NoDensities * j))] += 0.5 * c * at_densities(T, a, b, k, l) * tl(T, a, b, i, j);
  // The particle counterpart of oooo: T on (a,b), T~ on (cc,d), summed over all i and j.
  for (int d = 0; d < NvDensities; ++d)
    for (int cc = 0; cc < NvDensities; ++cc)
      for (int b = 0; b < NvDensities; ++b)
        for (int a = 0; a < NvDensities; ++a)
          for (int j = 0; j < NoDensities; ++j)
            for (int i = 0; i < NoDensities; ++i)
              r.vvvv[a + NvDensities * (b + NvDensities * (cc + NvDensities * d))] += 0.5 * c * at_densities(T, a, b, i, j) * tl(T, cc, d, i, j);
  return r;
}

// The scalar <X|Y~>, with the tilde on the second argument only. With X = Y = T it is the doubles
// part of the squared norm in the normalisation c.
double overlap(const VecDensities& X, const VecDensities& Y) {
  double s = 0.0;
  for (int j = 0; j < NoDensities; ++j)
    for (int i = 0; i < NoDensities; ++i)
      for (int b = 0; b < NvDensities; ++b)
        for (int a = 0; a < NvDensities; ++a) s += at_densities(X, a, b, i, j) * tl(Y, a, b, i, j);
  return s;
}

// Leaves out dvo, vooo and vvvo, which CID never writes; a test whose builder has singles must
// compare these three itself.
void expect_same(const Out& got, const Out& want, double tol, const std::string& what) {
  EXPECT_LT(max_diff_densities(got.doo, want.doo), tol) << what << " d_oo";
  EXPECT_LT(max_diff_densities(got.dvv, want.dvv), tol) << what << " d_vv";
  EXPECT_LT(max_diff_densities(got.oooo, want.oooo), tol) << what << " oooo";
  EXPECT_LT(max_diff_densities(got.vvoo, want.vvoo), tol) << what << " vvoo";
  EXPECT_LT(max_diff_densities(got.vovo, want.vovo), tol) << what << " vovo";
  EXPECT_LT(max_diff_densities(got.vvvv, want.vvvv), tol) << what << " vvvv";
}

TEST(Densities, CidPiecesEqualTheirFormulasAndDiagonalsMatchTheBlocks) {
  const VecDensities T = doubles_densities(1);
  // The normalisation is computed here rather than read from the builder, so a wrong norm inside
  // cc_density_cid fails every nonzero piece.
  const double c = 2.0 / (1.0 + overlap(T, T));
  const Out got = run_cid(T, true);
  expect_same(got, cid_reference(T, c), 1e-13, "CID");
  // Moving electrons from occupied to virtual orbitals keeps their number, so the two block traces
  // must cancel.
  EXPECT_NEAR(trace_densities(got.doo, NoDensities, true) + trace_densities(got.dvv, NvDensities, true), 0.0, 1e-13);
  const Out diag = run_cid(T, false);
  for (int i = 0; i < NoDensities; ++i) EXPECT_NEAR(diag.doo[i], got.doo[i + NoDensities * i], 1e-13);
  for (int a = 0; a < NvDensities; ++a) EXPECT_NEAR(diag.dvv[a], got.dvv[a + NvDensities * a], 1e-13);
  // Exact equality: the diagonal flag must not alter the two-particle piece at all.
  EXPECT_EQ(diag.vvoo, got.vvoo);
  // T = 0: c = 2 and every piece zero.
  const Out zero = run_cid(VecDensities(kD, 0.0), true);
  // The records held 9.0 before the call, so exact zeros also show that the builder overwrites its
  // outputs even when every contribution vanishes.
  for (const VecDensities* v : {&zero.doo, &zero.dvv, &zero.oooo, &zero.vvoo, &zero.vovo, &zero.vvvv})
    EXPECT_EQ(max_abs_densities(*v), 0.0);
}

TEST(Densities, CisdSinglesPiecesAndItsDoublesLimit) {
  const VecDensities T = doubles_densities(2), t = singles_densities(3);
  double tt = 0.0;
  for (double x : t) tt += x * x;
  // Singles enter the squared norm as 2 <t|t>, doubles as <T|T~>.
  const double c = 2.0 / (1.0 + 2.0 * tt + overlap(T, T));
  const Out got = run_cisd(t, T);
  // The doubles terms are those of CID with the CISD normalisation, so passing the c of the CID
  // test would make every shared piece wrong.
  Out want = cid_reference(T, c);
  auto s = [&](int a, int i) { return t[a + NvDensities * i]; };
  for (int i = 0; i < NoDensities; ++i)
    for (int a = 0; a < NvDensities; ++a) {
      // One term linear in t, then the coupling of singles and doubles with T~ contracted over b
      // and j.
      double v = c * s(a, i);
      for (int j = 0; j < NoDensities; ++j)
        for (int b = 0; b < NvDensities; ++b) v += 2 * c * tl(T, a, b, i, j) * s(b, j);
      want.dvo[a + NvDensities * i] = v;
    }
  for (int j = 0; j < NoDensities; ++j)
    for (int i = 0; i < NoDensities; ++i) {
      // Contributes -c <t|t> to the occupied trace; the matching d_vv term further down
      // contributes +c <t|t>, so the total trace stays zero.
      for (int a = 0; a < NvDensities; ++a) want.doo[i + NoDensities * j] -= c * s(a, i) * s(a, j);
      for (int b = 0; b < NvDensities; ++b)
        for (int a = 0; a < NvDensities; ++a) {
          want.vvoo[a + NvDensities * (b + NvDensities * (i + NoDensities * j))] += 2 * c * s(a, i) * s(b, j);
          // In the order G_vovo(a,b,i,j) the virtual labels are crossed, t(b,i) t(a,j), in line
          // with the exchanged a and b of cid_reference.
          want.vovo[a + NvDensities * (b + NvDensities * (i + NoDensities * j))] -= c * s(b, i) * s(a, j);
        }
    }
  for (int b = 0; b < NvDensities; ++b)
    for (int a = 0; a < NvDensities; ++a)
      for (int i = 0; i < NoDensities; ++i) want.dvv[a + NvDensities * b] += c * s(a, i) * s(b, i);
  for (int i = 0; i < NoDensities; ++i)
    for (int cc = 0; cc < NvDensities; ++cc)
      for (int b = 0; b < NvDensities; ++b)
        for (int a = 0; a < NvDensities; ++a)
          for (int j = 0; j < NoDensities; ++j)
            want.vvvo[a + NvDensities * (b + NvDensities * (cc + NvDensities * i))] += 2 * c * tl(T, a, b, j, i) * s(cc, j);
  for (int k = 0; k < NoDensities; ++k)
    for (int j = 0; j < NoDensities; ++j)
      for (int i = 0; i < NoDensities; ++i)
        for (int a = 0; a < NvDensities; ++a)
          for (int cc = 0; cc < NvDensities; ++cc)
            want.vooo[a + NvDensities * (i + NoDensities * (j + NoDensities * k))] -= 2 * c * tl(T, a, cc, j, k) * s(cc, i);
  expect_same(got, want, 1e-13, "CISD");
  EXPECT_LT(max_diff_densities(got.dvo, want.dvo), 1e-13);
  EXPECT_LT(max_diff_densities(got.vvvo, want.vvvo), 1e-13);
  EXPECT_LT(max_diff_densities(got.vooo, want.vooo), 1e-13);
  EXPECT_NEAR(trace_densities(got.doo, NoDensities, true) + trace_densities(got.dvv, NvDensities, true), 0.0, 1e-13);
  // Without singles CISD is CID on the shared pieces.
  const Out nos = run_cisd(VecDensities(NvDensities * NoDensities, 0.0), T);
  expect_same(nos, run_cid(T, true), 1e-14, "CISD t = 0");
  for (const VecDensities* v : {&nos.dvo, &nos.vooo, &nos.vvvo}) EXPECT_EQ(max_abs_densities(*v), 0.0);
}

TEST(Densities, CcdIdentities) {
  const VecDensities T = doubles_densities(4), Z = doubles_densities(5, 0.2);
  // Zero response: G_vvoo = T~, everything else zero, one-particle records kept.
  const Out zero = run_ccd(T, VecDensities(kD, 0.0), true, true, 0.5);
  for (int64_t e = 0; e < kD; ++e) {
    // Undoes the packing e = a + 4 (b + 4 (i + 3 j)). For e = 100 this gives a = 0, b = 25 % 4 =
    // 1, i = 6 % 3 = 0 and j = 100 / 48 = 2, and 4 * (1 + 4 * 6) = 100 again.
    const int a = e % NvDensities, b = (e / NvDensities) % NvDensities, i = (e / NvDensities / NvDensities) % NoDensities, j = e / NvDensities / NvDensities / NoDensities;
    // The records started at 0.5 and the call accumulates, yet no 0.5 is expected here: in CCD the
    // accumulate flag concerns only the one-particle records, and the two-particle pieces are
    // overwritten.
    EXPECT_NEAR(zero.vvoo[e], tl(T, a, b, i, j), 1e-15);
  }
  for (const VecDensities* v : {&zero.oooo, &zero.vovo, &zero.vvvv}) EXPECT_EQ(max_abs_densities(*v), 0.0);
  // Exact comparison works because a zero response must add exactly nothing to the 0.5 already
  // there.
  EXPECT_EQ(zero.doo, VecDensities(NoDensities * NoDensities, 0.5));
  EXPECT_EQ(zero.dvv, VecDensities(NvDensities * NvDensities, 0.5));
  // Full and diagonal calls agree; the one-particle increments have zero
  // trace.
  const Out full = run_ccd(T, Z, true, false), diag = run_ccd(T, Z, false, false);
  for (int i = 0; i < NoDensities; ++i) EXPECT_NEAR(diag.doo[i], full.doo[i + NoDensities * i], 1e-13);
  for (int a = 0; a < NvDensities; ++a) EXPECT_NEAR(diag.dvv[a], full.dvv[a + NvDensities * a], 1e-13);
  EXPECT_LT(max_diff_densities(diag.vvoo, full.vvoo), 1e-15);
  EXPECT_NEAR(trace_densities(full.doo, NoDensities, true) + trace_densities(full.dvv, NvDensities, true), 0.0, 1e-13);
}

// The parts of a piece that its integrals see: vvoo and vovo pieces
// symmetrised under (a,i) <-> (b,j), oooo and vvvv under the exchange of
// their two pairs.
VecDensities pair_symmetric(const VecDensities& X) {
  // Averages each element with its partner X(b,a,j,i). An input that already has the symmetry
  // comes back unchanged.
  VecDensities S(X.size());
  for (int j = 0; j < NoDensities; ++j)
    for (int i = 0; i < NoDensities; ++i)
      for (int b = 0; b < NvDensities; ++b)
        for (int a = 0; a < NvDensities; ++a)
          S[a + NvDensities * (b + NvDensities * (i + NoDensities * j))] = 0.5 * (at_densities(X, a, b, i, j) + at_densities(X, b, a, j, i));
  return S;
}
// Reads the record as an n^2 by n^2 matrix, pair p by pair q, and averages it with its transpose.
// Occupied records call it with n = 3 (9 by 9), virtual ones with n = 4 (16 by 16).
VecDensities pairs_exchanged(const VecDensities& X, int n) {
  const int64_t nn = int64_t{n} * n;
  VecDensities S(X.size());
  for (int64_t q = 0; q < nn; ++q)
    for (int64_t p = 0; p < nn; ++p) S[p + nn * q] = 0.5 * (X[p + nn * q] + X[q + nn * p]);
  return S;
}

TEST(Densities, CcsdIdentities) {
  const VecDensities T = doubles_densities(6), Z = doubles_densities(7, 0.2), t = singles_densities(8), z = singles_densities(9, 0.1);
  const VecDensities t0(NvDensities * NoDensities, 0.0);
  // Without singles: CCD, and no singles pieces.
  const Out nos = run_ccsd(t0, T, t0, Z, true, false), ccd = run_ccd(T, Z, true, false);
  EXPECT_LT(max_diff_densities(nos.doo, ccd.doo), 1e-13);
  EXPECT_LT(max_diff_densities(nos.dvv, ccd.dvv), 1e-13);
  // Only the CCD side is symmetrised, so this also demands that the CCSD builder returns G_vvoo
  // already symmetric. For vovo, oooo and vvvv both sides are symmetrised, since the two builders
  // may differ in parts that drop out against the integrals.
  EXPECT_LT(max_diff_densities(nos.vvoo, pair_symmetric(ccd.vvoo)), 1e-13);
  EXPECT_LT(max_diff_densities(pair_symmetric(nos.vovo), pair_symmetric(ccd.vovo)), 1e-13);
  EXPECT_LT(max_diff_densities(pairs_exchanged(nos.oooo, NoDensities), pairs_exchanged(ccd.oooo, NoDensities)), 1e-13);
  EXPECT_LT(max_diff_densities(pairs_exchanged(nos.vvvv, NvDensities), pairs_exchanged(ccd.vvvv, NvDensities)), 1e-13);
  for (const VecDensities* v : {&nos.dvo, &nos.vooo, &nos.vvvo}) EXPECT_EQ(max_abs_densities(*v), 0.0);
  // Full and diagonal calls give the same d_vo and two-particle pieces.
  const Out full = run_ccsd(t, T, z, Z, true, false), diag = run_ccsd(t, T, z, Z, false, false);
  EXPECT_LT(max_diff_densities(full.dvo, diag.dvo), 1e-14);
  EXPECT_LT(max_diff_densities(full.vvoo, diag.vvoo), 1e-14);
  EXPECT_LT(max_diff_densities(full.vooo, diag.vooo), 1e-14);
  EXPECT_LT(max_diff_densities(full.vvvo, diag.vvvo), 1e-14);
  for (int i = 0; i < NoDensities; ++i) EXPECT_NEAR(diag.doo[i], full.doo[i + NoDensities * i], 1e-13);
  for (int a = 0; a < NvDensities; ++a) EXPECT_NEAR(diag.dvv[a], full.dvv[a + NvDensities * a], 1e-13);
  EXPECT_NEAR(trace_densities(full.doo, NoDensities, true) + trace_densities(full.dvv, NvDensities, true), 0.0, 1e-13);
  // Keeps the comparisons above from passing emptily: two builders that both left these pieces at
  // zero would agree too.
  EXPECT_GT(max_abs_densities(full.vooo), 1e-3);
  EXPECT_GT(max_abs_densities(full.vvvo), 1e-3);
  // Accumulate onto cleared records: the same without the reference parts
  // 2t (d_vo) and T~ (G_vvoo).
  const Out acc = run_ccsd(t, T, z, Z, true, true, 0.0);
  for (int i = 0; i < NoDensities; ++i)
    for (int a = 0; a < NvDensities; ++a)
      EXPECT_NEAR(acc.dvo[a + NvDensities * i], full.dvo[a + NvDensities * i] - 2.0 * t[a + NvDensities * i], 1e-13);
  for (int j = 0; j < NoDensities; ++j)
    for (int i = 0; i < NoDensities; ++i)
      for (int b = 0; b < NvDensities; ++b)
        for (int a = 0; a < NvDensities; ++a)
          EXPECT_NEAR(at_densities(acc.vvoo, a, b, i, j), at_densities(full.vvoo, a, b, i, j) - tl(T, a, b, i, j), 1e-13);
  // These pieces have no reference part, so starting from zero the accumulating call must
  // reproduce them as they are.
  EXPECT_LT(max_diff_densities(acc.vooo, full.vooo), 1e-14);
  EXPECT_LT(max_diff_densities(acc.vvvv, full.vvvv), 1e-14);
  EXPECT_LT(max_diff_densities(acc.doo, full.doo), 1e-14);
}

}  // namespace
}  // namespace kelvane
