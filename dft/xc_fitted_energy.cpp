// Exchange-correlation energy and potential vectors of fitted densities.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "dft/grid_rules.h"

#include "dft/functional.h"
#include "dft/grid_basis_values.h"
#include "dft/grid_point_kernels.h"
#include "dft/grid_record.h"
#include "dft/xc_evaluate.h"
#include "dft/xc_fitted.h"
#include "dft/xc_fitted_support.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

// The density is the sum of coefficient times value over the K listed functions, and its gradient
// the same sum over the derivative values. Function i owns the h doubles from values + i h, in the
// order value, d/dx, d/dy, d/dz, so a gradient needs h of at least 4; with h = 4, function 3
// starts at double 12. The coefficients stay in the full fitting basis and are reached through
// function_indices. K = 0 gives zeros.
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
    // Only the value of each function is read, so h may be 1 here, and the three derivatives go
    // out as 0.
    for (int32_t i = 0; i < K; ++i)
      rho += coefficients[function_indices[i]] * values[static_cast<int64_t>(i) * h];
  }
  out->rho = rho;
  out->dx = x;
  out->dy = y;
  out->dz = z;
}

// This is the transpose of grid_point_density_fitted: the density and its gradient are linear in
// the coefficients, so the derivative of the weighted energy density by one coefficient is the dot
// product of record with that function's values. The record is ordered as rho, dx, dy, dz, and
// only its first entry is read without a gradient. V is added to, so it must be cleared before the
// first point.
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
  // Both own pointers stay null on the master, which is how finish_buffers knows that it has
  // nothing to release there.
  double* own = nullptr;
  double* own_weights = nullptr;
};

Buffers take_buffers(const double* weights, const double* alpha, const double* beta, double* Va,
                     double* Vb, double* Ex, double* Ec, int32_t sets, int64_t nfit,
                     int32_t npoints) {
  // A null beta falls back to alpha, so a closed-shell caller on the master need not supply one.
  Buffers b{alpha, beta ? beta : alpha, weights, Va, Vb, Ex, Ec};
  // The product is formed in 64 bits because nfit is, but the transfers below take a 32-bit count,
  // so sets x nfit has to fit in int32_t.
  const int64_t n = sets * nfit;
  if (!run_state.master) {
    // One block carries six arrays. With 2 sets and nfit = 100, n is 200: beta starts at 200, Va
    // at 400, Vb at 600, Ex at 800 and Ec at 802, out of 805 doubles.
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
  // Off the master these blocks get their coefficients only from the transfers, so nothing may
  // read them earlier. Every node has to make the same transfers in the same order.
  msg_transfer(const_cast<double*>(b.alpha), static_cast<int32_t>(n), 2, 0, 'b');
  msg_transfer(const_cast<double*>(b.beta), static_cast<int32_t>(n), 2, 0, 'b');
  // The results are cleared on the master as well, since the loops only add to them and
  // finish_buffers then sums over the nodes; old contents of the caller's arrays would otherwise
  // end up in the totals.
  vec_fill(b.Ex, 0.0, sets);
  vec_fill(b.Ec, 0.0, sets);
  vec_fill(b.Va, 0.0, n);
  vec_fill(b.Vb, 0.0, n);
  msg_transfer(const_cast<double*>(b.weights), npoints, 2, 0, 'b');
  return b;
}

void finish_buffers(Buffers& b, int32_t sets, int64_t nfit, int32_t closed_shell) {
  const int64_t n = sets * nfit;
  // The loops leave Vb at zero for a closed shell. Copying the partial Va before the sums gives Vb
  // the same total as Va.
  if (closed_shell) vec_copy(b.Vb, b.Va, n);
  // Each node has added only its own share of the points, so the totals exist only after these
  // sums. The releases have to come last, because off the master the summed arrays lie inside the
  // block being freed.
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
  // This flag also serves as the derivative order of the basis values: 0 asks for values alone, 1
  // for values and gradients, which makes h 1 or 4 doubles per function.
  const int32_t t = f->functional_type > 0 ? 1 : 0;
  const int32_t h = t ? 4 : 1;
  const int64_t nfit = fit->nfunc;
  // The walk takes the caller's grid selector, not sel, so the inversion made in energy_potential
  // is undone here: selector 1 became sel 0 and is passed on as 1 again.
  fitted_energy_walk(mol->xyz, mol->natom, fit, grid, work, b.weights, sel ? 0 : 1, t,
                     [&](double w, int32_t K, int64_t) {
    for (int32_t s = 0; s < sets; ++s) {
      XcPointDensity da, db;
      // The basis values depend on the point alone, so all sets and both spins reuse the same
      // work.values and work.index; only the coefficient offset s nfit changes.
      grid_point_density_fitted(&da, b.alpha + s * nfit, work.values, work.index, h, K, t);
      if (!closed_shell)
        grid_point_density_fitted(&db, b.beta + s * nfit, work.values, work.index, h, K, t);
      double ex = 0.0, ec = 0.0, d1a[4] = {0, 0, 0, 0}, d1b[4] = {0, 0, 0, 0};
      // A closed shell passes the alpha density for both spins. That makes alpha the density of
      // one spin, not the total, and lets db stay unset.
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

// Block work: coordinates and weights of the block's points, the block
// values, the gathered coefficients, densities and weighted potentials per
// component and point, a compact copy for one atom's points, and the
// per-function sums.
struct BlockWork {
  // Start of the single allocation into which the other pointers, those in values included, point;
  // releasing it ends the life of them all.
  double* block;
  double *points, *w, *coefficients, *rho_a, *rho_b, *pot_a, *pot_b, *compact, *sums, *scratch;
  FittedBlock values;
  int64_t* patches;  // sphere points by patch: key << 32 | point
};

// The sum in mem_take and the chain of offsets below it describe the same layout, so a change to
// one needs the same change in the other. The arrays are sized for full blocks of B points;
// shorter blocks pack their rows by the actual point count and use less.
BlockWork take_block_work(const Basis* fit, int32_t natoms, int32_t h) {
  constexpr int64_t B = kFittedBlockPoints;
  const int64_t nfit = fit->nfunc;
  const int64_t scratch = fitted_block_scratch(fit, h == 1 ? 0 : 1, kFittedBlockPoints);
  // The 32-bit arrays are index and runs (nfit each), slots (5 per atom) and positions (up to B
  // per atom). They share the block of doubles, two to a double and rounded up: 7 integers take 4
  // doubles.
  const int64_t ints = 2 * nfit + 5 * int64_t{natoms} + natoms * B;
  BlockWork k;
  k.block = mem_take<double>(4 * B + nfit * h * B + nfit + 5 * h * B + nfit + scratch +
                             (ints + 1) / 2 + kLebedevMaxPoints + 2);
  k.points = k.block;
  k.w = k.points + 3 * B;
  k.values.values = k.w + B;
  k.coefficients = k.values.values + nfit * h * B;
  k.rho_a = k.coefficients + nfit;
  k.rho_b = k.rho_a + h * B;
  k.pot_a = k.rho_b + h * B;
  k.pot_b = k.pot_a + h * B;
  k.compact = k.pot_b + h * B;
  k.sums = k.compact + h * B;
  k.scratch = k.sums + nfit;
  // The 64-bit patches come before the 32-bit arrays, so they start on a double's boundary
  // whatever the integer counts are.
  k.patches = reinterpret_cast<int64_t*>(k.scratch + scratch);
  k.values.index = reinterpret_cast<int32_t*>(k.patches + kLebedevMaxPoints);
  k.values.runs = k.values.index + nfit;
  k.values.slots = k.values.runs + nfit;
  k.values.positions = k.values.slots + 5 * int64_t{natoms};
  return k;
}

// The sphere points of this node (p = node, node + nodes, ...) sorted into
// compact patches: by a Z-order key of the direction from the centre, so that
// a block of consecutive points covers a small part of the sphere and few
// functions. Returns the number of points.
int32_t sphere_patches(int64_t* patches, const double* sphere, const double* centre, int32_t code,
                       int32_t node, int32_t nodes) {
  int32_t n = 0;
  // The points of a shell are dealt out in turn: with 4 nodes, node 1 takes points 1, 5, 9 and so
  // on. The shares are disjoint and cover the shell, and a node may get none.
  for (int32_t p = node; p < code; p += nodes) {
    double u[3] = {sphere[3 * p] - centre[0], sphere[3 * p + 1] - centre[1],
                   sphere[3 * p + 2] - centre[2]};
    const double r = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    uint32_t q[3];
    for (int c = 0; c < 3; ++c) {
      // Each direction cosine in [-1, 1] is mapped to one of 64 cells, and the clamp takes the end
      // value 64 back to 63. A point on the centre has no direction and gets cell 0 on each axis.
      const double t = r > 0.0 ? (u[c] / r + 1.0) * 32.0 : 0.0;
      q[c] = t < 0.0 ? 0u : t > 63.0 ? 63u : static_cast<uint32_t>(t);
    }
    int64_t key = 0;
    // The bits of the three cells are interleaved from the highest down, giving an 18-bit key. The
    // direction (0, 0, 1) has cells 32, 32, 63: the first round gives binary 111, the five others
    // 001 each, so the key is 7 x 32768 + 4681 = 234057.
    for (int b = 5; b >= 0; --b)
      for (int c = 0; c < 3; ++c) key = (key << 1) | ((q[c] >> b) & 1u);
    // With the key in the upper half, a plain integer sort orders by patch and breaks ties by
    // point number. p is never negative, so the OR leaves the key intact.
    patches[n++] = (key << 32) | p;
  }
  std::sort(patches, patches + n);
  return n;
}

// rho[c P + p] = sum over the block's functions of c_f value(f, c, p):
// atom by atom on the atom's points, then added at their block positions.
[[gnu::target_clones("avx2", "default")]]
void block_density(double* rho, double* compact, const double* coefficients,
                   const FittedBlock& v, int32_t h, int32_t P) {
  vec_fill(rho, 0.0, int64_t{h} * P);
  for (int32_t s = 0; s < v.nslots; ++s) {
    // A slot is five integers for one atom: first function, end function, point count m, start in
    // positions, and start in values.
    const int32_t* slot = v.slots + 5 * s;
    const int32_t m = slot[2], hm = h * m;
    const double* row = v.values + slot[4];
    for (int32_t k = 0; k < hm; ++k) compact[k] = 0.0;
    // A function's row has h components of m points each, so row moves on by hm. With h = 4 and m
    // = 3 the stride is 12 and component 2 starts at 6.
    for (int32_t f = slot[0]; f < slot[1]; ++f, row += hm) {
      const double c = coefficients[f];
      // Only the first runs[f] points of each component enter the sum. The same limit is applied
      // in block_potential, so density and potential are built from the same values.
      const int32_t r = v.runs[f];
      for (int32_t e = 0; e < h; ++e) {
        double* x = compact + e * m;
        const double* y = row + e * m;
        for (int32_t k = 0; k < r; ++k) x[k] += c * y[k];
      }
    }
    const int32_t* at = v.positions + slot[3];
    for (int32_t c = 0; c < h; ++c)
      for (int32_t k = 0; k < m; ++k) rho[c * P + at[k]] += compact[c * m + k];
  }
}

// V[index f] += sum over components and points of value(f, c, p) pot[c P + p]:
// each function's dot in two lanes (even and odd points, the components one
// after another), the lanes added last; the two lanes are one vector.
typedef double v2d __attribute__((vector_size(16), aligned(8)));

[[gnu::target_clones("avx2", "default")]]
void block_potential(double* V, double* sums, double* compact, const double* pot,
                     const FittedBlock& v, int32_t h, int32_t P) {
  for (int32_t s = 0; s < v.nslots; ++s) {
    const int32_t* slot = v.slots + 5 * s;
    const int32_t m = slot[2], hm = h * m;
    const int32_t* at = v.positions + slot[3];
    // The potential is first gathered into the atom's own point order, the reverse of the scatter
    // in block_density, so that the dot products below run over contiguous memory.
    for (int32_t c = 0; c < h; ++c)
      for (int32_t k = 0; k < m; ++k) compact[c * m + k] = pot[c * P + at[k]];
    const double* row = v.values + slot[4];
    for (int32_t f = slot[0]; f < slot[1]; ++f, row += hm) {
      // Pairs are taken up to the even part of the run. With r = 7, r2 is 6, and point 6, being
      // even, goes to lane 0.
      const int32_t r = v.runs[f], r2 = r & ~1;
      v2d acc = {0.0, 0.0};
      for (int32_t e = 0; e < h; ++e) {
        const double* x = compact + e * m;
        const double* y = row + e * m;
        // The vector type is declared with 8-byte alignment because rows can start at any double,
        // not only on a 16-byte boundary.
        for (int32_t k = 0; k < r2; k += 2)
          acc += *reinterpret_cast<const v2d*>(y + k) * *reinterpret_cast<const v2d*>(x + k);
        if (r2 < r) acc[0] += y[r2] * x[r2];
      }
      sums[f] = acc[0] + acc[1];
    }
  }
  // The sums are indexed by position in the block and are added to V only here. The slots together
  // have to cover functions 0 to nf - 1, since sums is not cleared beforehand.
  for (int32_t f = 0; f < v.nf; ++f) V[v.index[f]] += sums[f];
}

void blocked_loop(const Molecule* mol, Basis* fit, const Grid* grid, const Buffers& b,
                  FittedWork& work, const FunctionalDescriptor* f, int32_t sets,
                  int32_t closed_shell, int32_t sel) {
  const int32_t t = f->functional_type > 0 ? 1 : 0;
  const int32_t h = t ? 4 : 1;
  const int64_t nfit = fit->nfunc;
  const int32_t natoms = mol->natom, nodes = run_state.nodes, node = run_state.node;
  BlockWork k = take_block_work(fit, natoms, h);
  // q is the position of the current shell's first point in the weights, which run over all shells
  // of all atoms.
  int64_t q = 0;
  for (int32_t a = 0; a < natoms; ++a)
    for (int32_t j = 0; j < grid->shell_count[a]; ++j) {
      const int32_t code = grid->atom_codes[a][2 * j + sel];
      int32_t own;
      fitted_place_shell(work, &own, fit, grid, mol->xyz, natoms, a, j, code);
      const int32_t mine =
          sphere_patches(k.patches, work.sphere, mol->xyz + 3 * a, code, node, nodes);
      // The last block of a shell may be shorter. P is then the true count and also the row stride
      // of the densities and potentials, so component c of point p is at c P + p, not at c times
      // the full block size.
      for (int32_t start = 0; start < mine; start += kFittedBlockPoints) {
        int32_t P = 0;
        for (; start + P < mine && P < kFittedBlockPoints; ++P) {
          // The low half of the sorted entry gives back the point's number in the shell, which is
          // needed for both the coordinates and the weight.
          const int32_t p = static_cast<int32_t>(k.patches[start + P] & 0xffffffff);
          k.points[3 * P] = work.sphere[3 * p];
          k.points[3 * P + 1] = work.sphere[3 * p + 1];
          k.points[3 * P + 2] = work.sphere[3 * p + 2];
          k.w[P] = b.weights[q + p];
        }
        // The values, with the first set's alpha density formed on the way.
        const int32_t nb = fitted_block_values_density(t, fit, k.points, P, work.list, &k.values, k.scratch,
                                                       b.alpha, k.rho_a);
        for (int32_t s = 0; s < sets; ++s) {
          // The first set's alpha density is already in rho_a from the call above, so only later
          // sets gather their coefficients and sum again.
          if (s > 0) {
            vec_gather(k.coefficients, b.alpha + s * nfit, k.values.index, nb);
            block_density(k.rho_a, k.compact, k.coefficients, k.values, h, P);
          }
          if (!closed_shell) {
            vec_gather(k.coefficients, b.beta + s * nfit, k.values.index, nb);
            block_density(k.rho_b, k.compact, k.coefficients, k.values, h, P);
          }
          for (int32_t p = 0; p < P; ++p) {
            XcPointDensity da{k.rho_a[p], 0.0, 0.0, 0.0}, db{0.0, 0.0, 0.0, 0.0};
            if (t) {
              da.dx = k.rho_a[P + p];
              da.dy = k.rho_a[2 * P + p];
              da.dz = k.rho_a[3 * P + p];
            }
            if (!closed_shell) {
              db.rho = k.rho_b[p];
              if (t) {
                db.dx = k.rho_b[P + p];
                db.dy = k.rho_b[2 * P + p];
                db.dz = k.rho_b[3 * P + p];
              }
            }
            double ex = 0.0, ec = 0.0, d1a[4] = {0, 0, 0, 0}, d1b[4] = {0, 0, 0, 0};
            xc_evaluate(&ex, &ec, d1a, d1b, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, &da, closed_shell ? &da : &db, f, 1);
            const double w = k.w[p];
            b.Ex[s] += w * ex;
            b.Ec[s] += w * ec;
            for (int32_t c = 0; c < h; ++c) {
              // The weight goes in here, so block_potential multiplies by none. Both potentials
              // are kept until all points of the block are done, then contracted at once.
              k.pot_a[c * P + p] = w * d1a[c];
              k.pot_b[c * P + p] = w * d1b[c];
            }
          }
          block_potential(b.Va + s * nfit, k.sums, k.compact, k.pot_a, k.values, h, P);
          if (!closed_shell)
            block_potential(b.Vb + s * nfit, k.sums, k.compact, k.pot_b, k.values, h, P);
        }
      }
      // The whole shell is skipped, not just this node's share, because the weights are numbered
      // over all points on every node.
      q += code;
    }
  mem_release(k.block);
}

void energy_potential(const Molecule* mol, Basis* fit, const Grid* grid, const double* weights,
                      const double* alpha, const double* beta, double* Va, double* Vb, double* Ex,
                      double* Ec, const FunctionalDescriptor* f, int32_t sets,
                      int32_t closed_shell, int32_t grid_selector, bool blocked) {
  fitted_require_gga(f, kWhat);
  tim_section("Numerical Integration", '-');
  // A nonzero selector picks entry 0 of the grid's paired data and zero picks entry 1; cutoff,
  // npoints and atom_codes are all read through sel.
  const int32_t sel = grid_selector ? 0 : 1;
  // The extents are written into fit and screen the atoms and primitives, so they must be set for
  // this grid's cutoff before either loop starts.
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
  // Only first and second order are used: an expansion_order of 0 gives 1, and 3 gives 2.
  const int32_t order = f->expansion_order >= 2 ? 2 : 1;
  fitted_energy_walk(mol->xyz, mol->natom, fit, grid, work, b.weights, sel ? 0 : 1, t,
                     [&](double w, int32_t K, int64_t) {
    // R is the reference, while dA and dB are differences from it. The functional is evaluated at
    // R alone, with the same R for both spins, so the reference is a one-spin density.
    XcPointDensity R, dA, dB;
    grid_point_density_fitted(&R, reference, work.values, work.index, h, K, t);
    grid_point_density_fitted(&dA, b.alpha, work.values, work.index, h, K, t);
    // The expansion takes both spins' differences, so a closed shell needs a real copy here and
    // not just a skipped beta.
    if (closed_shell) dB = dA;
    else grid_point_density_fitted(&dB, b.beta, work.values, work.index, h, K, t);
    double ex = 0.0, ec = 0.0, d1a[4] = {0, 0, 0, 0}, d1b[4] = {0, 0, 0, 0};
    double aa[10] = {}, ab[16] = {}, bb[10] = {};
    xc_evaluate(&ex, &ec, d1a, d1b, aa, ab, bb, nullptr, nullptr, nullptr, nullptr, &R, &R, f,
                order);
    const double za[4] = {dA.rho, dA.dx, dA.dy, dA.dz}, zb[4] = {dB.rho, dB.dx, dB.dy, dB.dz};
    double dE = 0.0, va[4] = {0, 0, 0, 0}, vb[4] = {0, 0, 0, 0};
    grid_expand_energy_density(&dE, va, vb, d1a, d1b, aa, ab, bb, za, zb, t, order);
    // The two energy slots have another meaning here: Ex collects the full energy at the reference
    // and Ec the change from the expansion.
    b.Ex[0] += w * (ex + ec);
    b.Ec[0] += w * dE;
    grid_point_vector_fitted(va, w, b.Va, work.values, work.index, h, K, t);
    if (!closed_shell) grid_point_vector_fitted(vb, w, b.Vb, work.values, work.index, h, K, t);
  });
}

}  // namespace

// Uses the blocked loop, which splits each shell into patches of points.
void grid_xc_energy_potential_fitted(const Molecule* mol, Basis* fit, const Grid* grid,
                                     const double* weights, const double* alpha,
                                     const double* beta, double* Va, double* Vb, double* Ex,
                                     double* Ec, const FunctionalDescriptor* functional,
                                     int32_t sets, int32_t closed_shell, int32_t grid_selector) {
  energy_potential(mol, fit, grid, weights, alpha, beta, Va, Vb, Ex, Ec, functional, sets,
                   closed_shell, grid_selector, true);
}

// Gives the same quantities as grid_xc_energy_potential_fitted with one functional call and one
// update per point, which makes it a simple reference for the blocked loop.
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

// Follows energy_potential, but with a single set and a reference density added. E_ref and E_delta
// are handed on as the Ex and Ec of the buffers, so each has one element.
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
  // The master works on the caller's reference directly and the other nodes on a block of their
  // own; taken records which, so that the caller's array is never released.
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
