// The one-particle fit of the closed-shell excitation matrix: an exact
// one-particle form is recovered, a general one is fitted with zero
// gradient of the least-squares objective and no part along the common
// diagonal shift (trace hoo + trace hvv = 0), and the off-diagonal norm of
// the excitation matrix counts what it should. The orbital rotation of the
// blocks: one plane rotation gives the written two-orbital formulas, and
// random rotations leave the spectrum of the singlet excitation matrix and
// the traces of the Fock blocks unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "generated/drivers/hcis.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "linalg/eigen.h"
#include "generated/term_kernels/tests/test_generated_support.h"
#include "scf/tests/gradient_test_support.h"

namespace kelvane {
namespace {

using gradient_test::put;
using testing_support::printed;

// One-particle form of the fit: the excitation matrix is modelled as delta_ij hvv(a,b) - delta_ab
// hoo(i,j). The values are read back from printed text, so they carry only the printed digits.
struct Fit {
  std::vector<double> hoo, hvv;  // dense, symmetric
};

// The numbers printed after "Foo:" (packed hoo) and "Fvv:" (packed hvv).
Fit parse(const std::string& out, int no, int nv) {
  Fit f{std::vector<double>(no * no), std::vector<double>(nv * nv)};
  const size_t at_o = out.find("Foo:"), at_v = out.find("Fvv:");
  EXPECT_NE(at_o, std::string::npos);
  EXPECT_NE(at_v, std::string::npos);
  // The first stream ends where "Fvv:" begins, so the read of hoo cannot run on into the numbers
  // of hvv. This relies on "Foo:" being printed before "Fvv:".
  std::istringstream so(out.substr(at_o + 4, at_v - at_o - 4)), sv(out.substr(at_v + 4));
  auto read = [](std::istringstream& s, std::vector<double>& h, int n) {
    for (int r = 0; r < n; ++r)
      for (int c = 0; c <= r; ++c) {
        // Once the text runs out, the extraction leaves x untouched. A block printed too short
        // thus turns into NaN, which fails the later EXPECT_NEAR checks instead of passing as
        // zero.
        double x = NAN;
        s >> x;
        // The packed triangle is read row by row and mirrored, for example the numbers 1, 2, 3
        // become the dense block {1, 2, 2, 3} for n = 2.
        h[r * n + c] = h[c * n + r] = x;
      }
  };
  read(so, f.hoo, no);
  read(sv, f.hvv, nv);
  return f;
}

// Input blocks of the fit and of the rotation. The four-index arrays run with their first index
// fastest: rvovo is (v,o,v,o) and rvvoo is (v,v,o,o).
struct Integrals {
  int no, nv;
  std::vector<double> foo, fvv, rvovo, rvvoo;
  // Integral part of the excitation matrix, 2 Rvvoo(b,a,j,i) - Rvovo(b,i,a,j), without Fock terms.
  // With No=3, Nv=4 and i=1, j=2, a=3, b=0 it reads rvvoo[4*(3+4*5)] = rvvoo[92] and
  // rvovo[4*(1+3*11)] = rvovo[136].
  double x(int i, int j, int a, int b) const {
    return 2.0 * rvvoo[b + nv * (a + nv * (j + no * i))] - rvovo[b + nv * (i + no * (a + nv * j))];
  }
};

// Passes the blocks to gen_r_hcis as named records and gets the result from its output, since the
// call returns no arrays here.
Fit run_fit(const Integrals& in) {
  basis_test::ensure_runtime();
  const char* names[] = {"th_Foo", "th_Fvv", "th_Rvovo", "th_Rvvoo"};
  const std::vector<double>* data[] = {&in.foo, &in.fvv, &in.rvovo, &in.rvvoo};
  for (int k = 0; k < 4; ++k) {
    rec_allocate(names[k], 8 * static_cast<int64_t>(data[k]->size()));
    put(names[k], *data[k]);
  }
  // Measured after the four records are allocated and compared before they are freed, so a
  // difference can come only from the call itself.
  const int64_t free_before = gen_test::pool_query('m');
  const std::string out = printed([&] { gen_r_hcis(names[0], names[1], names[2], names[3], in.no, in.nv); });
  EXPECT_EQ(gen_test::pool_query('m'), free_before);
  for (int k = 3; k >= 0; --k) rec_free(names[k]);
  return parse(out, in.no, in.nv);
}

// Sum over all quadruples of (x - delta_ij hvv(a,b) + delta_ab hoo(i,j))^2.
double objective(const Integrals& in, const Fit& f) {
  double s = 0;
  for (int i = 0; i < in.no; ++i)
    for (int j = 0; j < in.no; ++j)
      for (int a = 0; a < in.nv; ++a)
        for (int b = 0; b < in.nv; ++b) {
          double d = in.x(i, j, a, b);
          // When i = j and a = b both corrections apply with opposite signs. Adding 0.1 to both
          // diagonals therefore leaves d unchanged, which is why the fit needs the trace condition
          // to be unique.
          if (i == j) d -= f.hvv[a * in.nv + b];
          if (a == b) d += f.hoo[i * in.no + j];
          s += d * d;
        }
  return s;
}

// Diagonal elements lie within 0.5 of `diagonal`, off-diagonal ones within 0.2 of zero. The
// generator is advanced, so successive calls give different blocks.
std::vector<double> symmetric(int n, double diagonal, std::mt19937& gen) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> h(n * n);
  for (int r = 0; r < n; ++r) {
    h[r * n + r] = diagonal + 0.5 * u(gen);
    for (int c = 0; c < r; ++c) h[r * n + c] = h[c * n + r] = 0.2 * u(gen);
  }
  return h;
}

Integrals zero_integrals(int no, int nv) {
  // The cast comes first so that the whole product is formed in size_t rather than int.
  const size_t m2 = static_cast<size_t>(no) * nv * no * nv;
  return {no, nv, std::vector<double>(no * no), std::vector<double>(nv * nv), std::vector<double>(m2),
          std::vector<double>(m2)};
}

double trace(const std::vector<double>& h, int n) {
  double t = 0;
  for (int r = 0; r < n; ++r) t += h[r * n + r];
  return t;
}

// Pairs of No and Nv, with No below, equal to and above Nv. For {1, 1} the matrix is the single
// number hvv - hoo, so the trace condition alone separates the two.
constexpr int kShapes[][2] = {{1, 1}, {3, 4}, {5, 2}, {2, 6}};

TEST(HcisFit, RecoversAnExactOneParticleForm) {
  for (const auto& s : kShapes) {
    const int no = s[0], nv = s[1];
    SCOPED_TRACE(testing::Message() << "No=" << no << " Nv=" << nv);
    std::mt19937 gen(17);
    std::vector<double> hoo = symmetric(no, -0.5, gen), hvv = symmetric(nv, 0.7, gen);
    // Remove the invisible common shift so that the fit is unique.
    const double shift = (trace(hoo, no) + trace(hvv, nv)) / (no + nv);
    // Both blocks lose the same amount. With No=3, Nv=4 and traces -1.4 and 2.8 the shift is 1.4/7
    // = 0.2, and the traces become -2.0 and 2.0, which sum to zero.
    for (int r = 0; r < no; ++r) hoo[r * no + r] -= shift;
    for (int r = 0; r < nv; ++r) hvv[r * nv + r] -= shift;
    Integrals in = zero_integrals(no, nv);
    // Rvovo(b,i,a,j) = -(delta_ij hvv(a,b) - delta_ab hoo(i,j)), Rvvoo = 0.
    for (int j = 0; j < no; ++j)
      for (int a = 0; a < nv; ++a)
        for (int i = 0; i < no; ++i)
          for (int b = 0; b < nv; ++b) {
            double f = 0;
            if (i == j) f += hvv[a * nv + b];
            if (a == b) f -= hoo[i * no + j];
            // The minus sign undoes the one in Integrals::x, so that x(i,j,a,b) equals f exactly
            // and the least-squares residual can reach zero.
            in.rvovo[b + nv * (i + no * (a + nv * j))] = -f;
          }
    const Fit fit = run_fit(in);
    for (int k = 0; k < no * no; ++k) EXPECT_NEAR(fit.hoo[k], hoo[k], 2e-8);
    for (int k = 0; k < nv * nv; ++k) EXPECT_NEAR(fit.hvv[k], hvv[k], 2e-8);
  }
}

TEST(HcisFit, GeneralIntegralsGiveTheTracelessLeastSquaresMinimum) {
  for (const auto& s : kShapes) {
    const int no = s[0], nv = s[1];
    SCOPED_TRACE(testing::Message() << "No=" << no << " Nv=" << nv);
    std::mt19937 gen(23);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Integrals in = zero_integrals(no, nv);
    // No symmetry is imposed on the integrals, so a symmetric one-particle form cannot reproduce
    // them in general and the minimum has a non-zero residual.
    for (double& x : in.rvovo) x = 0.3 * u(gen);
    for (double& x : in.rvvoo) x = 0.3 * u(gen);
    const Fit fit = run_fit(in);
    EXPECT_NEAR(trace(fit.hoo, no) + trace(fit.hvv, nv), 0.0, 1e-7);
    // Every symmetric parameter at a minimum: central differences of the
    // objective vanish to the printed precision.
    const double base = objective(in, fit), h = 1e-3;
    // Moves one parameter of the block chosen by the member pointer. The objective is quadratic in
    // it, so the central difference has no truncation error and h need not be tiny.
    auto probe = [&](std::vector<double> Fit::*part, int n, int r, int c) {
      Fit up = fit, down = fit;
      (up.*part)[r * n + c] += h, (down.*part)[r * n + c] -= h;
      // An off-diagonal parameter stands for two mirrored elements, which must move together. The
      // guard keeps a diagonal element from being stepped twice.
      if (r != c) (up.*part)[c * n + r] += h, (down.*part)[c * n + r] -= h;
      EXPECT_NEAR((objective(in, up) - objective(in, down)) / (2 * h), 0.0, 1e-6) << r << "," << c;
      // Each changed element enters at least one squared term, so the rise is at least h*h = 1e-6,
      // while a leftover slope of 1e-6 can take off only 1e-9.
      EXPECT_GE(objective(in, up), base);
    };
    for (int r = 0; r < no; ++r)
      for (int c = 0; c <= r; ++c) probe(&Fit::hoo, no, r, c);
    for (int r = 0; r < nv; ++r)
      for (int c = 0; c <= r; ++c) probe(&Fit::hvv, nv, r, c);
  }
}

TEST(HcisFit, OffDiagonalNormOfTheExcitationMatrix) {
  // No integrals: an off-diagonal Fvv element f appears for every i = j in
  // both orders, an off-diagonal Foo element g for every a = b.
  constexpr int no = 3, nv = 4;
  Integrals in = zero_integrals(no, nv);
  for (int r = 0; r < no; ++r) in.foo[r * no + r] = -1.0 - r;
  for (int r = 0; r < nv; ++r) in.fvv[r * nv + r] = 1.0 + r;
  // Starts at a value no sum of squares can have, so a call that writes nothing fails the check.
  double out = -1;
  gen_r_hcis_offdiagonal_norm(&out, in.foo.data(), in.fvv.data(), in.rvovo.data(), in.rvvoo.data(), no, nv);
  EXPECT_EQ(out, 0.0);
  in.fvv[1 * nv + 2] = in.fvv[2 * nv + 1] = 0.3;
  in.foo[0 * no + 2] = in.foo[2 * no + 0] = 0.2;
  gen_r_hcis_offdiagonal_norm(&out, in.foo.data(), in.fvv.data(), in.rvovo.data(), in.rvvoo.data(), no, nv);
  // The result is a sum of squares without a root, each symmetric pair counted once: 3 * 0.09 + 4
  // * 0.04 = 0.43. Counting both orders would give 0.86.
  EXPECT_NEAR(out, no * 0.3 * 0.3 + nv * 0.2 * 0.2, 1e-14);
  // The diagonal elements (i = j, a = b) never count.
  in.rvvoo[0] = 5.0;
  double again = -1;
  gen_r_hcis_offdiagonal_norm(&again, in.foo.data(), in.fvv.data(), in.rvovo.data(), in.rvvoo.data(), no, nv);
  EXPECT_EQ(again, out);
}

TEST(HcisRotation, OnePlaneRotationMixesTwoOrbitals) {
  basis_test::ensure_runtime();
  constexpr int no = 2, nv = 3;
  std::mt19937 gen(17);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  // The integrals are filled without permutation symmetry, so exchanged indices in the rotation
  // would show up as wrong elements.
  Integrals in = zero_integrals(no, nv);
  for (auto* x : {&in.rvovo, &in.rvvoo})
    for (double& y : *x) y = u(gen);
  for (int r = 0; r < no; ++r)
    for (int c = 0; c <= r; ++c) in.foo[r * no + c] = in.foo[c * no + r] = u(gen);
  for (int r = 0; r < nv; ++r)
    for (int c = 0; c <= r; ++c) in.fvv[r * nv + c] = in.fvv[c * nv + r] = u(gen);
  // The rotation works in place, so the expected values need a copy of the unrotated blocks.
  const Integrals before = in;
  const double theta = 0.4, c = std::cos(theta), s = std::sin(theta);
  // One angle per orbital pair, n(n-1)/2 of them: one for two occupied orbitals, three for three
  // virtual ones. Zero angles must leave the virtual space as it was.
  const double angles_o[1] = {theta}, angles_v[3] = {0.0, 0.0, 0.0};
  gen_r_hcis_rotate_blocks(in.foo.data(), in.fvv.data(), in.rvovo.data(), in.rvvoo.data(), angles_o, angles_v, no,
                           nv);
  // Occupied 0 becomes c phi_0 + s phi_1, occupied 1 becomes c phi_1 - s phi_0.
  const double U[2][2] = {{c, s}, {-s, c}};
  for (int p = 0; p < no; ++p)
    for (int q = 0; q < no; ++q) {
      // Both indices transform with U. For p = q = 0 this is c*c F(0,0) + 2 c s F(0,1) + s*s
      // F(1,1), and the cross term fixes the sign convention of the angle.
      double want = 0.0;
      for (int k = 0; k < no; ++k)
        for (int l = 0; l < no; ++l) want += U[p][k] * U[q][l] * before.foo[k * no + l];
      EXPECT_NEAR(in.foo[p * no + q], want, 1e-15);
    }
  for (size_t k = 0; k < in.fvv.size(); ++k) EXPECT_NEAR(in.fvv[k], before.fvv[k], 1e-15);
  for (int j = 0; j < no; ++j)
    for (int i = 0; i < no; ++i)
      for (int b = 0; b < nv; ++b)
        for (int a = 0; a < nv; ++a) {
          // Only the occupied indices i and j are transformed; a and b stay in place because the
          // virtual angles are zero.
          double vvoo = 0.0, vovo = 0.0;
          for (int k = 0; k < no; ++k)
            for (int l = 0; l < no; ++l) {
              vvoo += U[i][k] * U[j][l] * before.rvvoo[a + nv * (b + nv * (k + no * l))];
              vovo += U[i][k] * U[j][l] * before.rvovo[a + nv * (k + no * (b + nv * l))];
            }
          EXPECT_NEAR(in.rvvoo[a + nv * (b + nv * (i + no * j))], vvoo, 1e-14);
          EXPECT_NEAR(in.rvovo[a + nv * (i + no * (b + nv * j))], vovo, 1e-14);
        }
}

TEST(HcisRotation, RandomRotationsKeepTheExcitationSpectrum) {
  namespace bf = kelvane::block_fixture;
  bf::ensure_pool();
  const bf::SpinOrbitalSystem sys = bf::make_system(bf::Shape{3, 3, 4, 4}, 19, true, false);
  MoBlockSet b = bf::r_blocks(sys);
  const int no = b.no, nv = b.nv, m = no * nv;
  // Builds the packed triangle of the m by m matrix afresh on each call and returns its
  // eigenvalues, leaving the blocks untouched.
  auto spectrum = [&](const MoBlockSet& x) {
    std::vector<double> A(static_cast<size_t>(m) * (m + 1) / 2), V(static_cast<size_t>(m) * m), e(m);
    gk_r_cis_matrix(A.data(), x.foo.data(), x.fvv.data(), x.rvovo.data(), x.rvvoo.data(), no, nv, 0);
    la_eigen_symmetric(A.data(), V.data(), e.data(), m);
    return e;
  };
  auto trace = [](const std::vector<double>& f, int n) {
    double t = 0.0;
    // The step n + 1 walks down the diagonal, at 0, 5, 10 and 15 for n = 4.
    for (int k = 0; k < n; ++k) t += f[k * (n + 1)];
    return t;
  };
  // Spectrum and traces must be taken before the rotation, which overwrites the blocks.
  const std::vector<double> want = spectrum(b);
  const double to = trace(b.foo, no), tv = trace(b.fvv, nv);
  std::mt19937 gen(23);
  // Angles up to 1.5 rad, close to a quarter turn, mix the orbitals strongly, so a rotation
  // correct only to first order in the angle would fail.
  std::uniform_real_distribution<double> u(-1.5, 1.5);
  std::vector<double> ao(no * (no - 1) / 2), av(nv * (nv - 1) / 2);
  for (double& x : ao) x = u(gen);
  for (double& x : av) x = u(gen);
  const MoBlockSet before = b;
  gen_r_hcis_rotate_blocks(b.foo.data(), b.fvv.data(), b.rvovo.data(), b.rvvoo.data(), ao.data(), av.data(), no, nv);
  // Without this check a rotation that did nothing would pass the invariance tests below.
  EXPECT_GT(std::fabs(b.foo[1] - before.foo[1]), 1e-3);  // the blocks did change
  const std::vector<double> got = spectrum(b);
  // Rotating occupied and virtual orbitals among themselves is an orthogonal change of basis of
  // the excitation matrix, so its elements change but its eigenvalues do not. The comparison by
  // index needs both calls to return them in the same order.
  for (int k = 0; k < m; ++k) EXPECT_NEAR(got[k], want[k], 1e-12) << k;
  EXPECT_NEAR(trace(b.foo, no), to, 1e-13);
  EXPECT_NEAR(trace(b.fvv, nv), tv, 1e-13);
}

}  // namespace
}  // namespace kelvane
