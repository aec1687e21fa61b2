// The open-shell doubles builders on a closed-shell molecule: with equal
// alpha and beta data the mixed block equals the closed-shell residual and
// the same-spin blocks its antisymmetrised form, for any pair-symmetric
// amplitudes; the AO ladder equals the stored one; a requested stored
// ladder without its records stops the run naming the missing one.
#include "correlation/residuals/tests/open_test_support.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using namespace open_test;

// The wrappers below pass these names by position, so their order is part of the code: entries 0
// to 2 are the Qoooo blocks, 3 to 8 the Qvovo blocks, 9 and 10 the Qoo pair, 11 and 12 the Qvv
// pair. All of them are plain strings, so a reordered list would still compile and hand a builder
// the wrong record.
const char* const kScratch[13] = {"ci.Qooooaa",   "ci.Qoooobb",   "ci.Qooooab",   "ci.Qvovoaaaa", "ci.Qvovobbbb",
                                  "ci.Qvovoaabb", "ci.Qvovobbaa", "ci.Qvovoabab", "ci.Qvovobaba", "ci.Qooa",
                                  "ci.Qoob",      "ci.Qvva",      "ci.Qvvb"};

// Record names of the stored (vv|vv) integrals for one builder call, one per spin block. A null
// member means that the record is not supplied, which goes with ladder = 0 unless the stop on a
// missing record is being tested.
struct Vvvv {
  const char *aa, *bb, *ab;
};
const Vvvv kStored{"ci.Rvvvvaa", "ci.Rvvvvbb", "ci.Rvvvvab"};
const Vvvv kNone{nullptr, nullptr, nullptr};

// CID takes the aa, bb and ab doubles only, without the ba mirror or scratch records. Both spins
// have the closed-shell dimensions, so No and Nv are each passed twice, as in the other wrappers.
// The vovo integrals go in as ba before ab, the reverse of the order used for the doubles of the
// later builders.
void cid_open(const Sizes& s, const Vvvv& v, int32_t ladder) {
  cc_residual_cid_open("ci.eoa", "ci.eob", "ci.eva", "ci.evb", "ci.Rooooaa", "ci.Roooobb", "ci.Rooooab",
                       "ci.Rvvooaa", "ci.Rvvoobb", "ci.Rvvooab", "ci.Rvovoaa", "ci.Rvovobb", "ci.Rvovoba",
                       "ci.Rvovoab", v.aa, v.bb, v.ab, "ci.Tvvooaa", "ci.Tvvoobb", "ci.Tvvooab", "ci.Gvvooaa",
                       "ci.Gvvoobb", "ci.Gvvooab", s.No, s.No, s.Nv, s.Nv, ladder);
}
// Beyond the CID arguments, CCD needs the ba doubles and the thirteen scratch records. The ba
// record need not match the ab one on entry, because the builder rewrites it from the mixed block.
void ccd_open(const Sizes& s, const Vvvv& v, int32_t ladder) {
  const char* const* q = kScratch;
  cc_residual_ccd_open("ci.eoa", "ci.eob", "ci.eva", "ci.evb", "ci.Rooooaa", "ci.Roooobb", "ci.Rooooab",
                       "ci.Rvvooaa", "ci.Rvvoobb", "ci.Rvvooab", "ci.Rvovoaa", "ci.Rvovobb", "ci.Rvovoba",
                       "ci.Rvovoab", v.aa, v.bb, v.ab, "ci.Tvvooaa", "ci.Tvvoobb", "ci.Tvvooab", "ci.Tvvooba",
                       "ci.Gvvooaa", "ci.Gvvoobb", "ci.Gvvooab", q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7],
                       q[8], q[9], q[10], q[11], q[12], s.No, s.No, s.Nv, s.Nv, ladder);
}
// The response takes two amplitude sets, T for the ground state and Z for the vector it acts on,
// each with its ba mirror, and also the ba block of the vvoo integrals, which the CCD residual
// does not take. The result is added to what G already holds, so a caller has to fill G first.
void ccd_response_open(const Sizes& s, const Vvvv& v, int32_t ladder) {
  const char* const* q = kScratch;
  cc_residual_ccd_response_open("ci.eoa", "ci.eob", "ci.eva", "ci.evb", "ci.Rooooaa", "ci.Roooobb", "ci.Rooooab",
                                "ci.Rvvooaa", "ci.Rvvoobb", "ci.Rvvooab", "ci.Rvvooba", "ci.Rvovoaa", "ci.Rvovobb",
                                "ci.Rvovoba", "ci.Rvovoab", v.aa, v.bb, v.ab, "ci.Tvvooaa", "ci.Tvvoobb",
                                "ci.Tvvooab", "ci.Tvvooba", "ci.Zvvooaa", "ci.Zvvoobb", "ci.Zvvooab", "ci.Zvvooba",
                                "ci.Gvvooaa", "ci.Gvvoobb", "ci.Gvvooab", q[0], q[1], q[2], q[3], q[4], q[5], q[6],
                                q[7], q[8], q[9], q[10], q[11], q[12], s.No, s.No, s.Nv, s.Nv, ladder);
}
// The four Qvooo records sit between q[2] and q[3], so the scratch list is split here instead of
// passed in one run. Singles bring in the Fock blocks, the vooo and vvvo integrals, the A
// intermediates and a singles residual per spin.
void ccsd_open(const Sizes& s, const Vvvv& v, int32_t ladder) {
  const char* const* q = kScratch;
  cc_residual_ccsd_open("ci.eoa", "ci.eob", "ci.eva", "ci.evb", "ci.Fvoa", "ci.Fvob", "ci.Rooooaa", "ci.Roooobb",
                        "ci.Rooooab", "ci.Rvoooaa", "ci.Rvooobb", "ci.Rvoooba", "ci.Rvoooab", "ci.Rvvooaa",
                        "ci.Rvvoobb", "ci.Rvvooab", "ci.Rvovoaa", "ci.Rvovobb", "ci.Rvovoba", "ci.Rvovoab",
                        "ci.Rvvvoaa", "ci.Rvvvobb", "ci.Rvvvoba", "ci.Rvvvoab", v.aa, v.bb, v.ab, "ci.Tvoa", "ci.Tvob",
                        "ci.Tvvooaa", "ci.Tvvoobb", "ci.Tvvooab", "ci.Tvvooba", "ci.Gvoa", "ci.Gvob", "ci.Gvvooaa",
                        "ci.Gvvoobb", "ci.Gvvooab", "ci.Avvooaa", "ci.Avvoobb", "ci.Avvooab", "ci.Avvooba", q[0], q[1],
                        q[2], "ci.Qvoooaa", "ci.Qvooobb", "ci.Qvoooba", "ci.Qvoooab", q[3], q[4], q[5], q[6], q[7],
                        q[8], q[9], q[10], q[11], q[12], "ci.Qvoa", "ci.Qvob", s.No, s.No, s.Nv, s.Nv, ladder);
}
// As in the CCD response, G must hold the right-hand side before the call, here for the singles
// Gvoa and Gvob as well as for the three doubles blocks.
void ccsd_response_open(const Sizes& s, const Vvvv& v, int32_t ladder) {
  const char* const* q = kScratch;
  cc_residual_ccsd_response_open(
      "ci.eoa", "ci.eob", "ci.eva", "ci.evb", "ci.Fvoa", "ci.Fvob", "ci.Rooooaa", "ci.Roooobb", "ci.Rooooab",
      "ci.Rvoooaa", "ci.Rvooobb", "ci.Rvoooba", "ci.Rvoooab", "ci.Rvvooaa", "ci.Rvvoobb", "ci.Rvvooab", "ci.Rvvooba",
      "ci.Rvovoaa", "ci.Rvovobb", "ci.Rvovoba", "ci.Rvovoab", "ci.Rvvvoaa", "ci.Rvvvobb", "ci.Rvvvoba", "ci.Rvvvoab",
      v.aa, v.bb, v.ab, "ci.Tvoa", "ci.Tvob", "ci.Tvvooaa", "ci.Tvvoobb", "ci.Tvvooab", "ci.Tvvooba", "ci.Zvoa",
      "ci.Zvob", "ci.Zvvooaa", "ci.Zvvoobb", "ci.Zvvooab", "ci.Zvvooba", "ci.Gvoa", "ci.Gvob", "ci.Gvvooaa",
      "ci.Gvvoobb", "ci.Gvvooab", "ci.Avvooaa", "ci.Avvoobb", "ci.Avvooab", "ci.Avvooba", "ci.Uvvooaa", "ci.Uvvoobb",
      "ci.Uvvooab", q[0], q[1], q[2], "ci.Qvoooaa", "ci.Qvooobb", "ci.Qvoooba", "ci.Qvoooab", q[3], q[4], q[5], q[6],
      q[7], q[8], q[9], q[10], q[11], q[12], "ci.Qvoa", "ci.Qvob", s.No, s.No, s.Nv, s.Nv, ladder);
}
// Adds the ladder contribution to the G doubles, so it runs after a builder called with ladder =
// 0; after one called with ladder = 1 the term would be counted twice. The argument x is the
// record letter of the doubles to contract: "T" gives ci.Tvvooaa, ci.Tvvoobb and ci.Tvvooab. Both
// spins use the same orbital coefficients, Ca.
void ao_ladder_open(const Sizes& s, const char* x) {
  const std::string X(x);
  cc_ladder_ao_direct_open("VNNNN", "Ca", "Ca", "ci.Tnnooaa", "ci.Tnnoobb", "ci.Tnnooab", "ci.Gnnooaa",
                           "ci.Gnnoobb", "ci.Gnnooab", ("ci." + X + "vvooaa").c_str(), ("ci." + X + "vvoobb").c_str(),
                           ("ci." + X + "vvooab").c_str(), "ci.Gvvooaa", "ci.Gvvoobb", "ci.Gvvooab", s.N, s.Nc, s.No,
                           s.No, s.Nv, s.Nv);
}

class OpenBuilders : public ::testing::Test {
 protected:
  // The open-shell records are derived from the closed-shell ones, so the molecule has to be
  // loaded first; this also sets the dimensions in s. It runs before every test of the fixture.
  void SetUp() override {
    s = load_water("6-31g.bas", 1, &reference);
    declare_open_from_closed(s);
  }
  // Gab equals the closed G, Gaa and Gbb its same-spin form.
  void expect_closed(const std::vector<double>& G, const char* what, double tol) {
    // A residual that is zero everywhere would agree with its counterpart trivially, so the norm
    // is checked first. A failed assertion leaves this helper only, and the calling test goes on.
    ASSERT_GT(std::sqrt(dot(G, G)), 1e-2) << what;
    EXPECT_LT(max_difference(get_block("G", "ab", s), G), tol) << what;
    const std::vector<double> S = same_spin(G, s);
    EXPECT_LT(max_difference(get_block("G", "aa", s), S), tol) << what;
    EXPECT_LT(max_difference(get_block("G", "bb", s), S), tol) << what;
  }
  Sizes s;
  double reference = 0;
};

// Each closed-shell builder writes ci.Gvvoo and its open-shell counterpart the suffixed G records,
// so both results exist side by side when they are compared. The CCD step leaves the CID result in
// G without clearing it, and so relies on the residual builders starting G afresh.
TEST_F(OpenBuilders, EqualSpinsGiveTheClosedShellResiduals) {
  const std::vector<double> T = random_doubles(s, 0.05, 31), Z = random_doubles(s, 0.05, 32);
  put("ci.Tvvoo", T);
  put("ci.Zvvoo", Z);
  put_open("T", T, s);
  put_open("Z", Z, s);
  const double tol = 1e-12;

  cc_residual_cid("ci.eo", "ci.ev", "ci.Roooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvv", "ci.Tvvoo", "ci.Gvvoo", s.No,
                  s.Nv);
  cid_open(s, kStored, 1);
  expect_closed(get("ci.Gvvoo", s.vvoo()), "CID", tol);

  cc_residual_ccd("ci.eo", "ci.ev", "ci.Roooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvv", "ci.Tvvoo", "ci.Gvvoo", "ci.Qoo",
                  "ci.Qvv", "ci.Qoooo", "ci.Qvvoo", s.No, s.Nv, 0);
  ccd_open(s, kStored, 1);
  expect_closed(get("ci.Gvvoo", s.vvoo()), "CCD", tol);

  // The response adds to the right-hand side in G: the integrals.
  put("ci.Gvvoo", get("ci.Rvvoo", s.vvoo()));
  cc_residual_ccd_response("ci.eo", "ci.ev", "ci.Roooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvv", "ci.Tvvoo", "ci.Zvvoo",
                           "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qoooo", "ci.Qvvoo", s.No, s.Nv, 0);
  // The seeds have to correspond block by block: expect_closed applies the same-spin form to the
  // whole closed-shell G, right-hand side included, so aa and bb start from their own integrals
  // and not from the closed-shell ones.
  for (const char* b : {"aa", "bb", "ab"})
    put(("ci.Gvvoo" + std::string(b)).c_str(), get(("ci.Rvvoo" + std::string(b)).c_str(), s.vvoo()));
  ccd_response_open(s, kStored, 1);
  expect_closed(get("ci.Gvvoo", s.vvoo()), "E1(CCD)", tol);
  // The mirrors were rebuilt from the mixed blocks.
  const std::vector<double> Tba = get_block("T", "ba", s);
  // The mirror has both index pairs exchanged: the element a=0, b=1, i=0, j=2 of the mixed block
  // is found at b=1, a=0, j=2, i=0 of the ba block.
  double e = 0;
  for (int64_t j = 0; j < s.No; ++j)
    for (int64_t i = 0; i < s.No; ++i)
      for (int64_t b = 0; b < s.Nv; ++b)
        for (int64_t a = 0; a < s.Nv; ++a)
          e = std::max(e, std::fabs(Tba[at(s.Nv, s.Nv, s.No, b, a, j, i)] - T[at(s.Nv, s.Nv, s.No, a, b, i, j)]));
  // Exact equality is meant: rebuilding the mirror only moves numbers and does no arithmetic that
  // could round.
  EXPECT_EQ(e, 0.0);
}

TEST_F(OpenBuilders, EqualSpinsGiveTheClosedShellCcsdAndZeroSinglesTheCcd) {
  const std::vector<double> T = random_doubles(s, 0.05, 61), t = random_singles(s, 0.05, 62);
  put("ci.Tvvoo", T);
  put("ci.Tvo", t);
  put_open("T", T, s);
  for (const char* x : {"ci.Tvoa", "ci.Tvob"}) put(x, t);
  cc_residual_ccsd("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo", "ci.Rvvvv",
                   "ci.Tvo", "ci.Tvvoo", "ci.Gvo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qvo", "ci.Qoooo", "ci.Qvooo",
                   "ci.Qvvoo", "ci.Avvoo", s.No, s.Nv);
  ccsd_open(s, kStored, 1);
  expect_closed(get("ci.Gvvoo", s.vvoo()), "CCSD", 1e-12);
  const std::vector<double> G1 = get("ci.Gvo", s.vo());
  // The singles residual needs its own check against a vanishing result, since expect_closed looks
  // at the doubles only.
  ASSERT_GT(std::sqrt(dot(G1, G1)), 1e-3);
  EXPECT_LT(max_difference(get("ci.Gvoa", s.vo()), G1), 1e-12);
  EXPECT_LT(max_difference(get("ci.Gvob", s.vo()), G1), 1e-12);
  // Without singles the doubles residual is that of CCD.
  for (const char* x : {"ci.Tvoa", "ci.Tvob"}) put(x, std::vector<double>(s.vo(), 0.0));
  // With zero singles t2 and t2 + t1 t1 are the same, so the doubles records left from above serve
  // both builders unchanged.
  ccsd_open(s, kStored, 1);
  // Copies are taken here because ccd_open writes to the same G records. The counter k below
  // relies on both loops visiting aa, bb, ab in the same order.
  std::vector<std::vector<double>> G;
  for (const char* b : {"aa", "bb", "ab"}) G.push_back(get_block("G", b, s));
  ccd_open(s, kStored, 1);
  int k = 0;
  for (const char* b : {"aa", "bb", "ab"}) EXPECT_LT(max_difference(get_block("G", b, s), G[k++]), 1e-13) << b;
}

TEST_F(OpenBuilders, EqualSpinsGiveTheClosedShellCcsdResponse) {
  const std::vector<double> T = random_doubles(s, 0.05, 71), t = random_singles(s, 0.05, 72);
  // Z is drawn ten times larger than T. The comparisons are absolute, and rounding grows with the
  // size of Z, in which the response is linear; the tolerances below are 1e-11 where the CCSD
  // residual has 1e-12.
  const std::vector<double> Z = random_doubles(s, 0.5, 73), z = random_singles(s, 0.5, 74);
  put("ci.Tvvoo", T);
  put("ci.Tvo", t);
  put("ci.Zvvoo", Z);
  put("ci.Zvo", z);
  put_open("T", T, s);
  put_open("Z", Z, s);
  for (const char* x : {"ci.Tvoa", "ci.Tvob"}) put(x, t);
  for (const char* x : {"ci.Zvoa", "ci.Zvob"}) put(x, z);
  // The right-hand side in G: the Fock block and the integrals.
  put("ci.Gvo", get("ci.Fvo", s.vo()));
  put("ci.Gvvoo", get("ci.Rvvoo", s.vvoo()));
  cc_residual_ccsd_response("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo",
                            "ci.Rvvvv", "ci.Tvo", "ci.Tvvoo", "ci.Zvo", "ci.Zvvoo", "ci.Gvo", "ci.Gvvoo", "ci.Qoo",
                            "ci.Qvv", "ci.Qvo", "ci.Qoooo", "ci.Qvooo", "ci.Qvvoo", "ci.Avvoo", "ci.Bvvoo", s.No, s.Nv);
  // Both spins get the closed-shell Fock block unchanged: singles have no same-spin form, so Gvoa
  // and Gvob are each compared with the closed-shell Gvo directly.
  for (const char* x : {"a", "b"}) put(("ci.Gvo" + std::string(x)).c_str(), get("ci.Fvo", s.vo()));
  for (const char* b : {"aa", "bb", "ab"})
    put(("ci.Gvvoo" + std::string(b)).c_str(), get(("ci.Rvvoo" + std::string(b)).c_str(), s.vvoo()));
  ccsd_response_open(s, kStored, 1);
  expect_closed(get("ci.Gvvoo", s.vvoo()), "E1(CCSD)", 1e-11);
  const std::vector<double> G1 = get("ci.Gvo", s.vo());
  ASSERT_GT(std::sqrt(dot(G1, G1)), 1e-3);
  EXPECT_LT(max_difference(get("ci.Gvoa", s.vo()), G1), 1e-11);
  EXPECT_LT(max_difference(get("ci.Gvob", s.vo()), G1), 1e-11);
}

TEST_F(OpenBuilders, AoLadderEqualsStoredLadder) {
  put_open("T", random_doubles(s, 0.05, 41), s);
  put_open("Z", random_doubles(s, 0.05, 42), s);
  const std::vector<double> zero(s.vvoo(), 0.0);
  // One seed for both spins gives equal alpha and beta singles.
  for (const char* x : {"ci.Tvoa", "ci.Tvob"}) put(x, random_singles(s, 0.05, 43));
  for (const char* x : {"ci.Zvoa", "ci.Zvob"}) put(x, random_singles(s, 0.5, 44));
  // The last member names the doubles that the ladder contracts: the amplitudes T in a residual,
  // but the vector Z in a response, whose ladder term is linear in Z.
  const struct {
    const char* name;
    void (*build)(const Sizes&, const Vvvv&, int32_t);
    const char* amplitudes;
  } cases[] = {{"CID", cid_open, "T"}, {"CCD", ccd_open, "T"}, {"E1(CCD)", ccd_response_open, "Z"},
               {"CCSD", ccsd_open, "T"},
               {"E1(CCSD)", ccsd_response_open, "Z"}};
  for (const auto& c : cases) {
    // The response builders add to G, so without this the result of the previous case would enter
    // the stored reference. The same clearing before the second build gives both routes one
    // starting point.
    for (const char* b : {"aa", "bb", "ab"}) put(("ci.Gvvoo" + std::string(b)).c_str(), zero);
    c.build(s, kStored, 1);
    std::vector<std::vector<double>> stored;
    for (const char* b : {"aa", "bb", "ab"}) stored.push_back(get_block("G", b, s));
    for (const char* b : {"aa", "bb", "ab"}) put(("ci.Gvvoo" + std::string(b)).c_str(), zero);
    // With ladder = 0 the builder leaves the ladder out and the null names are not needed; the
    // next call supplies the term from the AO integrals, and the sum must match the single stored
    // build.
    c.build(s, kNone, 0);
    ao_ladder_open(s, c.amplitudes);
    int k = 0;
    for (const char* b : {"aa", "bb", "ab"}) EXPECT_LT(max_difference(get_block("G", b, s), stored[k++]), 1e-10) << c.name << b;
  }
}

TEST_F(OpenBuilders, StoredLadderWithoutItsRecordsStopsNamingTheRecord) {
  put_open("T", random_doubles(s, 0.05, 51), s);
  // Only the mixed record is absent, so a message with its name shows that the check looks at each
  // block and not just at the first.
  const Vvvv missing_ab{"ci.Rvvvvaa", "ci.Rvvvvbb", nullptr};
  const std::string out = testing_support::fatal_output([&] { ccd_open(s, missing_ab, 1); });
  EXPECT_NE(out.find("ci.Rvvvvab"), std::string::npos) << out;
  // With all three records absent the message must name at least the aa one.
  const std::string out2 = testing_support::fatal_output([&] { cid_open(s, kNone, 1); });
  EXPECT_NE(out2.find("ci.Rvvvvaa"), std::string::npos) << out2;
  // The response has to identify itself by its label as well as name the missing record.
  const std::string out3 = testing_support::fatal_output([&] { ccsd_response_open(s, missing_ab, 1); });
  EXPECT_NE(out3.find("E1(CCSD)"), std::string::npos) << out3;
  EXPECT_NE(out3.find("ci.Rvvvvab"), std::string::npos) << out3;
}

}  // namespace
}  // namespace kelvane
