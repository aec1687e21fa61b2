// Stored three-centre integrals (P|mn) of the fitted Coulomb method,
// distributed over the nodes by atom rows ("Kpr"), and the blocks movers
// beneath them.
//
// Index record (one per node), int32 throughout: the RiLayout head
//   ns1, ns2, offs1 (ns1 + 1: first function of every orbital shell, then
//   nbf), offs2 (ns2 + 1, likewise for the fitting basis, ending in nfit),
//   nlocal, the local shells (ns1 slots, the first nlocal used),
// then one entry of ns1 + ns2 + 2 int32 per local shell in local order:
//   nA, A (ns1 slots: the kept partner shells, increasing), nB, B (ns2
//   slots: the kept fitting shells, increasing).
// Values record (one per node): per local shell, nfun(s) x X x W doubles,
// element (mu, nu', P') at (mu X + nu') W + P', X and W the function counts
// of the shells of A and B. Blocks follow each other with no gap.
//
// Local shells: the shells of the atoms whose owner is this node, atom after
// atom. A partner shell t is kept for local shell s when any |(P|mn)|, m in
// s, n in t, exceeds the threshold; a fitting shell when any value of the
// local shell's rows over all partners does. Each shell pair is decided from
// bitwise identical values in both orders (the atom pair is always evaluated
// with the lower atom as the first centre, an atom with itself symmetrised),
// so the partner relation is mutual, also across nodes.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;
struct Molecule;
struct PrimitivePair;

// The Molecule and both basis images (broadcast), and the owners ("Kpr",
// N int32) and partner lists ("Krr", N x N int32) read by the master and
// broadcast; release() returns them and everything taken after them.
struct IntdRowRecords {
  Molecule* mol;
  Basis* basis;
  Basis* fit;
  int32_t* owners;
  int32_t* partners;
  IntdRowRecords(const char* molecule, const char* basis_name, const char* fit_name, const char* owners_name,
                 const char* partners_name);
  void release() const;
};

// Scratch sizes of a walk over atom rows: the row functions of one partner
// block (the largest atom, or with groups the largest (2l+1) g_l) and the
// doubles of one kernel result of the largest shell-group triple.
struct IntdRowScratch {
  int64_t row_functions;
  int64_t kernel;
};
IntdRowScratch intd_three_centre_scratch(const Basis* basis, const Basis* fit, bool groups);

// The per-L one-centre lists (with Hermite blocks) of every fitting atom,
// built once; released with everything taken after them by
// mem_release(table).
struct IntdFitShellLists {
  PrimitivePair** table = nullptr;
  int32_t* counts = nullptr;
  int32_t table_stride = 0, count_stride = 0;
  explicit IntdFitShellLists(const Basis* fit);
  PrimitivePair** lists(int32_t f) const { return table + static_cast<int64_t>(f) * table_stride; }
  int32_t* counts_of(int32_t f) const { return counts + static_cast<int64_t>(f) * count_stride; }
};

// int32 words of the RiLayout head.
inline int64_t intd_ri_layout_words(int32_t ns1, int32_t ns2) { return 2 * int64_t{ns1} + ns2 + 5; }
// int32 words of one index entry.
inline int64_t intd_ri_entry_words(int32_t ns1, int32_t ns2) { return int64_t{ns1} + ns2 + 2; }

// All nodes call together. owners: "Kpr" (atoms int32, -1 for none);
// partners: "Krr" (atoms x atoms, row a the partner atoms of a increasing,
// ended by -1 when shorter). integrals, blocks: the NodeIntegralCounts arrays
// (nodes + 1 entries each); on return entry k holds node k's stored values
// and (partner shell list x fitting shell list) blocks and the last entry
// their total, on the master (other nodes: their own entry and the last).
// relativistic != 0: the scalar-relativistic integrals (two-product pair data,
// cA cB (P|ab) + c'A c'B / 4 (P| grad a . grad b)). threshold t:
// the pair lists, kernels and block screening use 0.001 t, the kept shells t.
// The values record is declared from the function pairs of every row's
// partner atoms times nfit, a bound the stored values can never pass.
void intd_three_centre_store(const char* values, const char* index, const Basis* basis, const Basis* fit,
                             const int32_t* owners, const int32_t* partners, int64_t* integrals, int64_t* blocks,
                             int32_t relativistic, double threshold);
// The same records, evaluated by angular-momentum groups of the row atoms
// with one shell-pair list per (partner l', row l): a smaller working block.
void intd_three_centre_store_direct(const char* values, const char* index, const Basis* basis, const Basis* fit,
                                    const int32_t* owners, const int32_t* partners, int64_t* integrals,
                                    int64_t* blocks, int32_t relativistic, double threshold);
// The same records: whole atom rows filled from per-(l', l) shell-pair lists.
void intd_three_centre_store_shell_lists(const char* values, const char* index, const Basis* basis,
                                         const Basis* fit, const int32_t* owners, const int32_t* partners,
                                         int64_t* integrals, int64_t* blocks, int32_t relativistic,
                                         double threshold);

// ---- the walk shared with the half-transformed records ----------------------

// Writes the RiLayout head of this node (the local shells of the atoms it
// owns) at the start of `record`, declared with the head plus extra_bytes.
// Returns nlocal; *local_functions (when asked) = the local shells' functions.
int32_t intd_write_ri_layout(const char* record, const Basis* basis, const Basis* fit, const int32_t* owners,
                             int64_t extra_bytes, int64_t* local_functions);

// One local shell of the walk: its index entry (nA, A, nB, B with the flags
// they came from) and the partner blocks of its row atom.
struct IntdLocalShell {
  const Basis* basis;
  const Basis* fit;
  int32_t shell, nfun, mu0;  // mu0: first row of the shell in the partner blocks
  int64_t X, W;              // functions of the shells of A and of B
  int32_t ns1;
  int32_t* entry;            // nA, A (ns1 slots), nB, B (ns2 slots)
  int32_t* fit_flags;        // ns2: the fitting shells of B
  int32_t* shell_flags;      // ns1: the partner shells of A
  const int32_t* partners;   // the partner atoms of the row
  int32_t npartners;
  double** partner_blocks;
  int32_t nA() const { return entry[0]; }
  int32_t nB() const { return entry[1 + ns1]; }
  const int32_t* list_a() const { return entry + 1; }
  const int32_t* list_b() const { return entry + 2 + ns1; }
  // out (nfun x X x W) = the rectangle of the flagged shells: (mu X + nu') W + P'.
  void gather(double* out) const;
};

// Evaluates the atom rows that this node owns (member 0: whole atoms from
// atom-pair lists, 1: angular-momentum groups, 2: whole atoms from
// shell-pair lists), decides the kept shells of every local shell in local
// order and calls visit(context, shell) for each.
void intd_walk_three_centre_rows(const Basis* basis, const Basis* fit, const int32_t* owners,
                                 const int32_t* partners, int32_t member, double threshold,
                                 void (*visit)(void*, IntdLocalShell&), void* context, int32_t relativistic = 0);

// ---- block movers --------------------------------------------------------

// Walks a kernel result as shell-triple blocks (row shell, partner shell,
// fitting shell; fitting fastest), each (2l+1) x (2l'+1) x (2L+1) ordered
// row component, partner component, fitting component; a block whose largest
// magnitude exceeds the threshold is copied into the dense array at
// (row function nfun_partner + partner function) nfit + fitting function.
// nfun_row is not read.
void intd_scatter_screened_triples(double* dense, const double* result, int32_t nfit, int32_t nfun_partner,
                                   int32_t nfun_row, int32_t first_fit, int32_t first_partner, int32_t first_row,
                                   int32_t fit_components, int32_t partner_components, int32_t row_components,
                                   int32_t fit_shells, int32_t partner_shells, int32_t row_shells, double threshold);

// The general mover beneath it: a kernel result of `parts` parts per shell
// triple (outer shell, inner shell, fitting shell; fitting fastest), each
// part cp x co x ci components (outer, inner, fitting fastest); part `part`
// of every triple whose largest magnitude over all its parts exceeds the
// threshold goes to dense[first_fit + P + (outer function) outer_stride +
// (inner function) inner_stride].
void intd_place_shell_triple_part(double* dense, const double* result, int32_t parts, int32_t part,
                                  int64_t outer_stride, int64_t inner_stride, int32_t first_fit, int32_t first_outer,
                                  int32_t first_inner, int32_t cp, int32_t co, int32_t ci, int32_t np, int32_t no,
                                  int32_t ni, double threshold);

// rows: nfun_s x nfun(partner) rows of ns2-shell fitting values (row length
// fit_offsets[ns2]). Sets the flag of the fitting shell and of the partner
// shell (numbered within the partner, offsets partner_offsets[0 .. shells])
// of every value of magnitude strictly above the threshold.
void intd_mark_significant_shells(const double* rows, int32_t* fit_flags, int32_t* partner_flags,
                                  const int32_t* fit_offsets, const int32_t* partner_offsets, int32_t ns2,
                                  int32_t partner_shells, int32_t nfun_s, double threshold);

// Copies, for every function mu of the local shell, the values of the flagged
// shells of one partner (its shells first_shell .. first_shell + shells - 1
// of the basis) times the flagged fitting shells into the gather block at
// (mu X + nu') W + P'; X, W: the flagged function counts over the whole basis.
void intd_gather_significant_block(double* gather, const double* rows, const int32_t* fit_flags,
                                   const int32_t* shell_flags, const int32_t* fit_offsets,
                                   const int32_t* shell_offsets, int32_t ns2, int32_t first_shell, int32_t shells,
                                   int32_t ns1, int32_t nfun_s);

}  // namespace kelvane
