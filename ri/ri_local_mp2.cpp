/*
 * Solves closed-shell local MP2 by iterating pair amplitudes on pair domains, which are made
 * either of localized virtual orbitals or of projected atomic orbitals (PAOs) grouped by atom.
 * Three-index blocks are contracted to pair integrals R; with amplitudes T = 0 the residual G
 * starts as R, and a pass preconditions G to a direction X, applies the Fock couplings to get Y,
 * and moves T and G by the same step. Pair blocks are spread over the nodes by their outer
 * orbital, and the kernels find them through the pair list record, which has to be written first.
 * Most kernels read and write these records sequentially, outer orbital slowest, so the loop order
 * is part of the data format. The PAO driver goes on to build densities and an orbital Lagrangian,
 * and compares it with central differences of the energy.
 */
#include "ri/ri_local_mp2.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "integrals/drivers/fit_stored_coulomb.h"
#include "ri/ri_local_tools.h"
#include "ri/ri_records.h"
#include "ri/ri_sorted.h"
#include "ri/ri_sorted_exchange.h"
#include "runtime/runtime.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "scf/localize.h"

namespace kelvane {

namespace {

// ------------------------------------------------------------ pair list

struct PairList {
  bool atoms = false;  // domains of atoms (projected atomic orbitals) instead of virtual orbitals
  // no counts the occupied orbitals, nl the outer orbitals held by this node. The sum of nl over
  // the nodes is therefore no.
  int32_t no = 0, nl = 0, nv = 0;  // nv: the width of a domain row (virtual orbitals or atoms)
  std::vector<int32_t> first;  // atom form: first function of every atom
  // outer[nl] gives the orbital number of an outer position; domain is [no][nv] with the first
  // count[i] entries of a row in use; offset has nl * no + 1 running element positions of the pair
  // blocks. kept is [nl][no], used in the atom form alone, and stays zero until the pair-canonical
  // virtuals are made.
  std::vector<int32_t> outer, count, domain, offset, kept;
  std::vector<std::vector<int32_t>> idx;  // every orbital's domain as indices (atoms: their functions)
  // Number of doubles in this node's pair blocks. The offsets are 32-bit, so this count must stay
  // below 2^31 on a node.
  int64_t total() const { return offset[int64_t{no} * nl]; }
  int32_t range() const { return atoms ? first[nv] : nv; }
  // In the atom form these entries are atom numbers; idx holds the function numbers that belong to
  // them.
  const int32_t* dom(int32_t i) const { return domain.data() + int64_t{i} * nv; }
  // D(i, j) into D (2 range() entries); returns its length
  int32_t merged(int32_t i, int32_t j, int32_t* D) const {
    // The result does not depend on which of i and j is the outer orbital, so the blocks (i, j)
    // and (j, i) have the same size and index order. Symmetrizing a pair record relies on that.
    return ri_merge_index_lists(D, idx[i].data(), idx[j].data(), static_cast<int32_t>(idx[i].size()),
                                static_cast<int32_t>(idx[j].size()));
  }
  std::vector<int32_t> scratch() const { return std::vector<int32_t>(2 * static_cast<size_t>(std::max(1, range()))); }
  // D(u, j) for every inner orbital u; returns their ascending union
  std::vector<int32_t> outer_domains(int32_t j, std::vector<std::vector<int32_t>>& D) const {
    // The union is collected through flags rather than by merging. With D(0, j) = {0, 2} and D(1,
    // j) = {2, 3} the flags 0, 2 and 3 are set and U = {0, 2, 3}. Since D(u, j) is contained in U
    // for all u, a matrix over U can later be cut to any of these domains.
    std::vector<int32_t> tmp = scratch(), U;
    std::vector<char> flags(std::max(1, range()), 0);
    D.resize(no);
    for (int32_t u = 0; u < no; ++u) {
      const int32_t n = merged(u, j, tmp.data());
      D[u].assign(tmp.begin(), tmp.begin() + n);
      for (int32_t v : D[u]) flags[v] = 1;
    }
    for (int32_t v = 0; v < range(); ++v)
      if (flags[v]) U.push_back(v);
    return U;
  }
  // p is the position in outer, not an orbital number. With no = 4, p = 2 and i = 1 this is
  // offset[9]. at(p, no) is valid too and equals the start of the next outer orbital, which the
  // coupling kernels use as the end of a segment.
  int64_t at(int32_t p, int32_t i) const { return offset[int64_t{p} * no + i]; }
  int64_t size(int32_t p, int32_t i) const { return at(p, i + 1) - at(p, i); }
  // Sizes the block buffers. Starting from 1 keeps them non-empty on a node without pairs.
  int64_t largest() const {
    int64_t m = 1;
    for (int64_t k = 0; k < int64_t{no} * nl; ++k) m = std::max<int64_t>(m, offset[k + 1] - offset[k]);
    return m;
  }
  void expand() {
    // Needs count and domain, and in the atom form also first, to be filled. With first = {0, 5,
    // 7} a domain holding atom 1 expands to the functions 5 and 6.
    idx.assign(no, {});
    for (int32_t i = 0; i < no; ++i)
      for (int32_t k = 0; k < count[i]; ++k) {
        const int32_t d = dom(i)[k];
        if (!atoms) {
          idx[i].push_back(d);
        } else {
          for (int32_t f = first[d]; f < first[d + 1]; ++f) idx[i].push_back(f);
        }
      }
  }
  void read(const char* name, bool atom_form = false) {
    // The form is not stored in the record, so atom_form has to match the list that was written;
    // otherwise the tables behind the header are read from the wrong places. Offset 0 starts at
    // the header and -1 continues where the last transfer ended, which ties the order of these
    // reads to the order in write().
    atoms = atom_form;
    int32_t h[3];
    rec_read(name, 0, h, 12);
    no = h[0], nl = h[1], nv = h[2];
    if (atoms) {
      first.resize(nv + 1);
      rec_read(name, -1, first.data(), 4 * (int64_t{nv} + 1));
    }
    outer.resize(nl);
    count.resize(no);
    domain.resize(static_cast<size_t>(no) * nv);
    offset.resize(static_cast<size_t>(no) * nl + 1);
    if (nl) rec_read(name, -1, outer.data(), 4 * int64_t{nl});
    if (no) rec_read(name, -1, count.data(), 4 * int64_t{no});
    if (no * int64_t{nv} != 0) rec_read(name, -1, domain.data(), 4 * int64_t{no} * nv);
    rec_read(name, -1, offset.data(), 4 * static_cast<int64_t>(offset.size()));
    if (atoms) {
      // The atom form ends with the table of kept virtuals, one number per pair.
      kept.assign(static_cast<size_t>(no) * nl, 0);
      if (!kept.empty()) rec_read(name, -1, kept.data(), 4 * static_cast<int64_t>(kept.size()));
    }
    expand();
  }
  void write(const char* name) const {
    const int32_t h[3] = {no, nl, nv};
    // Length in 4-byte words: header 3, offsets no * nl + 1, outer nl, counts no and domains no *
    // nv; the atom form adds nv + 1 atom offsets and no * nl kept counts. For no = 2, nl = 1, nv =
    // 3 that is 15 words, or 21 in the atom form. A new table has to be added here as well as in
    // read().
    const int64_t words = atoms ? int64_t{no} * nv + nv + nl + no + 5 + 2 * int64_t{no} * nl
                                : int64_t{no} * nv + nl + no + 4 + int64_t{no} * nl;
    rec_allocate(name, 4 * words);
    rec_write(name, 0, h, 12);
    if (atoms) rec_write(name, -1, first.data(), 4 * (int64_t{nv} + 1));
    if (nl) rec_write(name, -1, outer.data(), 4 * int64_t{nl});
    if (no) rec_write(name, -1, count.data(), 4 * int64_t{no});
    if (no * int64_t{nv} != 0) rec_write(name, -1, domain.data(), 4 * int64_t{no} * nv);
    rec_write(name, -1, offset.data(), 4 * static_cast<int64_t>(offset.size()));
    if (atoms && !kept.empty()) rec_write(name, -1, kept.data(), 4 * static_cast<int64_t>(kept.size()));
  }
};

void broadcast_scalars(double* x, int32_t n) {
  // Makes the master's values hold on all nodes. Type code 2 stands for doubles and 1 for 32-bit
  // integers in these transfers, and node 0 is the root.
  if (run_state.nodes > 1) msg_transfer(x, n, 2, 0, 'b');
}

// A packed matrix read on the master and broadcast.
std::vector<double> read_packed(const char* name, int64_t n) {
  // Row-wise lower triangle: element (r, c) with c <= r sits at r (r + 1) / 2 + c. This call is
  // collective, so all nodes have to reach it in the same order.
  const int64_t nn = n * (n + 1) / 2;
  std::vector<double> a(std::max<int64_t>(1, nn));
  if (run_state.master && nn) rec_read(name, 0, a.data(), 8 * nn);
  if (nn) intd_broadcast_doubles(a.data(), nn);
  return a;
}

void read_block(const char* name, double* x, int64_t n) {
  // An empty block transfers nothing and leaves the position unchanged, which keeps sequential
  // loops aligned when a pair domain is empty.
  if (n) rec_read(name, -1, x, 8 * n);
}
void write_block(const char* name, const double* x, int64_t n) {
  if (n) rec_write(name, -1, x, 8 * n);
}
// At least one element is reserved, so the record exists on a node without pairs too.
void declare_pairs(const char* name, const PairList& L) { rec_allocate(name, 8 * std::max<int64_t>(1, L.total())); }

// The occupied Fock couplings |F_ku| >= threshold of a packed no x no
// matrix read on the master: per orbital k its partners and their values
// in one compact run.
struct FockCouplings {
  // lists is [no][no] with counts[k] valid partners in row k, and compact holds their values in
  // the same order. pointers aim into compact of this very object, so it is meant to be used in
  // place: a copy would still point into the storage of the one it was copied from.
  int32_t no = 0;
  std::vector<double> fo, compact;
  std::vector<double*> pointers;
  std::vector<int32_t> lists, counts;
  FockCouplings(const std::vector<double>& packed, int32_t n, double threshold) : no(n), fo(packed) {
    lists.assign(std::max<int64_t>(1, int64_t{no} * no), 0);
    counts.assign(std::max(1, no), 0);
    ri_list_significant_packed(fo.data(), lists.data(), counts.data(), no, threshold);
    compact.resize(std::max<int64_t>(1, int64_t{no} * no));
    pointers.assign(std::max(1, no), compact.data());
    ri_pack_significant_elements(fo.data(), pointers.data(), lists.data(), counts.data(), no, 1);
  }
  int32_t partner(int32_t k, int32_t c) const { return lists[int64_t{k} * no + c]; }
  double value(int32_t k, int32_t c) const { return pointers[k][c]; }
};

void sum_ints(int32_t* x, int64_t n) {
  if (run_state.nodes == 1 || n == 0) return;
  // Sum onto node 0, then broadcast. For a table in which a single node has a non-zero entry per
  // place, the sum acts as a gather.
  msg_transfer(x, static_cast<int32_t>(n), 1, 0, '+');
  msg_transfer(x, static_cast<int32_t>(n), 1, 0, 'b');
}

}  // namespace

// ------------------------------------------------------------ pair integrals

namespace {

// The owned three-index blocks (m|x o) of the local orbitals: per owned
// orbital its index list x (virtual orbitals, or the functions of its
// projected-orbital atoms) and its fit list; spread to every orbital.
struct OwnedBlocks {
  // offs2 gives the first fit function of a fit shell, ns2 the number of those shells. offset
  // counts doubles within this node's own record.
  int32_t no = 0, nown = 0, ns2 = 0;
  std::vector<int32_t> offs2, orbital, offset;                       // owned
  std::vector<std::vector<int32_t>> rows;                            // every orbital: x indices
  // fits is [no][ns2] with fcount[i] valid shells in row i, and bsize is the block length in
  // doubles. place is the position within the owned blocks and is not summed over the nodes, so it
  // has a meaning just where owner[i] is this node.
  std::vector<int32_t> fcount, fits, owner, bsize, place;            // every orbital
  int64_t fit_functions(int32_t i) const {
    return ri_list_functions(offs2.data(), fits.data() + int64_t{i} * ns2, fcount[i]);
  }
  // Fills the spread tables from this node's owned rows (x lists [nown][width]).
  void spread(const std::vector<int32_t>& xcount, const std::vector<int32_t>& xlists, int32_t width,
              const std::vector<int32_t>& owned_fcount, const std::vector<int32_t>& owned_fits,
              const std::vector<int32_t>* first) {
    // An orbital belongs to one node. The tables start at zero and a node fills the rows of its
    // own orbitals, so summing over the nodes gives the full tables everywhere. The owner number
    // travels the same way: for an orbital on node 1 of two nodes the sum is 0 + 1 = 1.
    const int32_t me = run_state.node;
    std::vector<int32_t> lc(no, 0), ld(static_cast<size_t>(no) * width, 0);
    fcount.assign(no, 0), fits.assign(static_cast<size_t>(no) * ns2, 0), owner.assign(no, 0);
    bsize.assign(no, 0), place.assign(no, 0);
    for (int32_t a = 0; a < nown; ++a) {
      const int32_t i = orbital[a];
      lc[i] = xcount[a];
      std::copy_n(xlists.begin() + int64_t{a} * width, width, ld.begin() + int64_t{i} * width);
      fcount[i] = owned_fcount[a];
      std::copy_n(owned_fits.begin() + int64_t{a} * ns2, ns2, fits.begin() + int64_t{i} * ns2);
      owner[i] = me;
      bsize[i] = offset[a + 1] - offset[a];
      place[i] = a;
    }
    for (auto* v : {&lc, &ld, &fcount, &fits, &owner, &bsize}) sum_ints(v->data(), static_cast<int64_t>(v->size()));
    rows.assign(no, {});
    for (int32_t i = 0; i < no; ++i)
      for (int32_t k = 0; k < lc[i]; ++k) {
        const int32_t d = ld[int64_t{i} * width + k];
        // Without atom offsets the listed numbers are already the row indices; with them a listed
        // atom stands for its run of functions, in the same order as the rows of the block.
        if (first == nullptr) {
          rows[i].push_back(d);
        } else {
          for (int32_t f = (*first)[d]; f < (*first)[d + 1]; ++f) rows[i].push_back(f);
        }
      }
  }
};

// The domain record (counts, then rows of `width`) on every node.
void read_domains(PairList& L, const char* domains) {
  // Counts come first, no words, then no rows of nv words. The caller must have set no, nl, nv and
  // outer, and for atoms also the atoms flag and first, because expanding the domains and sizing
  // the scratch list depend on them.
  std::vector<int32_t> words(L.no + int64_t{L.no} * L.nv, 0);
  if (run_state.master && !words.empty()) rec_read(domains, 0, words.data(), 4 * static_cast<int64_t>(words.size()));
  if (run_state.nodes > 1 && !words.empty()) msg_transfer(words.data(), static_cast<int32_t>(words.size()), 1, 0, 'b');
  L.count.assign(words.begin(), words.begin() + L.no);
  L.domain.assign(words.begin() + L.no, words.end());
  L.expand();
  // A pair block is square over the merged domain, so the offset grows by n * n. Domains of 2 and
  // 3 entries for the first two inner orbitals give the offsets 0, 4, 13.
  L.offset.assign(static_cast<size_t>(L.no) * L.nl + 1, 0);
  std::vector<int32_t> D = L.scratch();
  for (int32_t p = 0; p < L.nl; ++p)
    for (int32_t i = 0; i < L.no; ++i) {
      const int64_t n = L.merged(i, L.outer[p], D.data());
      L.offset[int64_t{p} * L.no + i + 1] = static_cast<int32_t>(L.offset[int64_t{p} * L.no + i] + n * n);
    }
}

// Walks the pairs (i, j) of L, inner orbitals in batches of the free pool
// (at least one orbital block), each owned outer block read once per batch:
// visit(p, i, n, D, Ri, Rj, Vij, mi, mj) with the pair domain D (n entries),
// the integrals of i and j cut to it (Ri n x mi, Rj n x mj, fitting columns
// fastest) and the metric block Vij (mj x mi).
template <class Visit>
void walk_pair_blocks(const char* rmva, const OwnedBlocks& O, const PairList& L, const std::vector<double>& V,
                      bool report_batches, Visit&& visit) {
  // The nested loops put inner batches outside and outer orbitals inside. Blocks are therefore not
  // visited in record order, and a visitor has to address pair records by L.at(p, i) rather than
  // by the running position.
  const int32_t no = O.no, me = run_state.node;
  const int64_t M = O.offs2[O.ns2], nx = L.range();
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  const int64_t one = std::max<int64_t>(1, M * nx);
  // The batch budget in doubles: the free pool less room for M + nx numbers, but no less than one
  // full orbital block and no more than all of them.
  double B = static_cast<double>(std::clamp<int64_t>(free_bytes / 8 - M - nx, one, std::max(one, one * no)));
  if (run_state.nodes > 1) {
    // The smallest budget of all nodes is used everywhere. Batches are filled by collective
    // broadcasts, so nodes that cut them differently would wait for different blocks.
    msg_transfer(&B, 1, 2, 0, '<');
    msg_transfer(&B, 1, 2, 0, 'b');
  }
  std::vector<int64_t> start(no + 1, 0);
  for (int32_t i = 0; i < no; ++i) start[i + 1] = start[i] + O.bsize[i];
  std::vector<double> batch, Rj, Ri2, Rj2, Vij;
  std::vector<int32_t> D = L.scratch();
  for (int32_t i0 = 0; i0 < no;) {
    // A batch takes its first orbital whatever its size, then more while the sum fits. Block
    // lengths 4, 4, 4 with a budget of 8 give the batches {0, 1} and {2}.
    int32_t i1 = i0 + 1;
    while (i1 < no && start[i1 + 1] - start[i0] <= static_cast<int64_t>(B)) ++i1;
    if (report_batches && run_state.master) std::printf("io=%d, no=%d\n", i0, i1 - i0);
    batch.assign(std::max<int64_t>(1, start[i1] - start[i0]), 0.0);
    for (int32_t i = i0; i < i1; ++i) {
      double* x = batch.data() + (start[i] - start[i0]);
      // The owner reads the block from its own record and the others receive it. All nodes walk
      // the same orbitals in the same order, as the broadcasts require.
      if (O.owner[i] == me && O.bsize[i] > 0)
        rec_read(rmva, 8 * int64_t{O.offset[O.place[i]]}, x, 8 * int64_t{O.bsize[i]});
      if (run_state.nodes > 1 && O.bsize[i] > 0) msg_transfer(x, O.bsize[i], 2, O.owner[i], 'b');
    }
    for (int32_t p = 0; p < L.nl; ++p) {
      const int32_t j = L.outer[p];
      const int64_t mj = O.fit_functions(j);
      Rj.resize(std::max<int64_t>(1, O.bsize[j]));
      // The outer position p also serves as the position in the owned blocks, because both callers
      // copy L.outer from O.orbital in the same order. Outer blocks are therefore local and need
      // no transfer.
      if (O.bsize[j]) rec_read(rmva, 8 * int64_t{O.offset[p]}, Rj.data(), 8 * int64_t{O.bsize[j]});
      for (int32_t i = i0; i < i1; ++i) {
        const int32_t n = L.merged(i, j, D.data());
        const int64_t mi = O.fit_functions(i);
        // The pair domain is wider than the domain of a single orbital. Functions without a row in
        // the block of i or j must count as zero, so both buffers are cleared before the common
        // rows are added.
        Ri2.assign(std::max<int64_t>(1, n * mi), 0.0);
        Rj2.assign(std::max<int64_t>(1, n * mj), 0.0);
        ri_add_common_index_rows(Ri2.data(), batch.data() + (start[i] - start[i0]), D.data(), O.rows[i].data(), mi,
                                 n, static_cast<int32_t>(O.rows[i].size()));
        ri_add_common_index_rows(Rj2.data(), Rj.data(), D.data(), O.rows[j].data(), mj, n,
                                 static_cast<int32_t>(O.rows[j].size()));
        // The metric is cut to the fit shells of the two orbitals, which may differ; hence the
        // separate widths mi and mj.
        Vij.resize(std::max<int64_t>(1, mi * mj));
        ri_extract_packed_block(V.data(), Vij.data(), O.offs2.data(), O.fits.data() + int64_t{i} * O.ns2,
                                O.fits.data() + int64_t{j} * O.ns2, O.fcount[i], O.fcount[j]);
        visit(p, i, n, D.data(), Ri2.data(), Rj2.data(), Vij.data(), mi, mj);
      }
    }
    i0 = i1;
  }
}

// Block (i, j)[r][c] = (D[c] i|D[r] j) for the pairs of L.
void pair_integrals(const char* rnnoo, const char* rmva, const OwnedBlocks& O, const PairList& L,
                    const char* metric, bool report_batches) {
  RiTimedSection timer("Pair integrals", false);
  declare_pairs(rnnoo, L);
  // The walk needs the metric on each node, since a node contracts the pairs of its own outer
  // orbitals.
  const std::vector<double> V = read_packed(metric, O.offs2[O.ns2]);
  std::vector<double> Z, block;
  walk_pair_blocks(rmva, O, L, V, report_batches,
                   [&](int32_t p, int32_t i, int32_t n, const int32_t*, const double* Ri, const double* Rj,
                       const double* Vij, int64_t mi, int64_t mj) {
                     Z.resize(std::max<int64_t>(1, int64_t{n} * mi));
                     block.resize(std::max<int64_t>(1, int64_t{n} * n));
                     // The block is Rj V_ij Ri^T, formed as (n x mj)(mj x mi), then (n x mi)(mi x
                     // n). Rows therefore belong to the outer orbital j and columns to i. In
                     // ri_multiply the sizes are rows, inner length and columns; the flag -1 takes
                     // a matrix as stored, 1 takes its transpose, and 0 reads a packed symmetric
                     // one.
                     ri_multiply(Rj, Vij, Z.data(), n, mj, mi, -1, -1, 1.0, 0.0);
                     ri_multiply(Z.data(), Ri, block.data(), n, mi, n, -1, 1, 1.0, 0.0);
                     // Written at its explicit offset, since the walk runs over batches of i and
                     // does not follow the record order.
                     if (n) rec_write(rnnoo, 8 * L.at(p, i), block.data(), 8 * int64_t{n} * n);
                   });
}

}  // namespace

void ri_pair_domain_integrals(const char* rnnoo, const char* innoo, const char* rmva, const char* imva,
                              const char* metric, const char* domains) {
  // Here the layout's second index counts virtual orbitals, so the domain rows have the width P.o2
  // and no atom offsets are handed on. The finished pair list is written before the integrals; the
  // kernels called later read it for sizes and offsets.
  RiPairLayout P;
  P.read(imva);
  OwnedBlocks O;
  O.no = P.o, O.nown = P.nown, O.ns2 = P.ns2, O.offs2 = P.offs2, O.orbital = P.orbital, O.offset = P.offset;
  O.spread(P.ndomain, P.domain, P.o2, P.nfitsh, P.fits, nullptr);
  PairList L;
  L.no = P.o, L.nl = P.nown, L.nv = P.o2;
  L.outer.assign(P.orbital.begin(), P.orbital.end());
  read_domains(L, domains);
  L.write(innoo);
  pair_integrals(rnnoo, rmva, O, L, metric, false);
}

// ------------------------------------------------------------ kernels

static void pair_axpby_impl(const char* Y, const char* X, const char* list, double alpha, double beta, bool atoms) {
  // Y = alpha X + beta Y, block by block in record order. Empty pairs pass through with
  // zero-length transfers.
  RiTimedSection timer("Pair axpby", false);
  PairList L;
  L.read(list, atoms);
  double ab[2] = {alpha, beta};
  // Drivers derive alpha from dot products that reach the master alone, so on other nodes the
  // incoming value can differ. The broadcast replaces it before a block is touched.
  broadcast_scalars(ab, 2);
  alpha = ab[0], beta = ab[1];
  // With X and Y the same record, one running position cannot serve two operands. The result is
  // then the block scaled by alpha + beta, done with a single read.
  const bool same = std::string_view(X) == Y;
  declare_pairs(Y, L);
  std::vector<double> x(L.largest()), y(L.largest());
  rec_skip(Y, 0, 0);
  rec_skip(X, 0, 0);
  for (int32_t p = 0; p < L.nl; ++p)
    for (int32_t i = 0; i < L.no; ++i) {
      const int64_t n = L.size(p, i);
      // Nothing is read in this case, so a record without contents can be set to zero by passing
      // it as both X and Y with the factors 0 and 0, as the drivers do for the amplitudes.
      if (same && alpha + beta == 0) {
        std::fill_n(y.begin(), n, 0.0);
        write_block(Y, y.data(), n);
        continue;
      }
      if (same) {
        read_block(Y, y.data(), n);
        // Reading moved the position past the block; stepping back by the same length lets the
        // write land on it. For n = 9 that is 72 bytes.
        rec_skip(Y, -1, -8 * n);
        for (int64_t k = 0; k < n; ++k) y[k] *= alpha + beta;
        write_block(Y, y.data(), n);
        continue;
      }
      // A zero factor skips the read of its operand altogether. The factors are the same for all
      // blocks, so a skipped record does not get out of step, and with beta = 0 the old contents
      // of Y do not matter.
      if (alpha != 0) read_block(X, x.data(), n);
      if (beta != 0) {
        read_block(Y, y.data(), n);
        rec_skip(Y, -1, -8 * n);
        for (int64_t k = 0; k < n; ++k) y[k] *= beta;
      } else {
        std::fill_n(y.begin(), n, 0.0);
      }
      if (alpha != 0)
        for (int64_t k = 0; k < n; ++k) y[k] += alpha * x[k];
      write_block(Y, y.data(), n);
    }
}

void ri_pair_precondition(const char* X, const char* G, const char* list, const char* foo, const char* fvv,
                          double alpha, double beta) {
  // X = beta X + alpha G / (F_rr + F_cc - F_ii - F_jj), with the diagonal Fock elements alone. The
  // off-diagonal couplings are left to the coupling kernels.
  RiTimedSection timer("Pair precondition", false);
  PairList L;
  L.read(list);
  double ab[2] = {alpha, beta};
  broadcast_scalars(ab, 2);
  alpha = ab[0], beta = ab[1];
  const std::vector<double> fo = read_packed(foo, L.no), fv = read_packed(fvv, L.nv);
  declare_pairs(X, L);
  std::vector<double> x(L.largest()), g(L.largest());
  std::vector<int32_t> D = L.scratch();
  rec_skip(X, 0, 0);
  rec_skip(G, 0, 0);
  for (int32_t p = 0; p < L.nl; ++p) {
    const int32_t j = L.outer[p];
    for (int32_t i = 0; i < L.no; ++i) {
      const int32_t n = L.merged(i, j, D.data());
      const int64_t nn = int64_t{n} * n;
      if (alpha != 0) read_block(G, g.data(), nn);
      if (beta != 0) {
        read_block(X, x.data(), nn);
        rec_skip(X, -1, -8 * nn);
      }
      // The diagonal element i of a packed triangle sits at i (i + 3) / 2: for i = 2 row 2 starts
      // at 3 and the diagonal is element 5.
      const double fij = fo[int64_t{i} * (i + 3) / 2] + fo[int64_t{j} * (j + 3) / 2];
      for (int32_t r = 0; r < n; ++r) {
        // With F_ii = -0.4, F_jj = -0.6, F_rr = 0.5 and F_cc = 0.7 the divisor is 0.5 + 1.0 + 0.7
        // = 2.2. It stays positive as long as the virtual diagonal elements lie above the occupied
        // ones.
        const double fr = fv[int64_t{D[r]} * (D[r] + 3) / 2] - fij;
        for (int32_t c = 0; c < n; ++c) {
          const int64_t k = int64_t{r} * n + c;
          // For beta = 0 the buffer still holds the preceding pair, so it must not enter the
          // result.
          double v = beta != 0 ? beta * x[k] : 0.0;
          if (alpha != 0) v += alpha * g[k] / (fr + fv[int64_t{D[c]} * (D[c] + 3) / 2]);
          x[k] = v;
        }
      }
      write_block(X, x.data(), nn);
    }
  }
}

void ri_pair_occupied_coupling(const char* Y, const char* X, const char* list, const char* foo, double threshold) {
  RiTimedSection timer("Pair occupied coupling", false);
  PairList L;
  // Y(u, j) = -2 sum_k F_ku X(k, j), restricted to the indices that both pair domains share. Just
  // the inner orbital is coupled here. The factor 2 makes up for the later symmetrization, which
  // averages with the transposed partner block and so turns the sum into -F X for the inner
  // orbital and -F X for the outer one.
  L.read(list);
  const int32_t no = L.no;
  const FockCouplings F(read_packed(foo, no), no, threshold);
  declare_pairs(Y, L);
  std::vector<double> x(L.largest()), seg;
  std::vector<std::vector<int32_t>> D(no);
  std::vector<int32_t> tmp = L.scratch();
  rec_skip(Y, 0, 0);
  rec_skip(X, 0, 0);
  for (int32_t p = 0; p < L.nl; ++p) {
    const int32_t j = L.outer[p];
    for (int32_t u = 0; u < no; ++u) {
      const int32_t n = L.merged(u, j, tmp.data());
      D[u].assign(tmp.begin(), tmp.begin() + n);
    }
    // All inner blocks of one outer orbital lie next to each other. The whole segment is kept in
    // memory because one X block contributes to several u.
    const int64_t base = L.at(p, 0), length = L.at(p, no) - base;
    seg.assign(std::max<int64_t>(1, length), 0.0);
    for (int32_t k = 0; k < no; ++k) {
      const int32_t nk = static_cast<int32_t>(D[k].size());
      // Read for each k, even one without a significant partner, since the running position has to
      // pass over its block.
      read_block(X, x.data(), int64_t{nk} * nk);
      for (int32_t c = 0; c < F.counts[k]; ++c) {
        const int32_t u = F.partner(k, c);
        const double f = F.value(k, c);
        // The domains of (k, j) and (u, j) differ. Virtual orbitals are orthonormal, so equal
        // indices couple directly and an index missing from D(u, j) is dropped.
        ri_add_common_index_block(seg.data() + (L.at(p, u) - base), x.data(), D[u].data(), D[k].data(),
                                  static_cast<int32_t>(D[u].size()), nk, -2.0 * f);
      }
    }
    write_block(Y, seg.data(), length);
  }
}

void ri_pair_virtual_coupling(const char* Y, const char* X, const char* list, const char* fvv) {
  RiTimedSection timer("Pair virtual coupling", false);
  PairList L;
  L.read(list);
  // Adds F X + X F to Y, with F cut to the pair domain. Y is read and updated, so the occupied
  // coupling, which writes Y from scratch, has to run before this kernel. Both terms have factor
  // 1: together they are already symmetric under exchange of the pair, and averaging leaves them
  // as they are.
  const std::vector<double> fv = read_packed(fvv, L.nv);
  std::vector<double> x(L.largest()), y(L.largest()), f;
  std::vector<int32_t> D = L.scratch();
  rec_skip(Y, 0, 0);
  rec_skip(X, 0, 0);
  for (int32_t p = 0; p < L.nl; ++p)
    for (int32_t i = 0; i < L.no; ++i) {
      const int32_t n = L.merged(i, L.outer[p], D.data());
      const int64_t nn = int64_t{n} * n;
      // An empty pair has no elements in either record, so skipping it does not disturb the
      // positions.
      if (nn == 0) continue;
      f.resize(nn);
      ri_extract_packed_subtriangle(fv.data(), f.data(), D.data(), n);
      read_block(X, x.data(), nn);
      read_block(Y, y.data(), nn);
      // The first product takes the packed F on the left, the second on the right; the factor 1.0
      // at the end adds to what Y already holds.
      ri_multiply(f.data(), x.data(), y.data(), n, n, n, 0, -1, 1.0, 1.0);
      ri_multiply(x.data(), f.data(), y.data(), n, n, n, -1, 0, 1.0, 1.0);
      rec_skip(Y, -1, -8 * nn);
      write_block(Y, y.data(), nn);
    }
}

static void pair_symmetrize_impl(const char* Y, const char* list, bool atoms) {
  RiTimedSection timer("Pair symmetrize", false);
  PairList L;
  L.read(list, atoms);
  // Replaces Y(i, j) by the average of itself and the transpose of Y(j, i). Afterwards the two
  // blocks are exact transposes of each other. Blocks are addressed by explicit offsets, so the
  // pair order is free here.
  const int32_t no = L.no, me = run_state.node;
  // pos turns an orbital number into its outer position on this node and is -1 for orbitals held
  // elsewhere; owner is completed by the sum over the nodes.
  std::vector<int32_t> owner(std::max(1, no), 0), pos(std::max(1, no), -1);
  for (int32_t p = 0; p < L.nl; ++p) {
    owner[L.outer[p]] = me;
    pos[L.outer[p]] = p;
  }
  sum_ints(owner.data(), no);
  std::vector<double> a(L.largest()), b(L.largest());
  // pairs held on this node
  for (int32_t t = 0; t < L.nl; ++t)
    for (int32_t q = 0; q <= t; ++q) {
      // Block (t, i) has outer orbital j and inner i; its partner (q, j) has them the other way
      // round. For q = t both are the same block, which is averaged with its own transpose and
      // written twice with equal contents.
      const int32_t i = L.outer[q], j = L.outer[t];
      const int64_t nn = L.size(t, i);
      if (nn == 0) continue;
      // Blocks are square, so the domain size is recovered from the block size; rounding keeps the
      // square root of 9 at 3 whatever the last bits are.
      const int64_t n = static_cast<int64_t>(std::lround(std::sqrt(static_cast<double>(nn))));
      rec_read(Y, 8 * L.at(t, i), a.data(), 8 * nn);
      rec_read(Y, 8 * L.at(q, j), b.data(), 8 * nn);
      for (int64_t r = 0; r < n; ++r)
        for (int64_t c = 0; c < n; ++c) a[r * n + c] = 0.5 * (a[r * n + c] + b[c * n + r]);
      // The partner gets the transpose of the averaged block: elements 2 and 4 become 3 in both
      // places.
      for (int64_t r = 0; r < n; ++r)
        for (int64_t c = 0; c < n; ++c) b[c * n + r] = a[r * n + c];
      rec_write(Y, 8 * L.at(t, i), a.data(), 8 * nn);
      rec_write(Y, 8 * L.at(q, j), b.data(), 8 * nn);
    }
  if (run_state.nodes == 1) return;
  // pairs split over two nodes
  for (int32_t j = 1; j < no; ++j)
    for (int32_t k = 0; k < j; ++k) {
      // Nodes holding neither orbital skip the pair, and pairs on a single node were done above.
      // All nodes run through j and k in the same order, so the two holders meet at the same
      // exchange.
      if (owner[j] == owner[k] || (me != owner[j] && me != owner[k])) continue;
      const bool holds_j = me == owner[j];
      const int32_t outer = holds_j ? j : k, inner = holds_j ? k : j, partner = holds_j ? owner[k] : owner[j];
      const int64_t at = L.at(pos[outer], inner), nn = L.size(pos[outer], inner);
      if (nn == 0) continue;
      const int64_t n = static_cast<int64_t>(std::lround(std::sqrt(static_cast<double>(nn))));
      rec_read(Y, 8 * at, a.data(), 8 * nn);
      // The holder of the larger index sends first and the other receives first. The opposite
      // order on the two sides keeps both from waiting in a send at the same time.
      if (holds_j) {
        msg_transfer(a.data(), static_cast<int32_t>(nn), 2, partner, 's');
        msg_transfer(b.data(), static_cast<int32_t>(nn), 2, partner, 'r');
      } else {
        msg_transfer(b.data(), static_cast<int32_t>(nn), 2, partner, 'r');
        msg_transfer(a.data(), static_cast<int32_t>(nn), 2, partner, 's');
      }
      // Each holder averages its own block with the transpose of the one it received, so the two
      // results match without a second exchange.
      for (int64_t r = 0; r < n; ++r)
        for (int64_t c = 0; c < n; ++c) a[r * n + c] = 0.5 * (a[r * n + c] + b[c * n + r]);
      rec_write(Y, 8 * at, a.data(), 8 * nn);
    }
}

static void pair_dot_impl(const char* X, const char* Y, const char* list, double* out, bool atoms) {
  RiTimedSection timer("Pair dot", false);
  // Sum over the pairs of X_rc (2 Y_rc - Y_cr), the closed-shell contraction of direct and
  // exchange parts. A 1 x 1 block with X = 3 and Y = 2 gives 3 (4 - 2) = 6.
  PairList L;
  L.read(list, atoms);
  // One record has one running position, so a record paired with itself is read once and copied.
  const bool same = std::string_view(X) == Y;
  std::vector<double> x(L.largest()), y(L.largest());
  rec_skip(X, 0, 0);
  if (!same) rec_skip(Y, 0, 0);
  double sum = 0;
  for (int32_t p = 0; p < L.nl; ++p)
    for (int32_t i = 0; i < L.no; ++i) {
      const int64_t nn = L.size(p, i);
      if (nn == 0) continue;
      const int64_t n = static_cast<int64_t>(std::lround(std::sqrt(static_cast<double>(nn))));
      read_block(X, x.data(), nn);
      if (same)
        std::copy_n(x.begin(), nn, y.begin());
      else
        read_block(Y, y.data(), nn);
      for (int64_t r = 0; r < n; ++r)
        for (int64_t c = 0; c < n; ++c) sum += x[r * n + c] * (2 * y[r * n + c] - y[c * n + r]);
    }
  // The sum arrives on the master alone and the other nodes keep what *out held before. A caller
  // must not branch on it elsewhere without a broadcast.
  if (run_state.nodes > 1) msg_transfer(&sum, 1, 2, 0, '+');
  if (run_state.master) *out = sum;
}

// ------------------------------------------------------------ driver

RiLocalMp2Records ri_local_mp2_default_records() {
  RiLocalMp2Records r{};
  r.fock = "Fa", r.dipoles = "Sxyz", r.ca = "Ca", r.loc_foo = "loc_Foo", r.loc_fvv = "loc_Fvv";
  r.loc_doo = "loc_Doo", r.loc_dvv = "loc_Dvv", r.loc_cna = "loc_Cna", r.loc_yna = "loc_Yna";
  r.layout = "IMNN", r.values = "VMNN", r.metric = "VMM", r.loc_rvo = "loc_Rvo", r.loc_kvo = "loc_Kvo";
  r.chain = {"Iman", "Rman", "Imna", "Rmna", "IMNa", "RMNa", "Imva", "Rmva", "Pmva"};
  r.innoo = "Innoo", r.rnnoo = "Rnnoo", r.tnnoo = "Tnnoo", r.gnnoo = "Gnnoo", r.xnnoo = "Xnnoo";
  r.ynnoo = "Ynnoo";
  return r;
}

void ri_local_mp2(const RiLocalMp2Records& r, double* correlation, int32_t nc, int32_t no, int32_t n,
                  int32_t iteration_limit, double domain_threshold, double convergence, double sparsity) {
  if (r.layout == nullptr || r.values == nullptr)
    run_fatal_stop_printf("\n theory RILMP2: local MP2 needs the stored three-centre integrals (\"direct\" 0)\n");
  const bool master = run_state.master != 0;
  // Orbitals are ordered as frozen core, correlated occupied, virtual: n = 24, nc = 1 and no = 4
  // leave nv = 19.
  const int64_t N = n, nv = n - nc - no;
  if (master) {
    std::printf("\n AAAAAAAAAAAAAAA\n");
    rec_allocate(r.loc_cna, 8 * N * N);
    rec_allocate(r.loc_yna, 8 * N * N);
    rec_allocate(r.loc_fvv, 8 * std::max<int64_t>(1, nv * (nv + 1) / 2));
    rec_allocate(r.loc_dvv, 8 * std::max<int64_t>(1, nv * (nv + 1) / 2));
    rec_allocate(r.loc_foo, 8 * std::max<int64_t>(1, int64_t{no} * (no + 1) / 2));
    rec_allocate(r.loc_doo, 8 * std::max<int64_t>(1, int64_t{no} * (no + 1) / 2));
    rec_allocate(r.loc_rvo, 8 * std::max<int64_t>(1, no * nv));
    // Four-byte words: no counts followed by no rows of nv entries, the layout that read_domains()
    // expects.
    rec_allocate(r.loc_kvo, 4 * (no * nv + no));
  }
  // Occupied and virtual orbitals are localized in separate calls over separate ranges, so the two
  // spaces do not mix. The Fock blocks that follow are taken in these localized orbitals and are
  // no longer diagonal, which is why the amplitudes have to be iterated.
  scf_localize_orbitals(r.loc_cna, nullptr, r.ca, r.dipoles, nc, no, n);
  scf_localize_orbitals(r.loc_cna, nullptr, r.ca, r.dipoles, nc + no, static_cast<int32_t>(nv), n);
  ten_transform_packed_matrix_block(r.loc_foo, r.fock, r.loc_cna, n, nc, no);
  ten_transform_packed_matrix_block(r.loc_fvv, r.fock, r.loc_cna, n, nc + no, static_cast<int32_t>(nv));
  const RiSortedChain& c = r.chain;
  ri_sorted_forward_chain(c, r.values, r.layout, r.loc_cna, nc, no, r.loc_cna, nc + no, static_cast<int32_t>(nv),
                          sparsity);
  // The exchange integrals are needed to choose the domains, and the domains to size the pair
  // blocks; the pair list that the following kernels read exists after the third of these calls.
  ri_pair_exchange_integrals(c.pair_values, c.pair_layout, r.metric, r.loc_rvo);
  ten_select_virtual_domains(r.loc_rvo, r.loc_foo, r.loc_fvv, r.loc_kvo, no, static_cast<int32_t>(nv),
                             domain_threshold);
  ri_pair_domain_integrals(r.rnnoo, r.innoo, c.pair_values, c.pair_layout, r.metric, r.loc_kvo);
  // T = 0 and G = R: without amplitudes the residual is the integral block itself. From here on T
  // and G change together.
  ri_pair_axpby(r.tnnoo, r.tnnoo, r.innoo, 0.0, 0.0);
  ri_pair_axpby(r.gnnoo, r.rnnoo, r.innoo, 1.0, 0.0);
  double energy = 0;
  for (int32_t it = 0; it < iteration_limit; ++it) {
    // X is the preconditioned residual and Y the Fock couplings applied to it. The order is fixed:
    // the occupied part creates Y, the virtual part adds to it, and the symmetrization turns the
    // one-sided occupied coupling into the coupling of both orbitals.
    ri_pair_precondition(r.xnnoo, r.gnnoo, r.innoo, r.loc_foo, r.loc_fvv, 1.0, 0.0);
    ri_pair_occupied_coupling(r.ynnoo, r.xnnoo, r.innoo, r.loc_foo, sparsity);
    ri_pair_virtual_coupling(r.ynnoo, r.xnnoo, r.innoo, r.loc_fvv);
    ri_pair_symmetrize(r.ynnoo, r.innoo);
    // These stay zero except on the master, so the step computed elsewhere is 0 as well; the
    // broadcast inside the axpby kernel supplies the real one.
    double a = 0, b = 0, tr = 0, cc = 0, g = 0;
    // The step makes the new residual orthogonal to X, since b + step * a = 0. With a = 4 and b =
    // -2 the step is 0.5, and -2 + 0.5 * 4 = 0.
    ri_pair_dot(r.xnnoo, r.ynnoo, r.innoo, &a);
    ri_pair_dot(r.xnnoo, r.gnnoo, r.innoo, &b);
    // a zero residual gives a = 0: nothing is left to do
    const double step = a != 0 ? -b / a : 0.0;
    // Because the couplings are linear, moving G along Y with the step used for T keeps G equal to
    // R plus the couplings applied to T, without working them out again from T.
    ri_pair_axpby(r.tnnoo, r.xnnoo, r.innoo, step, 1.0);
    ri_pair_axpby(r.gnnoo, r.ynnoo, r.innoo, step, 1.0);
    ri_pair_dot(r.tnnoo, r.rnnoo, r.innoo, &tr);
    ri_pair_dot(r.tnnoo, r.gnnoo, r.innoo, &cc);
    ri_pair_dot(r.gnnoo, r.gnnoo, r.innoo, &g);
    if (master) {
      // (T, R) + (T, G) equals 2 (T, R) plus the quadratic term in T, the Hylleraas form of the
      // energy, whose error is of second order in the error of T. When G vanishes it becomes (T,
      // R).
      energy = tr + cc;
      std::printf(" it=%2d: E =%22.15e, xg=%11.4e, gg=%11.4e\n", it, energy, b, g);
      // b is quadratic in the residual, so it is compared with the square of the threshold: 1e-6
      // stops the loop at |b| below 1e-12. The absolute value is taken because the sign of b
      // follows the sign convention of the preconditioner.
      if (convergence * convergence > std::fabs(b) || a == 0) {
        std::printf(" conv.!\n");
        // Ends the loop through the counter: with a limit of 30, it becomes 30 and the increment
        // gives 31. The broadcast below carries this to the other nodes, which have no energies to
        // decide by.
        it = iteration_limit;
      }
      std::fflush(stdout);
    }
    if (run_state.nodes > 1) msg_transfer(&it, 1, 1, 0, 'b');
  }
  if (master) *correlation = energy;
  // Newest first. The pair and chain records were made by calls that all nodes take part in, so
  // they are freed on all nodes; those allocated above under the master test are freed under the
  // same test.
  for (const char* name : {r.ynnoo, r.xnnoo, r.gnnoo, r.tnnoo, r.rnnoo, r.innoo, c.pair_values, c.pair_layout,
                           c.owner_values, c.owner_layout, c.orbital_values, c.orbital_layout, c.domain_values,
                           c.domain_layout})
    rec_free(name);
  if (master)
    for (const char* name : {r.loc_kvo, r.loc_rvo, r.loc_doo, r.loc_foo, r.loc_dvv, r.loc_fvv, r.loc_yna, r.loc_cna})
      rec_free(name);
}

}  // namespace kelvane

namespace kelvane {

// The two sets of wrappers differ in how they decode the list record. A list with atom tables must
// go to the ri_pao_ functions and one without them to these; the block contents are treated alike.
void ri_pair_axpby(const char* Y, const char* X, const char* list, double alpha, double beta) {
  pair_axpby_impl(Y, X, list, alpha, beta, false);
}
void ri_pair_symmetrize(const char* Y, const char* list) { pair_symmetrize_impl(Y, list, false); }
void ri_pair_dot(const char* X, const char* Y, const char* list, double* out) { pair_dot_impl(X, Y, list, out, false); }
void ri_pao_pair_axpby(const char* Y, const char* X, const char* list, double alpha, double beta) {
  pair_axpby_impl(Y, X, list, alpha, beta, true);
}
void ri_pao_pair_symmetrize(const char* Y, const char* list) { pair_symmetrize_impl(Y, list, true); }
void ri_pao_pair_dot(const char* X, const char* Y, const char* list, double* out) {
  pair_dot_impl(X, Y, list, out, true);
}

namespace {

// Dense block A(rows[r], cols[c]) of a packed matrix, row-major.
void packed_index_block(const double* A, double* out, const std::vector<int32_t>& rows, const int32_t* cols,
                        int32_t ncols) {
  // Just the lower triangle is stored, so the larger index selects the row: a = 1, b = 3 reads
  // element 3 * 4 / 2 + 1 = 7.
  for (size_t r = 0; r < rows.size(); ++r)
    for (int32_t c = 0; c < ncols; ++c) {
      const int64_t a = rows[r], b = cols[c];
      out[r * ncols + c] = A[a >= b ? a * (a + 1) / 2 + b : b * (b + 1) / 2 + a];
    }
}

std::vector<int32_t> read_atom_offsets(const char* name, int32_t natoms) {
  // natoms + 1 entries, so that the functions of atom A run from first[A] to first[A + 1] and the
  // last entry is the number of functions.
  std::vector<int32_t> first(natoms + 1, 0);
  if (run_state.master) rec_read(name, 0, first.data(), 4 * (int64_t{natoms} + 1));
  if (run_state.nodes > 1) msg_transfer(first.data(), natoms + 1, 1, 0, 'b');
  return first;
}

}  // namespace

namespace {

// The PAO projector P_vn (element v N + n) kept as its significant (atom,
// AO shell) blocks: per AO shell the atoms whose block has sum P^2 >= t^2.
struct SignificantProjector {
  // pointers aim into compact of the same object, as in FockCouplings, so it should be used where
  // it was built and not copied.
  int32_t natoms = 0, ns1 = 0;
  std::vector<int32_t> atoms_of_shell, count;  // [ns1][natoms], [ns1]
  std::vector<double> compact;
  std::vector<double*> pointers;
  SignificantProjector(const char* projector, const std::vector<int32_t>& first, const std::vector<int32_t>& offs1,
                       double threshold)
      : natoms(static_cast<int32_t>(first.size()) - 1), ns1(static_cast<int32_t>(offs1.size()) - 1) {
    // The dense matrix exists just while the blocks are picked and packed. All nodes work from the
    // master's copy, so they find the same block pattern.
    const int64_t N = offs1[ns1];
    std::vector<double> P(std::max<int64_t>(1, N * N));
    if (run_state.master) rec_read(projector, 0, P.data(), 8 * N * N);
    intd_broadcast_doubles(P.data(), N * N);
    atoms_of_shell.assign(static_cast<size_t>(std::max(1, ns1)) * std::max(1, natoms), 0);
    count.assign(std::max(1, ns1), 0);
    ri_list_significant_dense_blocks(P.data(), offs1.data(), first.data(), atoms_of_shell.data(), count.data(), ns1,
                                     natoms, threshold);
    // Room for the case that no block falls below the threshold.
    compact.resize(std::max<int64_t>(1, N * N));
    pointers.assign(std::max(1, ns1), compact.data());
    ri_pack_significant_blocks(P.data(), pointers.data(), offs1.data(), first.data(), atoms_of_shell.data(),
                               count.data(), ns1, natoms, 1);
  }
  // G (AO functions of the listed shells x PAOs of the listed atoms), zero
  // on the blocks below the threshold.
  void expand(std::vector<double>& G, const std::vector<int32_t>& first, const std::vector<int32_t>& offs1,
              const int32_t* shells, int32_t nshell, const int32_t* atoms, int32_t natom) const {
    G.resize(std::max<int64_t>(1, ri_list_functions(offs1.data(), shells, nshell) *
                                      ri_list_functions(first.data(), atoms, natom)));
    ri_expand_significant_blocks(G.data(), pointers.data(), first.data(), offs1.data(), atoms_of_shell.data(),
                                 count.data(), atoms, shells, natom, nshell, natoms);
  }
};

}  // namespace

void ri_transform_mno_to_mva(const char* out, const char* out_layout, const char* in, const char* in_layout,
                             const char* projector, const char* atom_offsets, int32_t natoms, double threshold) {
  RiTimedSection timer("RmnoCnn", false);
  // An owned orbital's block is transformed as X = P^T R, taking its AO functions to PAOs, while
  // orbital and fit index stay as they are. The output layout is worked out completely before any
  // values, because its offsets give the size of the value record.
  RiOwnedOrbitalLayout W;
  W.read(in_layout);
  const std::vector<int32_t> first = read_atom_offsets(atom_offsets, natoms);
  // atoms of every AO shell whose projector block is significant
  const SignificantProjector SP(projector, first, W.offs1, threshold);
  const std::vector<int32_t>& kc = SP.atoms_of_shell;
  const std::vector<int32_t>& kc_n = SP.count;
  RiOwnedOrbitalLayout V;
  // In the new layout atoms take the place of AO shells, so offs1 becomes the table of first
  // functions per atom. Later routines depend on this reading of ns1 and offs1.
  V.make(W.o, W.nown, natoms, W.ns2);
  V.offs1 = first;
  V.offs2 = W.offs2;
  std::vector<int32_t> flags(natoms);
  for (int32_t a = 0; a < W.nown; ++a) {
    std::fill(flags.begin(), flags.end(), 0);
    // An atom belongs to the orbital if at least one of the orbital's AO shells has a significant
    // projector block with it. Shells with the atoms {0, 2} and {2, 3} give the list 0, 2, 3;
    // scanning the flags keeps it ascending and free of duplicates.
    for (int32_t k = 0; k < W.nshell[a]; ++k) {
      const int32_t s = W.shells_of(a)[k];
      for (int32_t q = 0; q < kc_n[s]; ++q) flags[kc[int64_t{s} * natoms + q]] = 1;
    }
    int32_t c = 0;
    for (int32_t A = 0; A < natoms; ++A)
      if (flags[A]) V.shells[int64_t{a} * natoms + c++] = A;
    V.nshell[a] = c;
    V.orbital[a] = W.orbital[a];
    V.nfitsh[a] = W.nfitsh[a];
    std::copy_n(W.fits.begin() + int64_t{a} * W.ns2, W.ns2, V.fits.begin() + int64_t{a} * W.ns2);
    // A block has one row per PAO of the listed atoms and one column per function of the fit list,
    // and the offsets are running sums of these products.
    V.offset[a + 1] = static_cast<int32_t>(V.offset[a] + ri_list_functions(first.data(), V.shells_of(a), c) *
                                                             ri_list_functions(W.offs2.data(), W.fits_of(a), W.nfitsh[a]));
  }
  if (run_state.master) {
    std::printf("Kn:\n");
    ri_print_pattern(W.shells.data(), W.nshell.data(), W.ns1, W.nown);
    std::printf("Kc:\n");
    ri_print_pattern(kc.data(), kc_n.data(), natoms, W.ns1);
    std::printf("Kv:\n");
    ri_print_pattern(V.shells.data(), V.nshell.data(), natoms, W.nown);
  }
  rec_allocate(out_layout, 4 * V.full_words());
  V.write(out_layout);
  rec_allocate(out, 8 * std::max<int64_t>(1, V.offset[V.nown]));
  rec_skip(in, 0, 0);
  rec_skip(out, 0, 0);
  std::vector<double> G, R, X;
  for (int32_t a = 0; a < W.nown; ++a) {
    const int64_t nf = ri_list_functions(W.offs1.data(), W.shells_of(a), W.nshell[a]);
    const int64_t A = ri_list_functions(W.offs2.data(), W.fits_of(a), W.nfitsh[a]);
    const int64_t nv = ri_list_functions(first.data(), V.shells_of(a), V.nshell[a]);
    R.resize(std::max<int64_t>(1, nf * A));
    X.resize(std::max<int64_t>(1, nv * A));
    SP.expand(G, first, W.offs1, W.shells_of(a), W.nshell[a], V.shells_of(a), V.nshell[a]);
    // The input is read before the test for an empty result. An orbital without atoms still has an
    // input block, and the sequential position has to move past it.
    read_block(in, R.data(), nf * A);
    if (nv * A == 0) continue;
    ri_multiply(G.data(), R.data(), X.data(), nv, nf, A, 1, -1, 1.0, 0.0);
    write_block(out, X.data(), nv * A);
  }
}

namespace {

// The owned blocks of "Imva" (atoms in the place of AO shells) and the
// atom-form pair list over the domain record, on every node.
void pao_pair_setup(const char* imva, const char* domains, RiOwnedOrbitalLayout& W, OwnedBlocks& O, PairList& L,
                    bool report) {
  W.read(imva);
  // The layout already has atoms in the place of shells, so W.ns1 is the number of atoms and
  // W.offs1 their first functions. The spread expands the listed atoms to function rows with that
  // table.
  O.no = W.o, O.nown = W.nown, O.ns2 = W.ns2, O.offs2 = W.offs2, O.orbital = W.orbital, O.offset = W.offset;
  O.spread(W.nshell, W.shells, W.ns1, W.nfitsh, W.fits, &W.offs1);
  // Set before read_domains(), which uses the atom form when it expands the domains and computes
  // the offsets.
  L.atoms = true;
  L.no = W.o, L.nl = W.nown, L.nv = W.ns1;
  L.first = W.offs1;
  L.outer.assign(W.orbital.begin(), W.orbital.end());
  if (report && run_state.master) {
    std::printf("kpo:\n");
    vec_print_int_matrix(O.owner.data(), O.no, 1);
    std::printf("mn:\n");
    vec_print_int_matrix(O.bsize.data(), O.no, 1);
  }
  read_domains(L, domains);
  if (report && run_state.master) {
    std::printf("Kno:\n");
    ri_print_pattern(L.domain.data(), L.count.data(), L.nv, L.no);
  }
  // Placeholder, so that the table has its full size when the list is written;
  // ri_pao_pair_canonical_virtuals() fills in the numbers and writes the list again.
  L.kept.assign(static_cast<size_t>(L.no) * L.nl, 0);
}

}  // namespace

void ri_pao_pair_domain_integrals(const char* rnnoo, const char* innoo, const char* rmva, const char* imva,
                                  const char* metric, const char* domains) {
  RiOwnedOrbitalLayout W;
  OwnedBlocks O;
  PairList L;
  pao_pair_setup(imva, domains, W, O, L, true);
  // The list goes out first, with zero kept counts; what follows in the driver reads sizes and
  // offsets from it.
  L.write(innoo);
  pair_integrals(rnnoo, rmva, O, L, metric, true);
}

void ri_pao_pair_canonical_virtuals(const char* cnnoo, const char* list, const char* snn, const char* fnn,
                                    double threshold) {
  RiTimedSection timer("Pair canonical virtuals", false);
  PairList L;
  L.read(list, true);
  const int32_t N = L.range();
  const std::vector<double> S = read_packed(snn, N), F = read_packed(fnn, N);
  // A first walk over the pairs finds the record length: n eigenvalues and n rows of n
  // coefficients, n (n + 1) numbers per pair. A domain of 3 functions takes 12.
  int64_t total = 0;
  std::vector<int32_t> D = L.scratch();
  for (int32_t p = 0; p < L.nl; ++p)
    for (int32_t i = 0; i < L.no; ++i) {
      const int64_t n = L.merged(i, L.outer[p], D.data());
      total += n * (n + 1);
    }
  rec_allocate(cnnoo, 8 * std::max<int64_t>(1, total));
  rec_skip(cnnoo, 0, 0);
  std::vector<double> s, f, Vr, e, ft, fe, out;
  for (int32_t p = 0; p < L.nl; ++p)
    for (int32_t i = 0; i < L.no; ++i) {
      const int32_t n = L.merged(i, L.outer[p], D.data());
      const int64_t nn = int64_t{n} * n, tri = int64_t{n} * (n + 1) / 2;
      out.assign(std::max<int64_t>(1, n + nn), 0.0);
      if (n == 0) continue;
      s.resize(tri), Vr.resize(nn), e.resize(n), f.resize(tri);
      ri_extract_packed_subtriangle(S.data(), s.data(), D.data(), n);
      // PAOs of a pair domain overlap and can be linearly dependent. Diagonalizing their overlap
      // finds the independent combinations, and the sort puts the largest eigenvalues first, so
      // the ones to drop stand at the end.
      la_jacobi_eigen(s.data(), Vr.data(), e.data(), n, 0);
      la_sort_eigenpairs(Vr.data(), e.data(), n, n, -1);
      // Counts the leading eigenvalues that reach the threshold. With 1e-8 the values 1.2, 0.4 and
      // 1e-10 give kept = 2.
      int32_t kept = 0;
      while (kept < n && e[kept] >= threshold) ++kept;
      // Dividing by the square root of the eigenvalue normalizes a row in the metric S. The kept
      // rows are bounded below by the threshold, which keeps the factor finite for a positive
      // threshold.
      for (int32_t a = 0; a < kept; ++a) vec_scale(Vr.data() + int64_t{a} * n, 1.0 / std::sqrt(e[a]), n);
      ri_extract_packed_subtriangle(F.data(), f.data(), D.data(), n);
      // F~ = V F_D V^T over the kept rows, diagonalised with the rows rotated along
      ft.resize(std::max<int64_t>(1, int64_t{kept} * n));
      fe.resize(std::max<int64_t>(1, int64_t{kept} * (kept + 1) / 2));
      ri_multiply(Vr.data(), f.data(), ft.data(), kept, n, n, -1, 0, 1.0, 0.0);
      ri_multiply(ft.data(), Vr.data(), fe.data(), kept, n, kept, -1, 1, 1.0, 0.0, 0);
      // The rotations that diagonalize F~ are applied to the rows of Vr too. The rows stay
      // orthonormal in S and now also diagonalize the Fock matrix of the domain, so the
      // preconditioner can divide by plain orbital energies.
      if (kept > 0) la_jacobi_eigen(fe.data(), Vr.data(), out.data(), kept, n);
      // A pair takes its full n + n * n numbers even when fewer rows are kept; the rest stays zero
      // from the assign above. The reader can thus step through the record knowing n alone.
      std::copy_n(Vr.begin(), int64_t{kept} * n, out.begin() + n);
      L.kept[int64_t{p} * L.no + i] = kept;
      write_block(cnnoo, out.data(), n + nn);
    }
  if (run_state.master) {
    std::printf("nv:\n");
    vec_print_int_matrix(L.kept.data(), L.no, L.nl);
  }
  // Written back because the kept counts were filled in here. The preconditioner reads them from
  // the list and must therefore run after this routine.
  L.write(list);
}

void ri_pao_pair_precondition(const char* X, const char* G, const char* cnnoo, const char* list, const char* foo) {
  RiTimedSection timer("Pair precondition", false);
  PairList L;
  L.read(list, true);
  const std::vector<double> fo = read_packed(foo, L.no);
  declare_pairs(X, L);
  std::vector<double> g(L.largest()), c, t, u;
  std::vector<int32_t> D = L.scratch();
  rec_skip(X, 0, 0);
  rec_skip(G, 0, 0);
  rec_skip(cnnoo, 0, 0);
  for (int32_t p = 0; p < L.nl; ++p) {
    const int32_t j = L.outer[p];
    for (int32_t i = 0; i < L.no; ++i) {
      // n is the size of the PAO domain and k the number of pair-canonical virtuals kept from it,
      // with k <= n.
      const int32_t n = L.merged(i, j, D.data()), k = L.kept[int64_t{p} * L.no + i];
      const int64_t nn = int64_t{n} * n;
      if (n == 0) continue;
      c.resize(n + nn);
      // Eigenvalues first, then the rows. Both records are read for any non-empty pair, including
      // one with k = 0, so the positions stay aligned.
      read_block(cnnoo, c.data(), n + nn);
      read_block(G, g.data(), nn);
      const double* eps = c.data();
      const double* V = c.data() + n;  // kept rows of n
      t.resize(std::max<int64_t>(1, int64_t{k} * n));
      u.resize(std::max<int64_t>(1, int64_t{k} * k));
      // u = V G V^T (kept x kept), divided by the pair denominators, then X = V^T u V
      ri_multiply(V, g.data(), t.data(), k, n, n, -1, -1, 1.0, 0.0);
      ri_multiply(t.data(), V, u.data(), k, n, k, -1, 1, 1.0, 0.0);
      // The divisor is F_ii + F_jj - eps_a - eps_b: for -1.0 in total and energies 0.5 and 0.7 it
      // is -2.2. The sign is opposite to that of ri_pair_precondition(). This does not change the
      // iteration, since reversing X reverses b and with it the step, and step * X remains the
      // same.
      const double fij = fo[int64_t{i} * (i + 3) / 2] + fo[int64_t{j} * (j + 3) / 2];
      for (int32_t a = 0; a < k; ++a)
        for (int32_t b = 0; b < k; ++b) u[int64_t{a} * k + b] /= fij - eps[a] - eps[b];
      ri_multiply(u.data(), V, t.data(), k, k, n, -1, -1, 1.0, 0.0);
      ri_multiply(V, t.data(), g.data(), n, k, n, 1, -1, 1.0, 0.0);
      // g still holds the residual block. With no kept virtuals there is no direction for this
      // pair, so zeros are written in its place.
      if (k == 0) std::fill_n(g.begin(), nn, 0.0);
      write_block(X, g.data(), nn);
    }
  }
}

void ri_pao_pair_occupied_coupling(const char* Y, const char* X, const char* list, const char* snn, const char* foo,
                                   double threshold) {
  RiTimedSection timer("Pair occupied coupling", false);
  PairList L;
  L.read(list, true);
  // The same sum as in ri_pair_occupied_coupling(), again with the factor -2 for the later
  // symmetrization. PAOs are not orthogonal, however, so an amplitude block has to be multiplied
  // by the overlap on both sides before it can be added to another pair's domain.
  const int32_t no = L.no, N = L.range();
  const FockCouplings F(read_packed(foo, no), no, threshold);
  const std::vector<double> S = read_packed(snn, N);
  declare_pairs(Y, L);
  std::vector<double> x(L.largest()), seg, sud, t, w;
  std::vector<std::vector<int32_t>> D(no);
  rec_skip(Y, 0, 0);
  rec_skip(X, 0, 0);
  for (int32_t p = 0; p < L.nl; ++p) {
    // U: every projected orbital of the outer orbital's pairs
    const std::vector<int32_t> U = L.outer_domains(L.outer[p], D);
    const int32_t nu = static_cast<int32_t>(U.size());
    const int64_t base = L.at(p, 0), length = L.at(p, no) - base;
    seg.assign(std::max<int64_t>(1, length), 0.0);
    w.resize(std::max<int64_t>(1, int64_t{nu} * nu));
    for (int32_t k = 0; k < no; ++k) {
      const int32_t nk = static_cast<int32_t>(D[k].size());
      // Read ahead of the test, because the running position must pass the block even if orbital k
      // has no significant partner.
      read_block(X, x.data(), int64_t{nk} * nk);
      if (nk == 0 || F.counts[k] == 0) continue;
      // W = S_{U,Dk} X S_{Dk,U}
      sud.resize(int64_t{nu} * nk);
      t.resize(int64_t{nu} * nk);
      // The overlap block runs over all of U, not over the domain of one target pair. W is thus
      // computed once per k and then cut to D(u, j) for each partner u.
      packed_index_block(S.data(), sud.data(), U, D[k].data(), nk);
      ri_multiply(sud.data(), x.data(), t.data(), nu, nk, nk, -1, -1, 1.0, 0.0);
      ri_multiply(t.data(), sud.data(), w.data(), nu, nk, nu, -1, 1, 1.0, 0.0);
      for (int32_t c = 0; c < F.counts[k]; ++c) {
        const int32_t u = F.partner(k, c);
        const double f = F.value(k, c);
        // D(u, j) is contained in U, so all indices of the target block are found in W.
        ri_add_common_index_block(seg.data() + (L.at(p, u) - base), w.data(), D[u].data(), U.data(),
                                  static_cast<int32_t>(D[u].size()), nu, -2.0 * f);
      }
    }
    write_block(Y, seg.data(), length);
  }
}

void ri_pao_pair_virtual_coupling(const char* Y, const char* X, const char* list, const char* snn, const char* fnn) {
  RiTimedSection timer("Pair virtual coupling", false);
  PairList L;
  L.read(list, true);
  // Adds F X S + S X F to Y; the overlap stands where the virtual-orbital form has the unit
  // matrix. As there, Y must already hold the occupied coupling.
  const int32_t N = L.range();
  const std::vector<double> S = read_packed(snn, N), F = read_packed(fnn, N);
  std::vector<double> x(L.largest()), y(L.largest()), s, f, t;
  std::vector<int32_t> D = L.scratch();
  rec_skip(Y, 0, 0);
  rec_skip(X, 0, 0);
  for (int32_t p = 0; p < L.nl; ++p)
    for (int32_t i = 0; i < L.no; ++i) {
      const int32_t n = L.merged(i, L.outer[p], D.data());
      const int64_t nn = int64_t{n} * n;
      if (nn == 0) continue;
      s.resize(nn), f.resize(nn), t.resize(nn);
      ri_extract_packed_subtriangle(S.data(), s.data(), D.data(), n);
      ri_extract_packed_subtriangle(F.data(), f.data(), D.data(), n);
      read_block(X, x.data(), nn);
      read_block(Y, y.data(), nn);
      // t holds X S first and X F afterwards. The products with the packed matrix on the left
      // follow at once, before t is overwritten.
      ri_multiply(x.data(), s.data(), t.data(), n, n, n, -1, 0, 1.0, 0.0);
      ri_multiply(f.data(), t.data(), y.data(), n, n, n, 0, -1, 1.0, 1.0);
      ri_multiply(x.data(), f.data(), t.data(), n, n, n, -1, 0, 1.0, 0.0);
      ri_multiply(s.data(), t.data(), y.data(), n, n, n, 0, -1, 1.0, 1.0);
      rec_skip(Y, -1, -8 * nn);
      write_block(Y, y.data(), nn);
    }
}

}  // namespace kelvane

namespace kelvane {

// ------------------------------------------------------------ orbital Lagrangian

namespace {

// The functions of the listed segments, list order.
std::vector<int32_t> segment_functions(const std::vector<int32_t>& offs2, const int32_t* shells, int32_t count) {
  // With segment starts {0, 3, 5, 9} the list {2, 0} gives 5, 6, 7, 8, 0, 1, 2. The order must be
  // that of the list, because the rows and columns of the stored blocks are laid out that way.
  std::vector<int32_t> f;
  for (int32_t k = 0; k < count; ++k)
    for (int32_t m = offs2[shells[k]]; m < offs2[shells[k] + 1]; ++m) f.push_back(m);
  return f;
}

// T~ = 2 T - T^T of an n x n block.
void contravariant(double* out, const double* T, int64_t n) {
  // out and T must be different arrays, since the transposed element is read after parts of out
  // have been written. T = (1, 2; 3, 4) gives (1, 1; 4, 4).
  for (int64_t r = 0; r < n; ++r)
    for (int64_t c = 0; c < n; ++c) out[r * n + c] = 2 * T[r * n + c] - T[c * n + r];
}

// Block (rows over the functions of the atom list `ra`, columns over those of
// `ca`) added into the dense N x N matrix Y (row-major).
void scatter_dense_block(double* Y, int64_t N, const double* X, const std::vector<int32_t>& rows,
                         const std::vector<int32_t>& cols) {
  // Adds instead of assigning: blocks of different orbitals meet at the same matrix elements.
  const size_t nc = cols.size();
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < nc; ++c) Y[rows[r] * N + cols[c]] += X[r * nc + c];
}


// Packs the symmetric part of a dense n x n block: out(r, c) = (X_rc + X_cr) / 2.
void pack_symmetric_part(double* out, const double* X, int64_t n) {
  // An off-diagonal element of the packed result is the mean of the pair, not their sum: 2 and 4
  // are stored as 3.
  for (int64_t r = 0, k = 0; r < n; ++r)
    for (int64_t c = 0; c <= r; ++c, ++k) out[k] = 0.5 * (X[r * n + c] + X[c * n + r]);
}

}  // namespace

void ri_pao_pair_three_index_contraction(const char* tnnoo, const char* pmva, const char* rmva, const char* imva,
                                         const char* pmm, const char* metric, const char* domains) {
  RiTimedSection timer("Pair three-index contraction", false);
  RiOwnedOrbitalLayout W;
  OwnedBlocks O;
  PairList L;
  // Takes the layout and domain records again and rebuilds the pair list, so its offsets agree
  // with those used when the integrals were written. The domain record must not have changed in
  // between.
  pao_pair_setup(imva, domains, W, O, L, false);
  const int64_t M = O.offs2[O.ns2], MM = M * (M + 1) / 2, total = W.offset[W.nown];
  const std::vector<double> V = read_packed(metric, M);
  // acc covers this node's whole three-index density. The walk comes back to an outer orbital once
  // per batch of inner ones, so its block is complete only at the end and is written after the
  // walk.
  std::vector<double> G(std::max<int64_t>(1, MM), 0.0), acc(std::max<int64_t>(1, total), 0.0);
  rec_allocate(pmva, 8 * std::max<int64_t>(1, total));
  std::vector<double> T, Tt, Z, X, C;
  walk_pair_blocks(rmva, O, L, V, false,
                   [&](int32_t p, int32_t i, int32_t n, const int32_t* D, const double* Ri, const double* Rj,
                       const double* Vij, int64_t mi, int64_t mj) {
                     const int64_t nn = int64_t{n} * n;
                     if (nn == 0) return;
                     const int32_t j = L.outer[p];
                     T.resize(nn), Tt.resize(nn);
                     rec_read(tnnoo, 8 * L.at(p, i), T.data(), 8 * nn);
                     contravariant(Tt.data(), T.data(), n);
                     Z.resize(std::max<int64_t>(1, n * mi));
                     C.resize(std::max<int64_t>(1, mi * mj));
                     X.resize(std::max<int64_t>(1, n * mj));
                     // With Z = T~ Ri the column index is contracted with orbital i and the rows
                     // stay with j. Z^T Rj gives the part of the two-index density between the fit
                     // functions of i and j, and Z V_ij^T the part of the three-index density of
                     // j.
                     ri_multiply(Tt.data(), Ri, Z.data(), n, n, mi, -1, -1, 1.0, 0.0);
                     ri_multiply(Z.data(), Rj, C.data(), mi, n, mj, 1, -1, 1.0, 0.0);
                     ri_add_symmetrized_block_to_packed(G.data(), C.data(), O.offs2.data(),
                                                        O.fits.data() + int64_t{j} * O.ns2,
                                                        O.fits.data() + int64_t{i} * O.ns2, O.fcount[j], O.fcount[i]);
                     ri_multiply(Z.data(), Vij, X.data(), n, mi, mj, -1, 1, 1.0, 0.0);
                     // The result is cut from the pair domain back to the rows orbital j has in
                     // the integral record. The density therefore has the same layout as the
                     // integrals, and one layout record describes both.
                     ri_add_common_index_rows(acc.data() + O.offset[p], X.data(), O.rows[j].data(), D, mj,
                                              static_cast<int32_t>(O.rows[j].size()), n);
                   });
  if (total) rec_write(pmva, 0, acc.data(), 8 * total);
  // The two-index density is summed onto the master and written there. The three-index density
  // remains distributed by owner.
  ri_sum_onto(G.data(), MM, 0);
  if (run_state.master && MM) rec_write(pmm, 0, G.data(), 8 * MM);
}

void ri_contract_mno_mva(const char* pmva, const char* imva, const char* rmna, const char* imna, const char* yvv) {
  RiTimedSection timer("RmnoCnn", false);
  // Y(v, n) is the sum over owned orbitals and fit functions of P(v, m) R(n, m), so both records
  // must have the same owners and fit lists. It reads the half-transformed integrals, which the
  // back transformation overwrites, and must therefore come before that call.
  RiOwnedOrbitalLayout V, W;
  V.read(imva);
  W.read(imna);
  const int64_t N = W.offs1[W.ns1];
  std::vector<double> Y(std::max<int64_t>(1, N * N), 0.0), P, R, X;
  for (int32_t a = 0; a < W.nown; ++a) {
    const std::vector<int32_t> rows = segment_functions(V.offs1, V.shells_of(a), V.nshell[a]);
    const std::vector<int32_t> cols = segment_functions(W.offs1, W.shells_of(a), W.nshell[a]);
    const int64_t nv = static_cast<int64_t>(rows.size()), nf = static_cast<int64_t>(cols.size());
    const int64_t A = ri_list_functions(W.offs2.data(), W.fits_of(a), W.nfitsh[a]);
    // Skipping is harmless, since the blocks are read at explicit offsets.
    if (nv * nf * A == 0) continue;
    P.resize(nv * A), R.resize(nf * A), X.resize(nv * nf);
    rec_read(pmva, 8 * int64_t{V.offset[a]}, P.data(), 8 * nv * A);
    rec_read(rmna, 8 * int64_t{W.offset[a]}, R.data(), 8 * nf * A);
    ri_multiply(P.data(), R.data(), X.data(), nv, A, nf, -1, 1, 1.0, 0.0);
    scatter_dense_block(Y.data(), N, X.data(), rows, cols);
  }
  // An owner adds its own orbitals alone; the full matrix exists on the master after this sum.
  ri_sum_onto(Y.data(), N * N, 0);
  if (!run_state.master) return;
  if (N) rec_write(yvv, 0, Y.data(), 8 * N * N);
  std::printf("Ynv:\n");
  vec_print_matrix(Y.data(), static_cast<int32_t>(N), static_cast<int32_t>(-N), 8);
}

void ri_back_transform_mva_to_mno(const char* pmva, const char* imva, const char* rmna, const char* imna,
                                  const char* projector, double threshold) {
  // Turns the PAO index of the density back into an AO index, R = P B, and writes the result over
  // the integral blocks of rmna in their own layout. After this call the record holds a density.
  RiTimedSection timer("RmnoCnn", false);
  RiOwnedOrbitalLayout V, W;
  V.read(imva);
  W.read(imna);
  // the same significant blocks of the projector as the forward transformation
  const SignificantProjector SP(projector, V.offs1, W.offs1, threshold);
  std::vector<double> G, B, R;
  for (int32_t a = 0; a < W.nown; ++a) {
    const int64_t nf = ri_list_functions(W.offs1.data(), W.shells_of(a), W.nshell[a]);
    const int64_t nv = ri_list_functions(V.offs1.data(), V.shells_of(a), V.nshell[a]);
    const int64_t A = ri_list_functions(W.offs2.data(), W.fits_of(a), W.nfitsh[a]);
    if (nf * A == 0) continue;
    B.resize(std::max<int64_t>(1, nv * A)), R.resize(nf * A);
    SP.expand(G, V.offs1, W.offs1, W.shells_of(a), W.nshell[a], V.shells_of(a), V.nshell[a]);
    if (nv) rec_read(pmva, 8 * int64_t{V.offset[a]}, B.data(), 8 * nv * A);
    ri_multiply(G.data(), B.data(), R.data(), nf, nv, A, -1, -1, 1.0, 0.0);
    rec_write(rmna, 8 * int64_t{W.offset[a]}, R.data(), 8 * nf * A);
  }
}

void ri_pao_virtual_densities(const char* tnnoo, const char* list, const char* snn, const char* fnn,
                              const char* wnn, const char* dnn) {
  // Collects 2 T~^T S T into the density and 2 T~^T F T into the energy-weighted one, over all
  // pairs whose outer orbital is on this node.
  RiTimedSection timer("PAO densities", false);
  PairList L;
  L.read(list, true);
  const int64_t N = L.range(), NN = N * (N + 1) / 2;
  const std::vector<double> S = read_packed(snn, N), F = read_packed(fnn, N);
  std::vector<double> Dacc(std::max<int64_t>(1, NN), 0.0), Wacc(std::max<int64_t>(1, NN), 0.0);
  std::vector<double> T, Tt, s, f, u, x, packed;
  std::vector<int32_t> D = L.scratch(), atoms(2 * static_cast<size_t>(std::max(1, L.nv)));
  rec_skip(tnnoo, 0, 0);
  for (int32_t p = 0; p < L.nl; ++p) {
    const int32_t j = L.outer[p];
    for (int32_t i = 0; i < L.no; ++i) {
      const int32_t n = L.merged(i, j, D.data());
      // The merged atom list belongs to the same pair as the function list D. The packed block is
      // added by atoms, so the functions of these atoms in order have to be exactly the entries of
      // D.
      const int32_t na = ri_merge_index_lists(atoms.data(), L.dom(i), L.dom(j), L.count[i], L.count[j]);
      const int64_t nn = int64_t{n} * n, tri = int64_t{n} * (n + 1) / 2;
      if (nn == 0) continue;
      T.resize(nn), Tt.resize(nn), s.resize(nn), f.resize(nn), u.resize(nn), x.resize(nn), packed.resize(tri);
      read_block(tnnoo, T.data(), nn);
      contravariant(Tt.data(), T.data(), n);
      ri_extract_packed_subtriangle(S.data(), s.data(), D.data(), n);
      ri_extract_packed_subtriangle(F.data(), f.data(), D.data(), n);
      // 2 T~^T (S_D T) and 2 T~^T (F_D T)
      for (auto [m, acc] : {std::pair{&s, &Dacc}, std::pair{&f, &Wacc}}) {
        ri_multiply(m->data(), T.data(), u.data(), n, n, n, 0, -1, 1.0, 0.0);
        ri_multiply(Tt.data(), u.data(), x.data(), n, n, n, 1, -1, 2.0, 0.0);
        // Just the symmetric part can be stored in a packed matrix. The block is symmetrized here
        // instead of folding both triangles together.
        pack_symmetric_part(packed.data(), x.data(), n);
        ri_add_packed_subblock(acc->data(), packed.data(), L.first.data(), atoms.data(), na);
      }
    }
  }
  // Sums are collective, so all nodes reach them in this order even if they hold no pairs.
  ri_sum_onto(Wacc.data(), NN, 0);
  ri_sum_onto(Dacc.data(), NN, 0);
  if (!run_state.master || NN == 0) return;
  // Replaces the old contents of wnn. ri_pao_occupied_density() adds to this record and so has to
  // be called afterwards.
  rec_write(wnn, 0, Wacc.data(), 8 * NN);
  rec_write(dnn, 0, Dacc.data(), 8 * NN);
  std::printf("Wnn:\n");
  vec_print_matrix(Wacc.data(), static_cast<int32_t>(N), 0, 8);
  std::printf("Dnn:\n");
  vec_print_matrix(Dacc.data(), static_cast<int32_t>(N), 0, 8);
}

void ri_pao_occupied_density(const char* tnnoo, const char* list, const char* snn, const char* foo,
                             const char* wnn, const char* doo, double threshold) {
  RiTimedSection timer("PAO densities", false);
  PairList L;
  L.read(list, true);
  // Adds the occupied couplings to the energy-weighted density and builds the occupied density.
  // Both come from pairs (i, j) and (u, j) with a common outer orbital, taken for the significant
  // F_iu alone.
  const int32_t no = L.no, N = L.range();
  const int64_t NN = int64_t{N} * (N + 1) / 2, noo = int64_t{no} * (no + 1) / 2;
  const FockCouplings F(read_packed(foo, no), no, threshold);
  const std::vector<double> S = read_packed(snn, N);
  // The previous W is loaded on the master while the other nodes start from zero. The sum over the
  // nodes at the end then counts the earlier contents once.
  std::vector<double> W(std::max<int64_t>(1, NN), 0.0), Dfull(std::max<int64_t>(1, int64_t{no} * no), 0.0);
  if (run_state.master && NN) rec_read(wnn, 0, W.data(), 8 * NN);
  std::vector<std::vector<int32_t>> D(no);
  std::vector<std::vector<double>> T(no);
  std::vector<int32_t> pos(std::max(1, N));
  std::vector<double> Tt, sud, t1, Q, Z, zs, B;
  for (int32_t p = 0; p < L.nl; ++p) {
    // E: every projected orbital of the outer orbital's pairs
    const std::vector<int32_t> E = L.outer_domains(L.outer[p], D);
    // Inverse of E: position of a function within the union. Entries outside the current E may be
    // left over from an earlier outer orbital, but the lookups below use members of D(u, j), which
    // lie in E.
    for (size_t k = 0; k < E.size(); ++k) pos[E[k]] = static_cast<int32_t>(k);
    // All amplitude blocks of this outer orbital are kept in memory, because i and u both run over
    // them.
    for (int32_t u = 0; u < no; ++u) {
      const int64_t n = static_cast<int64_t>(D[u].size());
      T[u].resize(n * n);
      if (n) rec_read(tnnoo, 8 * L.at(p, u), T[u].data(), 8 * n * n);
    }
    const int64_t ne = static_cast<int64_t>(E.size());
    for (int32_t i = 0; i < no; ++i) {
      const int64_t n = static_cast<int64_t>(D[i].size());
      if (n == 0 || F.counts[i] == 0) continue;
      Tt.resize(n * n), sud.resize(ne * n), t1.resize(ne * n), Q.resize(ne * ne), B.resize(ne * n);
      contravariant(Tt.data(), T[i].data(), n);
      packed_index_block(S.data(), sud.data(), E, D[i].data(), static_cast<int32_t>(n));
      // Q = S T~ S^T, the amplitudes of (i, j) carried to the union E, so that one matrix serves
      // all partners u.
      ri_multiply(sud.data(), Tt.data(), t1.data(), ne, n, n, -1, -1, 1.0, 0.0);
      ri_multiply(t1.data(), sud.data(), Q.data(), ne, n, ne, -1, 1, 1.0, 0.0);
      Z.assign(ne * ne, 0.0);
      for (int32_t c = 0; c < F.counts[i]; ++c) {
        const int32_t u = F.partner(i, c);
        const double f = F.value(i, c);
        const int64_t nu = static_cast<int64_t>(D[u].size());
        double dot = 0;
        for (int64_t r = 0; r < nu; ++r)
          for (int64_t q = 0; q < nu; ++q) {
            // One loop does two jobs: the overlap-weighted product of the (u, j) and (i, j)
            // amplitudes for the density, and the Fock-weighted sum Z = -sum_u F_iu T(u, j) for W.
            const double t = T[u][r * nu + q];
            dot += t * Q[pos[D[u][r]] * ne + pos[D[u][q]]];
            Z[pos[D[u][r]] * ne + pos[D[u][q]]] -= f * t;
          }
        // Elements whose coupling F_iu lies below the threshold are not computed and stay zero.
        Dfull[int64_t{i} * no + u] -= 2 * dot;
      }
      // B = Z^T S_ED T~ + Z S_ED T~^T (E x D), added symmetrically into W
      zs.resize(ne * n);
      ri_multiply(Z.data(), sud.data(), zs.data(), ne, ne, n, 1, -1, 1.0, 0.0);
      ri_multiply(zs.data(), Tt.data(), B.data(), ne, n, n, -1, -1, 1.0, 0.0);
      ri_multiply(Z.data(), sud.data(), zs.data(), ne, ne, n, -1, -1, 1.0, 0.0);
      ri_multiply(zs.data(), Tt.data(), B.data(), ne, n, n, -1, 1, 1.0, 1.0);
      for (int64_t r = 0; r < ne; ++r)
        for (int64_t c = 0; c < n; ++c) {
          // B(x, y) and B(y, x) fall on the same packed element, so each adds half and a diagonal
          // element adds in full. B(3, 5) = 2 and B(5, 3) = 4 give 1 + 2 = 3, the convention of
          // pack_symmetric_part().
          const int64_t x = E[r], y = D[i][c];
          W[x >= y ? x * (x + 1) / 2 + y : y * (y + 1) / 2 + x] += (x == y ? 1.0 : 0.5) * B[r * n + c];
        }
    }
  }
  // (i, u) and (u, i) were accumulated separately; their mean goes into the packed occupied
  // density.
  std::vector<double> Dp(std::max<int64_t>(1, noo), 0.0);
  for (int64_t a = 0, k = 0; a < no; ++a)
    for (int64_t b = 0; b <= a; ++b, ++k) Dp[k] = 0.5 * (Dfull[a * no + b] + Dfull[b * no + a]);
  ri_sum_onto(Dp.data(), noo, 0);
  ri_sum_onto(W.data(), NN, 0);
  if (!run_state.master) return;
  if (noo) rec_write(doo, 0, Dp.data(), 8 * noo);
  if (NN) rec_write(wnn, 0, W.data(), 8 * NN);
}

// The chain and pair records have the same names as in ri_local_mp2_default_records(), so records
// of the two forms with these names cannot be live side by side.
RiLocalMp2PaoRecords ri_local_mp2_pao_default_records() {
  RiLocalMp2PaoRecords r{};
  r.fock = "Fa", r.overlap = "S", r.overlap_roots = "S12", r.dipoles = "Sxyz", r.ca = "Ca", r.loc_snn = "loc_Snn";
  r.loc_fnn = "loc_Fnn", r.loc_foo = "loc_Foo", r.loc_wnn = "loc_Wnn", r.loc_dnn = "loc_Dnn", r.loc_doo = "loc_Doo";
  r.loc_ca = "loc_Ca", r.loc_caa = "loc_Caa", r.loc_cnv = "loc_Cnv", r.loc_yno = "loc_Yno", r.loc_yvv = "loc_Yvv";
  r.layout = "IMNN", r.values = "VMNN", r.metric = "VMM", r.atom_offsets = "nr_b", r.loc_kro = "loc_Kro";
  r.pmm = "PMM", r.tmp_svv = "tmp_Svv", r.tmp_fvv = "tmp_Fvv", r.tmp_cnv = "tmp_Cnv";
  r.chain = {"Iman", "Rman", "Imna", "Rmna", "IMNa", "RMNa", "Imva", "Rmva", "Pmva"};
  r.innoo = "Innoo", r.rnnoo = "Rnnoo", r.cnnoo = "Cnnoo", r.tnnoo = "Tnnoo", r.gnnoo = "Gnnoo";
  r.xnnoo = "Xnnoo", r.ynnoo = "Ynnoo";
  return r;
}

namespace {

// Three-index chain with the occupied orbitals of "loc_Ca" and the PAOs of
// "loc_Cnv", pair list and integrals, pair-canonical virtuals and the
// amplitude iterations; the correlation energy on the master.
double pao_energy_stage(const RiLocalMp2PaoRecords& r, int32_t nc, int32_t no, int32_t natoms, int32_t iteration_limit,
                        double convergence, double sparsity) {
  const RiSortedChain& ch = r.chain;
  // Each step reads the output of the one before: transform the occupied index shell by shell,
  // sort to orbitals, gather on the owners, then take the AO index to PAOs with loc_cnv. A changed
  // loc_cnv reaches the energy through that last step.
  ri_domain_transform_mnn(ch.domain_values, ch.domain_layout, r.values, r.layout, r.loc_ca, nc, no, sparsity);
  ri_sort_shells_to_orbitals(ch.orbital_values, ch.orbital_layout, ch.domain_values, ch.domain_layout);
  ri_gather_orbitals_on_owners(ch.owner_values, ch.owner_layout, ch.orbital_values, ch.orbital_layout);
  ri_transform_mno_to_mva(ch.pair_values, ch.pair_layout, ch.owner_values, ch.owner_layout, r.loc_cnv,
                          r.atom_offsets, natoms, sparsity);
  ri_pao_pair_domain_integrals(r.rnnoo, r.innoo, ch.pair_values, ch.pair_layout, r.metric, r.loc_kro);
  // Has to follow the integral step, which writes the pair list, and to precede the first
  // preconditioning, which needs both the vectors and the kept counts.
  ri_pao_pair_canonical_virtuals(r.cnnoo, r.innoo, r.loc_snn, r.loc_fnn, 1e-8);
  ri_pao_pair_axpby(r.tnnoo, r.tnnoo, r.innoo, 0.0, 0.0);
  ri_pao_pair_axpby(r.gnnoo, r.rnnoo, r.innoo, 1.0, 0.0);
  double energy = 0;
  // The same iteration as in ri_local_mp2(), with the overlap in the couplings. The residual and
  // amplitude updates rely on G = R + couplings of T in the same way.
  for (int32_t it = 0; it < iteration_limit; ++it) {
    ri_pao_pair_precondition(r.xnnoo, r.gnnoo, r.cnnoo, r.innoo, r.loc_foo);
    ri_pao_pair_occupied_coupling(r.ynnoo, r.xnnoo, r.innoo, r.loc_snn, r.loc_foo, sparsity);
    ri_pao_pair_virtual_coupling(r.ynnoo, r.xnnoo, r.innoo, r.loc_snn, r.loc_fnn);
    ri_pao_pair_symmetrize(r.ynnoo, r.innoo);
    double a = 0, b = 0, tr = 0, cc = 0, g = 0;
    ri_pao_pair_dot(r.xnnoo, r.ynnoo, r.innoo, &a);
    ri_pao_pair_dot(r.xnnoo, r.gnnoo, r.innoo, &b);
    const double step = a != 0 ? -b / a : 0.0;
    ri_pao_pair_axpby(r.tnnoo, r.xnnoo, r.innoo, step, 1.0);
    ri_pao_pair_axpby(r.gnnoo, r.ynnoo, r.innoo, step, 1.0);
    ri_pao_pair_dot(r.tnnoo, r.rnnoo, r.innoo, &tr);
    ri_pao_pair_dot(r.tnnoo, r.gnnoo, r.innoo, &cc);
    ri_pao_pair_dot(r.gnnoo, r.gnnoo, r.innoo, &g);
    if (run_state.master) {
      energy = tr + cc;
      std::printf(" it=%2d: E =%22.15e, xg=%11.4e, gg=%11.4e\n", it, energy, b, g);
      if (convergence * convergence > std::fabs(b) || a == 0) {
        std::printf(" conv.!\n");
        // Leaves the loop on the master; the broadcast of the counter below ends it on the other
        // nodes as well.
        it = iteration_limit;
      }
      std::fflush(stdout);
    }
    if (run_state.nodes > 1) msg_transfer(&it, 1, 1, 0, 'b');
  }
  // Zero on the other nodes, where the energies are not formed.
  return energy;
}

// The records of the energy stage, newest first.
void pao_free_stage(const RiLocalMp2PaoRecords& r) {
  // The three-index density is missing from this list because pao_lagrangian() creates and frees
  // it itself.
  const RiSortedChain& ch = r.chain;
  for (const char* name : {r.ynnoo, r.xnnoo, r.gnnoo, r.tnnoo, r.cnnoo, r.rnnoo, r.innoo, ch.pair_values,
                           ch.pair_layout, ch.owner_values, ch.owner_layout, ch.orbital_values, ch.orbital_layout,
                           ch.domain_values, ch.domain_layout})
    rec_free(name);
}

// Orbital Lagrangian of the occupied orbitals with respect to the PAO
// projector; returns, on the master, A (k fastest): A_kj = O_k . L_j with
// O the orbitals ("Ca" with the first c rows of "loc_Ca") and L_j row j of
// "loc_Yno".
void pao_lagrangian(const RiLocalMp2PaoRecords& r, std::vector<double>& O, std::vector<double>& A, int32_t nc,
                    int32_t no, int32_t n, double sparsity) {
  const RiSortedChain& ch = r.chain;
  const int64_t N = n, c = int64_t{nc} + no;
  // Works on the records of a finished energy stage, so it must run before pao_free_stage(). The
  // virtual densities start W and the occupied one adds to it. Further down, the contraction to
  // loc_yvv needs the integrals in the owner record, which the back transformation then replaces
  // by densities.
  ri_pao_virtual_densities(r.tnnoo, r.innoo, r.loc_snn, r.loc_fnn, r.loc_wnn, r.loc_dnn);
  ri_pao_occupied_density(r.tnnoo, r.innoo, r.loc_snn, r.loc_foo, r.loc_wnn, r.loc_doo, sparsity);
  ri_pao_pair_three_index_contraction(r.tnnoo, ch.pair_density, ch.pair_values, ch.pair_layout, r.pmm, r.metric,
                                      r.loc_kro);
  ri_contract_mno_mva(ch.pair_density, ch.pair_layout, ch.owner_values, ch.owner_layout, r.loc_yvv);
  ri_back_transform_mva_to_mno(ch.pair_density, ch.pair_layout, ch.owner_values, ch.owner_layout, r.loc_cnv,
                               sparsity);
  // The forward chain run backwards: from the owners to the sorted orbital blocks, then to the
  // shell blocks, over the records that held the integrals.
  ri_scatter_orbitals_from_owners(ch.owner_values, ch.owner_layout, ch.orbital_values, ch.orbital_layout);
  ri_sort_orbitals_to_shells(ch.orbital_values, ch.orbital_layout, ch.domain_values, ch.domain_layout);
  std::vector<double> zero(std::max<int64_t>(1, c * N), 0.0);
  if (run_state.master && nc > 0) rec_write(r.loc_yno, 0, zero.data(), 8 * int64_t{nc} * N);
  ri_contract_mnn_mno(ch.domain_values, ch.domain_layout, r.values, r.layout, r.loc_yno, nc, no);
  // the projector part replaces the occupied rows
  if (run_state.master && c > 0) rec_write(r.loc_yno, 0, zero.data(), 8 * c * N);
  ten_add_projector_gradient(r.loc_yno, r.loc_ca, r.overlap, r.fock, r.loc_yvv, r.loc_dnn, r.loc_wnn, n,
                             static_cast<int32_t>(c));
  if (run_state.master) {
    O.assign(std::max<int64_t>(1, N * N), 0.0);
    A.assign(std::max<int64_t>(1, N * c), 0.0);
    // All orbitals are read first, then the first c rows are replaced by the core and localized
    // occupied ones. In the reverse order the canonical orbitals would overwrite them.
    if (N) rec_read(r.ca, 0, O.data(), 8 * N * N);
    if (c) rec_read(r.loc_ca, 0, O.data(), 8 * c * N);
    std::vector<double> L(std::max<int64_t>(1, c * N));
    if (c) rec_read(r.loc_yno, 0, L.data(), 8 * c * N);
    // A = L O^T with c rows of N, so A_kj is found at A[j * N + k].
    ri_multiply(L.data(), O.data(), A.data(), c, N, N, -1, 1, 1.0, 0.0);
  }
  rec_free(ch.pair_density);
}

}  // namespace

void ri_local_mp2_pao(const RiLocalMp2PaoRecords& r, double* correlation, int32_t nc, int32_t no, int32_t n,
                      int32_t natoms, int32_t iteration_limit, double convergence, double sparsity) {
  if (r.layout == nullptr || r.values == nullptr)
    run_fatal_stop_printf("\n theory RILMP2_NO: local MP2 needs the stored three-centre integrals (\"direct\" 0)\n");
  const bool master = run_state.master != 0;
  // c counts the core and correlated occupied orbitals together. All of them are projected out of
  // the AO space to make the PAOs, while the amplitudes run over the no correlated ones.
  const int64_t N = n, nn = N * (N + 1) / 2, c = int64_t{nc} + no, noo = int64_t{no} * (no + 1) / 2;
  if (master) {
    std::printf("\n AAAAAAAAAAAAAAA\n");
    for (const char* name : {r.loc_ca, r.loc_caa, r.loc_cnv, r.loc_yno, r.loc_yvv}) rec_allocate(name, 8 * N * N);
    for (const char* name : {r.loc_snn, r.loc_wnn, r.loc_fnn, r.loc_dnn}) rec_allocate(name, 8 * nn);
    rec_allocate(r.loc_foo, 8 * std::max<int64_t>(1, noo));
    rec_allocate(r.loc_doo, 8 * std::max<int64_t>(1, noo));
    rec_allocate(r.loc_kro, 4 * int64_t{no} * (natoms + 1));
    // Localization covers the orbitals from nc on, so the core rows are copied from the canonical
    // set. The projector needs them in place.
    if (nc > 0) rec_copy(r.loc_ca, r.ca, 0, 0, 8 * int64_t{nc} * N);
  }
  scf_localize_orbitals(r.loc_ca, r.loc_caa, r.ca, r.dipoles, nc, no, n);
  ten_transform_packed_matrix_block(r.loc_foo, r.fock, r.loc_ca, n, nc, no);
  // Needs the finished occupied rows of loc_ca, and supplies the PAO overlap, Fock matrix and
  // coefficients that the energy stage works with.
  ten_project_orbital_space(r.overlap, r.fock, r.loc_ca, r.loc_snn, r.loc_fnn, r.loc_cnv, n, static_cast<int32_t>(c));
  const std::vector<int32_t> first = read_atom_offsets(r.atom_offsets, natoms);
  ten_select_atom_domains(r.overlap_roots, r.loc_ca, first.data(), r.loc_kro, n, nc, no, natoms, 0.1);
  const double energy = pao_energy_stage(r, nc, no, natoms, iteration_limit, convergence, sparsity);
  // The returned energy is that of the unrotated orbitals; the energies computed below are used
  // for the comparison alone.
  if (master) *correlation = energy;
  std::vector<double> O, A;
  // Must come before the loop below, which frees and rebuilds the records it uses. O also serves
  // there as the unrotated reference.
  pao_lagrangian(r, O, A, nc, no, n, sparsity);

  // Central differences of the energy with respect to rotations of occupied
  // orbital j into orbital k, entering through the PAO projector alone.
  const double sine = 9.999999983333334e-05, cosine = 0.999999995;
  // Records whether the temporaries exist. They are made on the first displacement and freed at
  // the end; with c = N there is no displacement and nothing to free.
  bool scratch = false;
  std::vector<double> R;
  // Two full energy stages per orbital pair: c = 5 and N = 24 take 5 * 19 * 2 = 190 of them.
  for (int64_t j = 0; j < c; ++j)
    for (int64_t k = c; k < N; ++k) {
      double e[2] = {0, 0};
      for (int32_t side = 0; side < 2; ++side) {
        // The records of the preceding stage, at first those of the unrotated energy, are released
        // before the stage builds them again under the same names.
        pao_free_stage(r);
        if (master && !scratch)
          for (const char* name : {r.tmp_svv, r.tmp_fvv, r.tmp_cnv}) rec_allocate(name, 8 * N * N);
        scratch = true;
        if (master) {
          // Starts from the unrotated orbitals each time, so the displacements do not add up.
          R = O;
          vec_plane_rotation(R.data() + j * N, R.data() + k * N, side == 0 ? sine : -sine, cosine,
                             static_cast<int32_t>(N));
          rec_write(r.loc_ca, 0, R.data(), 8 * N * N);
        }
        // Of the rotated projection just the coefficients loc_cnv are kept for the energy. Its
        // overlap and Fock matrices go to temporaries, and loc_snn and loc_fnn stay at their
        // unrotated values.
        ten_project_orbital_space(r.overlap, r.fock, r.loc_ca, r.tmp_svv, r.tmp_fvv, r.loc_cnv, n,
                                  static_cast<int32_t>(c));
        // The occupied orbitals go back to the unrotated ones before the energy stage reads them,
        // which confines the displacement to the projector.
        if (master) rec_write(r.loc_ca, 0, O.data(), 8 * N * N);
        ten_project_orbital_space(r.overlap, r.fock, r.loc_ca, r.tmp_svv, r.tmp_fvv, r.tmp_cnv, n,
                                  static_cast<int32_t>(c));
        e[side] = pao_energy_stage(r, nc, no, natoms, iteration_limit, convergence, sparsity);
      }
      if (master) {
        // Side 0 is the positive rotation: energies of -0.2000001 and -0.2000003 give 0.001. The
        // number printed in brackets is 4 A_kj less this quotient, the difference between the
        // analytic and the numerical derivative.
        const double d = (e[0] - e[1]) / 0.0002;
        std::printf("Y(%2d,%2d)=%15.12lf (%15.12lf)\n", static_cast<int>(k), static_cast<int>(j), d,
                    4 * A[j * N + k] - d);
        std::fflush(stdout);
      }
    }
  // Releases the last stage, whether it came from the loop or, without displacements, from the
  // unrotated energy.
  pao_free_stage(r);
  if (master) {
    if (scratch)
      for (const char* name : {r.tmp_cnv, r.tmp_fvv, r.tmp_svv}) rec_free(name);
    for (const char* name : {r.loc_kro, r.loc_doo, r.loc_foo, r.loc_dnn, r.loc_fnn, r.loc_wnn, r.loc_snn, r.loc_yvv,
                             r.loc_yno, r.loc_cnv, r.loc_caa, r.loc_ca})
      rec_free(name);
  }
}

}  // namespace kelvane
