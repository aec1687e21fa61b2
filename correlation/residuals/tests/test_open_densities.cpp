// Densities of the open-shell CID and CCD: with equal alpha and beta data
// each spin's one-particle block is half the closed-shell one; the
// one-particle increments have zero total trace; zero response amplitudes
// leave only the reference part of the vvoo piece; the diagonal form equals
// the diagonals of the full blocks; the no-vvvv flag leaves the vvvv
// records untouched.
#include "correlation/residuals/densities.h"
#include "correlation/residuals/tests/open_test_support.h"

namespace kelvane {
namespace {

using namespace open_test;

// The positions are relied on by number: 0 to 2 are oooo, 3 to 5 vvoo, 6 to 9 vovo and 10 to 12
// vvvv. The tests size a piece by `k < 3` and `k >= 10`, and the wrappers pass p[0] to p[12]
// straight to the density routines, so reordering this list would mix up records without a compile
// error.
const char* const kPieces[13] = {"P.ooooaa", "P.oooobb", "P.ooooab", "P.vvooaa", "P.vvoobb", "P.vvooab", "P.vovoaa",
                                 "P.vovobb", "P.vovoba", "P.vovoab", "P.vvvvaa", "P.vvvvbb", "P.vvvvab"};
// Entries 0 to 3 are the square blocks and 4 to 7 the diagonals in the same order, so k and k + 4
// describe the same block. Within either half the first two are occupied and the last two virtual,
// hence the `k % 4 < 2` tests below.
const char* const kOne[8] = {"D.ooa", "D.oob", "D.vva", "D.vvb", "D.oa", "D.ob", "D.va", "D.vb"};

class OpenDensities : public ::testing::Test {
 protected:
  void SetUp() override {
    s = load_water("sto-3g.bas", 0, &reference);
    declare_open_from_closed(s);
    const int32_t No = s.No, Nv = s.Nv;
    // Rows follow the order of kPieces. One No and one Nv serve both spins because the molecule is
    // closed shell, and the vovo pieces are laid out with both virtual dimensions first, like
    // vvoo.
    const int32_t shapes[13][4] = {{No, No, No, No}, {No, No, No, No}, {No, No, No, No}, {Nv, Nv, No, No},
                                   {Nv, Nv, No, No}, {Nv, Nv, No, No}, {Nv, Nv, No, No}, {Nv, Nv, No, No},
                                   {Nv, Nv, No, No}, {Nv, Nv, No, No}, {Nv, Nv, Nv, Nv}, {Nv, Nv, Nv, Nv},
                                   {Nv, Nv, Nv, Nv}};
    for (int k = 0; k < 13; ++k) ten_size_record(kPieces[k], shapes[k][0], shapes[k][1], shapes[k][2], shapes[k][3], 1);
    for (int k = 0; k < 8; ++k) {
      // For k = 5, "D.ob", 5 % 4 = 1 gives n = No and a second dimension of 1; for k = 2, "D.vva",
      // it gives an Nv by Nv record.
      const int32_t n = (k % 4) < 2 ? No : Nv;
      ten_size_record(kOne[k], n, k < 4 ? n : 1, 0, 0, 1);
    }
    // Character 5 is the last letter of the name, 'o' in "ci.Doo" and 'v' in "ci.Dvv", and picks
    // the dimension.
    for (const char* r : {"ci.Doo", "ci.Dvv"}) ten_size_record(r, r[5] == 'o' ? No : Nv, r[5] == 'o' ? No : Nv, 0, 0, 1);
    ten_size_record("P.vvoo", Nv, Nv, No, No, 1);
    ten_size_record("P.vovo", Nv, Nv, No, No, 1);
    ten_size_record("P.oooo", No, No, No, No, 1);
    ten_size_record("P.vvvv", Nv, Nv, Nv, Nv, 1);
    // Unlike oooo, vvoo and vvvv, the vooo and vvvo pieces have separate ab and ba records, so
    // four spin labels are needed.
    for (const char* b : {"aa", "bb", "ab", "ba"}) {
      ten_size_record(("P.vooo" + std::string(b)).c_str(), Nv, No, No, No, 1);
      ten_size_record(("P.vvvo" + std::string(b)).c_str(), Nv, Nv, Nv, No, 1);
    }
    for (const char* r : {"D.voa", "D.vob", "ci.Dvo"}) ten_size_record(r, Nv, No, 0, 0, 1);
    ten_size_record("P.vooo", Nv, No, No, No, 1);
    ten_size_record("P.vvvo", Nv, Nv, Nv, No, 1);
  }
  // A nonzero `full` sends the one-particle result to the square records kOne[0..3], zero sends it
  // to the diagonal records kOne[4..7]. The vo blocks go to D.voa and D.vob in both forms.
  void ccsd(int32_t full, int32_t accumulate) {
    const char* const* p = kPieces;
    const int o = full ? 0 : 4;
    cc_density_ccsd_open(kOne[o], kOne[o + 1], kOne[o + 2], kOne[o + 3], "D.voa", "D.vob", p[0], p[1], p[2],
                         "P.voooaa", "P.vooobb", "P.voooba", "P.voooab", p[3], p[4], p[5], p[6], p[7], p[8], p[9],
                         "P.vvvoaa", "P.vvvobb", "P.vvvoba", "P.vvvoab", p[10], p[11], p[12], "ci.Tvoa", "ci.Tvob",
                         "ci.Tvvooaa", "ci.Tvvoobb", "ci.Tvvooab", "ci.Tvvooba", "ci.Zvoa", "ci.Zvob", "ci.Zvvooaa",
                         "ci.Zvvoobb", "ci.Zvvooab", "ci.Zvvooba", "S.Aaa", "S.Abb", "S.Aab", "S.Aba", "S.Qaa", "S.Qbb",
                         "S.Qab", "S.Qba", "S.Vaa", "S.Vbb", "S.Vab", "S.Vba", "S.Q1", "S.Q2", "S.Q3", "S.Q4", "S.Q5",
                         "S.Q6", "S.Qooa", "S.Qoob", "S.Qvoa", "S.Qvob", "S.Qvva", "S.Qvvb", s.No, s.No, s.Nv, s.Nv, full,
                         accumulate);
  }
  // Every two-particle piece in one vector.
  std::vector<double> all_pieces() {
    // The concatenation order is fixed, so two snapshots can be compared element by element.
    // One-particle blocks are left out because the accumulating call they are used with writes
    // diagonals, not square blocks.
    std::vector<double> out;
    // Widening the first factor makes the whole product 64-bit; four 32-bit factors could
    // overflow.
    const int64_t o4 = int64_t{s.No} * s.No * s.No * s.No, v4 = int64_t{s.Nv} * s.Nv * s.Nv * s.Nv;
    for (int k = 0; k < 13; ++k) {
      const std::vector<double> v = get(kPieces[k], k < 3 ? o4 : k >= 10 ? v4 : s.vvoo());
      out.insert(out.end(), v.begin(), v.end());
    }
    for (const char* b : {"aa", "bb", "ab", "ba"}) {
      const std::vector<double> v = get(("P.vooo" + std::string(b)).c_str(), int64_t{s.Nv} * s.No * s.No * s.No),
                                w = get(("P.vvvo" + std::string(b)).c_str(), int64_t{s.Nv} * s.Nv * s.Nv * s.No);
      out.insert(out.end(), v.begin(), v.end());
      out.insert(out.end(), w.begin(), w.end());
    }
    return out;
  }
  // The vo blocks sit between the oo and vv blocks in this argument list, whereas the CCSD routine
  // takes them after the vv blocks. There are no response amplitudes here.
  void cisd() {
    const char* const* p = kPieces;
    cc_density_cisd_open(kOne[0], kOne[1], "D.voa", "D.vob", kOne[2], kOne[3], p[0], p[1], p[2], "P.voooaa",
                         "P.vooobb", "P.voooba", "P.voooab", p[3], p[4], p[5], p[6], p[7], p[8], p[9], "P.vvvoaa",
                         "P.vvvobb", "P.vvvoba", "P.vvvoab", p[10], p[11], p[12], "ci.Tvoa", "ci.Tvob", "ci.Tvvooaa",
                         "ci.Tvvoobb", "ci.Tvvooab", "ci.Tvvooba", s.No, s.No, s.Nv, s.Nv);
  }
  void cid(int32_t no_vvvv = 0) {
    const char* const* p = kPieces;
    cc_density_cid_open(kOne[0], kOne[1], kOne[2], kOne[3], p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8],
                        p[9], p[10], p[11], p[12], "ci.Tvvooaa", "ci.Tvvoobb", "ci.Tvvooab", "ci.Tvvooba", s.No, s.No,
                        s.Nv, s.Nv, no_vvvv);
  }
  // `full` selects square or diagonal one-particle records as in ccsd(). With `no_vvvv` set the
  // three vvvv names are still passed, but their contents must stay as they were.
  void ccd(int32_t full, int32_t no_vvvv = 0) {
    const char* const* p = kPieces;
    const int o = full ? 0 : 4;
    cc_density_ccd_open(kOne[o], kOne[o + 1], kOne[o + 2], kOne[o + 3], p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7],
                        p[8], p[9], p[10], p[11], p[12], "ci.Tvvooaa", "ci.Tvvoobb", "ci.Tvvooab", "ci.Tvvooba",
                        "ci.Zvvooaa", "ci.Zvvoobb", "ci.Zvvooab", "ci.Zvvooba", "S.Aaa", "S.Abb", "S.Aab", "S.Qaa",
                        "S.Qbb", "S.Qab", "S.Q1", "S.Q2", "S.Q3", "S.Q4", "S.Q5", "S.Q6", "S.Qooa", "S.Qoob", "S.Qvva",
                        "S.Qvvb", s.No, s.No, s.Nv, s.Nv, full, no_vvvv, 0);
  }
  // Returns n * n values for the square blocks (k below 4) and n values for the diagonals.
  std::vector<double> one(int k) {
    const int64_t n = (k % 4) < 2 ? s.No : s.Nv;
    return get(kOne[k], k < 4 ? n * n : n);
  }
  // Valid for k below 4, where one(k) is square. The stride n + 1 walks the diagonal: with n = 5,
  // p = 2 reads element 12, which is row 2, column 2.
  double trace(int k) {
    const std::vector<double> d = one(k);
    const int64_t n = (k % 4) < 2 ? s.No : s.Nv;
    double t = 0;
    for (int64_t p = 0; p < n; ++p) t += d[p * (n + 1)];
    return t;
  }
  // Random antisymmetric same-spin blocks and a random mixed block of `x`.
  void random_open(const char* x, unsigned seed) {
    // put_open derives its blocks from a single set of doubles; bb and ab are then replaced with
    // independent data so that the spins really differ. Three consecutive seeds are used, so calls
    // with 81 and 84 draw from 81 to 83 and 84 to 86 without overlap.
    put_open(x, random_doubles(s, 0.05, seed), s);
    put(("ci." + std::string(x) + "vvoobb").c_str(), same_spin(random_doubles(s, 0.05, seed + 1), s));
    std::mt19937 g(seed + 2);
    std::uniform_real_distribution<double> u(-0.05, 0.05);
    std::vector<double> ab(s.vvoo());
    for (double& y : ab) y = u(g);
    put(("ci." + std::string(x) + "vvooab").c_str(), ab);
  }
  Sizes s;
  double reference = 0;
};

// Takes its argument by value, so the caller's vector is unchanged and calls can be nested:
// half(half(x)) is x / 4.
std::vector<double> half(std::vector<double> v) {
  for (double& x : v) x *= 0.5;
  return v;
}

TEST_F(OpenDensities, EqualSpinsGiveHalfTheClosedShellOneParticleBlocks) {
  const std::vector<double> T = random_doubles(s, 0.05, 71), Z = random_doubles(s, 0.05, 72);
  put("ci.Tvvoo", T);
  put("ci.Zvvoo", Z);
  put_open("T", T, s);
  put_open("Z", Z, s);
  // The closed-shell routine writes ci.Doo, ci.Dvv and the P records without a spin suffix, the
  // open-shell one the suffixed records, so both results exist side by side for the comparison.
  cc_density_cid("ci.Doo", "ci.Dvv", "P.oooo", "P.vvoo", "P.vovo", "P.vvvv", "ci.Tvvoo", s.No, s.Nv, 1);
  cid();
  // The closed-shell blocks sum over both spins. With identical alpha and beta amplitudes each
  // spin carries half of that sum.
  const std::vector<double> oo = half(get("ci.Doo", int64_t{s.No} * s.No)), vv = half(get("ci.Dvv", int64_t{s.Nv} * s.Nv));
  // Guards against a vacuous pass: two blocks of zeros would also agree within 1e-13.
  ASSERT_GT(std::sqrt(dot(oo, oo)), 1e-4);
  EXPECT_LT(max_difference(one(0), oo), 1e-13);
  EXPECT_LT(max_difference(one(1), oo), 1e-13);
  EXPECT_LT(max_difference(one(2), vv), 1e-13);
  EXPECT_LT(max_difference(one(3), vv), 1e-13);
  cc_density_ccd("ci.Doo", "ci.Dvv", "P.oooo", "P.vvoo", "P.vovo", "P.vvvv", "ci.Tvvoo", "ci.Zvvoo", "S.A", "S.Q1",
                 "S.Q2", "S.Q3", "S.Q4", s.No, s.Nv, 1, 0);
  ccd(1);
  // The closed-shell CCD call has overwritten ci.Doo and ci.Dvv, so the halves must be read again;
  // `oo` and `vv` still hold the CID values.
  const std::vector<double> oo2 = half(get("ci.Doo", int64_t{s.No} * s.No)), vv2 = half(get("ci.Dvv", int64_t{s.Nv} * s.Nv));
  EXPECT_LT(max_difference(one(0), oo2), 1e-13);
  EXPECT_LT(max_difference(one(1), oo2), 1e-13);
  EXPECT_LT(max_difference(one(2), vv2), 1e-13);
  EXPECT_LT(max_difference(one(3), vv2), 1e-13);
}

TEST_F(OpenDensities, CisdEqualSpinsHalvesAndZeroSinglesIsCid) {
  const std::vector<double> T = random_doubles(s, 0.05, 91), t = random_singles(s, 0.05, 92);
  put("ci.Tvvoo", T);
  put("ci.Tvo", t);
  put_open("T", T, s);
  // Both spins get the same singles as the closed-shell record, which is what makes the halves
  // comparable.
  for (const char* x : {"ci.Tvoa", "ci.Tvob"}) put(x, t);
  cc_density_cisd("ci.Doo", "ci.Dvo", "ci.Dvv", "P.oooo", "P.vooo", "P.vvoo", "P.vovo", "P.vvvo", "P.vvvv", "ci.Tvo",
                  "ci.Tvvoo", s.No, s.Nv);
  cisd();
  const std::vector<double> oo = half(get("ci.Doo", int64_t{s.No} * s.No)), vv = half(get("ci.Dvv", int64_t{s.Nv} * s.Nv)),
                            vo = get("D.voa", s.vo());
  ASSERT_GT(std::sqrt(dot(vo, vo)), 1e-3);
  EXPECT_LT(max_difference(one(0), oo), 1e-13);
  EXPECT_LT(max_difference(one(1), oo), 1e-13);
  EXPECT_LT(max_difference(one(2), vv), 1e-13);
  EXPECT_LT(max_difference(one(3), vv), 1e-13);
  // The vo blocks of the two spins agree (their scale is the open-shell
  // convention, not half the closed-shell block).
  EXPECT_LT(max_difference(get("D.voa", s.vo()), get("D.vob", s.vo())), 1e-14);
  // Excitation moves density from occupied to virtual orbitals, so the negative occupied traces
  // cancel the positive virtual ones.
  EXPECT_NEAR(trace(0) + trace(1) + trace(2) + trace(3), 0.0, 1e-14);
  // Zero singles: the CID pieces, no vo, vooo or vvvo parts.
  for (const char* x : {"ci.Tvoa", "ci.Tvob"}) put(x, std::vector<double>(s.vo(), 0.0));
  cisd();
  std::vector<std::vector<double>> got;
  // Entries 0 to 12 are the two-particle pieces and 13 to 16 the one-particle blocks, hence got[13
  // + k] below. The copies must be taken before cid(), which writes to the same records.
  for (int k = 0; k < 13; ++k) got.push_back(get(kPieces[k], k < 3 ? int64_t{s.No} * s.No * s.No * s.No
                                                                     : k >= 10 ? int64_t{s.Nv} * s.Nv * s.Nv * s.Nv : s.vvoo()));
  for (int k = 0; k < 4; ++k) got.push_back(one(k));
  cid();
  for (int k = 0; k < 13; ++k) EXPECT_LT(max_difference(get(kPieces[k], got[k].size()), got[k]), 1e-15) << kPieces[k];
  for (int k = 0; k < 4; ++k) EXPECT_LT(max_difference(one(k), got[13 + k]), 1e-15) << k;
  // cid() is given no vo, vooo or vvvo names, so these records still show what the zero-singles
  // cisd() left in them. That call had to replace the nonzero values of the first one, and the
  // zeros are expected to be exact.
  EXPECT_EQ(max_difference(get("D.voa", s.vo()), std::vector<double>(s.vo(), 0.0)), 0.0);
  for (const char* b : {"aa", "bb", "ab", "ba"}) {
    const std::vector<double> v = get(("P.vooo" + std::string(b)).c_str(), int64_t{s.Nv} * s.No * s.No * s.No),
                              w = get(("P.vvvo" + std::string(b)).c_str(), int64_t{s.Nv} * s.Nv * s.Nv * s.No);
    EXPECT_EQ(max_difference(v, std::vector<double>(v.size(), 0.0)), 0.0) << b;
    EXPECT_EQ(max_difference(w, std::vector<double>(w.size(), 0.0)), 0.0) << b;
  }
}

TEST_F(OpenDensities, CcsdHalvesTracesAntisymmetryAndAccumulation) {
  const std::vector<double> T = random_doubles(s, 0.05, 101), Z = random_doubles(s, 0.05, 102),
                            t = random_singles(s, 0.05, 103), z = random_singles(s, 0.05, 104);
  put("ci.Tvvoo", T);
  put("ci.Zvvoo", Z);
  put("ci.Tvo", t);
  put("ci.Zvo", z);
  put_open("T", T, s);
  put_open("Z", Z, s);
  // The closed-shell singles and response singles are copied to both spins, so the closed-shell
  // result applies to each of them.
  for (const char* x : {"ci.Tvoa", "ci.Tvob"}) put(x, t);
  for (const char* x : {"ci.Zvoa", "ci.Zvob"}) put(x, z);
  cc_density_ccsd("ci.Doo", "ci.Dvv", "ci.Dvo", "P.oooo", "P.vooo", "P.vvoo", "P.vovo", "P.vvvo", "P.vvvv", "ci.Tvo",
                  "ci.Tvvoo", "ci.Zvo", "ci.Zvvoo", "S.A", "S.Q1", "S.Q2", "S.Q3", "S.Q4", "S.Q5", "S.Q6", s.No, s.Nv, 1,
                  0);
  // Whatever the vvoo records held is antisymmetrised too.
  put("P.vvooaa", random_doubles(s, 1.0, 105));
  // Square one-particle blocks, not accumulating: this run provides both the halves checked next
  // and the reference for the accumulating form.
  ccsd(1, 0);
  const std::vector<double> oo = half(get("ci.Doo", int64_t{s.No} * s.No)), vv = half(get("ci.Dvv", int64_t{s.Nv} * s.Nv));
  ASSERT_GT(std::sqrt(dot(oo, oo)), 1e-4);
  EXPECT_LT(max_difference(one(0), oo), 1e-13);
  EXPECT_LT(max_difference(one(1), oo), 1e-13);
  EXPECT_LT(max_difference(one(2), vv), 1e-13);
  EXPECT_LT(max_difference(one(3), vv), 1e-13);
  EXPECT_NEAR(trace(0) + trace(1) + trace(2) + trace(3), 0.0, 1e-14);
  for (const char* b : {"aa", "bb"}) {
    const std::vector<double> G = get(("P.vvoo" + std::string(b)).c_str(), s.vvoo());
    // An antisymmetric block is doubled when its swapped copies are subtracted, so halving returns
    // G itself. Any symmetric part would show up as a difference.
    EXPECT_LT(max_difference(G, half(same_spin(G, s))), 1e-15) << b;
    EXPECT_LT(max_difference(G, half(minus_swapped(G, G, s.Nv, s.No, true))), 1e-15) << b;
  }
  // The accumulating form on records prepared as the driver prepares them
  // (oooo and vovo pieces cleared, T/4 added to the vvoo pieces) gives the
  // same two-particle pieces.
  const std::vector<double> want = all_pieces();
  // The list skips 3, 4 and 5, the vvoo pieces, which start from T/4 instead of zero.
  for (int k : {0, 1, 2, 6, 7, 8, 9, 10, 11, 12}) {
    const int64_t n = k < 3 ? int64_t{s.No} * s.No * s.No * s.No : k >= 10 ? int64_t{s.Nv} * s.Nv * s.Nv * s.Nv : s.vvoo();
    put(kPieces[k], std::vector<double>(n, 0.0));
  }
  for (const char* b : {"aa", "bb", "ab"}) {
    std::vector<double> q = get_block("T", b, s);
    for (double& x : q) x *= 0.25;
    put(("P.vvoo" + std::string(b)).c_str(), q);
  }
  // The vooo and vvvo records are cleared as well, otherwise the values of the previous run would
  // be counted twice where the routine adds to them.
  for (const char* b : {"aa", "bb", "ab", "ba"}) {
    put(("P.vooo" + std::string(b)).c_str(), std::vector<double>(int64_t{s.Nv} * s.No * s.No * s.No, 0.0));
    put(("P.vvvo" + std::string(b)).c_str(), std::vector<double>(int64_t{s.Nv} * s.Nv * s.Nv * s.No, 0.0));
  }
  // `full` is 0 here, so the one-particle part goes to the diagonal records. The comparison thus
  // also shows that the two-particle pieces do not depend on the one-particle form.
  ccsd(0, 1);
  EXPECT_LT(max_difference(all_pieces(), want), 1e-14);
  // Zero singles: no vo, vooo or vvvo parts.
  for (const char* x : {"ci.Tvoa", "ci.Tvob", "ci.Zvoa", "ci.Zvob"}) put(x, std::vector<double>(s.vo(), 0.0));
  // Running without accumulation must replace the nonzero vo, vooo and vvvo values of the earlier
  // calls, so stale data would fail the exact comparisons.
  ccsd(1, 0);
  EXPECT_EQ(max_difference(get("D.voa", s.vo()), std::vector<double>(s.vo(), 0.0)), 0.0);
  for (const char* b : {"aa", "bb", "ab", "ba"}) {
    const std::vector<double> v = get(("P.vooo" + std::string(b)).c_str(), int64_t{s.Nv} * s.No * s.No * s.No),
                              w = get(("P.vvvo" + std::string(b)).c_str(), int64_t{s.Nv} * s.Nv * s.Nv * s.No);
    EXPECT_EQ(max_difference(v, std::vector<double>(v.size(), 0.0)), 0.0) << b;
    EXPECT_EQ(max_difference(w, std::vector<double>(w.size(), 0.0)), 0.0) << b;
  }
}

TEST_F(OpenDensities, TracesDiagonalsAndEdgeCases) {
  // From here the alpha and beta amplitudes differ, so what follows does not lean on spin
  // symmetry.
  random_open("T", 81);
  random_open("Z", 84);
  // Zero total trace of the one-particle increments, CID and CCD.
  cid();
  EXPECT_NEAR(trace(0) + trace(1) + trace(2) + trace(3), 0.0, 1e-14);
  // Shows that the zero sum comes from cancellation between blocks and not from increments that
  // are all zero.
  EXPECT_GT(std::fabs(trace(0)), 1e-4);
  ccd(1);
  EXPECT_NEAR(trace(0) + trace(1) + trace(2) + trace(3), 0.0, 1e-14);
  // The diagonal form equals the diagonals of the full blocks.
  ccd(0);
  // ccd(1) filled records 0 to 3 and ccd(0) then filled 4 to 7, so both forms of the same density
  // are available at once. Element p of the diagonal is element p * (n + 1) of the square block.
  for (int k = 0; k < 4; ++k) {
    const std::vector<double> full = one(k), diag = one(k + 4);
    const int64_t n = static_cast<int64_t>(diag.size());
    for (int64_t p = 0; p < n; ++p) EXPECT_NEAR(diag[p], full[p * (n + 1)], 1e-14) << k;
  }
  // No vvvv pieces with the flag set: the records keep what they held.
  put("P.vvvvab", std::vector<double>(int64_t{s.Nv} * s.Nv * s.Nv * s.Nv, 7.0));
  ccd(1, 1);
  // A count of 1 reads back just the first element of the record, which must still be the 7.0
  // stored above.
  EXPECT_EQ(get("P.vvvvab", 1)[0], 7.0);
  cid(1);
  EXPECT_EQ(get("P.vvvvab", 1)[0], 7.0);
  // Zero response amplitudes: the vvoo pieces are T/4, everything else zero.
  for (const char* b : {"aa", "bb", "ab"}) put(("ci.Zvvoo" + std::string(b)).c_str(), std::vector<double>(s.vvoo(), 0.0));
  // The flag is off again, so the 7.0 values in P.vvvvab must now be overwritten; index 12 in the
  // loop below expects exact zeros there.
  ccd(1);
  for (const char* b : {"aa", "bb", "ab"})
    EXPECT_LT(max_difference(get(("P.vvoo" + std::string(b)).c_str(), s.vvoo()), half(half(get_block("T", b, s)))), 1e-15);
  for (int k : {0, 1, 2, 6, 7, 8, 9, 10, 11, 12}) {
    const std::vector<double> v = get(kPieces[k], k < 3 ? int64_t{s.No} * s.No * s.No * s.No
                                                        : k >= 10 ? int64_t{s.Nv} * s.Nv * s.Nv * s.Nv : s.vvoo());
    EXPECT_EQ(max_difference(v, std::vector<double>(v.size(), 0.0)), 0.0) << kPieces[k];
  }
  // The one-particle increments pair Z with T, so they vanish exactly when Z is zero, even though
  // T is not.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(max_difference(one(k), std::vector<double>(one(k).size(), 0.0)), 0.0);
}

}  // namespace
}  // namespace kelvane
