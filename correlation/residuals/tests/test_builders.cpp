// Identities of the closed-shell builders on the integrals of water:
// zero amplitudes give the integral right-hand side, the singles-free CCSD
// residual equals CCD, the Fock-block form with a diagonal Fock equals the
// orbital-energy form, the AO-driven ladder equals the stored one, and the
// response builders are the transposed Jacobians of their residuals.
#include <cstring>

#include "correlation/residuals/residual_terms.h"
#include "correlation/tensor/algebra.h"
#include "correlation/residuals/tests/residual_test_support.h"

namespace kelvane {
namespace {

using namespace residual_test;

const char* const kRvvvv = "ci.Rvvvv";

void ccd_builders(const Sizes& s, const char* vvvv, int fock = 0) {
  cc_residual_ccd(fock ? "ci.Foo" : "ci.eo", fock ? "ci.Fvv" : "ci.ev", "ci.Roooo", "ci.Rvvoo", "ci.Rvovo", vvvv,
                  "ci.Tvvoo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qoooo", "ci.Qvvoo", s.No, s.Nv, fock);
}
void ccd_response_builders(const Sizes& s, const char* vvvv, int fock = 0) {
  cc_residual_ccd_response(fock ? "ci.Foo" : "ci.eo", fock ? "ci.Fvv" : "ci.ev", "ci.Roooo", "ci.Rvvoo", "ci.Rvovo",
                           vvvv, "ci.Tvvoo", "ci.Zvvoo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qoooo", "ci.Qvvoo", s.No,
                           s.Nv, fock);
}
void cid(const Sizes& s, const char* vvvv) {
  cc_residual_cid("ci.eo", "ci.ev", "ci.Roooo", "ci.Rvvoo", "ci.Rvovo", vvvv, "ci.Tvvoo", "ci.Gvvoo", s.No, s.Nv);
}
void ccsd_builders(const Sizes& s, const char* vvvv) {
  cc_residual_ccsd("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo", vvvv,
                   "ci.Tvo", "ci.Tvvoo", "ci.Gvo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qvo", "ci.Qoooo", "ci.Qvooo",
                   "ci.Qvvoo", "ci.Avvoo", s.No, s.Nv);
}
void ccsd_response_builders(const Sizes& s, const char* vvvv) {
  cc_residual_ccsd_response("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo",
                            vvvv, "ci.Tvo", "ci.Tvvoo", "ci.Zvo", "ci.Zvvoo", "ci.Gvo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv",
                            "ci.Qvo", "ci.Qoooo", "ci.Qvooo", "ci.Qvvoo", "ci.Avvoo", "ci.Bvvoo", s.No, s.Nv);
}
void cisd_builders(const Sizes& s, const char* vvvv, double c = 1.0) {
  cc_residual_cisd("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo", vvvv,
                   "ci.Tvo", "ci.Tvvoo", "ci.Gvo", "ci.Gvvoo", c, s.No, s.Nv);
}
double cc2(const Sizes& s) {
  double e = 0;
  cc_residual_cc2("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo", "ci.Tvo",
                  "ci.Tvvoo", "ci.Gvo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qvo", "ci.Avvoo", &e, s.No, s.Nv);
  return e;
}
void ao_ladder_builders(const Sizes& s, const char* T = "ci.Tvvoo") {
  cc_ladder_ao_direct("VNNNN", "Ca", "ci.Tnnoo", "ci.Gnnoo", T, "ci.Gvvoo", s.N, s.Nc, s.No, s.Nv);
}

std::vector<double> G2Builders(const Sizes& s) { return get("ci.Gvvoo", s.vvoo()); }
std::vector<double> G1Builders(const Sizes& s) { return get("ci.Gvo", s.vo()); }

// Symmetrised pair average of a doubles vector.
std::vector<double> symmetrised(const std::vector<double>& X, const Sizes& s) {
  return pair_symmetrised(X, s.No, s.Nv);
}

class Builders : public ::testing::Test {
 protected:
  void SetUp() override { s = load_water("6-31g.bas", 1, &reference); }
  Sizes s;
  double reference = 0;
};

TEST_F(Builders, ZeroAmplitudesGiveTheIntegralRightHandSide) {
  const std::vector<double> K = get("ci.Rvvoo", s.vvoo()), F = get("ci.Fvo", s.vo());
  put("ci.Tvo", std::vector<double>(s.vo(), 0.0));
  put("ci.Tvvoo", std::vector<double>(s.vvoo(), 0.0));
  // (ai|bj) is pair-symmetric to rounding; the builders return its average.
  const std::vector<double> Ks = symmetrised(K, s);
  cid(s, kRvvvv);
  EXPECT_EQ(max_difference(G2Builders(s), Ks), 0.0);
  ccd_builders(s, kRvvvv);
  EXPECT_EQ(max_difference(G2Builders(s), Ks), 0.0);
  ccsd_builders(s, kRvvvv);
  EXPECT_EQ(max_difference(G2Builders(s), Ks), 0.0);
  EXPECT_EQ(max_difference(G1Builders(s), F), 0.0);
  cisd_builders(s, kRvvvv, 0.5);
  std::vector<double> K2(Ks), F2(F);
  for (double& x : K2) x *= 0.5;
  for (double& x : F2) x *= 0.5;
  EXPECT_EQ(max_difference(G2Builders(s), K2), 0.0);
  EXPECT_EQ(max_difference(G1Builders(s), F2), 0.0);
  EXPECT_EQ(cc2(s), 0.0);
  EXPECT_EQ(max_difference(G2Builders(s), Ks), 0.0);
  EXPECT_EQ(max_difference(G1Builders(s), F), 0.0);
  // Zero response amplitudes return the symmetrised right-hand side.
  const std::vector<double> rhs = random_singles(Sizes{0, 0, s.No, s.Nv * s.Nv * s.No}, 1.0, 5);
  put("ci.Tvvoo", random_doubles(s, 0.05, 3));
  put("ci.Tvo", random_singles(s, 0.05, 4));
  put("ci.Zvvoo", std::vector<double>(s.vvoo(), 0.0));
  put("ci.Zvo", std::vector<double>(s.vo(), 0.0));
  put("ci.Gvvoo", rhs);
  ccd_response_builders(s, kRvvvv);
  EXPECT_LT(max_difference(G2Builders(s), symmetrised(rhs, s)), 1e-15);
  const std::vector<double> rhs1 = random_singles(s, 1.0, 6);
  put("ci.Gvvoo", rhs);
  put("ci.Gvo", rhs1);
  ccsd_response_builders(s, kRvvvv);
  EXPECT_LT(max_difference(G2Builders(s), symmetrised(rhs, s)), 1e-15);
  EXPECT_LT(max_difference(G1Builders(s), rhs1), 1e-15);
}

TEST_F(Builders, SinglesFreeCcsdEqualsCcdAndFockBlocksEqualOrbitalEnergies) {
  put("ci.Tvvoo", random_doubles(s, 0.05, 11));
  put("ci.Tvo", std::vector<double>(s.vo(), 0.0));
  ccd_builders(s, kRvvvv);
  const std::vector<double> g_ccd = G2Builders(s);
  ccsd_builders(s, kRvvvv);
  EXPECT_LT(max_difference(G2Builders(s), g_ccd), 1e-14);
  // The Fock blocks of the converged orbitals are diagonal to the SCF
  // convergence: the two forms of the diagonal term agree to that.
  ccd_builders(s, kRvvvv, 1);
  EXPECT_LT(max_difference(G2Builders(s), g_ccd), 1e-10);
  put("ci.Zvvoo", random_doubles(s, 0.05, 12));
  put("ci.Gvvoo", std::vector<double>(s.vvoo(), 0.0));
  ccd_response_builders(s, kRvvvv, 0);
  const std::vector<double> z_ccd = G2Builders(s);
  put("ci.Gvvoo", std::vector<double>(s.vvoo(), 0.0));
  ccd_response_builders(s, kRvvvv, 1);
  EXPECT_LT(max_difference(G2Builders(s), z_ccd), 1e-10);
  // T1 = Z1 = 0: the CCSD response equals the CCD response.
  put("ci.Zvo", std::vector<double>(s.vo(), 0.0));
  put("ci.Gvvoo", std::vector<double>(s.vvoo(), 0.0));
  put("ci.Gvo", std::vector<double>(s.vo(), 0.0));
  ccsd_response_builders(s, kRvvvv);
  EXPECT_LT(max_difference(G2Builders(s), z_ccd), 1e-14);
  EXPECT_EQ(max_difference(get("ci.Bvvoo", s.vvoo()), std::vector<double>(s.vvoo(), 0.0)), 0.0);
}

// Every builder with a null (vv|vv) name followed by the AO ladder equals
// the builder with the stored ladder.
TEST_F(Builders, AoLadderEqualsStoredLadder) {
  put("ci.Tvvoo", random_doubles(s, 0.05, 21));
  put("ci.Tvo", random_singles(s, 0.05, 22));
  put("ci.Zvvoo", random_doubles(s, 0.05, 23));
  put("ci.Zvo", random_singles(s, 0.05, 24));
  const std::vector<double> zero2(s.vvoo(), 0.0), zero1(s.vo(), 0.0);
  const std::vector<std::pair<const char*, std::function<void(const char*)>>> cases = {
      {"CID", [&](const char* v) { cid(s, v); }},
      {"CCD", [&](const char* v) { ccd_builders(s, v); }},
      {"CISD", [&](const char* v) { cisd_builders(s, v); }},
      {"CCSD", [&](const char* v) { ccsd_builders(s, v); }},
      {"CCD response",
       [&](const char* v) {
         put("ci.Gvvoo", zero2);
         ccd_response_builders(s, v);
       }},
      {"CCSD response",
       [&](const char* v) {
         put("ci.Gvvoo", zero2);
         put("ci.Gvo", zero1);
         ccsd_response_builders(s, v);
       }},
  };
  for (const auto& [name, build] : cases) {
    const bool response = std::string(name).find("response") != std::string::npos;
    build(kRvvvv);
    const std::vector<double> stored = G2Builders(s);
    build(nullptr);
    ao_ladder_builders(s, response ? "ci.Zvvoo" : "ci.Tvvoo");
    EXPECT_LT(max_difference(G2Builders(s), stored), 1e-10) << name;
  }
}

// The CC2 energy out-parameter is 2<T1|Fvo> + <T2|Rvvoo~> of the amplitudes
// passed in, and its singles residual carries -E1 T1 with E1 = 2<T1|Fvo>.
TEST_F(Builders, Cc2EnergyOfTheAmplitudes) {
  const std::vector<double> F0 = get("ci.Fvo", s.vo()), K = get("ci.Rvvoo", s.vvoo());
  const std::vector<double> F = random_singles(s, 0.1, 41), T1 = random_singles(s, 0.05, 42),
                            T2 = random_doubles(s, 0.05, 43);
  put("ci.Fvo", F);
  put("ci.Tvo", T1);
  put("ci.Tvvoo", T2);
  const double e1 = 2 * dot(T1, F), e = cc2(s);
  EXPECT_NEAR(e, e1 + dot_sa(T2, K, s), 1e-14);
  const std::vector<double> g1 = G1Builders(s);
  cisd_builders(s, kRvvvv);  // the same singles terms without -E1 T1
  const std::vector<double> c1 = G1Builders(s);
  std::vector<double> expect(c1);
  for (size_t k = 0; k < expect.size(); ++k) expect[k] -= e1 * T1[k];
  EXPECT_LT(max_difference(g1, expect), 1e-14);
  put("ci.Fvo", F0);
}

// <Z|J d> = <J^T Z|d> in the metric 2<X1|Y1> + <X2|Y2~>: the response
// builder (right-hand side 0, the -<Z|T~> term taken out) against central
// differences of the residual builder along a random pair-symmetric d.
TEST_F(Builders, ResponseIsTransposedJacobian) {
  const std::vector<double> T1 = random_singles(s, 0.05, 31), T2 = random_doubles(s, 0.05, 32);
  const std::vector<double> Z1 = random_singles(s, 1.0, 33), Z2 = random_doubles(s, 1.0, 34);
  const std::vector<double> d1all = random_singles(s, 1.0, 35), d2all = random_doubles(s, 1.0, 36);
  const std::vector<double> K = get("ci.Rvvoo", s.vvoo()), F = get("ci.Fvo", s.vo());
  for (const int mode : {0, 1, 2, 3}) {
    const bool singles = mode != 0;
    std::vector<double> d1(d1all), d2(d2all);
    if (mode == 2) std::fill(d2.begin(), d2.end(), 0.0);
    if (mode == 3) std::fill(d1.begin(), d1.end(), 0.0);
    // Central differences at h and h/2 combined by Richardson: exact for
    // the polynomial (degree four) residuals up to rounding.
    std::vector<double> dg1(s.vo(), 0.0), dg2(s.vvoo(), 0.0);
    for (const auto& [h, weight] : {std::pair{1e-3, -1.0 / 3.0}, std::pair{5e-4, 4.0 / 3.0}})
      for (const double sign : {1.0, -1.0}) {
        std::vector<double> t1(T1), t2(T2);
        for (size_t k = 0; k < t2.size(); ++k) t2[k] += sign * h * d2[k];
        for (size_t k = 0; k < t1.size(); ++k) t1[k] = singles ? t1[k] + sign * h * d1[k] : 0.0;
        put("ci.Tvo", t1);
        put("ci.Tvvoo", t2);
        singles ? ccsd_builders(s, kRvvvv) : ccd_builders(s, kRvvvv);
        const std::vector<double> g2 = G2Builders(s), g1 = singles ? G1Builders(s) : std::vector<double>(s.vo(), 0.0);
        for (size_t k = 0; k < g2.size(); ++k) dg2[k] += weight * sign * g2[k] / (2 * h);
        for (size_t k = 0; k < g1.size(); ++k) dg1[k] += weight * sign * g1[k] / (2 * h);
      }
    const double lhs = 2 * dot(Z1, dg1) * singles + dot_sa(Z2, dg2, s);
    std::vector<double> t1 = singles ? T1 : std::vector<double>(s.vo(), 0.0);
    put("ci.Tvo", t1);
    put("ci.Tvvoo", T2);
    put("ci.Zvo", singles ? Z1 : std::vector<double>(s.vo(), 0.0));
    put("ci.Zvvoo", Z2);
    put("ci.Gvo", std::vector<double>(s.vo(), 0.0));
    put("ci.Gvvoo", std::vector<double>(s.vvoo(), 0.0));
    singles ? ccsd_response_builders(s, kRvvvv) : ccd_response_builders(s, kRvvvv);
    std::vector<double> r1 = singles ? G1Builders(s) : std::vector<double>(s.vo(), 0.0), r2 = G2Builders(s);
    const double c0 = -(2 * dot(Z1, t1) * singles + dot_sa(Z2, T2, s));
    for (size_t k = 0; k < r2.size(); ++k) r2[k] -= c0 * K[k];
    for (size_t k = 0; k < r1.size(); ++k) r1[k] -= c0 * F[k];
    const double rhs = 2 * dot(r1, d1) * singles + dot_sa(r2, d2, s);
    EXPECT_NEAR(lhs, rhs, 1e-9 * (1 + std::fabs(rhs))) << (singles ? "CCSD" : "CCD") << " direction " << mode;
  }
}

// The response builders with the intermediates of (Rvvoo, T2) and
// (Rvvvo, T1, T2) formed once against forming them in the builder: the same residuals and
// the same scratch bit for bit, over several multiplier vectors as the
// response iterations take them (CCD and CCSD, stored and AO-driven ladder).
// Random amplitudes (T1, T2) from the seeds (T2 pair-symmetric with
// `symmetric`) and the response intermediates kept for them, in records
// "k.*" (folded "f.*", with the merged intermediates when `symmetric`).
ResponseKept kept_intermediates(const Sizes& s, unsigned seed, bool fold = false, bool symmetric = false) {
  const int32_t No = s.No, Nv = s.Nv;
  ResponseKept kept = fold ? ResponseKept{"f.ring_pair", "f.ring", "f.oo", "f.vv", "f.oooo", 0.0, "f.vooo"}
                           : ResponseKept{"k.ring_pair", "k.ring", "k.oo", "k.vv", "k.oooo", 0.0, "k.vooo"};
  for (const char* r : {kept.ring_pair, kept.ring}) ten_size_record(r, Nv, Nv, No, No, 1);
  ten_size_record(kept.oo, No, No, 0, 0, 1);
  ten_size_record(kept.vv, Nv, Nv, 0, 0, 1);
  ten_size_record(kept.oooo, No, No, No, No, 1);
  ten_size_record(kept.vooo, Nv, No, No, No, 1);
  put("ci.Tvo", random_singles(s, 0.05, seed));
  put("ci.Tvvoo", random_doubles(s, 0.05, seed + 1));
  if (symmetric) ten_symmetrize_vvoo_baji("ci.Tvvoo", No, Nv, 0);
  cc_doubles_quadratic_keep("ci.Rvvoo", "ci.Tvvoo", &kept, No, Nv);
  cc_ccsd_response_keep("ci.Rvvvo", "ci.Tvo", "ci.Tvvoo", "ci.Avvoo", kept, No, Nv);
  if (fold) {
    kept.singles_pair = "f.singles_pair";
    kept.singles = "f.singles";
    kept.singles_vv = "f.singles_vv";
    kept.pass_first = "f.pass_first";
    for (const char* r : {kept.singles_pair, kept.singles, kept.pass_first}) ten_size_record(r, Nv, Nv, No, No, 1);
    if (symmetric) {
      kept.merged_pair = "f.merged_pair";
      kept.merged = "f.merged";
      for (const char* r : {kept.merged_pair, kept.merged}) ten_size_record(r, Nv, Nv, No, No, 1);
    }
    ten_size_record(kept.singles_vv, Nv, Nv, 0, 0, 1);
    cc_ccsd_response_fold("ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo", "ci.Tvo", "ci.Avvoo", kept, No, Nv);
  }
  return kept;
}

// The folded CCSD response (the (vv|vo) T1 rings of the doubles terms and
// the linear rings inside the kept ring intermediates, their part of the
// singles from the ring views) against the kept form: the same residuals to
// rounding, with a stored ladder and without, over multiplier vectors that
// are not pair-symmetric, with the record for the first quadratic block's
// ring intermediate and without it (a store with no room for it).
TEST_F(Builders, FoldedResponseAgreesWithTheKeptForm) {
  const int32_t No = s.No, Nv = s.Nv;
  const ResponseKept kept = kept_intermediates(s, 61), with_first = kept_intermediates(s, 61, true);
  const ResponseKept without_first = [&with_first] {
    ResponseKept k = with_first;
    k.pass_first = nullptr;
    return k;
  }();
  for (const ResponseKept* folded : {&with_first, &without_first})
    for (const char* vvvv : {kRvvvv, static_cast<const char*>(nullptr)})
      for (unsigned pass = 0; pass < 2; ++pass) {
        const std::string where = std::string(vvvv ? "stored ladder" : "no ladder") +
                                  (folded->pass_first ? ", first block's record" : ", no first block's record") +
                                  ", pass " + std::to_string(pass);
        std::vector<double> g1[2], g2[2];
        for (int with = 0; with < 2; ++with) {
          put("ci.Zvo", random_singles(s, 1.0, 63 + pass));
          put("ci.Zvvoo", random_doubles(s, 1.0, 65 + pass));
          put("ci.Gvo", random_singles(s, 1.0, 67));
          put("ci.Gvvoo", random_doubles(s, 1.0, 68));
          cc_residual_ccsd_response("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo",
                                    "ci.Rvvvo", vvvv, "ci.Tvo", "ci.Tvvoo", "ci.Zvo", "ci.Zvvoo", "ci.Gvo", "ci.Gvvoo",
                                    "ci.Qoo", "ci.Qvv", "ci.Qvo", "ci.Qoooo", "ci.Qvooo", "ci.Qvvoo", "ci.Avvoo",
                                    "ci.Bvvoo", No, Nv, with != 0 ? folded : &kept);
          g1[with] = G1Builders(s);
          g2[with] = G2Builders(s);
        }
        const double scale1 = max_difference(g1[0], std::vector<double>(s.vo(), 0.0)),
                     scale2 = max_difference(g2[0], std::vector<double>(s.vvoo(), 0.0));
        EXPECT_GT(scale1, 0.1);
        EXPECT_GT(scale2, 0.1);
        EXPECT_LT(max_difference(g1[1], g1[0]), 1e-13 * scale1) << where;
        EXPECT_LT(max_difference(g2[1], g2[0]), 1e-13 * scale2) << where;
      }
}

// The merged folded form (the first quadratic block's rings taken by the
// second block's products as their transposes) against the kept form, for
// pair-symmetric T2 and Z2 (the merged products), and for a Z2 that is not
// pair-symmetric (the passes then keep the first block's own products).
TEST_F(Builders, MergedFoldedResponseAgreesWithTheKeptForm) {
  const int32_t No = s.No, Nv = s.Nv;
  ASSERT_LT(ten_pair_asymmetry_vvoo("ci.Rvvoo", No, Nv), kPairSymmetric);
  const ResponseKept kept = kept_intermediates(s, 71, false, true), merged = kept_intermediates(s, 71, true, true);
  ASSERT_LT(ten_pair_asymmetry_vvoo("ci.Tvvoo", No, Nv), 1e-15);
  for (const bool symmetric : {true, false}) {
    std::vector<double> g1[2], g2[2];
    for (int with = 0; with < 2; ++with) {
      put("ci.Zvo", random_singles(s, 1.0, 73));
      std::vector<double> z2 = random_doubles(s, 1.0, 75);  // pair-symmetric
      if (!symmetric)
        for (size_t n = 0; n < z2.size(); n += 7) z2[n] += 0.25;
      put("ci.Zvvoo", z2);
      EXPECT_EQ(ten_pair_asymmetry_vvoo("ci.Zvvoo", No, Nv) <= kPairSymmetric, symmetric);
      put("ci.Gvo", random_singles(s, 1.0, 77));
      put("ci.Gvvoo", random_doubles(s, 1.0, 78));
      cc_residual_ccsd_response("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo",
                                nullptr, "ci.Tvo", "ci.Tvvoo", "ci.Zvo", "ci.Zvvoo", "ci.Gvo", "ci.Gvvoo", "ci.Qoo",
                                "ci.Qvv", "ci.Qvo", "ci.Qoooo", "ci.Qvooo", "ci.Qvvoo", "ci.Avvoo", "ci.Bvvoo", No, Nv,
                                with != 0 ? &merged : &kept);
      g1[with] = G1Builders(s);
      g2[with] = G2Builders(s);
    }
    const double scale1 = max_difference(g1[0], std::vector<double>(s.vo(), 0.0)),
                 scale2 = max_difference(g2[0], std::vector<double>(s.vvoo(), 0.0));
    EXPECT_GT(scale2, 0.1);
    EXPECT_LT(max_difference(g1[1], g1[0]), 1e-13 * scale1) << (symmetric ? "symmetric Z2" : "Z2 not symmetric");
    EXPECT_LT(max_difference(g2[1], g2[0]), 1e-13 * scale2) << (symmetric ? "symmetric Z2" : "Z2 not symmetric");
  }
}

TEST_F(Builders, KeptIntermediatesGiveTheSameResponseBits) {
  const int32_t No = s.No, Nv = s.Nv;
  const ResponseKept kept = kept_intermediates(s, 41);
  const char* scratch[] = {"ci.Qoo", "ci.Qvv", "ci.Qvo", "ci.Qoooo", "ci.Qvooo", "ci.Qvvoo", "ci.Avvoo", "ci.Bvvoo"};
  const int64_t sizes[] = {int64_t{No} * No, int64_t{Nv} * Nv, s.vo(), int64_t{No} * No * No * No,
                           s.vo() * No * No, s.vvoo(), s.vvoo(), s.vvoo()};
  for (const bool singles : {false, true})
    for (const char* vvvv : {kRvvvv, static_cast<const char*>(nullptr)})
      for (unsigned pass = 0; pass < 2; ++pass) {
        std::vector<std::vector<double>> out[2];
        for (int with = 0; with < 2; ++with) {
          put("ci.Zvo", random_singles(s, 1.0, 43 + pass));
          put("ci.Zvvoo", random_doubles(s, 1.0, 45 + pass));
          put("ci.Gvo", random_singles(s, 1.0, 47));
          put("ci.Gvvoo", random_doubles(s, 1.0, 48));
          const ResponseKept* k = with != 0 ? &kept : nullptr;
          if (singles)
            cc_residual_ccsd_response("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo",
                                      "ci.Rvvvo", vvvv, "ci.Tvo", "ci.Tvvoo", "ci.Zvo", "ci.Zvvoo", "ci.Gvo",
                                      "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qvo", "ci.Qoooo", "ci.Qvooo", "ci.Qvvoo",
                                      "ci.Avvoo", "ci.Bvvoo", No, Nv, k);
          else
            cc_residual_ccd_response("ci.eo", "ci.ev", "ci.Roooo", "ci.Rvvoo", "ci.Rvovo", vvvv, "ci.Tvvoo",
                                     "ci.Zvvoo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qoooo", "ci.Qvvoo", No, Nv, 0, k);
          out[with].push_back(G1Builders(s));
          out[with].push_back(G2Builders(s));
          for (int r = 0; r < 8; ++r) out[with].push_back(get(scratch[r], sizes[r]));
        }
        for (size_t r = 0; r < out[0].size(); ++r)
          EXPECT_EQ(0, std::memcmp(out[0][r].data(), out[1][r].data(), 8 * out[0][r].size()))
              << (singles ? "CCSD" : "CCD") << (vvvv ? " stored ladder" : " without ladder") << ", pass " << pass
              << ", record " << r;
        EXPECT_GT(max_difference(out[0][1], std::vector<double>(s.vvoo(), 0.0)), 0.1);
      }
}

// The linear rings taken in the quadratic block's ring products (the
// default arithmetic) against their own products (the reference): every
// residual of CCD, CCSD and their responses (kept intermediates or not)
// within rounding of the largest element.
TEST_F(Builders, LinearRingsInTheQuadraticBlockAgreeWithTheirOwnProducts) {
  const int32_t No = s.No, Nv = s.Nv;
  const ResponseKept kept = kept_intermediates(s, 51);
  ten_size_record("k.dressed", Nv, Nv, No, No, 1);
  const std::vector<double> Z1 = random_singles(s, 1.0, 53), Z2 = random_doubles(s, 1.0, 54);
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"CCD", [&] { ccd_builders(s, kRvvvv); }},
      {"CCSD", [&] { ccsd_builders(s, nullptr); }},
      // The dressed (vv|vo) rings with A joined to the block's with T2.
      {"CCSD, dressed rings joined",
       [&] {
         cc_residual_ccsd("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo",
                          kRvvvv, "ci.Tvo", "ci.Tvvoo", "ci.Gvo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qvo",
                          "ci.Qoooo", "ci.Qvooo", "ci.Qvvoo", "ci.Avvoo", No, Nv, "k.dressed");
       }},
      {"CCD response",
       [&] {
         put("ci.Gvvoo", std::vector<double>(s.vvoo(), 0.0));
         ccd_response_builders(s, kRvvvv);
       }},
      {"CCSD response",
       [&] {
         put("ci.Gvvoo", std::vector<double>(s.vvoo(), 0.0));
         put("ci.Gvo", std::vector<double>(s.vo(), 0.0));
         ccsd_response_builders(s, nullptr);
       }},
      {"CCSD response, kept",
       [&] {
         put("ci.Gvvoo", std::vector<double>(s.vvoo(), 0.0));
         put("ci.Gvo", std::vector<double>(s.vo(), 0.0));
         cc_residual_ccsd_response("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo",
                                   "ci.Rvvvo", nullptr, "ci.Tvo", "ci.Tvvoo", "ci.Zvo", "ci.Zvvoo", "ci.Gvo",
                                   "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qvo", "ci.Qoooo", "ci.Qvooo", "ci.Qvvoo",
                                   "ci.Avvoo", "ci.Bvvoo", No, Nv, &kept);
       }},
  };
  for (const auto& [name, build] : cases) {
    std::vector<double> g1[2], g2[2];
    for (int fused = 0; fused < 2; ++fused) {
      put("ci.Zvo", Z1);
      put("ci.Zvvoo", Z2);
      cc_select_linear_rings(fused != 0 ? 2 : 1);
      build();
      cc_select_linear_rings(0);
      g1[fused] = G1Builders(s);
      g2[fused] = G2Builders(s);
    }
    const double scale = max_difference(g2[0], std::vector<double>(s.vvoo(), 0.0));
    EXPECT_GT(scale, 0.1) << name;
    EXPECT_LT(max_difference(g2[1], g2[0]), 1e-13 * scale) << name;
    EXPECT_NE(0, std::memcmp(g2[0].data(), g2[1].data(), 8 * g2[0].size())) << name;  // the products moved
    if (std::string(name).find("CCSD") != std::string::npos) {
      EXPECT_LT(max_difference(g1[1], g1[0]), 1e-13 * std::max(1.0, scale)) << name;
    }
  }
}

}  // namespace
}  // namespace kelvane
