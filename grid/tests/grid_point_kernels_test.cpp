// Per-point contractions and accumulations against explicit 4 x 4 (two
// spins: 8 x 8) and dense-matrix algebra, in one table each.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "grid/grid_point_kernels.h"
#include "grid/tests/grid_test_support.h"
#include "xc/xc_contract.h"

namespace kelvane {
namespace {

using grid_test::random_numbers;

// Random derivative arrays and the full symmetric 8 x 8 matrix of the
// second derivatives over (alpha rho, x, y, z, beta rho, x, y, z).
struct Derivatives {
  // The lengths follow from symmetry over four components: 4 first derivatives per spin, 10
  // distinct second ones for equal spins, 4 x 4 = 16 for mixed spins, 20 distinct third ones for
  // three equal spins and 10 x 4 = 40 when one spin differs. Different seeds keep a mix-up of two
  // arrays visible.
  std::vector<double> D1a = random_numbers(4, 1), D1b = random_numbers(4, 2), Kaa = random_numbers(10, 3),
                      Kab = random_numbers(16, 4), Kbb = random_numbers(10, 5), aaa = random_numbers(20, 6),
                      aab = random_numbers(40, 7);
  double E[8][8];
  Derivatives() {
    // Position of each component pair in the packed array of 10: rho with everything first (0 to
    // 3), then xx, xy, yy, xz, yz, zz (4 to 9). For instance y with z is entry 8, whichever comes
    // first.
    const int same[4][4] = {{0, 1, 2, 3}, {1, 4, 5, 7}, {2, 5, 6, 8}, {3, 7, 8, 9}};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        E[i][j] = Kaa[same[i][j]];
        E[4 + i][4 + j] = Kbb[same[i][j]];
        // The mixed block is not symmetric, and i is the alpha and j the beta component. Alpha rho
        // takes entries 0 to 3, beta rho with an alpha gradient 4 to 6, and the gradient pairs
        // follow with alpha running fastest: i = 2, j = 3 gives 7 + 1 + 6 = 14.
        const int mixed = i == 0 ? j : (j == 0 ? 3 + i : 7 + (i - 1) + 3 * (j - 1));
        E[i][4 + j] = E[4 + j][i] = Kab[mixed];
      }
  }
  // (E x) over n components per spin (1 or 4).
  void apply(double* out, const double* xa, const double* xb, int n) const {
    // Output positions stay at 4 * s + i even for n = 1, so beta rho is out[4] and the entries in
    // between are not set. Callers may read only the first n of each spin.
    for (int s = 0; s < 2; ++s)
      for (int i = 0; i < n; ++i) {
        double v = 0;
        for (int j = 0; j < n; ++j) v += E[4 * s + i][j] * xa[j] + E[4 * s + i][4 + j] * xb[j];
        out[4 * s + i] = v;
      }
  }
};

double dot2(const double* ua, const double* ub, const double* xa, const double* xb, int n) {
  double s = 0;
  for (int i = 0; i < n; ++i) s += ua[i] * xa[i] + ub[i] * xb[i];
  return s;
}

TEST(GridPointKernels, ContractionsEqualExplicitAlgebra) {
  const Derivatives d;
  for (int32_t flag : {0, 1}) {
    // The flag selects between rho alone and rho with its three gradient components; the reference
    // algebra uses the same n, so one body covers both cases.
    const int n = flag ? 4 : 1;
    const int count = 3;
    // Records are 8 doubles apart although at most 4 are used. Several records are needed to show
    // that the stride is right and the unused part is left alone.
    std::vector<double> xa = random_numbers(8 * count, 10), xb = random_numbers(8 * count, 11);
    std::vector<double> oa(8 * count, 9.0), ob(8 * count, 9.0);
    grid_apply_kernel_two_spin(oa.data(), ob.data(), xa.data(), xb.data(), d.Kaa.data(), d.Kab.data(), d.Kbb.data(),
                               flag, count);
    for (int k = 0; k < count; ++k) {
      double want[8];
      d.apply(want, &xa[8 * k], &xb[8 * k], n);
      for (int i = 0; i < 8; ++i) {
        const double a = oa[8 * k + i], b = ob[8 * k + i];
        if (i < n) {
          EXPECT_NEAR(a, want[i], 1e-15) << flag;
          EXPECT_NEAR(b, want[4 + i], 1e-15) << flag;
        } else {
          EXPECT_EQ(a, 9.0);  // only the used components are written
          EXPECT_EQ(b, 9.0);
        }
      }
    }
    // Closed shell: one array for both spins gives (Kaa + Kab) x and (Kab^T + Kbb) x.
    grid_apply_kernel_two_spin(oa.data(), ob.data(), xa.data(), xa.data(), d.Kaa.data(), d.Kab.data(), d.Kbb.data(),
                               flag, 1);
    double want[8];
    // With one array for both spins the row sums of E act on it. Only the beta output is compared,
    // the side on which the mixed block enters transposed, so swapped indices would show up for n
    // = 4.
    d.apply(want, xa.data(), xa.data(), n);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(ob[i], want[4 + i], 1e-15);
    // One spin: the alpha block alone.
    grid_apply_kernel_one_spin(oa.data(), xa.data(), d.Kaa.data(), flag, 1);
    for (int i = 0; i < n; ++i) {
      double v = 0;
      for (int j = 0; j < n; ++j) v += d.E[i][j] * xa[j];
      EXPECT_NEAR(oa[i], v, 1e-15);
    }
    // Energy terms.
    const double* x_a = xa.data();
    const double* x_b = xb.data();
    const double* y_a = &xa[8];
    const double* y_b = &xb[8];
    double Ex[8];
    d.apply(Ex, x_a, x_b, n);
    // The scalar x.E.x is the building block of the energy terms below: it appears with factor 1/4
    // in the quadratic term and 1/2 in the second-order expansion.
    const double xEx = dot2(Ex, Ex + 4, x_a, x_b, n);
    const double D1x = dot2(d.D1a.data(), d.D1b.data(), x_a, x_b, n);
    double sum = 1.0;
    // The call returns the quadratic part alone but adds to sum both that part and the linear
    // term, which is taken with y and not with x. sum starts at 1 to show that it is added to and
    // not replaced.
    const double q = grid_add_quadratic_energy_term(&sum, d.D1a.data(), d.D1b.data(), d.Kaa.data(), d.Kab.data(),
                                                    d.Kbb.data(), y_a, y_b, x_a, x_b, flag);
    EXPECT_NEAR(q, 0.25 * xEx, 1e-15);
    EXPECT_NEAR(sum, 1.0 + dot2(d.D1a.data(), d.D1b.data(), y_a, y_b, n) + 0.25 * xEx, 1e-15);
    double scalar, va[4], vb[4];
    grid_expand_energy_density(&scalar, va, vb, d.D1a.data(), d.D1b.data(), d.Kaa.data(), d.Kab.data(), d.Kbb.data(),
                               x_a, x_b, flag, 1);
    // Order 1 stops at the linear energy D1.x, so the potential is D1 itself, copied without
    // arithmetic and therefore compared exactly. Order 2 adds x.E.x / 2 to the energy and E x to
    // the potential.
    EXPECT_NEAR(scalar, D1x, 1e-15);
    for (int i = 0; i < n; ++i) EXPECT_EQ(va[i], d.D1a[i]);
    grid_expand_energy_density(&scalar, va, vb, d.D1a.data(), d.D1b.data(), d.Kaa.data(), d.Kab.data(), d.Kbb.data(),
                               x_a, x_b, flag, 2);
    EXPECT_NEAR(scalar, D1x + 0.5 * xEx, 1e-15);
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(va[i], d.D1a[i] + Ex[i], 1e-15);
      EXPECT_NEAR(vb[i], d.D1b[i] + Ex[4 + i], 1e-15);
    }
    // Taylor expansion of the potential; the third-order part is K3[x] x.
    double V1a[4], V1b[4], V2a[4], V2b[4], ta[8], tb[8];
    // ta and tb hold the third-order contraction by itself, to be compared with what the expansion
    // adds. The alpha-only arrays are reused for beta, which makes the third derivatives symmetric
    // between the spins.
    grid_apply_third_order_kernel(d.aaa.data(), d.aab.data(), d.aab.data(), d.aaa.data(), x_a, x_b, ta, tb, flag, 1);
    grid_expand_potential_taylor(&scalar, V1a, V1b, V2a, V2b, d.D1a.data(), d.D1b.data(), d.Kaa.data(), d.Kab.data(),
                                 d.Kbb.data(), d.aaa.data(), d.aab.data(), d.aab.data(), d.aaa.data(), x_a, x_b, flag, 1);
    // With last argument 1 the expansion returns two successive orders of the potential: V1 is D1,
    // and V2 adds E x. With 0 below, both move up by one order, so V1 includes E x and V2 also
    // half the third-order part.
    EXPECT_NEAR(scalar, D1x, 1e-15);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(V1a[i], d.D1a[i]);
      EXPECT_NEAR(V2a[i], d.D1a[i] + Ex[i], 1e-15);
      EXPECT_NEAR(V2b[i], d.D1b[i] + Ex[4 + i], 1e-15);
    }
    grid_expand_potential_taylor(&scalar, V1a, V1b, V2a, V2b, d.D1a.data(), d.D1b.data(), d.Kaa.data(), d.Kab.data(),
                                 d.Kbb.data(), d.aaa.data(), d.aab.data(), d.aab.data(), d.aaa.data(), x_a, x_b, flag, 0);
    EXPECT_NEAR(scalar, D1x + 0.5 * xEx, 1e-15);
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(V1a[i], d.D1a[i] + Ex[i], 1e-15);
      // V2 is compared with V1 plus the correction, not with a sum built from scratch, so this
      // isolates the third-order step; V1 was checked on the line before.
      EXPECT_NEAR(V2a[i], V1a[i] + 0.5 * ta[i], 1e-15);
      EXPECT_NEAR(V2b[i], V1b[i] + 0.5 * tb[i], 1e-15);
    }
    // Closed-shell third order: K3[p] p with both spins p is the closed form
    // with M = p p^T.
    double M[16], closed[4];
    // M is the outer product of the one density vector with itself. Equal spins allow all spin
    // combinations to be folded into a single contraction with M, and the alpha result must match
    // the general two-spin routine given x_a twice.
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k) M[4 * j + k] = x_a[j] * x_a[k];
    grid_apply_third_order_kernel(d.aaa.data(), d.aab.data(), d.aab.data(), d.aaa.data(), x_a, x_a, ta, tb, flag, 1);
    xc_contract_third_order_closed(closed, d.aaa.data(), d.aab.data(), M, flag);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(ta[i], closed[i], 1e-14);
    // Response terms: the five contractions with weights 1, 1, 0.25, 1, 0.5.
    const int c2 = 2;
    std::vector<double> t = random_numbers(8 * c2, 20), u = random_numbers(8 * c2, 21), v = random_numbers(8 * c2, 22),
                        w = random_numbers(8 * c2, 23), p = random_numbers(8 * c2, 24), qq = random_numbers(8 * c2, 25);
    const double* h_a = y_a;
    const double* h_b = y_b;
    double out[2], Ef[8], Eh[8], h3a[8], h3b[8];
    grid_combine_response_terms(out, d.D1a.data(), d.D1b.data(), d.Kaa.data(), d.Kab.data(), d.Kbb.data(),
                                d.aaa.data(), d.aab.data(), d.aab.data(), d.aaa.data(), x_a, x_b, h_a, h_b, t.data(),
                                u.data(), v.data(), w.data(), p.data(), qq.data(), flag, c2);
    // Reference pieces: E applied to x, E applied to h, and the third-order kernel applied to h
    // twice. Each is then projected on the pairs of records.
    d.apply(Ef, x_a, x_b, n);
    d.apply(Eh, h_a, h_b, n);
    grid_apply_third_order_kernel(d.aaa.data(), d.aab.data(), d.aab.data(), d.aaa.data(), h_a, h_b, h3a, h3b, flag, 1);
    for (int k = 0; k < c2; ++k) {
      // The third-order part takes h, not x, and enters with 1/4; the last term, also built from
      // h, enters with 1/2. All pairs use record k, at offset 8 * k, so a mixing of the two
      // records would be noticed.
      const double want = dot2(d.D1a.data(), d.D1b.data(), &t[8 * k], &u[8 * k], n) +
                          dot2(Ef, Ef + 4, &t[8 * k], &u[8 * k], n) + 0.25 * dot2(h3a, h3b, &t[8 * k], &u[8 * k], n) +
                          dot2(d.D1a.data(), d.D1b.data(), &v[8 * k], &w[8 * k], n) +
                          0.5 * dot2(Eh, Eh + 4, &p[8 * k], &qq[8 * k], n);
      EXPECT_NEAR(out[k], want, 1e-14);
    }
    // Nuclear records: first = D1.x_i, second_ij = D1.X_ij + x_j.(E x_i).
    std::vector<double> X_a = random_numbers(8 * count * count, 30), X_b = random_numbers(8 * count * count, 31);
    std::vector<double> first(count), second(count * count, 7.0);
    grid_contract_second_order_records(first.data(), second.data(), xa.data(), xb.data(), X_a.data(), X_b.data(),
                                       d.D1a.data(), d.D1b.data(), d.Kaa.data(), d.Kab.data(), d.Kbb.data(), count, flag);
    std::vector<double> f1(count);
    grid_contract_first_order_records(f1.data(), xa.data(), xb.data(), d.D1a.data(), d.D1b.data(), count, flag);
    for (int i = 0; i < count; ++i) {
      EXPECT_NEAR(first[i], dot2(d.D1a.data(), d.D1b.data(), &xa[8 * i], &xb[8 * i], n), 1e-15);
      // The first-order routine alone must give the same bits as the first-order output of the
      // combined one.
      EXPECT_EQ(f1[i], first[i]);
      double Exi[8];
      d.apply(Exi, &xa[8 * i], &xb[8 * i], n);
      for (int j = 0; j < count; ++j) {
        // The second derivative records form a count x count table by rows, 8 doubles each: i = 2,
        // j = 1 starts at 8 * (2 * 3 + 1) = 56. Entries with j > i must keep their start value of
        // 7, because only the lower triangle is written.
        const size_t r = 8 * (i * count + j);
        if (j > i) {
          EXPECT_EQ(second[i * count + j], 7.0);
          continue;
        }
        EXPECT_NEAR(second[i * count + j],
                    dot2(d.D1a.data(), d.D1b.data(), &X_a[r], &X_b[r], n) + dot2(Exi, Exi + 4, &xa[8 * j], &xb[8 * j], n),
                    1e-15);
      }
    }
    grid_contract_second_order_records_one_spin(first.data(), second.data(), xa.data(), X_a.data(), d.D1a.data(),
                                                d.Kaa.data(), count, flag);
    for (int i = 0; i < count; ++i)
      for (int j = 0; j <= i; ++j) {
        // first and second still hold the two-spin results, so a match also shows that the
        // one-spin form overwrites them and does not add to them. Only the alpha block of E takes
        // part.
        double want = 0;
        for (int a = 0; a < n; ++a) {
          want += d.D1a[a] * X_a[8 * (i * count + j) + a];
          for (int b = 0; b < n; ++b) want += xa[8 * j + a] * d.E[a][b] * xa[8 * i + b];
        }
        EXPECT_NEAR(second[i * count + j], want, 1e-15);
      }
  }
  // A count of 0 writes nothing.
  double untouched = 5.0;
  // Null inputs are allowed here because with a count of 0 no record is read.
  grid_apply_kernel_two_spin(&untouched, &untouched, nullptr, nullptr, d.Kaa.data(), d.Kab.data(), d.Kbb.data(), 1, 0);
  EXPECT_EQ(untouched, 5.0);
}

TEST(GridPointKernels, AccumulationsEqualDenseAlgebra) {
  const int N = 4, N3 = 12;
  // One list skips atom 1 and the other holds a single atom, so list positions and atom numbers
  // differ in both and confusing them gives wrong places in the Hessian.
  for (const std::vector<int32_t>& list : {std::vector<int32_t>{0, 2, 3}, std::vector<int32_t>{2}}) {
    const int m = static_cast<int>(list.size()), M3 = 3 * m;
    // E: molecule coordinate x list coordinate.
    std::vector<double> E(N3 * M3, 0.0);
    // E has a single 1 per column and carries list coordinates to molecule coordinates. For the
    // list 0, 2, 3, column 4 is the y coordinate of the second entry, atom 2, so the 1 is in row 3
    // * 2 + 1 = 7.
    for (int k = 0; k < M3; ++k) E[(3 * list[k / 3] + k % 3) * M3 + k] = 1.0;
    const std::vector<double> M1 = random_numbers(M3 * M3, 40), M2 = random_numbers(M3 * M3, 41),
                              u = random_numbers(M3, 42), v = random_numbers(M3, 43), s = random_numbers(N3, 44),
                              MN = random_numbers(N3 * N3, 45), vN = random_numbers(N3, 46), R = random_numbers(N3 * M3, 47);
    // Symmetric list matrices as the drivers pass them.
    std::vector<double> S1(M1), S2(M2), SN(MN);
    // Both triangles are filled from the lower one, so the dense reference and a routine reading
    // either triangle see the same values.
    for (int i = 0; i < M3; ++i)
      for (int j = 0; j < M3; ++j) S1[i * M3 + j] = S1[j * M3 + i] = M1[std::max(i, j) * M3 + std::min(i, j)];
    for (int i = 0; i < M3; ++i)
      for (int j = 0; j < M3; ++j) S2[i * M3 + j] = S2[j * M3 + i] = M2[std::max(i, j) * M3 + std::min(i, j)];
    for (int i = 0; i < N3; ++i)
      for (int j = 0; j < N3; ++j) SN[i * N3 + j] = SN[j * N3 + i] = MN[std::max(i, j) * N3 + std::min(i, j)];
    auto lift = [&](const std::vector<double>& A) {  // E A E^T
      std::vector<double> out(N3 * N3, 0.0);
      for (int I = 0; I < N3; ++I)
        for (int J = 0; J < N3; ++J)
          for (int k = 0; k < M3; ++k)
            for (int l = 0; l < M3; ++l) out[I * N3 + J] += E[I * M3 + k] * A[k * M3 + l] * E[J * M3 + l];
      return out;
    };
    auto outer = [&](const std::vector<double>& x, const std::vector<double>& y) {  // x y^T + y x^T over the list
      std::vector<double> out(M3 * M3);
      for (int i = 0; i < M3; ++i)
        for (int j = 0; j < M3; ++j) out[i * M3 + j] = x[i] * y[j] + y[i] * x[j];
      return out;
    };
    std::vector<double> sE(M3);
    // s covers the whole molecule, so its entries for the listed atoms are picked out first. Eu
    // below goes the other way and spreads a list vector over the molecule, with zeros for the
    // atoms not listed.
    for (int k = 0; k < M3; ++k) sE[k] = s[3 * list[k / 3] + k % 3];
    std::vector<double> Eu(N3, 0.0);
    for (int k = 0; k < M3; ++k) Eu[3 * list[k / 3] + k % 3] = u[k];
    struct Case {
      const char* name;
      // The update is stored and run only in the loop further down. The lambdas capture by
      // reference, so they may use just what lives as long as that loop, not the arrays local to
      // their own braces; dense is a copy for that reason.
      std::function<void(double*)> run;
      std::vector<double> dense;
    };
    std::vector<Case> cases;
    {
      std::vector<double> A(M3 * M3);
      for (int k = 0; k < M3 * M3; ++k) A[k] = 0.5 * S1[k];
      cases.push_back({"blocks", [&](double* H) { grid_add_hessian_blocks(H, list.data(), S1.data(), 0.5, m); }, lift(A)});
    }
    {
      // The call passes 0.3 before 0.7, yet 0.7 goes with S1 and 0.3 with S2. With unequal factors
      // an exchange of the two would be caught.
      std::vector<double> A = outer(u, v);
      for (int k = 0; k < M3 * M3; ++k) A[k] += 0.7 * S1[k] + 0.3 * S2[k];
      cases.push_back({"blocks_two",
                       [&](double* H) { grid_add_hessian_blocks_two(H, list.data(), S1.data(), S2.data(), u.data(), v.data(), 0.3, 0.7, m); },
                       lift(A)});
    }
    {
      std::vector<double> A = outer(sE, u);
      for (int k = 0; k < M3 * M3; ++k) A[k] += 1.5 * S1[k];
      cases.push_back({"rank2", [&](double* H) { grid_add_hessian_rank2(H, list.data(), S1.data(), u.data(), s.data(), 1.5, m); },
                       lift(A)});
    }
    {
      std::vector<double> A(M3 * M3);
      for (int k = 0; k < M3 * M3; ++k) A[k] = 0.4 * S1[k];
      std::vector<double> dense = lift(A);
      // Here the rank-2 part joins a list vector with a molecule vector, and SN spans all atoms.
      // The result therefore also fills rows of atoms outside the list, unlike the blocks cases.
      for (int I = 0; I < N3; ++I)
        for (int J = 0; J < N3; ++J) dense[I * N3 + J] += Eu[I] * vN[J] + vN[I] * Eu[J] + 0.9 * SN[I * N3 + J];
      cases.push_back({"full",
                       [&](double* H) { grid_add_hessian_full(H, list.data(), SN.data(), S1.data(), vN.data(), u.data(), 0.4, 0.9, m, N); },
                       dense});
    }
    {
      // R has molecule coordinates as rows and list coordinates as columns. Adding E R^T and its
      // transpose makes the sum symmetric, so that it can be stored as one triangle.
      std::vector<double> dense(N3 * N3, 0.0);
      for (int I = 0; I < N3; ++I)
        for (int J = 0; J < N3; ++J)
          for (int k = 0; k < M3; ++k)
            dense[I * N3 + J] += 0.6 * (E[I * M3 + k] * R[J * M3 + k] + R[I * M3 + k] * E[J * M3 + k]);
      cases.push_back({"mixed", [&](double* H) { grid_add_hessian_mixed(H, list.data(), R.data(), 0.6, m, N); }, dense});
    }
    for (const Case& c : cases) {
      // The routines write a packed lower triangle of 12 * 13 / 2 = 78 entries, each compared with
      // the same place in the dense matrix.
      std::vector<double> H(N3 * (N3 + 1) / 2, 0.0);
      c.run(H.data());
      for (int I = 0; I < N3; ++I)
        for (int J = 0; J <= I; ++J) EXPECT_NEAR(H[I * (I + 1) / 2 + J], c.dense[I * N3 + J], 1e-14) << c.name << " " << I << " " << J;
    }
    // List-local rank 2.
    std::vector<double> P(M3 * (M3 + 1) / 2, 1.0);
    grid_add_local_hessian_rank2(P.data(), S1.data(), u.data(), v.data(), 0.25, m);
    for (int I = 0; I < M3; ++I)
      for (int J = 0; J <= I; ++J) EXPECT_NEAR(P[I * (I + 1) / 2 + J], 1.0 + u[I] * v[J] + v[I] * u[J] + 0.25 * S1[I * M3 + J], 1e-15);
    // Gradients and record scatter.
    std::vector<double> g(N3, 1.0), want(N3, 1.0);
    grid_add_atom_vectors(g.data(), list.data(), u.data(), 2.0, m);
    grid_add_atom_vectors_two(g.data(), list.data(), u.data(), v.data(), 0.5, 3.0, m);
    // Both calls add to g, which starts at 1, so u arrives with 2 + 3 = 5 in total. In the second
    // call 0.5 belongs to v and 3.0 to u.
    for (int k = 0; k < M3; ++k) want[3 * list[k / 3] + k % 3] += 2.0 * u[k] + 3.0 * u[k] + 0.5 * v[k];
    for (int I = 0; I < N3; ++I) EXPECT_NEAR(g[I], want[I], 1e-15);
    const std::vector<double> records = random_numbers(8 * M3, 50);
    std::vector<double> full(12 * N, 0.0), plain(N3, 0.0);
    grid_scatter_atom_records(full.data(), list.data(), records.data(), 1, m);
    grid_scatter_atom_records(plain.data(), list.data(), records.data(), 0, m);
    for (int k = 0; k < m; ++k)
      for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(plain[3 * list[k] + c], records[8 * (3 * k + c)]);
        // The full layout has 12 numbers per atom, 4 for each coordinate: atom 3, y, component 2
        // goes to 12 * 3 + 4 + 2 = 42. The plain layout keeps only component 0 of each record. The
        // target is indexed by atom, the source by list position.
        for (int e = 0; e < 4; ++e) EXPECT_EQ(full[12 * list[k] + 4 * c + e], records[8 * (3 * k + c) + e]);
      }
  }
  // m = 0 changes nothing except the b M part of the full update.
  std::vector<double> H(78, 0.0), MN = random_numbers(144, 60);
  grid_add_hessian_blocks(H.data(), nullptr, nullptr, 1.0, 0);
  for (double x : H) EXPECT_EQ(x, 0.0);
  grid_add_hessian_full(H.data(), nullptr, MN.data(), nullptr, nullptr, nullptr, 1.0, 2.0, 0, 4);
  // Packed entry 5 is the diagonal element (2, 2), since 2 * 3 / 2 + 2 = 5, which is MN[26] in
  // rows of 12. H was still all zero, so the sum is exactly twice that value.
  EXPECT_EQ(H[5], 2.0 * MN[2 * 12 + 2]);
}

}  // namespace
}  // namespace kelvane
