// Nuclear derivatives of the density-matrix exchange-correlation energy on
// the moving grid: the gradient against central differences of the energy
// (grid held, weights recomputed), the matrix derivatives against those of
// V at fixed D, the second derivatives against differences of the gradient,
// for the three partitions; translational invariance and closed = open.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "grid/tests/xc_dm_test_support.h"
#include "grid/grid_point_kernels.h"
#include "grid/grid_point_nuclear.h"
#include "grid/xc_dm_points.h"
#include "grid/xc_dm_walk.h"
#include "xc/xc_evaluate.h"

namespace kelvane {
namespace {

using namespace xc_dm_test;

// One run of a derivative test: the grid partition to build with and the functional whose name is
// passed to descriptor().
struct Case {
  int32_t partition;
  const char* name;
};
// Each of the three partitions appears with two functionals, so a fault in the weight derivatives
// can be told apart from one in the functional terms.
const Case kCases[] = {{kNew, "S"}, {kNew, "PBE"}, {kOld, "PBE"}, {kB4, "S"}, {kB4, "B3LYP"}, {kOld, "S"}};

// Largest magnitude in v, or 0 for an empty vector. The tests multiply their tolerances by it,
// which makes the limits relative to the size of the result.
double largest(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s = std::max(s, std::fabs(x));
  return s;
}

TEST_F(XcDmTest, GradientIsTheDifferenceOfTheEnergy) {
  // Unequal spin densities, so that swapping the alpha and beta terms would show in the open-shell
  // results.
  const std::vector<double> Da = density(n, 4, 51), Db = density(n, 3, 53);
  for (const Case& c : kCases) {
    // The grid need not be converged: energy and gradient are taken on the same g, and the
    // gradient is that of the quadrature sum itself, not of the exact integral.
    Grid* g = make_grid(c.partition, 6, 50);
    const FunctionalDescriptor f = descriptor(c.name);
    // Starting from 0.5 and subtracting it afterwards checks that the gradient is added to the
    // array; a routine that overwrote it would leave every entry 0.5 too low.
    std::vector<double> grad(3 * sys.N, 0.5);
    grid_xc_gradient(grad.data(), Da.data(), Db.data(), sys.bas, g, &f, 0);
    for (double& x : grad) x -= 0.5;
    // The result is indexed by coordinate first and by element of the returned vector second,
    // hence fd[i][0] for a single energy.
    const auto fd = coordinate_differences([&] { return std::vector<double>{energy(g, f, Da, Db, 0)}; });
    const double scale = largest(grad);
    double sum[3] = {};
    for (int32_t i = 0; i < 3 * sys.N; ++i) {
      EXPECT_NEAR(grad[i], fd[i][0], 1e-7 * scale) << c.name << " " << c.partition << " " << i;
      sum[i % 3] += grad[i];
    }
    // Moving all atoms together leaves the energy unchanged, so the x, y and z components each sum
    // to zero over the atoms.
    for (double s : sum) EXPECT_NEAR(s, 0.0, 1e-10 * scale);
    // Closed shell equals open shell with Db = Da.
    std::vector<double> closed(3 * sys.N, 0.0), open(3 * sys.N, 0.0);
    grid_xc_gradient(closed.data(), Da.data(), nullptr, sys.bas, g, &f, 1);
    grid_xc_gradient(open.data(), Da.data(), Da.data(), sys.bas, g, &f, 0);
    for (int32_t i = 0; i < 3 * sys.N; ++i) EXPECT_NEAR(closed[i], open[i], 1e-13 * largest(open));
    // The shares of three nodes add up to the whole.
    std::vector<double> shares(3 * sys.N, 0.0);
    for (int32_t node = 0; node < 3; ++node) {
      // The share is state kept outside the call's arguments and stays in force for later calls.
      // Since the gradient adds, the three passes accumulate in one array.
      grid_xc_set_point_share(node, 3);
      grid_xc_gradient(shares.data(), Da.data(), Db.data(), sys.bas, g, &f, 0);
    }
    // Back to the whole grid before the next case; otherwise its gradient would cover just the
    // last node's points.
    grid_xc_set_point_share(0, 0);
    for (int32_t i = 0; i < 3 * sys.N; ++i) EXPECT_NEAR(shares[i], grad[i], 1e-13 * scale);
  }
}

// The blocked gradient against the same sums point by point with the point
// kernels of the density and its nuclear derivatives.
TEST_F(XcDmTest, BlockedGradientAgreesWithThePointKernels) {
  const std::vector<double> Da = density(n, 4, 57), Db = density(n, 3, 59);
  for (const Case& c : kCases) {
    Grid* g = make_grid(c.partition, 4, 110);
    const FunctionalDescriptor f = descriptor(c.name);
    // A gradient functional (t = 1) needs second derivatives of the basis functions, because the
    // density gradient is itself differentiated by the nuclei: 1 value + 3 first + 6 second = 10
    // numbers per function, against 4 for t = 0.
    const int32_t t = f.functional_type == 0 ? 0 : 1, h = t ? 10 : 4, N3 = 3 * sys.N;
    std::vector<double> reference(N3, 0.0), fr(N3), ra(24 * sys.N), rb(24 * sys.N);
    grid_walk_point_weights(sys.bas, g, 1, t ? 2 : 1, 1, 0, INT64_MAX, false, [&](const GridPoint& p) {
      const GridShell& sh = *p.shell;
      double a[8] = {}, b[8] = {}, ex, ec, fa[4], fb[4];
      auto nuc1 = t ? grid_point_density_gradient_nuc1 : grid_point_density_nuc1;
      nuc1(a, ra.data(), Da.data(), p.values, p.functions, p.offsets, h, p.K, sh.n);
      nuc1(b, rb.data(), Db.data(), p.values, p.functions, p.offsets, h, p.K, sh.n);
      xc_evaluate(&ex, &ec, fa, fb, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  reinterpret_cast<XcPointDensity*>(a), reinterpret_cast<XcPointDensity*>(b), &f, 1);
      grid_contract_first_order_records(fr.data(), ra.data(), rb.data(), fa, fb, 3 * sh.n, t);
      // The own atom's entry must be in place before fr is spread over the atoms below.
      grid_set_own_atom_gradient(fr.data(), 1, sh.own, sh.n);
      // Product rule for w * e: the weight times the derivative of the energy density, plus the
      // energy density times the weight derivative. With p.all set, dw runs over all 3N
      // coordinates and is added directly; otherwise it follows the shell's atom list, as fr does,
      // and both go through sh.list.
      if (p.all) {
        grid_add_atom_vectors(reference.data(), sh.list, fr.data(), p.w, sh.n);
        for (int32_t i = 0; i < N3; ++i) reference[i] += (ex + ec) * p.dw[i];
      } else {
        grid_add_atom_vectors_two(reference.data(), sh.list, p.dw, fr.data(), p.w, ex + ec, sh.n);
      }
    });
    std::vector<double> grad(N3, 0.0);
    grid_xc_gradient(grad.data(), Da.data(), Db.data(), sys.bas, g, &f, 0);
    for (int32_t i = 0; i < N3; ++i) EXPECT_NEAR(grad[i], reference[i], 1e-12 * largest(reference)) << c.name << i;
  }
}

TEST_F(XcDmTest, MatrixDerivativesAreTheDifferencesOfThePotential) {
  const std::vector<double> Da = density(n, 4, 61), Db = density(n, 3, 63);
  for (const Case& c : kCases) {
    Grid* g = make_grid(c.partition, 4, 50);
    const FunctionalDescriptor f = descriptor(c.name);
    const int64_t N3 = 3 * sys.N;
    // One block of M packed matrix elements per nuclear coordinate: element k for coordinate i is
    // at i * M + k.
    std::vector<double> Fa(N3 * M, 0.0), Fb(N3 * M, 0.0);
    grid_xc_matrix_derivatives(Fa.data(), Fb.data(), Da.data(), Db.data(), sys.bas, g, &f, 0);
    const auto fd = coordinate_differences([&] {
      std::vector<double> Va, Vb;
      energy(g, f, Da, Db, 0, &Va, &Vb);
      // Beta is appended to alpha so that one set of displacements serves both; beta element k is
      // then fd[i][M + k].
      Va.insert(Va.end(), Vb.begin(), Vb.end());
      return Va;
    });
    const double scale = std::max(largest(Fa), largest(Fb));
    for (int64_t i = 0; i < N3; ++i)
      for (int64_t k = 0; k < M; ++k) {
        EXPECT_NEAR(Fa[i * M + k], fd[i][k], 2e-7 * scale) << c.name << c.partition << " " << i << " " << k;
        EXPECT_NEAR(Fb[i * M + k], fd[i][M + k], 2e-7 * scale) << c.name << c.partition << " " << i << " " << k;
      }
    for (int d = 0; d < 3; ++d)
      for (int64_t k = 0; k < M; ++k) {
        double s = 0;
        for (int32_t a = 0; a < sys.N; ++a) s += Fa[(3 * a + d) * M + k];
        EXPECT_NEAR(s, 0.0, 1e-10 * scale);
      }
    std::vector<double> closed(N3 * M, 0.0), open(N3 * M, 0.0), openb(N3 * M, 0.0);
    // Both outputs point to the same array. If the closed-shell call added a beta part as well,
    // the values would double and miss the open-shell alpha result.
    grid_xc_matrix_derivatives(closed.data(), closed.data(), Da.data(), nullptr, sys.bas, g, &f, 1);
    grid_xc_matrix_derivatives(open.data(), openb.data(), Da.data(), Da.data(), sys.bas, g, &f, 0);
    for (int64_t k = 0; k < N3 * M; ++k) EXPECT_NEAR(closed[k], open[k], 1e-13 * largest(open));
  }
}

TEST_F(XcDmTest, HessianIsTheDifferenceOfTheGradient) {
  const std::vector<double> Da = density(n, 4, 71), Db = density(n, 3, 73);
  for (const Case& c : kCases) {
    Grid* g = make_grid(c.partition, 4, 26);
    const FunctionalDescriptor f = descriptor(c.name);
    const int64_t N3 = 3 * sys.N;
    // Packed lower triangle: element (i, j) with i >= j is at i(i + 1)/2 + j. Three atoms give 9
    // coordinates and 45 elements.
    std::vector<double> H(N3 * (N3 + 1) / 2, 0.0);
    grid_xc_hessian(H.data(), Da.data(), Db.data(), sys.bas, g, &f, 0);
    const auto fd = coordinate_differences([&] {
      std::vector<double> grad(N3, 0.0);
      // The gradient adds to its output, so each displaced evaluation starts from a fresh zero
      // vector.
      grid_xc_gradient(grad.data(), Da.data(), Db.data(), sys.bas, g, &f, 0);
      return grad;
    });
    const double scale = largest(H);
    for (int64_t i = 0; i < N3; ++i)
      for (int64_t j = 0; j <= i; ++j)
        EXPECT_NEAR(H[i * (i + 1) / 2 + j], fd[j][i], 1e-6 * scale) << c.name << c.partition << " " << i << " " << j;
    for (int64_t i = 0; i < N3; ++i)
      for (int d = 0; d < 3; ++d) {
        double s = 0;
        for (int32_t a = 0; a < sys.N; ++a) {
          const int64_t j = 3 * a + d;
          // Half of the symmetric matrix is stored, so indices above the diagonal are swapped: (1,
          // 2) is read from (2, 1), at 3 + 1 = 4.
          s += i >= j ? H[i * (i + 1) / 2 + j] : H[j * (j + 1) / 2 + i];
        }
        EXPECT_NEAR(s, 0.0, 1e-10 * scale) << i;
      }
    std::vector<double> closed(H.size(), 0.0), open(H.size(), 0.0);
    grid_xc_hessian(closed.data(), Da.data(), nullptr, sys.bas, g, &f, 1);
    grid_xc_hessian(open.data(), Da.data(), Da.data(), sys.bas, g, &f, 0);
    for (size_t k = 0; k < H.size(); ++k) EXPECT_NEAR(closed[k], open[k], 1e-13 * largest(open));
  }
}

TEST_F(XcDmTest, ExplicitMatrixTermsCancelOverTheAtoms) {
  // One point near the middle of the molecule, every atom listed, own atom 1.
  const double p[3] = {0.2, 0.3, -0.1};
  for (int order : {1, 2}) {
    const PointValues v = values_at(sys.bas, p, list, order);
    const double pot[4] = {-0.7, 0.3, -0.2, 0.11};
    std::vector<double> dV(3 * sys.N * M, 0.0);
    if (order == 1)
      grid_point_matrix_nuc1(dV.data(), pot, v.v.data(), v.index.data(), v.offsets.data(), list.data(), 0.4,
                             static_cast<int32_t>(n), v.K, v.n, 1, sys.N);
    else
      grid_point_matrix_gradient_nuc1(dV.data(), pot, v.v.data(), v.index.data(), v.offsets.data(), list.data(),
                                      0.4, static_cast<int32_t>(n), v.K, v.n, 1, sys.N);
    // The diagonal element of function 0 (on atom 0) in its atom's x matrix.
    if (order == 1) {
      const int32_t mu = 0;
      // A function moves with its atom, so the nuclear derivative of its square is -2 times value
      // times x derivative, here scaled by the weight 0.4 and the potential -0.7. In the packed
      // triangle the diagonal of row k is at k(k + 1)/2 + k = k(k + 3)/2, for example 9 for k = 3.
      EXPECT_NEAR(dV[0 * M + v.index[mu] * (v.index[mu] + 3) / 2], -2 * 0.4 * -0.7 * v.v[v.K * mu + 1] * v.v[v.K * mu],
                  1e-15);
    }
    for (int d = 0; d < 3; ++d)
      for (int64_t k = 0; k < M; ++k) {
        double s = 0;
        // The point rides on atom 1, whose matrices must balance those of the other atoms element
        // by element.
        for (int32_t a = 0; a < sys.N; ++a) s += dV[(3 * a + d) * M + k];
        EXPECT_NEAR(s, 0.0, 1e-14);
      }
    // Functions of the own atom alone add nothing.
    std::vector<double> own(3 * sys.N * M, 0.0);
    // The own atom is given by its position in the list, so atom 1 is at position 0 here. Its
    // functions move rigidly with the point, their values there do not change, and the result must
    // be exactly zero.
    const PointValues w = values_at(sys.bas, p, {1, -1}, order);
    const int32_t one_list[2] = {1, -1};
    grid_point_matrix_nuc1(own.data(), pot, w.v.data(), w.index.data(), w.offsets.data(), one_list, 0.4,
                           static_cast<int32_t>(n), w.K, w.n, 0, 1);
    EXPECT_EQ(largest(own), 0.0);
  }
}

}  // namespace
}  // namespace kelvane
