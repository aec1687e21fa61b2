/*
 * Evaluates magnetic-field derivatives of three-centre Coulomb integrals in three components,
 * either stored or contracted at once with fitting coefficients. The store walks the atom rows of
 * this node, computes each shell's blocks into a full-width row buffer, and then packs the
 * significant shells into an index entry and a run of values. The contracted form instead
 * accumulates the fitted potential on each atom pair's primitive list and differentiates it into
 * matrix strips. Both depend on releasing scratch in stack order, where freeing one array also
 * frees those taken after it.
 */
#include "integrals/drivers/fit_magnetic.h"

#include <algorithm>
#include <cstring>

#include "integrals/drivers/atom_pairs.h"
#include "integrals/drivers/fit_three_centre_store.h"
#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/fock/estimates.h"
#include "integrals/two_electron/fit_coupling.h"
#include "integrals/two_electron/fit_one_centre.h"
#include "integrals/two_electron/hermite_coulomb_lists.h"
#include "integrals/two_electron/pair_density.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "linalg/index.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr const char* kIntegrals = "Coulomb-type Integrals";
// Element type codes handed to msg_transfer: doubles for the bounds, 64-bit integers for the
// counts.
constexpr int32_t kDouble = 2;
constexpr int32_t kInt64 = 3;

inline const double* centre(const Basis* basis, int32_t a) { return basis->xyz + 3 * a; }

// The per-shell lists of every fitting atom (one set, no extra order), with
// their Hermite coefficients, kept for the whole store.
struct FitShellTables {
  // Indexed by fitting atom, then by shell within the atom. An atom without functions keeps null
  // here, and the store skips it by that test.
  PrimitivePair*** lists;
  int32_t** counts;
  int32_t natom;
  explicit FitShellTables(const Basis* fit) : natom(fit->natom) {
    lists = mem_take<PrimitivePair**>(std::max(natom, 1));
    counts = mem_take<int32_t*>(std::max(natom, 1));
    for (int32_t f = 0; f < natom; ++f) {
      lists[f] = nullptr;
      counts[f] = nullptr;
      const AtomBasis* b = fit->blocks[f];
      if (b->nfunc == 0) continue;
      eri_fit_function_lists(&lists[f], &counts[f], b, centre(fit, f), 0, 1);
      eri_fit_function_hermite(lists[f], b, centre(fit, f));
    }
  }
  // The outer table was taken first, so this also frees the counts and every primitive list built
  // in the constructor.
  void release() const { mem_release(lists); }
};

// Where one local shell's values go: the index entry (nA, A, nB, B), the
// running record positions, the counts.
struct MagneticTarget {
  const char* index;
  const char* values;
  int64_t written = 0;   // doubles written to the values record
  int64_t declared = 0;  // doubles the values record holds
  // Both pointers aim at this node's own slot of the caller's count arrays, so the running totals
  // need no further indexing.
  int64_t* integrals;
  int64_t* blocks;
};

// Appends n doubles to the values record, declaring more room first when the
// significant blocks need it (the record is the newest of the store).
void append_values(MagneticTarget& t, const double* v, int64_t n) {
  if (n <= 0) return;
  if (t.written + n > t.declared) {
    // Grows by at least a quarter, so that a run of small appends does not enlarge the record each
    // time. With 1000 declared, 990 written and 50 to add, 1040 exceeds 1000 and the new size is
    // max(1040, 1250) = 1250.
    t.declared = std::max(t.written + n, t.declared + t.declared / 4);
    rec_allocate(t.values, 8 * t.declared);
  }
  rec_write(t.values, 8 * t.written, v, 8 * n);
  t.written += n;
}

}  // namespace

void intd_magnetic_three_centre_store(const char* values, const char* index, const char* bounds_record,
                                      const Basis* basis, const Basis* fit, int64_t* integrals, int64_t* blocks,
                                      double threshold, const int32_t* owners_in) {
  tim_section(kIntegrals, '-');
  const int32_t ns1 = basis->nshell, ns2 = fit->nshell, atoms = basis->natom;
  const int64_t nbf = basis->nfunc, nfit = fit->nfunc;
  const int32_t* offs1 = basis->shell_function_offset;
  const int32_t* offs2 = fit->shell_function_offset;
  const int32_t nodes = run_state.nodes, me = run_state.node;

  // bounds, their largest value and (unless given) the division of the rows
  int32_t* owners = mem_take<int32_t>(std::max(atoms, 1));
  const int64_t packed = int64_t{ns1} * (ns1 + 1) / 2;
  double* bounds = mem_take(std::max<int64_t>(packed, 1));
  jk_pair_estimates(basis, bounds, threshold);
  if (bounds_record && run_state.master) rec_write(bounds_record, 0, bounds, 8 * packed);
  // All nodes need the same bounds, as each derives Q and the row division from them locally.
  msg_transfer(bounds, static_cast<int32_t>(packed), kDouble, 0, 'b');
  const double Q = vec_max_abs(bounds, packed);
  for (int32_t k = 0; k <= nodes; ++k) integrals[k] = blocks[k] = 0;
  intd_partition_atom_rows(bounds, offs1, basis->atom_shell_offset, owners, blocks, integrals, ns1, atoms,
                           threshold);
  // The partition leaves estimated counts in integrals; this node's share, times three components
  // and all fitting functions, gives the first size of the values record. It has to be read before
  // the counts are zeroed again below.
  const int64_t predicted = 3 * nfit * integrals[me];
  // Supplied owners replace the computed ones, but the prediction still belongs to the computed
  // division. It is only a starting size, as append_values enlarges the record when needed.
  if (owners_in) std::memcpy(owners, owners_in, 4 * static_cast<size_t>(atoms));
  mem_release(bounds);

  // the row buffer, the output block of one function, the kernel output
  const int64_t lrow = 2 * int64_t{basis->lmax} + 1, lfit = 2 * int64_t{fit->lmax} + 1;
  // One allocation holds three areas: the unpacked row of a whole shell, the packed output of one
  // function, and one kernel block. With lmax 2 and fitting lmax 3 the last takes 3 * 5 * 5 * 7 =
  // 525 doubles.
  double* row = mem_take(std::max<int64_t>(1, 3 * nfit * nbf * lrow + 3 * nfit * nbf + 3 * lrow * lrow * lfit));
  double* out = row + 3 * nfit * nbf * lrow;
  double* kernel = out + 3 * nfit * nbf;
  // int32 scratch: local list (only the layout writer needs it), the entry
  // (nA, A, nB, B), the fitting-shell flags, the partner-shell flags
  const int64_t entry_words = intd_ri_entry_words(ns1, ns2);
  int32_t* entry = mem_take<int32_t>(entry_words + ns2 + ns1);
  int32_t* list_a = entry + 1;
  // Starts one past the nB slot, which is why the length is later stored through list_b[-1].
  int32_t* list_b = entry + 2 + ns1;
  int32_t* fit_flags = entry + entry_words;
  int32_t* marked = fit_flags + ns2;
  vec_fill_int(entry, 0, static_cast<int32_t>(entry_words + ns2 + ns1));

  int64_t nlocal = 0;
  for (int32_t a = 0; a < atoms; ++a)
    if (owners[a] == me) nlocal += basis->atom_shell_offset[a + 1] - basis->atom_shell_offset[a];
  intd_write_ri_layout(index, basis, fit, owners, 4 * nlocal * entry_words, nullptr);
  rec_allocate(values, 8 * predicted);
  rec_skip(values, 0, 0);
  // The estimates have served their purpose; from here the arrays count what is really stored.
  for (int32_t k = 0; k <= nodes; ++k) integrals[k] = blocks[k] = 0;
  MagneticTarget target{index, values, 0, predicted, integrals + me, blocks + me};

  // pair-list tables of (every atom b, the current row atom)
  PrimitivePair*** pair_tables = mem_take<PrimitivePair**>(std::max(atoms, 1));
  int32_t** pair_counts = mem_take<int32_t*>(std::max(atoms, 1));
  const FitShellTables fits(fit);
  // The primitive cut is tightened by the largest bound: threshold 1e-10 with Q = 12.5 gives
  // 1e-12. When Q is 0 the plain threshold is used, which avoids the division.
  const double pair_threshold = Q > 0 ? threshold / (8 * Q) : threshold;

  for (int32_t a = 0; a < atoms; ++a) {
    if (owners[a] != me) continue;
    const AtomBasis* ba = basis->blocks[a];
    // Remembers the earliest pair table of this row atom, whose release frees the tables of all
    // later partners as well. It stays null when the row atom has no functions.
    PrimitivePair** first_taken = nullptr;
    for (int32_t b = 0; b < atoms; ++b) {
      pair_tables[b] = nullptr;
      pair_counts[b] = nullptr;
      const AtomBasis* bb = basis->blocks[b];
      if (bb->nfunc == 0 || ba->nfunc == 0) continue;
      eri_function_pair_primitives(&pair_tables[b], &pair_counts[b], bb, ba, centre(basis, b), centre(basis, a), 1,
                                   4, pair_threshold);
      eri_function_pair_hermite_magnetic(pair_tables[b], bb, ba, centre(basis, b), centre(basis, a));
      if (!first_taken) first_taken = pair_tables[b];
    }
    for (int32_t sl = 0; sl < ba->nshell; ++sl) {
      const int32_t s = basis->atom_shell_offset[a] + sl;
      const int32_t K = offs1[s + 1] - offs1[s];
      vec_fill_int(fit_flags, 0, ns2);
      vec_fill_int(marked, 0, ns1);
      // every (partner shell, fitting shell) block into the row buffer
      for (int32_t b = 0; b < atoms; ++b) {
        if (!pair_tables[b]) continue;
        const AtomBasis* bb = basis->blocks[b];
        for (int32_t tl = 0; tl < bb->nshell; ++tl) {
          // The partner atom is the first and the row atom the second argument of the list
          // builder, and the partner shell runs fastest in the slot number.
          const int32_t slot = sl * bb->nshell + tl;
          const int32_t pairs = pair_counts[b][slot];
          // A skipped partner leaves old values in its part of the row buffer. They are never
          // packed, because marked[t] stays 0 for it.
          if (pairs == 0) continue;
          const int32_t t = basis->atom_shell_offset[b] + tl;
          const int32_t L = offs1[t + 1] - offs1[t];
          // Each partner shell owns a fixed region of the row buffer, whatever gets screened. For
          // offs1[t] = 4, nfit = 100 and K = 3 it starts at 3600.
          double* region = row + offs1[t] * nfit * K * 3;
          for (int32_t f = 0; f < fit->natom; ++f) {
            if (!fits.lists[f]) continue;
            const AtomBasis* bf = fit->blocks[f];
            for (int32_t ql = 0; ql < bf->nshell; ++ql) {
              const int32_t q = fit->atom_shell_offset[f] + ql;
              const int32_t M = offs2[q + 1] - offs2[q];
              eri_four_centre_hermite_magnetic(kernel, fits.lists[f][ql], pair_tables[b][slot], fits.counts[f][ql],
                                               pairs, M, L * K);
              // One value above the threshold in any component keeps both shells. The stored set
              // is the product of the two lists, so if only (t1, q1) and (t2, q2) pass, (t1, q2)
              // and (t2, q1) are stored too. That is why the copy below is made for every block,
              // large or small.
              if (vec_max_abs(kernel, 3 * int64_t{K} * L * M) > threshold) fit_flags[q] = marked[t] = 1;
              for (int64_t r = 0; r < 3 * int64_t{K} * L; ++r)
                std::memcpy(region + r * nfit + offs2[q], kernel + r * M, 8 * static_cast<size_t>(M));
            }
          }
        }
      }
      entry[0] = vec_nonzero_indices(marked, list_a, ns1);
      list_b[-1] = vec_nonzero_indices(fit_flags, list_b, ns2);
      const int32_t nA = entry[0], nB = list_b[-1];
      const int64_t X = vec_sum_segment_lengths(offs1, list_a, nA);
      const int64_t W = vec_sum_segment_lengths(offs2, list_b, nB);
      // Written at full fixed length for every local shell, even one that keeps nothing, so
      // entries stay in step with the local shells.
      rec_write(index, -1, entry, 4 * entry_words);
      for (int32_t mu = 0; mu < K && X * W > 0; ++mu) {
        for (int32_t c = 0; c < 3; ++c) {
          int64_t nu0 = 0;
          for (int32_t k = 0; k < nA; ++k) {
            const int32_t t = list_a[k];
            const int32_t L = offs1[t + 1] - offs1[t];
            const double* region = row + offs1[t] * nfit * K * 3;
            for (int32_t nu = 0; nu < L; ++nu) {
              const double* src = region + ((int64_t{c} * K + mu) * L + nu) * nfit;
              // The packed order is component, partner function, fitting function. With X = 4, W =
              // 6, c = 1, nu0 = 2 and nu = 1 the row starts at (4 + 3) * 6 = 42.
              double* dst = out + (c * X + nu0 + nu) * W;
              for (int32_t j = 0; j < nB; ++j) {
                const int32_t q = list_b[j], M = offs2[q + 1] - offs2[q];
                std::memcpy(dst, src + offs2[q], 8 * static_cast<size_t>(M));
                dst += M;
              }
            }
            nu0 += L;
          }
        }
        // One append per function of the shell, all three components together; a shell with X W =
        // 0 adds no values.
        append_values(target, out, 3 * X * W);
      }
      *target.blocks += int64_t{nA} * nB;
      *target.integrals += K * 3 * X * W;
    }
    if (first_taken) mem_release(first_taken);
  }

  fits.release();
  mem_release(pair_counts);
  mem_release(pair_tables);
  // Each node fills its own slot and the extra last one, and the sum makes the last the total. Two
  // nodes with 30 and 50 give [30, 0, 30] + [0, 50, 50] = [30, 50, 80].
  integrals[nodes] = integrals[me];
  blocks[nodes] = blocks[me];
  msg_transfer(integrals, nodes + 1, kInt64, 0, '+');
  msg_transfer(blocks, nodes + 1, kInt64, 0, '+');
  // The owners were the first scratch array, so the row buffer and the integer scratch go with
  // them.
  mem_release(owners);
  tim_section(kIntegrals, '+');
}

void intd_coulomb_from_fit_magnetic(double* out, const double* c, const Basis* basis, const Basis* fit,
                                    int32_t sets, double threshold) {
  tim_section(kIntegrals, '-');
  const int64_t nfit = fit->nfunc;
  // Every coefficient set yields three matrices, one per field component, hence strips and blocks
  // for 3 sets.
  IntdFitScratch w(basis, fit, 3 * int64_t{sets}, true, 3 * int64_t{sets}, sets);
  IntdFitAtoms fa;
  fa.take_tables(basis->natom);
  // The master passes null and the other nodes bring room to receive the coefficients.
  double* buffer = run_state.master ? nullptr : mem_take<double>(std::max<int64_t>(1, sets * nfit));
  const double* coefficients = intd_broadcast_vectors(c, sets * nfit, buffer);
  fa.build(basis, fit, coefficients, sets, w.slot);
  intd_fit_matrix_rows(out, 3 * sets, w.strips, w.readback, basis, [&](int32_t i) {
    const int64_t ss = intd_row_strip_size(basis, i);
    // two functions of one atom: no field derivative (the factor R_m - R_n)
    for (int32_t j = 0; j < i; ++j) {
      // The pair list carries room for the potentials of all sets. A pair with no surviving
      // primitives is skipped and adds nothing to the strips.
      IntdPairList p(basis, i, j, 1, sets, threshold);
      if (!p.count) continue;
      for (int32_t f = 0; f < fa.natom; ++f)
        eri_fit_to_pairs(p.list, fa.lists[f], fa.suffix(f), p.count, fa.counts[f], sets, 0, 0.0, threshold);
      // Runs only after the loop over all fitting atoms, when the list holds their summed
      // potential; the derivative step is then needed once per atom pair and not once per fitting
      // atom.
      eri_pair_potential_field_derivative(p.list, centre(basis, j), centre(basis, i), basis->blocks[j],
                                          basis->blocks[i], w.blocks, p.count, sets);
      const int64_t b = static_cast<int64_t>(intd_atom_functions(basis, i)) * intd_atom_functions(basis, j);
      // Matrix k has its own strip of ss doubles and its own block of b doubles, where b is the
      // product of the two atoms' function counts.
      for (int32_t k = 0; k < 3 * sets; ++k) intd_strip_pair_block(w.strips + k * ss, w.blocks + k * b, basis, i, j, 0);
    }
  });
  fa.release_all(buffer, w);
  tim_section(kIntegrals, '+');
}

}  // namespace kelvane
