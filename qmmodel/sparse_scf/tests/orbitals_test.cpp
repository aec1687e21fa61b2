// The orbital functionals and solvers: the limits of the domain
// functional, its gradient and Hessian against finite differences (with the
// population centroid and the self-consistent centre, with and without
// pivots), the plain functional's Hessian, an orbital without weight in its
// domain, the solvers' prints, and the mixing forms.
#include "qmmodel/sparse_scf/orbitals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "linalg/diag.h"
#include "qmmodel/sparse_scf/domains.h"
#include "qmmodel/sparse_scf/support.h"
#include "qmmodel/sparse_scf/tests/sparse_scf_test_support.h"

namespace kelvane {
namespace {

std::vector<double> all_after(const std::string& out, const std::string& label) {
  std::vector<double> v;
  const std::regex re("(^|\\n)" + label + " *(-?[0-9.]+(e[-+][0-9]+)?)");
  for (std::sregex_iterator it(out.begin(), out.end(), re), end; it != end; ++it) v.push_back(std::stod((*it)[2]));
  return v;
}

// h normalised orbitals spread over neighbouring atoms, pivot positive.
std::vector<double> test_orbitals(const TestChain& c, int32_t h, std::vector<int32_t>* pivots) {
  std::vector<double> C(static_cast<size_t>(h) * c.n, 0.0);
  for (int32_t i = 0; i < h; ++i) {
    double* row = &C[static_cast<size_t>(i) * c.n];
    for (int32_t m = 0; m < c.n; ++m) row[m] = 0.1 * std::sin(1.3 * (i + 1) * (m + 2));
    row[(2 * i + 1) % c.n] += 0.9;
    double s = 0.0;
    for (int32_t m = 0; m < c.n; ++m) s += row[m] * row[m];
    for (int32_t m = 0; m < c.n; ++m) row[m] /= std::sqrt(s);
    if (pivots) pivots->push_back(static_cast<int32_t>(std::max_element(row, row + c.n, [](double a, double b) {
                                    return std::fabs(a) < std::fabs(b);
                                  }) - row));
  }
  return C;
}

// Omega = a sum of the eigenvalues and a zero gradient for eigenvectors of
// F whose atoms all have weight 1; with the radius beyond the molecule the
// functional is the plain sum over the normalised orbitals.
TEST(QmDomainFunctional, Limits) {
  sparse_scf_test_pool();
  const TestChain chain(3, 2, 1.8);
  const int32_t n = chain.n;
  const std::vector<double> F = sparse_scf_test_matrix(chain);
  std::vector<double> A(F), V(n * n), e(n), G(n * n);
  la_diagonalize(A.data(), V.data(), e.data(), n);
  double omega = 0.0;
  qm_eval_domain_functional(&omega, G.data(), F.data(), V.data(), nullptr, chain.xyz.data(), chain.offsets.data(),
                            nullptr, 100.0, 1.0, 0.7, 1.0, 3.0, 0.5, n, n, chain.natom);
  double sum = 0.0;
  for (double v : e) sum += v;
  EXPECT_NEAR(omega, 0.7 * sum, 1e-12);
  for (double g : G) EXPECT_NEAR(g, 0.0, 1e-12);
  // Scaled, non-orthogonal orbitals: the pair terms over the normalised rows.
  std::vector<double> C = test_orbitals(chain, 3, nullptr);
  for (int32_t m = 0; m < n; ++m) C[m] *= 1.7;
  qm_eval_domain_functional(&omega, G.data(), F.data(), C.data(), nullptr, chain.xyz.data(), chain.offsets.data(),
                            nullptr, 100.0, 1.0, 0.7, 1.2, 3.0, 0.5, n, 3, chain.natom);
  std::vector<double> U(C);
  for (int32_t i = 0; i < 3; ++i) {
    double s = 0.0;
    for (int32_t m = 0; m < n; ++m) s += U[i * n + m] * U[i * n + m];
    for (int32_t m = 0; m < n; ++m) U[i * n + m] /= std::sqrt(s);
  }
  auto fock = [&](int32_t i, int32_t j) {
    double s = 0.0;
    for (int32_t r = 0; r < n; ++r)
      for (int32_t c = 0; c < n; ++c) s += U[i * n + r] * F[qm_packed_index(r, c)] * U[j * n + c];
    return s;
  };
  auto overlap = [&](int32_t i, int32_t j) {
    double s = 0.0;
    for (int32_t r = 0; r < n; ++r) s += U[i * n + r] * U[j * n + r];
    return s;
  };
  double expect = 0.0;
  for (int32_t i = 0; i < 3; ++i) {
    expect += 0.7 * fock(i, i);
    for (int32_t j = 0; j < i; ++j) expect += 0.6 * fock(i, j) * fock(i, j) + 1.5 * overlap(i, j) * overlap(i, j);
  }
  EXPECT_NEAR(omega, expect, 1e-12);
}

// The printed checks of the gradient (max < 1e-6) and of the Hessian (max <
// 1e-5) on domains whose weights switch, for the four forms.
TEST(QmDomainFunctional, DerivativeChecks) {
  sparse_scf_test_pool();
  const TestChain chain(4, 2, 1.6);
  const int32_t n = chain.n, h = 3;
  const std::vector<double> F = sparse_scf_test_matrix(chain);
  std::vector<int32_t> pivots;
  std::vector<double> C = test_orbitals(chain, h, &pivots);
  for (const bool with_centres : {false, true})
    for (const bool with_pivots : {false, true}) {
      std::vector<double> centres(3 * h, 0.0);
      for (int32_t i = 0; i < h; ++i) {
        double w[8];
        QmDomainArrays a;
        a.weights = w;
        sparse_scf_capture([&] {
          qm_compute_orbital_domains(a, &C[i * n], &centres[3 * i], chain.xyz.data(), chain.offsets.data(), 3.5, 2.0,
                                     chain.natom, 1);
        });
      }
      double* slots = with_centres ? centres.data() : nullptr;
      const int32_t* k = with_pivots ? pivots.data() : nullptr;
      const std::vector<double> C0(C);
      double gradient = 1.0, hessian = 1.0;
      const std::string out = sparse_scf_capture([&] {
        gradient = qm_check_domain_gradient(F.data(), C.data(), slots, chain.xyz.data(), chain.offsets.data(), k, 3.5,
                                            2.0, 0.3, 1.0, 2.0, 0.5, n, h, chain.natom);
        hessian = qm_check_domain_hessian(F.data(), C.data(), slots, chain.xyz.data(), chain.offsets.data(), k, 3.5,
                                          2.0, 0.3, 1.0, 2.0, 0.5, n, h, chain.natom);
      });
      EXPECT_EQ(C, C0);  // every perturbed coefficient is restored
      EXPECT_LT(gradient, 1e-6) << with_centres << with_pivots;
      EXPECT_GT(gradient, 0.0);
      EXPECT_LT(hessian, 1e-5) << with_centres << with_pivots;
      EXPECT_TRUE(sparse_scf_finite_text(out));
      const std::vector<double> maxima = all_after(out, "max=");
      ASSERT_EQ(maxima.size(), 2u);
      EXPECT_LT(maxima[1], 1e-5);
    }
}

// The plain functional's Hessian columns against differences of its
// gradient, with pivots and with normalised rows; the column check of the
// domain functional through the same tool.
TEST(QmOrbitalFunctional, HessianColumns) {
  sparse_scf_test_pool();
  const TestChain chain(3, 2, 1.6);
  const int32_t n = chain.n, h = 3;
  const std::vector<double> F = sparse_scf_test_matrix(chain);
  std::vector<int32_t> pivots;
  std::vector<double> C = test_orbitals(chain, h, &pivots);
  for (int32_t m = 0; m < n; ++m) C[n + m] *= 1.3;  // an unnormalised row for the normalised form
  for (const int32_t mode : {0, 1})
    for (const bool with_pivots : {false, true}) {
      if (mode == 1 && !with_pivots) continue;
      if (with_pivots) C = test_orbitals(chain, h, nullptr);
      double columns = 1.0;
      const std::string out = sparse_scf_capture([&] {
        columns = qm_check_orbital_hessian_columns(F.data(), C.data(), nullptr, chain.xyz.data(), chain.offsets.data(),
                                                   with_pivots ? pivots.data() : nullptr, 0.4, 1.0, 2.0, 0.0625, 0.5,
                                                   3.0, 1.5, n, h, chain.natom, mode);
      });
      const std::vector<double> maxima = all_after(out, "max=");
      ASSERT_EQ(maxima.size(), 2u);
      EXPECT_LT(maxima[0], 1e-6) << mode << with_pivots;
      EXPECT_LT(columns, 1e-5) << mode << with_pivots;
      EXPECT_TRUE(sparse_scf_finite_text(out));
    }
  // The analysis tool: a symmetric Hessian.
  const std::string out = sparse_scf_capture([&] {
    qm_analyze_orbital_hessian(F.data(), C.data(), nullptr, chain.xyz.data(), chain.offsets.data(), pivots.data(), 0.4,
                               1.0, 2.0, 0.0625, 0.5, 3.0, 1.5, n, h, chain.natom, 0);
  });
  const std::vector<double> asymmetry = all_after(out, "asymm=");
  ASSERT_EQ(asymmetry.size(), 1u);
  EXPECT_LT(asymmetry[0], 1e-12);
  EXPECT_EQ(all_after(out, "h=").size(), static_cast<size_t>(n * h));
}

// An orbital whose centre has no atom of positive weight is reported and
// left out; the value and gradient stay finite.
TEST(QmDomainFunctional, OrbitalWithoutWeightInItsDomain) {
  sparse_scf_test_pool();
  const TestChain chain(3, 2, 1.8);
  const int32_t n = chain.n, h = 2;
  const std::vector<double> F = sparse_scf_test_matrix(chain);
  std::vector<double> C = test_orbitals(chain, h, nullptr), G(n * h), O(n * h), N(n * h, 0.3);
  std::vector<double> centres = {0.0, 0.0, 0.0, 500.0, 500.0, 500.0};
  double omega = 0.0;
  const std::string out = sparse_scf_capture([&] {
    qm_eval_domain_functional(&omega, G.data(), F.data(), C.data(), centres.data(), chain.xyz.data(),
                              chain.offsets.data(), nullptr, 3.0, 1.0, 0.0, 1.0, 1.0, 0.5, n, h, chain.natom);
    qm_domain_orbital_functional_hessian(O.data(), F.data(), C.data(), N.data(), centres.data(), chain.xyz.data(),
                                         chain.offsets.data(), nullptr, 3.0, 1.0, 0.0, 1.0, 1.0, 0.5, n, h,
                                         chain.natom);
  });
  EXPECT_NE(out.find("orbital 2 has no weight in its domain"), std::string::npos) << out;
  EXPECT_EQ(out.find("orbital 1 has no weight"), std::string::npos);
  EXPECT_TRUE(std::isfinite(omega));
  for (int32_t m = 0; m < n * h; ++m) {
    EXPECT_TRUE(std::isfinite(G[m]));
    EXPECT_TRUE(std::isfinite(O[m]));
  }
  for (int32_t m = n; m < 2 * n; ++m) EXPECT_EQ(G[m], 0.0);
}

// The rotation test prints the sum of the Na lowest eigenvalues; without
// outer iterations the solver only normalises, pivots, prints and sorts.
TEST(QmOrbitalRotations, TestPathAndNoIteration) {
  sparse_scf_test_pool();
  const TestChain chain(2, 2, 1.8);
  const int32_t n = chain.n;
  const std::vector<double> F = sparse_scf_test_matrix(chain);
  std::vector<double> A(F), V(n * n), e(n);
  la_diagonalize(A.data(), V.data(), e.data(), n);
  for (const double radius : {0.0, 25.0}) {
    const double distance[2] = {radius, 1.0};
    const std::string out = sparse_scf_capture(
        [&] { qm_test_orbital_rotations(F.data(), chain.xyz.data(), chain.offsets.data(), distance, 2, chain.natom); });
    const std::vector<double> E = all_after(out, "E=");
    ASSERT_GE(E.size(), 3u);
    EXPECT_NEAR(E[0], e[0] + e[1], 1e-9);
    // The domain functional (no localisation term) ends near the band energy.
    if (radius > 0.0) {
      EXPECT_NEAR(E.back(), e[0] + e[1], 1e-6) << E.back();
    }
    EXPECT_TRUE(sparse_scf_finite_text(out));
  }
  std::vector<double> C = {3.0, 0.0, 0.0, 4.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, -2.0, 0.0, 1.0, 1.0, 1.0, 1.0};
  const double distance[2] = {0.0, 1.0};
  const std::string out = sparse_scf_capture([&] {
    qm_solve_orbital_rotations(C.data(), F.data(), chain.xyz.data(), distance, chain.offsets.data(), 1.0, 1.0, 8.0,
                               0.0, 0.5, 1e-8, 0, chain.natom, 0, 0);
  });
  EXPECT_EQ(out.find("E="), std::string::npos);
  EXPECT_NE(out.find("D:"), std::string::npos);
  std::vector<double> diagonal(n);
  for (int32_t i = 0; i < n; ++i) {
    double s = 0.0, f = 0.0;
    for (int32_t m = 0; m < n; ++m) s += C[i * n + m] * C[i * n + m];
    EXPECT_NEAR(s, 1.0, 1e-14);
    for (int32_t r = 0; r < n; ++r)
      for (int32_t c = 0; c < n; ++c) f += C[i * n + r] * F[qm_packed_index(r, c)] * C[i * n + c];
    diagonal[i] = f;
  }
  EXPECT_TRUE(std::is_sorted(diagonal.begin(), diagonal.end()));
  // More orbitals asked for than there are functions: all n of them.
  const std::string more = sparse_scf_capture([&] {
    qm_solve_orbital_rotations(C.data(), F.data(), chain.xyz.data(), distance, chain.offsets.data(), 1.0, 1.0, 8.0,
                               0.0, 0.5, 1e-8, n + 3, chain.natom, 0, 2);
  });
  EXPECT_TRUE(sparse_scf_finite_text(more));
  EXPECT_NE(more.find("E="), std::string::npos);
  // A positive mode keeps a self-consistent centre per orbital.
  const double domain[2] = {3.0, 1.0};
  const std::string centred = sparse_scf_capture([&] {
    qm_solve_orbital_rotations(C.data(), F.data(), chain.xyz.data(), domain, chain.offsets.data(), 1.0, 1.0, 8.0, 0.0,
                               0.5, 1e-8, 2, chain.natom, 1, 3);
  });
  EXPECT_TRUE(sparse_scf_finite_text(centred));
  EXPECT_NE(centred.find("it= 0: f="), std::string::npos);  // the centre searches
  EXPECT_EQ(all_after(centred, "E=").size(), 3u);
}

// The localized-orbital solver on a chain: finite prints, both checks at
// the solution within their bounds; a diagonal F whose domains cover every
// function's atom has a zero gradient and ends after iteration 0.
TEST(QmLocalizedOrbitals, SolverAndChecks) {
  sparse_scf_test_pool();
  const TestChain chain(3, 2, 1.8);
  const std::vector<double> F = sparse_scf_test_matrix(chain);
  std::string out = sparse_scf_capture(
      [&] { qm_solve_localized_orbitals(F.data(), chain.xyz.data(), chain.offsets.data(), 3.0, 1.0, 1.0, chain.natom); });
  EXPECT_TRUE(sparse_scf_finite_text(out));
  EXPECT_NE(out.find(" r= 3.000,1.000 p=1.000"), std::string::npos);
  EXPECT_NE(out.find("It=  1:"), std::string::npos);
  std::vector<double> maxima = all_after(out, "max=");
  ASSERT_EQ(maxima.size(), 2u);
  EXPECT_LT(maxima[0], 1e-6);
  EXPECT_LT(maxima[1], 1e-5);
  // At most 16 outer iterations; none follows iteration 15 with a line search.
  const size_t last = out.find("It= 15:");
  EXPECT_EQ(out.find("It= 16:"), std::string::npos);
  if (last != std::string::npos) {
    EXPECT_EQ(out.find("it=  0: F=", last), std::string::npos);
  }
  std::vector<double> diagonal(F.size(), 0.0);
  for (int32_t i = 0; i < chain.n; ++i) diagonal[qm_packed_index(i, i)] = -1.0 + 0.1 * i;
  out = sparse_scf_capture([&] {
    qm_solve_localized_orbitals(diagonal.data(), chain.xyz.data(), chain.offsets.data(), 3.0, 1.0, 1.0, chain.natom);
  });
  EXPECT_NE(out.find("It=  0:"), std::string::npos);
  EXPECT_EQ(out.find("It=  1:"), std::string::npos);
  EXPECT_EQ(out.find("it=  0: F="), std::string::npos);
  // A hard cut at radius 0 leaves every orbital without weight: each is
  // reported, nothing is divided by zero.
  out = sparse_scf_capture(
      [&] { qm_solve_localized_orbitals(F.data(), chain.xyz.data(), chain.offsets.data(), 0.0, 0.0, 1.0, chain.natom); });
  EXPECT_NE(out.find("orbital 1 has no weight in its domain"), std::string::npos);
  EXPECT_NE(out.find("orbital 6 has no coefficients left in its domain"), std::string::npos);
  EXPECT_TRUE(sparse_scf_finite_text(out));
  // The secant step: -xg/|h|, and with h = 0 the step limit downhill.
  EXPECT_DOUBLE_EQ(qm_secant_step(0.2, -0.5, 1.0), -0.4);
  EXPECT_DOUBLE_EQ(qm_secant_step(0.2, 0.0, 0.5), -0.125);
  EXPECT_DOUBLE_EQ(qm_secant_step(-0.2, 0.0, 0.5), 0.125);
}

// The mixing forms: q = 0 gives the domain functional at C0 (a = 0, b = 1);
// both checks agree; a diagonal q changes nothing; with two orbitals and no
// outside term the pair term and its derivatives are the linearised
// mixing functional's value, gradient and second differences.
TEST(QmOrbitalMixing, FormsAndPairTerms) {
  sparse_scf_test_pool();
  const TestChain chain(3, 2, 1.7);
  const int32_t n = chain.n;
  const std::vector<double> F = sparse_scf_test_matrix(chain);
  const std::vector<double> C0 = test_orbitals(chain, n, nullptr);
  std::vector<double> centres(3 * n, 0.0), gq(n * n), G(n * n);
  for (int32_t i = 0; i < n; ++i) {
    std::vector<double> w(n);
    QmDomainArrays a;
    a.weights = w.data();
    sparse_scf_capture([&] {
      qm_compute_orbital_domains(a, &C0[i * n], &centres[3 * i], chain.xyz.data(), chain.offsets.data(), 3.0, 1.5,
                                 chain.natom, 1);
    });
  }
  double omega = 0.0, direct = 0.0;
  qm_eval_mixing_functional(&omega, gq.data(), nullptr, F.data(), C0.data(), centres.data(), chain.xyz.data(),
                            chain.offsets.data(), 3.0, 1.5, 2.0, 0.5, n, chain.natom);
  qm_eval_domain_functional(&direct, G.data(), F.data(), C0.data(), centres.data(), chain.xyz.data(),
                            chain.offsets.data(), nullptr, 3.0, 1.5, 0.0, 1.0, 2.0, 0.5, n, n, chain.natom);
  EXPECT_NEAR(omega, direct, 1e-14);
  for (int32_t i = 0; i < n; ++i) EXPECT_EQ(gq[i * n + i], 0.0);
  double recomputed = 1.0;
  std::string out = sparse_scf_capture([&] {
    recomputed = qm_check_mixing_gradient(F.data(), C0.data(), centres.data(), chain.xyz.data(), chain.offsets.data(),
                                          3.0, 1.5, 2.0, 0.5, n, chain.natom);
  });
  EXPECT_LT(recomputed, 1e-6);
  EXPECT_TRUE(sparse_scf_finite_text(out));
  // Frozen domains of the first two orbitals.
  const int32_t h = 2;
  std::vector<double> w(h * n), Dw(3 * h * n), Dr(3 * h * n);
  for (int32_t i = 0; i < h; ++i)
    qm_compute_orbital_domains_first(&w[i * n], &Dw[3 * i * n], &Dr[3 * i * n], &C0[i * n], nullptr, chain.xyz.data(),
                                     chain.offsets.data(), 3.0, 1.5, chain.natom);
  double linear = 1.0;
  out = sparse_scf_capture(
      [&] { linear = qm_check_mixing_gradient_linear(F.data(), C0.data(), w.data(), Dw.data(), Dr.data(), 2.0, 0.5, n, h); });
  EXPECT_LT(linear, 1e-6);
  double f0 = 0.0, pairs = 0.0, fp = 0.0, fm = 0.0;
  std::vector<double> g2(h * h), first(h * h), second(h * h), q(h * h, 0.0), scratch(h * h);
  qm_eval_mixing_functional_linear(&f0, g2.data(), q.data(), F.data(), C0.data(), w.data(), Dw.data(), Dr.data(), 2.0,
                                   0.0, n, h);
  qm_eval_pair_mixing_terms(&pairs, first.data(), second.data(), F.data(), C0.data(), w.data(), Dw.data(), Dr.data(),
                            2.0, n, h);
  EXPECT_NEAR(pairs, f0, 1e-13);
  for (const int32_t at : {2, 1}) {  // (1, 0) the rotation, (0, 1) the symmetric mixing
    EXPECT_NEAR(first[at], g2[at], 1e-12) << at;
    q[at] = 1e-4;
    qm_eval_mixing_functional_linear(&fp, scratch.data(), q.data(), F.data(), C0.data(), w.data(), Dw.data(),
                                     Dr.data(), 2.0, 0.0, n, h);
    q[at] = -1e-4;
    qm_eval_mixing_functional_linear(&fm, scratch.data(), q.data(), F.data(), C0.data(), w.data(), Dw.data(),
                                     Dr.data(), 2.0, 0.0, n, h);
    q[at] = 0.0;
    EXPECT_NEAR(second[at], (fp - 2.0 * f0 + fm) / 1e-8, 1e-6) << at;
  }
  EXPECT_EQ(first[0], 0.0);
  EXPECT_EQ(second[3], 0.0);
  // Orthogonal, uncoupled masked orbitals: no pair term.
  const double Fd[3] = {-1.0, 0.0, -0.5}, Cd[4] = {1.0, 0.0, 0.0, 1.0}, w2[4] = {1, 1, 1, 1}, zero[12] = {};
  double p0 = 1.0, f1[4], s1[4];
  qm_eval_pair_mixing_terms(&p0, f1, s1, Fd, Cd, w2, zero, zero, 2.0, 2, 2);
  EXPECT_EQ(p0, 0.0);
  EXPECT_EQ(f1[2], 0.0);
  EXPECT_EQ(f1[1], 0.0);
  // A diagonal q changes nothing.
  std::vector<double> Cm(C0), qd(n * n, 0.0);
  for (int32_t i = 0; i < n; ++i) qd[i * n + i] = 0.7;
  qm_apply_orbital_mixing(Cm.data(), qd.data(), n, n);
  EXPECT_EQ(Cm, C0);
}

}  // namespace
}  // namespace kelvane
