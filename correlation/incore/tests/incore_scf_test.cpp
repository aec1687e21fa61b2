// The in-core integral set-up and SCF: Coulomb and exchange builders against
// dense contractions, Hartree-Fock energies against published references,
// and the fitted path against the solver fed with the fitted supermatrix.
#include <algorithm>
#include <cmath>

#include "correlation/incore/tests/incore_test_support.h"

namespace kelvane::incore_test {
namespace {

// Dense J = 2 J(D), K = -K(D) (or J(Da+Db) for w = 1) from an integral function.
template <class Integral>
void dense_jk(const Integral& I, const std::vector<double>& D, int n, double w, std::vector<double>* J,
              std::vector<double>* K) {
  J->assign(tri(n), 0);
  K->assign(tri(n), 0);
  for (int p = 0; p < n; ++p)
    for (int q = 0; q <= p; ++q) {
      double j = 0, k = 0;
      for (int r = 0; r < n; ++r)
        for (int s = 0; s < n; ++s) {
          j += I(p, q, r, s) * packed(D, r, s);
          k += I(p, r, q, s) * packed(D, r, s);
        }
      (*J)[tri(p) + q] = w * j;
      (*K)[tri(p) + q] = -k;
    }
}

// The fitted contractions pass through the inverse metric of the STO-3G
// library's fitting set for water, whose eigenvalues span 1e-7 (vmin 9.4e-7,
// vmax 11): two orders of summation agree to about 1e-16 times that ratio
// relative to the size of the element (J reaches 19 here).
constexpr double kFitRounding = 1e-9;
double fit_tolerance(double reference) { return kFitRounding * std::max(1.0, std::fabs(reference)); }

std::vector<double> random_density(int n, unsigned seed) {
  std::vector<double> D = random_values(tri(n), seed);
  return D;
}

TEST(InCoreScf, ExactBuildersEqualDenseContractions) {
  System sys;
  sys.load(water(), shipped_library("sto-3g.bas"), false);
  const int n = sys.n;
  auto exact = [&](int p, int q, int r, int s) { return sys.g(p, q, r, s); };
  const std::vector<double> Da = random_density(n, 3), Db = random_density(n, 5);
  std::vector<double> J(tri(n)), K(tri(n)), Jr, Kr;
  icci_build_jk_restricted(J.data(), K.data(), Da.data(), sys.G.data(), n);
  dense_jk(exact, Da, n, 2.0, &Jr, &Kr);
  for (int64_t i = 0; i < tri(n); ++i) {
    EXPECT_NEAR(J[i], Jr[i], 1e-12);
    EXPECT_NEAR(K[i], Kr[i], 1e-12);
  }
  std::vector<double> Ka(tri(n)), Kb(tri(n)), Dt(tri(n)), Kbr;
  for (int64_t i = 0; i < tri(n); ++i) Dt[i] = Da[i] + Db[i];
  icci_build_jk_unrestricted(J.data(), Ka.data(), Kb.data(), Da.data(), Db.data(), sys.G.data(), n);
  dense_jk(exact, Dt, n, 1.0, &Jr, &Kr);
  std::vector<double> unused;
  dense_jk(exact, Da, n, 1.0, &unused, &Kr);
  dense_jk(exact, Db, n, 1.0, &unused, &Kbr);
  for (int64_t i = 0; i < tri(n); ++i) {
    EXPECT_NEAR(J[i], Jr[i], 1e-12);
    EXPECT_NEAR(Ka[i], Kr[i], 1e-12);
    EXPECT_NEAR(Kb[i], Kbr[i], 1e-12);
  }
}

TEST(InCoreScf, FittedBuildersEqualDenseFittedContractions) {
  System sys;
  sys.load(water(), shipped_library("sto-3g.bas"), true, false);
  const int n = sys.n, na = 5, nb = 3;
  auto fitted = [&](int p, int q, int r, int s) { return sys.gfit(p, q, r, s); };
  // Orthonormal orbitals: the core start, and for beta its rows backwards.
  std::vector<double> Ca = sys.start, Cb(sys.start.size());
  for (int i = 0; i < n; ++i)
    for (int x = 0; x < n; ++x) Cb[int64_t{i} * n + x] = Ca[int64_t{n - 1 - i} * n + x];
  std::vector<double> Da(tri(n)), Db(tri(n)), Dt(tri(n));
  icci_density(Da.data(), Ca.data(), n, na);
  icci_density(Db.data(), Cb.data(), n, nb);
  for (int64_t i = 0; i < tri(n); ++i) Dt[i] = Da[i] + Db[i];
  std::vector<double> J(tri(n)), K(tri(n)), Kb(tri(n)), Jr, Kr, Kbr, unused;
  const std::string out = printed([&] {
    icci_build_jk_ri_restricted(J.data(), K.data(), Ca.data(), sys.B.data(), sys.Vinv.data(), n, na, sys.nfit);
  });
  EXPECT_EQ(out.rfind("FK:\n", 0), 0u);
  dense_jk(fitted, Da, n, 2.0, &Jr, &Kr);
  for (int64_t i = 0; i < tri(n); ++i) {
    EXPECT_NEAR(J[i], Jr[i], fit_tolerance(Jr[i]));
    EXPECT_NEAR(K[i], Kr[i], fit_tolerance(Kr[i]));
  }
  // The silent form, whole or one half at a time: the same numbers bit for
  // bit, nothing printed, and a missing half left alone.
  std::vector<double> Js(tri(n), 9.0), Ks(tri(n), 9.0);
  EXPECT_EQ(printed([&] {
              icci_fit_jk_ri_restricted(Js.data(), nullptr, Ca.data(), sys.B.data(), sys.Vinv.data(), n, na,
                                        sys.nfit);
              icci_fit_jk_ri_restricted(nullptr, Ks.data(), Ca.data(), sys.B.data(), sys.Vinv.data(), n, na,
                                        sys.nfit);
            }),
            "");
  EXPECT_EQ(Js, J);
  EXPECT_EQ(Ks, K);
  icci_build_jk_ri_unrestricted(J.data(), K.data(), Kb.data(), Ca.data(), Cb.data(), sys.B.data(), sys.Vinv.data(),
                                n, na, nb, sys.nfit);
  dense_jk(fitted, Dt, n, 1.0, &Jr, &unused);
  dense_jk(fitted, Da, n, 1.0, &unused, &Kr);
  dense_jk(fitted, Db, n, 1.0, &unused, &Kbr);
  for (int64_t i = 0; i < tri(n); ++i) {
    EXPECT_NEAR(J[i], Jr[i], fit_tolerance(Jr[i]));
    EXPECT_NEAR(K[i], Kr[i], fit_tolerance(Kr[i]));
    EXPECT_NEAR(Kb[i], Kbr[i], fit_tolerance(Kbr[i]));
  }
}

struct Reference {
  std::vector<TestAtom> (*atoms)();
  const char* library;
  int na, nb, closed;
  double energy;
};

TEST(InCoreScf, HartreeFockEnergiesMatchReferences) {
  const Reference cases[] = {
      {water, "sto-3g.bas", 5, 5, 1, -74.942079928192},
      {water, "cc-pvdz.bas", 5, 5, 1, -75.989795819918},
      {hydroxyl, "sto-3g.bas", 5, 4, 0, -74.362611219084},
      {hydroxyl, "cc-pvdz.bas", 5, 4, 0, -75.393851764544},
      {hydrogen, "sto-3g.bas", 1, 1, 1, -1.116714325063},
  };
  for (const Reference& c : cases) {
    System sys;
    sys.load(c.atoms(), shipped_library(c.library), false);
    const System::Scf r = sys.scf(c.na, c.nb, c.closed, false);
    EXPECT_NEAR(r.E + sys.enuc, c.energy, 1e-8) << c.library << " " << c.na << " " << c.nb;
    EXPECT_EQ(r.out.find("warning"), std::string::npos);
    EXPECT_NE(r.out.find(" it.       energy       energy change    gradient     time"), std::string::npos);
    // Orbital energies ascending.
    for (int i = 1; i < sys.n; ++i) EXPECT_LE(r.ea[i - 1], r.ea[i]);
  }
}

TEST(InCoreScf, FittedScfEqualsExactSolverOnFittedSupermatrix) {
  System sys;
  sys.load(water(), shipped_library("cc-pvdz.bas"), true, true);
  const System::Scf ri = sys.scf(5, 5, 1, true);
  const std::vector<double> Gfit = sys.fitted_supermatrix();
  const System::Scf plain = sys.scf(5, 5, 1, false, Gfit.data());
  EXPECT_NEAR(ri.E, plain.E, 1e-9);
  for (int i = 0; i < sys.n; ++i) EXPECT_NEAR(ri.ea[i], plain.ea[i], 1e-9);
  EXPECT_NE(ri.out.find("EJ="), std::string::npos);
  // cc-pVDZ-JKFIT reproduces exact Hartree-Fock to 1e-4 Eh.
  const System::Scf exact = sys.scf(5, 5, 1, false);
  EXPECT_NEAR(ri.E + sys.enuc, -75.989795819918, 1e-4);
  EXPECT_NEAR(exact.E + sys.enuc, -75.989795819918, 1e-8);
  // Unrestricted fitted SCF: no exchange print, the same comparison.
  const System::Scf riu = sys.scf(5, 5, 0, true);
  EXPECT_EQ(riu.out.find("FK:"), std::string::npos);
  EXPECT_NEAR(riu.E, plain.E, 1e-9);
}

}  // namespace
}  // namespace kelvane::incore_test
