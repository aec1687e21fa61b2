// Work blocks, shell walk and block values of the fitted-density drivers.
#include "grid/xc_fitted_support.h"

#include <cmath>
#include <cstdio>

#include "xc/functional.h"
#include "grid/grid_basis_values.h"
#include "grid/grid_block_radial.h"
#include "grid/grid_partition.h"
#include "grid/grid_record.h"
#include "grid/grid_rules.h"
#include "grid/grid_sphere.h"
#include "linalg/vector.h"
#include "grid/radial_map.h"
#include "integrals/angular/solid_harmonics.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {

// Three pool blocks back the seven pointers, so only sphere, list and values are ever released;
// the rest point inside them. With h = 4, nfit = 100 and natoms = 3 the integer block has 109
// entries (offsets from 4, index from 8) and the values block 404 doubles, with scales from 400.
FittedWork fitted_take_work(const Basis* fit, int32_t natoms, int32_t h) {
  FittedWork w;
  w.sphere = mem_take<double>(kGridSphereBufferBytes / 8);
  w.sphere_weights = w.sphere + 3 * kLebedevMaxPoints;
  const int64_t nfit = fit->nfunc;
  w.list = mem_take<int32_t>(2 * (int64_t{natoms} + 1) + nfit + 1);
  w.offsets = w.list + natoms + 1;
  w.index = w.offsets + natoms + 1;
  w.values = mem_take<double>(h * nfit + natoms + 1);
  w.scales = w.values + h * nfit;
  return w;
}

// Releases in the reverse of the order taken, through the three base pointers.
void fitted_release_work(FittedWork& work) {
  mem_release(work.values);
  mem_release(work.list);
  mem_release(work.sphere);
}

void fitted_require_gga(const FunctionalDescriptor* functional, const char* what) {
  if (functional->functional_type <= 1 && functional->vgga_flag == 0) return;
  // Only the master prints, but the stop below is reached on every node that makes the call.
  if (run_state.master)
    std::printf("\n %s: the VGGA model potentials are not available with fitted densities\n",
                what);
  run_fatal_stop();
}

int32_t fitted_place_shell(FittedWork& work, int32_t* own, const Basis* fit, const Grid* grid,
                           const double* coordinates, int32_t natoms, int32_t a, int32_t j,
                           int32_t code) {
  double r, wr;
  grid_radial_point(&r, &wr, grid->radial_scale[a], grid->shell_count[a], j);
  // The atom list depends on the radius alone, so one list serves all points of the shell and is
  // built once per shell.
  const int32_t n = grid_list_atoms_near_sphere(work.list, own, coordinates, fit->atom_extent, r,
                                                a, natoms);
  grid_place_sphere(work.sphere, work.sphere_weights, coordinates + 3 * a, grid->frame + 9 * a, r,
                    r * r * wr, code);
  return n;
}

FittedWork fitted_begin_nuclear(const FunctionalDescriptor* functional, const char* what,
                                const char* timer, Basis* fit, const Grid* grid, int32_t natoms,
                                int32_t h) {
  // The check comes first, so a refused functional starts no timer and takes no pool memory.
  fitted_require_gga(functional, what);
  tim_section(timer, '-');
  FittedWork work = fitted_take_work(fit, natoms, h);
  // The extents are written into fit and must be set before any shell is placed, because
  // fitted_place_shell selects atoms by them.
  bas_compute_extents(fit, grid->cutoff[0]);
  fitted_partition_scales(work, fit, grid);
  return work;
}

int32_t fitted_node_count() { return run_state.nodes; }
int32_t fitted_node_number() { return run_state.node; }
int32_t fitted_shell_count(const Grid* grid, int32_t a) { return grid->shell_count[a]; }
int32_t fitted_shell_code(const Grid* grid, int32_t a, int32_t j, int32_t grid_selector) {
  // The codes of the two grids are interleaved by shell: for j = 3, grid 1 reads entry 6 and grid
  // 2 entry 7.
  return grid->atom_codes[a][2 * j + (grid_selector ? 0 : 1)];
}

int32_t fitted_point_values(FittedWork& work, const Basis* fit, const double* point, int32_t order) {
  // Orders below 0 act as 0 and orders above 3 as 3. The work must have been taken with an h that
  // covers the order: 1, 4, 10 or 20 values per function.
  auto* values = order <= 0 ? grid_basis_values
                 : order == 1 ? grid_basis_values_d1
                 : order == 2 ? grid_basis_values_d2
                              : grid_basis_values_d3;
  return values(fit, point, work.list, work.values, work.index, work.offsets);
}

void fitted_partition_scales(FittedWork& work, const Basis* fit, const Grid* grid) {
  // A negative partition selects distance decay; otherwise work.scales stays unset, and
  // fitted_partition_weight does not read it.
  if (grid->partition >= 0) return;
  bas_smallest_exponents(work.scales, fit);
  // Converts in place: the smallest exponents just stored are overwritten by the scales.
  grid_decay_partition_scales(work.scales, work.scales, grid->accuracy[0], fit->natom);
}

// The density branch reads the values, index and offsets left by the last fitted_point_values
// call, so that call must come first, for the same point, with stride equal to its values per
// function. The decay branch needs only the scales.
void fitted_partition_weight(double* w, double* gradient, double* hessian, const FittedWork& work,
                             const Grid* grid, const double* coordinates,
                             const double* atomic_density, const double* point, int32_t own,
                             int32_t n, int32_t stride, int32_t order) {
  if (grid->partition < 0)
    grid_decay_partition_weight(w, gradient, hessian, work.scales, point, coordinates, work.list,
                                own, n, order);
  else
    grid_density_partition_fitted(w, gradient, hessian, atomic_density, work.values, work.index,
                                  work.offsets, own, stride, n, order);
}

double* fitted_node_block(double* given, int64_t count, bool* taken) {
  *taken = !run_state.master || given == nullptr;
  // The extra double keeps the request above zero when count is 0.
  return *taken ? mem_take<double>(count + 1) : given;
}

FittedInputs fitted_take_inputs(const double* alpha, const double* beta, const double* atomic, double* extra,
                                int32_t sets, int64_t nfit, int64_t extra_count) {
  // A null beta is replaced before the broadcast, so other nodes receive alpha's numbers in their
  // separate beta space.
  FittedInputs in{alpha, beta ? beta : alpha, atomic, extra};
  const int64_t n = sets * nfit;
  if (!run_state.master) {
    // With sets = 2 and nfit = 50, beta starts at 100, atomic at 200 and extra at 250.
    in.own = mem_take<double>(2 * n + nfit + extra_count + 1);
    in.alpha = in.own;
    in.beta = in.own + n;
    in.atomic = in.own + 2 * n;
    in.extra = in.own + 2 * n + nfit;
    // Only the node's own block is cleared; on the master, extra is the caller's memory and keeps
    // its contents.
    vec_fill(in.extra, 0.0, extra_count);
  }
  // All nodes must make these three transfers in the same order. The cast is needed because the
  // receiving nodes are written to, and there the pointers lead into their own block.
  msg_transfer(const_cast<double*>(in.alpha), static_cast<int32_t>(n), 2, 0, 'b');
  msg_transfer(const_cast<double*>(in.beta), static_cast<int32_t>(n), 2, 0, 'b');
  msg_transfer(const_cast<double*>(in.atomic), static_cast<int32_t>(nfit), 2, 0, 'b');
  return in;
}

// ------------------------------------------------------------ block values

int64_t fitted_block_scratch(const Basis* fit, int32_t order, int32_t points) {
  int32_t shells = 0;
  for (int32_t a = 0; a < fit->natom; ++a)
    if (fit->blocks[a]->nshell > shells) shells = fit->blocks[a]->nshell;
  // The cap of 9 must match the one in block_values, as both size the harmonics as (l + 1)^2
  // components.
  const int64_t l = fit->lmax < 9 ? fit->lmax : 9;
  const int64_t h = order == 0 ? 1 : 4;
  const int64_t B = kAngBatchPoints;
  // The monomial record, r2, exponentials, point numbers, harmonics (all
  // with room for a full batch), radial parts (order + 1 per shell) and the
  // runs of the shells.
  // Then the shell's displacement products (h B, after h B spare).
  return B * (kPointMonomialsSize + 3 + (l + 1) * (l + 1) * h) + int64_t{points} * shells * (order + 1) + shells + 8 +
         2 * h * B + 2;
}

// Monomial and harmonic rows lie kAngBatchPoints apart, so a larger block would run into the next
// row.
static_assert(kFittedBlockPoints <= kAngBatchPoints, "a fitted block fits one harmonics batch");

namespace {

// Values of the listed atoms' functions at the P points of a block. Per atom
// the points within its extent are taken in order of increasing distance,
// so that the points within the extent of each primitive (exponents rise,
// extents fall) are a leading run: every exponential computed is needed,
// and the loops over points are long and branch-free.
template <int ORDER>
[[gnu::always_inline]] inline int32_t block_values(const Basis* fit, const double* points,
                                                   int32_t P, const int32_t* list,
                                                   FittedBlock* out, double* scratch) {
  double* values = out->values;
  int32_t* index = out->index;
  // Running ends of the slots, values and positions; they advance only for what is kept, so the
  // output stays packed.
  int32_t nslots = 0, value_at = 0, position_at = 0;
  constexpr int H = ORDER == 0 ? 1 : 4;
  constexpr int G = ORDER + 1;
  constexpr int64_t B = kAngBatchPoints;
  const int32_t l = fit->lmax < 9 ? fit->lmax : 9;
  GridAtomBlock w;
  w.mono = scratch;
  w.r2 = w.mono + B * kPointMonomialsSize;
  w.e = w.r2 + B;
  w.order = reinterpret_cast<int32_t*>(w.e + B);  // B int32 in B doubles
  double* harmonic = w.e + 2 * B;  // (component (l,m) h + c) B + i
  w.radial = harmonic + static_cast<int64_t>((l + 1) * (l + 1)) * H * B;
  int32_t shells = 0;
  for (int32_t a = 0; a < fit->natom; ++a)
    if (fit->blocks[a]->nshell > shells) shells = fit->blocks[a]->nshell;
  w.shell_run = reinterpret_cast<int32_t*>(w.radial + static_cast<int64_t>(shells) * G * P);
  const double* dx = w.mono + B;
  const double* dy = w.mono + 2 * B;
  const double* dz = w.mono + 3 * B;
  // The shell runs are int32, two to a double: 5 shells get 5 / 2 + 2 = 4 doubles, room for 8
  // runs.
  double* dg = w.radial + static_cast<int64_t>(shells) * G * P + shells / 2 + 2 + H * B;
  int32_t nf = 0;
  // A negative entry ends the atom list.
  for (int32_t i = 0; list[i] >= 0; ++i) {
    const int32_t atom = list[i];
    const AtomBasis* block = fit->blocks[atom];
    const int32_t m = grid_atom_block_radial<ORDER>(block, fit->xyz + 3 * atom, points, P, w);
    if (m == 0) continue;
    grid_block_harmonics<ORDER>(harmonic, w.mono, block->lmax, m);
    const double* radial = w.radial;
    const int32_t S = block->nshell;
    const int32_t first = fit->atom_function_offset[atom];
    // The slot is provisional: if no shell of the atom contributes, nslots stays put and the next
    // atom overwrites it.
    int32_t* slot = out->slots + 5 * nslots;
    slot[0] = nf;
    slot[2] = m;
    slot[3] = position_at;
    slot[4] = value_at;
    for (int32_t s = 0; s < S; ++s) {
      // The shell is not zero on the leading run of points only.
      const int32_t r = w.shell_run[s];
      if (r == 0) continue;
      // Radial rows are packed by m, unlike the harmonics, which keep the fixed stride B. For
      // order 1 with m = 40, shell 2 has its values at 160 and its derivative row at 200.
      const double* g0 = radial + static_cast<int64_t>(G * s) * m;
      const int32_t ls = block->shell_l[s];
      const int32_t fi = first + block->shell_offset[s];
      if constexpr (ORDER == 1) {
        // The displacements times the derivative row, shared by the
        // shell's functions.
        const double* g1 = g0 + m;
        const double* d[3] = {dx, dy, dz};
        for (int c = 0; c < 3; ++c)
          for (int32_t k = 0; k < r; ++k) dg[c * B + k] = d[c][k] * g1[k];
      }
      for (int32_t q = 0; q <= 2 * ls; ++q) {
        // Components are numbered l^2 + q: l = 2, q = 3 is component 7, which for order 1 starts
        // at row 28.
        const double* Sh = harmonic + static_cast<int64_t>((ls * ls + q) * H) * B;
        double* product = values + value_at;
        for (int32_t k = 0; k < r; ++k) product[k] = g0[k] * Sh[k];
        if constexpr (ORDER == 1) {
          for (int c = 0; c < 3; ++c) {
            const double* Sc = Sh + static_cast<int64_t>(1 + c) * B;
            double* pc = product + static_cast<int64_t>(1 + c) * m;
            const double* dgc = dg + c * B;
            // Product rule: the gradient of g S is g1 d S + g grad S, where g1 times the
            // displacement gives the gradient of the radial part.
            for (int32_t k = 0; k < r; ++k) pc[k] = dgc[k] * Sh[k] + g0[k] * Sc[k];
          }
        }
        // Advances by whole rows of m even when r is smaller, so one stride serves all functions
        // of the slot. With m = 40 and r = 25, entries 25 to 39 of each row hold no result, and
        // readers must stop at the run.
        value_at += H * m;
        out->runs[nf] = r;
        index[nf++] = fi + q;
      }
    }
    slot[1] = nf;
    if (nf > slot[0]) {
      // Maps the distance-sorted order back to the block's own point numbers, which callers need
      // to add up contributions of different atoms at one point.
      for (int32_t k = 0; k < m; ++k) out->positions[position_at + k] = w.order[k];
      position_at += m;
      ++nslots;
    }
  }
  out->nf = nf;
  out->nslots = nslots;
  return nf;
}

}  // namespace

// Compiled for AVX2 as well, chosen at run time where the processor has it.
[[gnu::target_clones("avx2", "default")]]
int32_t fitted_block_values(int32_t order, const Basis* fit, const double* points, int32_t P,
                            const int32_t* list, FittedBlock* out, double* scratch) {
  // Any non-zero order gives values and gradients. The template is forced inline so that its loops
  // are compiled inside each clone; as a separate function it would miss the AVX2 build.
  return order == 0 ? block_values<0>(fit, points, P, list, out, scratch)
                    : block_values<1>(fit, points, P, list, out, scratch);
}

}  // namespace kelvane
