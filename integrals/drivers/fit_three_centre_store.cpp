/*
 * Evaluates three-centre integrals for the atom rows this node owns, keeps the shells whose values
 * pass a threshold, and appends the kept values and their index entries to two records. The walk
 * fills dense blocks of one row atom against its partners, marks the kept shells for one row shell
 * at a time, and passes the result to a callback, of which storing is one. The blocks sit in
 * scratch that the next row atom or group overwrites, so a callback must gather before it returns.
 * The index head has to be written before the walk, because entries are appended behind it.
 */
#include "integrals/drivers/fit_three_centre_store.h"
#include "integrals/two_electron/four_component.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "integrals/two_electron/fit_one_centre.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "integrals/two_electron/three_centre.h"
#include "linalg/index.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Selects how pair lists are built and how many rows are held at once: one table of lists per atom
// pair, one row angular momentum at a time, or whole atoms with one list per shell-group pair.
enum class Member { kAtomPairs, kGroups, kShellLists };

// Values that stay fixed during one walk. The kernel buffer is shared by every triple, so a result
// has to be placed before the next kernel call.
struct StoreFrame {
  const Basis* basis;
  const Basis* fit;
  const IntdFitShellLists* lists;
  double* kernel;  // one kernel result of the largest shell-group triple
  double low;      // 0.001 t
  int32_t relativistic;  // non-zero: two-product (scalar-relativistic) pair data and kernel
};

// The triples of one shell-pair group (la on the first centre A, lb on B)
// against every fitting atom into a partner block (rows: row functions from
// row_first x the nfun_partner partner functions, nfit columns). row_is_b:
// the row atom is B, else A.
void group_into_block(const StoreFrame& c, double* block, int32_t nfun_partner, int32_t row_first,
                      const PrimitivePair* pairs, int32_t npairs, int32_t A, int32_t B, int32_t la, int32_t lb,
                      bool row_is_b) {
  // Gets its integrals one fitting angular momentum at a time and copies each result straight into
  // the block. Triples below c.low are not copied, so the block must have been zeroed by the
  // caller.
  const Basis* fit = c.fit;
  const AtomBasis* bA = c.basis->blocks[A];
  const AtomBasis* bB = c.basis->blocks[B];
  int fa, ga, fb, gb;
  eri_shell_group(bA, la, &fa, &ga);
  eri_shell_group(bB, lb, &fb, &gb);
  const int32_t first_a = bA->shell_offset[fa], first_b = bB->shell_offset[fb];
  const int64_t nfit = fit->nfunc, wide = int64_t{nfun_partner} * nfit;
  for (int32_t f = 0; f < fit->natom; ++f) {
    const AtomBasis* bf = fit->blocks[f];
    // A fitting atom without functions has no lists set up in IntdFitShellLists, so its table
    // entries must not be read.
    if (bf->nfunc == 0) continue;
    for (int32_t L = 0; L <= bf->lmax; ++L) {
      int fL, gL;
      eri_shell_group(bf, L, &fL, &gL);
      if (gL == 0) continue;
      auto kernel = c.relativistic ? eri_three_centre_shell_triple_dirac : eri_three_centre_shell_triple;
      kernel(c.kernel, c.lists->lists(f)[L], pairs, bf, bA, bB, c.lists->counts_of(f)[L], npairs, L, la, lb, c.low);
      const int32_t first_fit = fit->atom_function_offset[f] + bf->shell_offset[fL];
      // The kernel result has the B shells outside and the A shells inside, so the strides swap
      // with the role of the row atom. With 6 partner functions and nfit 10, the row stride is 60
      // and the partner stride 10. row_first is subtracted on the row side alone, since the block
      // holds only rows l0 .. l1 but all partner functions.
      if (row_is_b)
        intd_place_shell_triple_part(block, c.kernel, 1, 0, wide, nfit, first_fit, first_b - row_first, first_a,
                                     2 * L + 1, 2 * lb + 1, 2 * la + 1, gL, gb, ga, c.low);
      else
        intd_place_shell_triple_part(block, c.kernel, 1, 0, nfit, wide, first_fit, first_b, first_a - row_first,
                                     2 * L + 1, 2 * lb + 1, 2 * la + 1, gL, gb, ga, c.low);
    }
  }
}

// The partner block of row atom a (its functions of angular momenta l0 .. l1)
// with partner b. The pair is always evaluated with the lower atom as the
// first centre and, for an atom with itself, with la <= lb and the block made
// exactly symmetric, so that the block of (b, a) holds the same numbers.
void partner_block(const StoreFrame& c, double* block, int32_t a, int32_t b, int32_t l0, int32_t l1, Member member) {
  // Fills the block from shell-group pairs in a fixed centre order, whichever of the two atoms is
  // the row. The mutual partner relation depends on this: both orders must compare the same
  // numbers with the threshold.
  const Basis* basis = c.basis;
  const AtomBasis* ba = basis->blocks[a];
  const AtomBasis* bb = basis->blocks[b];
  const int32_t nfun_b = bb->nfunc;
  const int32_t row_first = ba->shell_offset[ba->first_shell_of_l[l0]];
  const int32_t row_end = ba->shell_offset[ba->first_shell_of_l[l1 + 1]];
  const int64_t nfit = c.fit->nfunc;
  // Zeroing is needed because screened triples, empty pair lists and the early return below leave
  // their part of the block untouched.
  vec_fill(block, 0.0, static_cast<int64_t>(row_end - row_first) * nfun_b * nfit);
  const int32_t A = std::min(a, b), B = std::max(a, b);
  const AtomBasis* bA = basis->blocks[A];
  const AtomBasis* bB = basis->blocks[B];
  const double* xA = basis->xyz + 3 * A;
  const double* xB = basis->xyz + 3 * B;
  // Indexed by lb * 10 + la, so the tables have room for angular momenta 0 to 9 on either centre.
  PrimitivePair* table[100];
  int32_t counts[100];
  // relativistic pair data: the two products (extra order 2, two sets)
  const int32_t extra = c.relativistic ? 2 : 0, sets = c.relativistic ? 2 : 1;
  if (member == Member::kAtomPairs) {
    eri_atom_shell_pair_primitives(table, counts, bA, bB, xA, xB, extra, sets, c.low);
    // No pair list was made for this atom pair; the block stays zero, which is already symmetric,
    // and there is nothing to release.
    if (table[0] == nullptr) return;
    if (c.relativistic) eri_atom_shell_pair_hermite_dirac(table, counts, bA, bB, xA, xB);
    else eri_atom_shell_pair_hermite(table, counts, bA, bB, xA, xB);
  }
  for (int32_t lr = l0; lr <= l1; ++lr) {
    if (ba->shells_per_l[lr] == 0) continue;
    for (int32_t lp = 0; lp <= bb->lmax; ++lp) {
      if (bb->shells_per_l[lp] == 0) continue;
      int32_t la, lb;
      bool row_is_b;
      if (a != b) {
        // For a = 5, b = 2 the centres are A = 2, B = 5: the row atom is B, so lb takes the row
        // momentum and la the partner momentum. For a = 2, b = 5 the same groups are evaluated
        // with the row on A.
        row_is_b = a == B;
        la = row_is_b ? lp : lr;
        lb = row_is_b ? lr : lp;
      } else {
        // An atom with itself uses the smaller momentum first. Row l 2 with partner l 0 and row l
        // 0 with partner l 2 both evaluate (la 0, lb 2); the first places the rows from B, the
        // second from A, so the two parts are exact transposes of each other.
        la = std::min(lr, lp);
        lb = std::max(lr, lp);
        row_is_b = lr >= lp;
      }
      if (member == Member::kAtomPairs) {
        if (counts[lb * 10 + la] > 0)
          group_into_block(c, block, nfun_b, row_first, table[lb * 10 + la], counts[lb * 10 + la], A, B, la, lb,
                           row_is_b);
        continue;
      }
      PrimitivePair* list = nullptr;
      int32_t count = 0;
      eri_shell_pair_primitives(&list, &count, bA, bB, xA, xB, la, lb, extra, sets, c.low);
      // A null list means nothing was taken. A list with count 0 still has to be released, which
      // is why the count is tested separately below.
      if (list == nullptr) continue;
      if (count > 0) {
        if (c.relativistic) eri_shell_pair_hermite_dirac(list, bA, bB, xA, xB, count, la, lb);
        else eri_shell_pair_hermite(list, bA, bB, xA, xB, count, la, lb);
        group_into_block(c, block, nfun_b, row_first, list, count, A, B, la, lb, row_is_b);
      }
      mem_release(list);
    }
  }
  // The lists of the atom pair are returned together through the first table entry, so this must
  // wait until the last group has been placed.
  if (member == Member::kAtomPairs) mem_release(table[0]);
  // Groups with la = lb are computed as a full square, whose two halves may differ in the last
  // bits; copying one half over the other makes them identical. With nfun_b 4 and row_first 1, the
  // pair m = 3, n = 2 copies line (3 - 1) * 4 + 2 = 10 onto line (2 - 1) * 4 + 3 = 7. When the
  // range is one angular momentum, pairs with other momenta already agree through the min/max
  // order above.
  if (a == b)  // rows (m, n), m > n, both in the row range, copied onto (n, m)
    for (int32_t m = row_first; m < row_end; ++m)
      for (int32_t n = row_first; n < m; ++n)
        std::memcpy(block + (static_cast<int64_t>(n - row_first) * nfun_b + m) * nfit,
                    block + (static_cast<int64_t>(m - row_first) * nfun_b + n) * nfit, nfit * sizeof(double));
}

}  // namespace

int32_t intd_write_ri_layout(const char* record, const Basis* basis, const Basis* fit, const int32_t* owners,
                             int64_t extra_bytes, int64_t* local_functions) {
  // Collects the shells of the owned atoms in atom order, which is also the order of the walk, so
  // that the k-th appended entry belongs to the k-th local shell.
  const int32_t ns1 = basis->nshell, ns2 = fit->nshell;
  int32_t* local = mem_take<int32_t>(std::max(ns1, 1));
  // The list is written with all ns1 slots whatever nlocal is, so the unused tail is set to zero
  // first.
  vec_fill_int(local, 0, ns1);
  int32_t nlocal = 0;
  int64_t t = 0;
  for (int32_t a = 0; a < basis->natom; ++a) {
    if (owners[a] != run_state.node) continue;
    for (int32_t s = basis->atom_shell_offset[a]; s < basis->atom_shell_offset[a + 1]; ++s) local[nlocal++] = s;
    t += basis->blocks[a]->nfunc;
  }
  if (local_functions) *local_functions = t;
  // The head is 2 ns1 + ns2 + 5 words: for ns1 = 3, ns2 = 2 the writes below are 1 + 1 + 4 + 3 + 1
  // + 3 = 13. A change to these writes must be matched in intd_ri_layout_words, or the entries
  // behind the head move.
  rec_allocate(record, 4 * intd_ri_layout_words(ns1, ns2) + extra_bytes);
  rec_write(record, 0, &ns1, 4);
  rec_write(record, -1, &ns2, 4);
  rec_write(record, -1, basis->shell_function_offset, 4 * (int64_t{ns1} + 1));
  rec_write(record, -1, fit->shell_function_offset, 4 * (int64_t{ns2} + 1));
  rec_write(record, -1, &nlocal, 4);
  rec_write(record, -1, local, 4 * int64_t{ns1});
  mem_release(local);
  return nlocal;
}

// Each partner block fills just its own columns of the rectangle, and the partners together fill
// it completely. Skipping mu0 rows reaches the rows of this shell inside the block of its atom or
// group.
void IntdLocalShell::gather(double* out) const {
  const int32_t ns1 = basis->nshell, ns2 = fit->nshell;
  const int64_t nfit = fit->nfunc;
  for (int32_t k = 0; k < npartners; ++k) {
    const AtomBasis* bb = basis->blocks[partners[k]];
    intd_gather_significant_block(out, partner_blocks[k] + int64_t{mu0} * bb->nfunc * nfit, fit_flags, shell_flags,
                                  fit->shell_function_offset, basis->shell_function_offset, ns2,
                                  basis->atom_shell_offset[partners[k]], bb->nshell, ns1, nfun);
  }
}

// For each row atom or group, evaluates the blocks of all partners first, then decides the kept
// shells. The fitting list of a row shell is a union over its partners, so it is not known until
// the last partner has been scanned.
void intd_walk_three_centre_rows(const Basis* basis, const Basis* fit, const int32_t* owners,
                                 const int32_t* partners, int32_t member_code, double threshold,
                                 void (*visit)(void*, IntdLocalShell&), void* context, int32_t relativistic) {
  const Member member = member_code == 1 ? Member::kGroups : member_code == 2 ? Member::kShellLists
                                                                              : Member::kAtomPairs;
  const int32_t ns1 = basis->nshell, ns2 = fit->nshell, atoms = basis->natom;
  const int64_t nbf = basis->nfunc, nfit = fit->nfunc;
  const int32_t* offs1 = basis->shell_function_offset;
  const int32_t* offs2 = fit->shell_function_offset;

  // int32 scratch: the entry (nA, A, nB, B), fitting and shell flags
  int32_t* entry = mem_take<int32_t>(2 * int64_t{ns1} + 2 * int64_t{ns2} + 2);
  // The entry and its flags share one array. For ns1 = 3, ns2 = 2: nA at 0, A at 1 to 3, nB at 4,
  // B at 5 to 6, fitting flags at 7 to 8, shell flags at 9 to 11, 12 words in total. The first ns1
  // + ns2 + 2 words are the index entry as it is written.
  int32_t* list_a = entry + 1;
  int32_t* list_b = list_a + ns1 + 1;
  int32_t* fit_flags = list_b + ns2;
  int32_t* shell_flags = fit_flags + ns2;
  vec_fill_int(entry, 0, 2 * ns1 + 2 * ns2 + 2);
  const IntdRowScratch sizes = intd_three_centre_scratch(basis, fit, member == Member::kGroups);
  double** partner_at = mem_take<double*>(int64_t{atoms} + 1);
  // Holds the blocks of all partners side by side. Their functions add up to at most nbf as long
  // as no atom occurs twice in a partner row.
  double* work = mem_take(std::max<int64_t>(1, nbf * nfit * sizes.row_functions));
  double* kernel = mem_take(sizes.kernel);
  const IntdFitShellLists lists(fit);
  const StoreFrame frame{basis, fit, &lists, kernel, 1e-3 * threshold, relativistic};

  IntdLocalShell shell;
  shell.basis = basis;
  shell.fit = fit;
  shell.ns1 = ns1;
  shell.entry = entry;
  shell.fit_flags = fit_flags;
  shell.shell_flags = shell_flags;
  shell.partner_blocks = partner_at;
  for (int32_t a = 0; a < atoms; ++a) {
    if (owners[a] != run_state.node) continue;
    const AtomBasis* ba = basis->blocks[a];
    if (ba->nfunc == 0) continue;
    const int32_t* row = partners + int64_t{a} * atoms;
    // The partner row ends at the first negative entry, or after all atoms when there is none.
    int32_t npartners = 0;
    while (npartners < atoms && row[npartners] >= 0) ++npartners;
    shell.partners = row;
    shell.npartners = npartners;
    const int32_t groups = member == Member::kGroups ? ba->lmax + 1 : 1;
    for (int32_t g = 0; g < groups; ++g) {
      const int32_t l0 = member == Member::kGroups ? g : 0, l1 = member == Member::kGroups ? g : ba->lmax;
      // A momentum without shells has no rows, so it produces no blocks and no visit.
      if (member == Member::kGroups && ba->shells_per_l[g] == 0) continue;
      const int32_t row_first = ba->shell_offset[ba->first_shell_of_l[l0]];
      const int32_t rows = ba->shell_offset[ba->first_shell_of_l[l1 + 1]] - row_first;
      double* next = work;
      for (int32_t k = 0; k < npartners; ++k) {
        const int32_t b = row[k];
        partner_at[k] = next;
        partner_block(frame, next, a, b, l0, l1, member);
        next += int64_t{rows} * basis->blocks[b]->nfunc * nfit;
      }
      const int32_t s_first = basis->atom_shell_offset[a] + ba->first_shell_of_l[l0];
      const int32_t s_end = basis->atom_shell_offset[a] + ba->first_shell_of_l[l1 + 1];
      for (int32_t s = s_first; s < s_end; ++s) {
        const int32_t nfun_s = offs1[s + 1] - offs1[s];
        // Row number within the current blocks: the atom offset and the first row of the group are
        // both removed, as the blocks start at row_first.
        const int32_t mu0 = offs1[s] - basis->atom_function_offset[a] - row_first;
        // Flags are only ever set while marking, so they must be cleared for each row shell;
        // otherwise shells kept for the previous one would be carried over.
        vec_fill_int(fit_flags, 0, ns2);
        vec_fill_int(shell_flags, 0, ns1);
        for (int32_t k = 0; k < npartners; ++k) {
          const int32_t b = row[k];
          const AtomBasis* bb = basis->blocks[b];
          intd_mark_significant_shells(partner_at[k] + int64_t{mu0} * bb->nfunc * nfit, fit_flags,
                                       shell_flags + basis->atom_shell_offset[b], offs2, bb->shell_offset, ns2,
                                       bb->nshell, nfun_s, threshold);
        }
        entry[0] = vec_nonzero_indices(shell_flags, list_a, ns1);
        // list_a[ns1] is the nB slot of the entry, directly behind the ns1 slots of A.
        list_a[ns1] = vec_nonzero_indices(fit_flags, list_b, ns2);
        shell.shell = s;
        shell.nfun = nfun_s;
        shell.mu0 = mu0;
        shell.X = vec_sum_segment_lengths(offs1, list_a, entry[0]);
        shell.W = vec_sum_segment_lengths(offs2, list_b, list_a[ns1]);
        // The visit takes place even when no value passed and X and W are 0, so that a visitor can
        // keep one entry per local shell.
        visit(context, shell);
      }
    }
  }
  // entry was taken first, so this also returns the flags, blocks, kernel buffer and fitting lists
  // taken after it.
  mem_release(entry);
}

namespace {

// What the store callback needs from its caller. The two counters point at this node's own entries
// in the count arrays.
struct StoreTarget {
  const char* index;
  const char* values;
  int64_t entry_words;
  double* gather;
  int64_t* integrals;
  int64_t* blocks;
};

// Sizes both records, writes the index head, then lets the walk append one entry per local shell
// and its values. The counts are gathered on the way and summed over the nodes at the end.
void store(const char* values, const char* index, const Basis* basis, const Basis* fit, const int32_t* owners,
           const int32_t* partners, int64_t* integrals, int64_t* blocks, int32_t relativistic, double threshold,
           int32_t member) {
  tim_section("Coulomb-type Integrals", '-');
  const int32_t ns1 = basis->nshell, ns2 = fit->nshell, atoms = basis->natom;
  const int64_t nbf = basis->nfunc, nfit = fit->nfunc;
  int64_t bound = 0;  // stored values can never exceed this
  int64_t nlocal = 0;
  for (int32_t a = 0; a < atoms; ++a) {
    if (owners[a] != run_state.node) continue;
    nlocal += basis->atom_shell_offset[a + 1] - basis->atom_shell_offset[a];
    int64_t partner_functions = 0;
    for (int32_t k = 0; k < atoms; ++k) {
      const int32_t b = partners[int64_t{a} * atoms + k];
      if (b < 0) break;
      partner_functions += basis->blocks[b]->nfunc;
    }
    // Every function pair of the row with its partners times nfit, as if nothing were screened;
    // the record is declared before the walk can tell how much is kept.
    bound += int64_t{basis->blocks[a]->nfunc} * partner_functions * nfit;
  }
  const int64_t entry_words = intd_ri_entry_words(ns1, ns2);
  intd_write_ri_layout(index, basis, fit, owners, 4 * nlocal * entry_words, nullptr);
  rec_allocate(values, 8 * bound);
  // The callback writes with offset -1, which continues from the current position, so the position
  // is put at the start here.
  rec_skip(values, 0, 0);
  const int32_t nodes = run_state.nodes, me = run_state.node;
  for (int32_t k = 0; k < nodes; ++k) integrals[k] = blocks[k] = 0;
  // Room for one row shell, at most 2 lmax + 1 functions, with every partner and fitting function
  // kept.
  double* gather = mem_take(std::max<int64_t>(1, nbf * nfit * (2 * int64_t{basis->lmax} + 1)));
  StoreTarget target{index, values, entry_words, gather, integrals + me, blocks + me};
  intd_walk_three_centre_rows(basis, fit, owners, partners, member, threshold, [](void* c, IntdLocalShell& s) {
    StoreTarget& t = *static_cast<StoreTarget*>(c);
    // Written for empty shells too: entries have a fixed length and are found by the local shell
    // number. The values have no gaps, so their position follows from the sizes of the preceding
    // entries.
    rec_write(t.index, -1, s.entry, 4 * t.entry_words);
    const int64_t size = s.nfun * s.X * s.W;
    if (size > 0) {
      s.gather(t.gather);
      rec_write(t.values, -1, t.gather, 8 * size);
    }
    *t.blocks += int64_t{s.nA()} * s.nB();
    *t.integrals += size;
  }, &target, relativistic);
  // The own count goes into the total slot before the sum. Two nodes with 10 and 4 values hold
  // {10, 0, 10} and {0, 4, 4}, which add up to {10, 4, 14}. This relies on the other entries
  // having been zeroed above.
  integrals[nodes] = integrals[me];
  blocks[nodes] = blocks[me];
  msg_transfer(integrals, nodes + 1, 3, 0, '+');
  msg_transfer(blocks, nodes + 1, 3, 0, '+');
  mem_release(gather);
  tim_section("Coulomb-type Integrals", '+');
}

}  // namespace

// The molecule is read first because both bases are built on it, and because release() returns
// everything through it. Scratch taken later by a caller goes with it as well.
IntdRowRecords::IntdRowRecords(const char* molecule, const char* basis_name, const char* fit_name,
                               const char* owners_name, const char* partners_name) {
  mol = mol_read(1, molecule);
  basis = bas_read(1, basis_name, mol);
  fit = bas_read(1, fit_name, mol);
  const int32_t N = mol->natom;
  // One array for both lists: N owners followed by the N x N partner table, so partners has no
  // release of its own.
  owners = mem_take<int32_t>(int64_t{N} * N + N);
  partners = owners + N;
  if (run_state.master) {
    rec_read(owners_name, 0, owners, 4 * int64_t{N});
    rec_read(partners_name, 0, partners, 4 * int64_t{N} * N);
  }
  msg_transfer(partners, N * N, 1, 0, 'b');
  msg_transfer(owners, N, 1, 0, 'b');
}

void IntdRowRecords::release() const { mem_release(mol); }

// Scans the orbital and fitting atoms for their largest shell groups, so that buffers taken once
// serve the whole walk.
IntdRowScratch intd_three_centre_scratch(const Basis* basis, const Basis* fit, bool groups) {
  int32_t group_max = 0, shells_max = 0;  // largest (2l+1) g_l and g_l of the orbital atoms
  for (int32_t a = 0; a < basis->natom; ++a) {
    const AtomBasis* b = basis->blocks[a];
    for (int32_t l = 0; l <= b->lmax && b->nfunc > 0; ++l) {
      group_max = std::max(group_max, (2 * l + 1) * b->shells_per_l[l]);
      shells_max = std::max(shells_max, b->shells_per_l[l]);
    }
  }
  int32_t fit_shells_max = 0;
  for (int32_t f = 0; f < fit->natom; ++f)
    for (int32_t L = 0; L <= fit->blocks[f]->lmax && fit->blocks[f]->nfunc > 0; ++L)
      fit_shells_max = std::max(fit_shells_max, fit->blocks[f]->shells_per_l[L]);
  // Each factor is its own maximum, so the product covers every triple even if no single one
  // reaches it. With orbital lmax 1, fitting lmax 2, at most 3 orbital and 4 fitting shells per
  // group: 3 * 3 * 5 * 3 * 3 * 4 = 1620 doubles.
  const int64_t kernel = int64_t{2 * basis->lmax + 1} * (2 * basis->lmax + 1) * (2 * fit->lmax + 1) * shells_max *
                         shells_max * fit_shells_max;
  return {groups ? group_max : basis->max_atom_functions, std::max<int64_t>(1, kernel)};
}

// The table is taken before the counts and the lists, which is what lets a release of the table
// return them all. Entries of atoms without functions are not filled, so users must skip those
// atoms.
IntdFitShellLists::IntdFitShellLists(const Basis* fit) : table_stride(fit->lmax + 2), count_stride(fit->lmax + 1) {
  table = mem_take<PrimitivePair*>(static_cast<int64_t>(fit->natom) * table_stride);
  counts = mem_take<int32_t>(static_cast<int64_t>(fit->natom) * count_stride);
  for (int32_t f = 0; f < fit->natom; ++f) {
    const AtomBasis* b = fit->blocks[f];
    if (b->nfunc == 0) continue;
    eri_fit_atom_shell_lists(lists(f), counts_of(f), b, fit->xyz + 3 * f, 1);
    // Works on the primitive lists and counts made by the call before it, so the order of the two
    // is fixed.
    eri_fit_atom_hermite(lists(f), counts_of(f), b, fit->xyz + 3 * f);
  }
}

// Walks the result in storage order and copies the chosen part of each triple that passes. Values
// are assigned, not added, and a skipped triple leaves its target unchanged.
void intd_place_shell_triple_part(double* dense, const double* result, int32_t parts, int32_t part,
                                  int64_t outer_stride, int64_t inner_stride, int32_t first_fit, int32_t first_outer,
                                  int32_t first_inner, int32_t cp, int32_t co, int32_t ci, int32_t np, int32_t no,
                                  int32_t ni, double threshold) {
  const int64_t o = static_cast<int64_t>(cp) * co * ci;
  const double* block = result;
  for (int32_t ko = 0; ko < no; ++ko)
    for (int32_t ki = 0; ki < ni; ++ki)
      for (int32_t kp = 0; kp < np; ++kp, block += parts * o) {
        // The test covers all parts, so calls for different parts of one result keep the same
        // triples. The step to the next block is in the loop header and is taken for skipped
        // triples too.
        if (!(vec_max_abs(block, parts * o) > threshold)) continue;
        const double* source = block + part * o;
        double* base = dense + first_fit + static_cast<int64_t>(kp) * cp;
        for (int32_t jo = 0; jo < co; ++jo)
          for (int32_t ji = 0; ji < ci; ++ji) {
            // With first_fit 2, cp 3, kp 1 the base is 5. Outer function 0 + 1 * 3 + 2 = 5 at
            // stride 60 and inner function 4 at stride 10 give 5 + 300 + 40 = 345 for the first
            // fitting component.
            double* d = base + (first_outer + int64_t{ko} * co + jo) * outer_stride +
                        (first_inner + int64_t{ki} * ci + ji) * inner_stride;
            const double* s = source + (static_cast<int64_t>(jo) * ci + ji) * cp;
            for (int32_t q = 0; q < cp; ++q) d[q] = s[q];
          }
      }
}

void intd_scatter_screened_triples(double* dense, const double* result, int32_t nfit, int32_t nfun_partner,
                                   int32_t /*nfun_row*/, int32_t first_fit, int32_t first_partner,
                                   int32_t first_row, int32_t fit_components, int32_t partner_components,
                                   int32_t row_components, int32_t fit_shells, int32_t partner_shells,
                                   int32_t row_shells, double threshold) {
  // A result with one part, the row shell outside and the partner shell inside, maps onto the
  // general mover with the row stride as the outer one.
  intd_place_shell_triple_part(dense, result, 1, 0, int64_t{nfun_partner} * nfit, nfit, first_fit, first_row,
                               first_partner, fit_components, row_components, partner_components, fit_shells,
                               row_shells, partner_shells, threshold);
}

// Flags are set and not cleared here, so calls for several partners can build up one fitting list
// while each marks its own partner shells.
void intd_mark_significant_shells(const double* rows, int32_t* fit_flags, int32_t* partner_flags,
                                  const int32_t* fit_offsets, const int32_t* partner_offsets, int32_t ns2,
                                  int32_t partner_shells, int32_t nfun_s, double threshold) {
  const int64_t nfit = fit_offsets[ns2], nfun_b = partner_offsets[partner_shells];
  for (int32_t m = 0; m < nfun_s; ++m)
    for (int32_t t = 0; t < partner_shells; ++t)
      for (int32_t n = partner_offsets[t]; n < partner_offsets[t + 1]; ++n) {
        const double* r = rows + (m * nfun_b + n) * nfit;
        for (int32_t q = 0; q < ns2; ++q) {
          // Skipped only when both flags are set, since then the values can change nothing. A
          // fitting shell already kept through another partner must still be tested, or this
          // partner shell could be missed.
          if (fit_flags[q] && partner_flags[t]) continue;
          const int32_t p0 = fit_offsets[q];
          if (vec_max_abs(r + p0, fit_offsets[q + 1] - p0) > threshold) fit_flags[q] = partner_flags[t] = 1;
        }
      }
}

void intd_gather_significant_block(double* gather, const double* rows, const int32_t* fit_flags,
                                   const int32_t* shell_flags, const int32_t* fit_offsets,
                                   const int32_t* shell_offsets, int32_t ns2, int32_t first_shell, int32_t shells,
                                   int32_t ns1, int32_t nfun_s) {
  // X and before run over the whole basis, because the row length and the first column depend on
  // shells of other partners. With shell offsets {0, 1, 4, 5}, flags {1, 0, 1} and first_shell 2,
  // X is 2 and before is 1.
  int64_t X = 0, W = 0, before = 0;
  for (int32_t t = 0; t < ns1; ++t)
    if (shell_flags[t]) {
      X += shell_offsets[t + 1] - shell_offsets[t];
      if (t < first_shell) before += shell_offsets[t + 1] - shell_offsets[t];
    }
  for (int32_t q = 0; q < ns2; ++q)
    if (fit_flags[q]) W += fit_offsets[q + 1] - fit_offsets[q];
  const int64_t nfit = fit_offsets[ns2];
  const int32_t f0 = shell_offsets[first_shell];
  const int64_t nfun_b = shell_offsets[first_shell + shells] - f0;
  for (int32_t m = 0; m < nfun_s; ++m) {
    int64_t nu = before;
    for (int32_t t = first_shell; t < first_shell + shells; ++t) {
      if (!shell_flags[t]) continue;
      for (int32_t n = shell_offsets[t]; n < shell_offsets[t + 1]; ++n, ++nu) {
        const double* src = rows + (m * nfun_b + (n - f0)) * nfit;
        // Continuing that example with W = 3, row m = 1 starts at (1 * 2 + 1) * 3 = 9. dst then
        // moves by kept lengths only, which closes the gaps left by dropped fitting shells.
        double* dst = gather + (m * X + nu) * W;
        for (int32_t q = 0; q < ns2; ++q) {
          if (!fit_flags[q]) continue;
          const int32_t p0 = fit_offsets[q], len = fit_offsets[q + 1] - p0;
          std::memcpy(dst, src + p0, len * sizeof(double));
          dst += len;
        }
      }
    }
  }
}

// Holds whole atom rows and keeps the lists of all shell-group pairs of an atom pair in memory
// together.
void intd_three_centre_store(const char* values, const char* index, const Basis* basis, const Basis* fit,
                             const int32_t* owners, const int32_t* partners, int64_t* integrals, int64_t* blocks,
                             int32_t relativistic, double threshold) {
  store(values, index, basis, fit, owners, partners, integrals, blocks, relativistic, threshold, 0);
}

// Holds the rows of one angular momentum at a time. Shells are still visited in local order, since
// the shells of an atom are grouped by increasing momentum.
void intd_three_centre_store_direct(const char* values, const char* index, const Basis* basis, const Basis* fit,
                                    const int32_t* owners, const int32_t* partners, int64_t* integrals,
                                    int64_t* blocks, int32_t relativistic, double threshold) {
  store(values, index, basis, fit, owners, partners, integrals, blocks, relativistic, threshold, 1);
}

// Holds whole atom rows like member 0, but keeps the pair list of just one shell-group pair at a
// time.
void intd_three_centre_store_shell_lists(const char* values, const char* index, const Basis* basis,
                                         const Basis* fit, const int32_t* owners, const int32_t* partners,
                                         int64_t* integrals, int64_t* blocks, int32_t relativistic,
                                         double threshold) {
  store(values, index, basis, fit, owners, partners, integrals, blocks, relativistic, threshold, 2);
}

}  // namespace kelvane
