// Nuclear derivatives of the density-matrix exchange-correlation energy and
// matrices on the moving grid 1: every atom's spheres move rigidly with it
// (frames and radial scales held), the partition weights are recomputed
// with their derivatives, and the carrying atom's entries follow from
// translational invariance.
#include <cstdint>

#include "xc/functional.h"
#include "grid/grid_basis_values.h"
#include "grid/grid_partition.h"
#include "grid/grid_point_kernels.h"
#include "grid/grid_point_nuclear.h"
#include "grid/xc_dm.h"
#include "grid/xc_dm_points.h"
#include "grid/xc_dm_walk.h"
#include "xc/xc_evaluate.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Differentiates the energy or its matrices with one scheme in three drivers: copy the density
// matrices to the nodes, form density records and their nuclear derivatives at each point,
// evaluate the functional, and combine the results with the weight and its derivatives. Each node
// handles its own share of the points and adds into its own output; a closing summation joins the
// shares. The gradient driver works on blocks of points with products formed per block, while the
// matrix and Hessian drivers go point by point through a shared walker.
inline int64_t packed_row(int64_t i) { return i * (i + 1) / 2; }

using DerivativePoint = GridPoint;

// Walks grid 1 point by point (this node's share).
template <class Body>
void walk_points(Basis* basis, const Grid* grid, int32_t value_order, int32_t weight_order, Body body) {
  grid_walk_point_weights(basis, grid, 1, value_order, weight_order, 0, INT64_MAX, true, body);
}

// Inputs on the other nodes: `extra` doubles (zeroed), then Da (and Db).
struct DerivativeInputs {
  // Stays null on the master, which is how the drivers decide whether to redirect their output and
  // whether there is a block to release.
  double* block = nullptr;
  double* extra = nullptr;
  const double* Da;
  const double* Db;
};

// Broadcasts the packed density matrices and gives the other nodes one block for output and inputs
// together. With 2 atoms, 3 functions and a closed shell, a gradient call has extra = 6 and M = 6:
// the output takes elements 0 to 5 and Da starts at 6. The master keeps the caller's pointers.
DerivativeInputs take_inputs(const double* Da, const double* Db, int64_t M, int64_t extra, int32_t closed) {
  DerivativeInputs in;
  in.Da = Da;
  // A closed shell aliases beta to alpha, so the second matrix is neither stored nor broadcast.
  in.Db = closed ? Da : Db;
  if (!run_state.master) {
    in.block = mem_take<double>(extra + (closed ? 1 : 2) * M + 1);
    in.extra = in.block;
    // The summation at the end of each driver adds this area to the total, so it must start at
    // zero. The master's output is not cleared here: contributions are added to what the caller
    // passed in.
    vec_fill(in.extra, 0.0, extra);
    in.Da = in.block + extra;
    in.Db = closed ? in.Da : in.Da + M;
  }
  msg_transfer(const_cast<double*>(in.Da), static_cast<int32_t>(M), 2, 0, 'b');
  if (!closed) msg_transfer(const_cast<double*>(in.Db), static_cast<int32_t>(M), 2, 0, 'b');
  return in;
}

// Views a record as the functional's input without copying: the density comes first, then the
// three gradient components.
const XcPointDensity* as_density(const double* record) { return reinterpret_cast<const XcPointDensity*>(record); }

}  // namespace

// Sums w de/dR + e dw/dR over the points, where e is the energy density and R a nuclear
// coordinate.
void grid_xc_gradient(double* gradient, const double* Da, const double* Db, Basis* basis,
                      const Grid* grid, const FunctionalDescriptor* functional,
                      int32_t closed_shell) {
  grid_xc_refuse_vgga(functional, "exchange-correlation gradient");
  tim_section("Ex. - Corr.  Gradient", '-');
  const int32_t N = basis->natom;
  const int64_t nbf = basis->nfunc, M = packed_row(nbf), N3 = 3 * int64_t{N};
  DerivativeInputs in = take_inputs(Da, Db, M, N3, closed_shell);
  if (in.block) gradient = in.extra;
  // Blocks of the points of a sphere: basis values of the block in one
  // call, the products D phi and D grad phi of each spin from the block's
  // gathered D, then per point the records, the functional and the sums.
  const int32_t t = functional->functional_type == 0 ? 0 : 1;
  // Values per function: phi and 3 first derivatives, plus 6 second derivatives when the
  // functional uses the density gradient, because that gradient is itself differentiated. C counts
  // the components multiplied by D: phi alone, or phi and grad phi.
  const int32_t h = t == 0 ? 4 : 10, C = t == 0 ? 1 : 4, B = kGridBlockPoints;
  const int32_t spins = closed_shell ? 1 : 2;
  // Worst case: every function is stored at every point of the block.
  const int64_t cap = int64_t{B} * nbf;
  auto* ints = mem_take<int32_t>(int64_t{N} + 1 + 3 * int64_t{kLebedevMaxPoints} + 513 + 2 * cap +
                                 int64_t{B} * (N + 1) + B + 1 + 2 * nbf + B);
  int32_t* list = ints;
  int32_t* order = list + N + 1;
  int32_t* keys = order + kLebedevMaxPoints;
  // The keys take more than one entry per point because grid_order_sphere_points also puts its 513
  // counters and the sorted copy behind them.
  int32_t* index = keys + 2 * kLebedevMaxPoints + 513;
  int32_t* at = index + cap;
  int32_t* atom_offsets = at + cap;
  int32_t* point_offsets = atom_offsets + int64_t{B} * (N + 1);
  int32_t* position = point_offsets + B + 1;
  int32_t* functions = position + nbf;
  int32_t* chosen = functions + nbf;
  // grid_block_products marks the functions of a block with -2 here and puts -1 back before it
  // returns, so no stray mark may be present at the start.
  for (int64_t k = 0; k < nbf; ++k) position[k] = -1;
  double* sphere = mem_take<double>(kGridSphereBufferBytes / 8);
  double* work = mem_take<double>(3 * int64_t{B} + cap * h + spins * cap * C + (nbf + 4) * (nbf + 4) +
                                  2 * int64_t{B} * (nbf + 4) + 14 * nbf + N3 + 2 * 8 * N3 + N3 + N + 2);
  double* points = work;
  double* values = points + 3 * B;
  double* prod = values + cap * h;
  double* dsub = prod + spins * cap * C;
  double* q = dsub + (nbf + 4) * (nbf + 4);
  double* rows = q + 2 * int64_t{B} * (nbf + 4);
  double* Q = rows + 10 * nbf;
  double* f = Q + 4 * nbf;
  double* nda = f + N3;
  double* ndb = nda + 8 * N3;
  double* dw = ndb + 8 * N3;
  double* scales = dw + N3;
  // The shell walk below reads the atom extents, so they must be set for this grid's cut-off
  // first.
  bas_compute_extents(basis, grid->cutoff[0]);
  if (grid->partition < 0) {
    bas_smallest_exponents(scales, basis);
    grid_decay_partition_scales(scales, scales, grid->accuracy[0], N);
  }
  const double* Ds[2] = {in.Da, in.Db};
  // Record and first-derivative records of one spin at point p of the block.
  auto records = [&](double* record, double* derivatives, const double* products, int32_t first, int32_t K,
                     const int32_t* offsets, int32_t n) {
    const double* v = values + int64_t{first} * h;
    // Turns the values from one group of h per function into one row of K per component, so that
    // the sums below become dot products over contiguous data.
    for (int32_t c = 0; c < (t ? 10 : 4); ++c)
      for (int32_t i = 0; i < K; ++i) rows[int64_t{c} * K + i] = v[int64_t{i} * h + c];
    for (int32_t i = 0; i < K; ++i)
      for (int32_t c = 0; c < C; ++c) Q[int64_t{c} * K + i] = products[(int64_t{first} + i) * C + c];
    // rho = phi . (D phi). The gradient below needs only grad phi . (D phi), doubled because D is
    // symmetric.
    record[0] = vec_dot(rows, Q, K);
    if (t)
      for (int c = 0; c < 3; ++c) record[1 + c] = 2.0 * vec_dot(rows + int64_t{1 + c} * K, Q, K);
    for (int32_t k = 0; k < n; ++k) {
      // Subtracting the point's first offset makes the atom ranges relative to its own rows:
      // offsets 40, 45, 52 give functions 0 to 4 and 5 to 11.
      const int32_t lo = offsets[k] - offsets[0], hi = offsets[k + 1] - offsets[0];
      if (t) {
        grid_point_gradient_nuc1_atom(derivatives + 24 * int64_t{k}, rows, Q, Q + K, K, lo, hi);
      } else {
        for (int a = 0; a < 3; ++a) {
          double sum = 0.0;
          for (int32_t i = lo; i < hi; ++i) sum += rows[int64_t{1 + a} * K + i] * Q[i];
          // A function moves with its atom, so its derivative with respect to the nucleus is minus
          // the one with respect to the point. Each coordinate owns 8 doubles: atom 1, z goes to
          // element 8 * 5 = 40.
          derivatives[8 * (3 * k + a)] = -2.0 * sum;
        }
      }
    }
  };
  int32_t node, nodes;
  grid_point_share(&node, &nodes);
  grid_walk_shells(grid, basis->xyz, basis->atom_extent, N, 1, sphere, list, [&](const GridShell& sh) {
    // Takes this node's share of the sphere and sorts it by direction, so that consecutive points
    // form compact patches that share most of their functions.
    const int32_t mine = grid_order_sphere_points(order, keys, sh.points, basis->xyz + 3 * sh.atom, sh.count, node, nodes);
    for (int32_t start = 0; start < mine; start += B) {
      const int32_t np = mine - start < B ? mine - start : B;
      for (int32_t p = 0; p < np; ++p) {
        // The position within the sphere is kept because the weights are still in the sphere's
        // order, not in the block's.
        chosen[p] = order[start + p];
        vec_copy(points + 3 * p, sh.points + 3 * int64_t{chosen[p]}, 3);
      }
      grid_basis_values_block(t ? 2 : 1, basis, points, np, list, values, index, atom_offsets, point_offsets);
      for (int32_t s = 0; s < spins; ++s)
        grid_block_products(prod + s * cap * C, Ds[s], basis, list, np, values, index, point_offsets, h, C, position,
                            functions, at, dsub, q);
      for (int32_t p = 0; p < np; ++p) {
        const int32_t first = point_offsets[p], K = point_offsets[p + 1] - first;
        // The offsets are packed with a stride of the shell's own atom count plus one, not the N +
        // 1 used to size the array.
        const int32_t* offsets = atom_offsets + int64_t{p} * (sh.n + 1);
        double w;
        // The result tells how dw is laid out: over all atoms of the molecule, or over the listed
        // atoms in list order. The two branches below depend on it.
        const int32_t all = grid_point_weight(&w, dw, nullptr, basis, grid, sh, points + 3 * p, sh.weights[chosen[p]],
                                              values + int64_t{first} * h, offsets, index + first, h, scales, nullptr, 1);
        // A local functional fills just the first element, so the rest has to be zero before the
        // functional reads the record.
        double ra[8] = {}, rb[8] = {};
        records(ra, nda, prod, first, K, offsets, sh.n);
        if (!closed_shell) records(rb, ndb, prod + cap * C, first, K, offsets, sh.n);
        double ex, ec, fa[4], fb[4];
        xc_evaluate(&ex, &ec, fa, fb, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, as_density(ra),
                    as_density(closed_shell ? ra : rb), functional, 1);
        const double e = ex + ec;
        grid_contract_first_order_records(f, nda, closed_shell ? nda : ndb, fa, fb, 3 * sh.n, t);
        // The carrying atom's entry is replaced after the contraction and before the listed atoms
        // are added to the molecule's gradient, so one replacement per point is enough.
        grid_set_own_atom_gradient(f, 1, sh.own, sh.n);
        if (all) {
          grid_add_atom_vectors(gradient, sh.list, f, w, sh.n);
          vec_axpy(gradient, dw, e, N3);
        } else {
          grid_add_atom_vectors_two(gradient, sh.list, dw, f, w, e, sh.n);
        }
      }
    }
  });
  // On the other nodes gradient points into in.block, so that block may be released only after
  // this summation.
  msg_transfer(gradient, static_cast<int32_t>(N3), 2, 0, '+');
  mem_release(work);
  mem_release(sphere);
  mem_release(ints);
  if (in.block) mem_release(in.block);
  tim_section("Ex. - Corr.  Gradient", '+');
}

// Fills one packed matrix of M elements per nuclear coordinate, from three terms: the moving basis
// functions, the change of the potential through the functional's second derivatives, and the
// derivative of the weight.
void grid_xc_matrix_derivatives(double* Fa, double* Fb, const double* Da, const double* Db,
                                Basis* basis, const Grid* grid,
                                const FunctionalDescriptor* functional, int32_t closed_shell) {
  grid_xc_refuse_vgga(functional, "nuclear derivatives of the exchange-correlation matrices");
  tim_section("Ex. - Corr.  1st Derivatives", '-');
  const int32_t N = basis->natom;
  const int64_t nbf = basis->nfunc, M = packed_row(nbf), N3 = 3 * int64_t{N};
  const int32_t spins = closed_shell ? 1 : 2;
  DerivativeInputs in = take_inputs(Da, Db, M, spins * N3 * M, closed_shell);
  if (in.block) {
    Fa = in.extra;
    Fb = closed_shell ? Fa : Fa + N3 * M;
  }
  const int32_t t = functional->functional_type == 0 ? 0 : 1;
  const int32_t h = t == 0 ? 4 : 10;
  double* work = mem_take<double>(4 * 8 * N3 + N + 1);
  double* nda = work;
  double* ndb = nda + 8 * N3;
  double* ua = ndb + 8 * N3;
  double* ub = ua + 8 * N3;
  // The integer list shares the tail of the double buffer; N + 1 doubles hold more than the N
  // integers needed.
  auto* at = reinterpret_cast<int32_t*>(ub + 8 * N3);  // list position of each atom, or -1
  for (int32_t a = 0; a < N; ++a) at[a] = -1;
  auto add = [&](double* V, const double* U, const DerivativePoint& p) {
    if (t == 0)
      grid_point_matrix(V, U, p.values, p.functions, 1.0, h, p.K);
    else
      grid_point_matrix_gradient(V, U, p.values, p.functions, 1.0, h, p.K);
  };
  walk_points(basis, grid, t == 0 ? 1 : 2, 1, [&](const DerivativePoint& p) {
    const GridShell& sh = *p.shell;
    double ra[8] = {}, rb[8] = {};
    auto nuc1 = t == 0 ? grid_point_density_nuc1 : grid_point_density_gradient_nuc1;
    nuc1(ra, nda, in.Da, p.values, p.functions, p.offsets, h, p.K, sh.n);
    if (!closed_shell) nuc1(rb, ndb, in.Db, p.values, p.functions, p.offsets, h, p.K, sh.n);
    const double* nb = closed_shell ? nda : ndb;
    double ex, ec, fa[4] = {}, fb[4] = {}, aa[10], ab[16], bb[10];
    xc_evaluate(&ex, &ec, fa, fb, aa, ab, bb, nullptr, nullptr, nullptr, nullptr, as_density(ra),
                as_density(closed_shell ? ra : rb), functional, 2);
    // Without a significant function at the point there is no matrix element to update, not even
    // through the weight derivative.
    if (p.K == 0) return;
    grid_apply_kernel_two_spin(ua, ub, nda, nb, aa, ab, bb, t, 3 * sh.n);
    // The potential's response has four components per coordinate (one for a local functional) in
    // records of 8, so each component is completed for the carrying atom separately.
    for (int32_t e = 0; e < (t ? 4 : 1); ++e) {
      grid_set_own_atom_gradient(ua + e, 8, sh.own, sh.n);
      if (!closed_shell) grid_set_own_atom_gradient(ub + e, 8, sh.own, sh.n);
    }
    if (t == 0) {
      grid_point_matrix_nuc1(Fa, fa, p.values, p.functions, p.offsets, sh.list, p.w, static_cast<int32_t>(nbf), h,
                             p.K, sh.own, sh.n);
      if (!closed_shell)
        grid_point_matrix_nuc1(Fb, fb, p.values, p.functions, p.offsets, sh.list, p.w, static_cast<int32_t>(nbf), h,
                               p.K, sh.own, sh.n);
    } else {
      grid_point_matrix_gradient_nuc1(Fa, fa, p.values, p.functions, p.offsets, sh.list, p.w,
                                      static_cast<int32_t>(nbf), h, p.K, sh.own, sh.n);
      if (!closed_shell)
        grid_point_matrix_gradient_nuc1(Fb, fb, p.values, p.functions, p.offsets, sh.list, p.w,
                                        static_cast<int32_t>(nbf), h, p.K, sh.own, sh.n);
    }
    // Response of the potential and the moving weight.
    for (int32_t k = 0; k < sh.n; ++k) at[sh.list[k]] = k;
    // Follows the layout of dw. With listed atoms 4 and 7, i = 5 is the z coordinate of atom 7,
    // whose matrix is number 3 * 7 + 2 = 23.
    const int64_t coordinates = p.all ? N3 : 3 * int64_t{sh.n};
    for (int64_t i = 0; i < coordinates; ++i) {
      const int32_t atom = p.all ? static_cast<int32_t>(i / 3) : sh.list[i / 3];
      const int32_t c = static_cast<int32_t>(i % 3);
      const int32_t k = at[atom];
      for (int32_t s = 0; s < spins; ++s) {
        const double* u = s == 0 ? ua : ub;
        const double* v = s == 0 ? fa : fb;
        double U[4] = {};
        // An atom outside the list has no functions here and thus no potential response, but its
        // motion can still change the weight, so the next term is added regardless.
        if (k >= 0)
          for (int e = 0; e < 4; ++e) U[e] = p.w * u[8 * (3 * k + c) + e];
        for (int e = 0; e < 4; ++e) U[e] += p.dw[i] * v[e];
        // U already contains the weight and its derivative, which is why add passes a factor of 1.
        add((s == 0 ? Fa : Fb) + (3 * int64_t{atom} + c) * M, U, p);
      }
    }
    // Resets just the entries set for this point, which restores the all -1 state without a pass
    // over the whole molecule.
    for (int32_t k = 0; k < sh.n; ++k) at[sh.list[k]] = -1;
  });
  msg_transfer(Fa, static_cast<int32_t>(N3 * M), 2, 0, '+');
  if (!closed_shell) msg_transfer(Fb, static_cast<int32_t>(N3 * M), 2, 0, '+');
  mem_release(work);
  if (in.block) mem_release(in.block);
  tim_section("Ex. - Corr.  1st Derivatives", '+');
}

// Adds the second derivatives of w e to a packed triangle over the 3 N coordinates, 21 elements
// for 2 atoms: the weight times the derivatives of e, the cross terms of first derivatives, and e
// times the second derivatives of the weight.
void grid_xc_hessian(double* hessian, const double* Da, const double* Db, Basis* basis,
                     const Grid* grid, const FunctionalDescriptor* functional,
                     int32_t closed_shell) {
  grid_xc_refuse_vgga(functional, "exchange-correlation second derivatives");
  tim_section("Ex. - Corr.  2nd Derivatives", '-');
  const int32_t N = basis->natom;
  const int64_t nbf = basis->nfunc, M = packed_row(nbf), N3 = 3 * int64_t{N};
  DerivativeInputs in = take_inputs(Da, Db, M, packed_row(N3), closed_shell);
  if (in.block) hessian = in.extra;
  const int32_t t = functional->functional_type == 0 ? 0 : 1;
  // One derivative order more than the gradient needs: 1 + 3 + 6 = 10 values per function, or 20
  // with the 10 third derivatives.
  const int32_t h = t == 0 ? 10 : 20;
  // The records per pair of coordinates dominate and grow with the square of the atom count: 10
  // atoms (N3 = 30) take 2 * 8 * 900 = 14400 doubles for them.
  double* work = mem_take<double>(N3 + N3 * N3 + 2 * 8 * N3 + 2 * 8 * N3 * N3 + 1);
  double* f = work;
  double* hh = f + N3;
  double* da1 = hh + N3 * N3;
  double* db1 = da1 + 8 * N3;
  double* da2 = db1 + 8 * N3;
  double* db2 = da2 + 8 * N3 * N3;
  walk_points(basis, grid, t == 0 ? 2 : 3, 2, [&](const DerivativePoint& p) {
    const GridShell& sh = *p.shell;
    const int32_t n3 = 3 * sh.n;
    double ra[8] = {}, rb[8] = {};
    auto nuc2 = t == 0 ? grid_point_density_nuc2 : grid_point_density_gradient_nuc2;
    nuc2(ra, da1, da2, in.Da, p.values, p.functions, p.offsets, h, p.K, sh.n);
    if (!closed_shell) nuc2(rb, db1, db2, in.Db, p.values, p.functions, p.offsets, h, p.K, sh.n);
    double ex, ec, fa[4] = {}, fb[4] = {}, aa[10], ab[16], bb[10];
    // Second derivatives of the functional are needed as well, since differentiating the energy
    // twice also brings in products of two first-order density changes.
    xc_evaluate(&ex, &ec, fa, fb, aa, ab, bb, nullptr, nullptr, nullptr, nullptr, as_density(ra),
                as_density(closed_shell ? ra : rb), functional, 2);
    const double e = ex + ec;
    grid_contract_second_order_records(f, hh, da1, closed_shell ? da1 : db1, da2, closed_shell ? da2 : db2, fa, fb,
                                       aa, ab, bb, n3, t);
    grid_set_own_atom_gradient(f, 1, sh.own, sh.n);
    grid_set_own_atom_hessian(hh, 1, sh.own, sh.n);
    // As in the gradient, the flag tells whether the weight derivatives span the whole molecule or
    // just the listed atoms; the adding routine has to match.
    if (p.all)
      grid_add_hessian_full(hessian, sh.list, p.d2w, hh, p.dw, f, p.w, e, sh.n, N);
    else
      grid_add_hessian_blocks_two(hessian, sh.list, p.d2w, hh, p.dw, f, p.w, e, sh.n);
  });
  msg_transfer(hessian, static_cast<int32_t>(packed_row(N3)), 2, 0, '+');
  mem_release(work);
  if (in.block) mem_release(in.block);
  tim_section("Ex. - Corr.  2nd Derivatives", '+');
}

}  // namespace kelvane
