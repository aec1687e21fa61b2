// The spinor path's three steps on water STO-3G written as a spinor problem
// (every basis function with either spin, real integrals): from the RHF
// orbitals turned by random phases and a small unitary mix, the SCF by
// rotations returns to the RHF energy with orthonormal spinors; MP2 over all
// electrons equals the closed-shell second-order energy of the same
// orbitals, CISD the published all-electron value; fresh phases change
// nothing; with every spinor occupied the gradient is zero at once and the
// CISD total is the reference energy.
#include <complex>
#include <random>
#include <string>
#include <vector>

#include "correlation/incore/tests/incore_test_support.h"
#include "generated/sn/sn_spinor.h"

namespace kelvane {
namespace {

using incore_test::System;
using incore_test::tri;
using cd_sn_spinor_water = std::complex<double>;
using CVecSnSpinorWater = std::vector<cd_sn_spinor_water>;

// Peers' geometry (bohr) and their values for it: RHF and all-electron CISD.
constexpr double kRhf = -74.96292824649963;
constexpr double kCisd = -75.01170131547791;

std::vector<scf_test::TestAtom> peers_water() {
  return {{8, 0, 0, 0}, {1, 0, 1.430428809173, 1.107157044534}, {1, 0, -1.430428809173, 1.107157044534}};
}

double* DSnSpinorWater(CVecSnSpinorWater& v) { return reinterpret_cast<double*>(v.data()); }

struct SpinorWater {
  System sys;
  System::Scf rhf;
  int n = 0, N = 0;
  double enuc = 0.0;

  SpinorWater() {
    sys.load(peers_water(), scf_test::shipped_library("sto-3g.bas"), false);
    n = sys.n;
    N = 2 * n;
    enuc = sys.enuc;
    rhf = sys.scf(5, 5, 1, false);
    // Spinor functions p + n sigma; the integral (pq|rs) between functions
    // of one spin on each side.
    CVecSnSpinorWater S(static_cast<size_t>(N) * N), H(S.size()), V(S.size() * S.size());
    for (int P = 0; P < N; ++P)
      for (int Q = 0; Q < N; ++Q) {
        if (P / n != Q / n) continue;
        S[P * N + Q] = scf_test::packed(sys.S, P % n, Q % n);
        H[P * N + Q] = scf_test::packed(sys.H, P % n, Q % n);
      }
    const int64_t n1 = N, n2 = n1 * N, n3 = n2 * N;
    for (int P = 0; P < N; ++P)
      for (int Q = 0; Q < N; ++Q)
        for (int R = 0; R < N; ++R)
          for (int T = 0; T < N; ++T)
            if (P / n == Q / n && R / n == T / n) V[P + n1 * Q + n2 * R + n3 * T] = sys.g(P % n, Q % n, R % n, T % n);
    write("ci_Snn", S);
    write("ci_Hnn", H);
    write("ci_Vnnnn", V);
    rec_allocate("orb", 16 * n2);
  }
  static void write(const char* name, CVecSnSpinorWater& v) {
    rec_allocate(name, 16 * static_cast<int64_t>(v.size()));
    rec_write(name, 0, DSnSpinorWater(v), 16 * static_cast<int64_t>(v.size()));
  }
  // Spinor k is spatial orbital k / 2 with spin k % 2 (occupied first), each
  // times a random phase.
  CVecSnSpinorWater spinors(const std::vector<double>& C, unsigned seed) const {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(0.0, 6.283185307179586);
    CVecSnSpinorWater out(static_cast<size_t>(N) * N, 0.0);
    for (int k = 0; k < N; ++k) {
      const cd_sn_spinor_water phase = std::polar(1.0, u(gen));
      for (int p = 0; p < n; ++p) out[k * N + p + n * (k % 2)] = phase * C[(k / 2) * n + p];
    }
    return out;
  }
  CVecSnSpinorWater orbitals() const {
    CVecSnSpinorWater C(static_cast<size_t>(N) * N);
    rec_read("orb", 0, DSnSpinorWater(const_cast<CVecSnSpinorWater&>(C)), 16 * static_cast<int64_t>(C.size()));
    return C;
  }
  void set_orbitals(CVecSnSpinorWater C) { rec_write("orb", 0, DSnSpinorWater(C), 16 * static_cast<int64_t>(C.size())); }
  double complex_overlap_error(const CVecSnSpinorWater& C) const {
    double worst = 0.0;
    for (int r = 0; r < N; ++r)
      for (int c = 0; c < N; ++c) {
        cd_sn_spinor_water o = 0.0;
        for (int p = 0; p < N; ++p)
          for (int q = 0; q < N; ++q)
            if (p / n == q / n) o += C[r * N + p] * scf_test::packed(sys.S, p % n, q % n) * std::conj(C[c * N + q]);
        worst = std::max(worst, std::abs(o - (r == c ? 1.0 : 0.0)));
      }
    return worst;
  }
  // The closed-shell second-order energy of the RHF orbitals, their
  // energies the diagonal of the Fock matrix they give (as the spinor path
  // takes them).
  double closed_shell_mp2() const {
    const int no = 5, nv = n - no;
    const std::vector<double>& C = rhf.Ca;
    std::vector<double> e(n, 0.0);
    for (int k = 0; k < n; ++k)
      for (int p = 0; p < n; ++p)
        for (int q = 0; q < n; ++q) {
          double f = scf_test::packed(sys.H, p, q);
          for (int r = 0; r < n; ++r)
            for (int s = 0; s < n; ++s) {
              double d = 0.0;
              for (int i = 0; i < no; ++i) d += C[i * n + r] * C[i * n + s];
              f += d * (2.0 * sys.g(p, q, r, s) - sys.g(p, r, q, s));
            }
          e[k] += C[k * n + p] * f * C[k * n + q];
        }
    // (ia|jb) by four quarter transformations of the dense array.
    std::vector<double> g(static_cast<size_t>(n) * n * n * n), t(g.size());
    auto at = [&](int a, int b, int c, int d) { return ((static_cast<size_t>(a) * n + b) * n + c) * n + d; };
    for (int p = 0; p < n; ++p)
      for (int q = 0; q < n; ++q)
        for (int r = 0; r < n; ++r)
          for (int s = 0; s < n; ++s) g[at(p, q, r, s)] = sys.g(p, q, r, s);
    for (int step = 0; step < 4; ++step) {
      // Transform the first index and rotate it to the back.
      for (int x = 0; x < n; ++x)
        for (int q = 0; q < n; ++q)
          for (int r = 0; r < n; ++r)
            for (int s = 0; s < n; ++s) {
              double v = 0.0;
              for (int p = 0; p < n; ++p) v += C[x * n + p] * g[at(p, q, r, s)];
              t[at(q, r, s, x)] = v;
            }
      g.swap(t);
    }
    double e2 = 0.0;
    for (int i = 0; i < no; ++i)
      for (int j = 0; j < no; ++j)
        for (int a = no; a < no + nv; ++a)
          for (int b = no; b < no + nv; ++b) {
            const double iajb = g[at(i, a, j, b)], ibja = g[at(i, b, j, a)];
            e2 += iajb * (2.0 * iajb - ibja) / (e[i] + e[j] - e[a] - e[b]);
          }
    return e2;
  }
};

TEST(SpinorWater, RotationScfMp2AndCisdOfWaterSto3g) {
  SpinorWater w;
  ASSERT_NEAR(w.rhf.E + w.enuc, kRhf, 1e-9);
  const int N = w.N, nocc = 10;
  // Phases, then a small unitary mix of occupied and virtual spinors.
  CVecSnSpinorWater C = w.spinors(w.rhf.Ca, 5);
  std::mt19937 gen(6);
  std::uniform_real_distribution<double> u(-0.05, 0.05);
  CVecSnSpinorWater X(static_cast<size_t>(nocc) * (N - nocc));
  for (cd_sn_spinor_water& x : X) x = {u(gen), u(gen)};
  oo_rotate_orbital_pairs_complex(DSnSpinorWater(C), DSnSpinorWater(C) + 2 * nocc * N, DSnSpinorWater(X), N, nocc, N - nocc);
  w.set_orbitals(C);
  double e0 = w.enuc;
  const std::string scf = scf_test::printed(
      [&] { oo_spinor_scf_by_rotation("ci_Snn", "ci_Hnn", "ci_Vnnnn", "orb", &e0, nocc, N); });
  EXPECT_EQ(scf.find("warning"), std::string::npos) << scf;
  EXPECT_NEAR(e0, kRhf, 1e-10);
  EXPECT_LT(w.complex_overlap_error(w.orbitals()), 1e-12);
  // The rotation SCF stops at an orbital gradient of 1e-8, so its E2 follows
  // the closed-shell one to about that; the phased RHF spinors themselves
  // give it to rounding.
  const double mp2 = w.closed_shell_mp2();
  double ref = w.enuc, e2 = 0.0, total = 0.0;
  scf_test::printed([&] { oo_spinor_mp2("ci_Snn", "ci_Hnn", "ci_Vnnnn", "orb", &ref, &e2, 0, nocc, N); });
  EXPECT_NEAR(ref, kRhf, 1e-10);
  EXPECT_NEAR(e2, mp2, 1e-8);
  w.set_orbitals(w.spinors(w.rhf.Ca, 8));
  ref = w.enuc;
  scf_test::printed([&] { oo_spinor_mp2("ci_Snn", "ci_Hnn", "ci_Vnnnn", "orb", &ref, &e2, 0, nocc, N); });
  EXPECT_NEAR(e2, mp2, 1e-10);
  ref = w.enuc;
  scf_test::printed([&] { oo_spinor_cisd("ci_Snn", "ci_Hnn", "ci_Vnnnn", "orb", &ref, &total, 0, nocc, N); });
  EXPECT_NEAR(total, kCisd, 1e-8);
  // Fresh phases on the converged spinors: the same energies.
  CVecSnSpinorWater P = w.orbitals();
  std::uniform_real_distribution<double> angle(0.0, 6.283185307179586);
  for (int k = 0; k < N; ++k) {
    const cd_sn_spinor_water phase = std::polar(1.0, angle(gen));
    for (int p = 0; p < N; ++p) P[k * N + p] *= phase;
  }
  w.set_orbitals(P);
  double ref2 = w.enuc, e2b = 0.0, total2 = 0.0;
  scf_test::printed([&] { oo_spinor_mp2("ci_Snn", "ci_Hnn", "ci_Vnnnn", "orb", &ref2, &e2b, 0, nocc, N); });
  EXPECT_NEAR(e2b, e2, 1e-10);
  ref2 = w.enuc;
  scf_test::printed([&] { oo_spinor_cisd("ci_Snn", "ci_Hnn", "ci_Vnnnn", "orb", &ref2, &total2, 0, nocc, N); });
  EXPECT_NEAR(total2, total, 1e-10);
}

TEST(SpinorWater, EverySpinorOccupiedGivesNoCorrelation) {
  SpinorWater w;
  const int N = w.N;
  w.set_orbitals(w.spinors(w.rhf.Ca, 7));
  double e0 = w.enuc;
  const std::string scf =
      scf_test::printed([&] { oo_spinor_scf_by_rotation("ci_Snn", "ci_Hnn", "ci_Vnnnn", "orb", &e0, N, N); });
  EXPECT_NE(scf.find("iter= 0: E="), std::string::npos) << scf;
  EXPECT_NE(scf.find("g=0.00000000\n"), std::string::npos) << scf;
  EXPECT_EQ(scf.find("iter= 1:"), std::string::npos) << scf;
  double ref = w.enuc, total = 0.0;
  scf_test::printed([&] { oo_spinor_cisd("ci_Snn", "ci_Hnn", "ci_Vnnnn", "orb", &ref, &total, 0, N, N); });
  EXPECT_EQ(total, ref);
  EXPECT_NEAR(ref, e0, 1e-10);
}

}  // namespace
}  // namespace kelvane
