// Model potentials on density matrices: the VGGA drivers (potential
// matrices and parameter gradients of the model potential), and the drivers
// of the density-difference expansion of the exchange-correlation energy
// with the kinetic-ratio exchange kernel.
#include <cmath>
#include <cstdio>

#include "xc/functional.h"
#include "grid/grid_basis_values.h"
#include "grid/xc_dm.h"
#include "grid/xc_dm_points.h"
#include "grid/xc_dm_walk.h"
#include "xc/xc_vgga.h"
#include "linalg/vector.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Integrates model potentials and a kinetic-ratio exchange energy over the grid points, using
// packed density matrices. The drivers that integrate here share one course: the master broadcasts
// matrices and weights, walk_model_points hands each of the node's points to a callback that
// builds densities and adds its contribution, and a summing transfer collects the result. On other
// nodes the caller's arrays are replaced by one private block, which is released at the end, so
// results are delivered on the master only. The two response drivers, and the energy driver for a
// functional without the VGGA flag, pass their work to the general grid routines.
inline int64_t packed_row(int64_t i) { return i * (i + 1) / 2; }

// Per point of this node's share: basis values of `order` and the weight.
template <class Body>
void walk_model_points(const Molecule* molecule, Basis* basis, const Grid* grid, const double* weights,
                       int32_t selector, int32_t order, Body body) {
  // The weights are addressed by shell offset plus point number, so they must come from the same
  // grid and selector as this walk. The extents are refreshed first because the walk and its atom
  // lists depend on them.
  const int32_t N = molecule->natom;
  const int64_t nbf = basis->nfunc;
  const int32_t h = grid_values_per_function(order);
  bas_compute_extents(basis, grid->cutoff[selector ? 0 : 1]);
  double* sphere = mem_take<double>(kGridSphereBufferBytes / 8);
  auto* ints = mem_take<int32_t>(2 * (int64_t{N} + 1) + nbf + 1);
  int32_t* list = ints;
  int32_t* offsets = list + N + 1;
  int32_t* index = offsets + N + 1;
  double* values = mem_take<double>(nbf * h + 1);
  int32_t node, nodes;
  grid_point_share(&node, &nodes);
  grid_walk_shells(grid, molecule->xyz, basis->atom_extent, N, selector, sphere, list, [&](const GridShell& sh) {
    for (int32_t i = node; i < sh.count; i += nodes) {
      const double* p = sh.points + 3 * int64_t{i};
      const int32_t K = order == 0   ? grid_basis_values(basis, p, list, values, index, offsets)
                        : order == 1 ? grid_basis_values_d1(basis, p, list, values, index, offsets)
                                     : grid_basis_values_d2(basis, p, list, values, index, offsets);
      // The value and index buffers are overwritten at the next point, so the callback has to
      // finish with them before it returns. K is the number of functions at this point and h the
      // number of values stored for each.
      body(weights[sh.offset + i], values, index, h, K);
    }
  });
  mem_release(values);
  mem_release(ints);
  mem_release(sphere);
}

// The VGGA density record of one spin.
void model_density(double* record, const double* D, const FunctionalDescriptor* f, const double* values,
                   const int32_t* index, int32_t h, int32_t K) {
  const int32_t t = f->functional_type;
  if (t == 0)
    grid_point_density(record, D, values, index, h, K);
  else if (!f->vgga_flag)
    grid_point_density_gradient(record, D, values, index, h, K);
  else if (t == 1)
    grid_point_density_kinetic(record, D, values, index, h, K);
  else
    grid_point_density_laplacian(record, D, values, index, h, K);
}

// A negative type gives no number of values per function to walk with, so this check has to come
// before any buffer is sized. Each node stops, but only the master prints.
void refuse_no_functional(const FunctionalDescriptor* f) {
  if (f->functional_type >= 0) return;
  if (run_state.master)
    std::printf("\n The VGGA drivers need a model potential; this functional has none (no values per basis function).\n");
  run_fatal_stop();
}

// Other nodes' blocks: `count` packed matrices, then the weights; the
// pointers of `matrices` (count of them, null allowed on the master only)
// are redirected there.
double* take_model_inputs(const double** matrices, int32_t count, int64_t M, int64_t total, const double** weights) {
  if (run_state.master) return nullptr;
  double* block = mem_take<double>(count * M + total + 1);
  for (int32_t k = 0; k < count; ++k) matrices[k] = block + k * M;
  *weights = block + count * M;
  return block;
}

// The inputs and outputs of a matrix driver: on the other nodes one block
// for the density matrices, the weights and the matrices; the inputs
// broadcast from the master; the matrices cleared. Returns the block to
// release (null on the master).
double* begin_matrix_driver(const double** Da, const double** Db, double** Va, double** Vb, const double** weights,
                            int64_t M, int64_t total, int32_t closed) {
  const int32_t spins = closed ? 1 : 2;
  const double* in[2] = {*Da, *Db};
  double* block = take_model_inputs(in, spins, M, total + spins * M, weights);
  if (block) {
    *Va = block + spins * M + total;
    *Vb = closed ? *Va : *Va + M;
  }
  *Da = in[0];
  *Db = closed ? *Da : in[1];
  // The const is cast away because a broadcast writes into the receiving arrays. On the master
  // these are the caller's inputs and act as the source.
  msg_transfer(const_cast<double*>(*Da), static_cast<int32_t>(M), 2, 0, 'b');
  if (!closed) msg_transfer(const_cast<double*>(*Db), static_cast<int32_t>(M), 2, 0, 'b');
  msg_transfer(const_cast<double*>(*weights), static_cast<int32_t>(total), 2, 0, 'b');
  // The result matrices are built by adding point after point, so they must start at zero on every
  // node, the master included.
  vec_fill(*Va, 0.0, M);
  if (!closed) vec_fill(*Vb, 0.0, M);
  return block;
}

}  // namespace

// Treats the spins separately: each density record gives a potential of its own, which goes into
// that spin's matrix with the point weight. For a closed shell only Da and Va are used. No energy
// is formed, only the potential's matrix.
void grid_xc_energy_matrix_vgga(const Molecule* molecule, Basis* basis, const Grid* grid,
                                const double* weights, const double* Da, const double* Db,
                                double* Va, double* Vb, const FunctionalDescriptor* functional,
                                int32_t closed_shell, int32_t selector) {
  refuse_no_functional(functional);
  tim_section("Numerical Integration", '-');
  const int64_t M = packed_row(basis->nfunc);
  const int64_t total = grid->npoints[selector ? 0 : 1];
  const int32_t spins = closed_shell ? 1 : 2;
  double* block = begin_matrix_driver(&Da, &Db, &Va, &Vb, &weights, M, total, closed_shell);
  const int32_t t = functional->functional_type;
  walk_model_points(molecule, basis, grid, weights, selector, t, [&](double w, const double* values,
                                                                       const int32_t* index, int32_t h, int32_t K) {
    for (int32_t s = 0; s < spins; ++s) {
      double record[8] = {}, v[4] = {};
      model_density(record, s ? Db : Da, functional, values, index, h, K);
      xc_vgga_potential(v, reinterpret_cast<const VggaPointDensity*>(record), functional->p, functional->n);
      grid_point_matrix(s ? Vb : Va, v, values, index, w, h, K);
    }
  });
  msg_transfer(Va, static_cast<int32_t>(M), 2, 0, '+');
  if (!closed_shell) msg_transfer(Vb, static_cast<int32_t>(M), 2, 0, '+');
  if (block) mem_release(block);
  tim_section("Numerical Integration", '+');
}

// Two sets of matrices play different parts here: the densities of Da0 and Db0 are where the
// potential's parameter derivatives are taken, and the density of Da1 and Db1 multiplies them. The
// gradient has one element per VGGA term and is overwritten, not added to.
void grid_xc_parameter_gradient_vgga(const Molecule* molecule, Basis* basis, const Grid* grid,
                                     const double* weights, const double* Da0, const double* Db0,
                                     const double* Da1, const double* Db1, double* gradient,
                                     const FunctionalDescriptor* functional, int32_t closed_shell,
                                     int32_t selector) {
  refuse_no_functional(functional);
  tim_section("Numerical Integration", '-');
  const int64_t M = packed_row(basis->nfunc);
  const int64_t total = grid->npoints[selector ? 0 : 1];
  const int32_t P = functional->vgga_terms > 0 ? functional->vgga_terms : 0;
  // Ordered by spin so that a closed shell needs just the first two. Index 2s is the matrix the
  // potential depends on and 2s + 1 the one whose density is the factor.
  const double* in[4] = {Da0, Da1, Db0, Db1};
  double* block = take_model_inputs(in, closed_shell ? 2 : 4, M, total, &weights);
  double* own_gradient = nullptr;
  if (block) {
    own_gradient = mem_take<double>(P + 1);
    gradient = own_gradient;
  }
  for (int k = 0; k < (closed_shell ? 2 : 4); ++k)
    msg_transfer(const_cast<double*>(in[k]), static_cast<int32_t>(M), 2, 0, 'b');
  msg_transfer(const_cast<double*>(weights), static_cast<int32_t>(total), 2, 0, 'b');
  vec_fill(gradient, 0.0, P);
  walk_model_points(molecule, basis, grid, weights, selector, functional->functional_type,
                    [&](double w, const double* values, const int32_t* index, int32_t h, int32_t K) {
                      double rho1[2] = {}, record[2][8] = {};
                      for (int32_t s = 0; s < (closed_shell ? 1 : 2); ++s) {
                        double r[8] = {};
                        // Only the density itself is wanted from the second set, whatever the
                        // functional type, so the cheaper routine serves here and reads the first
                        // of the h values per function.
                        grid_point_density(r, in[2 * s + 1], values, index, h, K);
                        rho1[s] = r[0];
                      }
                      for (int32_t s = 0; s < (closed_shell ? 1 : 2); ++s)
                        model_density(record[s], in[2 * s], functional, values, index, h, K);
                      for (int32_t s = 0; s < (closed_shell ? 1 : 2); ++s) {
                        // A closed shell visits one spin and counts it twice. With w = 0.5 and
                        // rho1 = 0.2 the factor is 0.2, while in an open shell the same numbers
                        // give 0.1 for that spin.
                        double factor = (closed_shell ? 2.0 : 1.0) * w * rho1[s];
                        xc_vgga_parameter_gradient(&factor, reinterpret_cast<const VggaPointDensity*>(record[s]),
                                                   gradient, functional->p, functional->n);
                      }
                    });
  msg_transfer(gradient, P, 2, 0, '+');
  if (own_gradient) mem_release(own_gradient);
  if (block) mem_release(block);
  tim_section("Numerical Integration", '+');
}

// ------------------------------------------------------------ density-difference expansion

double grid_kinetic_ratio_exchange(const double* density, double* potential) {
  const double rho = density[0], tau = density[4];
  // Cleared before the early return, since callers pass an uninitialised array and use it whether
  // or not the point contributes.
  for (int k = 0; k < 5; ++k) potential[k] = 0.0;
  // At a nucleus where only s functions contribute tau vanishes with the
  // gradient: the point adds nothing rather than 0/0.
  if (rho < 1e-10 || !(tau > 0.0)) return 0.0;
  const double N = std::pow(rho, 0.3333333333333333);
  const double S = density[1] * density[1] + density[2] * density[2] + density[3] * density[3];
  potential[0] = -0.07754381136242501 * S / (N * N * tau);
  const double c = -0.46526286817455004 * N / tau;
  for (int k = 0; k < 3; ++k) potential[1 + k] = c * density[1 + k];
  potential[4] = 0.23263143408727502 * N * S / (tau * tau);
  return -0.23263143408727502 * N * S / tau;
}

// With the VGGA flag the energy and matrices come from the kinetic-ratio exchange alone, and the
// functional's own potential is not evaluated. Correlation then stays zero, and *Ex and *Ec are
// written only on the master.
void grid_xc_expansion_energy_matrix(const Molecule* molecule, Basis* basis, const Grid* grid,
                                     const double* weights, const double* Da, const double* Db,
                                     double* Va, double* Vb, double* Ex, double* Ec,
                                     const FunctionalDescriptor* functional, int32_t closed_shell,
                                     int32_t selector) {
  if (!functional->vgga_flag) {
    grid_xc_energy_matrix(Ex, Ec, Va, Vb, Da, Db, basis, grid, weights, functional, closed_shell, selector);
    return;
  }
  tim_section("Numerical Integration", '-');
  const int64_t M = packed_row(basis->nfunc);
  const int64_t total = grid->npoints[selector ? 0 : 1];
  const int32_t spins = closed_shell ? 1 : 2;
  double* block = begin_matrix_driver(&Da, &Db, &Va, &Vb, &weights, M, total, closed_shell);
  double energy[2] = {0.0, 0.0};
  // The kinetic record needs first derivatives of the basis functions, so the order never drops
  // below 1 even for type 0.
  const int32_t order = functional->functional_type >= 2 ? 2 : 1;
  walk_model_points(molecule, basis, grid, weights, selector, order,
                    [&](double w, const double* values, const int32_t* index, int32_t h, int32_t K) {
                      double e = 0.0;
                      for (int32_t s = 0; s < spins; ++s) {
                        double record[8] = {}, v[5];
                        grid_point_density_kinetic(record, s ? Db : Da, values, index, h, K);
                        // The record describes one spin, so a closed shell doubles its energy. The
                        // matrix below is not doubled, because it is the potential of that one
                        // spin.
                        e += (closed_shell ? 2.0 : 1.0) * grid_kinetic_ratio_exchange(record, v);
                        grid_point_matrix_kinetic(s ? Vb : Va, v, values, index, w, h, K);
                      }
                      energy[0] += w * e;
                    });
  msg_transfer(&energy[0], 1, 2, 0, '+');
  msg_transfer(&energy[1], 1, 2, 0, '+');
  msg_transfer(Va, static_cast<int32_t>(M), 2, 0, '+');
  if (!closed_shell) msg_transfer(Vb, static_cast<int32_t>(M), 2, 0, '+');
  if (run_state.master) {
    *Ex = energy[0];
    *Ec = energy[1];
  }
  if (block) mem_release(block);
  tim_section("Numerical Integration", '+');
}

// Differs from the quadratic driver only in the last argument, 2 here and 3 there. The general
// routine takes results first, then the P matrices, then the D matrices, and closed_shell before
// n. All the matrices are plain double pointers, so the compiler would not notice Pa and Da
// exchanged.
void grid_xc_expansion_linear_response(const Molecule* molecule, Basis* basis, const Grid* grid,
                                       const double* weights, const double* Da, const double* Db,
                                       const double* Pa, const double* Pb, double* Va, double* Vb,
                                       const FunctionalDescriptor* functional, int32_t n,
                                       int32_t closed_shell, int32_t selector) {
  grid_xc_response_sets(molecule->xyz, molecule->natom, Va, Vb, Pa, Pb, Da, Db, basis, grid, weights, functional,
                        closed_shell, n, selector, 1, 2);
}

// Va and Vb receive the results for the n sets, as in the linear driver, and the timing and
// transfers are left to the routine called.
void grid_xc_expansion_quadratic_response(const Molecule* molecule, Basis* basis,
                                          const Grid* grid, const double* weights,
                                          const double* Da, const double* Db, const double* Pa,
                                          const double* Pb, double* Va, double* Vb,
                                          const FunctionalDescriptor* functional, int32_t n,
                                          int32_t closed_shell, int32_t selector) {
  grid_xc_response_sets(molecule->xyz, molecule->natom, Va, Vb, Pa, Pb, Da, Db, basis, grid, weights, functional,
                        closed_shell, n, selector, 1, 3);
}

}  // namespace kelvane
