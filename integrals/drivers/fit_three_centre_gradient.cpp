/*
 * Adds the derivatives of three-centre integrals, contracted with weights from a record, to a 3N
 * gradient. gradient_frame walks the atoms this node owns, cuts them into row groups and has a
 * callback unpack each group's weights into one dense block per partner atom; contract_partner
 * then builds the derivative pair data and contract_group contracts them over the fitting atoms.
 * The callback is fill_stored for full weights and fill_half for half-transformed ones. Both read
 * their records forwards, so the groups must come in the order in which the record was written.
 * The nodes' sums end on the master.
 */
#include "integrals/drivers/fit_three_centre_gradient.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "integrals/drivers/fit_pair_local.h"
#include "integrals/drivers/fit_stored_coulomb.h"
#include "integrals/drivers/fit_three_centre_store.h"
#include "integrals/two_electron/fit_one_centre.h"
#include "integrals/two_electron/four_component.h"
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

// Sets the size of a row group and the way pair lists are built. kAtomPairs takes the whole row
// atom at once and one table of lists per atom pair. kGroups takes one angular momentum of the row
// atom at a time, which needs fewer rows per block. kShellLists takes the whole atom but builds
// and frees one list per pair of angular momenta.
enum class Member { kAtomPairs, kGroups, kShellLists };

struct GradientFrame {
  const Basis* basis;
  const Basis* fit;
  const IntdFitShellLists* lists;
  double* triple;  // gathered weights of one shell-group triple
  double* G;       // 3N
  // Cut handed to the pair lists and the kernel, a thousandth of integral_cut: 1e-10 gives 1e-13.
  double low;
  int32_t relativistic;  // non-zero: scalar-relativistic pair data and kernel
};

// Contracts the weights of one partner block (row atom a, functions of the
// row range from row_first, partner b) with the derivatives of the triples
// of one shell-pair group (l' on b = first centre, l on a) and every fitting
// atom, and adds them to the gradient of b, a and the fitting atom.
void contract_group(const GradientFrame& c, const double* block, int32_t a, int32_t b, int32_t row_first,
                    const PrimitivePair* pairs, int32_t npairs, int32_t lp, int32_t lr) {
  const Basis* fit = c.fit;
  const AtomBasis* ba = c.basis->blocks[a];
  const AtomBasis* bb = c.basis->blocks[b];
  int fa, ga, fb, gb;
  eri_shell_group(ba, lr, &fa, &ga);
  eri_shell_group(bb, lp, &fb, &gb);
  const int32_t nfit = fit->nfunc;
  for (int32_t f = 0; f < fit->natom; ++f) {
    const AtomBasis* bf = fit->blocks[f];
    if (bf->nfunc == 0) continue;
    double sums[6] = {0, 0, 0, 0, 0, 0};
    for (int32_t L = 0; L <= bf->lmax; ++L) {
      int fL, gL;
      eri_shell_group(bf, L, &fL, &gL);
      if (gL == 0) continue;
      // A block holds only the rows of the current group, so the atom-relative offset of the row
      // shells is reduced by row_first. The partner and fitting offsets need no shift, since the
      // block spans all functions of the partner atom and of the fitting basis.
      intd_gather_shell_triple_weights(block, c.triple, nfit, bb->nfunc, ba->nfunc,
                                       fit->atom_function_offset[f] + bf->shell_offset[fL], bb->shell_offset[fb],
                                       ba->shell_offset[fa] - row_first, 2 * L + 1, 2 * lp + 1, 2 * lr + 1, gL, gb,
                                       ga);
      auto kernel = c.relativistic ? eri_three_centre_shell_triple_deriv_dirac : eri_three_centre_shell_triple_deriv;
      kernel(c.triple, sums, c.lists->lists(f)[L], pairs, bf, bb, ba, c.lists->counts_of(f)[L], npairs, L, lp, lr,
             c.low);
    }
    for (int32_t x = 0; x < 3; ++x) {
      c.G[3 * b + x] += sums[x];
      c.G[3 * a + x] += sums[3 + x];
      // Moving all three centres together leaves an integral unchanged, so the fitting atom takes
      // minus the sum of the other two: 0.5 on b and 0.2 on a give -0.7 here. If a, b and f are
      // the same atom, the three updates cancel.
      c.G[3 * f + x] -= sums[x] + sums[3 + x];
    }
  }
}

// The contraction of one partner block over the angular momenta l0 .. l1 of
// the row atom.
void contract_partner(const GradientFrame& c, const double* block, int32_t a, int32_t b, int32_t l0, int32_t l1,
                      Member member) {
  const Basis* basis = c.basis;
  const AtomBasis* ba = basis->blocks[a];
  const AtomBasis* bb = basis->blocks[b];
  const double* xa = basis->xyz + 3 * a;
  const double* xb = basis->xyz + 3 * b;
  const int32_t row_first = ba->shell_offset[ba->first_shell_of_l[l0]];
  // derivative pair data: value and 6 derivatives, or for the relativistic
  // integrals the two products with their 12 derivatives
  const int32_t extra = c.relativistic ? 3 : 1, sets = c.relativistic ? 14 : 7;
  if (member == Member::kAtomPairs) {
    // The slot is lr * 10 + lp, for example 21 for lr = 2 and lp = 1, so the angular momenta on
    // both atoms must stay below 10.
    PrimitivePair* table[100];
    int32_t counts[100];
    eri_atom_shell_pair_primitives(table, counts, bb, ba, xb, xa, extra, sets, c.low);
    if (table[0] == nullptr) return;
    if (c.relativistic) eri_atom_shell_pair_hermite_deriv_dirac(table, counts, bb, ba, xb, xa);
    else eri_atom_shell_pair_hermite_deriv(table, counts, bb, ba, xb, xa);
    for (int32_t lr = l0; lr <= l1; ++lr)
      for (int32_t lp = 0; lp <= bb->lmax; ++lp)
        if (ba->shells_per_l[lr] > 0 && bb->shells_per_l[lp] > 0 && counts[lr * 10 + lp] > 0)
          contract_group(c, block, a, b, row_first, table[lr * 10 + lp], counts[lr * 10 + lp], lp, lr);
    mem_release(table[0]);
    return;
  }
  for (int32_t lr = l0; lr <= l1; ++lr) {
    if (ba->shells_per_l[lr] == 0) continue;
    for (int32_t lp = 0; lp <= bb->lmax; ++lp) {
      if (bb->shells_per_l[lp] == 0) continue;
      PrimitivePair* list = nullptr;
      int32_t count = 0;
      eri_shell_pair_primitives(&list, &count, bb, ba, xb, xa, lp, lr, extra, sets, c.low);
      if (list == nullptr) continue;
      if (count > 0) {
        if (c.relativistic) eri_shell_pair_hermite_deriv_dirac(list, bb, ba, xb, xa, count, lp, lr);
        else eri_shell_pair_hermite_deriv(list, bb, ba, xb, xa, count, lp, lr);
        contract_group(c, block, a, b, row_first, list, count, lp, lr);
      }
      // A list can be non-null with count 0, so the release stands outside the test on count.
      mem_release(list);
    }
  }
}

// One row group as the weights see it: the partner blocks (zeroed) of the
// atom row, with the rows of the group's shells.
struct RowGroup {
  const Basis* basis;
  const Basis* fit;
  // s_first and s_end number shells in the whole basis, while row_first is a function offset
  // inside the atom: row mu of a block is function row_first + mu of that atom.
  int32_t atom, s_first, s_end, row_first;
  const int32_t* partners;
  int32_t npartners;
  // Element (mu, nu, P) of the block of partner b lies at (mu * nfunc_b + nu) * nfit + P, with nu
  // counted inside atom b and P over the whole fitting basis.
  double** block_of;  // per atom, null for a non-partner
};
using FillWeights = void (*)(void*, const RowGroup&);

// The frame shared by the gradient of stored and of half-transformed terms:
// for every owned row group, fill(context, group) unpacks its weights into
// the partner blocks, which are then contracted with the derivative
// integrals; the 3N array of every node is summed onto the master.
void gradient_frame(const Basis* basis, const Basis* fit, double* gradient, const int32_t* owners,
                    const int32_t* partners, int32_t relativistic, double integral_cut, Member member,
                    FillWeights fill, void* context) {
  tim_section("Coulomb-type Gradient", '-');
  const int32_t atoms = basis->natom;
  const int64_t nbf = basis->nfunc, nfit = fit->nfunc;
  double* G = gradient;
  double* own = nullptr;
  if (!run_state.master) {
    // The master adds straight into the caller's array, so earlier contributions there are kept.
    // The other nodes need an array of their own that starts at zero, or its old contents would
    // enter the sum; they never touch the caller's pointer, which may be null there.
    own = G = mem_take(3 * int64_t{atoms});
    vec_fill(G, 0.0, 3 * int64_t{atoms});
  }
  double** block_of = mem_take<double*>(int64_t{atoms} + 1);
  const IntdRowScratch sizes = intd_three_centre_scratch(basis, fit, member == Member::kGroups);
  // The partner blocks are laid end to end in this array. Their partner functions add up to at
  // most nbf as long as no atom is listed twice in a row of partners.
  double* work = mem_take(std::max<int64_t>(1, nbf * nfit * sizes.row_functions));
  double* triple = mem_take(sizes.kernel);
  const IntdFitShellLists lists(fit);
  const GradientFrame frame{basis, fit, &lists, triple, G, 1e-3 * integral_cut, relativistic};
  RowGroup group{basis, fit, 0, 0, 0, 0, nullptr, 0, block_of};
  for (int32_t a = 0; a < atoms; ++a) {
    if (owners[a] != run_state.node) continue;
    const AtomBasis* ba = basis->blocks[a];
    if (ba->nfunc == 0) continue;
    // Row a of an atoms x atoms table. A negative entry ends the list; a full row has none, which
    // is why the scan tests the bound first.
    const int32_t* row = partners + int64_t{a} * atoms;
    int32_t npartners = 0;
    while (npartners < atoms && row[npartners] >= 0) ++npartners;
    const int32_t groups = member == Member::kGroups ? ba->lmax + 1 : 1;
    for (int32_t g = 0; g < groups; ++g) {
      const int32_t l0 = member == Member::kGroups ? g : 0, l1 = member == Member::kGroups ? g : ba->lmax;
      if (member == Member::kGroups && ba->shells_per_l[g] == 0) continue;
      const int32_t row_first = ba->shell_offset[ba->first_shell_of_l[l0]];
      const int32_t rows = ba->shell_offset[ba->first_shell_of_l[l1 + 1]] - row_first;
      for (int32_t k = 0; k <= atoms; ++k) block_of[k] = nullptr;
      double* next = work;
      for (int32_t k = 0; k < npartners; ++k) {
        const int64_t size = int64_t{rows} * basis->blocks[row[k]]->nfunc * nfit;
        block_of[row[k]] = next;
        // The fill functions copy only the fitting shells kept in the record, so every place they
        // pass over must already be zero.
        vec_fill(next, 0.0, size);
        next += size;
      }
      group.atom = a;
      group.s_first = basis->atom_shell_offset[a] + ba->first_shell_of_l[l0];
      group.s_end = basis->atom_shell_offset[a] + ba->first_shell_of_l[l1 + 1];
      group.row_first = row_first;
      group.partners = row;
      group.npartners = npartners;
      // This call is made even for a row without partners, because the callback also moves the
      // records past the entries of this group; leaving it out would misalign every later read.
      fill(context, group);
      for (int32_t k = 0; k < npartners; ++k) contract_partner(frame, block_of[row[k]], a, row[k], l0, l1, member);
    }
  }
  mem_release(block_of);
  msg_transfer(G, 3 * atoms, 2, 0, '+');
  if (own) mem_release(own);
  tim_section("Coulomb-type Gradient", '+');
}

// The weights of the stored layout: index entries and weight blocks.
struct StoredWeights {
  const char* weights;
  const char* index;
  int32_t* entry;
  int32_t* shell_atom;
  double* read;
};

// Reads one index entry and one weight block per shell, then spreads the block, which is dense
// over the kept functions only (nfun_s x X x W), into partner blocks that run over all nfit
// functions. block_of is used without a null test, so every shell in list_a must lie on a partner
// atom of this row.
void fill_stored(void* context, const RowGroup& g) {
  const StoredWeights& c = *static_cast<const StoredWeights*>(context);
  const Basis* basis = g.basis;
  const int32_t ns1 = basis->nshell, ns2 = g.fit->nshell;
  const int64_t nfit = g.fit->nfunc;
  const int32_t* offs1 = basis->shell_function_offset;
  const int32_t* offs2 = g.fit->shell_function_offset;
  const int32_t* list_a = c.entry + 1;
  const int32_t* list_b = list_a + ns1 + 1;
  for (int32_t s = g.s_first; s < g.s_end; ++s) {
    rec_read(c.index, -1, c.entry, 4 * intd_ri_entry_words(ns1, ns2));
    const int32_t nA = c.entry[0], nB = list_a[ns1];
    const int64_t X = vec_sum_segment_lengths(offs1, list_a, nA);
    const int64_t W = vec_sum_segment_lengths(offs2, list_b, nB);
    const int32_t nfun_s = offs1[s + 1] - offs1[s];
    // Row of the shell's first function inside the block: with offs1[s] = 23, an atom that starts
    // at function 20 and row_first = 1, it is 2.
    const int32_t mu0 = offs1[s] - basis->atom_function_offset[g.atom] - g.row_first;
    rec_read(c.weights, -1, c.read, 8 * nfun_s * X * W);
    for (int32_t m = 0; m < nfun_s; ++m) {
      int64_t nu = 0;
      for (int32_t k = 0; k < nA; ++k) {
        const int32_t t = list_a[k], b = c.shell_atom[t];
        const int32_t nfun_b = basis->blocks[b]->nfunc, first_b = basis->atom_function_offset[b];
        for (int32_t n = offs1[t]; n < offs1[t + 1]; ++n, ++nu) {
          const double* src = c.read + (m * X + nu) * W;
          double* dst = g.block_of[b] + (int64_t{mu0 + m} * nfun_b + (n - first_b)) * nfit;
          // src is packed while dst has gaps: with kept fitting shells at functions 0..2 and 7..9,
          // source elements 3..5 land at 7..9, and 3..6 of the destination stay zero.
          for (int32_t q = 0; q < nB; ++q) {
            const int32_t p0 = offs2[list_b[q]], len = offs2[list_b[q] + 1] - p0;
            std::memcpy(dst + p0, src, len * sizeof(double));
            src += len;
          }
        }
      }
    }
  }
}

void gradient(const char* weights, const char* index, const Basis* basis, const Basis* fit, double* G,
              const int32_t* owners, const int32_t* partners, int32_t relativistic, double integral_cut,
              Member member) {
  const int32_t ns1 = basis->nshell, ns2 = fit->nshell;
  int32_t* entry = mem_take<int32_t>(2 * int64_t{ns1} + ns2 + 2);
  int32_t* shell_atom = entry + ns1 + ns2 + 2;
  for (int32_t a = 0; a < basis->natom; ++a)
    for (int32_t s = basis->atom_shell_offset[a]; s < basis->atom_shell_offset[a + 1]; ++s) shell_atom[s] = a;
  double* read = mem_take(std::max<int64_t>(1, int64_t{basis->nfunc} * fit->nfunc * (2 * basis->lmax + 1)));
  // Places the index record at its first entry, past the head, and the weights record at its
  // start. This has to come before gradient_frame, since fill_stored only reads onwards from the
  // current positions.
  rec_skip(index, 0, 4 * intd_ri_layout_words(ns1, ns2));
  rec_skip(weights, 0, 0);
  StoredWeights c{weights, index, entry, shell_atom, read};
  gradient_frame(basis, fit, G, owners, partners, relativistic, integral_cut, member, fill_stored, &c);
  mem_release(entry);
}

// The weights of a half-transformed record: W(mu, nu, P) = sum over i of
// H(mu, i, P) C_i(nu) for every function nu of the partner atoms.
struct HalfWeights {
  const char* record;
  int32_t b;
  const double* vectors;  // b x nbf
  int32_t* list;          // nB, B
  double* H;              // b x nfit
  double* row;            // nfit
};

// Back-transforms one function mu at a time. The record gives a list of fitting shells per shell,
// then a b x W matrix H per function mu of that shell. For each partner function nu the sum over i
// of C_i(nu) H(i, q) is formed over the W kept functions and then spread over the nfit places.
void fill_half(void* context, const RowGroup& g) {
  const HalfWeights& c = *static_cast<const HalfWeights*>(context);
  const Basis* basis = g.basis;
  const int32_t ns2 = g.fit->nshell;
  const int64_t nfit = g.fit->nfunc, nbf = basis->nfunc;
  const int32_t* offs1 = basis->shell_function_offset;
  const int32_t* offs2 = g.fit->shell_function_offset;
  for (int32_t s = g.s_first; s < g.s_end; ++s) {
    rec_read(c.record, -1, c.list, 4 * (int64_t{ns2} + 1));
    const int32_t nB = c.list[0];
    const int64_t W = vec_sum_segment_lengths(offs2, c.list + 1, nB);
    const int32_t nfun_s = offs1[s + 1] - offs1[s];
    const int32_t mu0 = offs1[s] - basis->atom_function_offset[g.atom] - g.row_first;
    for (int32_t m = 0; m < nfun_s; ++m) {
      rec_read(c.record, -1, c.H, 8 * c.b * W);
      if (W == 0) continue;
      for (int32_t k = 0; k < g.npartners; ++k) {
        const int32_t p = g.partners[k];
        const int32_t nfun_p = basis->blocks[p]->nfunc, first_p = basis->atom_function_offset[p];
        for (int32_t n = 0; n < nfun_p; ++n) {
          vec_fill(c.row, 0.0, W);
          for (int32_t i = 0; i < c.b; ++i) {
            const double y = c.vectors[i * nbf + first_p + n];
            const double* h = c.H + i * W;
            for (int64_t q = 0; q < W; ++q) c.row[q] += y * h[q];
          }
          double* dst = g.block_of[p] + (int64_t{mu0 + m} * nfun_p + n) * nfit;
          const double* src = c.row;
          for (int32_t q = 0; q < nB; ++q) {
            const int32_t p0 = offs2[c.list[1 + q]], len = offs2[c.list[1 + q] + 1] - p0;
            std::memcpy(dst + p0, src, len * sizeof(double));
            src += len;
          }
        }
      }
    }
  }
}

}  // namespace

// Reorders weights for the kernel: shell loops outside, components inside, the fitting component
// fastest. Shells of one angular momentum must be adjacent, because shell k is looked up at first
// + k * components. One s row shell, one p partner shell and two p fitting shells give 18 values;
// the one with kf = 1, jp = 2, i = 0 is out[1 * 9 + 2 * 3] = out[15], taken from fitting function
// first_fit + 3.
void intd_gather_shell_triple_weights(const double* weights, double* out, int32_t nfit, int32_t nfun_partner,
                                      int32_t /*nfun_row*/, int32_t first_fit, int32_t first_partner,
                                      int32_t first_row, int32_t fit_components, int32_t partner_components,
                                      int32_t row_components, int32_t fit_shells, int32_t partner_shells,
                                      int32_t row_shells) {
  for (int32_t kr = 0; kr < row_shells; ++kr)
    for (int32_t kp = 0; kp < partner_shells; ++kp)
      for (int32_t kf = 0; kf < fit_shells; ++kf)
        for (int32_t jr = 0; jr < row_components; ++jr)
          for (int32_t jp = 0; jp < partner_components; ++jp) {
            const int64_t r = first_row + int64_t{kr} * row_components + jr;
            const int64_t c = first_partner + int64_t{kp} * partner_components + jp;
            const double* src = weights + (r * nfun_partner + c) * nfit + first_fit + int64_t{kf} * fit_components;
            for (int32_t i = 0; i < fit_components; ++i) *out++ = src[i];
          }
}

void intd_three_centre_gradient(const char* weights, const char* index, const Basis* basis, const Basis* fit,
                                double* G, const int32_t* owners, const int32_t* partners, int32_t relativistic,
                                double integral_cut) {
  gradient(weights, index, basis, fit, G, owners, partners, relativistic, integral_cut, Member::kAtomPairs);
}

void intd_three_centre_gradient_direct(const char* weights, const char* index, const Basis* basis, const Basis* fit,
                                       double* G, const int32_t* owners, const int32_t* partners,
                                       int32_t relativistic, double integral_cut) {
  // Working by angular momentum does not change the order of reading: the shell ranges of the
  // groups join end to end into the range of the whole atom, so this variant expects the same
  // record layout as the other two.
  gradient(weights, index, basis, fit, G, owners, partners, relativistic, integral_cut, Member::kGroups);
}

void intd_three_centre_gradient_shell_lists(const char* weights, const char* index, const Basis* basis,
                                            const Basis* fit, double* G, const int32_t* owners,
                                            const int32_t* partners, int32_t relativistic, double integral_cut) {
  gradient(weights, index, basis, fit, G, owners, partners, relativistic, integral_cut, Member::kShellLists);
}

void intd_half_transformed_gradient_terms(const char* record, const char* vectors, const Basis* basis,
                                          const Basis* fit, double* G, const int32_t* owners,
                                          const int32_t* partners, int32_t a, int32_t b, int32_t relativistic,
                                          double integral_cut) {
  const int64_t nbf = basis->nfunc, nfit = fit->nfunc, ns2 = fit->nshell;
  int32_t* list = mem_take<int32_t>(ns2 + 1);
  double* C = mem_take(std::max<int64_t>(1, b * nbf + b * nfit + nfit));
  // a is the number of the first vector and b is how many to read, not an end index: a = 5 with
  // nbf = 100 starts at byte 4000. The vectors then go to every node, as each back-transforms the
  // rows of its own atoms.
  if (run_state.master && b > 0) rec_read(vectors, 8 * int64_t{a} * nbf, C, 8 * b * nbf);
  intd_broadcast_doubles(C, b * nbf);
  rec_skip(record, 0, 4 * intd_ri_layout_words(basis->nshell, fit->nshell));
  HalfWeights c{record, b, C, list, C + b * nbf, C + b * nbf + b * nfit};
  gradient_frame(basis, fit, G, owners, partners, relativistic, integral_cut, Member::kGroups, fill_half, &c);
  mem_release(list);
}

namespace {

// The gradient record (3N doubles) in a pool array on the master; null elsewhere.
double* read_gradient(const char* name, int32_t N) {
  if (!run_state.master) return nullptr;
  double* G = mem_take(3 * int64_t{N});
  rec_read(name, 0, G, 24 * int64_t{N});
  return G;
}

}  // namespace

// The gradient record is read first and written back last, so this term is added to what the
// record already holds.
void intd_half_transformed_coulomb_gradient(const char* record, const char* vectors, const char* gradient_name,
                                            const char* molecule, const char* basis_name, const char* fit_name,
                                            const char* owners_name, const char* partners_name, int32_t a,
                                            int32_t b, int32_t relativistic, double integral_cut) {
  tim_section("Coulomb-type Gradient", '0');
  const IntdRowRecords r(molecule, basis_name, fit_name, owners_name, partners_name);
  const int32_t N = r.mol->natom;
  double* G = read_gradient(gradient_name, N);
  intd_half_transformed_gradient_terms(record, vectors, r.basis, r.fit, G, r.owners, r.partners, a, b, relativistic,
                                       integral_cut);
  if (run_state.master) rec_write(gradient_name, 0, G, 24 * int64_t{N});
  r.release();
  tim_section("Coulomb-type Gradient", 'r');
}

// Adds up to two terms to one gradient record: the pair-local two-centre fit term if pair_weights
// is given, and the three-centre term if weights is given. With both null the values are written
// back unchanged. A non-zero storage_form selects the variant that takes one angular momentum of
// the row atom at a time.
void intd_coulomb_fit_gradient_records(const char* molecule, const char* basis_name, const char* fit_name,
                                       const char* /*estimates*/, const char* owners_name,
                                       const char* partners_name, const char* pair_index, const char* pair_weights,
                                       const char* index, const char* weights, const char* gradient_name,
                                       int32_t relativistic, int32_t storage_form, double integral_cut,
                                       double eigenvalue_cut) {
  tim_section("Coulomb-type Gradient", '0');
  const IntdRowRecords r(molecule, basis_name, fit_name, owners_name, partners_name);
  const int32_t N = r.mol->natom;
  double* G = read_gradient(gradient_name, N);
  if (pair_weights) {
    tim_section("Two-Center Fit Gradient", '0');
    intd_pair_local_fit_gradient(pair_weights, pair_index, r.basis, r.fit, G, 3, relativistic, integral_cut,
                                 eigenvalue_cut);
    tim_section("Two-Center Fit Gradient", 'r');
  }
  if (weights)
    (storage_form ? intd_three_centre_gradient_direct : intd_three_centre_gradient)(
        weights, index, r.basis, r.fit, G, r.owners, r.partners, relativistic, integral_cut);
  if (run_state.master) rec_write(gradient_name, 0, G, 24 * int64_t{N});
  r.release();
  tim_section("Coulomb-type Gradient", 'r');
}

}  // namespace kelvane
