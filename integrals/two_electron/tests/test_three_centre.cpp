// Three-centre shell triples (P|ab) with their derivatives, and shell-pair
// potential integrals at a point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "integrals/two_electron/fit_one_centre.h"
#include "integrals/two_electron/four_component.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "integrals/two_electron/pair_potential.h"
#include "integrals/two_electron/three_centre.h"
#include "molecule/basis.h"
#include "test_fit_support.h"

namespace kelvane {
namespace {

using fit_test::Atom;
using fit_test::make_atom;
using fit_test::Shell;

using ThreeCentre = fit_test::PoolBalancedTest;
using fit_test::fitting;
using fit_test::orbital_a;
using fit_test::orbital_b;
using fit_test::tensor;

// The three centres differ in all three coordinates pairwise, so no component of a distance vector
// vanishes and no derivative is zero merely through the placement.
struct Geometry {
  double A[3] = {0.1, -0.2, 0.3};
  double B[3] = {0.9, 0.4, -0.5};
  double C[3] = {-0.4, 0.6, 0.2};
};

// d holds 7 blocks of n values: the values, then their derivatives with
// respect to A_x, A_y, A_z, B_x, B_y, B_z. Checks them, and minus their sum
// for the third centre C, against central differences of values().
template <class F>
void expect_centre_derivatives(const std::vector<double>& d, F&& values, double* A, double* B, double* C) {
  // Block 0 holds the values, blocks 1 to 3 the A derivatives and blocks 4 to 6 the B derivatives.
  // With n = 10, the B_y derivative of element 3 is d[(4 + 1) * 10 + 3] = d[53].
  const size_t n = d.size() / 7;
  for (int k = 0; k < 3; ++k) {
    // The difference is taken by moving the coordinate behind the pointer, so A, B and C must
    // point at the very doubles that values() reads. A pointer to a copy would give zero
    // differences.
    const std::vector<double> fa = fit_test::central_difference(values, A + k, 1e-4);
    const std::vector<double> fb = fit_test::central_difference(values, B + k, 1e-4);
    const std::vector<double> fc = fit_test::central_difference(values, C + k, 1e-4);
    for (size_t e = 0; e < n; ++e) {
      const double dA = d[(1 + k) * n + e], dB = d[(4 + k) * n + e];
      // The truncation error of a central difference grows with the square of the step, here 1e-8,
      // which is why this tolerance is far wider than the 1e-13 used between analytic results. The
      // form 1 + |f| makes it absolute for small elements and relative for large ones.
      EXPECT_NEAR(dA, fa[e], 2e-8 * (1 + std::fabs(fa[e]))) << k << " " << e;
      EXPECT_NEAR(dB, fb[e], 2e-8 * (1 + std::fabs(fb[e]))) << k << " " << e;
      // Moving all three centres together leaves the integral unchanged, so the derivative for C
      // is minus the sum of the other two and needs no block of its own.
      EXPECT_NEAR(-(dA + dB), fc[e], 2e-8 * (1 + std::fabs(fc[e]))) << k << " " << e;
    }
  }
}

TEST_F(ThreeCentre, SFunctionsMatchClosedForm) {
  Geometry g;
  Atom a = make_atom({Shell{0, {2.5, 0.6}, {0.4, 0.7}}}, g.A[0], g.A[1], g.A[2]);
  Atom b = make_atom({Shell{0, {1.7, 0.5}, {0.3, 0.8}}}, g.B[0], g.B[1], g.B[2]);
  // The two fitting shells use different primitives, so the coefficient matrix, with a row per
  // primitive and a column per shell, is tested beyond a single column.
  Atom f = make_atom({Shell{0, {3.0, 0.9}, {0.6, 0.5}}, Shell{0, {0.4}, {1.0}}}, g.C[0], g.C[1], g.C[2]);
  const std::vector<double> t = tensor(a, b, f, false);
  for (int P = 0; P < 2; ++P) {
    double ref = 0;
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j)
        for (int k = 0; k < f.b()->nprim; ++k) {
          // The fitting coefficient of primitive k in shell P is at k * 2 + P because this atom
          // has two shells; the orbital atoms have one shell, so their index is the primitive
          // alone.
          const double c = a.basis->coef[i] * b.basis->coef[j] * f.basis->coef[k * 2 + P];
          if (c == 0.0) continue;
          // The product of two s Gaussians is one s Gaussian at q.P with exponent q.p, which
          // reduces the three-centre integral to a two-centre Coulomb integral.
          const fit_test::Product q = fit_test::product(a.b()->exponents[i], g.A, b.b()->exponents[j], g.B);
          ref += c * q.scale * fit_test::coulomb_ss(q.p, q.P, f.b()->exponents[k], g.C);
        }
    EXPECT_NEAR(t[P], ref, 1e-13 * std::fabs(ref)) << P;
  }
  // A threshold above every record-pair estimate leaves the output cleared.
  const std::vector<double> none = tensor(a, b, f, false, 1e6);
  // The comparison is exact because the output is cleared before any record pair is screened, so
  // nothing is ever added to those zeros.
  for (double v : none) EXPECT_EQ(v, 0.0);
}

TEST_F(ThreeCentre, DerivativesMatchFiniteDifferencesAndTranslationalInvariance) {
  Geometry g;
  Atom a = make_atom(orbital_a(), g.A[0], g.A[1], g.A[2]);
  Atom b = make_atom(orbital_b(), g.B[0], g.B[1], g.B[2]);
  Atom f = make_atom(fitting(), g.C[0], g.C[1], g.C[2]);
  const std::vector<double> plain = tensor(a, b, f, false);
  const std::vector<double> d = tensor(a, b, f, true);
  const size_t n = plain.size();
  // The first n values of the derivative tensor have to reproduce the plain tensor, although the
  // two calls read differently laid out Hermite vectors.
  for (size_t e = 0; e < n; ++e) EXPECT_NEAR(d[e], plain[e], 1e-13 * (1 + std::fabs(plain[e])));
  // The lambda rebuilds the tensor from the atoms on each call, so it sees the centres while the
  // difference routine has them displaced.
  expect_centre_derivatives(d, [&] { return tensor(a, b, f, false); }, a.centre, b.centre, f.centre);
}

TEST_F(ThreeCentre, WeightedDerivativesContractTheDerivativeBlocks) {
  Geometry g;
  Atom a = make_atom(orbital_a(), g.A[0], g.A[1], g.A[2]);
  Atom b = make_atom(orbital_b(), g.B[0], g.B[1], g.B[2]);
  Atom f = make_atom(fitting(), g.C[0], g.C[1], g.C[2]);
  fit_test::Lcg rng;
  for (int lb = 0; lb <= 2; ++lb)
    for (int la = 0; la <= 2; ++la) {
      // This cycles the fitting momentum without a third loop: lb = 0 and lb = 2 give lP = 0, 1, 2
      // and lb = 1 gives 2, 3, 0, so the values 0 to 3 all occur.
      const int lP = (la + 2 * lb) % 4;
      int32_t np = 0;
      // The pair list is built with derivatives because both kernels below expect seven Hermite
      // vectors per pair component: the value and its six derivatives.
      PrimitivePair* pairs = fit_test::shell_pair_list(a, b, la, lb, true, &np);
      ASSERT_NE(pairs, nullptr);
      PrimitivePair* fl = nullptr;
      int32_t nf = 0;
      eri_fit_shell_list(&fl, &nf, f.b(), f.centre, lP, 1);
      eri_fit_shell_hermite(fl, nf, f.b(), f.centre, lP);
      const int o = (2 * la + 1) * (2 * lb + 1) * (2 * lP + 1);
      const int triples = a.b()->shells_per_l[la] * b.b()->shells_per_l[lb] * f.b()->shells_per_l[lP];
      // There is one weight for each value of each triple, and the reference blocks need seven
      // times as many doubles.
      std::vector<double> W(static_cast<size_t>(triples) * o), blocks(7 * W.size());
      for (double& w : W) w = rng.next();
      // This call and the two weighted ones share the fitting list. They change the signs of its
      // vectors while they run and restore them before returning, so the later calls start from
      // the same data.
      eri_three_centre_shell_triple_with_deriv(blocks.data(), fl, pairs, f.b(), a.b(), b.b(), nf, np, lP, la, lb,
                                               1e-14);
      double ref[6] = {0, 0, 0, 0, 0, 0};
      // Each triple has seven consecutive blocks, of which the first holds plain values and is
      // skipped. For t = 1 and c = 2 the block read is 7 + 1 + 2 = 10.
      for (int t = 0; t < triples; ++t)
        for (int c = 0; c < 6; ++c)
          for (int e = 0; e < o; ++e) ref[c] += W[t * o + e] * blocks[(7 * t + 1 + c) * o + e];
      double acc[6] = {0, 0, 0, 0, 0, 0};
      eri_three_centre_shell_triple_deriv(W.data(), acc, fl, pairs, f.b(), a.b(), b.b(), nf, np, lP, la, lb, 1e-14);
      for (int c = 0; c < 6; ++c) EXPECT_NEAR(acc[c], ref[c], 1e-12 * (1 + std::fabs(ref[c]))) << la << lb << c;
      // The accumulator is added to.
      eri_three_centre_shell_triple_deriv(W.data(), acc, fl, pairs, f.b(), a.b(), b.b(), nf, np, lP, la, lb, 1e-14);
      for (int c = 0; c < 6; ++c) EXPECT_NEAR(acc[c], 2 * ref[c], 1e-12 * (1 + std::fabs(ref[c])));
      mem_release(pairs);
    }
}

// Point potentials of every shell pair of two atoms: element (c, b, a) at (c nfB + b) nfA + a.
std::vector<double> point_matrix(const Atom& a, const Atom& b, const double* C, bool derivs, double threshold = 0.0) {
  // The result has nc matrices one after the other: the potential alone, or the potential followed
  // by its A and B derivatives in the order that expect_centre_derivatives reads.
  const int nfA = a.b()->nfunc, nfB = b.b()->nfunc;
  const int nc = derivs ? 7 : 1;
  std::vector<double> out(static_cast<size_t>(nc) * nfA * nfB, 0.0);
  for (int lb = 0; lb <= b.b()->lmax; ++lb)
    for (int la = 0; la <= a.b()->lmax; ++la) {
      int32_t np = 0;
      PrimitivePair* pairs = fit_test::shell_pair_list(a, b, la, lb, derivs, &np);
      // A null list means that there are no records for this pair of momenta; its elements keep
      // the zeros from the initial fill.
      if (!pairs) continue;
      const int nsA = a.b()->shells_per_l[la], nsB = b.b()->shells_per_l[lb];
      const int gsz = (2 * la + 1) * (2 * lb + 1);
      // The fill with -3.0 makes an element that the kernel fails to write stand out, where a zero
      // could pass for a small integral.
      std::vector<double> blk(static_cast<size_t>(nsA) * nsB * nc * gsz, -3.0);
      if (derivs)
        eri_shell_pair_point_potential_with_deriv(blk.data(), C, pairs, a.b(), b.b(), np, la, lb, threshold);
      else
        eri_shell_pair_point_potential(blk.data(), C, pairs, a.b(), b.b(), np, la, lb, threshold);
      mem_release(pairs);
      for (int kB = 0; kB < nsB; ++kB)
        for (int kA = 0; kA < nsA; ++kA) {
          const int oA = a.b()->shell_offset[a.b()->first_shell_of_l[la] + kA];
          const int oB = b.b()->shell_offset[b.b()->first_shell_of_l[lb] + kB];
          // In the kernel output the shell pair runs slowest, then the component, then b, and a
          // runs fastest. With nsA = 2, kB = 1, kA = 0, nc = 7 and a p-s block of 3 values,
          // component 4 starts at 2 * 7 * 3 + 4 * 3 = 54. The full matrix puts the component
          // outermost instead.
          for (int c = 0; c < nc; ++c)
            for (int mB = 0; mB <= 2 * lb; ++mB)
              for (int mA = 0; mA <= 2 * la; ++mA)
                out[(static_cast<size_t>(c) * nfB + oB + mB) * nfA + oA + mA] =
                    blk[(kB * nsA + kA) * nc * gsz + c * gsz + mB * (2 * la + 1) + mA];
        }
    }
  return out;
}

TEST_F(ThreeCentre, PointPotentialOfSFunctionsMatchesNuclearAttraction) {
  Geometry g;
  Atom a = make_atom({Shell{0, {2.5, 0.6}, {0.4, 0.7}}}, g.A[0], g.A[1], g.A[2]);
  Atom b = make_atom({Shell{0, {1.7, 0.5}, {0.3, 0.8}}}, g.B[0], g.B[1], g.B[2]);
  double ref = 0;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      const fit_test::Product q = fit_test::product(a.b()->exponents[i], g.A, b.b()->exponents[j], g.B);
      ref += a.basis->coef[i] * b.basis->coef[j] * q.scale * fit_test::potential_s(q.p, q.P, g.C);
    }
  // The coefficients are positive and so are the s-s potentials, so ref itself can scale the
  // tolerance without an absolute value.
  EXPECT_NEAR(point_matrix(a, b, g.C, false)[0], ref, 1e-13 * ref);
  // point_matrix fills its block with -3.0 before the call, so an exact 0.0 shows that a call with
  // all records screened still clears its output.
  EXPECT_EQ(point_matrix(a, b, g.C, false, 1e6)[0], 0.0);
}

TEST_F(ThreeCentre, PointPotentialDerivativesMatchFiniteDifferences) {
  Geometry g;
  Atom a = make_atom(orbital_a(), g.A[0], g.A[1], g.A[2]);
  Atom b = make_atom(orbital_b(), g.B[0], g.B[1], g.B[2]);
  const std::vector<double> v = point_matrix(a, b, g.C, false);
  const std::vector<double> d = point_matrix(a, b, g.C, true);
  const size_t n = v.size();
  for (size_t e = 0; e < n; ++e) EXPECT_NEAR(d[e], v[e], 1e-13 * (1 + std::fabs(v[e])));
  // Here the third centre is the point of the potential itself. The lambda captures g by reference
  // and therefore follows the displacements of g.C.
  expect_centre_derivatives(d, [&] { return point_matrix(a, b, g.C, false); }, a.centre, b.centre, g.C);
}

// Kinetically balanced point potentials from the record kernel, contracted
// with coefficients x (large) and y (small) per shell pair: element (b, a) at
// b nfA + a of the two matrices, each shell pair once.
struct DiracPointBlocks {
  // large and small are contracted here record by record, while wrapper holds what the shell-pair
  // routine returns, so the two paths can be compared element by element.
  std::vector<double> large, small, wrapper;
};
DiracPointBlocks dirac_point_matrices(const Atom& a, const Atom& b, const double* C) {
  const int nfA = a.b()->nfunc, nfB = b.b()->nfunc;
  DiracPointBlocks r;
  r.large.assign(static_cast<size_t>(nfA) * nfB, 0.0);
  r.small = r.large;
  r.wrapper = r.large;
  for (int lb = 0; lb <= b.b()->lmax; ++lb)
    for (int la = 0; la <= a.b()->lmax; ++la) {
      int32_t np = 0;
      PrimitivePair* pairs = nullptr;
      eri_shell_pair_primitives(&pairs, &np, a.b(), b.b(), a.centre, b.centre, la, lb, 2, 2, 0.0);
      if (!pairs) continue;
      eri_shell_pair_hermite_dirac(pairs, a.b(), b.b(), a.centre, b.centre, np, la, lb);
      const int nsA = a.b()->shells_per_l[la], nsB = b.b()->shells_per_l[lb];
      const int g = (2 * la + 1) * (2 * lb + 1);
      std::vector<double> wrapped(static_cast<size_t>(nsA) * nsB * g), L(g), S(g);
      eri_shell_pair_point_potential_dirac(wrapped.data(), C, pairs, a.b(), b.b(), np, la, lb, 0.0);
      for (int32_t rec = 0; rec < np; ++rec) {
        // A nonzero return means that the record was screened and L and S were not written. Going
        // on would add the blocks of the previous record a second time.
        if (eri_pair_record_point_potential_dirac(L.data(), S.data(), C, pairs + rec, g, 0.0)) continue;
        for (int kB = 0; kB < nsB; ++kB)
          for (int kA = 0; kA < nsA; ++kA) {
            const int sA = a.b()->first_shell_of_l[la] + kA, sB = b.b()->first_shell_of_l[lb] + kB;
            // Only the first coefficient set enters here, for the small block too. The ratio to
            // the second set is left to the caller, which accounts for it with the factor 0.09.
            const double x = a.b()->coef1[pairs[rec].primitive_a * a.b()->nshell + sA] *
                             b.b()->coef1[pairs[rec].primitive_b * b.b()->nshell + sB];
            const int oA = a.b()->shell_offset[sA], oB = b.b()->shell_offset[sB];
            for (int mB = 0; mB <= 2 * lb; ++mB)
              for (int mA = 0; mA <= 2 * la; ++mA) {
                const size_t e = static_cast<size_t>(oB + mB) * nfA + oA + mA;
                // Several primitive records contribute to the same shell pair, hence the sums; the
                // wrapper result further down is already contracted and is simply copied.
                r.large[e] += x * L[mB * (2 * la + 1) + mA];
                r.small[e] += x * S[mB * (2 * la + 1) + mA];
              }
          }
      }
      for (int kB = 0; kB < nsB; ++kB)
        for (int kA = 0; kA < nsA; ++kA) {
          const int oA = a.b()->shell_offset[a.b()->first_shell_of_l[la] + kA];
          const int oB = b.b()->shell_offset[b.b()->first_shell_of_l[lb] + kB];
          for (int mB = 0; mB <= 2 * lb; ++mB)
            for (int mA = 0; mA <= 2 * la; ++mA)
              r.wrapper[static_cast<size_t>(oB + mB) * nfA + oA + mA] =
                  wrapped[(kB * nsA + kA) * g + mB * (2 * la + 1) + mA];
        }
      mem_release(pairs);
    }
  return r;
}

// The record kernel of kinetically balanced pairs: its large block is the
// plain potential, its small block the potential of grad_A a . grad_B b, that
// is sum_k d2/dA_k dB_k of the plain potential (the operator does not move
// with the centres; mixed central differences); the wrapper adds
// c_a c_b large + c'_a c'_b small / 4 (here c' = 0.6 c, so 0.09 small).
TEST_F(ThreeCentre, KineticallyBalancedPointPotentialRecords) {
  Geometry g;
  Atom a = make_atom(orbital_a(), g.A[0], g.A[1], g.A[2]);
  Atom b = make_atom(orbital_b(), g.B[0], g.B[1], g.B[2]);
  // The basis blocks get raw pointers into these two vectors, so the vectors must stay alive and
  // keep their size for as long as a and b are used.
  std::vector<double> c2a(a.basis->coef), c2b(b.basis->coef);
  for (double& c : c2a) c *= 0.6;
  for (double& c : c2b) c *= 0.6;
  a.basis->block.coef2 = c2a.data();
  b.basis->block.coef2 = c2b.data();
  const DiracPointBlocks d = dirac_point_matrices(a, b, g.C);
  const std::vector<double> plain = point_matrix(a, b, g.C, false);
  const size_t n = plain.size();
  std::vector<double> mixed(n, 0.0);
  const double h = 2.5e-4;
  for (int k = 0; k < 3; ++k) {
    // f[sa][sb] holds the potentials with coordinate k of A moved by +h or -h according to sa, and
    // that of B according to sb.
    std::vector<double> f[2][2];
    for (int sa = 0; sa < 2; ++sa)
      for (int sb = 0; sb < 2; ++sb) {
        a.centre[k] += sa ? h : -h;
        b.centre[k] += sb ? h : -h;
        f[sa][sb] = point_matrix(a, b, g.C, false);
        // The shifts are undone before the next combination; otherwise the displacements would
        // pile up and the four points would no longer form a square around the starting geometry.
        a.centre[k] -= sa ? h : -h;
        b.centre[k] -= sb ? h : -h;
      }
    // The divisor is 4 h^2 = 2.5e-7, so rounding errors near 1e-16 grow to about 4e-10, still well
    // below the tolerance of 1e-6 used for the small block. Summing over k builds the scalar
    // product of the two gradients.
    for (size_t e = 0; e < n; ++e) mixed[e] += (f[1][1][e] - f[1][0][e] - f[0][1][e] + f[0][0][e]) / (4 * h * h);
  }
  double big = 0;
  for (double v : mixed) big = std::max(big, std::fabs(v));
  // If the reference were close to zero everywhere, the comparison of the small block would pass
  // without testing anything.
  ASSERT_GT(big, 0.1);
  for (size_t e = 0; e < n; ++e) {
    EXPECT_NEAR(d.large[e], plain[e], 1e-13 * (1 + std::fabs(plain[e]))) << e;
    EXPECT_NEAR(d.small[e], mixed[e], 1e-6 * (1 + std::fabs(mixed[e]))) << e;
    EXPECT_NEAR(d.wrapper[e], d.large[e] + 0.09 * d.small[e], 1e-13 * (1 + std::fabs(d.small[e]))) << e;
  }
  // a screened record writes neither block
  int32_t np = 0;
  PrimitivePair* pairs = nullptr;
  eri_shell_pair_primitives(&pairs, &np, a.b(), b.b(), a.centre, b.centre, 0, 0, 2, 2, 0.0);
  ASSERT_NE(pairs, nullptr);
  eri_shell_pair_hermite_dirac(pairs, a.b(), b.b(), a.centre, b.centre, np, 0, 0);
  // One value per block is enough because an s-s pair has a single component, which is also why 1
  // is passed as the block size.
  double L = -3.0, S = -3.0;
  EXPECT_EQ(eri_pair_record_point_potential_dirac(&L, &S, g.C, pairs, 1, 1e6), 1);
  EXPECT_EQ(L, -3.0);
  EXPECT_EQ(S, -3.0);
  mem_release(pairs);
}

}  // namespace
}  // namespace kelvane
