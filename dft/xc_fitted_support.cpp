// Work blocks, shell walk and block values of the fitted-density drivers.
#include "dft/xc_fitted_support.h"

#include <bit>
#include <cstdio>

#include "dft/functional.h"
#include "dft/grid_basis_values.h"
#include "dft/grid_partition.h"
#include "dft/grid_record.h"
#include "dft/grid_rules.h"
#include "dft/grid_sphere.h"
#include "dft/radial_map.h"
#include "integrals/angular/solid_harmonics.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {

// Three allocations hold seven arrays. With 3 atoms and nfit = 100 the integer block has 109
// entries: list at 0, offsets at 4, index at 8. The list has room for one entry beyond the atoms
// because it ends with a negative number. h is the number of doubles per function and must cover
// the highest derivative order that will be asked for.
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

// Only the three base pointers are released; sphere_weights, offsets, index and scales lie inside
// those blocks.
void fitted_release_work(FittedWork& work) {
  mem_release(work.values);
  mem_release(work.list);
  mem_release(work.sphere);
}

// Returns only for functional types up to 1 without the VGGA flag. The drivers rely on this, as
// they know just two cases, values alone or values with gradients. The message comes from the
// master so that it appears once, while every node stops.
void fitted_require_gga(const FunctionalDescriptor* functional, const char* what) {
  if (functional->functional_type <= 1 && functional->vgga_flag == 0) return;
  if (run_state.master)
    std::printf("\n %s: the VGGA model potentials are not available with fitted densities\n",
                what);
  run_fatal_stop();
}

// The radius has to come first, since both the atom list and the sphere depend on it. Afterwards
// work holds the shell's points, their weights and the list of nearby atoms that the basis value
// routines read; the next shell overwrites them.
int32_t fitted_place_shell(FittedWork& work, int32_t* own, const Basis* fit, const Grid* grid,
                           const double* coordinates, int32_t natoms, int32_t a, int32_t j,
                           int32_t code) {
  double r, wr;
  grid_radial_point(&r, &wr, grid->radial_scale[a], grid->shell_count[a], j);
  const int32_t n = grid_list_atoms_near_sphere(work.list, own, coordinates, fit->atom_extent, r,
                                                a, natoms);
  // The factor r r wr is the radial part of the volume element, r squared dr, so the sphere
  // weights come out as full three-dimensional weights.
  grid_place_sphere(work.sphere, work.sphere_weights, coordinates + 3 * a, grid->frame + 9 * a, r,
                    r * r * wr, code);
  return n;
}

int32_t fitted_node_count() { return run_state.nodes; }
int32_t fitted_node_number() { return run_state.node; }
int32_t fitted_shell_count(const Grid* grid, int32_t a) { return grid->shell_count[a]; }
int32_t fitted_shell_code(const Grid* grid, int32_t a, int32_t j, int32_t grid_selector) {
  // Two codes are stored per shell, side by side. For shell 3 a nonzero selector reads entry 6 and
  // zero reads entry 7.
  return grid->atom_codes[a][2 * j + (grid_selector ? 0 : 1)];
}

// Orders below 0 count as 0 and those above 3 as 3. The atom list must already be set by
// fitted_place_shell for the shell the point belongs to, and the results replace those of the
// previous point.
int32_t fitted_point_values(FittedWork& work, const Basis* fit, const double* point, int32_t order) {
  auto* values = order <= 0 ? grid_basis_values
                 : order == 1 ? grid_basis_values_d1
                 : order == 2 ? grid_basis_values_d2
                              : grid_basis_values_d3;
  return values(fit, point, work.list, work.values, work.index, work.offsets);
}

// Only a negative partition uses scales, so other grids return at once. The smallest exponents are
// written into work.scales and then turned into scales in place. This has to run before
// fitted_partition_weight on such a grid.
void fitted_partition_scales(FittedWork& work, const Basis* fit, const Grid* grid) {
  if (grid->partition >= 0) return;
  bas_smallest_exponents(work.scales, fit);
  grid_decay_partition_scales(work.scales, work.scales, grid->accuracy[0], fit->natom);
}

void fitted_partition_weight(double* w, double* gradient, double* hessian, const FittedWork& work,
                             const Grid* grid, const double* coordinates,
                             const double* atomic_density, const double* point, int32_t own,
                             int32_t n, int32_t stride, int32_t order) {
  // The decay partition needs the scales and the atom list. The other branch builds on the atomic
  // densities and reads the basis values left in work, so fitted_point_values must have run for
  // this same point, with stride matching its layout.
  if (grid->partition < 0)
    grid_decay_partition_weight(w, gradient, hessian, work.scales, point, coordinates, work.list,
                                own, n, order);
  else
    grid_density_partition_fitted(w, gradient, hessian, atomic_density, work.values, work.index,
                                  work.offsets, own, stride, n, order);
}

// Gives back the caller's array on the master, or a new block off the master and where none was
// given. The caller must release the result exactly when taken is true.
double* fitted_node_block(double* given, int64_t count, bool* taken) {
  *taken = !run_state.master || given == nullptr;
  return *taken ? mem_take<double>(count + 1) : given;
}

// ------------------------------------------------------------ block values

namespace {

// exp(x) for x in [-708, 0] without branches, so that loops over points
// vectorise: x = k ln 2 + r, |r| <= ln 2 / 2, e^r by its Taylor series to
// degree 13 (relative error below 3e-17), 2^k from the exponent bits.
// Arguments below -708 give 0 after the clamp (e^-708 is below every
// screening threshold).
inline double exp_nonpositive(double x) {
  constexpr double kLog2e = 1.4426950408889634;
  constexpr double kLn2Hi = 0.6931471803691238;   // 0x3fe62e42fee00000
  constexpr double kLn2Lo = 1.9082149292705877e-10;
  constexpr double kShift = 6755399441055744.0;   // 1.5 * 2^52
  // The clamp keeps the exponent field valid: at -708, k is -1021 and the field is 2, still a
  // normal number.
  x = x < -708.0 ? -708.0 : x;
  // Adding the shift pushes the fraction out of the mantissa, which rounds to the nearest integer,
  // and subtracting it gives that integer back. For x = -1, k is -1, r is about -0.30685, and e^r
  // of about 0.73576 times 2^-1 gives 0.36788. The steps must not be reordered algebraically, or
  // the rounding is lost.
  const double kd = x * kLog2e + kShift;
  const double k = kd - kShift;
  // ln 2 is split in two. The high part ends in zero bits, so k times it is exact, and the low
  // part then restores the lost digits.
  const double r = (x - k * kLn2Hi) - k * kLn2Lo;
  double p = 1.0 / 6227020800.0;
  p = p * r + 1.0 / 479001600.0;
  p = p * r + 1.0 / 39916800.0;
  p = p * r + 1.0 / 3628800.0;
  p = p * r + 1.0 / 362880.0;
  p = p * r + 1.0 / 40320.0;
  p = p * r + 1.0 / 5040.0;
  p = p * r + 1.0 / 720.0;
  p = p * r + 1.0 / 120.0;
  p = p * r + 1.0 / 24.0;
  p = p * r + 1.0 / 6.0;
  p = p * r + 0.5;
  p = p * r + 1.0;
  p = p * r + 1.0;
  // The low bits of kd hold k as a two's-complement integer.
  const int64_t ki = std::bit_cast<int64_t>(kd) - std::bit_cast<int64_t>(kShift);
  const double scale = std::bit_cast<double>((ki + 1023) << 52);
  return p * scale;
}

}  // namespace

// The size must cover the layout that block_values cuts from scratch. With order 1, lmax 2, at
// most 2 shells per atom and 100 points it is 100 x (6 + 36 + 4) + 36 + 8 = 4644 doubles.
int64_t fitted_block_scratch(const Basis* fit, int32_t order, int32_t points) {
  int32_t shells = 0;
  for (int32_t a = 0; a < fit->natom; ++a)
    if (fit->blocks[a]->nshell > shells) shells = fit->blocks[a]->nshell;
  const int64_t l = fit->lmax < 9 ? fit->lmax : 9;
  const int64_t h = order == 0 ? 1 : 4;
  // d (3), r2, mask, exponentials, harmonics, radial parts (order + 1 per
  // shell), and one point's harmonics.
  return int64_t{points} * (6 + (l + 1) * (l + 1) * h + int64_t{shells} * (order + 1)) +
         (l + 1) * (l + 1) * h + 8;
}

namespace {

// Writes the values as (n H + c) P + p for kept function n, component c and point p: with H = 4
// and P = 64, function 5, component 2, point 10 is at 1418. Functions that vanish on the whole
// block are left out, so index maps n to the basis function and the return value counts the kept
// ones.
template <int ORDER>
int32_t block_values(const Basis* fit, const double* points, int32_t P, const int32_t* list,
                     double* values, int32_t* index, double* scratch) {
  constexpr int H = ORDER == 0 ? 1 : 4;
  constexpr int G = ORDER + 1;
  const int32_t l = fit->lmax < 9 ? fit->lmax : 9;
  double* dx = scratch;
  double* dy = dx + P;
  double* dz = dy + P;
  double* r2 = dz + P;
  double* e = r2 + P;
  double* harmonic = e + P;  // (component (l,m) h + c) P + p
  double* radial = harmonic + static_cast<int64_t>((l + 1) * (l + 1)) * H * P;
  int32_t shells = 0;
  for (int32_t a = 0; a < fit->natom; ++a)
    if (fit->blocks[a]->nshell > shells) shells = fit->blocks[a]->nshell;
  double* one = radial + static_cast<int64_t>(shells) * G * P;
  double monomials[kPointMonomialsSize];
  int32_t nf = 0;
  // The atom list ends at its first negative entry.
  for (int32_t i = 0; list[i] >= 0; ++i) {
    const int32_t atom = list[i];
    const AtomBasis* block = fit->blocks[atom];
    if (block->nprim <= 0) continue;
    const double* C = fit->xyz + 3 * atom;
    // The extents are compared with squared distances. The first primitive's extent screens the
    // whole atom, so it has to be the largest of the block.
    const double extent = block->prim_extent[0];
    bool any = false;
    for (int32_t p = 0; p < P; ++p) {
      dx[p] = points[3 * p] - C[0];
      dy[p] = points[3 * p + 1] - C[1];
      dz[p] = points[3 * p + 2] - C[2];
      r2[p] = dx[p] * dx[p] + dy[p] * dy[p] + dz[p] * dz[p];
      any = any || r2[p] <= extent;
    }
    if (!any) continue;
    // Harmonics point by point, stored component-major.
    const int32_t L = block->lmax;
    // The block's lmax may not exceed the capped l above, since the harmonic rows are sized by l.
    const int32_t NH = (L + 1) * (L + 1) * H;
    for (int32_t p = 0; p < P; ++p) {
      monomials[1] = dx[p];
      monomials[2] = dy[p];
      monomials[3] = dz[p];
      if constexpr (ORDER == 0) ang_solid_harmonics(one, monomials, L);
      else ang_solid_harmonics_grad(one, monomials, L);
      for (int32_t q = 0; q < NH; ++q) harmonic[static_cast<int64_t>(q) * P + p] = one[q];
    }
    // Radial parts: sums over the primitives within their extents.
    const int32_t S = block->nshell;
    for (int64_t k = 0; k < int64_t{G} * S * P; ++k) radial[k] = 0.0;
    for (int32_t j = 0; j < block->nprim; ++j) {
      const double alpha = block->exponents[j];
      const double ext = block->prim_extent[j];
      bool used = false;
      for (int32_t p = 0; p < P; ++p) used = used || r2[p] <= ext;
      if (!used) continue;
      for (int32_t p = 0; p < P; ++p) {
        const double v = exp_nonpositive(-alpha * r2[p]);
        // The exponential is computed for every point and then masked, which keeps the loop free
        // of branches. Beyond the extent the result is an exact 0, on which the test for vanishing
        // shells below depends.
        e[p] = r2[p] > ext ? 0.0 : v;
      }
      const double m2a = -2.0 * alpha;
      const double* c = block->coef1 + static_cast<int64_t>(j) * S;
      for (int32_t k = 0; k < S; ++k) {
        if (c[k] == 0.0) continue;
        const double ck = c[k];
        double* g0 = radial + static_cast<int64_t>(G * k) * P;
        for (int32_t p = 0; p < P; ++p) g0[p] += ck * e[p];
        if constexpr (ORDER == 1) {
          double* g1 = g0 + P;
          // The derivative of exp(-alpha r2) by x is -2 alpha x times the exponential. The factor
          // x is left out here and applied later, so one radial array serves all three directions.
          for (int32_t p = 0; p < P; ++p) g1[p] += ck * (m2a * e[p]);
        }
      }
    }
    // Products of radial parts and harmonics, shells whose radial part is
    // not zero at some point.
    const int32_t first = fit->atom_function_offset[atom];
    for (int32_t k = 0; k < S; ++k) {
      const double* g0 = radial + static_cast<int64_t>(G * k) * P;
      bool nonzero = false;
      // A value can cancel to zero while its derivative does not, so with gradients a shell is
      // dropped only if both radial parts are zero at every point.
      for (int32_t p = 0; p < P; ++p) nonzero = nonzero || g0[p] != 0.0;
      if constexpr (ORDER == 1) {
        const double* g1 = g0 + P;
        for (int32_t p = 0; p < P; ++p) nonzero = nonzero || g1[p] != 0.0;
      }
      if (!nonzero) continue;
      const int32_t lk = block->shell_l[k];
      const int32_t fi = first + block->shell_offset[k];
      for (int32_t m = 0; m <= 2 * lk; ++m) {
        // Harmonic m of degree l is number l l + m: for l = 2 and m = 3 that is 7, and with H = 4
        // its value is row 28 and its derivatives are rows 29 to 31.
        const double* Sh = harmonic + static_cast<int64_t>((lk * lk + m) * H) * P;
        double* v = values + static_cast<int64_t>(nf) * H * P;
        for (int32_t p = 0; p < P; ++p) v[p] = g0[p] * Sh[p];
        if constexpr (ORDER == 1) {
          const double* g1 = g0 + P;
          const double* d[3] = {dx, dy, dz};
          for (int c = 0; c < 3; ++c) {
            const double* Sc = Sh + static_cast<int64_t>(1 + c) * P;
            double* vc = v + static_cast<int64_t>(1 + c) * P;
            const double* dc = d[c];
            // Product rule: the derivative of the radial part, with its coordinate factor put
            // back, times the harmonic, plus the radial part times the harmonic's derivative.
            for (int32_t p = 0; p < P; ++p) vc[p] = (dc[p] * g1[p]) * Sh[p] + g0[p] * Sc[p];
          }
        }
        index[nf++] = fi + m;
      }
    }
  }
  return nf;
}

}  // namespace

// Any order other than 0 gives values and gradients, four rows per function. The scratch should
// come from fitted_block_scratch with the same order and at least P points, and values needs room
// for all functions of the listed atoms.
int32_t fitted_block_values(int32_t order, const Basis* fit, const double* points, int32_t P,
                            const int32_t* list, double* values, int32_t* index, double* scratch) {
  return order == 0 ? block_values<0>(fit, points, P, list, values, index, scratch)
                    : block_values<1>(fit, points, P, list, values, index, scratch);
}

}  // namespace kelvane
