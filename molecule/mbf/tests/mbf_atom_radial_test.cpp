// MBF tables from Basis blocks, radial signs and mean radii.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "molecule/mbf/atom_radial.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

AtomBasis* atom(const std::vector<std::pair<int32_t, double>>& shells) {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 24, 0), true);
  (void)pool;
  std::vector<RawShell> raw(shells.size());
  for (size_t k = 0; k < shells.size(); ++k) {
    std::memset(&raw[k], 0, sizeof(RawShell));
    raw[k].l = shells[k].first;
    raw[k].nprim = 1;
    raw[k].exponents[0] = shells[k].second;
    raw[k].coef[0][0] = 1.0;
  }
  return bas_build_atom_block(raw.data(), static_cast<int32_t>(raw.size()), 0);
}

TEST(MbfAtomRadial, TablesSignsAndMeanRadii) {
  AtomBasis* o = atom({{0, 5.0}, {0, 1.0}, {0, 0.2}, {1, 1.0}, {1, 0.3}});
  AtomBasis* h = atom({{0, 2.0}, {0, 0.5}, {0, 0.1}});
  atom_solution_minimal_shells(o)[0] = 2, atom_solution_core_shells(o)[0] = 1;
  atom_solution_minimal_shells(o)[1] = 1, atom_solution_core_shells(o)[1] = 0;
  atom_solution_minimal_shells(h)[0] = 3, atom_solution_core_shells(h)[0] = 0;
  AtomBasis* blocks[2] = {o, h};
  int32_t *lmax = nullptr, **n = nullptr, **core = nullptr, **open = nullptr, **rest = nullptr;
  mbf_atom_function_tables(&lmax, &n, &core, &open, &rest, blocks, 2);
  EXPECT_EQ(lmax[0], 1);
  EXPECT_EQ(lmax[1], 0);
  // O: s 3 shells, core 1 open 1 rest 1; p: open 1 rest 1. H: three
  // occupied s shells without core: the outermost open, two core.
  const int32_t expect[5][4] = {{3, 1, 1, 1}, {2, 0, 1, 1}, {3, 2, 1, 0}};
  const int32_t* got[3][4] = {{&n[0][0], &core[0][0], &open[0][0], &rest[0][0]},
                              {&n[0][1], &core[0][1], &open[0][1], &rest[0][1]},
                              {&n[1][0], &core[1][0], &open[1][0], &rest[1][0]}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(*got[r][c], expect[r][c]) << r << " " << c;
  // Rows over the O shells: a negated s shell comes back positive; the
  // mean radius of one primitive exp(-a r^2) is 2 / sqrt(2 pi a).
  std::vector<double> s_rows = {0.0, -1.0, 0.0, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0}, p_rows = {1.0, 0.0, 0.0, 1.0};
  double* rows[2] = {s_rows.data(), p_rows.data()};
  const int32_t count[2] = {3, 2};
  atom_fix_radial_signs(rows, o, count, 1);
  EXPECT_EQ(s_rows[1], 1.0);
  std::vector<double> rs(3), rp(2);
  double* values[2] = {rs.data(), rp.data()};
  atom_radial_expectation(values, rows, o, count, 1, 1);
  const double pi = std::acos(-1.0);
  // Shells of l are ordered as the block holds them; compare the set.
  std::vector<double> want = {2.0 / std::sqrt(2 * pi * 5.0), 2.0 / std::sqrt(2 * pi * 1.0),
                              2.0 / std::sqrt(2 * pi * 0.2)};
  for (double r : rs) {
    bool found = false;
    for (double w : want) found |= std::fabs(r - w) < 1e-12;
    EXPECT_TRUE(found) << r;
  }
  mem_release(lmax);
}

}  // namespace
}  // namespace kelvane
