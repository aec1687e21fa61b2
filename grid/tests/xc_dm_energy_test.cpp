// Density-matrix exchange-correlation energies and matrices: V as the
// derivative of the energy, the blocked driver against the point kernels,
// closed = open shell, the node shares, the electron count on the grid, the
// kernel response as the difference of V, the adaptive construction and the
// refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "grid/tests/xc_dm_test_support.h"
#include "runtime/build_options.h"
#include "grid/xc_dm_points.h"
#include "xc/xc_evaluate.h"
#include "integrals/drivers/one_electron_records.h"

namespace kelvane {
namespace {

using namespace xc_dm_test;
using testing_support::printed;

// Absolute error while |b| is below 1, relative error above it. With a = 200.0002 and b = 200 it
// gives 1e-6; with a = 0.001 and b = 0.002 it gives 0.001, so small reference energies do not blow
// up the ratio.
double relative(double a, double b) { return std::fabs(a - b) / std::max(1.0, std::fabs(b)); }

// Packed element (i, j).
int64_t packed_at(int64_t i, int64_t j) { return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i; }

// Central differences of the energy in single packed elements of one spin's density, with the
// other spin held fixed, against the matrix returned by one call at the unshifted densities.
TEST_F(XcDmTest, PotentialIsTheDerivativeOfTheEnergy) {
  Grid* g = make_grid(kNew);
  const std::vector<double> Da = density(n, 4, 3), Db = density(n, 3, 5);
  // Two diagonal and two off-diagonal elements, because the two sorts need different factors
  // below.
  const int64_t pairs[4][2] = {{0, 0}, {5, 2}, {17, 9}, {30, 30}};
  for (const char* name : {"S", "PBE", "B3LYP"}) {
    const FunctionalDescriptor f = descriptor(name);
    std::vector<double> Va, Vb;
    energy(g, f, Da, Db, 0, &Va, &Vb);
    for (const auto& pq : pairs) {
      // For example (5, 2) gives 5 * 6 / 2 + 2 = 17 and (30, 30) gives 495.
      const int64_t k = packed_at(pq[0], pq[1]);
      // A packed off-diagonal element stands for both D(i, j) and D(j, i), so shifting it by h
      // changes the energy by 2 h V(i, j). A diagonal element stands for itself alone and takes
      // the factor 1.
      const double h = 1e-5, factor = pq[0] == pq[1] ? 1.0 : 2.0;
      for (int spin = 0; spin < 2; ++spin) {
        // A fresh copy for each element and spin, so a shift does not carry over into the next
        // difference.
        std::vector<double> P = spin ? Db : Da;
        P[k] += h;
        const double ep = spin ? energy(g, f, Da, P, 0) : energy(g, f, P, Db, 0);
        // P[k] already holds +h, so taking off 2h leaves it at -h from the start.
        P[k] -= 2 * h;
        const double em = spin ? energy(g, f, Da, P, 0) : energy(g, f, P, Db, 0);
        const double v = (spin ? Vb : Va)[k];
        // The tolerance is absolute for elements below 1 and relative above. The error of a
        // central difference falls as h squared, but the rounding error of the energies is divided
        // by 2h, so a smaller h need not be better.
        EXPECT_NEAR(factor * v, (ep - em) / (2 * h), 1e-7 * std::max(1.0, std::fabs(v))) << name << " " << k;
      }
    }
  }
}

TEST_F(XcDmTest, BlockedDriverAgreesWithThePointKernelsAndNodeShares) {
  for (int32_t partition : {kNew, kOld, kB4}) {
    Grid* g = make_grid(partition, 6, 110);
    const std::vector<double> w = weights(g), Da = density(n, 4, 7), Db = density(n, 2, 9);
    std::vector<double> xyz(3 * g->npoints[0]);
    // Point list 1 goes with npoints[0] and cutoff[0]; the index in the arrays is one lower than
    // the list number in the calls.
    grid_point_coordinates(xyz.data(), sys.mol, g, 1);
    for (const char* name : {"S", "PBE", "B3LYP"}) {
      const FunctionalDescriptor f = descriptor(name);
      // A local functional needs one number per point and spin, the density. A gradient functional
      // needs four, the density and its three gradient components, stored together so that
      // component k of point p is at c * p + k.
      const int32_t gflag = f.functional_type == 0 ? 0 : 1, c = gflag ? 4 : 1;
      // Reference: densities at the listed points, the functional, matrices
      // from the point potentials.
      const int32_t P = g->npoints[0];
      std::vector<double> ra(c * P), rb(c * P), pa(c * P), pb(c * P);
      grid_density_at_points(ra.data(), xyz.data(), Da.data(), sys.bas, g->cutoff[0], gflag, P);
      grid_density_at_points(rb.data(), xyz.data(), Db.data(), sys.bas, g->cutoff[0], gflag, P);
      double ex_ref = 0, ec_ref = 0;
      for (int32_t p = 0; p < P; ++p) {
        // The zero fill matters for the local functional: just a[0] and b[0] are set below, and
        // the other components are handed to the kernel as zeros.
        double a[4] = {}, b[4] = {}, ex, ec, fa[4], fb[4];
        for (int k = 0; k < c; ++k) a[k] = ra[c * p + k], b[k] = rb[c * p + k];
        xc_evaluate(&ex, &ec, fa, fb, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    reinterpret_cast<XcPointDensity*>(a), reinterpret_cast<XcPointDensity*>(b), &f, 1);
        // The kernel is called for one point at a time and returns values without the quadrature
        // weight, so the weight enters here.
        ex_ref += w[p] * ex;
        ec_ref += w[p] * ec;
        // The point potentials are kept without weights, because w is passed to the matrix routine
        // below. Multiplying here as well would count the weights twice.
        for (int k = 0; k < c; ++k) pa[c * p + k] = fa[k], pb[c * p + k] = fb[k];
      }
      std::vector<double> Va_ref(M), Vb_ref(M);
      grid_matrix_from_point_potentials(Va_ref.data(), pa.data(), w.data(), xyz.data(), sys.bas, g->cutoff[0], gflag, P);
      grid_matrix_from_point_potentials(Vb_ref.data(), pb.data(), w.data(), xyz.data(), sys.bas, g->cutoff[0], gflag, P);
      std::vector<double> Va(M), Vb(M);
      double ex, ec;
      grid_xc_energy_matrix(&ex, &ec, Va.data(), Vb.data(), Da.data(), Db.data(), sys.bas, g, w.data(), &f, 0, 1);
      EXPECT_LT(relative(ex, ex_ref), 1e-12) << name << partition;
      EXPECT_LT(relative(ec, ec_ref), 1e-12) << name << partition;
      // The largest element of the alpha reference sets the scale for both spins. Elements that
      // are small through cancellation carry rounding errors of the size of the large ones, so an
      // element-by-element relative test would be too strict.
      double scale = 0;
      for (double v : Va_ref) scale = std::max(scale, std::fabs(v));
      for (int64_t k = 0; k < M; ++k) {
        EXPECT_LT(std::fabs(Va[k] - Va_ref[k]), 1e-12 * scale) << name << partition << " " << k;
        EXPECT_LT(std::fabs(Vb[k] - Vb_ref[k]), 1e-12 * scale) << name << partition << " " << k;
      }
      // Three nodes' shares add up to the whole.
      std::vector<double> sa(M, 0.0), sb(M, 0.0);
      double sx = 0, sc = 0;
      for (int32_t node = 0; node < 3; ++node) {
        // The share is state kept outside the call: it stays in force for the driver calls that
        // follow until it is set again.
        grid_xc_set_point_share(node, 3);
        std::vector<double> a(M), b(M);
        double x, y;
        grid_xc_energy_matrix(&x, &y, a.data(), b.data(), Da.data(), Db.data(), sys.bas, g, w.data(), &f, 0, 1);
        sx += x;
        sc += y;
        for (int64_t k = 0; k < M; ++k) sa[k] += a[k], sb[k] += b[k];
      }
      // Back to the whole grid. Without this the closed-shell and open-shell calls below, and the
      // next functional, would run on node 2's third of the work.
      grid_xc_set_point_share(0, 0);
      EXPECT_LT(relative(sx, ex), 1e-12);
      EXPECT_LT(relative(sc, ec), 1e-12);
      for (int64_t k = 0; k < M; ++k) EXPECT_LT(std::fabs(sa[k] - Va[k]), 1e-12 * scale) << k;
      // Closed shell equals open shell with Db = Da.
      std::vector<double> Vc(M), Vo(M), Vo2(M);
      double cx, cc, ox, oc;
      // The closed-shell call takes no beta density and gets the same matrix for both output
      // arguments. Its energies still cover both spins, as the comparison with the open-shell
      // totals requires.
      grid_xc_energy_matrix(&cx, &cc, Vc.data(), Vc.data(), Da.data(), nullptr, sys.bas, g, w.data(), &f, 1, 1);
      grid_xc_energy_matrix(&ox, &oc, Vo.data(), Vo2.data(), Da.data(), Da.data(), sys.bas, g, w.data(), &f, 0, 1);
      EXPECT_LT(relative(cx, ox), 1e-13);
      EXPECT_LT(relative(cc, oc), 1e-13);
      for (int64_t k = 0; k < M; ++k) {
        EXPECT_NEAR(Vc[k], Vo[k], 1e-13 * scale);
        // With equal spin densities the two open-shell matrices must agree with each other too,
        // which catches a mix-up of the spins that the alpha comparison alone would miss.
        EXPECT_NEAR(Vo2[k], Vo[k], 1e-13 * scale);
      }
    }
  }
}

// Integral of rho over the grid against tr(D S), for a density of
// spherical atoms (the identity over every shell) with a random part.
TEST_F(XcDmSmallTest, ElectronCountOnTheGrid) {
  printed([] { intd_stv_records("Molecule", nullptr, "Basis", "S", nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr, nullptr, 0, 1e-14); });
  // One packed lower triangle of M doubles, hence 8 * M bytes in the read.
  std::vector<double> S(M);
  rec_read("S", 0, S.data(), 8 * M);
  std::vector<double> D = density(n, 5, 13, 0.02);
  // The packed diagonal (i, i) sits at i (i + 1) / 2 + i = i (i + 3) / 2, for example element 5
  // for i = 2.
  for (int64_t i = 0; i < n; ++i) D[i * (i + 3) / 2] += 0.2;
  // The sum runs over the lower triangle, so off-diagonal products count twice to stand for the
  // upper one as well.
  double trace = 0;
  for (int64_t i = 0, k = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j, ++k) trace += (i == j ? 1 : 2) * D[k] * S[k];
  // Weights and coordinates are taken anew from the grid at each call, so the count reflects the
  // radial scales and codes as they are at that moment, including those changed by the adaptive
  // construction.
  auto count = [&](Grid* g) {
    const std::vector<double> w = weights(g);
    std::vector<double> xyz(3 * g->npoints[0]), rho(g->npoints[0]);
    grid_point_coordinates(xyz.data(), sys.mol, g, 1);
    grid_density_at_points(rho.data(), xyz.data(), D.data(), sys.bas, g->cutoff[0], 0, g->npoints[0]);
    double s = 0;
    for (int32_t p = 0; p < g->npoints[0]; ++p) s += w[p] * rho[p];
    return s;
  };
  // The adaptive construction with the default accuracies and radial maps.
  Grid* g = make_grid(kNew, 40, 26, 1e-10);
  // Set before the construction, which chooses the angular codes for the shells as they then lie.
  for (int32_t a = 0; a < 3; ++a) g->radial_scale[a] = 5.0;
  FunctionalDescriptor f = descriptor("PBE");
  printed([&] { grid_construct_adaptive(sys.bas, g, D.data(), nullptr, &f, 1, 1); });
  // A much looser bound than for the fine grid: the adaptive grid stops refining at its set
  // accuracies, whereas the fine one has a fixed, large number of points.
  EXPECT_NEAR(count(g), trace, 1e-5 * trace);
  // A fine grid.
  Grid* fine = make_grid(kB4, 80, 590, 1e-16);
  // This grid keeps its uniform codes; no adaptive construction runs on it, so the test also
  // checks weights and densities without it.
  for (int32_t a = 0; a < 3; ++a) fine->radial_scale[a] = 4.0;
  EXPECT_NEAR(count(fine), trace, 1e-8 * trace);
}

TEST_F(XcDmTest, KernelResponseIsTheDifferenceOfThePotential) {
  Grid* g = make_grid(kNew, 6, 50);
  const std::vector<double> w = weights(g);
  const std::vector<double> Da = density(n, 4, 21), Db = density(n, 3, 23);
  // Perturbations within the occupied spaces, so that D +- h P keeps every
  // point's density positive.
  const double d1[4] = {0.5, -0.3, 0.2, 0.4}, d2[4] = {-0.2, 0.6, 0.1, -0.5}, d3[3] = {0.3, -0.4, 0.5};
  // The same orbital count and seed as the unperturbed density, with signed occupations. P1 and P2
  // go with Da, P3 and P4 with Db.
  const std::vector<double> P1 = density(n, 4, 21, 0.3, d1), P2 = density(n, 4, 21, 0.3, d2),
                            P3 = density(n, 3, 23, 0.3, d3), P4 = density(n, 3, 23, 0.3, d2);
  for (const char* name : {"S", "PBE", "B3LYP"}) {
    const FunctionalDescriptor f = descriptor(name);
    for (int32_t closed : {0, 1}) {
      // Two perturbations per spin; the response adds onto what is there.
      std::vector<double> Pa(2 * M), Pb(2 * M);
      // The two perturbations of a spin lie one after the other in one array, each M long, so
      // element i of perturbation k is at k * M + i.
      for (int64_t k = 0; k < M; ++k) Pa[k] = P1[k], Pa[M + k] = P2[k], Pb[k] = P3[k], Pb[M + k] = P4[k];
      // Starting from ones instead of zeros shows that the driver adds. The ones are taken off
      // again in the comparisons; a driver that overwrote the matrix would be off by 1 everywhere.
      std::vector<double> Ra(2 * M, 1.0), Rb(2 * M, 1.0);
      // In the closed-shell case the alpha matrices and the alpha density stand in both places,
      // and Rb is left out of the call.
      grid_xc_kernel_response(Ra.data(), closed ? Ra.data() : Rb.data(), Pa.data(), Pb.data(), Da.data(),
                              closed ? Da.data() : Db.data(), sys.bas, g, w.data(), &f, closed, 2);
      const double h = 1e-4;
      for (int k = 0; k < 2; ++k) {
        // The exchange-correlation matrices at D + s P for perturbation k. Both spins move
        // together, so the difference over 2h holds the same-spin and the cross-spin part of the
        // response.
        auto V = [&](double s, std::vector<double>* a, std::vector<double>* b) {
          std::vector<double> da = Da, db = closed ? Da : Db;
          for (int64_t i = 0; i < M; ++i) {
            da[i] += s * Pa[k * M + i];
            db[i] += s * Pb[k * M + i];
          }
          double x, y;
          a->assign(M, 0.0);
          b->assign(M, 0.0);
          grid_xc_energy_matrix(&x, &y, a->data(), closed ? a->data() : b->data(), da.data(), db.data(), sys.bas,
                                g, w.data(), &f, closed, 1);
        };
        std::vector<double> ap, bp, am, bm;
        V(h, &ap, &bp);
        V(-h, &am, &bm);
        double scale = 0;
        // The offset of 1 is removed first; left in, it would loosen the tolerance whenever the
        // response itself is small.
        for (int64_t i = 0; i < M; ++i) scale = std::max(scale, std::fabs(Ra[k * M + i] - 1.0));
        for (int64_t i = 0; i < M; ++i) {
          EXPECT_NEAR(Ra[k * M + i] - 1.0, (ap[i] - am[i]) / (2 * h), 1e-6 * scale) << name << closed << i;
          // A closed-shell call yields one matrix, already checked through Ra.
          if (!closed) {
            EXPECT_NEAR(Rb[k * M + i] - 1.0, (bp[i] - bm[i]) / (2 * h), 1e-6 * scale) << name << i;
          }
        }
      }
    }
    // No perturbations: the matrices stay as they were.
    std::vector<double> R(M, 2.5);
    // With a count of zero the perturbation pointers are null and must not be read. The comparison
    // below is exact, since not even a rounding change is allowed.
    grid_xc_kernel_response(R.data(), R.data(), nullptr, nullptr, Da.data(), Da.data(), sys.bas, g, w.data(), &f,
                            1, 0);
    for (double v : R) EXPECT_EQ(v, 2.5);
  }
}

// Shell totals of the progress lines.
struct Progress {
  // One entry per parsed line in each vector, at the same position: points per shell, shells
  // settled in that pass, and points these shells bring. The text is kept whole for failure
  // messages.
  std::vector<int> ns, nr, n;
  std::string text;
};
// Finds the progress lines by their leading " ns = " and ignores other output. The line " ns =
// 26: nr =     5, n =     130, e = ..." gives 26, 5 and 130, since %d skips the padding.
Progress progress(const std::string& out) {
  Progress p;
  p.text = out;
  size_t at = 0;
  while ((at = out.find(" ns = ", at)) != std::string::npos) {
    int a, b, c;
    // A line is taken when its three numbers can be read, so the vectors stay equally long.
    if (std::sscanf(out.c_str() + at, " ns = %d: nr =%d, n =%d", &a, &b, &c) == 3) {
      p.ns.push_back(a);
      p.nr.push_back(b);
      p.n.push_back(c);
    }
    // Steps past the match just handled; find would otherwise return the same position without
    // end.
    ++at;
  }
  return p;
}

TEST_F(XcDmTest, AdaptiveConstruction) {
  const std::vector<double> Da = density(n, 4, 31);
  Grid* g = make_grid(kNew, 10, 26, 1e-10);
  // Clearing the codes, and the frames below, makes sure that the values checked later come from
  // the construction and are not left from the setup of the grid.
  for (int32_t s = 0; s < 2 * g->nshells; ++s) g->codes[s] = 0;
  for (int32_t a = 0; a < 9 * sys.N; ++a) g->frame[a] = 0;
  g->accuracy[0] = 1e-7;
  g->accuracy[1] = 1e-5;
  FunctionalDescriptor f = descriptor("PBE");
  // The functional is passed by pointer and altered by the call, so f is no longer PBE afterwards.
  const Progress p = progress(printed([&] { grid_construct_adaptive(sys.bas, g, Da.data(), nullptr, &f, 1, 1); }));
  // use43: Slater exchange replaced the caller's functional.
  EXPECT_EQ(f.exchange_kind, 1);
  EXPECT_EQ(f.correlation_kind, 0);
  EXPECT_EQ(f.functional_type, 0);
  // At least two passes, so that some shells really went beyond the first angular grid; a single
  // pass would leave the refinement untested.
  ASSERT_GE(p.ns.size(), 2u) << p.text;
  int settled = 0;
  for (size_t k = 0; k < p.ns.size(); ++k) {
    // The nr of the passes must add up to the number of shells: a shell is counted in the pass in
    // which it settles, neither twice nor not at all.
    settled += p.nr[k];
    EXPECT_EQ(p.n[k], p.ns[k] * p.nr[k]);
  }
  EXPECT_EQ(settled, g->nshells) << p.text;
  EXPECT_EQ(p.ns[0], 26);
  int64_t total[2] = {0, 0};
  for (int32_t a = 0; a < sys.N; ++a) {
    int32_t sums[2] = {0, 0};
    for (int32_t s = 0; s < g->shell_count[a]; ++s)
      for (int k = 0; k < 2; ++k) {
        // A shell has two codes side by side, one per point list. A code is also the shell's
        // number of points, which is why the sums can be compared with atom_points.
        const int32_t code = g->atom_codes[a][2 * s + k];
        EXPECT_GE(code, 26);
        sums[k] += code;
      }
    // List 1 has the looser accuracy (1e-5 against 1e-7), so it should not need more points than
    // list 0; checked here on the first shell.
    EXPECT_LE(g->atom_codes[a][1], g->atom_codes[a][0]);
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(g->atom_points[2 * a + k], sums[k]);
      total[k] += sums[k];
    }
    // Frames were rebuilt.
    double frame[9];
    grid_atom_frame(frame, sys.bas->xyz, a, sys.N);
    // Exact equality is right, because both sides come from the same routine and the same
    // coordinates.
    for (int k = 0; k < 9; ++k) EXPECT_EQ(g->frame[9 * a + k], frame[k]);
  }
  EXPECT_EQ(g->npoints[0], total[0]);
  EXPECT_EQ(g->npoints[1], total[1]);
  EXPECT_GT(total[0], 26 * g->nshells);
  // Closed shell gives the codes of open shell with Db = Da.
  std::vector<int32_t> codes(g->codes, g->codes + 2 * g->nshells);
  // A fresh descriptor, since the first construction has replaced the functional in f.
  FunctionalDescriptor f2 = descriptor("PBE");
  Grid* g2 = make_grid(kNew, 10, 26, 1e-10);
  g2->accuracy[0] = 1e-7;
  g2->accuracy[1] = 1e-5;
  // The same density for both spins through the open-shell path. The text must match as well, so
  // the printed changes agree to the digits shown.
  const Progress p2 = progress(printed([&] { grid_construct_adaptive(sys.bas, g2, Da.data(), Da.data(), &f2, 0, 1); }));
  EXPECT_EQ(std::vector<int32_t>(g2->codes, g2->codes + 2 * g2->nshells), codes);
  EXPECT_EQ(p2.text, p.text);
  // Without use43 the functional's own energy decides; a functional with
  // second derivatives of the basis functions is refused.
  Grid* g3 = make_grid(kB4, 4, 26, 1e-10);
  g3->use43 = 0;
  FunctionalDescriptor pbe = descriptor("PBE");
  printed([&] { grid_construct_adaptive(sys.bas, g3, Da.data(), nullptr, &pbe, 1, 1); });
  EXPECT_EQ(pbe.exchange_kind, descriptor("PBE").exchange_kind);
  FunctionalDescriptor vt2 = descriptor("VT2");
  // The refusal has to name use43, the setting that decides whether this functional can be
  // handled.
  const std::string out = testing_support::fatal_output([&] { grid_construct_adaptive(sys.bas, g3, Da.data(), nullptr, &vt2, 1, 1); });
  EXPECT_NE(out.find("use43"), std::string::npos) << out;
}

// The shells' values from blocks of sphere points against the point
// kernels: the same codes and the same progress lines (the largest change
// of each pass to twelve digits) for every partition, local and gradient
// functionals, closed and open shells.
TEST_F(XcDmTest, AdaptiveConstructionBlockedAgreesWithThePointKernels) {
  const std::vector<double> Da = density(n, 4, 31), Db = density(n, 3, 37);
  // Together the cases cover the three partitions, use43 on and off, and closed and open shells.
  struct Case {
    int32_t partition;
    const char* functional;
    int32_t use43, closed;
  };
  const Case cases[] = {{kNew, "PBE", 1, 1}, {kNew, "PBE", 0, 0}, {kOld, "S", 0, 1},
                        {kOld, "B3LYP", 0, 0}, {kB4, "PBE", 0, 1}, {kB4, "S", 1, 0}};
  for (const Case& c : cases) {
    std::vector<int32_t> codes[2];
    std::string text[2];
    // The loop value is the switch for the construction and the index of the results: 0 for the
    // blocked path, 1 for the point kernels.
    for (int32_t pointwise : {0, 1}) {
      Grid* g = make_grid(c.partition, 10, 26, 1e-10);
      g->accuracy[0] = 1e-7;
      g->accuracy[1] = 1e-5;
      g->use43 = c.use43;
      // Made inside the loop, because with use43 the construction overwrites the descriptor and
      // the second run would otherwise start from another functional.
      FunctionalDescriptor f = descriptor(c.functional);
      // The switch is global and returns its former value, which is put back right after the run
      // so that later constructions are not affected.
      const int32_t was = grid_construct_adaptive_pointwise(pointwise);
      text[pointwise] = printed([&] { grid_construct_adaptive(sys.bas, g, Da.data(), c.closed ? nullptr : Db.data(), &f, c.closed, 1); });
      grid_construct_adaptive_pointwise(was);
      codes[pointwise].assign(g->codes, g->codes + 2 * g->nshells);
    }
    const std::string label = std::string(c.functional) + " partition " + std::to_string(c.partition);
    EXPECT_EQ(codes[0], codes[1]) << label;
    EXPECT_EQ(text[0], text[1]) << label;
    // Agreement after a single pass would say little, so refinement must have taken place.
    EXPECT_GE(progress(text[0]).ns.size(), 2u) << label << text[0];
  }
}

TEST_F(XcDmTest, AdaptiveProgressLinesOfOneAndNoAtoms) {
  // No atoms: one line with zeros, no points.
  Grid* empty = grid_allocate(0, 0);
  empty->accuracy[0] = 1e-8;
  empty->accuracy[1] = 1e-6;
  empty->use43 = 1;
  FunctionalDescriptor f = descriptor("S");
  const std::vector<double> Da = density(n, 3, 41);
  const std::string none = printed([&] { grid_construct_adaptive(sys.bas, empty, Da.data(), nullptr, &f, 1, 1); });
  // The line for 26 points is printed even when there are no shells to settle.
  EXPECT_EQ(none, " ns =   26: nr =     0, n =       0, e = 0.000000000000\n");
  EXPECT_EQ(empty->npoints[0], 0);
  EXPECT_EQ(empty->npoints[1], 0);
  // One atom whose shells all settle at once: a zero density.
  Grid* one = grid_allocate(1, 5);
  one->accuracy[0] = 1e-8;
  one->accuracy[1] = 1e-6;
  one->cutoff[0] = one->cutoff[1] = 1e-10;
  one->use43 = 1;
  one->partition = -1;
  one->shell_count[0] = 5;
  one->radial_scale[0] = 5.0;
  grid_set_atom_codes(one);
  // With a zero density no shell's value changes, so the first pass settles them: 5 shells of 26
  // points give the 130 in the line and in both point lists.
  const std::vector<double> zero(M, 0.0);
  const std::string out = printed([&] { grid_construct_adaptive(sys.bas, one, zero.data(), nullptr, &f, 1, 1); });
  EXPECT_EQ(out, " ns =   26: nr =     5, n =     130, e = 0.000000000000\n");
  EXPECT_EQ(one->npoints[0], 130);
  EXPECT_EQ(one->npoints[1], 130);
}

TEST_F(XcDmTest, VggaModelPotentialsAreRefusedWithAMessage) {
  Grid* g = make_grid(kNew, 2, 26);
  const std::vector<double> w = weights(g), Da = density(n, 2, 3);
  // One buffer serves as output for the three refused calls below, the gradient among them.
  std::vector<double> V(3 * sys.N * M + 16);
  const FunctionalDescriptor f = descriptor("VGGA");
  double ex, ec;
  // The message must lead the caller to the driver that does take model potentials, so its name is
  // looked for in the output.
  const std::string a = testing_support::fatal_output(
      [&] { grid_xc_energy_matrix(&ex, &ec, V.data(), V.data(), Da.data(), Da.data(), sys.bas, g, w.data(), &f, 1, 1); });
  EXPECT_NE(a.find("grid_xc_energy_matrix_vgga"), std::string::npos) << a;
  const std::string b = testing_support::fatal_output([&] {
    grid_xc_kernel_response(V.data(), V.data(), Da.data(), Da.data(), Da.data(), Da.data(), sys.bas, g, w.data(), &f, 1, 1);
  });
  EXPECT_NE(b.find("kernel response"), std::string::npos) << b;
  const std::string c = testing_support::fatal_output(
      [&] { grid_xc_gradient(V.data(), Da.data(), Da.data(), sys.bas, g, &f, 1); });
  EXPECT_NE(c.find("gradient"), std::string::npos) << c;
}

// The block basis values kept between calls: every call with the store
// gives the results of a call without it bit for bit, whether the store
// holds all blocks, some or none, after a trim, and when the basis, the
// grid or the node share change under it.
TEST_F(XcDmTest, KeptBlockValuesGiveTheSameResultsBitForBit) {
  // Energies and matrices of one run. Equality compares bytes, so a difference in the last bit
  // counts, and so does 0.0 against -0.0.
  struct Result {
    double ex, ec;
    std::vector<double> a, b;
    bool operator==(const Result& o) const {
      return std::memcmp(&ex, &o.ex, 8) == 0 && std::memcmp(&ec, &o.ec, 8) == 0 &&
             std::memcmp(a.data(), o.a.data(), 8 * a.size()) == 0 &&
             std::memcmp(b.data(), o.b.data(), 8 * b.size()) == 0;
    }
  };
  Grid* coarse = make_grid(kNew, 6, 50);
  Grid* fine = make_grid(kNew, 7, 86);
  const std::vector<double> Da = density(n, 4, 21), Db = density(n, 3, 23);
  // Weights are computed anew at each run. In the closed-shell case b stays zero in both results,
  // so comparing it does no harm.
  auto run = [&](const Grid* g, const FunctionalDescriptor& f, int32_t closed) {
    const std::vector<double> w = weights(g);
    Result r{0, 0, std::vector<double>(M), std::vector<double>(M)};
    grid_xc_energy_matrix(&r.ex, &r.ec, r.a.data(), closed ? r.a.data() : r.b.data(), Da.data(), Db.data(),
                          sys.bas, g, w.data(), &f, closed, 1);
    return r;
  };
  // A reference into the basis shared by the fixture: assigning to it changes the basis for the
  // calls that follow, hence the saved value.
  double& exponent = sys.bas->blocks[0]->exponents[sys.bas->blocks[0]->nprim - 1];
  const double exponent0 = exponent;
  for (const char* name : {"S", "PBE", "B3LYP"})
    for (int32_t closed : {1, 0}) {
      // Under the sanitizers two of the six: the local functional's values
      // alone closed-shell, the gradient-corrected one's open-shell (B3LYP
      // keeps the same values as PBE); all six in the optimised build.
      if (rt_pool_poisons() && !(name[0] == 'S' ? closed == 1 : name[0] == 'P' && closed == 0)) continue;
      const FunctionalDescriptor f = descriptor(name);
      const Result reference = run(coarse, f, closed);
      // The whole need, measured through a store large enough.
      grid_xc_keep_block_values(int64_t{1} << 26);
      EXPECT_TRUE(run(coarse, f, closed) == reference);
      // The bytes held after one full run; this is the need the capacities below are measured
      // against.
      const int64_t need = grid_xc_kept_block_value_bytes();
      ASSERT_GT(need, 0);
      // Ample room, an exact fit, room for part of the blocks, and 8 bytes, too little for even
      // one block.
      for (const int64_t capacity : {int64_t{1} << 26, need, need / 2, int64_t{8}}) {
        SCOPED_TRACE(std::string(name) + (closed ? " closed " : " open ") + std::to_string(capacity));
        grid_xc_keep_block_values(capacity);
        // The first pass finds nothing from this setting and can fill the store; the later ones
        // can read from it. The results must not show the difference.
        for (int pass = 0; pass < 3; ++pass) EXPECT_TRUE(run(coarse, f, closed) == reference) << pass;
        const int64_t kept = grid_xc_kept_block_value_bytes();
        if (capacity >= need) EXPECT_EQ(kept, need);
        else if (capacity == 8) EXPECT_EQ(kept, 0);
        else EXPECT_TRUE(kept > 0 && kept <= capacity) << kept;
        grid_xc_trim_block_values();
        EXPECT_TRUE(run(coarse, f, closed) == reference);
        // Another grid, another basis (points unchanged), another share,
        // then the first state again.
        const Result fine_kept = run(fine, f, closed);
        grid_xc_forget_block_values();
        EXPECT_TRUE(fine_kept == run(fine, f, closed));
        grid_xc_keep_block_values(capacity);
        // Now the other way round: the store is filled for the fine grid before the coarse one is
        // run.
        run(fine, f, closed);
        EXPECT_TRUE(run(coarse, f, closed) == reference);
        // The points stay where they are, so a store that compared just the grid would return
        // values of the old exponent.
        exponent = 1.25 * exponent0;
        const Result changed = run(coarse, f, closed);
        grid_xc_forget_block_values();
        EXPECT_TRUE(changed == run(coarse, f, closed));
        // Restored before the store is set up again, because the runs below are compared with the
        // reference of the original basis.
        exponent = exponent0;
        // Confirms that the new exponent shows in the results; otherwise the comparison above
        // would pass with stale values as well.
        EXPECT_FALSE(changed == reference);
        grid_xc_keep_block_values(capacity);
        // Fills the store under the full share, so that the half share below meets blocks kept for
        // another division of the work.
        run(coarse, f, closed);
        grid_xc_set_point_share(1, 2);
        const Result half = run(coarse, f, closed);
        grid_xc_set_point_share(0, 0);
        // The reverse change, from the half share to the whole grid, with the store still in use.
        EXPECT_TRUE(run(coarse, f, closed) == reference);
        grid_xc_forget_block_values();
        // The share is set again for a run without kept values, as the yardstick for the half
        // result.
        grid_xc_set_point_share(1, 2);
        EXPECT_TRUE(half == run(coarse, f, closed));
        grid_xc_set_point_share(0, 0);
      }
      // Leaves no kept values behind, so the next functional's reference is computed without them.
      grid_xc_forget_block_values();
    }
}

}  // namespace
}  // namespace kelvane
