// Exchange-correlation energies, Kohn-Sham matrices and the kernel response
// from packed density matrices over the molecular grid.
//
// The energy driver works on blocks of up to kBlock points of a sphere: the
// basis values of the block in one call, the union of the functions
// significant at some point of the block, the block of D over them gathered
// once, the densities through dense products (Phi D_sub, then row dots with
// Phi) and the matrix update Phi^T (w v Phi) scattered once per block into
// the packed triangle.
#include <cstring>

#include "dft/functional.h"
#include "dft/grid_basis_values.h"
#include "dft/grid_point_kernels.h"
#include "dft/xc_dm.h"
#include "dft/xc_dm_points.h"
#include "dft/xc_dm_walk.h"
#include "dft/xc_evaluate.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// The scratch arrays are sized for this many points, so a block must be flushed as soon as it
// reaches the limit.
constexpr int32_t kBlock = 128;

// Start of row i in a packed lower triangle, and also the length of a triangle with i rows: row 3
// starts at 6. Widening comes before the product because i * (i + 1) leaves the 32-bit range from
// i = 46341.
inline int64_t packed_row(int32_t i) { return static_cast<int64_t>(i) * (i + 1) / 2; }

// Scratch of the blocked energy driver.
struct BlockWork {
  // h is the number of components per basis value: 1 for the value alone, 4 for the value and its
  // gradient.
  int32_t nbf, N, h, spins;
  // These point into one allocation owned by the driver. phi holds h consecutive planes of np x
  // Kb, while q and r hold one such plane per spin.
  double *points, *weights, *values, *phi, *dsub, *q, *r, *m;
  // position[mu] is the place of function mu in the current union and means something only while
  // stamp[mu] equals block_number; functions is the reverse map.
  int32_t *index, *atom_offsets, *point_offsets, *position, *stamp, *functions;
  int32_t block_number;
};

struct EnergyTally {
  double ex = 0.0, ec = 0.0;
};

// One block of np points: densities, functional, matrices.
void energy_block(BlockWork& b, const Basis* basis, const int32_t* list, int32_t np,
                  const double* const* D, double* const* V, const FunctionalDescriptor* f,
                  int32_t closed, EnergyTally& tally) {
  const int32_t h = b.h;
  const int32_t order = h == 1 ? 0 : 1;
  // The values come back compressed: point p owns entries point_offsets[p] up to point_offsets[p +
  // 1] of index, with h doubles for each entry in values.
  grid_basis_values_block(order, basis, b.points, np, list, b.values, b.index, b.atom_offsets,
                          b.point_offsets);
  // Union of the significant functions, ascending: the listed atoms' ranges
  // in list order.
  ++b.block_number;
  const int32_t total = b.point_offsets[np];
  for (int32_t k = 0; k < total; ++k) b.stamp[b.index[k]] = b.block_number;
  int32_t Kb = 0;
  // The list ends at a negative entry. Ascending positions matter later: for k <= j, functions[k]
  // must not exceed functions[j], or the packed row would be indexed beyond its diagonal.
  for (int32_t i = 0; list[i] >= 0; ++i) {
    const int32_t a = list[i];
    for (int32_t mu = basis->atom_function_offset[a]; mu < basis->atom_function_offset[a + 1]; ++mu)
      if (b.stamp[mu] == b.block_number) {
        b.position[mu] = Kb;
        b.functions[Kb++] = mu;
      }
  }
  if (Kb == 0) {
    // Nothing significant: the functional still sees zero densities.
    for (int32_t p = 0; p < np; ++p) {
      double ra[8] = {}, ex, ec, fa[4], fb[4];
      xc_evaluate(&ex, &ec, fa, fb, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  reinterpret_cast<const XcPointDensity*>(ra), reinterpret_cast<const XcPointDensity*>(ra), f, 1);
      tally.ex += b.weights[p] * ex;
      tally.ec += b.weights[p] * ec;
    }
    return;
  }
  // The planes are packed for the actual np and Kb, not for the largest block, so component c of
  // function k at point p is at c * plane + p * Kb + k.
  const int64_t plane = int64_t{np} * Kb;
  double* phi = b.phi;
  // A point fills only its own significant functions, so the rest of its row must read as zero.
  vec_fill(phi, 0.0, plane * h);
  for (int32_t p = 0; p < np; ++p)
    for (int32_t k = b.point_offsets[p]; k < b.point_offsets[p + 1]; ++k) {
      const int64_t at = int64_t{p} * Kb + b.position[b.index[k]];
      const double* v = b.values + int64_t{k} * h;
      for (int32_t c = 0; c < h; ++c) phi[c * plane + at] = v[c];
    }
  // Densities of each spin: Q = Phi D_sub.
  for (int32_t s = 0; s < b.spins; ++s) {
    double* Dsub = b.dsub + int64_t{s} * Kb * Kb;
    for (int32_t j = 0; j < Kb; ++j) {
      const double* row = D[s] + packed_row(b.functions[j]);
      // Only the lower triangle is stored, so each element is written to both places: functions 5
      // and 2 read packed element 15 + 2 = 17.
      for (int32_t k = 0; k <= j; ++k) Dsub[int64_t{j} * Kb + k] = Dsub[int64_t{k} * Kb + j] = row[b.functions[k]];
    }
    double* Q = b.q + s * plane;
    vec_fill(Q, 0.0, plane);
    for (int32_t p = 0; p < np; ++p) {
      double* qp = Q + int64_t{p} * Kb;
      const double* fp = phi + int64_t{p} * Kb;
      // Row p of Q is built as a sum of rows of D_sub weighted by the basis values. Functions of
      // the union that are absent at this point have value zero and are skipped.
      for (int32_t j = 0; j < Kb; ++j) {
        const double a = fp[j];
        if (a == 0.0) continue;
        const double* d = Dsub + int64_t{j} * Kb;
        for (int32_t k = 0; k < Kb; ++k) qp[k] += a * d[k];
      }
    }
  }
  for (int32_t p = 0; p < np; ++p) {
    // Zeroed records leave the gradient at zero when only values are available.
    double rec[2][8] = {};
    for (int32_t s = 0; s < b.spins; ++s) {
      const double* qp = b.q + s * plane + int64_t{p} * Kb;
      rec[s][0] = vec_dot(phi + int64_t{p} * Kb, qp, Kb);
      // The factor 2 stands for the two equal terms that arise when the product of two basis
      // functions is differentiated with a symmetric D.
      if (h == 4)
        for (int a = 0; a < 3; ++a) rec[s][1 + a] = 2.0 * vec_dot(phi + (1 + a) * plane + int64_t{p} * Kb, qp, Kb);
    }
    double ex, ec, fv[2][4];
    // For a closed shell the same record serves as both spins, so Da has to be the density of one
    // spin, not the total.
    xc_evaluate(&ex, &ec, fv[0], fv[1], nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                reinterpret_cast<const XcPointDensity*>(rec[0]),
                reinterpret_cast<const XcPointDensity*>(closed ? rec[0] : rec[1]), f, 1);
    const double w = b.weights[p];
    tally.ex += w * ex;
    tally.ec += w * ec;
    // R = w (v_rho phi / 2 + v . grad phi).
    for (int32_t s = 0; s < b.spins; ++s) {
      double* rp = b.r + s * plane + int64_t{p} * Kb;
      const double* v = fv[s];
      const double* f0 = phi + int64_t{p} * Kb;
      // The half is made up by adding the transpose later: 0.5 w v phi_j phi_k appears once from M
      // and once from M^T. The gradient terms are not halved, because the two orders together form
      // the gradient of phi_j phi_k.
      const double a0 = 0.5 * w * v[0];
      if (h == 1) {
        for (int32_t k = 0; k < Kb; ++k) rp[k] = a0 * f0[k];
      } else {
        const double* fx = f0 + plane;
        const double* fy = fx + plane;
        const double* fz = fy + plane;
        const double ax = w * v[1], ay = w * v[2], az = w * v[3];
        for (int32_t k = 0; k < Kb; ++k) rp[k] = a0 * f0[k] + ax * fx[k] + ay * fy[k] + az * fz[k];
      }
    }
  }
  // M = Phi^T R, V += M + M^T over the union.
  for (int32_t s = 0; s < b.spins; ++s) {
    // Both spins share this buffer, so it is cleared for each.
    double* Msub = b.m;
    vec_fill(Msub, 0.0, int64_t{Kb} * Kb);
    const double* R = b.r + s * plane;
    for (int32_t p = 0; p < np; ++p) {
      const double* fp = phi + int64_t{p} * Kb;
      const double* rp = R + int64_t{p} * Kb;
      for (int32_t j = 0; j < Kb; ++j) {
        const double a = fp[j];
        if (a == 0.0) continue;
        double* mj = Msub + int64_t{j} * Kb;
        for (int32_t k = 0; k < Kb; ++k) mj[k] += a * rp[k];
      }
    }
    double* Vs = V[s];
    for (int32_t j = 0; j < Kb; ++j) {
      double* row = Vs + packed_row(b.functions[j]);
      const double* mj = Msub + int64_t{j} * Kb;
      // Only the lower triangle is updated. On the diagonal the element is added to itself, which
      // restores the full density term there as well. Contributions accumulate over blocks, so V
      // must be cleared before the first one.
      for (int32_t k = 0; k <= j; ++k) row[b.functions[k]] += mj[k] + Msub[int64_t{k} * Kb + j];
    }
  }
}

}  // namespace

// The master supplies the matrices and weights, and every node works on its share of the points
// before the results are summed. On the other nodes the matrix and weight arguments are replaced
// by local buffers, and Ex and Ec are not written.
void grid_xc_energy_matrix(double* Ex, double* Ec, double* Va, double* Vb, const double* Da,
                           const double* Db, Basis* basis, const Grid* grid, const double* weights,
                           const FunctionalDescriptor* functional, int32_t closed_shell,
                           int32_t selector) {
  grid_xc_refuse_vgga(functional, "exchange-correlation energy");
  tim_section("Numerical Integration", '-');
  // The index runs opposite to the flag: a nonzero selector takes grid 0, and zero takes grid 1.
  const int32_t g = selector ? 0 : 1;
  const int32_t N = basis->natom, nbf = basis->nfunc;
  const int64_t M = packed_row(nbf);
  const int32_t spins = closed_shell ? 1 : 2;
  const int64_t total = grid->npoints[g];
  // Other nodes: Ex, Ec, Da (Db), Va (Vb), then the weights.
  double* inputs = nullptr;
  double* own_weights = nullptr;
  double tally_out[2];
  if (!run_state.master) {
    // Densities come first, then matrices. With two spins Da, Db, Va and Vb start at 0, M, 2M and
    // 3M; with one spin the beta pointers alias the alpha ones.
    inputs = mem_take<double>(2 * spins * M + 1);
    Da = inputs;
    Db = closed_shell ? inputs : inputs + M;
    Va = inputs + spins * M;
    Vb = closed_shell ? Va : Va + M;
    own_weights = mem_take<double>(total + 1);
    weights = own_weights;
  }
  // All nodes must pass through these transfers in the same order and with the same closed_shell,
  // since each call is matched by its counterpart on the other nodes.
  msg_transfer(const_cast<double*>(Da), static_cast<int32_t>(M), 2, 0, 'b');
  if (!closed_shell) msg_transfer(const_cast<double*>(Db), static_cast<int32_t>(M), 2, 0, 'b');
  msg_transfer(const_cast<double*>(weights), static_cast<int32_t>(total), 2, 0, 'b');
  // The shell walk reads atom_extent to list the atoms near a sphere, so the extents for this
  // grid's cutoff must be in place first.
  bas_compute_extents(basis, grid->cutoff[g]);
  const int32_t h = functional->functional_type == 0 ? 1 : 4;
  // Scratch.
  double* sphere = mem_take<double>(kGridSphereBufferBytes / 8);
  const int64_t cap = int64_t{kBlock} * nbf;
  // Room for the worst case, with every function significant at every point: index, kBlock rows of
  // N + 1 atom offsets, kBlock + 1 point offsets, three arrays of nbf, and the atom list with its
  // end mark.
  auto* ints = mem_take<int32_t>(cap + int64_t{kBlock} * (N + 1) + kBlock + 1 + 3 * int64_t{nbf} + N + 2);
  BlockWork b;
  b.nbf = nbf;
  b.N = N;
  b.h = h;
  b.spins = spins;
  b.index = ints;
  b.atom_offsets = b.index + cap;
  b.point_offsets = b.atom_offsets + int64_t{kBlock} * (N + 1);
  b.position = b.point_offsets + kBlock + 1;
  b.stamp = b.position + nbf;
  b.functions = b.stamp + nbf;
  int32_t* list = b.functions + nbf;
  for (int32_t k = 0; k < nbf; ++k) b.stamp[k] = 0;
  b.block_number = 0;
  // In order: 3 coordinates and 1 weight per point, values, phi, q and r per spin, one D_sub per
  // spin and a single M. For nbf = 100, h = 4 and two spins this is 512 + 102400 + 51200 + 30000 +
  // 1 = 184113 doubles.
  double* work = mem_take<double>(4 * int64_t{kBlock} + cap * h + cap * h + 2 * cap * spins +
                                  int64_t{nbf} * nbf * (spins + 1) + 1);
  b.points = work;
  b.weights = b.points + 3 * kBlock;
  b.values = b.weights + kBlock;
  b.phi = b.values + cap * h;
  b.q = b.phi + cap * h;
  b.r = b.q + cap * spins;
  b.dsub = b.r + cap * spins;
  b.m = b.dsub + int64_t{nbf} * nbf * spins;
  // Every node starts from zero because the final sum runs over all of them, the master included.
  vec_fill(Va, 0.0, M);
  if (!closed_shell) vec_fill(Vb, 0.0, M);
  const double* D[2] = {Da, Db};
  double* V[2] = {Va, Vb};
  EnergyTally tally;
  int32_t node, nodes;
  grid_point_share(&node, &nodes);
  grid_walk_shells(grid, basis->xyz, basis->atom_extent, N, selector, sphere, list, [&](const GridShell& sh) {
    int32_t np = 0;
    // Points are dealt out in turn: with 3 nodes, node 1 takes points 1, 4, 7 and so on of each
    // shell.
    for (int32_t i = node; i < sh.count; i += nodes) {
      vec_copy(b.points + 3 * np, sh.points + 3 * int64_t{i}, 3);
      // The partitioned weight is looked up by the point's index in grid order, not by its place
      // in the block.
      b.weights[np] = weights[sh.offset + i];
      if (++np == kBlock) {
        energy_block(b, basis, sh.list, np, D, V, functional, closed_shell, tally);
        np = 0;
      }
    }
    // The remainder is flushed before the shell ends, because the atom list and the sphere buffer
    // are reused for the next shell. On one node a sphere of 194 points gives blocks of 128 and
    // 66.
    if (np > 0) energy_block(b, basis, sh.list, np, D, V, functional, closed_shell, tally);
  });
  tally_out[0] = tally.ex;
  tally_out[1] = tally.ec;
  // The tallies are partial sums over this node's points until these transfers add them up.
  msg_transfer(&tally_out[0], 1, 2, 0, '+');
  msg_transfer(&tally_out[1], 1, 2, 0, '+');
  msg_transfer(Va, static_cast<int32_t>(M), 2, 0, '+');
  if (!closed_shell) msg_transfer(Vb, static_cast<int32_t>(M), 2, 0, '+');
  if (run_state.master) {
    *Ex = tally_out[0];
    *Ec = tally_out[1];
  }
  mem_release(work);
  mem_release(ints);
  mem_release(sphere);
  // These two buffers exist only on nodes other than the master, where they replaced the caller's
  // arrays.
  if (own_weights) mem_release(own_weights);
  if (inputs) mem_release(inputs);
  tim_section("Numerical Integration", '+');
}

// Works point by point: the ground-state density fixes the functional derivatives, each perturbed
// density is contracted with them, and the resulting record is spread into that perturbation's
// matrix. The n matrices of a spin lie one after another, M doubles apart.
void grid_xc_response_sets(const double* centres, int32_t natoms, double* Va, double* Vb, const double* Pa,
                           const double* Pb, const double* Da, const double* Db, Basis* basis, const Grid* grid,
                           const double* weights, const FunctionalDescriptor* functional, int32_t closed_shell,
                           int32_t n, int32_t selector, int32_t clear, int32_t order) {
  tim_section("Numerical Integration", '-');
  const int32_t N = natoms, nbf = basis->nfunc;
  const int64_t M = packed_row(nbf);
  const int32_t spins = closed_shell ? 1 : 2;
  const int32_t g = selector ? 0 : 1;
  const int64_t total = grid->npoints[g];
  // A count of zero or less leaves no perturbations; the functional is still evaluated at every
  // point, but no matrix is touched.
  const int64_t nn = n > 0 ? n : 0;
  double* inputs = nullptr;
  double* own_weights = nullptr;
  if (!run_state.master) {
    // Response sets, perturbed sets, ground-state matrices.
    inputs = mem_take<double>(spins * (2 * nn + 1) * M + 1);
    Va = inputs;
    Vb = closed_shell ? Va : Va + nn * M;
    Pa = inputs + spins * nn * M;
    Pb = closed_shell ? Pa : Pa + nn * M;
    Da = inputs + 2 * spins * nn * M;
    Db = closed_shell ? Da : Da + M;
    own_weights = mem_take<double>(total + 1);
    weights = own_weights;
  }
  // Without clear, the master's matrices keep their contents and the response is added to them.
  // The other nodes must start from zero, or their buffers would add stray values to the sum.
  if (!run_state.master || clear) {
    vec_fill(Va, 0.0, nn * M);
    if (!closed_shell) vec_fill(Vb, 0.0, nn * M);
  }
  msg_transfer(const_cast<double*>(Da), static_cast<int32_t>(M), 2, 0, 'b');
  msg_transfer(const_cast<double*>(Pa), static_cast<int32_t>(nn * M), 2, 0, 'b');
  if (!closed_shell) {
    msg_transfer(const_cast<double*>(Db), static_cast<int32_t>(M), 2, 0, 'b');
    msg_transfer(const_cast<double*>(Pb), static_cast<int32_t>(nn * M), 2, 0, 'b');
  }
  msg_transfer(const_cast<double*>(weights), static_cast<int32_t>(total), 2, 0, 'b');
  bas_compute_extents(basis, grid->cutoff[g]);
  const int32_t t = functional->functional_type;
  const int32_t h = t == 0 ? 1 : 4, flag = t == 0 ? 0 : 1;
  // The VGGA model potentials have no derivatives of an energy functional.
  const bool contract = !functional->vgga_flag;
  double* sphere = mem_take<double>(kGridSphereBufferBytes / 8);
  // Atom list and offsets take N + 1 entries each, followed by one index per function.
  auto* ints = mem_take<int32_t>(2 * (int64_t{N} + 1) + nbf + 1);
  int32_t* list = ints;
  int32_t* offsets = list + N + 1;
  int32_t* index = offsets + N + 1;
  // Values, then 32 doubles per perturbation: perturbed and response records.
  double* work = mem_take<double>(int64_t{nbf} * h + 32 * nn + 1);
  // A record has 8 doubles, and each perturbation has one in each of da, db, ua and ub, which
  // makes the 32.
  double* values = work;
  double* da = values + int64_t{nbf} * h;
  double* db = da + 8 * nn;
  double* ua = db + 8 * nn;
  double* ub = ua + 8 * nn;
  vec_fill(da, 0.0, 32 * nn);
  int32_t node, nodes;
  grid_point_share(&node, &nodes);
  // Both helpers read the values and index of the current point, so they may be called only after
  // the basis evaluation for that point, with the K it returned.
  auto density = [&](double* rec, const double* D, int32_t K) {
    if (t == 0)
      grid_point_density(rec, D, values, index, h, K);
    else
      grid_point_density_gradient(rec, D, values, index, h, K);
  };
  // The reverse of the density step: it spreads a response record, scaled by the point weight,
  // over the K significant functions into a packed matrix.
  auto matrix = [&](double* V, const double* u, double w, int32_t K) {
    if (t == 0)
      grid_point_matrix(V, u, values, index, w, h, K);
    else
      grid_point_matrix_gradient(V, u, values, index, w, h, K);
  };
  grid_walk_shells(grid, centres, basis->atom_extent, N, selector, sphere, list, [&](const GridShell& sh) {
    for (int32_t i = node; i < sh.count; i += nodes) {
      const double* p = sh.points + 3 * int64_t{i};
      const double w = weights[sh.offset + i];
      const int32_t K = t == 0 ? grid_basis_values(basis, p, list, values, index, offsets)
                               : grid_basis_values_d1(basis, p, list, values, index, offsets);
      double ra[8] = {}, rb[8] = {};
      density(ra, Da, K);
      if (!closed_shell) density(rb, Db, K);
      for (int64_t k = 0; k < nn; ++k) {
        density(da + 8 * k, Pa + k * M, K);
        if (!closed_shell) density(db + 8 * k, Pb + k * M, K);
      }
      // These arrays are not initialised. The contraction below reads the second derivatives for
      // order 2 and the third derivatives otherwise, so the order passed here must match that
      // branch.
      double ex, ec, fa[4], fb[4], aa[10], ab[16], bb[10], aaa[20], aab[40], abb[40], bbb[20];
      xc_evaluate(&ex, &ec, fa, fb, aa, ab, bb, aaa, aab, abb, bbb, reinterpret_cast<const XcPointDensity*>(ra),
                  reinterpret_cast<const XcPointDensity*>(closed_shell ? ra : rb), functional, order);
      // The contraction is skipped when there is no perturbation, no significant function to
      // receive a result, or a functional without usable derivatives.
      if (nn == 0 || K == 0 || !contract) continue;
      // In a closed shell both spins are perturbed alike, so the alpha records stand in for beta.
      const double* xb = closed_shell ? da : db;
      if (order == 2)
        grid_apply_kernel_two_spin(ua, ub, da, xb, aa, ab, bb, flag, static_cast<int32_t>(nn));
      else
        grid_apply_third_order_kernel(aaa, aab, abb, bbb, da, xb, ua, ub, flag, static_cast<int32_t>(nn));
      for (int64_t k = 0; k < nn; ++k) {
        matrix(Va + k * M, ua + 8 * k, w, K);
        // In a closed shell the beta response is computed but dropped, since Vb has no storage of
        // its own on the other nodes.
        if (!closed_shell) matrix(Vb + k * M, ub + 8 * k, w, K);
      }
    }
  });
  // The master's own matrix takes part in the sum, so anything it held on entry is counted once in
  // the result.
  msg_transfer(Va, static_cast<int32_t>(nn * M), 2, 0, '+');
  if (!closed_shell) msg_transfer(Vb, static_cast<int32_t>(nn * M), 2, 0, '+');
  mem_release(work);
  mem_release(ints);
  mem_release(sphere);
  if (own_weights) mem_release(own_weights);
  if (inputs) mem_release(inputs);
  tim_section("Numerical Integration", '+');
}

// Second-order response at the basis set's own centres. Descriptors without a usable kernel are
// refused here, because the shared routine would silently skip their contraction.
void grid_xc_kernel_response(double* Va, double* Vb, const double* Pa, const double* Pb,
                             const double* Da, const double* Db, Basis* basis, const Grid* grid,
                             const double* weights, const FunctionalDescriptor* functional,
                             int32_t closed_shell, int32_t n) {
  grid_xc_refuse_vgga(functional, "exchange-correlation kernel response");
  // The trailing arguments select grid 0, leave the master's matrices uncleared and ask for order
  // 2, so the caller must pass Va and Vb already zeroed or holding the terms to add to.
  grid_xc_response_sets(basis->xyz, basis->natom, Va, Vb, Pa, Pb, Da, Db, basis, grid, weights, functional,
                        closed_shell, n, 1, 0, 2);
}

}  // namespace kelvane
