/*
 * Projects packed densities onto a fitting basis and turns fit coefficients back into packed
 * Coulomb matrices. Both directions loop over atom pairs (i, j <= i) with the rows spread over the
 * nodes. A projection gathers pair densities in the fit atom lists and unloads them once after the
 * loop; a matrix build loads the coefficients into those lists first and reads the potential off
 * pair by pair. Plain and relativistic entry points share one body per direction, steered by the
 * component mode. Scratch, node buffers and lists are released in the reverse order of taking.
 */
#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/drivers/dirac_one_electron.h"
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
  // The cast only lets one pointer serve both roles: the master sends from x, the other nodes
  // receive into buffer. The length is narrowed to int32_t below, so n must stay under 2^31.
  double* v = run_state.master ? const_cast<double*>(x) : buffer;
  msg_transfer(v, static_cast<int32_t>(n), kDouble, 0, 'b');
  return v;
}

double* intd_node_output(double* caller, double* buffer, int64_t n) {
  // The caller's array is handed back uncleared, so a later sum onto the master adds to what it
  // already holds.
  if (run_state.master) return caller;
  vec_fill(buffer, 0.0, n);
  return buffer;
}

IntdFitScratch::IntdFitScratch(const Basis* basis, const Basis* fit, int64_t strip_count, bool spare,
                               int64_t block_count, int64_t slot_sets) {
  const int64_t nF = static_cast<int64_t>(basis->nfunc) * basis->max_atom_functions;
  const int64_t FF = static_cast<int64_t>(basis->max_atom_functions) * basis->max_atom_functions;
  // One area serves all parts, so releasing strips releases everything. With nF = 1000, FF = 100,
  // two strips, a spare and three blocks: readback starts at 2000, blocks at 3000, slot at 3300.
  strips = mem_take<double>((strip_count + (spare ? 1 : 0)) * nF + block_count * FF +
                            slot_sets * fit->max_atom_functions);
  readback = spare ? strips + strip_count * nF : nullptr;
  blocks = strips + (strip_count + (spare ? 1 : 0)) * nF;
  slot = blocks + block_count * FF;
}

IntdPairList::IntdPairList(const Basis* basis, int32_t i, int32_t j, int32_t extra, int32_t sets,
                           double threshold) {
  // Atom j goes in first, then atom i. The later kernel calls pass centres and blocks in the same
  // order, and derivative blocks come out as j, then i.
  eri_atom_pair_primitives(&list, &count, centre(basis, j), centre(basis, i), basis->blocks[j], basis->blocks[i],
                           extra, sets, 0, threshold);
}

IntdPairList::~IntdPairList() {
  if (count) mem_release(list);
}

void IntdFitAtoms::take_tables(int32_t atoms) {
  natom = atoms;
  // For 3 atoms, entries 0 to 2 are the lists and 3 to 5 their suffix lists, which is what
  // suffix(f) relies on.
  lists = mem_take<PrimitivePair*>(2 * static_cast<int64_t>(atoms));
  counts = mem_take<int32_t>(atoms);
}

void IntdFitAtoms::build(const Basis* basis, const Basis* fit, const double* coefficients, int32_t sets,
                         double* slot) {
  const int32_t* foffs = fit->atom_function_offset;
  const int64_t nfit = fit->nfunc;
  for (int32_t f = 0; f < natom; ++f) {
    const int32_t nf = intd_atom_functions(fit, f);
    // Gathers one atom's coefficients from vectors nfit apart into a slot with the sets nf apart.
    // With nfit = 50, offset 12 and nf = 5, set 1 moves elements 62 to 66 to slot 5 to 9.
    if (coefficients)
      for (int32_t s = 0; s < sets; ++s) vec_copy(slot + static_cast<int64_t>(s) * nf, coefficients + s * nfit + foffs[f], nf);
    eri_fit_atom_primitives(&lists[f], &lists[natom + f], &counts[f], centre(basis, f), fit->blocks[f],
                            coefficients ? slot : nullptr, sets);
  }
}

void IntdFitAtoms::release_lists() {
  // One release through atom 0's pointer stands for the lists of all atoms. It reads the table, so
  // it has to run before release_tables; with no atoms there is no entry to read.
  if (natom > 0) mem_release(lists[0]);
}

void IntdFitAtoms::release_tables() {
  mem_release(counts);
  mem_release(lists);
}

void IntdFitAtoms::release_all(double* buffer, IntdFitScratch& scratch) {
  // Undoes the takes in reverse: lists, node buffer, tables, scratch. A buffer taken after the
  // lists does not fit this order and must be released by the driver beforehand, with null passed
  // here.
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
    // The slot is reused for each atom, so its sets are copied out before the next atom overwrites
    // them.
    eri_fit_primitives_to_vector(lists[f], suffix(f), fit->blocks[f], slot, sets);
    for (int32_t s = 0; s < sets; ++s) vec_copy(out + s * nfit + foffs[f], slot + static_cast<int64_t>(s) * nf, nf);
  }
}

void intd_density_pair_blocks(double* strips, double* blocks, const Basis* basis, int32_t i, int32_t j,
                              int32_t sets) {
  const int64_t ss = intd_row_strip_size(basis, i);
  const int64_t b = static_cast<int64_t>(intd_atom_functions(basis, i)) * intd_atom_functions(basis, j);
  for (int32_t s = 0; s < sets; ++s) intd_strip_pair_block(strips + s * ss, blocks + s * b, basis, i, j, 1);
  // The loops visit j <= i only, so an off-diagonal block also stands for its mirror image (j, i).
  // The diagonal block is visited once as a whole and keeps its weight.
  if (i != j) vec_scale(blocks, 2.0, sets * b);
}

void intd_dirac_component_blocks(double* two, const double* blocks, int64_t b, int32_t sets, int32_t mode,
                                 int32_t diagonal) {
  // M counts the matrices read per set, C the blocks written: mode 1 gives 1 and 2, mode 2 gives 2
  // and 2, mode 5 gives 5 and 5.
  const int32_t M = mode == 1 ? 1 : mode, C = mode == 1 ? 2 : mode;
  for (int32_t k = 0; k < sets; ++k)
    for (int32_t q = 0; q < C; ++q) {
      double* to = two + (k * C + q) * b;
      // In mode 1, set 1 reads block 1 and writes blocks 2 and 3; in mode 5, set 1 with q = 3
      // copies block 8 to block 8. The target must not overlap the source.
      vec_copy(to, blocks + (k * M + (mode == 1 ? 0 : q)) * b, b);
      if (q > 0) vec_scale(to, 0.25, b);
      if (q < 2 || diagonal <= 0) continue;
      // a spin part is antisymmetric: its diagonal block from the lower triangle
      for (int32_t r = 0; r < diagonal; ++r) {
        to[r * diagonal + r] = 0.0;
        // For two functions this sets element 1 (row 0, column 1) to minus element 2 (row 1,
        // column 0).
        for (int32_t c = 0; c < r; ++c) to[c * diagonal + r] = -to[r * diagonal + c];
      }
    }
}

void intd_spin_blocks_keep_lower(double* blocks, int64_t b, int32_t components, int32_t n) {
  // An off-diagonal pair (n = 0) or fewer than three components leaves the loop at once, so
  // callers need not test for either.
  for (int32_t q = 2; q < components && n > 0; ++q) {
    double* x = blocks + q * b;
    // The copy keeps the sign, unlike the mirroring in intd_dirac_component_blocks: here the value
    // is only moved to where the placement picks it up.
    for (int32_t r = 0; r < n; ++r)
      for (int32_t c = 0; c < r; ++c) x[c * n + r] = x[r * n + c];
  }
}

// ---- the drivers -----------------------------------------------------------

namespace {

// Plain pair densities (mode 0), or the relativistic ones of a component
// mode: chi_a chi_b + (1/4) (grad phi_a . grad phi_b + the spin parts) with
// lists of extra order 2.
void project_density(const double* D, double* gamma, const Basis* basis, const Basis* fit, int32_t sets,
                     double omega2, double threshold, int32_t mode) {
  tim_section(kIntegrals, '-');
  const int64_t nfit = fit->nfunc;
  const int64_t FF = static_cast<int64_t>(basis->max_atom_functions) * basis->max_atom_functions;
  const int32_t M = mode <= 1 ? 1 : mode, C = mode == 0 ? 1 : mode == 1 ? 2 : mode;
  // The relativistic modes need a second group of C * sets blocks behind the sets * M density
  // blocks. Mode 5 with two sets takes 10 + 10.
  IntdFitScratch w(basis, fit, sets * M, false, sets * M + (mode ? C * sets : 0), sets);
  double *strips = w.strips, *blocks = w.blocks, *slot = w.slot;
  IntdFitAtoms fa;
  fa.take_tables(basis->natom);
  // Without coefficients the lists start as receivers; the pair loop below fills their storage.
  fa.build(basis, fit, nullptr, sets, slot);
  intd_fit_density_pairs(D, basis, sets * M, mode ? 2 : 0, sets, threshold, strips, blocks,
                         [&](IntdPairList& p, int32_t i, int32_t j) {
                           if (mode) {
                             const int64_t b = static_cast<int64_t>(intd_atom_functions(basis, i)) *
                                               intd_atom_functions(basis, j);
                             // The offset uses the largest block size FF, while the blocks
                             // themselves are packed b apart. Since b <= FF, the two groups cannot
                             // overlap.
                             double* two = blocks + sets * M * FF;
                             intd_dirac_component_blocks(two, blocks, b, sets, mode,
                                                         i == j ? intd_atom_functions(basis, i) : 0);
                             eri_pair_density_hermite_dirac(p.list, nullptr, centre(basis, j), centre(basis, i),
                                                            basis->blocks[j], basis->blocks[i], two, p.count, C,
                                                            sets);
                           } else {
                             eri_pair_density_hermite(p.list, nullptr, centre(basis, j), centre(basis, i),
                                                      basis->blocks[j], basis->blocks[i], blocks, p.count, sets);
                           }
                           // Contributions of all pairs of this node pile up in the fit lists, so
                           // the conversion to vectors is needed once, after the loop.
                           for (int32_t f = 0; f < fa.natom; ++f)
                             eri_pairs_to_fit(fa.lists[f], fa.suffix(f), p.list, fa.counts[f], p.count, sets,
                                              omega2, threshold);
                         });
  double* buffer = run_state.master ? nullptr : mem_take<double>(sets * nfit);
  // to_vectors writes every atom's elements, so neither gamma nor the buffer has to be cleared.
  // Each node then holds the share of its own rows, and the sum completes gamma on the master.
  double* out = run_state.master ? gamma : buffer;
  fa.to_vectors(fit, out, sets, slot);
  msg_transfer(out, static_cast<int32_t>(sets * nfit), kDouble, 0, '+');
  // Taken after the fit lists, so it goes before them and release_all receives null.
  if (buffer) mem_release(buffer);
  fa.release_all(nullptr, w);
  tim_section(kIntegrals, '+');
}

void coulomb_from_fit(double* J, const double* c, const Basis* basis, const Basis* fit, int32_t sets, double omega2,
                      double threshold, int32_t mode) {
  tim_section(kIntegrals, '-');
  const int64_t nfit = fit->nfunc;
  const int32_t M = mode <= 1 ? 1 : mode, C = mode == 0 ? 1 : mode == 1 ? 2 : mode;
  // modes 2 and 5 replace the matrices
  if (mode > 1 && run_state.master)
    vec_fill(J, 0.0, sets * M * static_cast<int64_t>(basis->nfunc) * (basis->nfunc + 1) / 2);
  IntdFitScratch w(basis, fit, sets * M, true, C * sets, sets);
  double *strips = w.strips, *blocks = w.blocks;
  IntdFitAtoms fa;
  fa.take_tables(basis->natom);
  double* buffer = run_state.master ? nullptr : mem_take<double>(sets * nfit);
  // Each node builds its own loaded lists, so the coefficients must arrive before build.
  const double* coefficients = intd_broadcast_vectors(c, sets * nfit, buffer);
  fa.build(basis, fit, coefficients, sets, w.slot);
  intd_fit_matrix_rows(J, sets * M, strips, w.readback, basis, [&](int32_t i) {
    const int64_t ss = intd_row_strip_size(basis, i);
    for (int32_t j = 0; j <= i; ++j) {
      IntdPairList p(basis, i, j, mode ? 2 : 0, sets, threshold);
      if (!p.count) continue;
      // The potentials of all fitting atoms are summed in the pair list first, so the step to
      // matrix elements runs once per pair.
      for (int32_t f = 0; f < fa.natom; ++f)
        eri_fit_to_pairs(p.list, fa.lists[f], fa.suffix(f), p.count, fa.counts[f], sets, 0, omega2, threshold);
      const int64_t b = static_cast<int64_t>(intd_atom_functions(basis, i)) * intd_atom_functions(basis, j);
      if (mode) {
        // set k: component q at (k C + q) b; the small-component ones weighted 1/4
        eri_pair_potential_matrix_dirac(p.list, nullptr, centre(basis, j), centre(basis, i), basis->blocks[j],
                                        basis->blocks[i], blocks, p.count, C, sets, 1);
        for (int32_t k = 0; k < sets; ++k) {
          double* set = blocks + k * C * b;
          // The small-component blocks lie directly behind the large one, so one call scales them
          // all: 4 b values in mode 5.
          vec_scale(set + b, 0.25, (C - 1) * b);
          if (mode == 1) {
            // The small block already carries its 1/4 here; adding it before the scaling would
            // give it full weight.
            vec_axpy(set, set + b, 1.0, b);
            intd_strip_pair_block(strips + k * ss, set, basis, i, j, 0);
          } else {
            intd_spin_blocks_keep_lower(set, b, C, i == j ? intd_atom_functions(basis, i) : 0);
            // M equals C in these modes, so component q maps straight to matrix q: set 1, q = 2 in
            // mode 5 goes to strip 7.
            for (int32_t q = 0; q < M; ++q)
              intd_strip_pair_block(strips + (k * M + q) * ss, set + q * b, basis, i, j, 0);
          }
        }
        continue;
      }
      eri_pair_potential_matrix(p.list, nullptr, centre(basis, j), centre(basis, i), basis->blocks[j],
                                basis->blocks[i], blocks, p.count, sets);
      for (int32_t s = 0; s < sets; ++s) intd_strip_pair_block(strips + s * ss, blocks + s * b, basis, i, j, 0);
    }
  });
  // This buffer was taken between the tables and the lists, the order release_all undoes.
  fa.release_all(buffer, w);
  tim_section(kIntegrals, '+');
}

}  // namespace

void intd_fit_project_density(const double* D, double* gamma, const Basis* basis, const Basis* fit, int32_t sets,
                              double omega2, double threshold) {
  project_density(D, gamma, basis, fit, sets, omega2, threshold, 0);
}

void intd_coulomb_from_fit(double* J, const double* c, const Basis* basis, const Basis* fit, int32_t sets,
                           double omega2, double threshold) {
  coulomb_from_fit(J, c, basis, fit, sets, omega2, threshold, 0);
}

void intd_fit_project_density_dirac(const double* D, double* gamma, const Basis* basis, const Basis* fit,
                                    int32_t sets, int32_t mode, double threshold) {
  // The check precedes any allocation because project_density derives its block counts from the
  // mode as given.
  intd_check_dirac_mode(mode, "relativistic density projection", true);
  project_density(D, gamma, basis, fit, sets, 0.0, threshold, mode);
}

void intd_coulomb_from_fit_dirac(double* J, const double* c, const Basis* basis, const Basis* fit, int32_t sets,
                                 int32_t mode, double threshold) {
  intd_check_dirac_mode(mode, "relativistic fitted Coulomb matrices", true);
  coulomb_from_fit(J, c, basis, fit, sets, 0.0, threshold, mode);
}

}  // namespace kelvane
