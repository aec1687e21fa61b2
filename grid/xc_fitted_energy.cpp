// Exchange-correlation energy and potential vectors of fitted densities.
#include <cmath>
#include <cstring>

#include "grid/grid_rules.h"

#include "xc/functional.h"
#include "grid/grid_basis_values.h"
#include "grid/grid_block_radial.h"
#include "grid/grid_partition.h"
#include "grid/grid_point_kernels.h"
#include "grid/grid_record.h"
#include "xc/xc_evaluate.h"
#include "grid/xc_fitted.h"
#include "grid/xc_fitted_support.h"
#include "xc/xc_regularise.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

void grid_point_density_fitted(XcPointDensity* out, const double* coefficients,
                               const double* values, const int32_t* function_indices, int32_t h,
                               int32_t K, int32_t gradient) {
  double rho = 0.0, x = 0.0, y = 0.0, z = 0.0;
  if (gradient) {
    for (int32_t i = 0; i < K; ++i) {
      const double c = coefficients[function_indices[i]];
      const double* v = values + static_cast<int64_t>(i) * h;
      rho += c * v[0];
      x += c * v[1];
      y += c * v[2];
      z += c * v[3];
    }
  } else {
    for (int32_t i = 0; i < K; ++i)
      rho += coefficients[function_indices[i]] * values[static_cast<int64_t>(i) * h];
  }
  out->rho = rho;
  out->dx = x;
  out->dy = y;
  out->dz = z;
}

void grid_point_vector_fitted(const double* record, double w, double* V, const double* values,
                              const int32_t* function_indices, int32_t h, int32_t K,
                              int32_t gradient) {
  const double a0 = w * record[0];
  if (gradient) {
    const double a1 = w * record[1], a2 = w * record[2], a3 = w * record[3];
    for (int32_t i = 0; i < K; ++i) {
      const double* v = values + static_cast<int64_t>(i) * h;
      V[function_indices[i]] += a0 * v[0] + a1 * v[1] + a2 * v[2] + a3 * v[3];
    }
  } else {
    for (int32_t i = 0; i < K; ++i)
      V[function_indices[i]] += a0 * values[static_cast<int64_t>(i) * h];
  }
}

namespace {

constexpr const char* kWhat = "exchange-correlation with fitted densities";

// The driver's inputs and outputs on this node: the caller's buffers on the
// master, one block of the node's own elsewhere (alpha, beta, Va, Vb by
// sets x nfit, then Ex, Ec by sets) and one for the weights.
struct Buffers {
  const double *alpha, *beta, *weights;
  double *Va, *Vb, *Ex, *Ec;
  double* own = nullptr;
  double* own_weights = nullptr;
};

Buffers take_buffers(const double* weights, const double* alpha, const double* beta, double* Va,
                     double* Vb, double* Ex, double* Ec, int32_t sets, int64_t nfit,
                     int32_t npoints) {
  Buffers b{alpha, beta ? beta : alpha, weights, Va, Vb, Ex, Ec};
  const int64_t n = sets * nfit;
  if (!run_state.master) {
    b.own = mem_take<double>(4 * n + 2 * sets + 1);
    b.alpha = b.own;
    b.beta = b.own + n;
    b.Va = b.own + 2 * n;
    b.Vb = b.own + 3 * n;
    b.Ex = b.own + 4 * n;
    b.Ec = b.Ex + sets;
    b.own_weights = mem_take<double>(int64_t{npoints} + 1);
    b.weights = b.own_weights;
  }
  msg_transfer(const_cast<double*>(b.alpha), static_cast<int32_t>(n), 2, 0, 'b');
  msg_transfer(const_cast<double*>(b.beta), static_cast<int32_t>(n), 2, 0, 'b');
  vec_fill(b.Ex, 0.0, sets);
  vec_fill(b.Ec, 0.0, sets);
  vec_fill(b.Va, 0.0, n);
  vec_fill(b.Vb, 0.0, n);
  msg_transfer(const_cast<double*>(b.weights), npoints, 2, 0, 'b');
  return b;
}

void finish_buffers(Buffers& b, int32_t sets, int64_t nfit, int32_t closed_shell) {
  const int64_t n = sets * nfit;
  if (closed_shell) vec_copy(b.Vb, b.Va, n);
  msg_transfer(b.Ex, sets, 2, 0, '+');
  msg_transfer(b.Ec, sets, 2, 0, '+');
  msg_transfer(b.Va, static_cast<int32_t>(n), 2, 0, '+');
  msg_transfer(b.Vb, static_cast<int32_t>(n), 2, 0, '+');
  if (b.own_weights) mem_release(b.own_weights);
  if (b.own) mem_release(b.own);
}

// Point by point: values of one point, densities, functional, potential.
void pointwise_loop(const Molecule* mol, Basis* fit, const Grid* grid, const Buffers& b,
                    FittedWork& work, const FunctionalDescriptor* f, int32_t sets,
                    int32_t closed_shell, int32_t sel) {
  const int32_t t = f->functional_type > 0 ? 1 : 0;
  const int32_t h = t ? 4 : 1;
  const int64_t nfit = fit->nfunc;
  fitted_energy_walk(mol->xyz, mol->natom, fit, grid, work, b.weights, sel ? 0 : 1, t,
                     [&](double w, int32_t K, int64_t) {
    for (int32_t s = 0; s < sets; ++s) {
      XcPointDensity da, db;
      grid_point_density_fitted(&da, b.alpha + s * nfit, work.values, work.index, h, K, t);
      if (!closed_shell)
        grid_point_density_fitted(&db, b.beta + s * nfit, work.values, work.index, h, K, t);
      double ex = 0.0, ec = 0.0, d1a[4] = {0, 0, 0, 0}, d1b[4] = {0, 0, 0, 0};
      xc_evaluate(&ex, &ec, d1a, d1b, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr, &da, closed_shell ? &da : &db, f, 1);
      b.Ex[s] += w * ex;
      b.Ec[s] += w * ec;
      grid_point_vector_fitted(d1a, w, b.Va + s * nfit, work.values, work.index, h, K, t);
      if (!closed_shell)
        grid_point_vector_fitted(d1b, w, b.Vb + s * nfit, work.values, work.index, h, K, t);
    }
  });
}

// The block's values in factored form, atom by atom (one slot per atom with
// points in its extent): the points taken (nearest first, so that every
// shell is not zero on a leading run of them), their displacements from the
// atom, the solid harmonics (and gradients) of degrees up to the atom's
// largest l, and per shell the contracted radial part (and its r^2
// derivative). A function's value is radial times harmonic, its gradient
// (d g1) S + g0 grad S; densities and potentials are contracted through
// these factors without forming the function values.
struct FactorSlot {
  int32_t atom, entry, m;  // atom, its place in the atom list, points taken
  const double *harmonic, *radial, *disp;  // (q H + c) B + k; (G s + o) m + k; c m + k
  const int32_t *runs, *positions;         // S; m
};

// Block work: coordinates and weights of the block's points, the gathered
// coefficients, densities and weighted potentials per component and point,
// a compact copy for one atom's points, a shell's angular combination or
// potential factors, the factored values and their arena.
struct BlockWork {
  double* block;
  double *points, *w, *rho_a, *rho_b, *pot_a, *pot_b, *compact, *shell, *scratch, *arena;
  int32_t* int_arena;
  FactorSlot* slots;
  int32_t nslots;
  int64_t* patches;  // sphere points by patch: key << 32 | point; then as many for sorting
};

BlockWork take_block_work(const Basis* fit, int32_t natoms, int32_t h) {
  constexpr int64_t B = kFittedBlockPoints;
  constexpr int64_t A = kAngBatchPoints;
  const int64_t G = h == 1 ? 1 : 2;
  const int64_t scratch = fitted_block_scratch(fit, h == 1 ? 0 : 1, kFittedBlockPoints);
  // Arena: per atom its harmonics, radial parts and displacements; shell
  // runs and point positions.
  int64_t arena = 0, ints = 0;
  for (int32_t a = 0; a < fit->natom; ++a) {
    const AtomBasis* block = fit->blocks[a];
    const int64_t l = block->lmax < 9 ? block->lmax : 9;
    arena += (l + 1) * (l + 1) * h * A + G * block->nshell * B + 3 * B;
    ints += block->nshell + B;
  }
  const int64_t slot_doubles = (int64_t{natoms} * static_cast<int64_t>(sizeof(FactorSlot)) + 7) / 8;
  BlockWork k;
  k.block = mem_take<double>(4 * B + 5 * h * B + h * A + scratch + arena + (ints + 1) / 2 + slot_doubles +
                             2 * kLebedevMaxPoints + 2);
  k.points = k.block;
  k.w = k.points + 3 * B;
  k.rho_a = k.w + B;
  k.rho_b = k.rho_a + h * B;
  k.pot_a = k.rho_b + h * B;
  k.pot_b = k.pot_a + h * B;
  k.compact = k.pot_b + h * B;
  k.shell = k.compact + h * B;
  k.scratch = k.shell + h * A;
  k.arena = k.scratch + scratch;
  k.patches = reinterpret_cast<int64_t*>(k.arena + arena);
  k.slots = reinterpret_cast<FactorSlot*>(k.patches + 2 * kLebedevMaxPoints);
  k.int_arena = reinterpret_cast<int32_t*>(reinterpret_cast<double*>(k.slots) + slot_doubles);
  k.nslots = 0;
  return k;
}

// The sphere points of this node (p = node, node + nodes, ...) sorted into
// compact patches: by a Z-order key of the direction from the centre, so that
// a block of consecutive points covers a small part of the sphere and few
// functions. Returns the number of points. The key has 18 bits: a stable
// radix sort by it, 9 bits at a time through the second half of `patches`,
// leaves equal keys in point order (the order of the packed values).
int32_t sphere_patches(int64_t* patches, const double* sphere, const double* centre, int32_t code,
                       int32_t node, int32_t nodes) {
  int32_t n = 0;
  for (int32_t p = node; p < code; p += nodes) {
    double u[3] = {sphere[3 * p] - centre[0], sphere[3 * p + 1] - centre[1],
                   sphere[3 * p + 2] - centre[2]};
    const double r = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    uint32_t q[3];
    for (int c = 0; c < 3; ++c) {
      const double t = r > 0.0 ? (u[c] / r + 1.0) * 32.0 : 0.0;
      q[c] = t < 0.0 ? 0u : t > 63.0 ? 63u : static_cast<uint32_t>(t);
    }
    int64_t key = 0;
    for (int b = 5; b >= 0; --b)
      for (int c = 0; c < 3; ++c) key = (key << 1) | ((q[c] >> b) & 1u);
    patches[n++] = (key << 32) | p;
  }
  int64_t* from = patches;
  int64_t* to = patches + kLebedevMaxPoints;
  int32_t counts[513];
  for (int shift = 32; shift < 50; shift += 9) {
    for (int32_t c = 0; c <= 512; ++c) counts[c] = 0;
    for (int32_t i = 0; i < n; ++i) ++counts[((from[i] >> shift) & 511) + 1];
    for (int32_t c = 0; c < 512; ++c) counts[c + 1] += counts[c];
    for (int32_t i = 0; i < n; ++i) to[counts[(from[i] >> shift) & 511]++] = from[i];
    int64_t* t = from;
    from = to;
    to = t;
  }
  // Two passes: the sorted values are back in the first half.
  return n;
}

// The factored values of the block's P points for the listed atoms.
template <int ORDER>
[[gnu::always_inline]] inline void factor_values_impl(BlockWork& k, const Basis* fit, int32_t P,
                                                      const int32_t* list) {
  constexpr int H = ORDER == 0 ? 1 : 4;
  constexpr int G = ORDER + 1;
  constexpr int64_t A = kAngBatchPoints;
  GridAtomBlock w;
  w.mono = k.scratch;
  w.r2 = w.mono + A * kPointMonomialsSize;
  w.e = w.r2 + A;
  double* arena = k.arena;
  int32_t* ints = k.int_arena;
  k.nslots = 0;
  for (int32_t i = 0; list[i] >= 0; ++i) {
    const int32_t atom = list[i];
    const AtomBasis* block = fit->blocks[atom];
    const int32_t S = block->nshell;
    w.radial = arena;
    w.shell_run = ints;
    w.order = ints + S;
    const int32_t m = grid_atom_block_radial<ORDER>(block, fit->xyz + 3 * atom, k.points, P, w);
    if (m == 0) continue;
    FactorSlot& slot = k.slots[k.nslots++];
    slot.atom = atom;
    slot.entry = i;
    slot.m = m;
    slot.radial = arena;
    slot.runs = ints;
    slot.positions = ints + S;
    arena += int64_t{G} * S * m;
    ints += S + m;
    if constexpr (ORDER == 1) {
      for (int c = 0; c < 3; ++c)
        for (int32_t q = 0; q < m; ++q) arena[c * m + q] = w.mono[(1 + c) * A + q];
      slot.disp = arena;
      arena += 3 * m;
    }
    const int32_t l = block->lmax < 9 ? block->lmax : 9;
    grid_block_harmonics<ORDER>(arena, w.mono, l, m);
    slot.harmonic = arena;
    arena += int64_t{(l + 1) * (l + 1)} * H * A;
  }
}

typedef double v4d __attribute__((vector_size(32), aligned(8)));

// rho[c P + p] = sum over the block's functions of coefficient times the
// function's component c at point p: per shell the angular combination of
// the coefficients, times the radial part, on each atom's points, then
// added at their block positions.
template <int ORDER>
[[gnu::always_inline]] inline void factor_density_impl(double* rho, const BlockWork& k, const Basis* fit,
                                                       const double* coefficients, int32_t P) {
  constexpr int H = ORDER == 0 ? 1 : 4;
  constexpr int G = ORDER + 1;
  constexpr int64_t A = kAngBatchPoints;
  for (int32_t q = 0; q < H * P; ++q) rho[q] = 0.0;
  double* compact = k.compact;
  for (int32_t i = 0; i < k.nslots; ++i) {
    const FactorSlot& slot = k.slots[i];
    const AtomBasis* block = fit->blocks[slot.atom];
    const int32_t m = slot.m, first = fit->atom_function_offset[slot.atom];
    for (int32_t q = 0; q < H * m; ++q) compact[q] = 0.0;
    for (int32_t s = 0; s < block->nshell; ++s) {
      const int32_t r = slot.runs[s];
      if (r == 0) continue;
      const int32_t ls = block->shell_l[s];
      const double* c = coefficients + first + block->shell_offset[s];
      const double* Sh = slot.harmonic + int64_t{ls * ls * H} * A;
      const double* g0 = slot.radial + int64_t{G * s} * m;
      const int32_t nf = 2 * ls + 1;
      // Four points at a time (the last group may run past r, within the
      // rows' room of kAngBatchPoints; those lanes are not kept): the
      // angular combination in registers, summed over the functions in
      // order, then times the radial factors.
      for (int32_t q = 0; q < r; q += 4) {
        v4d a[H];
        const v4d c0 = v4d{c[0], c[0], c[0], c[0]};
        for (int e = 0; e < H; ++e) a[e] = c0 * *reinterpret_cast<const v4d*>(Sh + e * A + q);
        for (int32_t f = 1; f < nf; ++f) {
          const v4d cf = v4d{c[f], c[f], c[f], c[f]};
          const double* Sf = Sh + int64_t{f * H} * A + q;
          for (int e = 0; e < H; ++e) a[e] += cf * *reinterpret_cast<const v4d*>(Sf + e * A);
        }
        const int32_t n = r - q < 4 ? r - q : 4;
        const v4d g0v = *reinterpret_cast<const v4d*>(g0 + q);
        v4d add[H];
        add[0] = g0v * a[0];
        if constexpr (ORDER == 1) {
          const v4d g1v = *reinterpret_cast<const v4d*>(g0 + m + q);
          for (int c3 = 0; c3 < 3; ++c3) add[1 + c3] = (*reinterpret_cast<const v4d*>(slot.disp + c3 * m + q) * g1v) * a[0] + g0v * a[1 + c3];
        }
        if (n == 4) {
          for (int e = 0; e < H; ++e) *reinterpret_cast<v4d*>(compact + e * m + q) += add[e];
        } else {
          for (int e = 0; e < H; ++e)
            for (int32_t i = 0; i < n; ++i) compact[e * m + q + i] += add[e][i];
        }
      }
    }
    for (int c = 0; c < H; ++c)
      for (int32_t q = 0; q < m; ++q) rho[c * P + slot.positions[q]] += compact[c * m + q];
  }
}

// V[f] += sum over components and points of the function's component c at
// the point times pot[c P + p]: per shell the potential factors u (u0 = g0
// p0 + g1 d . p, uc = g0 pc) on the atom's points, then each function's dot
// of its harmonic rows with them.

// V[f] += the dots of F consecutive functions' harmonic rows (H components
// of stride kAngBatchPoints, F H rows in all) with the factors u over r
// points: each in four lanes (points by their position modulo four, the
// components one after another, the last points of a row in lane 0), the
// lanes added last.
template <int F, int H>
[[gnu::always_inline]] inline void shell_dots(double* V, const double* Sh, const double* u, int32_t r) {
  constexpr int64_t A = kAngBatchPoints;
  const int32_t r4 = r & ~3;
  v4d acc[F];
  for (int f = 0; f < F; ++f) acc[f] = v4d{0.0, 0.0, 0.0, 0.0};
  for (int e = 0; e < H; ++e) {
    const double* x = u + e * A;
    for (int32_t q = 0; q < r4; q += 4) {
      const v4d xv = *reinterpret_cast<const v4d*>(x + q);
      for (int f = 0; f < F; ++f) acc[f] += *reinterpret_cast<const v4d*>(Sh + (f * H + e) * A + q) * xv;
    }
    for (int32_t q = r4; q < r; ++q)
      for (int f = 0; f < F; ++f) acc[f][0] += Sh[(f * H + e) * A + q] * x[q];
  }
  for (int f = 0; f < F; ++f) V[f] += (acc[f][0] + acc[f][1]) + (acc[f][2] + acc[f][3]);
}

template <int ORDER>
[[gnu::always_inline]] inline void factor_potential_impl(double* V, const BlockWork& k, const Basis* fit,
                                                         const double* pot, int32_t P) {
  constexpr int H = ORDER == 0 ? 1 : 4;
  constexpr int G = ORDER + 1;
  constexpr int64_t A = kAngBatchPoints;
  double* compact = k.compact;
  double* u = k.shell;
  for (int32_t i = 0; i < k.nslots; ++i) {
    const FactorSlot& slot = k.slots[i];
    const AtomBasis* block = fit->blocks[slot.atom];
    const int32_t m = slot.m, first = fit->atom_function_offset[slot.atom];
    for (int c = 0; c < H; ++c)
      for (int32_t q = 0; q < m; ++q) compact[c * m + q] = pot[c * P + slot.positions[q]];
    for (int32_t s = 0; s < block->nshell; ++s) {
      const int32_t r = slot.runs[s];
      if (r == 0) continue;
      const double* g0 = slot.radial + int64_t{G * s} * m;
      if constexpr (ORDER == 0) {
        for (int32_t q = 0; q < r; ++q) u[q] = g0[q] * compact[q];
      } else {
        const double* g1 = g0 + m;
        const double *dx = slot.disp, *dy = dx + m, *dz = dy + m;
        const double *p0 = compact, *px = p0 + m, *py = px + m, *pz = py + m;
        for (int32_t q = 0; q < r; ++q) {
          u[q] = g0[q] * p0[q] + g1[q] * (dx[q] * px[q] + dy[q] * py[q] + dz[q] * pz[q]);
          u[A + q] = g0[q] * px[q];
          u[2 * A + q] = g0[q] * py[q];
          u[3 * A + q] = g0[q] * pz[q];
        }
      }
      const int32_t ls = block->shell_l[s];
      double* Vs = V + first + block->shell_offset[s];
      const double* Sh = slot.harmonic + int64_t{ls * ls * H} * A;
      // Up to four functions at once: independent sums, each in the order
      // described above.
      int32_t f = 0;
      for (; f + 4 <= 2 * ls + 1; f += 4) shell_dots<4, H>(Vs + f, Sh + int64_t{f * H} * A, u, r);
      switch (2 * ls + 1 - f) {
        case 3: shell_dots<3, H>(Vs + f, Sh + int64_t{f * H} * A, u, r); break;
        case 2: shell_dots<2, H>(Vs + f, Sh + int64_t{f * H} * A, u, r); break;
        case 1: shell_dots<1, H>(Vs + f, Sh + int64_t{f * H} * A, u, r); break;
        default: break;
      }
    }
  }
}

// Compiled for AVX2 as well, chosen at run time where the processor has it.
[[gnu::target_clones("avx2", "default")]]
void factor_values(int32_t order, BlockWork& k, const Basis* fit, int32_t P, const int32_t* list) {
  if (order == 0) factor_values_impl<0>(k, fit, P, list);
  else factor_values_impl<1>(k, fit, P, list);
}

[[gnu::target_clones("avx2", "default")]]
void factor_density(int32_t order, double* rho, const BlockWork& k, const Basis* fit, const double* coefficients,
                    int32_t P) {
  if (order == 0) factor_density_impl<0>(rho, k, fit, coefficients, P);
  else factor_density_impl<1>(rho, k, fit, coefficients, P);
}

[[gnu::target_clones("avx2", "default")]]
void factor_potential(int32_t order, double* V, const BlockWork& k, const Basis* fit, const double* pot, int32_t P) {
  if (order == 0) factor_potential_impl<0>(V, k, fit, pot, P);
  else factor_potential_impl<1>(V, k, fit, pot, P);
}

// The next block of a sphere's patches from `start` (of `mine` points):
// their coordinates and weights into k; returns the block's point count.
int32_t take_block_points(BlockWork& k, const double* sphere, const double* weights, int32_t start, int32_t mine) {
  int32_t P = 0;
  for (; start + P < mine && P < kFittedBlockPoints; ++P) {
    const int32_t p = static_cast<int32_t>(k.patches[start + P] & 0xffffffff);
    for (int c = 0; c < 3; ++c) k.points[3 * P + c] = sphere[3 * p + c];
    k.w[P] = weights[p];
  }
  return P;
}

// The density records of the block's P points (alpha's h components, then
// beta's from slot 4; zero elsewhere) for xc_evaluate_points.
void block_density_records(double* densities, const BlockWork& k, int32_t P, int32_t h, int32_t closed_shell) {
  for (int32_t p = 0; p < P; ++p) {
    double* d = densities + 8 * p;
    for (int c = 0; c < 8; ++c) d[c] = 0.0;
    for (int32_t c = 0; c < h; ++c) d[c] = k.rho_a[c * P + p];
    if (!closed_shell)
      for (int32_t c = 0; c < h; ++c) d[4 + c] = k.rho_b[c * P + p];
  }
}

void blocked_loop(const Molecule* mol, Basis* fit, const Grid* grid, const Buffers& b,
                  FittedWork& work, const FunctionalDescriptor* f, int32_t sets,
                  int32_t closed_shell, int32_t sel) {
  const int32_t t = f->functional_type > 0 ? 1 : 0;
  const int32_t h = t ? 4 : 1;
  const int64_t nfit = fit->nfunc;
  const int32_t natoms = mol->natom, nodes = run_state.nodes, node = run_state.node;
  BlockWork k = take_block_work(fit, natoms, h);
  int64_t q = 0;
  for (int32_t a = 0; a < natoms; ++a)
    for (int32_t j = 0; j < grid->shell_count[a]; ++j) {
      const int32_t code = grid->atom_codes[a][2 * j + sel];
      int32_t own;
      fitted_place_shell(work, &own, fit, grid, mol->xyz, natoms, a, j, code);
      const int32_t mine =
          sphere_patches(k.patches, work.sphere, mol->xyz + 3 * a, code, node, nodes);
      for (int32_t start = 0; start < mine; start += kFittedBlockPoints) {
        const int32_t P = take_block_points(k, work.sphere, b.weights + q, start, mine);
        factor_values(t, k, fit, P, work.list);
        for (int32_t s = 0; s < sets; ++s) {
          factor_density(t, k.rho_a, k, fit, b.alpha + s * nfit, P);
          if (!closed_shell) factor_density(t, k.rho_b, k, fit, b.beta + s * nfit, P);
          // The density records of the block's points (alpha's four, then
          // beta's), the functional at all of them, the sums in point order.
          double densities[8 * kFittedBlockPoints], potentials[8 * kFittedBlockPoints];
          double exs[kFittedBlockPoints], ecs[kFittedBlockPoints];
          block_density_records(densities, k, P, h, closed_shell);
          xc_evaluate_points(exs, ecs, potentials, densities, P, closed_shell, f);
          for (int32_t p = 0; p < P; ++p) {
            const double w = k.w[p];
            b.Ex[s] += w * exs[p];
            b.Ec[s] += w * ecs[p];
            for (int32_t c = 0; c < h; ++c) {
              k.pot_a[c * P + p] = w * potentials[8 * p + c];
              k.pot_b[c * P + p] = w * potentials[8 * p + 4 + c];
            }
          }
          factor_potential(t, b.Va + s * nfit, k, fit, k.pot_a, P);
          if (!closed_shell) factor_potential(t, b.Vb + s * nfit, k, fit, k.pot_b, P);
        }
      }
      q += code;
    }
  mem_release(k.block);
}

// t[e kFittedBlockPoints + p]: for list entry e, the density of the
// coefficients over that atom's own functions at the block's point p (the
// values alone), zero where the atom has no slot.
template <int ORDER>
[[gnu::always_inline]] inline void factor_atom_densities_impl(double* t, const BlockWork& k, const Basis* fit,
                                                              const double* coefficients, int32_t entries) {
  constexpr int H = ORDER == 0 ? 1 : 4;
  constexpr int G = ORDER + 1;
  constexpr int64_t A = kAngBatchPoints;
  for (int64_t q = 0; q < int64_t{entries} * kFittedBlockPoints; ++q) t[q] = 0.0;
  double* compact = k.compact;
  for (int32_t i = 0; i < k.nslots; ++i) {
    const FactorSlot& slot = k.slots[i];
    const AtomBasis* block = fit->blocks[slot.atom];
    const int32_t m = slot.m, first = fit->atom_function_offset[slot.atom];
    for (int32_t q = 0; q < m; ++q) compact[q] = 0.0;
    for (int32_t s = 0; s < block->nshell; ++s) {
      const int32_t r = slot.runs[s];
      if (r == 0) continue;
      const int32_t ls = block->shell_l[s];
      const double* c = coefficients + first + block->shell_offset[s];
      const double* Sh = slot.harmonic + int64_t{ls * ls * H} * A;
      const double* g0 = slot.radial + int64_t{G * s} * m;
      for (int32_t q = 0; q < r; ++q) {
        double a = c[0] * Sh[q];
        for (int32_t f = 1; f <= 2 * ls; ++f) a += c[f] * Sh[int64_t{f * H} * A + q];
        compact[q] += g0[q] * a;
      }
    }
    double* out = t + int64_t{slot.entry} * kFittedBlockPoints;
    for (int32_t q = 0; q < m; ++q) out[slot.positions[q]] = compact[q];
  }
}

[[gnu::target_clones("avx2", "default")]]
void factor_atom_densities(int32_t order, double* t, const BlockWork& k, const Basis* fit,
                           const double* coefficients, int32_t entries) {
  if (order == 0) factor_atom_densities_impl<0>(t, k, fit, coefficients, entries);
  else factor_atom_densities_impl<1>(t, k, fit, coefficients, entries);
}

}  // namespace

// The blocks of the energy driver for the shells of the adaptive
// construction, and the atomic-fit densities by list entry and point with
// the partition rows of one point (the atomic-density partition).
struct FittedShellBlocks {
  BlockWork k;
  double *t, *rows;
};

FittedShellBlocks* fitted_take_shell_blocks(const Basis* fit, int32_t natoms, int32_t h) {
  auto* blocks = mem_take<FittedShellBlocks>(1);
  blocks->k = take_block_work(fit, natoms, h);
  blocks->t = mem_take<double>((int64_t{kFittedBlockPoints} + 10) * (natoms + 1));
  blocks->rows = blocks->t + int64_t{kFittedBlockPoints} * (natoms + 1);
  return blocks;
}

void fitted_release_shell_blocks(FittedShellBlocks* blocks) {
  mem_release(blocks->t);
  mem_release(blocks->k.block);
  mem_release(blocks);
}

double fitted_shell_energy(FittedShellBlocks* blocks, const FittedWork& work, const Basis* fit, const Grid* grid,
                           const double* coordinates, const double* atomic_density, const double* alpha,
                           const double* beta, const FunctionalDescriptor* f, int32_t closed_shell, int32_t atom,
                           int32_t own, int32_t n, int32_t code) {
  BlockWork& k = blocks->k;
  const int32_t t = f->functional_type > 0 ? 1 : 0;
  const int32_t h = t ? 4 : 1;
  const int32_t mine =
      sphere_patches(k.patches, work.sphere, coordinates + 3 * atom, code, run_state.node, run_state.nodes);
  double sum = 0.0;
  for (int32_t start = 0; start < mine; start += kFittedBlockPoints) {
    const int32_t P = take_block_points(k, work.sphere, work.sphere_weights, start, mine);
    factor_values(t, k, fit, P, work.list);
    // The partition weight of the own atom at every point.
    if (grid->partition < 0) {
      for (int32_t p = 0; p < P; ++p)
        grid_decay_partition_weight(&k.w[p], nullptr, nullptr, work.scales, k.points + 3 * p, coordinates,
                                    work.list, own, n, 0);
    } else {
      factor_atom_densities(t, blocks->t, k, fit, atomic_density, n);
      for (int32_t p = 0; p < P; ++p) {
        for (int32_t e = 0; e < n; ++e) {
          double R[5];
          xc_regularised_density(R, blocks->t[int64_t{e} * kFittedBlockPoints + p], 1e-7, 1e-16);
          blocks->rows[10 * e] = std::pow(R[0], 4.0 / 3.0);
        }
        grid_partition_assemble(&k.w[p], nullptr, nullptr, blocks->rows, own, n, 0);
      }
    }
    factor_density(t, k.rho_a, k, fit, alpha, P);
    if (!closed_shell) factor_density(t, k.rho_b, k, fit, beta, P);
    double densities[8 * kFittedBlockPoints], potentials[8 * kFittedBlockPoints];
    double exs[kFittedBlockPoints], ecs[kFittedBlockPoints];
    block_density_records(densities, k, P, h, closed_shell);
    xc_evaluate_points(exs, ecs, potentials, densities, P, closed_shell, f);
    for (int32_t p = 0; p < P; ++p) sum += (exs[p] + ecs[p]) * k.w[p];
  }
  return sum;
}

namespace {

void energy_potential(const Molecule* mol, Basis* fit, const Grid* grid, const double* weights,
                      const double* alpha, const double* beta, double* Va, double* Vb, double* Ex,
                      double* Ec, const FunctionalDescriptor* f, int32_t sets,
                      int32_t closed_shell, int32_t grid_selector, bool blocked) {
  fitted_require_gga(f, kWhat);
  tim_section("Numerical Integration", '-');
  const int32_t sel = grid_selector ? 0 : 1;
  bas_compute_extents(fit, grid->cutoff[sel]);
  const int32_t h = f->functional_type > 0 ? 4 : 1;
  FittedWork work = fitted_take_work(fit, mol->natom, h);
  Buffers b = take_buffers(weights, alpha, beta, Va, Vb, Ex, Ec, sets, fit->nfunc,
                           grid->npoints[sel]);
  if (blocked) blocked_loop(mol, fit, grid, b, work, f, sets, closed_shell, sel);
  else pointwise_loop(mol, fit, grid, b, work, f, sets, closed_shell, sel);
  finish_buffers(b, sets, fit->nfunc, closed_shell);
  fitted_release_work(work);
  tim_section("Numerical Integration", '+');
}

// The expanded energy point by point: the functional at the reference
// density, expanded to the descriptor's order in the differences.
void expanded_loop(const Molecule* mol, Basis* fit, const Grid* grid, const Buffers& b,
                   const double* reference, FittedWork& work, const FunctionalDescriptor* f,
                   int32_t closed_shell, int32_t sel) {
  const int32_t t = f->functional_type > 0 ? 1 : 0;
  const int32_t h = t ? 4 : 1;
  const int32_t order = f->expansion_order >= 2 ? 2 : 1;
  fitted_energy_walk(mol->xyz, mol->natom, fit, grid, work, b.weights, sel ? 0 : 1, t,
                     [&](double w, int32_t K, int64_t) {
    XcPointDensity R, dA, dB;
    grid_point_density_fitted(&R, reference, work.values, work.index, h, K, t);
    grid_point_density_fitted(&dA, b.alpha, work.values, work.index, h, K, t);
    if (closed_shell) dB = dA;
    else grid_point_density_fitted(&dB, b.beta, work.values, work.index, h, K, t);
    double ex = 0.0, ec = 0.0, d1a[4] = {0, 0, 0, 0}, d1b[4] = {0, 0, 0, 0};
    double aa[10] = {}, ab[16] = {}, bb[10] = {};
    xc_evaluate(&ex, &ec, d1a, d1b, aa, ab, bb, nullptr, nullptr, nullptr, nullptr, &R, &R, f,
                order);
    const double za[4] = {dA.rho, dA.dx, dA.dy, dA.dz}, zb[4] = {dB.rho, dB.dx, dB.dy, dB.dz};
    double dE = 0.0, va[4] = {0, 0, 0, 0}, vb[4] = {0, 0, 0, 0};
    grid_expand_energy_density(&dE, va, vb, d1a, d1b, aa, ab, bb, za, zb, t, order);
    b.Ex[0] += w * (ex + ec);
    b.Ec[0] += w * dE;
    grid_point_vector_fitted(va, w, b.Va, work.values, work.index, h, K, t);
    if (!closed_shell) grid_point_vector_fitted(vb, w, b.Vb, work.values, work.index, h, K, t);
  });
}

}  // namespace

void grid_xc_energy_potential_fitted(const Molecule* mol, Basis* fit, const Grid* grid,
                                     const double* weights, const double* alpha,
                                     const double* beta, double* Va, double* Vb, double* Ex,
                                     double* Ec, const FunctionalDescriptor* functional,
                                     int32_t sets, int32_t closed_shell, int32_t grid_selector) {
  energy_potential(mol, fit, grid, weights, alpha, beta, Va, Vb, Ex, Ec, functional, sets,
                   closed_shell, grid_selector, true);
}

void grid_xc_energy_potential_fitted_pointwise(const Molecule* mol, Basis* fit, const Grid* grid,
                                               const double* weights, const double* alpha,
                                               const double* beta, double* Va, double* Vb,
                                               double* Ex, double* Ec,
                                               const FunctionalDescriptor* functional,
                                               int32_t sets, int32_t closed_shell,
                                               int32_t grid_selector) {
  energy_potential(mol, fit, grid, weights, alpha, beta, Va, Vb, Ex, Ec, functional, sets,
                   closed_shell, grid_selector, false);
}

}  // namespace kelvane

namespace kelvane {

void grid_xc_energy_potential_expanded(const Molecule* mol, Basis* fit, const Grid* grid,
                                       const double* weights, const double* alpha_difference,
                                       const double* beta_difference, const double* reference,
                                       double* Va, double* Vb, double* E_ref, double* E_delta,
                                       const FunctionalDescriptor* functional,
                                       int32_t closed_shell, int32_t grid_selector) {
  fitted_require_gga(functional, kWhat);
  tim_section("Numerical Integration", '-');
  const int32_t sel = grid_selector ? 0 : 1;
  bas_compute_extents(fit, grid->cutoff[sel]);
  const int32_t h = functional->functional_type > 0 ? 4 : 1;
  const int64_t nfit = fit->nfunc;
  FittedWork work = fitted_take_work(fit, mol->natom, h);
  bool taken;
  double* ref = fitted_node_block(const_cast<double*>(reference), nfit, &taken);
  msg_transfer(ref, static_cast<int32_t>(nfit), 2, 0, 'b');
  Buffers b = take_buffers(weights, alpha_difference, beta_difference, Va, Vb, E_ref, E_delta, 1,
                           nfit, grid->npoints[sel]);
  expanded_loop(mol, fit, grid, b, ref, work, functional, closed_shell, sel);
  finish_buffers(b, 1, nfit, closed_shell);
  if (taken) mem_release(ref);
  fitted_release_work(work);
  tim_section("Numerical Integration", '+');
}

}  // namespace kelvane
