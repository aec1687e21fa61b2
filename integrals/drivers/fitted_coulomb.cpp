#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/drivers/one_electron_drivers.h"

#include "integrals/two_electron/fit_atoms.h"
#include "integrals/two_electron/fit_coupling.h"
#include "integrals/two_electron/pair_density.h"
#include "integrals/two_electron/pair_list.h"
#include "linalg/vector.h"

namespace kelvane {

namespace {

constexpr const char* kIntegrals = "Coulomb-type Integrals";
constexpr int32_t kDouble = 2;

inline const double* centre(const Basis* basis, int32_t a) { return basis->xyz + 3 * a; }

}  // namespace

// ---- the frame -------------------------------------------------------------

const double* intd_broadcast_vectors(const double* x, int64_t n, double* buffer) {
  double* v = run_state.master ? const_cast<double*>(x) : buffer;
  msg_transfer(v, static_cast<int32_t>(n), kDouble, 0, 'b');
  return v;
}

double* intd_node_output(double* caller, double* buffer, int64_t n) {
  if (run_state.master) return caller;
  vec_fill(buffer, 0.0, n);
  return buffer;
}

IntdFitScratch::IntdFitScratch(const Basis* basis, const Basis* fit, int64_t strip_count, bool spare,
                               int64_t block_count, int64_t slot_sets) {
  const int64_t nF = static_cast<int64_t>(basis->nfunc) * basis->max_atom_functions;
  const int64_t FF = static_cast<int64_t>(basis->max_atom_functions) * basis->max_atom_functions;
  strips = mem_take<double>((strip_count + (spare ? 1 : 0)) * nF + block_count * FF +
                            slot_sets * fit->max_atom_functions);
  readback = spare ? strips + strip_count * nF : nullptr;
  blocks = strips + (strip_count + (spare ? 1 : 0)) * nF;
  slot = blocks + block_count * FF;
}

IntdPairList::IntdPairList(const Basis* basis, int32_t i, int32_t j, int32_t extra, int32_t sets,
                           double threshold) {
  eri_atom_pair_primitives(&list, &count, centre(basis, j), centre(basis, i), basis->blocks[j], basis->blocks[i],
                           extra, sets, 0, threshold);
}

IntdPairList::~IntdPairList() {
  if (count) mem_release(list);
}

void IntdFitAtoms::take_tables(int32_t atoms) {
  natom = atoms;
  lists = mem_take<PrimitivePair*>(2 * static_cast<int64_t>(atoms));
  counts = mem_take<int32_t>(atoms);
}

void IntdFitAtoms::build(const Basis* basis, const Basis* fit, const double* coefficients, int32_t sets,
                         double* slot) {
  const int32_t* foffs = fit->atom_function_offset;
  const int64_t nfit = fit->nfunc;
  for (int32_t f = 0; f < natom; ++f) {
    const int32_t nf = intd_atom_functions(fit, f);
    if (coefficients)
      for (int32_t s = 0; s < sets; ++s) vec_copy(slot + static_cast<int64_t>(s) * nf, coefficients + s * nfit + foffs[f], nf);
    eri_fit_atom_primitives(&lists[f], &lists[natom + f], &counts[f], centre(basis, f), fit->blocks[f],
                            coefficients ? slot : nullptr, sets);
  }
}

void IntdFitAtoms::release_lists() {
  if (natom > 0) mem_release(lists[0]);
}

void IntdFitAtoms::release_tables() {
  mem_release(counts);
  mem_release(lists);
}

void IntdFitAtoms::release_all(double* buffer, IntdFitScratch& scratch) {
  release_lists();
  if (buffer) mem_release(buffer);
  release_tables();
  scratch.release();
}

void IntdFitAtoms::to_vectors(const Basis* fit, double* out, int32_t sets, double* slot) {
  const int32_t* foffs = fit->atom_function_offset;
  const int64_t nfit = fit->nfunc;
  for (int32_t f = natom - 1; f >= 0; --f) {
    const int32_t nf = intd_atom_functions(fit, f);
    eri_fit_primitives_to_vector(lists[f], suffix(f), fit->blocks[f], slot, sets);
    for (int32_t s = 0; s < sets; ++s) vec_copy(out + s * nfit + foffs[f], slot + static_cast<int64_t>(s) * nf, nf);
  }
}

void intd_density_pair_blocks(double* strips, double* blocks, const Basis* basis, int32_t i, int32_t j,
                              int32_t sets) {
  const int64_t ss = intd_row_strip_size(basis, i);
  const int64_t b = static_cast<int64_t>(intd_atom_functions(basis, i)) * intd_atom_functions(basis, j);
  for (int32_t s = 0; s < sets; ++s) intd_strip_pair_block(strips + s * ss, blocks + s * b, basis, i, j, 1);
  if (i != j) vec_scale(blocks, 2.0, sets * b);
}

// ---- the drivers -----------------------------------------------------------

namespace {

// Plain pair densities, or (dirac) the scalar-relativistic ones
// chi_a chi_b + (1/4) grad phi_a . grad phi_b with lists of extra order 2.
void project_density(const double* D, double* gamma, const Basis* basis, const Basis* fit, int32_t sets,
                     double omega2, double threshold, bool dirac) {
  tim_section(kIntegrals, '-');
  const int64_t nfit = fit->nfunc;
  const int64_t FF = static_cast<int64_t>(basis->max_atom_functions) * basis->max_atom_functions;
  IntdFitScratch w(basis, fit, sets, false, dirac ? 3 * sets : sets, sets);
  double *strips = w.strips, *blocks = w.blocks, *slot = w.slot;
  IntdFitAtoms fa;
  fa.take_tables(basis->natom);
  fa.build(basis, fit, nullptr, sets, slot);
  intd_fit_density_pairs(D, basis, sets, dirac ? 2 : 0, sets, threshold, strips, blocks,
                         [&](IntdPairList& p, int32_t i, int32_t j) {
                           if (dirac) {
                             // per set the large block, then a quarter of it
                             const int64_t b = static_cast<int64_t>(intd_atom_functions(basis, i)) *
                                               intd_atom_functions(basis, j);
                             double* two = blocks + sets * FF;
                             for (int32_t k = 0; k < sets; ++k) {
                               vec_copy(two + 2 * k * b, blocks + k * b, b);
                               vec_copy(two + (2 * k + 1) * b, blocks + k * b, b);
                               vec_scale(two + (2 * k + 1) * b, 0.25, b);
                             }
                             eri_pair_density_hermite_dirac(p.list, nullptr, centre(basis, j), centre(basis, i),
                                                            basis->blocks[j], basis->blocks[i], two, p.count, 2,
                                                            sets);
                           } else {
                             eri_pair_density_hermite(p.list, nullptr, centre(basis, j), centre(basis, i),
                                                      basis->blocks[j], basis->blocks[i], blocks, p.count, sets);
                           }
                           for (int32_t f = 0; f < fa.natom; ++f)
                             eri_pairs_to_fit(fa.lists[f], fa.suffix(f), p.list, fa.counts[f], p.count, sets,
                                              omega2, threshold);
                         });
  double* buffer = run_state.master ? nullptr : mem_take<double>(sets * nfit);
  double* out = run_state.master ? gamma : buffer;
  fa.to_vectors(fit, out, sets, slot);
  msg_transfer(out, static_cast<int32_t>(sets * nfit), kDouble, 0, '+');
  if (buffer) mem_release(buffer);
  fa.release_all(nullptr, w);
  tim_section(kIntegrals, '+');
}

void coulomb_from_fit(double* J, const double* c, const Basis* basis, const Basis* fit, int32_t sets, double omega2,
                      double threshold, bool dirac) {
  tim_section(kIntegrals, '-');
  const int64_t nfit = fit->nfunc;
  IntdFitScratch w(basis, fit, sets, true, dirac ? 2 * sets : sets, sets);
  double *strips = w.strips, *blocks = w.blocks;
  IntdFitAtoms fa;
  fa.take_tables(basis->natom);
  double* buffer = run_state.master ? nullptr : mem_take<double>(sets * nfit);
  const double* coefficients = intd_broadcast_vectors(c, sets * nfit, buffer);
  fa.build(basis, fit, coefficients, sets, w.slot);
  intd_fit_matrix_rows(J, sets, strips, w.readback, basis, [&](int32_t i) {
    const int64_t ss = intd_row_strip_size(basis, i);
    for (int32_t j = 0; j <= i; ++j) {
      IntdPairList p(basis, i, j, dirac ? 2 : 0, sets, threshold);
      if (!p.count) continue;
      for (int32_t f = 0; f < fa.natom; ++f)
        eri_fit_to_pairs(p.list, fa.lists[f], fa.suffix(f), p.count, fa.counts[f], sets, 0, omega2, threshold);
      const int64_t b = static_cast<int64_t>(intd_atom_functions(basis, i)) * intd_atom_functions(basis, j);
      if (dirac) {
        // set k: large part at 2 k b, gradient product at (2 k + 1) b
        eri_pair_potential_matrix_dirac(p.list, nullptr, centre(basis, j), centre(basis, i), basis->blocks[j],
                                        basis->blocks[i], blocks, p.count, 2, sets, 1);
        for (int32_t k = 0; k < sets; ++k) {
          vec_axpy(blocks + 2 * k * b, blocks + (2 * k + 1) * b, 0.25, b);
          intd_strip_pair_block(strips + k * ss, blocks + 2 * k * b, basis, i, j, 0);
        }
        continue;
      }
      eri_pair_potential_matrix(p.list, nullptr, centre(basis, j), centre(basis, i), basis->blocks[j],
                                basis->blocks[i], blocks, p.count, sets);
      for (int32_t s = 0; s < sets; ++s) intd_strip_pair_block(strips + s * ss, blocks + s * b, basis, i, j, 0);
    }
  });
  fa.release_all(buffer, w);
  tim_section(kIntegrals, '+');
}

}  // namespace

void intd_fit_project_density(const double* D, double* gamma, const Basis* basis, const Basis* fit, int32_t sets,
                              double omega2, double threshold) {
  project_density(D, gamma, basis, fit, sets, omega2, threshold, false);
}

void intd_coulomb_from_fit(double* J, const double* c, const Basis* basis, const Basis* fit, int32_t sets,
                           double omega2, double threshold) {
  coulomb_from_fit(J, c, basis, fit, sets, omega2, threshold, false);
}

void intd_fit_project_density_dirac(const double* D, double* gamma, const Basis* basis, const Basis* fit,
                                    int32_t sets, double threshold) {
  project_density(D, gamma, basis, fit, sets, 0.0, threshold, true);
}

void intd_coulomb_from_fit_dirac(double* J, const double* c, const Basis* basis, const Basis* fit, int32_t sets,
                                 double threshold) {
  coulomb_from_fit(J, c, basis, fit, sets, 0.0, threshold, true);
}

}  // namespace kelvane
