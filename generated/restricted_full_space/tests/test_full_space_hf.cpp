// Full-space Hartree-Fock on a model system (diagonally dominant core
// Hamiltonian, small integrals with the eight index symmetries, unit
// overlap): the open-shell gradient and Hessian against finite differences
// of the energy along orbital rotations, the symmetry of the Hessian, and
// both solvers converging from rotated start orbitals to the same energy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "generated/restricted_full_space/full_space_hf.h"
#include "generated/restricted_full_space/full_space_kernels.h"
#include "linalg/eigen.h"
#include "linalg/ortho.h"
#include "correlation/ci/tests/ci_test_support.h"
#include "generated/restricted_full_space/tests/full_space_test_model.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using full_space_test::make_model;
using full_space_test::Model;
using full_space_test::random_vec;
using full_space_test::Vec;

using ci_test::ensure_runtime;

int64_t rotation_size(int32_t N, int32_t Nd, int32_t Ns) {
  const int64_t Nv = N - Nd - Ns;
  return int64_t{Nd} * Ns + Nd * Nv + Ns * Nv;
}

// The electronic energy at C; G receives half the orbital gradient.
double energy_of(const Model& m, const Vec& C, int32_t Nd, int32_t Ns, Vec* G = nullptr) {
  const int32_t Nv = m.N - Nd - Ns;
  Vec g(rotation_size(m.N, Nd, Ns) + 1), F(static_cast<size_t>(m.N) * m.N * 3);
  double E = 0.0;
  oo_evaluate_open_shell_gradient(&E, g.data(), g.data() + Nd * Ns, g.data() + Nd * Ns + Nd * Nv, F.data(),
                                  F.data() + m.N * m.N, F.data() + 2 * m.N * m.N, m.H.data(), m.V.data(), C.data(),
                                  m.N, Nd, Ns);
  if (G != nullptr) *G = g;
  return E;
}

// C' = exp(A) C with the antisymmetric generator of the step X (blocks ds,
// dv, sv above the diagonal), by its Taylor series.
Vec rotated_full_space_hf(const Vec& C, const Vec& X, double t, int32_t N, int32_t Nd, int32_t Ns) {
  const int32_t Nv = N - Nd - Ns;
  Vec A(static_cast<size_t>(N) * N, 0.0);
  const double* x = X.data();
  auto put = [&](int32_t p0, int32_t q0, int32_t np, int32_t nq, const double* blk) {
    for (int32_t p = 0; p < np; ++p)
      for (int32_t q = 0; q < nq; ++q) {
        A[(p0 + p) * N + q0 + q] = t * blk[p * nq + q];
        A[(q0 + q) * N + p0 + p] = -t * blk[p * nq + q];
      }
  };
  put(0, Nd, Nd, Ns, x);
  put(0, Nd + Ns, Nd, Nv, x + Nd * Ns);
  put(Nd, Nd + Ns, Ns, Nv, x + Nd * Ns + Nd * Nv);
  Vec out = C, term = C;
  for (int32_t k = 1; k < 30; ++k) {
    Vec next(term.size(), 0.0);
    for (int32_t p = 0; p < N; ++p)
      for (int32_t q = 0; q < N; ++q)
        for (int32_t m = 0; m < N; ++m) next[p * N + m] += A[p * N + q] * term[q * N + m] / k;
    term = next;
    for (size_t e = 0; e < out.size(); ++e) out[e] += term[e];
  }
  return out;
}

struct ShellFullSpaceHf {
  int32_t N, Nd, Ns;
};
constexpr ShellFullSpaceHf kShellsFullSpaceHf[] = {{6, 2, 1}, {7, 2, 2}, {5, 1, 3}, {6, 3, 0}};

TEST(FullSpaceHf, OpenShellGradientAndHessianMatchTheEnergyAlongRotations) {
  ensure_runtime();
  for (const ShellFullSpaceHf& sh : kShellsFullSpaceHf) {
    const Model m = make_model(sh.N, 11);
    const int32_t Nv = sh.N - sh.Nd - sh.Ns;
    const int64_t nr = rotation_size(sh.N, sh.Nd, sh.Ns);
    Vec G;
    const double E0 = energy_of(m, m.C, sh.Nd, sh.Ns, &G);
    const Vec X1 = random_vec(nr, 12, 1.0), X2 = random_vec(nr, 13, 1.0);
    const double h = 1e-4;
    const double Ep = energy_of(m, rotated_full_space_hf(m.C, X1, h, sh.N, sh.Nd, sh.Ns), sh.Nd, sh.Ns);
    const double Em = energy_of(m, rotated_full_space_hf(m.C, X1, -h, sh.N, sh.Nd, sh.Ns), sh.Nd, sh.Ns);
    double gx = 0.0;
    for (int64_t k = 0; k < nr; ++k) gx += G[k] * X1[k];
    EXPECT_NEAR((Ep - Em) / (2 * h), 2.0 * gx, 1e-7 * (1.0 + std::fabs(gx))) << "N " << sh.N << " Nd " << sh.Nd << " Ns " << sh.Ns;

    auto hessian = [&](const Vec& X) {
      Vec HX(nr + 1, 0.0);
      const int64_t ds = int64_t{sh.Nd} * sh.Ns, dv = int64_t{sh.Nd} * Nv;
      oo_apply_open_shell_hessian(HX.data(), HX.data() + ds, HX.data() + ds + dv, X.data(), X.data() + ds,
                                  X.data() + ds + dv, m.H.data(), m.V.data(), m.C.data(), sh.N, sh.Nd, sh.Ns);
      return HX;
    };
    const Vec HX1 = hessian(X1), HX2 = hessian(X2);
    double xhx = 0.0, x1hx2 = 0.0, x2hx1 = 0.0;
    for (int64_t k = 0; k < nr; ++k) {
      xhx += X1[k] * HX1[k];
      x1hx2 += X1[k] * HX2[k];
      x2hx1 += X2[k] * HX1[k];
    }
    EXPECT_NEAR(x1hx2, x2hx1, 1e-12 * (1.0 + std::fabs(x1hx2))) << "N " << sh.N << " Ns " << sh.Ns;
    // E(t) = E + 2t g.X + t^2 X.HX: the second difference gives 2 X.HX.
    EXPECT_NEAR((Ep - 2.0 * E0 + Em) / (h * h), 2.0 * xhx, 1e-5 * (1.0 + std::fabs(xhx)))
        << "N " << sh.N << " Nd " << sh.Nd << " Ns " << sh.Ns;
  }
}

// Runs a solver on the model through the records it reads and writes.
struct Solved {
  double energy;
  Vec C, e;
};

Solved solve(const Model& m, int32_t Nd, int32_t Ns, bool open) {
  const int64_t n = m.N;
  rec_allocate("t_S", 8 * n * n);
  rec_allocate("t_H", 8 * n * n);
  rec_allocate("t_V", 8 * n * n * n * n);
  rec_allocate("t_C", 8 * n * n);
  rec_allocate("t_e", 8 * n);
  rec_write("t_S", 0, m.S.data(), 8 * n * n);
  rec_write("t_H", 0, m.H.data(), 8 * n * n);
  rec_write("t_V", 0, m.V.data(), 8 * n * n * n * n);
  rec_write("t_C", 0, m.C.data(), 8 * n * n);
  Solved s{0.0, Vec(n * n), Vec(n)};
  std::fflush(stdout);
  if (open)
    oo_solve_open_shell_hf("t_S", "t_H", "t_V", "t_C", "t_e", &s.energy, 0.25, m.N, Nd, Ns);
  else
    oo_solve_closed_shell_hf("t_S", "t_H", "t_V", "t_C", "t_e", &s.energy, 0.25, m.N, Nd);
  rec_read("t_C", 0, s.C.data(), 8 * n * n);
  rec_read("t_e", 0, s.e.data(), 8 * n);
  for (const char* name : {"t_e", "t_C", "t_V", "t_H", "t_S"}) rec_free(name);
  return s;
}

TEST(FullSpaceHf, SolversConvergeToAStationaryPointWithCanonicalOrbitals) {
  ensure_runtime();
  int64_t free_before = 0;
  mem_hook(&free_before, 0, 'm');
  for (const ShellFullSpaceHf& sh : kShellsFullSpaceHf) {
    const Model m = make_model(sh.N, 21);
    const Solved open = solve(m, sh.Nd, sh.Ns, true);
    Model again = m;
    again.C = open.C;
    // The written orbitals are stationary: the gradient vanishes and the
    // energy is that of the last iteration line.
    const int64_t nr = rotation_size(sh.N, sh.Nd, sh.Ns);
    Vec G;
    const double E = energy_of(m, open.C, sh.Nd, sh.Ns, &G);
    double g = 0.0;
    for (int64_t k = 0; k < nr; ++k) g += G[k] * G[k];
    EXPECT_LT(std::sqrt(g), 1e-9);
    EXPECT_NEAR(E + 0.25, open.energy, 1e-10);
    // Eigenvalues ascend within each space.
    for (int32_t k = 1; k < sh.Nd; ++k) EXPECT_LE(open.e[k - 1], open.e[k]);
    for (int32_t k = sh.Nd + sh.Ns + 1; k < sh.N; ++k) EXPECT_LE(open.e[k - 1], open.e[k]);
    if (sh.Ns == 0) {
      // Without singly occupied orbitals both solvers find the same RHF.
      const Solved closed = solve(m, sh.Nd, 0, false);
      EXPECT_NEAR(closed.energy, open.energy, 1e-10);
      const Solved restart = solve(again, sh.Nd, 0, false);
      EXPECT_NEAR(restart.energy, open.energy, 1e-10);
      for (int32_t k = 0; k < sh.N; ++k) EXPECT_NEAR(closed.e[k], open.e[k], 1e-8);
    }
  }
  int64_t free_after = 0;
  mem_hook(&free_after, 0, 'm');
  EXPECT_EQ(free_after, free_before);
}

// Started from the core-Hamiltonian orbitals (the eigenvectors of H on the
// unit overlap, lowest first), both solvers reach the energy they reach from
// the turned start orbitals, and the result is stationary.
TEST(FullSpaceHf, SolversConvergeFromCoreHamiltonianOrbitals) {
  ensure_runtime();
  for (const ShellFullSpaceHf& sh : kShellsFullSpaceHf) {
    const Model m = make_model(sh.N, 21);
    Model core = m;
    const int64_t n = sh.N;
    Vec packed(n * (n + 1) / 2), e(n);
    for (int64_t p = 0; p < n; ++p)
      for (int64_t q = 0; q <= p; ++q) packed[p * (p + 1) / 2 + q] = m.H[p * n + q];
    la_jacobi_eigen(packed.data(), core.C.data(), e.data(), sh.N, 0);
    const bool open = sh.Ns != 0;
    const Solved from_core = solve(core, sh.Nd, sh.Ns, open);
    const Solved from_turned = solve(m, sh.Nd, sh.Ns, open);
    EXPECT_NEAR(from_core.energy, from_turned.energy, 1e-10) << "N " << sh.N << " Nd " << sh.Nd << " Ns " << sh.Ns;
    Vec G;
    energy_of(m, from_core.C, sh.Nd, sh.Ns, &G);
    double g = 0.0;
    for (int64_t k = 0; k < rotation_size(sh.N, sh.Nd, sh.Ns); ++k) g += G[k] * G[k];
    EXPECT_LT(std::sqrt(g), 1e-8);  // the closed-shell solver stops at 1e-9 in its own norm
  }
}

}  // namespace
}  // namespace kelvane
