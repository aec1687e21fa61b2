// Shared helpers of the fitted-Coulomb and three-centre kernel tests: the
// pool, closed forms of Gaussian Coulomb integrals over s functions, and
// hand-built atoms.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "integrals/one_electron/tests/basis_builder.h"
#include "integrals/two_electron/fit_one_centre.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "integrals/two_electron/three_centre.h"
#include "molecule/basis.h"
#include "runtime/runtime.h"

namespace kelvane::fit_test {

using testing_basis::OwnedBasis;
using testing_basis::Shell;

// Creates the pool unless one with room exists already.
inline void ensure_pool() {
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  if (free_bytes < (int64_t{32} << 20)) mem_hook(nullptr, int64_t{256} << 20, 0);
}

inline int64_t pool_free() {
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  return free_bytes;
}

// Boys function F_0 by the error function.
inline double boys0(double T) { return T < 1e-14 ? 1.0 - T / 3.0 : 0.5 * std::sqrt(M_PI / T) * std::erf(std::sqrt(T)); }

// F_1 by the downward relation F_0 = 2T F_1 + exp(-T), with the series at small T.
inline double boys1(double T) { return T < 1e-3 ? 1.0 / 3.0 - T / 5.0 + T * T / 14.0 : (boys0(T) - std::exp(-T)) / (2 * T); }

inline double dist2(const double* a, const double* b) {
  const double x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
  return x * x + y * y + z * z;
}

// Coulomb integral of two unnormalised s Gaussians exp(-a|r-A|^2), exp(-b|r-B|^2).
inline double coulomb_ss(double a, const double* A, double b, const double* B) {
  return 2 * std::pow(M_PI, 2.5) / (a * b * std::sqrt(a + b)) * boys0(a * b / (a + b) * dist2(A, B));
}

// The same for the operator erfc(omega r)/r (omega2 = omega^2).
inline double coulomb_ss_erfc(double a, const double* A, double b, const double* B, double omega2) {
  const double mu = a * b / (a + b);
  const double mw = mu * omega2 / (mu + omega2);
  const double R2 = dist2(A, B);
  return 2 * std::pow(M_PI, 2.5) / (a * b * std::sqrt(a + b)) * (boys0(mu * R2) - std::sqrt(mw / mu) * boys0(mw * R2));
}

// Product of two s Gaussians: prefactor exp(-mu R^2), exponent p, centre P.
struct Product {
  double scale, p, P[3];
};
inline Product product(double a, const double* A, double b, const double* B) {
  Product q;
  q.p = a + b;
  q.scale = std::exp(-a * b / q.p * dist2(A, B));
  for (int k = 0; k < 3; ++k) q.P[k] = (a * A[k] + b * B[k]) / q.p;
  return q;
}

// Potential at C of exp(-a|r-A|^2): (2 pi / a) F_0(a |A-C|^2).
inline double potential_s(double a, const double* A, const double* C) { return 2 * M_PI / a * boys0(a * dist2(A, C)); }

// An atom: its basis block and centre.
struct Atom {
  std::unique_ptr<OwnedBasis> basis;
  double centre[3];
  const AtomBasis* b() const { return &basis->block; }
};

inline Atom make_atom(std::vector<Shell> shells, double x, double y, double z, bool normalise = true) {
  Atom a;
  a.basis = testing_basis::build(std::move(shells), normalise);
  a.centre[0] = x;
  a.centre[1] = y;
  a.centre[2] = z;
  return a;
}

// Small deterministic pseudo-random numbers in (-1, 1).
struct Lcg {
  uint64_t state = 12345;
  double next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) / static_cast<double>(1ULL << 52) - 1.0;
  }
};

// Central difference (f(x + h) - f(x - h)) / 2h of a vector function of the
// coordinate x, element by element; x is restored.
template <class F>
std::vector<double> central_difference(F&& f, double* x, double h) {
  *x += h;
  const std::vector<double> p = f();
  *x -= 2 * h;
  const std::vector<double> m = f();
  *x += h;
  std::vector<double> d(p.size());
  for (size_t e = 0; e < p.size(); ++e) d[e] = (p[e] - m[e]) / (2 * h);
  return d;
}

// Fixture: creates the pool and checks that every test gives back what it took.
class PoolBalancedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_pool();
    free_at_start = pool_free();
  }
  void TearDown() override { EXPECT_EQ(pool_free(), free_at_start) << "pool blocks left behind"; }
  int64_t free_at_start = 0;
};

// Orbital atoms with contracted s and p shells and a d shell, and a fitting
// atom with shells up to f (primitive 0.9 shared by an s and a p shell).
inline std::vector<Shell> orbital_a() {
  return {Shell{0, {2.5, 0.6}, {0.4, 0.7}}, Shell{1, {1.2, 0.4}, {0.5, 0.6}}, Shell{2, {0.9}, {1.0}}};
}
inline std::vector<Shell> orbital_b() {
  return {Shell{0, {1.7, 0.5}, {0.3, 0.8}}, Shell{1, {0.8}, {1.0}}, Shell{2, {1.3}, {1.0}}};
}
inline std::vector<Shell> fitting() {
  return {Shell{0, {3.0, 0.9}, {0.6, 0.5}}, Shell{0, {0.2}, {1.0}}, Shell{1, {0.9, 0.3}, {0.7, 0.4}},
          Shell{2, {1.1}, {1.0}}, Shell{3, {0.7}, {1.0}}};
}

// Shell-pair list of (la, lb) with its Hermite data: 1 vector per component
// pair, or 7 (product and centre derivatives) with derivs. Null when empty.
inline PrimitivePair* shell_pair_list(const Atom& a, const Atom& b, int la, int lb, bool derivs, int32_t* count) {
  PrimitivePair* pairs = nullptr;
  eri_shell_pair_primitives(&pairs, count, a.b(), b.b(), a.centre, b.centre, la, lb, derivs ? 1 : 0, derivs ? 7 : 1,
                            0.0);
  if (!pairs) return nullptr;
  if (derivs)
    eri_shell_pair_hermite_deriv(pairs, a.b(), b.b(), a.centre, b.centre, *count, la, lb);
  else
    eri_shell_pair_hermite(pairs, a.b(), b.b(), a.centre, b.centre, *count, la, lb);
  return pairs;
}

// Full tensor of the shell-triple kernel, blocks c < 7 (1 without
// derivatives): element (c, b, a, P) at ((c nfB + b) nfA + a) nfP + P.
inline std::vector<double> tensor(const Atom& a, const Atom& b, const Atom& f, bool derivs, double threshold = 0.0) {
  const int nfA = a.b()->nfunc, nfB = b.b()->nfunc, nfP = f.b()->nfunc;
  const int nc = derivs ? 7 : 1;
  std::vector<double> out(static_cast<size_t>(nc) * nfA * nfB * nfP, 0.0);
  for (int lb = 0; lb <= b.b()->lmax; ++lb)
    for (int la = 0; la <= a.b()->lmax; ++la) {
      int32_t np = 0;
      PrimitivePair* pairs = shell_pair_list(a, b, la, lb, derivs, &np);
      if (!pairs) continue;
      for (int lP = 0; lP <= f.b()->lmax; ++lP) {
        PrimitivePair* fl = nullptr;
        int32_t nf = 0;
        eri_fit_shell_list(&fl, &nf, f.b(), f.centre, lP, 1);
        eri_fit_shell_hermite(fl, nf, f.b(), f.centre, lP);
        const int nsA = a.b()->shells_per_l[la], nsB = b.b()->shells_per_l[lb], nsP = f.b()->shells_per_l[lP];
        const int o = (2 * la + 1) * (2 * lb + 1) * (2 * lP + 1);
        std::vector<double> blk(static_cast<size_t>(nsA) * nsB * nsP * nc * o, -3.0);
        if (derivs)
          eri_three_centre_shell_triple_with_deriv(blk.data(), fl, pairs, f.b(), a.b(), b.b(), nf, np, lP, la, lb,
                                                   threshold);
        else
          eri_three_centre_shell_triple(blk.data(), fl, pairs, f.b(), a.b(), b.b(), nf, np, lP, la, lb, threshold);
        mem_release(fl);
        for (int kB = 0; kB < nsB; ++kB)
          for (int kA = 0; kA < nsA; ++kA)
            for (int kP = 0; kP < nsP; ++kP) {
              const int oA = a.b()->shell_offset[a.b()->first_shell_of_l[la] + kA];
              const int oB = b.b()->shell_offset[b.b()->first_shell_of_l[lb] + kB];
              const int oP = f.b()->shell_offset[f.b()->first_shell_of_l[lP] + kP];
              const double* src = blk.data() + static_cast<size_t>((kB * nsA + kA) * nsP + kP) * nc * o;
              for (int c = 0; c < nc; ++c)
                for (int mB = 0; mB <= 2 * lb; ++mB)
                  for (int mA = 0; mA <= 2 * la; ++mA)
                    for (int mP = 0; mP <= 2 * lP; ++mP)
                      out[((static_cast<size_t>(c) * nfB + oB + mB) * nfA + oA + mA) * nfP + oP + mP] =
                          src[c * o + (mB * (2 * la + 1) + mA) * (2 * lP + 1) + mP];
            }
      }
      mem_release(pairs);
    }
  return out;
}

}  // namespace kelvane::fit_test
