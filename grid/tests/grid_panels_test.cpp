// The panel kernels of the blocked drivers against the sums written out
// here, bit for bit in every form: the densities with their gradients, the
// weighted potential rows, the transposes, the runs of a function list, the
// gather of a block of D (square and the local lower triangle) and the
// scatter of a block's lower triangle into a packed matrix.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "grid/grid_panels.h"
#include "grid/tests/filled_values.h"

namespace kelvane {
namespace {

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Blocks of 4 to 64 points (npp) and 1 to 40 functions, rows longer than
// the points: the chains over the functions in order, one per point and
// component, with mixed signs and magnitudes.
TEST(GridPanels, DensitiesAreTheChainsOverTheFunctionsInEveryForm) {
  for (int32_t npp : {4, 8, 12, 16, 20, 48, 64})
    for (int32_t Kb : {1, 3, 17, 40})
      for (bool gradient : {false, true}) {
        const int64_t ldp = npp + 6, ldq = npp + 2;
        std::vector<double> values = filled(4 * Kb * ldp, 3u + npp + Kb), Q = filled(Kb * ldq, 5u + Kb);
        for (size_t k = 0; k < values.size(); k += 7) values[k] *= 1e4;
        const double* planes[4];
        for (int c = 0; c < 4; ++c) planes[c] = values.data() + c * Kb * ldp;
        std::vector<double> expect(4 * npp);
        for (int c = 0; c < (gradient ? 4 : 1); ++c)
          for (int32_t p = 0; p < npp; ++p) {
            double s = 0.0;
            for (int32_t j = 0; j < Kb; ++j) s = std::fma(planes[c][j * ldp + p], Q[j * ldq + p], s);
            expect[c * npp + p] = c == 0 ? s : 2.0 * s;
          }
        for (int32_t form = -1; form <= 1; ++form) {
          std::vector<double> out(4 * npp, 0.0);
          if (form < 0)
            grid_panel_densities(out.data(), planes, ldp, Q.data(), ldq, Kb, npp, gradient);
          else if (!grid_panel_densities_form(form, out.data(), planes, ldp, Q.data(), ldq, Kb, npp, gradient))
            continue;
          for (int c = 0; c < (gradient ? 4 : 1); ++c)
            for (int32_t p = 0; p < npp; ++p)
              ASSERT_TRUE(same_bits(out[c * npp + p], expect[c * npp + p]))
                  << "form " << form << " npp " << npp << " Kb " << Kb << " c " << c << " p " << p;
        }
      }
}

TEST(GridPanels, PotentialRowsAreTheSumsInComponentOrder) {
  const int32_t npp = 20, Kb = 9;
  const int64_t ldp = 23, ldr = 21;
  const std::vector<double> values = filled(4 * Kb * ldp, 7u), a = filled(4 * npp, 9u);
  const double* planes[4];
  for (int c = 0; c < 4; ++c) planes[c] = values.data() + c * Kb * ldp;
  for (bool gradient : {false, true}) {
    std::vector<double> r(Kb * ldr, -7.0);
    grid_panel_potential_rows(r.data(), ldr, planes, ldp, a.data(), Kb, npp, gradient);
    for (int32_t j = 0; j < Kb; ++j)
      for (int32_t p = 0; p < ldr; ++p) {
        double expect = -7.0;
        if (p < npp) {
          expect = a[p] * planes[0][j * ldp + p];
          if (gradient)
            expect = ((expect + a[npp + p] * planes[1][j * ldp + p]) + a[2 * npp + p] * planes[2][j * ldp + p]) +
                     a[3 * npp + p] * planes[3][j * ldp + p];
        }
        ASSERT_TRUE(same_bits(r[j * ldr + p], expect)) << gradient << " " << j << " " << p;
      }
  }
}

TEST(GridPanels, TransposeIsPaddedWithZerosInEveryForm) {
  for (int32_t Kb : {1, 4, 6, 13})
    for (int32_t npp : {4, 12}) {
      const int32_t Kp = (Kb + 3) & ~3;
      const int64_t ldi = npp + 3, ldo = Kp + 5;
      const std::vector<double> in = filled(Kb * ldi, 11u + Kb);
      for (int32_t form = -1; form <= 1; ++form) {
        std::vector<double> out(npp * ldo, -1.0);
        if (form < 0)
          grid_panel_transpose(out.data(), ldo, in.data(), ldi, Kb, Kp, npp);
        else if (!grid_panel_transpose_form(form, out.data(), ldo, in.data(), ldi, Kb, Kp, npp))
          continue;
        for (int32_t p = 0; p < npp; ++p)
          for (int32_t j = 0; j < ldo; ++j) {
            const double expect = j < Kb ? in[j * ldi + p] : j < Kp ? 0.0 : -1.0;
            ASSERT_TRUE(same_bits(out[p * ldo + j], expect)) << form << " " << Kb << " " << npp << " " << p << " " << j;
          }
      }
    }
}

// A function list with gaps: the runs, the block of D gathered from the
// whole matrix unpacked from its packed triangle, and the scatter of a
// block's lower triangle back into a packed matrix.
TEST(GridPanels, RunsGatherAndScatterOverAFunctionList) {
  const int32_t nbf = 30;
  const std::vector<int32_t> functions = {0, 1, 2, 5, 6, 9, 10, 11, 12, 20, 29};
  const int32_t Kb = static_cast<int32_t>(functions.size()), Kp = (Kb + 3) & ~3;
  std::vector<int32_t> runs(Kb + 1);
  const int32_t nruns = grid_block_runs(runs.data(), functions.data(), Kb);
  EXPECT_EQ(nruns, 5);
  EXPECT_EQ(std::vector<int32_t>(runs.begin(), runs.begin() + nruns + 1), (std::vector<int32_t>{0, 3, 5, 9, 10, Kb}));
  const std::vector<double> D = filled(nbf * (nbf + 1) / 2, 13u);
  auto packed = [](int32_t i, int32_t j) { return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i; };
  std::vector<double> full(nbf * nbf);
  grid_unpack_symmetric(full.data(), D.data(), nbf);
  for (int32_t i = 0; i < nbf; ++i)
    for (int32_t j = 0; j < nbf; ++j) ASSERT_EQ(full[i * nbf + j], D[packed(i, j)]) << i << " " << j;
  for (bool lower : {false, true}) {
    std::vector<double> dsub(Kb * Kp, -1.0);
    grid_gather_panel_density(dsub.data(), full.data(), nbf, functions.data(), runs.data(), nruns, Kb, Kp, lower);
    for (int32_t j = 0; j < Kb; ++j)
      for (int32_t k = 0; k < Kp; ++k) {
        double expect = k < Kb ? D[packed(functions[j], functions[k])] : 0.0;
        if (lower) expect = k < j ? 2.0 * expect : k == j ? expect : 0.0;
        ASSERT_TRUE(same_bits(dsub[j * Kp + k], expect)) << lower << " " << j << " " << k;
      }
  }
  const int64_t ldm = Kp + 1;
  const std::vector<double> M = filled(Kb * ldm, 17u);
  std::vector<double> V = D;
  grid_scatter_panel_lower(V.data(), M.data(), ldm, functions.data(), runs.data(), nruns, Kb);
  std::vector<double> expect = D;
  for (int32_t j = 0; j < Kb; ++j)
    for (int32_t k = 0; k <= j; ++k) expect[packed(functions[j], functions[k])] += M[j * ldm + k];
  for (size_t k = 0; k < V.size(); ++k) ASSERT_TRUE(same_bits(V[k], expect[k])) << k;
}

}  // namespace
}  // namespace kelvane
