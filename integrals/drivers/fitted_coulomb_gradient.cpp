/*
 * Computes derivatives of the fitted Coulomb term with respect to the atom positions: energy
 * gradients and Hessians, derivative projections of a density, and derivative Coulomb matrices for
 * a window of atoms. Gradient and Hessian share one template that broadcasts the coefficients,
 * loads them into fit lists and contracts each pair's density derivatives with every fitting atom.
 * The other two bodies follow the projection and matrix-building loops, with one vector or matrix
 * per set and coordinate. Derivatives for the two pair centres come in the order j, then i; where
 * the fitting centre is handled here, it receives their negative sum.
 */
#include "integrals/drivers/fitted_coulomb_gradient.h"

#include "integrals/drivers/dirac_one_electron.h"
#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/two_electron/fit_coupling.h"
#include "integrals/two_electron/hessian_add.h"
#include "integrals/two_electron/pair_density.h"
#include "integrals/two_electron/pair_list.h"
#include "linalg/vector.h"

namespace kelvane {

namespace {

constexpr const char* kGradient = "Coulomb-type Gradient";
constexpr const char* kFirst = "Coulomb-type 1st Derivatives";
constexpr const char* kSecond = "Coulomb-type 2nd Derivatives";
constexpr int32_t kDouble = 2;

inline const double* centre(const Basis* basis, int32_t a) { return basis->xyz + 3 * a; }

// The common frame of the gradient and the Hessian of E3: scratch, tables,
// the coefficient broadcast, the fit atom lists with the coefficients loaded
// and, per surviving pair, the density derivatives of `order` (1 or 2) from
// fill(pairs, i, j) and per fitting atom the `values` interactions handed to
// add(values, i, j, f); the output (out_length doubles) is summed onto the
// master. Relativistic densities (components 2): M matrices per set, lists
// of two more orders and room for 2 sets more pair blocks.
template <class Fill, class Add>
void e3_derivatives(double* out, int64_t out_length, const double* D, const double* c, const Basis* basis,
                    const Basis* fit, int32_t sets, int32_t order, int32_t values, double omega2, double threshold,
                    int32_t matrices, int32_t components, Fill&& fill, Add&& add) {
  const int64_t nfit = fit->nfunc;
  // Room for the component blocks, which the fill callbacks write behind the sets * matrices
  // density blocks.
  const int32_t extra = components > 1 ? components * sets : 0;
  IntdFitScratch w(basis, fit, sets * matrices, false, sets * matrices + extra, sets);
  double* blocks = w.blocks;
  IntdFitAtoms fa;
  fa.take_tables(basis->natom);
  // One buffer holds the received coefficients and, behind them, this node's output. With sets *
  // nfit = 200 and 9 output values, the output starts at element 200 of 209.
  double* buffer = run_state.master ? nullptr : mem_take<double>(sets * nfit + out_length);
  // Other nodes start from zero while the master accumulates into the caller's array, so the
  // derivatives are added to what out holds on entry.
  double* result = intd_node_output(out, buffer ? buffer + sets * nfit : nullptr, out_length);
  const double* coefficients = intd_broadcast_vectors(c, sets * nfit, buffer);
  fa.build(basis, fit, coefficients, sets, w.slot);
  // Each differentiation raises the order by one and the relativistic products by two more. Every
  // set needs one Hermite set per value: a gradient of two sets carries 12.
  intd_fit_density_pairs(D, basis, sets * matrices, order + (components > 1 ? 2 : 0), values * sets, threshold,
                         w.strips, blocks,
                         [&](IntdPairList& p, int32_t i, int32_t j) {
                           // The density derivatives are loaded once per pair and then reused for
                           // all fitting atoms.
                           fill(p, blocks, i, j);
                           for (int32_t f = 0; f < fa.natom; ++f) {
                             // Sized for the larger caller: the Hessian asks for 21 values, the
                             // lower triangle of a 6 by 6 matrix (6 * 7 / 2), the gradient for 6.
                             // It is not cleared here, so the call below must set all requested
                             // values.
                             double v[21];
                             eri_fit_centre_gradient(fa.lists[f], fa.suffix(f), p.list, v, fa.counts[f], p.count,
                                                     sets, values, omega2, threshold);
                             add(result, v, i, j, f);
                           }
                         });
  // The length is narrowed to int32_t, which bounds the packed Hessian: N3 (N3 + 1) / 2 must stay
  // below 2^31.
  msg_transfer(result, static_cast<int32_t>(out_length), kDouble, 0, '+');
  // On the other nodes result lies inside buffer, so the release has to follow the sum.
  fa.release_all(buffer, w);
}

// The six centre values of a pair (atom j, then atom i) and their negative
// sum on the fitting atom f.
void add_pair_forces(double* g, const double* v, int32_t i, int32_t j, int32_t f) {
  // Moving all three centres together leaves the interaction unchanged, so the fitting centre's
  // derivative follows from the other two. With v[0] = 0.3 and v[3] = -0.1, atom f receives -0.2
  // in x. Adding rather than assigning keeps this right when i, j and f coincide.
  for (int k = 0; k < 3; ++k) {
    g[3 * j + k] += v[k];
    g[3 * i + k] += v[3 + k];
    g[3 * f + k] -= v[k] + v[3 + k];
  }
}

}  // namespace

void intd_coulomb_fit_gradient(double* G, const double* D, const double* c, const Basis* basis, const Basis* fit,
                               int32_t sets, double omega2, double threshold) {
  tim_section(kGradient, '-');
  e3_derivatives(
      G, 3 * static_cast<int64_t>(basis->natom), D, c, basis, fit, sets, 1, 6, omega2, threshold, 1, 1,
      [&](IntdPairList& p, const double* blocks, int32_t i, int32_t j) {
        // The blocks already carry the factor 2 for j != i, so the callback applies no pair weight
        // of its own.
        eri_pair_gradient_hermite(p.list, nullptr, centre(basis, j), centre(basis, i), basis->blocks[j],
                                  basis->blocks[i], blocks, p.count, sets, 0);
      },
      add_pair_forces);
  tim_section(kGradient, '+');
}

void intd_coulomb_fit_gradient_dirac(double* G, const double* D, const double* c, const Basis* basis,
                                     const Basis* fit, int32_t sets, int32_t mode, double threshold) {
  intd_check_dirac_mode(mode, "relativistic fitted Coulomb gradient", false);
  tim_section(kGradient, '-');
  // With the spin parts left out, a set has one matrix (mode 1) or a large and a small one (mode
  // 2); both end as two component blocks.
  const int32_t M = mode == 1 ? 1 : 2;
  const int64_t FF = static_cast<int64_t>(basis->max_atom_functions) * basis->max_atom_functions;
  e3_derivatives(
      G, 3 * static_cast<int64_t>(basis->natom), D, c, basis, fit, sets, 1, 6, 0.0, threshold, M, 2,
      [&](IntdPairList& p, double* blocks, int32_t i, int32_t j) {
        const int64_t b = static_cast<int64_t>(intd_atom_functions(basis, i)) * intd_atom_functions(basis, j);
        double* two = blocks + sets * M * FF;
        // The diagonal argument is 0 even for i == j: it matters for the spin blocks alone, and
        // two components have none to mirror.
        intd_dirac_component_blocks(two, blocks, b, sets, mode, 0);
        eri_pair_gradient_hermite_dirac(p.list, nullptr, centre(basis, j), centre(basis, i), basis->blocks[j],
                                        basis->blocks[i], two, p.count, sets, 1);
      },
      add_pair_forces);
  tim_section(kGradient, '+');
}

void intd_coulomb_fit_hessian(double* H, const double* D, const double* c, const Basis* basis, const Basis* fit,
                              int32_t sets, double threshold) {
  tim_section(kSecond, '-');
  // The Hessian is a packed triangle over all coordinates: 3 atoms give N3 = 9 and 45 doubles.
  const int64_t N3 = 3 * static_cast<int64_t>(basis->natom);
  e3_derivatives(
      H, N3 * (N3 + 1) / 2, D, c, basis, fit, sets, 2, 21, 0.0, threshold, 1, 1,
      [&](IntdPairList& p, const double* blocks, int32_t i, int32_t j) {
        eri_pair_hessian_hermite(p.list, centre(basis, j), centre(basis, i), basis->blocks[j], basis->blocks[i],
                                 blocks, p.count, sets, 0);
      },
      [](double* h, const double* v, int32_t i, int32_t j, int32_t f) {
        // The offsets are the first coordinates of the three atoms, with j before i to match the
        // order in which the pair's derivatives are laid out.
        eri_hessian_add_two_centre_block(h, v, 3 * j, 3 * i, 3 * f);
      });
  tim_section(kSecond, '+');
}

void intd_coulomb_fit_hessian_dirac(double* H, const double* D, const double* c, const Basis* basis,
                                    const Basis* fit, int32_t sets, double threshold) {
  tim_section(kSecond, '-');
  const int64_t N3 = 3 * static_cast<int64_t>(basis->natom);
  const int64_t FF = static_cast<int64_t>(basis->max_atom_functions) * basis->max_atom_functions;
  // Two differentiations and the relativistic products together ask for lists of four extra
  // orders. There is one density matrix per set, which serves both components.
  e3_derivatives(
      H, N3 * (N3 + 1) / 2, D, c, basis, fit, sets, 2, 21, 0.0, threshold, 1, 2,
      [&](IntdPairList& p, double* blocks, int32_t i, int32_t j) {
        const int64_t b = static_cast<int64_t>(intd_atom_functions(basis, i)) * intd_atom_functions(basis, j);
        double* two = blocks + sets * FF;
        // Mode 1 is fixed: the single density is copied into a large block and a small one times
        // 1/4.
        intd_dirac_component_blocks(two, blocks, b, sets, 1, 0);
        eri_pair_hessian_hermite_dirac(p.list, nullptr, centre(basis, j), centre(basis, i), basis->blocks[j],
                                       basis->blocks[i], two, p.count, sets, 1);
      },
      [](double* h, const double* v, int32_t i, int32_t j, int32_t f) {
        eri_hessian_add_two_centre_block(h, v, 3 * j, 3 * i, 3 * f);
      });
  tim_section(kSecond, '+');
}

namespace {

// The derivative projections of the plain pair densities or (dirac) of the
// scalar-relativistic ones, large plus a quarter of the small-component
// products.
void project_density_derivatives(double* out, const double* D, const Basis* basis, const Basis* fit, int32_t sets,
                                 double threshold, bool dirac) {
  tim_section(kFirst, '-');
  const int32_t N = basis->natom, N3 = 3 * N;
  // One fit vector per coordinate and set: 3 atoms and 2 sets give 18 vectors of nfit.
  const int64_t nfit = fit->nfunc, slots = static_cast<int64_t>(N3) * sets;
  const int64_t FF = static_cast<int64_t>(basis->max_atom_functions) * basis->max_atom_functions;
  // Three blocks per set when relativistic: the density block and its two component blocks. The
  // fit slot must hold one atom's elements for all the derivative vectors at once.
  IntdFitScratch w(basis, fit, sets, false, sets * (dirac ? 3 : 1), slots);
  double *blocks = w.blocks, *slot = w.slot;
  IntdFitAtoms fa;
  fa.take_tables(N);
  // Every fit list carries storage for all coordinates, since a pair on atoms i and j contributes
  // to the derivatives for j, i and the fitting atom itself.
  fa.build(basis, fit, nullptr, static_cast<int32_t>(slots), slot);
  intd_fit_density_pairs(D, basis, sets, dirac ? 3 : 1, 6 * sets, threshold, w.strips, blocks,
                         [&](IntdPairList& p, int32_t i, int32_t j) {
                           if (dirac) {
                             const int64_t b = static_cast<int64_t>(intd_atom_functions(basis, i)) *
                                               intd_atom_functions(basis, j);
                             double* two = blocks + sets * FF;
                             intd_dirac_component_blocks(two, blocks, b, sets, 1, 0);
                             eri_pair_gradient_hermite_dirac(p.list, nullptr, centre(basis, j), centre(basis, i),
                                                             basis->blocks[j], basis->blocks[i], two, p.count, sets,
                                                             1);
                           } else {
                             eri_pair_gradient_hermite(p.list, nullptr, centre(basis, j), centre(basis, i),
                                                       basis->blocks[j], basis->blocks[i], blocks, p.count, sets, 0);
                           }
                           // The three offsets pick the coordinate slots of atoms j, i and f among
                           // the N3 of a set. The storage keeps adding up over the pairs until
                           // to_vectors reads it.
                           for (int32_t f = 0; f < N; ++f)
                             eri_pairs_to_fit_deriv(fa.lists[f], fa.suffix(f), p.list, fa.counts[f], p.count, sets,
                                                    3 * j, 3 * i, 3 * f, N3, threshold);
                         });
  double* buffer = run_state.master ? nullptr : mem_take<double>(slots * nfit);
  double* result = run_state.master ? out : buffer;
  // This overwrites the whole result, so out needs no clearing and loses its former contents. The
  // total slots * nfit must fit int32_t for the sum below.
  fa.to_vectors(fit, result, static_cast<int32_t>(slots), slot);
  msg_transfer(result, static_cast<int32_t>(slots * nfit), kDouble, 0, '+');
  // The buffer is younger than the fit lists and is therefore released first, outside release_all.
  if (buffer) mem_release(buffer);
  fa.release_all(nullptr, w);
  tim_section(kFirst, '+');
}

// The derivative Coulomb matrices of the window, of the plain pairs or
// (dirac) of the scalar-relativistic ones.
void coulomb_from_fit_derivatives(double* out, const double* c, const Basis* basis, const Basis* fit,
                                  int32_t first, int32_t count, int32_t sets, double threshold, bool dirac) {
  tim_section(kFirst, '-');
  // An empty window leaves out untouched and skips the broadcast too, so all nodes must be called
  // with the same count. The timing section still has to be closed.
  if (count <= 0) {
    tim_section(kFirst, '+');
    return;
  }
  const int32_t N = basis->natom;
  const int64_t nfit = fit->nfunc, c3 = 3 * static_cast<int64_t>(count);
  const int64_t F = basis->max_atom_functions;
  // strips of the 3 count sets matrices, one spare strip, derivative blocks of
  // the window atoms, the kernel's six blocks per set (and the twelve of the
  // two components), fit-vector slot
  IntdFitScratch w(basis, fit, c3 * sets, true, (c3 + (dirac ? 18 : 6)) * sets, sets);
  // With a window of 2 atoms, one set and dirac, the window takes blocks 0 to 5, the kernel 6 to
  // 11 and the component blocks 12 to 23, which matches (6 + 18) * 1.
  double *strips = w.strips, *window = w.blocks, *kernel = window + c3 * sets * F * F;
  // In a plain run no room is reserved for these, and the pointer then equals the start of the fit
  // slot; only the dirac branch may write through it.
  double* twelve = kernel + 6 * sets * F * F;
  IntdFitAtoms fa;
  fa.take_tables(N);
  double* buffer = run_state.master ? nullptr : mem_take<double>(sets * nfit);
  const double* coefficients = intd_broadcast_vectors(c, sets * nfit, buffer);
  fa.build(basis, fit, coefficients, sets, w.slot);
  const auto inside = [&](int32_t a) { return a >= first && a < first + count; };
  const int32_t matrices = static_cast<int32_t>(c3 * sets);
  intd_fit_matrix_rows(out, matrices, strips, w.readback, basis, [&](int32_t i) {
    const int64_t ss = intd_row_strip_size(basis, i);
    for (int32_t j = 0; j <= i; ++j) {
      IntdPairList p(basis, i, j, dirac ? 3 : 1, sets, threshold);
      if (!p.count) continue;
      const int64_t b = static_cast<int64_t>(intd_atom_functions(basis, i)) * intd_atom_functions(basis, j);
      // Cleared for each pair, because the window blocks are filled by additions and their size b
      // changes with j.
      vec_fill(window, 0.0, matrices * b);
      // derivative block of set s, window atom a, coordinate 0
      const auto slot_of = [&](int32_t s, int32_t a) { return window + 3 * (s * count + (a - first)) * b; };
      // the kernel's derivative blocks of the potential on the pairs, added
      // with `factor` to atom j's and atom i's blocks where they lie in W and,
      // for a window fitting atom f, subtracted from f's
      const auto derivatives = [&](int32_t f) {
        if (dirac) {
          // block d of set s: part 0 (large) plus a quarter of part 1
          eri_pair_potential_derivatives_dirac(p.list, centre(basis, j), centre(basis, i), basis->blocks[j],
                                               basis->blocks[i], twelve, p.count, sets, 1);
          for (int32_t s = 0; s < sets; ++s)
            for (int32_t d = 0; d < 6; ++d) {
              // Large and small parts alternate: set 1, derivative 2 reads blocks 16 and 17 and
              // writes kernel block 8.
              const double* x = twelve + (12 * s + 2 * d) * b;
              double* y = kernel + (6 * s + d) * b;
              for (int64_t k = 0; k < b; ++k) y[k] = x[k] + 0.25 * x[b + k];
            }
        } else {
          eri_pair_potential_derivatives(p.list, centre(basis, j), centre(basis, i), basis->blocks[j],
                                         basis->blocks[i], kernel, p.count, sets, 0);
        }
        for (int32_t s = 0; s < sets; ++s) {
          const double* kj = kernel + 6 * s * b;
          const double* ki = kj + 3 * b;
          // For first = 2 and count = 3, atom 3 of set 1 starts at window block 3 * (1 * 3 + 1) =
          // 12. When i == j both additions land in the same three blocks, as they should for one
          // atom carrying both functions.
          if (inside(j)) vec_axpy(slot_of(s, j), kj, 1.0, 3 * b);
          if (inside(i)) vec_axpy(slot_of(s, i), ki, 1.0, 3 * b);
          // A negative f marks the summed potential of fitting atoms outside the window, whose own
          // derivatives are not wanted.
          if (f >= 0) {
            vec_axpy(slot_of(s, f), kj, -1.0, 3 * b);
            vec_axpy(slot_of(s, f), ki, -1.0, 3 * b);
          }
        }
      };
      // Fitting atoms outside the window matter only through a pair atom inside it. They are
      // summed first and differentiated together: with 10 atoms and a window of 2, a pair needs at
      // most 3 derivative evaluations instead of 10.
      if (inside(j) || inside(i)) {
        for (int32_t f = 0; f < N; ++f)
          if (!inside(f))
            eri_fit_to_pairs(p.list, fa.lists[f], fa.suffix(f), p.count, fa.counts[f], sets, 0, 0.0, threshold);
        derivatives(-1);
      }
      for (int32_t f = first; f < first + count; ++f) {
        // Window atoms go one at a time, since each needs its own share subtracted. The argument 1
        // replaces the potential in the pair list; adding to it would count the earlier atoms
        // again.
        eri_fit_to_pairs(p.list, fa.lists[f], fa.suffix(f), p.count, fa.counts[f], sets, 1, 0.0, threshold);
        derivatives(f);
      }
      // Matrices run over the coordinate fastest, then the window atom, then the set. The blocks
      // are placed only once all fitting atoms have contributed.
      for (int32_t k = 0; k < matrices; ++k) intd_strip_pair_block(strips + k * ss, window + k * b, basis, i, j, 0);
    }
  });
  fa.release_all(buffer, w);
  tim_section(kFirst, '+');
}

}  // namespace

void intd_fit_project_density_derivatives(double* out, const double* D, const Basis* basis, const Basis* fit,
                                          int32_t sets, double threshold) {
  project_density_derivatives(out, D, basis, fit, sets, threshold, false);
}

void intd_fit_project_density_derivatives_dirac(double* out, const double* D, const Basis* basis, const Basis* fit,
                                                int32_t sets, double threshold) {
  // There is no mode argument: the scalar-relativistic variant takes one density per set for both
  // components.
  project_density_derivatives(out, D, basis, fit, sets, threshold, true);
}

void intd_coulomb_from_fit_derivatives(double* out, const double* c, const Basis* basis, const Basis* fit,
                                       int32_t first, int32_t count, int32_t sets, double threshold) {
  coulomb_from_fit_derivatives(out, c, basis, fit, first, count, sets, threshold, false);
}

void intd_coulomb_from_fit_derivatives_dirac(double* out, const double* c, const Basis* basis, const Basis* fit,
                                             int32_t first, int32_t count, int32_t sets, double threshold) {
  // As in the plain variant, out is added to on the master; the small-component part is already
  // merged at a quarter of its weight, leaving one matrix per set and coordinate.
  coulomb_from_fit_derivatives(out, c, basis, fit, first, count, sets, threshold, true);
}

}  // namespace kelvane
