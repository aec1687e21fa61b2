// Records "Grid" and "sGrid", and the "grid>" summary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/grid_record.h"
#include "grid/grid_summary.h"
#include "xc/tests/fixture.h"

namespace kelvane {
namespace {

using namespace fixture;

class GridRecord : public StoreTest {};

// A grid of atoms with the given shell counts and distinct values in every
// field.
Grid* make_grid(const std::vector<int32_t>& shells) {
  // Shells of all atoms share one block, so the allocation needs their total as well as the number
  // of atoms.
  int32_t total = 0;
  for (int32_t s : shells) total += s;
  const int32_t n = static_cast<int32_t>(shells.size());
  Grid* g = grid_allocate(n, total);
  g->accuracy[0] = 1e-8;
  g->accuracy[1] = 1e-5;
  g->cutoff[0] = 1e-10;
  g->cutoff[1] = 1e-7;
  g->partition = 4;
  g->use43 = 7;
  for (int32_t a = 0; a < n; ++a) {
    g->shell_count[a] = shells[a];
    for (int k = 0; k < 9; ++k) g->frame[9 * a + k] = a + 0.1 * k;
    g->radial_scale[a] = 5.0 + a;
  }
  // Each shell has two neighbouring codes, one per grid: 1000 + s for the first and 300 + s for
  // the second. The ranges lie far apart, so a swap of the two shows up.
  for (int32_t s = 0; s < total; ++s) {
    g->codes[2 * s] = 1000 + s;
    g->codes[2 * s + 1] = 300 + s;
  }
  // s runs on across atoms while k restarts. With counts {3, 0, 2} the last atom takes shells 3
  // and 4, giving 1003 + 1004 = 2007 and 303 + 304 = 607 points, and the atom between them keeps
  // 0. The sums are added onto what the allocation left, so these counters must start at zero.
  for (int32_t a = 0, s = 0; a < n; ++a) {
    for (int32_t k = 0; k < shells[a]; ++k, ++s) {
      g->atom_points[2 * a] += g->codes[2 * s];
      g->atom_points[2 * a + 1] += g->codes[2 * s + 1];
    }
    g->npoints[0] += g->atom_points[2 * a];
    g->npoints[1] += g->atom_points[2 * a + 1];
  }
  // Comes after the shell counts are filled in, since the start of each atom's codes depends on
  // the counts of the atoms before it.
  grid_set_atom_codes(g);
  return g;
}

// Values are compared exactly because a record should return the same bits. The two size checks
// come first, as they bound the loops below; a failed ASSERT leaves just this helper, and the
// calling test goes on.
void expect_same(const Grid* a, const Grid* b) {
  ASSERT_EQ(a->natoms, b->natoms);
  ASSERT_EQ(a->nshells, b->nshells);
  for (int g = 0; g < 2; ++g) {
    EXPECT_EQ(a->accuracy[g], b->accuracy[g]);
    EXPECT_EQ(a->cutoff[g], b->cutoff[g]);
    EXPECT_EQ(a->npoints[g], b->npoints[g]);
  }
  EXPECT_EQ(a->partition, b->partition);
  EXPECT_EQ(a->use43, b->use43);
  for (int32_t i = 0; i < a->natoms; ++i) {
    EXPECT_EQ(a->shell_count[i], b->shell_count[i]);
    EXPECT_EQ(a->radial_scale[i], b->radial_scale[i]);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(a->frame[9 * i + k], b->frame[9 * i + k]);
    for (int k = 0; k < 2; ++k) EXPECT_EQ(a->atom_points[2 * i + k], b->atom_points[2 * i + k]);
    // The rebuilt atom pointers address the same shells of the new block.
    EXPECT_EQ(b->atom_codes[i] - b->codes, a->atom_codes[i] - a->codes);
  }
  for (int32_t s = 0; s < 2 * a->nshells; ++s) EXPECT_EQ(a->codes[s], b->codes[s]);
}

TEST_F(GridRecord, WriteAndReadBackWithAnAtomWithoutShells) {
  Grid* g = make_grid({3, 0, 2});
  grid_write("Grid", g);
  Grid* r = grid_read(0, "Grid");
  expect_same(g, r);
  // The atom without shells points where the next atom starts.
  EXPECT_EQ(r->atom_codes[1], r->codes + 6);
  EXPECT_EQ(r->atom_codes[2], r->codes + 6);
  // Three shells with two codes each precede this atom, so its first code is that of shell 3, 1000
  // + 3.
  EXPECT_EQ(r->atom_codes[2][0], 1003);
  // Broadcast form: with one node the same grid.
  Grid* b = grid_read(1, "Grid");
  expect_same(g, b);
}

// Fixes the byte offsets, which a write and read pair would not notice if both changed alike. The
// 92 bytes per atom are 4 for the shell count, 72 for the frame, 8 for the radial scale and 8 for
// the two point counts, each array stored whole before the next. With two atoms the frame starts
// at byte 64, the radial scales at 208, the atom points at 224 and the codes at 240.
TEST_F(GridRecord, RecordLayout) {
  Grid* g = make_grid({2, 1});
  grid_write("Grid:001", g);
  // 56 + 92 N + 8 S bytes; counts first and use43 before the point totals.
  EXPECT_EQ(record_bytes("Grid:001"), 56 + 92 * 2 + 8 * 3);
  EXPECT_EQ(read_value<int32_t>("Grid:001", 0), 2);
  EXPECT_EQ(read_value<int32_t>("Grid:001", 4), 3);
  EXPECT_EQ(read_value<double>("Grid:001", 8), 1e-8);
  EXPECT_EQ(read_value<double>("Grid:001", 32), 1e-7);
  EXPECT_EQ(read_value<int32_t>("Grid:001", 40), 4);
  EXPECT_EQ(read_value<int32_t>("Grid:001", 44), 7);
  EXPECT_EQ(read_value<int32_t>("Grid:001", 48), g->npoints[0]);
  EXPECT_EQ(read_value<int32_t>("Grid:001", 52), g->npoints[1]);
  EXPECT_EQ(read_value<int32_t>("Grid:001", 56 + 4), 1);            // shell_count[1]
  EXPECT_EQ(read_value<double>("Grid:001", 56 + 8 + 72 + 64), g->frame[17]);  // frame[1][8]
  EXPECT_EQ(read_value<double>("Grid:001", 56 + 76 * 2 + 8), 6.0);  // radial_scale[1]
  EXPECT_EQ(read_value<int32_t>("Grid:001", 56 + 84 * 2 + 12), g->atom_points[3]);
  EXPECT_EQ(read_value<int32_t>("Grid:001", 56 + 92 * 2 + 16), 1002);  // codes[2][0]
}

// With an odd number of atoms the frame starts at byte 56 + 4 = 60, so its doubles do not fall on
// multiples of 8 within the record.
TEST_F(GridRecord, OneAtom) {
  Grid* g = make_grid({4});
  grid_write("Grid", g);
  Grid* r = grid_read(0, "Grid");
  expect_same(g, r);
  EXPECT_EQ(r->atom_codes[0], r->codes);
}

TEST_F(GridRecord, ShellGridWriteAndReadBack) {
  ShellGrid* s = grid_allocate_shell_grid(2, 3);
  s->npoints = 0;
  for (int k = 0; k < 18; ++k) s->frame[k] = k % 4 == 0 ? 1 : 0.5 * k;
  // One entry more than there are atoms: atom 0 owns shells 0 and 1, atom 1 owns shell 2, and the
  // last entry is the shell total.
  const int32_t first[] = {0, 2, 3};
  for (int k = 0; k < 3; ++k) {
    s->atom_first_shell[k] = first[k];
    s->shell_radius[k] = 0.5 + k;
    s->shell_weight[k] = 2.5 * k;
    s->shell_code[k] = 110 + k;
    s->npoints += s->shell_code[k];
  }
  grid_write_shell_grid("sGrid", s);
  // Per atom there are 72 bytes of frame and 4 of first-shell index, per shell two doubles and one
  // integer. The extra first-shell entry is counted in the fixed 16 bytes.
  EXPECT_EQ(record_bytes("sGrid"), 16 + 76 * 2 + 20 * 3);
  // The sum of the three shell codes, 110 + 111 + 112.
  EXPECT_EQ(read_value<int32_t>("sGrid", 8), 333);
  EXPECT_EQ(read_value<int32_t>("sGrid", 16 + 8), 110);  // shell_code[0]
  ShellGrid* r = grid_read_shell_grid("sGrid", 1);
  ASSERT_EQ(r->natoms, 2);
  ASSERT_EQ(r->nshells, 3);
  EXPECT_EQ(r->npoints, 333);
  for (int k = 0; k < 18; ++k) EXPECT_EQ(r->frame[k], s->frame[k]);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(r->atom_first_shell[k], first[k]);
    EXPECT_EQ(r->shell_radius[k], s->shell_radius[k]);
    EXPECT_EQ(r->shell_weight[k], s->shell_weight[k]);
    EXPECT_EQ(r->shell_code[k], s->shell_code[k]);
  }
}

// The printing function takes no arguments, so the molecule and the grid must both be in the store
// before it runs. Shell numbers restart at each center, and the codes shown are those of the first
// grid.
TEST_F(GridRecord, GridSummaryLines) {
  write_molecule({{8, 0, 0, 0}, {1, 0, 0, 1.8}});
  Grid* g = make_grid({2, 1});
  grid_write("Grid", g);
  const std::string out = printed([] { out_print_grid_summary(); });
  EXPECT_EQ(out,
            "\ngrid> center  1, atom  8:\ngrid>   1: 1000\ngrid>   2: 1001\n"
            "\ngrid> center  2, atom  1:\ngrid>   1: 1002\n\n");
}

}  // namespace
}  // namespace kelvane
