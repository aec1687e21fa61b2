// Cube cells around the molecule.
#include "properties/cube_cells.h"

#include <cmath>
#include <cstdio>

#include "linalg/print.h"
#include "linalg/sort.h"
#include "molecule/basis_record.h"
#include "molecule/cell_lists.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Lists the grid cubes that the atoms' basis functions reach and prints them as points beside the
// atoms. The test routine turns the extents into radii, the collector gathers the cells of each
// atom, sorts them and drops repeats, and the printer writes the cell centres in angstrom. A cell
// is three integers that count edges from the origin, so cells of different atoms can be compared
// exactly. The listing runs on the master.
constexpr double kEdge = 1.6;
constexpr double kAngstromPerBohr = 0.529177249;

}  // namespace

int32_t prop_cells_near_atom(int32_t* cells, const double* position, double radius, double edge) {
  // Rounding down, not towards zero, keeps the cells on both sides of the origin apart: with edge
  // 1.6, a coordinate of -0.3 belongs to cell -1 and 0.3 to cell 0.
  const int32_t i0 = static_cast<int32_t>(std::floor(position[0] / edge));
  const int32_t j0 = static_cast<int32_t>(std::floor(position[1] / edge));
  const int32_t k0 = static_cast<int32_t>(std::floor(position[2] / edge));
  // The scan range is wide enough for the test below: a centre m + 1 cells away is at least 1.5
  // edge + radius off along that axis, more than u. For edge 1.6 and radius 4, m = ceil(3.5) = 4
  // and u is about 5.39.
  const int32_t m = static_cast<int32_t>(std::ceil((edge + radius) / edge));
  const double u = 0.8660254037844386 * edge + radius;
  int32_t count = 0;
  for (int32_t iz = k0 - m; iz <= k0 + m; ++iz)
    for (int32_t iy = j0 - m; iy <= j0 + m; ++iy)
      for (int32_t ix = i0 - m; ix <= i0 + m; ++ix) {
        const double c[3] = {(ix + 0.5) * edge - position[0], (iy + 0.5) * edge - position[1],
                             (iz + 0.5) * edge - position[2]};
        if (c[0] * c[0] + c[1] * c[1] + c[2] * c[2] >= u * u) continue;
        if (cells) cells[3 * count] = ix, cells[3 * count + 1] = iy, cells[3 * count + 2] = iz;
        ++count;
      }
  return count;
}

int32_t prop_collect_cube_cells(std::vector<int32_t>* cells, const double* coordinates, const double* radii,
                                double edge, int32_t natoms) {
  int32_t L = 0;
  // The first pass counts without storing, so that the second can write each atom's cells straight
  // behind those of the atom before.
  for (int32_t a = 0; a < natoms; ++a) L += prop_cells_near_atom(nullptr, coordinates + 3 * a, radii[a], edge);
  std::vector<int32_t> found(3 * static_cast<size_t>(L) + 3), order(L + 1), work(L + 1);
  int32_t at = 0;
  for (int32_t a = 0; a < natoms; ++a)
    at += prop_cells_near_atom(found.data() + 3 * at, coordinates + 3 * a, radii[a], edge);
  vec_argsort_records(found.data(), order.data(), work.data(), mm_compare_cells, 3 * sizeof(int32_t), L);
  cells->clear();
  for (int32_t k = 0; k < L; ++k) {
    const int32_t* c = found.data() + 3 * order[k];
    const size_t M = cells->size() / 3;
    // After the sort equal cells are neighbours, so comparing with the last one kept is enough. A
    // cell reached by two atoms counts twice in L and once in M.
    if (M > 0 && mm_compare_cells(c, cells->data() + 3 * (M - 1)) == 0) continue;
    cells->insert(cells->end(), c, c + 3);
  }
  const int32_t M = static_cast<int32_t>(cells->size() / 3);
  std::printf(" L=%d M=%d\n", L, M);
  return M;
}

void prop_print_cube_cells(const int32_t* atomic_numbers, const double* coordinates, const int32_t* cells,
                           double edge, int32_t natoms, int32_t M) {
  std::printf("\n Atomic Coordinates:\n");
  for (int32_t a = 0; a < natoms; ++a)
    std::printf("%3d %12.8lf %12.8lf %12.8lf\n", atomic_numbers[a], coordinates[3 * a] * kAngstromPerBohr,
                coordinates[3 * a + 1] * kAngstromPerBohr, coordinates[3 * a + 2] * kAngstromPerBohr);
  // Half an edge is added to get the centre: cell 0 lies at 0.8 bohr, printed as 0.42334180, and
  // cell -1 at the mirrored position.
  for (int32_t k = 0; k < M; ++k)
    std::printf("0 %12.8lf %12.8lf %12.8lf\n", (cells[3 * k] + 0.5) * edge * kAngstromPerBohr,
                (cells[3 * k + 1] + 0.5) * edge * kAngstromPerBohr, (cells[3 * k + 2] + 0.5) * edge * kAngstromPerBohr);
  std::printf(" #\n");
}

void prop_test_cube_cells(const char* molecule, const char* basis_name, const char*, int32_t) {
  Molecule* mol = mol_read(1, molecule);
  Basis* basis = bas_read(1, basis_name, mol);
  bas_compute_extents(basis, 1e-15);
  const int32_t N = mol->natom;
  int32_t M = 0;
  if (run_state.master) {
    std::vector<double> ra(N);
    // atom_extent holds a squared distance, hence the root before it is used as a radius.
    for (int32_t a = 0; a < N; ++a) ra[a] = std::sqrt(basis->atom_extent[a]);
    std::printf("ra:\n");
    vec_print_matrix(ra.data(), N, 1, 8);
    std::vector<int32_t> cells;
    M = prop_collect_cube_cells(&cells, mol->xyz, ra.data(), kEdge, N);
    prop_print_cube_cells(mol->atomic_number, mol->xyz, cells.data(), kEdge, N, M);
    std::fflush(stdout);
  }
  msg_transfer(&M, 1, 1, 0, 'b');
  mem_release(mol);
}

}  // namespace kelvane
