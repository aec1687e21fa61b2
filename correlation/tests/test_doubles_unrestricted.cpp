// The spin-orbital doubles residual of the unrestricted path against the
// coupled-cluster doubles equations written term by term, on random
// integrals over spin orbitals of unequal alpha and beta counts.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "correlation/doubles.h"
#include "correlation/tests/doubles_test_support.h"

namespace kelvane {
namespace {

// Spin orbitals run alpha occupied, beta occupied, alpha virtual, beta virtual. Each has a spatial
// vector of its own, so alpha and beta orbitals differ in space as in an unrestricted reference.
struct SpinModel {
  int32_t noa, nob, nva, nvb, O, V, M;
  std::vector<double> eri;  // (pq|rs) over the M = O + V spatial vectors
  std::vector<int32_t> spin;
  // p and q belong to one electron, r and s to the other. Widening p first carries the whole index
  // into 64 bits.
  double g(int p, int q, int r, int s) const { return eri[((int64_t{p} * M + q) * M + r) * M + s]; }
};

SpinModel spin_model(int32_t noa, int32_t nob, int32_t nva, int32_t nvb, unsigned seed) {
  SpinModel m{noa, nob, nva, nvb, noa + nob, nva + nvb, noa + nob + nva + nvb, {}, {}};
  const int n = m.M;
  m.eri = doubles_random_eri(n, seed);
  // Counts of 3, 2, 2, 3 give the labels 0 0 0 1 1 for the occupied and 0 0 1 1 1 for the virtual
  // orbitals.
  for (int p = 0; p < n; ++p)
    m.spin.push_back(p < noa ? 0 : p < m.O ? 1 : p < m.O + nva ? 0 : 1);
  return m;
}

// Integrals are copied whatever the spins of their orbitals; the labels so and sv travel with
// them, and the residual has to apply the spin selection itself.
SpinDoublesIntegrals spin_integrals(const SpinModel& m) {
  SpinDoublesIntegrals I;
  const int O = m.O, V = m.V, ov = O * V;
  I.O = O;
  I.V = V;
  for (int p = 0; p < O; ++p) I.so.push_back(m.spin[p]);
  for (int a = 0; a < V; ++a) I.sv.push_back(m.spin[O + a]);
  I.K.resize(ov * ov);
  I.Oo.resize(O * O * O * O);
  I.Jm.resize(O * O * V * V);
  for (int i = 0; i < O; ++i)
    for (int a = 0; a < V; ++a)
      for (int j = 0; j < O; ++j)
        for (int b = 0; b < V; ++b) {
          I.K[(i * V + a) * ov + j * V + b] = m.g(i, O + a, j, O + b);
          // Jm stores b before a, so element (i, j, b, a) holds (ij|ba), whereas K keeps the order
          // i, a, j, b.
          I.Jm[((i * O + j) * V + b) * V + a] = m.g(i, j, O + b, O + a);
        }
  for (int p = 0; p < O; ++p)
    for (int q = 0; q < O; ++q)
      for (int r = 0; r < O; ++r)
        for (int s = 0; s < O; ++s) I.Oo[((p * O + q) * O + r) * O + s] = m.g(p, q, r, s);
  return I;
}

TEST(DoublesUnrestricted, SpinResidualEqualsTheEquationsTermByTerm) {
  const SpinModel m = spin_model(3, 2, 2, 3, 17);
  const int O = m.O, V = m.V;
  const int64_t nt = int64_t{O} * O * V * V;
  // With O = V = 5, at(1, 0, 2, 3) = ((1 * 5 + 0) * 5 + 2) * 5 + 3 = 138.
  auto at = [&](int i, int j, int a, int b) { return ((int64_t{i} * O + j) * V + a) * V + b; };
  // <pq||rs> over all M spin orbitals (occupied 0..O-1, virtual O..M-1)
  auto A = [&](int p, int q, int r, int s) {
    // For p, r alpha and q, s beta just the direct part (pr|qs) survives; for four equal spins
    // both parts do and the exchange is subtracted.
    double v = 0;
    if (m.spin[p] == m.spin[r] && m.spin[q] == m.spin[s]) v += m.g(p, r, q, s);
    if (m.spin[p] == m.spin[s] && m.spin[q] == m.spin[r]) v -= m.g(p, s, q, r);
    return v;
  };
  // random amplitudes, antisymmetric and spin conserving
  std::mt19937 rng(23);
  std::uniform_real_distribution<double> u(-0.2, 0.2);
  std::vector<double> t(nt, 0.0);
  // Visiting j < i and b < a and writing the four signed copies makes t antisymmetric by
  // construction; entries with i == j or a == b keep the zero of the initial fill.
  for (int i = 0; i < O; ++i)
    for (int j = 0; j < i; ++j)
      for (int a = 0; a < V; ++a)
        for (int b = 0; b < a; ++b) {
          const int si = m.spin[i], sj = m.spin[j], sa = m.spin[O + a], sb = m.spin[O + b];
          // The sum of the 0/1 labels identifies the spin pair: alpha with beta gives 1, which
          // admits virtual pairs of opposite spins in either order.
          if (si + sj != sa + sb) continue;
          if (!((si == sa && sj == sb) || (si == sb && sj == sa))) continue;
          const double x = u(rng);
          t[at(i, j, a, b)] = x;
          t[at(j, i, a, b)] = -x;
          t[at(i, j, b, a)] = -x;
          t[at(j, i, b, a)] = x;
        }
  std::vector<double> eo(O), ev(V);
  // Occupied energies run from -1.0 to -0.48 and virtual ones from 0.4 to 1.08. They need not fit
  // the integrals, because the residual is compared as an algebraic expression, not solved.
  for (int i = 0; i < O; ++i) eo[i] = -1.0 + 0.13 * i;
  for (int a = 0; a < V; ++a) ev[a] = 0.4 + 0.17 * a;
  auto T = [&](int i, int j, int a, int b) { return t[at(i, j, a - O, b - O)]; };  // a, b spin-orbital numbers
  // Half the sum over e, f of t_ij^ef <ab||ef>. The routine takes this contraction as input, which
  // is why SpinDoublesIntegrals holds no integral over four virtuals; the reference below adds the
  // same array.
  std::vector<double> ladder(nt, 0.0);
  for (int i = 0; i < O; ++i)
    for (int j = 0; j < O; ++j)
      for (int a = 0; a < V; ++a)
        for (int b = 0; b < V; ++b)
          for (int e = 0; e < V; ++e)
            for (int f = 0; f < V; ++f) ladder[at(i, j, a, b)] += 0.5 * t[at(i, j, e, f)] * A(O + a, O + b, O + e, O + f);
  const SpinDoublesIntegrals I = spin_integrals(m);

  // With quadratic 0 the factor q removes the products of two amplitudes from the intermediates,
  // leaving the linear equations; with 1 the full doubles equations are compared.
  for (int quadratic : {0, 1}) {
    const double q = quadratic;
    std::vector<double> G(nt);
    corr_ccd_spin_residual(G.data(), t.data(), ladder.data(), I, eo.data(), ev.data(), quadratic);
    // every block antisymmetric in its occupied and its virtual pair (so the
    // same-spin diagonals vanish)
    for (int i = 0; i < O; ++i)
      for (int j = 0; j < O; ++j)
        for (int a = 0; a < V; ++a)
          for (int b = 0; b < V; ++b) {
            const double x = G[at(i, j, a, b)];
            EXPECT_NEAR(x, -G[at(j, i, a, b)], 1e-12);
            EXPECT_NEAR(x, -G[at(i, j, b, a)], 1e-12);
            if (i == j || a == b) {
              EXPECT_NEAR(x, 0.0, 1e-12);
            }
          }
    const int Mn = O + V;
    // Fae and Fmi carry no bare Fock part: the orbital energies enter as the diagonal term of res.
    auto Fae = [&](int a, int e) {
      double s = 0;
      for (int mm = 0; mm < O; ++mm)
        for (int n = 0; n < O; ++n)
          for (int f = O; f < Mn; ++f) s -= 0.5 * T(mm, n, a, f) * A(mm, n, e, f);
      return q * s;
    };
    auto Fmi = [&](int mm, int i) {
      double s = 0;
      for (int n = 0; n < O; ++n)
        for (int e = O; e < Mn; ++e)
          for (int f = O; f < Mn; ++f) s += 0.5 * T(i, n, e, f) * A(mm, n, e, f);
      return q * s;
    };
    // The term 1/4 t_ij^ef t_mn^ab <mn||ef> is shared between Wmnij and Wabef_q: each brings 0.25
    // * 0.5 = 1/8 once contracted.
    auto Wmnij = [&](int mm, int n, int i, int j) {
      double s = 0;
      for (int e = O; e < Mn; ++e)
        for (int f = O; f < Mn; ++f) s += 0.25 * T(i, j, e, f) * A(mm, n, e, f);
      return A(mm, n, i, j) + q * s;
    };
    auto Wabef_q = [&](int a, int b, int e, int f) {  // the part beyond <ab||ef>
      double s = 0;
      for (int mm = 0; mm < O; ++mm)
        for (int n = 0; n < O; ++n) s += 0.25 * T(mm, n, a, b) * A(mm, n, e, f);
      return q * s;
    };
    // Swapping i with j and a with b together leaves the quadratic ring product unchanged, so the
    // four signed rings count it twice; the factor 0.5 corrects that.
    auto Wmbej = [&](int mm, int b, int e, int j) {
      double s = 0;
      for (int n = 0; n < O; ++n)
        for (int f = O; f < Mn; ++f) s -= 0.5 * T(j, n, f, b) * A(mm, n, e, f);
      return A(mm, b, e, j) + q * s;
    };
    auto ring = [&](int i, int j, int a, int b) {
      double s = 0;
      for (int mm = 0; mm < O; ++mm)
        for (int e = O; e < Mn; ++e) s += T(i, mm, a, e) * Wmbej(mm, b, e, j);
      return s;
    };
    double max_diff = 0, norm = 0;
    for (int i = 0; i < O; ++i)
      for (int j = 0; j < O; ++j)
        for (int a = O; a < Mn; ++a)
          for (int b = O; b < Mn; ++b) {
            // Driving term, energy differences and ladder; the result is not divided by the energy
            // differences. The bare <ab||ef> part is inside ladder, so Wabef_q must leave it out.
            double res = A(i, j, a, b) + (ev[a - O] + ev[b - O] - eo[i] - eo[j]) * T(i, j, a, b) +
                         ladder[at(i, j, a - O, b - O)];
            for (int e = O; e < Mn; ++e) res += T(i, j, a, e) * Fae(b, e) - T(i, j, b, e) * Fae(a, e);
            for (int mm = 0; mm < O; ++mm) res -= T(i, mm, a, b) * Fmi(mm, j) - T(j, mm, a, b) * Fmi(mm, i);
            for (int mm = 0; mm < O; ++mm)
              for (int n = 0; n < O; ++n) res += 0.5 * T(mm, n, a, b) * Wmnij(mm, n, i, j);
            for (int e = O; e < Mn; ++e)
              for (int f = O; f < Mn; ++f) res += 0.5 * T(i, j, e, f) * Wabef_q(a, b, e, f);
            res += ring(i, j, a, b) - ring(j, i, a, b) - ring(i, j, b, a) + ring(j, i, b, a);
            max_diff = std::max(max_diff, std::fabs(res - G[at(i, j, a - O, b - O)]));
            norm += res * res;
          }
    EXPECT_LT(max_diff, 1e-12) << "quadratic " << quadratic;
    // Agreement would mean little if both residuals were near zero.
    EXPECT_GT(norm, 1e-4);
  }

  // The block dots: 1/4 of the spin-orbital sum, split by occupied spins.
  double blocks[3];
  corr_doubles_spin_dots(t.data(), t.data(), I, blocks);
  double aa = 0, bb = 0, ab = 0;
  for (int i = 0; i < O; ++i)
    for (int j = 0; j < O; ++j)
      for (int a = 0; a < V; ++a)
        for (int b = 0; b < V; ++b) {
          // An amplitude x with i > j and a > b is stored four times as x or -x, so the quarter
          // counts its square once.
          const double x = 0.25 * t[at(i, j, a, b)] * t[at(i, j, a, b)];
          (m.spin[i] != m.spin[j] ? ab : m.spin[i] == 0 ? aa : bb) += x;
        }
  EXPECT_NEAR(blocks[0], aa, 1e-14);
  EXPECT_NEAR(blocks[1], bb, 1e-14);
  EXPECT_NEAR(blocks[2], ab, 1e-14);
  // The counts leave 3 unique alpha pairs, 3 beta pairs and 36 mixed ones, so a zero here would
  // mean an empty block.
  EXPECT_GT(aa * bb * ab, 0.0);
}

}  // namespace
}  // namespace kelvane
