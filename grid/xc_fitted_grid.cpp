// Adaptive choice of the Lebedev size of every radial shell for fitted
// densities: each open shell's exchange-correlation energy is integrated on
// the next rule of the ladder until it no longer changes by more than the
// accuracy; the shell then keeps the rule below the one that confirmed it.
#include <cmath>

#include "xc/functional.h"
#include "grid/grid_basis_values.h"
#include "grid/grid_record.h"
#include "grid/grid_sphere.h"
#include "xc/xc_evaluate.h"
#include "grid/xc_fitted.h"
#include "grid/xc_fitted_support.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Chooses the angular rule of every radial shell by climbing this ladder until the shell's energy
// settles. Each level places the open shells, integrates them either in blocks or point by point,
// and sums the partial energies over the nodes so that all take the same decisions. The sign of a
// shell's first code carries the state between levels: positive is open, negative is settled. At
// the end the signs are dropped and the point counts per atom and for the whole grid are formed.
constexpr int32_t kLadderLevels = 22;
constexpr int32_t kLadder[kLadderLevels] = {26,   50,   110,  194,  302,  434,  590,  770,
                                            974,  1202, 1454, 1730, 2030, 2354, 2702, 3074,
                                            3470, 3890, 4334, 4802, 5294, 5810};

}  // namespace

// Returns only this node's share of the shell energy, so the caller must sum over the nodes.
// fitted_place_shell has to have put the sphere's points and weights into work beforehand.
double fitted_shell_energy_pointwise(FittedWork& work, const Basis* fit, const Grid* grid,
                                     const double* coordinates, const double* atomic_density, const double* alpha,
                                     const double* beta, const FunctionalDescriptor* f, int32_t closed_shell,
                                     int32_t own, int32_t n, int32_t code) {
  const int32_t t = f->functional_type > 0 ? 1 : 0;
  const int32_t h = t ? 4 : 1;
  double sum = 0.0;
  // Points are dealt out in turn: with 4 nodes, node 1 takes points 1, 5, 9 and so on.
  for (int32_t p = run_state.node; p < code; p += run_state.nodes) {
    const double* point = work.sphere + 3 * p;
    const int32_t K = fitted_point_values(work, fit, point, t);
    // A local copy, because the partition scales it in place and the stored sphere weight must
    // stay as it is.
    double weight = work.sphere_weights[p];
    fitted_partition_weight(&weight, nullptr, nullptr, work, grid, coordinates, atomic_density, point, own, n, h,
                            0);
    XcPointDensity da, db;
    grid_point_density_fitted(&da, alpha, work.values, work.index, h, K, t);
    if (!closed_shell) grid_point_density_fitted(&db, beta, work.values, work.index, h, K, t);
    double ex = 0.0, ec = 0.0, d1a[4], d1b[4];
    xc_evaluate(&ex, &ec, d1a, d1b, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &da,
                closed_shell ? &da : &db, f, 1);
    sum += (ex + ec) * weight;
  }
  return sum;
}

void grid_construct_adaptive_fitted(const Molecule* mol, Basis* fit, Grid* grid,
                                    const double* alpha, const double* beta,
                                    const double* atomic_density,
                                    FunctionalDescriptor* functional, int32_t closed_shell,
                                    int32_t grid_selector) {
  tim_section("Grid Construction", '-');
  tim_section("Numerical Integration", '-');
  // This branch overwrites the caller's descriptor and does not restore it. A functional_type of 0
  // makes t = 0 below, so only function values are needed.
  if (grid->use43) {
    functional->exchange_kind = 1;
    functional->correlation_kind = 0;
    functional->functional_type = 0;
    functional->exchange_scale = 1.0;
    functional->exact_exchange = 0.0;
  } else {
    fitted_require_gga(functional, "grid construction with fitted densities");
  }
  const int32_t t = functional->functional_type > 0 ? 1 : 0;
  const int32_t h = t ? 4 : 1;
  const int32_t natoms = mol->natom;
  const int32_t sel = grid_selector ? 0 : 1;
  const int64_t nfit = fit->nfunc;
  FittedWork work = fitted_take_work(fit, natoms, h);
  // Two halves of nshells + 1 energies, for this level and the one before.
  double* current = mem_take<double>(2 * int64_t{grid->nshells} + 2);
  double* previous = current + grid->nshells + 1;
  FittedInputs in = fitted_take_inputs(alpha, beta, atomic_density, nullptr, 1, nfit, 0);
  const double *A = in.alpha, *B = in.beta, *D = in.atomic;
  bas_compute_extents(fit, grid->cutoff[sel]);
  fitted_partition_scales(work, fit, grid);
  // Frames are computed once and broadcast, so the nodes integrate the same points.
  if (run_state.master)
    for (int32_t a = 0; a < natoms; ++a) grid_atom_frame(grid->frame + 9 * a, mol->xyz, a, natoms);
  msg_transfer(grid->frame, 9 * natoms, 2, 0, 'b');
  // A positive code marks the shell as open.
  for (int32_t s = 0; s < grid->nshells; ++s) grid->codes[2 * s] = grid->codes[2 * s + 1] = 26;
  vec_fill(current, 0.0, grid->nshells + 1);

  // The default arithmetic takes the shells' points in blocks; the
  // reference point by point.
  FittedShellBlocks* blocks = rt_reference_kernels() ? nullptr : fitted_take_shell_blocks(fit, natoms, h);
  for (int32_t level = 0; level < kLadderLevels && natoms > 0; ++level) {
    const int32_t code = kLadder[level];
    int32_t open = 0;
    for (int32_t a = 0; a < natoms; ++a)
      for (int32_t j = 0; j < grid->shell_count[a]; ++j) {
        if (grid->atom_codes[a][2 * j] < 0) continue;
        int32_t own;
        const int32_t n = fitted_place_shell(work, &own, fit, grid, mol->xyz, natoms, a, j, code);
        // Energies are packed by position among the open shells, not by shell number. The old
        // value must be saved before the new one takes its slot.
        previous[open] = current[open];
        current[open++] = blocks ? fitted_shell_energy(blocks, work, fit, grid, mol->xyz, D, A, B, functional,
                                                       closed_shell, a, own, n, code)
                                 : fitted_shell_energy_pointwise(work, fit, grid, mol->xyz, D, A, B, functional,
                                                                 closed_shell, own, n, code);
      }
    // The sum is formed on the master and then broadcast; without the second step the nodes could
    // settle different shells and lose step.
    msg_transfer(current, open, 2, 0, '+');
    msg_transfer(current, open, 2, 0, 'b');
    // Settle the shells whose energy no longer changed.
    int32_t i = 0, still = 0;
    for (int32_t a = 0; a < natoms; ++a)
      for (int32_t j = 0; j < grid->shell_count[a]; ++j) {
        int32_t* c = grid->atom_codes[a] + 2 * j;
        if (c[0] < 0) continue;
        // At level 0 the previous energy is zero, so a shell whose whole energy is within the
        // accuracy settles at once with 26.
        const double H = std::fabs(current[i] - previous[i]);
        // The second code records the last rule whose change exceeded accuracy[1], and can advance
        // only while the shell is open.
        if (H > grid->accuracy[1]) c[1] = code;
        if (H > grid->accuracy[sel]) {
          c[0] = code;
          // Packing in place works because still never exceeds i. This loop must visit shells in
          // the same order as the integration above.
          current[still++] = current[i];
        } else {
          // If the step from 110 to 194 changes nothing beyond the accuracy, the code becomes
          // -110. A shell still open after the last level keeps 5810.
          c[0] = -(level == 0 ? 26 : kLadder[level - 1]);
        }
        ++i;
      }
    if (still == 0) break;
  }

  grid->npoints[0] = grid->npoints[1] = 0;
  for (int32_t a = 0; a < natoms; ++a) {
    int32_t* c = grid->atom_codes[a];
    grid->atom_points[2 * a] = grid->atom_points[2 * a + 1] = 0;
    for (int32_t j = 0; j < grid->shell_count[a]; ++j) {
      c[2 * j] = std::abs(c[2 * j]);
      c[2 * j + 1] = std::abs(c[2 * j + 1]);
      grid->atom_points[2 * a] += c[2 * j];
      grid->atom_points[2 * a + 1] += c[2 * j + 1];
    }
    grid->npoints[0] += grid->atom_points[2 * a];
    grid->npoints[1] += grid->atom_points[2 * a + 1];
  }
  if (blocks) fitted_release_shell_blocks(blocks);
  if (in.own) mem_release(in.own);
  mem_release(current);
  fitted_release_work(work);
  tim_section("Grid Construction", '+');
  tim_section("Numerical Integration", '+');
}

}  // namespace kelvane
