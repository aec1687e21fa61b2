// The orbital-optimised doubles residuals (CC0D, CC02) and the two-space
// CCD residuals on the integrals of water: zero amplitudes, the orbital
// gradient against index loops, the Fock-block form against the orbital
// energies, the refusal of CC0D without (vv|vv) integrals, and the
// two-space builders against the one-space CCD residual.
#include "correlation/residuals/tests/residual_test_support.h"
#include "correlation/tensor/algebra.h"

namespace kelvane {
namespace {

using namespace residual_test;

// Runs the residual builders on records filled from water integrals and checks what they write
// against index loops, closed forms or another builder. The fixture loads the "ci." records and
// the orbital counts before each test. A test then puts amplitudes into the records, calls a
// builder through a wrapper or directly, and reads the output records back. All state passes
// through these named records, and the wrappers write to the same gradient and doubles outputs by
// default. A result must therefore be fetched before the next builder runs.
class OrbitalRotating : public ::testing::Test {
 protected:
  void SetUp() override { s = load_water("6-31g.bas", 1, &reference); }
  void cc0d(const char* vvvv = "ci.Rvvvv") {
    cc_residual_cc0d("ci.Foo", "ci.Fvv", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo", vvvv,
                     "ci.Tvvoo", "ci.Gvo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qoooo", "ci.Qvvoo", s.No, s.Nv);
  }
  void cc02() {
    cc_residual_cc02("ci.eo", "ci.ev", "ci.Fvo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvvvo", "ci.Tvvoo", "ci.Gvo", "ci.Gvvoo",
                     s.No, s.Nv);
  }
  // The flag picks the record pair and also goes to the builder as its last argument, so the two
  // must change together: 1 passes the Fock blocks, 0 the orbital energies. G lets a caller send
  // the residual to another record and keep what ci.Gvvoo holds.
  void ccd(const char* G = "ci.Gvvoo", int fock = 1) {
    cc_residual_ccd(fock ? "ci.Foo" : "ci.eo", fock ? "ci.Fvv" : "ci.ev", "ci.Roooo", "ci.Rvvoo", "ci.Rvovo",
                    "ci.Rvvvv", "ci.Tvvoo", G, "ci.Qoo", "ci.Qvv", "ci.Qoooo", "ci.Qvvoo", s.No, s.Nv, fock);
  }
  Sizes s;
  double reference = 0;
};

TEST_F(OrbitalRotating, ZeroAmplitudesGiveTheFockBlockAndTheIntegrals) {
  const std::vector<double> K = pair_symmetrised(get("ci.Rvvoo", s.vvoo()), s.No, s.Nv);
  // A random block is used because the virtual-occupied Fock block vanishes in converged
  // Hartree-Fock orbitals, and a gradient of zeros would not show that F is passed through.
  const std::vector<double> F = random_singles(s, 0.1, 7);
  put("ci.Fvo", F);
  put("ci.Tvvoo", std::vector<double>(s.vvoo(), 0.0));
  cc0d();
  EXPECT_EQ(max_difference(get("ci.Gvo", s.vo()), F), 0.0);
  EXPECT_EQ(max_difference(get("ci.Gvvoo", s.vvoo()), K), 0.0);
  cc02();
  EXPECT_EQ(max_difference(get("ci.Gvo", s.vo()), F), 0.0);
  EXPECT_LT(max_difference(get("ci.Gvvoo", s.vvoo()), K), 1e-15);
}

TEST_F(OrbitalRotating, OrbitalGradientAndDoublesAgreeWithTheirDefinitions) {
  const int64_t No = s.No, Nv = s.Nv;
  const std::vector<double> F = random_singles(s, 0.1, 8), T = random_doubles(s, 0.05, 9);
  put("ci.Fvo", F);
  put("ci.Tvvoo", T);
  const std::vector<double> Rvooo = get("ci.Rvooo", Nv * No * No * No), Rvvvo = get("ci.Rvvvo", Nv * Nv * Nv * No);
  // The first index runs fastest. With Nv = 8 and No = 4, t(1,2,3,0) is element 1 + 8 * (2 + 8 *
  // 3) = 209.
  auto t = [&](int64_t a, int64_t b, int64_t i, int64_t j) { return T[a + Nv * (b + Nv * (i + No * j))]; };
  // Twice the amplitude minus the one with the virtuals exchanged; for a == b this is t itself.
  auto ts = [&](int64_t a, int64_t b, int64_t i, int64_t j) { return 2 * t(a, b, i, j) - t(b, a, i, j); };
  // Starts from F because the gradient at zero amplitudes is F; the loops add the terms linear in
  // T.
  std::vector<double> want(F);
  for (int64_t i = 0; i < No; ++i)
    for (int64_t a = 0; a < Nv; ++a) {
      double g = 0;
      for (int64_t j = 0; j < No; ++j)
        for (int64_t b = 0; b < Nv; ++b) {
          g += ts(a, b, i, j) * F[b + Nv * j];
          // Here i sits on the integral and a on the amplitude; in the virtual sum below it is the
          // other way round, and the sign is plus.
          for (int64_t k = 0; k < No; ++k) g -= Rvooo[b + Nv * (i + No * (j + No * k))] * ts(b, a, j, k);
          for (int64_t c = 0; c < Nv; ++c) g += Rvvvo[b + Nv * (c + Nv * (a + Nv * j))] * ts(b, c, i, j);
        }
      want[a + Nv * i] += g;
    }
  cc0d();
  // Both outputs are copied now, since ccd below writes its residual into the same ci.Gvvoo.
  const std::vector<double> G1 = get("ci.Gvo", s.vo()), G2 = get("ci.Gvvoo", s.vvoo());
  EXPECT_LT(max_difference(G1, want), 1e-13);
  // CC0D's doubles are the Fock-block CCD residual; in canonical orbitals
  // they equal the orbital-energy form.
  ccd("ci.Gvvoo", 0);
  EXPECT_LT(max_difference(G2, get("ci.Gvvoo", s.vvoo())), 1e-9);
  cc02();
  // Equality is exact, so CC0D and CC02 must form the gradient with the same arithmetic; another
  // summation order in just one of them could fail here.
  EXPECT_EQ(max_difference(get("ci.Gvo", s.vo()), G1), 0.0);
  const std::vector<double> eo = get("ci.eo", No), ev = get("ci.ev", Nv), K = get("ci.Rvvoo", s.vvoo());
  // CC02 doubles hold only the integrals and the orbital-energy term. With virtual energies 0.5
  // and 0.7, occupied ones -0.6 and -0.4 and t = 0.01, the added term is 2.2 * 0.01 = 0.022.
  std::vector<double> want2(K);
  for (int64_t j = 0; j < No; ++j)
    for (int64_t i = 0; i < No; ++i)
      for (int64_t b = 0; b < Nv; ++b)
        for (int64_t a = 0; a < Nv; ++a) want2[a + Nv * (b + Nv * (i + No * j))] += (ev[a] + ev[b] - eo[i] - eo[j]) * t(a, b, i, j);
  EXPECT_LT(max_difference(get("ci.Gvvoo", s.vvoo()), want2), 1e-14);
}

TEST_F(OrbitalRotating, Cc0dWithoutStoredLadderIntegralsStops) {
  put("ci.Tvvoo", std::vector<double>(s.vvoo(), 0.0));
  // Throwing from the hook turns the fatal stop into an exception the test can catch. The hook
  // outlives the test body, so it is reset below.
  run_fatal_stop_hook = [] { throw 1; };
  testing::internal::CaptureStdout();
  EXPECT_ANY_THROW(cc0d(nullptr));
  EXPECT_ANY_THROW(cc0d("ci.Rvvvv.none"));
  const std::string out = testing::internal::GetCapturedStdout();
  run_fatal_stop_hook = nullptr;
  EXPECT_NE(out.find("CC0D needs the stored (vv|vv) integrals"), std::string::npos) << out;
}

// ------------------------------------------------------------ two spaces
// Outer records as copies of the inner ones (inner = outer space).
void copy_record(const char* to, const char* from, int64_t n, int32_t No, int32_t Nv) {
  // The record is sized from No and Nv but n doubles are copied, so n must equal Nv * Nv * No *
  // No.
  ten_size_record(to, Nv, Nv, No, No, 1);
  put(to, get(from, n));
}

TEST_F(OrbitalRotating, TwoSpaceBuildersWithEqualSpacesAreCcdMinusEnergyTerm) {
  const int64_t n = s.vvoo();
  const std::vector<double> T = random_doubles(s, 0.05, 11), Z = random_doubles(s, 0.05, 12);
  put("ci.Tvvoo", T);
  const double E = dot_sa(get("ci.Rvvoo", n), T, s);
  ccd("ci.Hvvoo");
  std::vector<double> want = get("ci.Hvvoo", n);
  // The two-space builders include -E T, which the one-space residual lacks, so it is subtracted
  // here.
  for (int64_t k = 0; k < n; ++k) want[k] -= E * T[k];
  // The outer copies must be made before ci.Tvvoo is zeroed below, as they take T from it.
  for (const char* r : {"ci.Tuuoo", "ci.TVVOO"}) copy_record(r, "ci.Tvvoo", n, s.No, s.Nv);
  for (const char* r : {"ci.Ruuoo", "ci.RVVOO"}) copy_record(r, "ci.Rvvoo", n, s.No, s.Nv);
  for (const char* r : {"ci.Guuoo", "ci.GVVOO"}) copy_record(r, "ci.Gvvoo", n, s.No, s.Nv);
  put("ci.Tvvoo", std::vector<double>(n, 0.0));  // rewritten from the outer record
  const std::string out = printed([&] {
    cc_residual_ccd_two_virtual_spaces("ci.Foo", "ci.Fvv", "ci.Ruuoo", "ci.Tuuoo", "ci.Guuoo", "ci.Roooo", "ci.Rvvoo",
                                       "ci.Rvovo", "ci.Rvvvv", "ci.Tvvoo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qoooo",
                                       "ci.Qvvoo", s.No, s.Nv, s.Nv);
    cc_residual_ccd_two_spaces("ci.Foo", "ci.Fvv", "ci.RVVOO", "ci.TVVOO", "ci.GVVOO", "ci.Roooo", "ci.Rvvoo",
                               "ci.Rvovo", "ci.Rvvvv", "ci.Tvvoo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qoooo",
                               "ci.Qvvoo", s.No, s.Nv, s.No, s.Nv);
  });
  EXPECT_LT(max_difference(get("ci.Guuoo", n), want), 1e-13);
  EXPECT_LT(max_difference(get("ci.GVVOO", n), want), 1e-13);
  char line[64];
  std::snprintf(line, sizeof line, "E(CCD)=%12.8lf\n", E);
  // Each of the two builders prints the energy once, and with equal spaces the two lines are
  // identical.
  EXPECT_EQ(out, std::string(line) + line);

  // The response: the transposed CCD Jacobian on Z with the right-hand
  // side (1 - <Z|T~>) Rvvoo, and -E Z.
  const std::vector<double> K = get("ci.Rvvoo", n);
  // T is put back explicitly so that the one-space reference does not depend on what the builders
  // above left in the record.
  put("ci.Tvvoo", T);
  put("ci.Zvvoo", Z);
  put("ci.Hvvoo", K);
  cc_residual_ccd_response("ci.Foo", "ci.Fvv", "ci.Roooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvv", "ci.Tvvoo", "ci.Zvvoo",
                           "ci.Hvvoo", "ci.Qoo", "ci.Qvv", "ci.Qoooo", "ci.Qvvoo", s.No, s.Nv, 1);
  want = get("ci.Hvvoo", n);
  // E is still the energy of T, not a value formed from Z.
  for (int64_t k = 0; k < n; ++k) want[k] -= E * Z[k];
  copy_record("ci.ZVVOO", "ci.Zvvoo", n, s.No, s.Nv);
  // With the inner Z zeroed, agreement shows that the builder takes Z from the outer record.
  put("ci.Zvvoo", std::vector<double>(n, 0.0));
  printed([&] {
    cc_residual_ccd_response_two_spaces("ci.Foo", "ci.Fvv", "ci.RVVOO", "ci.TVVOO", "ci.ZVVOO", "ci.GVVOO", "ci.Roooo",
                                        "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvv", "ci.Tvvoo", "ci.Zvvoo", "ci.Gvvoo",
                                        "ci.Qoo", "ci.Qvv", "ci.Qoooo", "ci.Qvvoo", s.No, s.Nv, s.No, s.Nv);
  });
  // The one-space result is symmetrised first, because the two-space output is compared in its
  // pair-symmetric form.
  EXPECT_LT(max_difference(get("ci.GVVOO", n), pair_symmetrised(want, s.No, s.Nv)), 1e-13);
}

TEST_F(OrbitalRotating, TwoVirtualSpacesKeepFirstOrderOutsideTheInnerCorner) {
  // Outer: all virtuals of water; inner: the first Nv - 3.  The larger
  // scratch records of the full space serve the inner space too.
  const int64_t No = s.No, NU = s.Nv, Nv = s.Nv - 3, n = s.vvoo(), m = Nv * Nv * No * No;
  const Sizes inner{0, 0, s.No, s.Nv - 3};
  const std::vector<double> T = random_doubles(s, 0.05, 13);
  for (const char* r : {"ci.Tuuoo", "ci.Guuoo"}) ten_size_record(r, NU, NU, No, No, 1);
  put("ci.Tuuoo", T);
  // The inner integrals: corners of the outer ones.
  for (const char* r : {"in.Rvvoo", "in.Rvovo", "in.T", "in.G", "in.H"}) ten_size_record(r, Nv, Nv, No, No, 1);
  ten_copy_vvoo_subblock("ci.Rvvoo", "in.Rvvoo", No, NU, No, Nv, 1);
  ten_copy_vvoo_subblock("ci.Rvovo", "in.Rvovo", No, NU, No, Nv, 1);
  {
    const std::vector<double> V = get("ci.Rvvvv", NU * NU * NU * NU);
    std::vector<double> v(Nv * Nv * Nv * Nv);
    // Reads with outer strides and writes with inner ones. For NU = 8 and Nv = 5, element
    // (0,1,0,0) moves from position 8 to 5.
    for (int64_t d = 0; d < Nv; ++d)
      for (int64_t c = 0; c < Nv; ++c)
        for (int64_t b = 0; b < Nv; ++b)
          for (int64_t a = 0; a < Nv; ++a) v[a + Nv * (b + Nv * (c + Nv * d))] = V[a + NU * (b + NU * (c + NU * d))];
    ten_size_record("in.Rvvvv", Nv, Nv, Nv, Nv, 1);
    put("in.Rvvvv", v);
  }
  printed([&] {
    // in.T has only been sized so far; the builder fills it with the inner corner of ci.Tuuoo,
    // which the last loop checks.
    cc_residual_ccd_two_virtual_spaces("ci.Foo", "ci.Fvv", "ci.Rvvoo", "ci.Tuuoo", "ci.Guuoo", "ci.Roooo", "in.Rvvoo",
                                       "in.Rvovo", "in.Rvvvv", "in.T", "in.G", "ci.Qoo", "ci.Qvv", "ci.Qoooo",
                                       "ci.Qvvoo", s.No, s.Nv - 3, s.Nv);
  });
  const std::vector<double> G = get("ci.Guuoo", n), K = get("ci.Rvvoo", n);
  const std::vector<double> eo = get("ci.eo", No), ev = get("ci.ev", NU);
  // Outside the corner: (ai|bj) + (e_a + e_b - e_i - e_j) T (canonical).
  double outside = 0;
  for (int64_t j = 0; j < No; ++j)
    for (int64_t i = 0; i < No; ++i)
      for (int64_t b = 0; b < NU; ++b)
        for (int64_t a = 0; a < NU; ++a) {
          // Pairs with just one virtual in the inner space count as outside: for Nv = 5, (4,6) is
          // tested here and (4,4) further down.
          if (a < Nv && b < Nv) continue;
          const int64_t p = a + NU * (b + NU * (i + No * j));
          outside = std::max(outside, std::fabs(G[p] - K[p] - (ev[a] + ev[b] - eo[i] - eo[j]) * T[p]));
        }
  EXPECT_LT(outside, 1e-9);
  // Inside: the inner CCD residual (orbital-energy form) minus E T.
  ten_size_record("ci.ei", Nv, 1, 0, 0, 1);
  // The inner space needs its own, shorter energy record, made of the first Nv virtual energies.
  put("ci.ei", std::vector<double>(ev.begin(), ev.begin() + Nv));
  cc_residual_ccd("ci.eo", "ci.ei", "ci.Roooo", "in.Rvvoo", "in.Rvovo", "in.Rvvvv", "in.T", "in.H", "ci.Qoo", "ci.Qvv",
                  "ci.Qoooo", "ci.Qvvoo", s.No, s.Nv - 3, 0);
  const std::vector<double> H = get("in.H", m), t = get("in.T", m);
  // The energy in the -E T term comes from the inner corner alone, hence the inner sizes.
  const double E = dot_sa(get("in.Rvvoo", m), t, inner);
  double inside = 0;
  for (int64_t j = 0; j < No; ++j)
    for (int64_t i = 0; i < No; ++i)
      for (int64_t b = 0; b < Nv; ++b)
        for (int64_t a = 0; a < Nv; ++a) {
          // The same element in inner and outer strides: for Nv = 5, NU = 8, a = 1, b = 2, i = j =
          // 0, p is 11 and q is 17.
          const int64_t p = a + Nv * (b + Nv * (i + No * j)), q = a + NU * (b + NU * (i + No * j));
          EXPECT_EQ(t[p], T[q]);
          inside = std::max(inside, std::fabs(G[q] - (H[p] - E * t[p])));
        }
  EXPECT_LT(inside, 1e-9);
}

}  // namespace
}  // namespace kelvane
