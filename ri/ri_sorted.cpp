/*
 * Transforms three-index values with orbital coefficients and re-sorts them between shell-by-shell
 * and orbital-by-orbital order, on one node or several. A layout record says which shells,
 * orbitals and fitting shells a block covers, and a values record holds the dense blocks in the
 * same order. Forward, a domain transform feeds the shell-to-orbital sort, then the gathering on
 * owner nodes, then the second transform; the reverse functions walk these steps back with the
 * layouts already written. Values move at the record's running position, so loops must visit
 * blocks in layout order and consume a block even when there is nothing to compute.
 */
#include "ri/ri_sorted.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "linalg/print.h"
#include "linalg/vector.h"
#include "ri/ri_local_tools.h"
#include "ri/ri_pair_fit.h"
#include "ri/ri_records.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// ------------------------------------------------------------ record fields

// Writes (reads) fields one after another from byte 0 of a layout record.
struct FieldStream {
  const char* name;
  // Position in 32-bit integers, not bytes. Fields carry no tags or lengths, so a reader must get
  // them in the order and sizes in which they were put: after a header of 4 and a vector of 11
  // integers the next field starts at byte 60.
  int64_t at = 0;
  void put(const int32_t* p, int64_t n) {
    if (n > 0) rec_write(name, 4 * at, p, 4 * n);
    at += n;
  }
  void put(const std::vector<int32_t>& v) { put(v.data(), static_cast<int64_t>(v.size())); }
  void get(int32_t* p, int64_t n) {
    if (n > 0) rec_read(name, 4 * at, p, 4 * n);
    at += n;
  }
  // Reads exactly v.size() entries, so the vector must have its final size before the call.
  void get(std::vector<int32_t>& v) { get(v.data(), static_cast<int64_t>(v.size())); }
};

// Sets the running position back to byte 0. read_next and write_next pass -1 as offset, which
// continues from that position, so a sequential pass over a record has to start here.
void rewind(const char* name) { rec_skip(name, 0, 0); }
void read_next(const char* name, double* x, int64_t n) {
  if (n > 0) rec_read(name, -1, x, 8 * n);
}
void write_next(const char* name, const double* x, int64_t n) {
  if (n > 0) rec_write(name, -1, x, 8 * n);
}
// Declares room for at least one double, so a node that holds no data still has a record of
// nonzero length.
void declare_values(const char* name, int64_t doubles) { rec_allocate(name, 8 * std::max<int64_t>(1, doubles)); }

int64_t fun(const std::vector<int32_t>& offs, int32_t s) { return offs[s + 1] - offs[s]; }

// Position of every listed shell's first function (fitting function) within
// the list, -1 for shells not listed; `pos` has one entry per shell.
void list_positions(int32_t* pos, int32_t nshells, const int32_t* offs, const int32_t* list, int32_t count) {
  // With shells of 3, 1 and 5 functions (offs 0, 3, 4, 9) and the list {2, 0}, pos becomes {5, -1,
  // 0}: shell 2 comes first, shell 0 starts after its 5 functions, and shell 1 is absent.
  std::fill(pos, pos + nshells, -1);
  int32_t at = 0;
  for (int32_t k = 0; k < count; ++k) {
    pos[list[k]] = at;
    at += offs[list[k] + 1] - offs[list[k]];
  }
}

// Ascending union of flagged indices.
int32_t collect_flags(const int32_t* flags, int32_t n, int32_t* list) {
  // The list needs room for n entries. Any nonzero flag counts, so flags summed over several nodes
  // work as well as flags of 0 and 1. The result is the number of entries written.
  int32_t c = 0;
  for (int32_t k = 0; k < n; ++k)
    if (flags[k]) list[c++] = k;
  return c;
}

// Free pool doubles.
int64_t pool_free_doubles() {
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  return free_bytes / 8;
}

// Sums the array on the master and sends the result back, so that all nodes end with the same
// numbers. The transfer takes a 32-bit count, so long arrays go in pieces of 2^26 entries:
// 100,000,000 integers travel as 67,108,864 and then 32,891,136. With one node the local values
// already are the sum.
void sum_ints_onto_master_and_broadcast(int32_t* x, int64_t n) {
  if (run_state.nodes == 1 || n == 0) return;
  constexpr int64_t kPiece = int64_t{1} << 26;
  for (int64_t k = 0; k < n; k += kPiece) {
    const int32_t c = static_cast<int32_t>(std::min(kPiece, n - k));
    msg_transfer(x + k, c, 1, 0, '+');
    msg_transfer(x + k, c, 1, 0, 'b');
  }
}

// Per orbital the union over all nodes of a local per-orbital list (rows
// of `width` slots with counts): complete lists, identical on every node.
void union_lists_over_nodes(const std::vector<int32_t>& counts, const std::vector<int32_t>& lists, int32_t o,
                            int32_t width, std::vector<int32_t>& out_counts, std::vector<int32_t>& out_lists) {
  // Turns the lists into a dense table of flags, because flags can be summed across nodes while
  // lists cannot. An entry ends up as the number of nodes that list the index, and whatever is
  // above zero belongs to the union.
  std::vector<int32_t> flags(static_cast<size_t>(o) * width, 0);
  for (int32_t k = 0; k < o; ++k)
    for (int32_t j = 0; j < counts[k]; ++j) flags[int64_t{k} * width + lists[int64_t{k} * width + j]] = 1;
  sum_ints_onto_master_and_broadcast(flags.data(), static_cast<int64_t>(flags.size()));
  out_counts.assign(o, 0);
  out_lists.assign(static_cast<size_t>(o) * width, 0);
  for (int32_t k = 0; k < o; ++k)
    out_counts[k] = collect_flags(flags.data() + int64_t{k} * width, width, out_lists.data() + int64_t{k} * width);
}

// Copies the rows of the shells and the columns of the fitting shells that
// both blocks list from src (rows over src_shells, columns over src_fits)
// into dst. Row and column positions of dst come from dst_row / dst_col.
void place_common_blocks(double* dst, int64_t dst_cols, const int32_t* dst_row, const int32_t* dst_col,
                         const double* src, const int32_t* src_shells, int32_t nsrc_shells, const int32_t* src_fits,
                         int32_t nsrc_fits, const std::vector<int32_t>& offs1, const std::vector<int32_t>& offs2,
                         bool to_dst) {
  // The source block has no gaps, so its row length is the sum of its own fitting shells and
  // generally differs from dst_cols.
  int64_t src_cols = 0;
  for (int32_t f = 0; f < nsrc_fits; ++f) src_cols += fun(offs2, src_fits[f]);
  int64_t r = 0;
  for (int32_t a = 0; a < nsrc_shells; ++a) {
    const int32_t s = src_shells[a];
    const int64_t nf = fun(offs1, s);
    if (dst_row[s] < 0) {
      // A shell that dst lacks still occupies rows in the source, so the row counter must move
      // past them or later shells would be taken from the wrong rows.
      r += nf;
      continue;
    }
    for (int64_t i = 0; i < nf; ++i, ++r) {
      double* d = dst + (dst_row[s] + i) * dst_cols;
      // With to_dst false the copy runs the other way and the source block is the one written,
      // which is why the const is cast away. Such a caller must pass a writable buffer.
      double* x = const_cast<double*>(src) + r * src_cols;
      int64_t c = 0;
      for (int32_t b = 0; b < nsrc_fits; ++b) {
        const int32_t f = src_fits[b];
        const int64_t len = fun(offs2, f);
        // Columns that dst does not list are left alone in both directions, so a buffer being
        // filled keeps its earlier content there unless the caller cleared it.
        if (dst_col[f] >= 0) {
          if (to_dst)
            std::memcpy(d + dst_col[f], x + c, 8 * len);
          else
            std::memcpy(x + c, d + dst_col[f], 8 * len);
        }
        // Advances for skipped fitting shells too, since c counts columns of the source and not
        // columns copied.
        c += len;
      }
    }
  }
}

// The G matrix of a shell list: rows the functions of the listed shells,
// columns the domain orbitals; C(n, k) where k is significant on the shell
// of n (every entry when mask is null), zero elsewhere.
void gather_domain_coefficients(double* G, const double* C, int64_t N, const std::vector<int32_t>& offs1,
                                const int32_t* shells, int32_t nshells, const int32_t* domain, int32_t nd,
                                const std::vector<uint8_t>* mask, int32_t o) {
  // r counts rows of G without gaps, while n is the function's index in the full basis. C stores
  // one orbital after another, N values each, so G is also a transposition of the selected part of
  // C.
  int64_t r = 0;
  for (int32_t a = 0; a < nshells; ++a) {
    const int32_t s = shells[a];
    // The mask has one row of o flags per shell and is indexed by the orbital number, not by the
    // position in the domain.
    const uint8_t* m = mask ? mask->data() + int64_t{s} * o : nullptr;
    for (int32_t n = offs1[s]; n < offs1[s + 1]; ++n, ++r)
      for (int32_t j = 0; j < nd; ++j) G[r * nd + j] = (m == nullptr || m[domain[j]]) ? C[domain[j] * N + n] : 0.0;
  }
}

// Significance mask ns1 x o from the per-shell lists.
std::vector<uint8_t> significance_mask(const std::vector<std::vector<int32_t>>& sig, int32_t o) {
  // Flattens the lists into one byte per shell and orbital, so that gathering coefficients can
  // test significance by index without searching a list.
  std::vector<uint8_t> mask(sig.size() * static_cast<size_t>(o), 0);
  for (size_t s = 0; s < sig.size(); ++s)
    for (int32_t k : sig[s]) mask[s * o + k] = 1;
  return mask;
}

// Union of sig(s) over the listed shells, ascending.
int32_t domain_union(int32_t* out, const std::vector<std::vector<int32_t>>& sig, const int32_t* shells,
                     int32_t nshells, std::vector<int32_t>& flags) {
  // flags is scratch with one entry per orbital, and its length sets the range that is scanned. It
  // is cleared here, so one vector can be reused from block to block.
  std::fill(flags.begin(), flags.end(), 0);
  for (int32_t a = 0; a < nshells; ++a)
    for (int32_t k : sig[shells[a]]) flags[k] = 1;
  return collect_flags(flags.data(), static_cast<int32_t>(flags.size()), out);
}

std::vector<double> read_coefficients(const char* orbitals, int32_t first, int32_t count, int64_t N) {
  // Keeps at least one entry so that the pointer handed on is not null when no orbitals are
  // requested.
  std::vector<double> C(std::max<int64_t>(1, int64_t{count} * N));
  ri_read_orbitals(C.data(), orbitals, first, count, N);
  return C;
}

// One batch failed to fit into the pool: a clear stop.
[[noreturn]] void stop_pool_too_small(const char* what, int64_t need) {
  run_fatal_stop_printf("\n sorting three-index intermediates: the free memory pool (%lld doubles) cannot hold"
                        " one %s block of %lld doubles next to its input buffer; give the run more memory\n",
                        static_cast<long long>(pool_free_doubles()), what, static_cast<long long>(need));
}

}  // namespace

// ------------------------------------------------------------ layouts

int64_t ri_list_functions(const int32_t* offsets, const int32_t* list, int32_t count) {
  // The list may be in any order and need not be contiguous. An empty list gives 0, which callers
  // use to recognise blocks without data.
  int64_t n = 0;
  for (int32_t k = 0; k < count; ++k) n += offsets[list[k] + 1] - offsets[list[k]];
  return n;
}

// The lists are stored as rows of fixed width, o slots for a domain and ns2 for the fitting
// shells, with the counts telling how many slots are in use. The fixed width lets the record size
// and field positions follow from the four header numbers alone.
void RiDomainLayout::make(int32_t o_, int32_t ns1_, int32_t ns2_, int32_t nlocal_) {
  o = o_, ns1 = ns1_, ns2 = ns2_, nlocal = nlocal_;
  offs1.assign(ns1 + 1, 0);
  offs2.assign(ns2 + 1, 0);
  local.assign(ns1, 0);
  ndomain.assign(nlocal, 0);
  nfitsh.assign(nlocal, 0);
  domain.assign(static_cast<size_t>(nlocal) * o, 0);
  fitlist.assign(static_cast<size_t>(nlocal) * ns2, 0);
}

void RiDomainLayout::read(const char* name) {
  int32_t h[4];
  FieldStream f{name};
  // The header has to come first: make needs these four numbers to size the vectors, and the
  // vector reads take their lengths from those sizes.
  f.get(h, 4);
  make(h[0], h[1], h[2], h[3]);
  f.get(offs1), f.get(offs2), f.get(local), f.get(ndomain), f.get(nfitsh), f.get(domain), f.get(fitlist);
}

void RiDomainLayout::write(const char* name) const {
  const int32_t h[4] = {o, ns1, ns2, nlocal};
  FieldStream f{name};
  f.put(h, 4);
  // This order is the record format. It must match the order in read, since nothing in the record
  // identifies a field.
  f.put(offs1), f.put(offs2), f.put(local), f.put(ndomain), f.put(nfitsh), f.put(domain), f.put(fitlist);
}

// offset has o + 1 entries, so the block of orbital k spans offset[k] to offset[k + 1] and the
// last entry is the total number of doubles. Entry 0 stays zero.
void RiOrbitalLayout::make(int32_t o_, int32_t ns1_, int32_t ns2_) {
  o = o_, ns1 = ns1_, ns2 = ns2_;
  offs1.assign(ns1 + 1, 0);
  offs2.assign(ns2 + 1, 0);
  offset.assign(o + 1, 0);
  nshell.assign(o, 0);
  nfitsh.assign(o, 0);
  shells.assign(static_cast<size_t>(o) * ns1, 0);
  fits.assign(static_cast<size_t>(o) * ns2, 0);
}

void RiOrbitalLayout::read(const char* name) {
  int32_t h[3];
  FieldStream f{name};
  f.get(h, 3);
  make(h[0], h[1], h[2]);
  f.get(offs1), f.get(offs2), f.get(offset), f.get(nshell), f.get(nfitsh), f.get(shells), f.get(fits);
}

void RiOrbitalLayout::write(const char* name) const {
  const int32_t h[3] = {o, ns1, ns2};
  FieldStream f{name};
  f.put(h, 3);
  f.put(offs1), f.put(offs2), f.put(offset), f.put(nshell), f.put(nfitsh), f.put(shells), f.put(fits);
}

// Covers the nown orbitals this node owns, under compact indices a. orbital[a] gives the orbital's
// number in the full range of o, and offset is indexed by a, not by that number.
void RiOwnedOrbitalLayout::make(int32_t o_, int32_t nown_, int32_t ns1_, int32_t ns2_) {
  o = o_, nown = nown_, ns1 = ns1_, ns2 = ns2_;
  offs1.assign(ns1 + 1, 0);
  offs2.assign(ns2 + 1, 0);
  offset.assign(nown + 1, 0);
  orbital.assign(nown, 0);
  nshell.assign(nown, 0);
  nfitsh.assign(nown, 0);
  shells.assign(static_cast<size_t>(nown) * ns1, 0);
  fits.assign(static_cast<size_t>(nown) * ns2, 0);
}

void RiOwnedOrbitalLayout::read(const char* name) {
  int32_t h[4];
  FieldStream f{name};
  f.get(h, 4);
  make(h[0], h[1], h[2], h[3]);
  f.get(offs1), f.get(offs2), f.get(offset), f.get(orbital), f.get(nshell), f.get(nfitsh), f.get(shells);
  f.get(fits);
}

void RiOwnedOrbitalLayout::write(const char* name) const {
  const int32_t h[4] = {o, nown, ns1, ns2};
  FieldStream f{name};
  f.put(h, 4);
  f.put(offs1), f.put(offs2), f.put(offset), f.put(orbital), f.put(nshell), f.put(nfitsh), f.put(shells);
  f.put(fits);
}

// One row per owned orbital, with the orbitals of the second index (up to o2) as rows of the value
// block and the fitting functions as columns. The AO shells are gone at this stage, so there are
// no offs1.
void RiPairLayout::make(int32_t o_, int32_t nown_, int32_t o2_, int32_t ns2_) {
  o = o_, nown = nown_, o2 = o2_, ns2 = ns2_;
  offs2.assign(ns2 + 1, 0);
  offset.assign(nown + 1, 0);
  orbital.assign(nown, 0);
  ndomain.assign(nown, 0);
  nfitsh.assign(nown, 0);
  domain.assign(static_cast<size_t>(nown) * o2, 0);
  fits.assign(static_cast<size_t>(nown) * ns2, 0);
}

void RiPairLayout::read(const char* name) {
  int32_t h[4];
  FieldStream f{name};
  f.get(h, 4);
  make(h[0], h[1], h[2], h[3]);
  f.get(offs2), f.get(offset), f.get(orbital), f.get(ndomain), f.get(nfitsh), f.get(domain), f.get(fits);
}

void RiPairLayout::write(const char* name) const {
  const int32_t h[4] = {o, nown, o2, ns2};
  FieldStream f{name};
  f.put(h, 4);
  f.put(offs2), f.put(offset), f.put(orbital), f.put(ndomain), f.put(nfitsh), f.put(domain), f.put(fits);
}

// ------------------------------------------------------------ kernels

std::vector<std::vector<int32_t>> ri_orbitals_significant_per_shell(const double* C, const int32_t* offs1,
                                                                    int32_t ns1, int32_t o, double threshold) {
  std::vector<std::vector<int32_t>> sig(ns1);
  const int64_t N = offs1[ns1];
  for (int32_t k = 0; k < o; ++k)
    for (int32_t s = 0; s < ns1; ++s) {
      // The largest absolute coefficient within the shell decides, so one big function keeps the
      // whole shell. A threshold of 0 keeps every orbital on every shell. Since k is the outer
      // loop, each shell's list comes out ascending.
      double big = 0;
      for (int32_t n = offs1[s]; n < offs1[s + 1]; ++n) big = std::max(big, std::fabs(C[k * N + n]));
      if (big >= threshold) sig[s].push_back(k);
    }
  return sig;
}

// Distributes a items over b nodes so that much of each item's value already lies with its owner.
// It starts round robin and then swaps owners in pairs, which leaves the number of items per node
// unchanged, so counts differ by at most one. The result is a local optimum for pair swaps at
// best, not necessarily the best assignment overall.
void ri_assign_owners_by_locality(int32_t* owner, const int32_t* value, int32_t a, int32_t b) {
  for (int32_t i = 0; i < a; ++i) owner[i] = i % b;
  // value holds one column of a entries per node. The widening to 64 bits keeps the sums of two
  // entries below from overflowing.
  auto v = [&](int32_t i, int32_t node) { return int64_t{value[i + int64_t{a} * node]}; };
  for (int32_t sweep = 0; sweep < 32; ++sweep) {
    int32_t exchanges = 0;
    for (int32_t i = 1; i < a; ++i)
      for (int32_t k = 0; k < i; ++k) {
        // Both owners are read again for each pair because item i may already have been swapped
        // earlier in this loop.
        const int32_t c = owner[k], d = owner[i];
        if (c == d) continue;
        // Swaps on a strict gain. If item 0 has 10 on node 0 and 50 on node 1, and item 1 has 40
        // and 5, the initial owners hold 10 + 5 = 15 and the swapped ones 50 + 40 = 90. Ties are
        // left alone, so the total grows with each swap and the sweeps cannot cycle.
        if (v(i, d) + v(k, c) < v(i, c) + v(k, d)) {
          owner[i] = c;
          owner[k] = d;
          ++exchanges;
        }
      }
    // A sweep without a swap means no pair can improve any more. The limit of 32 sweeps bounds the
    // work if that point is not reached.
    if (exchanges == 0) break;
  }
}

// ------------------------------------------------------------ forward chain

void ri_domain_transform_mnn(const char* out, const char* out_layout, const char* values, const char* layout,
                             const char* orbitals, int32_t first, int32_t o, double threshold) {
  RiTimedSection timer("RmnnCno", false);
  RiHead h(layout);
  const int64_t lw = h.list_words(), N = h.N;
  // The layout reader keeps one shell's list at a time, and the lists are needed twice here, for
  // sizing and for the transform. A copied block holds the partner count at word 0, partners from
  // word 1, the fitting count at word 1 + ns1 and the fitting shells from word 2 + ns1.
  std::vector<int32_t> blocks(static_cast<size_t>(h.nlocal) * lw);
  for (int32_t i = 0; i < h.nlocal; ++i) {
    h.read_layout_block(layout);
    std::copy(h.list, h.list + lw, blocks.begin() + i * lw);
  }
  const std::vector<double> C = read_coefficients(orbitals, first, o, N);
  const auto sig = ri_orbitals_significant_per_shell(C.data(), h.offs1, h.ns1, o, threshold);
  const auto mask = significance_mask(sig, o);
  RiDomainLayout D;
  D.make(o, h.ns1, h.ns2, h.nlocal);
  std::copy(h.offs1, h.offs1 + h.ns1 + 1, D.offs1.begin());
  std::copy(h.offs2, h.offs2 + h.ns2 + 1, D.offs2.begin());
  std::copy(h.local, h.local + h.nlocal, D.local.begin());
  std::vector<int32_t> flags(o);
  // The first pass fixes the domains and the total size, because the values record is declared
  // before anything is written to it.
  int64_t total = 0;
  for (int32_t i = 0; i < h.nlocal; ++i) {
    const int32_t* b = blocks.data() + i * lw;
    const int32_t np = b[0], nf = b[1 + h.ns1];
    // An orbital enters the domain when it is significant on at least one partner of the local
    // shell. The fitting list passes through unchanged.
    D.ndomain[i] = domain_union(D.domain.data() + int64_t{i} * o, sig, b + 1, np, flags);
    D.nfitsh[i] = nf;
    std::copy(b + 2 + h.ns1, b + 2 + h.ns1 + nf, D.fitlist.begin() + int64_t{i} * h.ns2);
    total += fun(D.offs1, D.local[i]) * D.ndomain[i] * ri_list_functions(h.offs2, b + 2 + h.ns1, nf);
  }
  rec_allocate(out_layout, 4 * D.words());
  D.write(out_layout);
  declare_values(out, total);
  rewind(out);
  rewind(values);
  std::vector<double> G, V, B;
  for (int32_t i = 0; i < h.nlocal; ++i) {
    const int32_t* b = blocks.data() + i * lw;
    const int32_t np = b[0], nd = D.ndomain[i];
    // w and A are the partner and fitting functions of this shell. The input holds one w x A slab
    // for each function of the local shell and the output one nd x A slab. With 3 functions, w =
    // 10, A = 50 and nd = 4, three slabs of 500 doubles become three of 200.
    const int64_t w = ri_list_functions(h.offs1, b + 1, np), A = ri_list_functions(h.offs2, b + 2 + h.ns1, b[1 + h.ns1]);
    G.resize(std::max<int64_t>(1, w * nd));
    V.resize(std::max<int64_t>(1, w * A));
    B.resize(std::max<int64_t>(1, nd * A));
    // The coefficients do not depend on n, so one G serves all functions of the shell.
    gather_domain_coefficients(G.data(), C.data(), N, D.offs1, b + 1, np, D.domain_of(i), nd, &mask, o);
    for (int32_t n = 0; n < h.nfun(D.local[i]); ++n) {
      read_next(values, V.data(), w * A);
      // The test comes after the read: an empty domain produces no output, but its input must
      // still be consumed or the next shell would read these values.
      if (nd * A == 0) continue;
      // Forms B = G^T V. The flag 1 takes its matrix transposed and -1 takes it as stored, a
      // convention shared by the other products here.
      ri_multiply(G.data(), V.data(), B.data(), nd, w, A, 1, -1, 1.0, 0.0);
      write_next(out, B.data(), nd * A);
    }
  }
  h.release();
}

// Produces the same kind of records as ri_domain_transform_mnn, but starts from fit coefficients
// stored by atom pair. Atoms take the place of shells in the layout, for the basis functions as
// well as for the fitting functions, so the sorting steps that follow can treat both inputs alike.
void ri_domain_transform_pair_fit(const char* out, const char* out_layout, const char* coefficients,
                                  const char* index, const char* orbitals, int32_t first, int32_t o,
                                  double threshold) {
  RiPairFitIndex x(index);
  const int32_t atoms = x.atoms;
  const int64_t N = x.N();
  const std::vector<double> C = read_coefficients(orbitals, first, o, N);
  const auto sig = ri_orbitals_significant_per_shell(C.data(), x.fun, atoms, o, threshold);
  const auto mask = significance_mask(sig, o);
  RiDomainLayout D;
  D.make(o, atoms, atoms, x.nown);
  std::copy(x.fun, x.fun + atoms + 1, D.offs1.begin());
  std::copy(x.fit, x.fit + atoms + 1, D.offs2.begin());
  std::copy(x.own, x.own + x.nown, D.local.begin());
  std::vector<int32_t> flags(o);
  int64_t total = 0;
  for (int32_t k = 0; k < x.nown; ++k) {
    const int32_t a = x.own[k], np = x.count(a);
    D.ndomain[k] = domain_union(D.domain.data() + int64_t{k} * o, sig, x.partners(a), np, flags);
    D.nfitsh[k] = np;
    // The partner atoms also serve as the fitting shells, because the columns of atom a's block
    // are the fitting functions of its partners.
    std::copy(x.partners(a), x.partners(a) + np, D.fitlist.begin() + int64_t{k} * atoms);
    total += int64_t{x.nfun(a)} * D.ndomain[k] * ri_list_functions(x.fit, x.partners(a), np);
  }
  rec_allocate(out_layout, 4 * D.words());
  D.write(out_layout);
  declare_values(out, total);
  rewind(out);
  rec_skip(coefficients, 0, 0);
  std::vector<double> G, block, Y;
  // Start column of each partner's fitting functions, with the total at the end. For partners {0,
  // 1} with 10 and 14 fitting functions the entries are 0, 10, 24, and atom 1 finds its own
  // columns at place = 10.
  std::vector<int64_t> columns(atoms + 1);
  for (int32_t k = 0; k < x.nown; ++k) {
    const int32_t a = x.own[k], np = x.count(a), nd = D.ndomain[k];
    const int64_t na = x.nfun(a);
    int64_t place = -1;
    for (int32_t q = 0, c = 0; q <= np; ++q) {
      columns[q] = c;
      if (q == np) break;
      if (x.partners(a)[q] == a) place = c;
      c += x.nfit(x.partners(a)[q]);
    }
    // Each pair with another atom also contributes to a's own fitting functions, so those columns
    // must exist.
    if (place < 0) run_fatal_stop_printf("\n pair-local fit: atom %d is missing from its own partner list\n", a + 1);
    const int64_t ta = columns[np];
    // Must start from zero because the pieces are added. The columns of atom a itself receive a
    // contribution from every partner.
    Y.assign(std::max<int64_t>(1, na * nd * ta), 0.0);
    for (int32_t q = 0; q < np; ++q) {
      const int32_t b = x.partners(a)[q];
      const int64_t nb = x.nfun(b);
      G.resize(std::max<int64_t>(1, nb * nd));
      gather_domain_coefficients(G.data(), C.data(), N, D.offs1, &b, 1, D.domain_of(k), nd, &mask, o);
      // A pair of different atoms has two pieces in the record, first the fit on b and then the
      // fit on a. For b equal to a these would be the same functions, so there is one piece. The
      // order must match the record, as it is read sequentially.
      for (int32_t piece = 0; piece < (b == a ? 1 : 2); ++piece) {
        const int64_t nf = x.nfit(piece == 0 ? b : a), col = piece == 0 ? columns[q] : place;
        block.resize(std::max<int64_t>(1, na * nb * nf));
        read_next(coefficients, block.data(), na * nb * nf);
        if (nd * nf == 0) continue;
        std::vector<double> Z(nd * nf);
        // Transforms the partner index for one function n of atom a at a time. Z has nf columns
        // while the rows of Y have ta, so the result is added row by row starting at column col.
        for (int64_t n = 0; n < na; ++n) {
          ri_multiply(G.data(), block.data() + n * nb * nf, Z.data(), nd, nb, nf, 1, -1, 1.0, 0.0);
          double* y = Y.data() + n * nd * ta + col;
          for (int64_t j = 0; j < nd; ++j) vec_axpy(y + j * ta, Z.data() + j * nf, 1.0, nf);
        }
      }
    }
    write_next(out, Y.data(), na * nd * ta);
  }
  x.release();
}

// Turns blocks ordered by local shell into blocks ordered by orbital. An orbital's block has the
// functions of the local shells whose domain contains it as rows, and the union of those shells'
// fitting functions as columns. When memory cannot hold the whole output, orbitals are built in
// batches and the input is read once per batch.
void ri_sort_shells_to_orbitals(const char* out, const char* out_layout, const char* in, const char* in_layout) {
  RiTimedSection timer("Rmon_sort", false);
  RiDomainLayout D;
  D.read(in_layout);
  const int32_t o = D.o, ns1 = D.ns1, ns2 = D.ns2;
  const int64_t M = D.offs2[ns2];
  RiOrbitalLayout L;
  L.make(o, ns1, ns2);
  L.offs1 = D.offs1;
  L.offs2 = D.offs2;
  // local shells in ascending shell order
  std::vector<int32_t> order(D.nlocal);
  for (int32_t i = 0; i < D.nlocal; ++i) order[i] = i;
  // Local shells may be stored in any order. Visiting them in ascending order makes each orbital's
  // row list ascending, while the values are still read in stored order further down.
  std::sort(order.begin(), order.end(), [&](int32_t x, int32_t y) { return D.local[x] < D.local[y]; });
  std::vector<int32_t> fitflags(static_cast<size_t>(o) * ns2, 0);
  for (int32_t i : order)
    for (int32_t j = 0; j < D.ndomain[i]; ++j) {
      const int32_t k = D.domain_of(i)[j];
      L.shells[int64_t{k} * ns1 + L.nshell[k]++] = D.local[i];
      for (int32_t f = 0; f < D.nfitsh[i]; ++f) fitflags[int64_t{k} * ns2 + D.fits_of(i)[f]] = 1;
    }
  for (int32_t k = 0; k < o; ++k) {
    // Shells sharing an orbital may have different fitting lists, so the block is made wide enough
    // for all of them.
    L.nfitsh[k] = collect_flags(fitflags.data() + int64_t{k} * ns2, ns2, L.fits.data() + int64_t{k} * ns2);
    L.offset[k + 1] = static_cast<int32_t>(L.offset[k] + ri_list_functions(L.offs1.data(), L.shells_of(k), L.nshell[k]) *
                                                              ri_list_functions(L.offs2.data(), L.fits_of(k), L.nfitsh[k]));
  }
  // The size in integers follows the fields: 3 for the header plus one extra entry in each of the
  // three offset arrays gives 6, and each orbital adds its offset, its two counts and its two list
  // rows.
  rec_allocate(out_layout, 4 * (6 + int64_t{ns1} + ns2 + int64_t{o} * (ns1 + ns2 + 3)));
  L.write(out_layout);
  declare_values(out, L.offset[o]);
  // row and column positions inside each orbital's block
  std::vector<int32_t> rowpos(static_cast<size_t>(o) * ns1), colpos(static_cast<size_t>(o) * ns2);
  for (int32_t k = 0; k < o; ++k) {
    list_positions(rowpos.data() + int64_t{k} * ns1, ns1, L.offs1.data(), L.shells_of(k), L.nshell[k]);
    list_positions(colpos.data() + int64_t{k} * ns2, ns2, L.offs2.data(), L.fits_of(k), L.nfitsh[k]);
  }
  // Upper bound for one input slab, all fitting functions times all orbitals. It is set aside
  // before the batch gets what is left of the pool.
  const int64_t input = M * o;
  const int64_t u = std::min(pool_free_doubles() - input, int64_t{L.offset[o]});
  int64_t largest = 0;
  for (int32_t k = 0; k < o; ++k) largest = std::max<int64_t>(largest, L.offset[k + 1] - L.offset[k]);
  // A batch holds whole orbitals, so the largest one has to fit. The test also catches a negative
  // u, when the input buffer alone exceeds the free pool.
  if (u < largest) stop_pool_too_small("orbital", largest);
  double* in_block = mem_take(std::max<int64_t>(1, input));
  double* batch = mem_take(std::max<int64_t>(1, u));
  rewind(out);
  for (int32_t k0 = 0; k0 < o;) {
    // A batch takes at least one orbital, which is known to fit, and grows while it stays within
    // u. With offsets 0, 300, 500, 900 and u = 600 the first batch is orbitals 0 and 1 and the
    // second is orbital 2.
    int32_t k1 = k0 + 1;
    while (k1 < o && L.offset[k1 + 1] - L.offset[k0] <= u) ++k1;
    const int64_t base = L.offset[k0], size = L.offset[k1] - base;
    // Columns of the union that a given shell does not have are not written below, so they must
    // already be zero.
    vec_fill(batch, 0.0, size);
    rewind(in);
    for (int32_t i = 0; i < D.nlocal; ++i) {
      const int32_t s = D.local[i], nd = D.ndomain[i];
      const int32_t* fl = D.fits_of(i);
      const int64_t A = ri_list_functions(D.offs2.data(), fl, D.nfitsh[i]);
      for (int32_t n = 0; n < fun(D.offs1, s); ++n) {
        read_next(in, in_block, nd * A);
        for (int32_t j = 0; j < nd; ++j) {
          const int32_t k = D.domain_of(i)[j];
          // Orbitals of other batches are passed over. Nothing needs advancing, as the source
          // address is computed from j.
          if (k < k0 || k >= k1) continue;
          const int64_t cols = ri_list_functions(L.offs2.data(), L.fits_of(k), L.nfitsh[k]);
          const int32_t* cp = colpos.data() + int64_t{k} * ns2;
          // Both position tables were built from this same layout, so a missing row or column
          // means the lists contradict each other. Stopping here prevents a copy to a negative
          // position.
          const int32_t row = rowpos[int64_t{k} * ns1 + s];
          if (row < 0) run_fatal_stop_printf("\n shell-to-orbital sort: orbital %d has no row for shell %d\n", k, s);
          double* dst = batch + (L.offset[k] - base) + (row + n) * cols;
          const double* src = in_block + j * A;
          for (int32_t f = 0; f < D.nfitsh[i]; ++f) {
            const int64_t len = fun(D.offs2, fl[f]);
            if (cp[fl[f]] < 0)
              run_fatal_stop_printf("\n shell-to-orbital sort: fitting shell %d missing for orbital %d\n", fl[f], k);
            std::memcpy(dst + cp[fl[f]], src, 8 * len);
            src += len;
          }
        }
      }
    }
    write_next(out, batch, size);
    k0 = k1;
  }
  mem_release(in_block);
}

// Brings the rows of each orbital, spread over the nodes by local shell, together on one owner
// node. All nodes walk the orbitals in the same ascending order, and an owner receives from the
// others in node order, so sends and receives pair up. The rest of the call therefore depends on
// every node holding the same owner and union tables.
void ri_gather_orbitals_on_owners(const char* out, const char* out_layout, const char* in, const char* in_layout,
                                  const char* owners_like) {
  RiTimedSection timer("Rmno_sort", false);
  RiOrbitalLayout L;
  L.read(in_layout);
  const int32_t o = L.o, ns1 = L.ns1, ns2 = L.ns2, nodes = run_state.nodes, me = run_state.node;
  // Table of block sizes, one row of o entries per node. Each node fills its own row and leaves
  // zeros elsewhere, so a sum over the nodes completes it. With a single node the zeros in owner
  // are already the answer.
  std::vector<int32_t> size(static_cast<size_t>(nodes) * o, 0), owner(std::max(1, o), 0);
  for (int32_t k = 0; k < o; ++k) size[int64_t{me} * o + k] = L.offset[k + 1] - L.offset[k];
  // Takes over the distribution of an existing layout, so that the two sets of blocks can later be
  // combined on the same node. An orbital is owned by one node and the others contribute 0, so the
  // sum is the owner's number.
  if (nodes > 1 && owners_like != nullptr) {
    RiOwnedOrbitalLayout other;
    other.read(owners_like);
    for (int32_t a = 0; a < other.nown; ++a) owner[other.orbital[a]] = me;
    sum_ints_onto_master_and_broadcast(owner.data(), o);
  } else if (nodes > 1) {
    msg_transfer(size.data(), nodes * o, 1, 0, '+');
    // Assigning orbitals to nodes that already hold much of their block reduces what has to be
    // sent. One node decides and broadcasts, so all agree.
    if (run_state.master) ri_assign_owners_by_locality(owner.data(), size.data(), o, nodes);
    if (o > 0) msg_transfer(owner.data(), o, 1, 0, 'b');
  }
  std::vector<int32_t> cshell_n, cshell, cfit_n, cfit;
  // The complete shell lists are needed on all nodes, as they fix the shape of the assembled block
  // and the buffer sizes.
  union_lists_over_nodes(L.nshell, L.shells, o, ns1, cshell_n, cshell);
  union_lists_over_nodes(L.nfitsh, L.fits, o, ns2, cfit_n, cfit);
  int32_t nown = 0;
  for (int32_t k = 0; k < o; ++k) nown += owner[k] == me;
  RiOwnedOrbitalLayout W;
  W.make(o, nown, ns1, ns2);
  W.offs1 = L.offs1;
  W.offs2 = L.offs2;
  int64_t largest = 1;
  for (int32_t k = 0, a = 0; k < o; ++k) {
    const int64_t bs = ri_list_functions(L.offs1.data(), cshell.data() + int64_t{k} * ns1, cshell_n[k]) *
                       ri_list_functions(L.offs2.data(), cfit.data() + int64_t{k} * ns2, cfit_n[k]);
    // Taken over all orbitals, not just the owned ones: the buffers also hold this node's part of
    // orbitals owned elsewhere, and such a part is no larger than the full block.
    largest = std::max(largest, bs);
    if (owner[k] != me) continue;
    W.orbital[a] = k;
    W.nshell[a] = cshell_n[k];
    W.nfitsh[a] = cfit_n[k];
    std::copy_n(cshell.begin() + int64_t{k} * ns1, ns1, W.shells.begin() + int64_t{a} * ns1);
    std::copy_n(cfit.begin() + int64_t{k} * ns2, ns2, W.fits.begin() + int64_t{a} * ns2);
    W.offset[a + 1] = static_cast<int32_t>(W.offset[a] + bs);
    ++a;
  }
  rec_allocate(out_layout, 4 * W.full_words());
  declare_values(out, W.offset[nown]);
  std::vector<double> full(largest), part(largest);
  std::vector<int32_t> head(ns1 + ns2 + 2), rowpos(ns1), colpos(ns2);
  rewind(in);
  rewind(out);
  for (int32_t k = 0; k < o; ++k) {
    const int64_t mine = L.offset[k + 1] - L.offset[k];
    // The local part is read whoever owns the orbital, which keeps the running position right for
    // the next one.
    read_next(in, part.data(), mine);
    const int32_t* ls = L.shells_of(k);
    const int32_t* lf = L.fits_of(k);
    if (owner[k] != me) {
      std::copy(ls, ls + ns1, head.begin());
      head[ns1] = L.nshell[k];
      std::copy(lf, lf + ns2, head.begin() + ns1 + 1);
      head[ns1 + ns2 + 1] = L.nfitsh[k];
      // The lists go first because they tell the owner how the values are arranged and how many
      // follow. An empty part sends no second message, and the owner skips that receive since it
      // computes the same size of zero.
      msg_transfer(head.data(), ns1 + ns2 + 2, 1, owner[k], 's');
      if (mine > 0) msg_transfer(part.data(), static_cast<int32_t>(mine), 2, owner[k], 's');
      continue;
    }
    const int32_t* cs = cshell.data() + int64_t{k} * ns1;
    const int32_t* cf = cfit.data() + int64_t{k} * ns2;
    const int64_t cols = ri_list_functions(L.offs2.data(), cf, cfit_n[k]);
    const int64_t bs = ri_list_functions(L.offs1.data(), cs, cshell_n[k]) * cols;
    list_positions(rowpos.data(), ns1, L.offs1.data(), cs, cshell_n[k]);
    list_positions(colpos.data(), ns2, L.offs2.data(), cf, cfit_n[k]);
    // Combinations of shell and fitting shell that no node supplied remain zero in the assembled
    // block.
    vec_fill(full.data(), 0.0, bs);
    place_common_blocks(full.data(), cols, rowpos.data(), colpos.data(), part.data(), ls, L.nshell[k], lf,
                        L.nfitsh[k], L.offs1, L.offs2, true);
    for (int32_t j = 0; j < nodes; ++j) {
      if (j == me) continue;
      msg_transfer(head.data(), ns1 + ns2 + 2, 1, j, 'r');
      const int64_t theirs = ri_list_functions(L.offs1.data(), head.data(), head[ns1]) *
                             ri_list_functions(L.offs2.data(), head.data() + ns1 + 1, head[ns1 + ns2 + 1]);
      if (theirs > 0) msg_transfer(part.data(), static_cast<int32_t>(theirs), 2, j, 'r');
      // Contributions are copied, not added, so this relies on no two nodes bringing different
      // values for the same entry. The part buffer can be reused for the next node once it has
      // been placed.
      place_common_blocks(full.data(), cols, rowpos.data(), colpos.data(), part.data(), head.data(), head[ns1],
                          head.data() + ns1 + 1, head[ns1 + ns2 + 1], L.offs1, L.offs2, true);
    }
    write_next(out, full.data(), bs);
  }
  W.write(out_layout);
}

// Transforms the remaining AO index of the owned blocks. The block of an orbital goes from nf x A
// to nd x A, where the domain collects the orbitals significant on at least one of the block's
// shells. It needs no communication, because after the gathering an owner has all rows of its
// orbitals.
void ri_domain_transform_mno(const char* out, const char* out_layout, const char* in, const char* in_layout,
                             const char* orbitals, int32_t first, int32_t o2, double threshold) {
  RiTimedSection timer("RmnoCnv", false);
  RiOwnedOrbitalLayout W;
  W.read(in_layout);
  const int32_t ns1 = W.ns1, ns2 = W.ns2;
  const int64_t N = W.offs1[ns1];
  const std::vector<double> C = read_coefficients(orbitals, first, o2, N);
  const auto sig = ri_orbitals_significant_per_shell(C.data(), W.offs1.data(), ns1, o2, threshold);
  const auto mask = significance_mask(sig, o2);
  RiPairLayout P;
  P.make(W.o, W.nown, o2, ns2);
  P.offs2 = W.offs2;
  std::vector<int32_t> flags(o2);
  for (int32_t a = 0; a < W.nown; ++a) {
    P.orbital[a] = W.orbital[a];
    P.ndomain[a] = domain_union(P.domain.data() + int64_t{a} * o2, sig, W.shells_of(a), W.nshell[a], flags);
    P.nfitsh[a] = W.nfitsh[a];
    std::copy_n(W.fits.begin() + int64_t{a} * ns2, ns2, P.fits.begin() + int64_t{a} * ns2);
    P.offset[a + 1] =
        static_cast<int32_t>(P.offset[a] + ri_list_functions(P.offs2.data(), P.fits_of(a), P.nfitsh[a]) * P.ndomain[a]);
  }
  rec_allocate(out_layout, 4 * P.words());
  P.write(out_layout);
  declare_values(out, P.offset[P.nown]);
  rewind(in);
  rewind(out);
  std::vector<double> G, R, Q;
  for (int32_t a = 0; a < W.nown; ++a) {
    const int64_t nf = ri_list_functions(W.offs1.data(), W.shells_of(a), W.nshell[a]);
    const int64_t A = ri_list_functions(W.offs2.data(), W.fits_of(a), W.nfitsh[a]);
    const int32_t nd = P.ndomain[a];
    G.resize(std::max<int64_t>(1, nf * nd));
    R.resize(std::max<int64_t>(1, nf * A));
    Q.resize(std::max<int64_t>(1, nd * A));
    gather_domain_coefficients(G.data(), C.data(), N, W.offs1, W.shells_of(a), W.nshell[a], P.domain_of(a), nd,
                               &mask, o2);
    // Read before the empty case is skipped, so the following orbital starts at the right place.
    read_next(in, R.data(), nf * A);
    if (nd * A == 0) continue;
    ri_multiply(G.data(), R.data(), Q.data(), nd, nf, A, 1, -1, 1.0, 0.0);
    write_next(out, Q.data(), nd * A);
  }
}

// Contracts pair values with owner values over the fitting functions and adds the result into a
// matrix of N functions by o2 orbitals. Both inputs must list the same owned orbitals with the
// same fitting shells, since their blocks are read side by side and multiplied column against
// column.
void ri_domain_back_transform_to_columns(const char* pair_values, const char* pair_layout, const char* owner_values,
                                         const char* owner_layout, const char* target, int32_t first,
                                         int32_t accumulate) {
  RiTimedSection timer("RmnoYnv", false);
  RiPairLayout P;
  P.read(pair_layout);
  RiOwnedOrbitalLayout W;
  W.read(owner_layout);
  const int64_t N = W.offs1[W.ns1], o2 = P.o2;
  // A full-size matrix on every node, because the domain of an owned orbital can touch any of the
  // o2 columns.
  std::vector<double> Y(std::max<int64_t>(1, N * o2), 0.0), R, B, T;
  rewind(pair_values);
  rewind(owner_values);
  for (int32_t a = 0; a < W.nown; ++a) {
    const int64_t nf = ri_list_functions(W.offs1.data(), W.shells_of(a), W.nshell[a]);
    const int64_t A = ri_list_functions(W.offs2.data(), W.fits_of(a), W.nfitsh[a]);
    const int32_t nd = P.ndomain[a];
    R.resize(std::max<int64_t>(1, nf * A));
    B.resize(std::max<int64_t>(1, nd * A));
    T.resize(std::max<int64_t>(1, nd * nf));
    read_next(owner_values, R.data(), nf * A);
    read_next(pair_values, B.data(), nd * A);
    if (nd * nf == 0) continue;
    // T = B R^T, with a row per domain orbital and a column per function of the block. Both
    // factors have A columns, which are summed over.
    ri_multiply(B.data(), R.data(), T.data(), nd, A, nf, -1, 1, 1.0, 0.0);
    const int32_t* dom = P.domain_of(a);
    int64_t r = 0;
    for (int32_t c = 0; c < W.nshell[a]; ++c) {
      const int32_t s = W.shells_of(a)[c];
      // r runs over the block's functions without gaps while n is the position in the full basis,
      // the same numbering as in gather_domain_coefficients.
      for (int32_t n = W.offs1[s]; n < W.offs1[s + 1]; ++n, ++r)
        for (int32_t j = 0; j < nd; ++j) Y[dom[j] * N + n] += T[j * nf + r];
    }
  }
  // Collects the sum of all nodes' contributions on the node that writes the result.
  ri_sum_onto(Y.data(), N * o2, 0);
  if (run_state.master && N * o2 > 0) {
    // The old columns are added after the sum over nodes, on the master alone, so they enter once
    // and not once per node.
    if (accumulate) {
      std::vector<double> old(N * o2);
      rec_read(target, 8 * int64_t{first} * N, old.data(), 8 * N * o2);
      vec_axpy(Y.data(), old.data(), 1.0, N * o2);
    }
    // Columns are N doubles long, so first = 5 with N = 100 starts at byte 4000.
    rec_write(target, 8 * int64_t{first} * N, Y.data(), 8 * N * o2);
  }
}

// ------------------------------------------------------------ reverse chain

void ri_domain_back_transform_mvo(const char* pair_values, const char* pair_layout, const char* owner_values,
                                  const char* owner_layout, const char* orbitals, int32_t first) {
  RiTimedSection timer("PmvoCnv", false);
  RiPairLayout P;
  P.read(pair_layout);
  RiOwnedOrbitalLayout W;
  W.read(owner_layout);
  const int64_t N = W.offs1[W.ns1];
  const std::vector<double> C = read_coefficients(orbitals, first, P.o2, N);
  rewind(pair_values);
  rewind(owner_values);
  std::vector<double> G, B, X;
  for (int32_t a = 0; a < W.nown; ++a) {
    const int64_t nf = ri_list_functions(W.offs1.data(), W.shells_of(a), W.nshell[a]);
    const int64_t A = ri_list_functions(W.offs2.data(), W.fits_of(a), W.nfitsh[a]);
    const int32_t nd = P.ndomain[a];
    G.resize(std::max<int64_t>(1, nf * nd));
    B.resize(std::max<int64_t>(1, nd * A));
    X.resize(std::max<int64_t>(1, nf * A));
    // No mask in this direction, so a domain orbital contributes on all shells of the block,
    // including those where its coefficients are below the threshold used to build the domain.
    gather_domain_coefficients(G.data(), C.data(), N, W.offs1, W.shells_of(a), W.nshell[a], P.domain_of(a), nd,
                               nullptr, P.o2);
    read_next(pair_values, B.data(), nd * A);
    // X = G B. The same G that is transposed in the forward direction is used as stored here.
    ri_multiply(G.data(), B.data(), X.data(), nf, nd, A, -1, -1, 1.0, 0.0);
    write_next(owner_values, X.data(), nf * A);
  }
}

// Reverse of ri_gather_orbitals_on_owners: an owner cuts its full block into the parts the other
// nodes list and returns them. The node order and the message order are those of the gathering,
// but the values flow from the owner.
void ri_scatter_orbitals_from_owners(const char* owner_values, const char* owner_layout, const char* out,
                                     const char* out_layout) {
  RiTimedSection timer("Pmno_sort", false);
  RiOwnedOrbitalLayout W;
  W.read(owner_layout);
  RiOrbitalLayout L;
  L.read(out_layout);
  const int32_t o = L.o, ns1 = L.ns1, ns2 = L.ns2, nodes = run_state.nodes, me = run_state.node;
  std::vector<int32_t> owner(std::max(1, o), 0);
  for (int32_t a = 0; a < W.nown; ++a) owner[W.orbital[a]] = me;
  // The owner layout names just the local orbitals, so the full table is rebuilt by summing. Nodes
  // contribute 0 for orbitals they do not own.
  sum_ints_onto_master_and_broadcast(owner.data(), o);
  std::vector<int32_t> cshell_n, cshell, cfit_n, cfit;
  // The unions must come out as they did when the owner blocks were shaped, because the row and
  // column positions in those blocks are derived from them and not from the owner layout.
  union_lists_over_nodes(L.nshell, L.shells, o, ns1, cshell_n, cshell);
  union_lists_over_nodes(L.nfitsh, L.fits, o, ns2, cfit_n, cfit);
  int64_t largest = 1;
  for (int32_t k = 0; k < o; ++k)
    largest = std::max(largest, ri_list_functions(L.offs1.data(), cshell.data() + int64_t{k} * ns1, cshell_n[k]) *
                                    ri_list_functions(L.offs2.data(), cfit.data() + int64_t{k} * ns2, cfit_n[k]));
  std::vector<double> full(largest), part(largest);
  std::vector<int32_t> head(ns1 + ns2 + 2), rowpos(ns1), colpos(ns2);
  rewind(owner_values);
  rewind(out);
  for (int32_t k = 0; k < o; ++k) {
    const int32_t* ls = L.shells_of(k);
    const int32_t* lf = L.fits_of(k);
    const int64_t mine = L.offset[k + 1] - L.offset[k];
    if (owner[k] != me) {
      std::copy(ls, ls + ns1, head.begin());
      head[ns1] = L.nshell[k];
      std::copy(lf, lf + ns2, head.begin() + ns1 + 1);
      head[ns1 + ns2 + 1] = L.nfitsh[k];
      // The request carries this node's lists, and the answer comes back packed in exactly that
      // arrangement, ready to be written. If the lists describe an empty block, neither side
      // transfers values.
      msg_transfer(head.data(), ns1 + ns2 + 2, 1, owner[k], 's');
      if (mine > 0) msg_transfer(part.data(), static_cast<int32_t>(mine), 2, owner[k], 'r');
      write_next(out, part.data(), mine);
      continue;
    }
    const int32_t* cs = cshell.data() + int64_t{k} * ns1;
    const int32_t* cf = cfit.data() + int64_t{k} * ns2;
    const int64_t cols = ri_list_functions(L.offs2.data(), cf, cfit_n[k]);
    // Owned orbitals are met in ascending order, the order in which the gathering stored them, so
    // sequential reading finds the right block.
    read_next(owner_values, full.data(), ri_list_functions(L.offs1.data(), cs, cshell_n[k]) * cols);
    list_positions(rowpos.data(), ns1, L.offs1.data(), cs, cshell_n[k]);
    list_positions(colpos.data(), ns2, L.offs2.data(), cf, cfit_n[k]);
    for (int32_t j = 0; j < nodes; ++j) {
      if (j == me) continue;
      msg_transfer(head.data(), ns1 + ns2 + 2, 1, j, 'r');
      const int64_t theirs = ri_list_functions(L.offs1.data(), head.data(), head[ns1]) *
                             ri_list_functions(L.offs2.data(), head.data() + ns1 + 1, head[ns1 + ns2 + 1]);
      // The false turns the copy round: part is filled from full. The union contains everything
      // the other node lists, so no entry of part is left with old data.
      place_common_blocks(full.data(), cols, rowpos.data(), colpos.data(), part.data(), head.data(), head[ns1],
                          head.data() + ns1 + 1, head[ns1 + ns2 + 1], L.offs1, L.offs2, false);
      if (theirs > 0) msg_transfer(part.data(), static_cast<int32_t>(theirs), 2, j, 's');
    }
    // The node's own part comes last because part serves as the send buffer in the loop above and
    // would be overwritten.
    place_common_blocks(full.data(), cols, rowpos.data(), colpos.data(), part.data(), ls, L.nshell[k], lf,
                        L.nfitsh[k], L.offs1, L.offs2, false);
    write_next(out, part.data(), mine);
  }
}

// Reverse of ri_sort_shells_to_orbitals. Blocks by orbital go back to one slab per function of a
// local shell, with the shell's domain orbitals as rows and its own fitting functions as columns.
// Here the local shells are built in batches, and the input is read once per batch.
void ri_sort_orbitals_to_shells(const char* in, const char* in_layout, const char* out, const char* out_layout) {
  RiTimedSection timer("Pmon_sort", false);
  RiOrbitalLayout L;
  L.read(in_layout);
  RiDomainLayout D;
  D.read(out_layout);
  const int32_t o = L.o, ns1 = L.ns1, ns2 = L.ns2;
  const int64_t M = L.offs2[ns2], N = L.offs1[ns1];
  // Start of each local shell's output, r[i] to r[i + 1], counting all functions of the shell. The
  // domain layout does not store these offsets, so they are derived here.
  std::vector<int64_t> r(D.nlocal + 1, 0);
  int64_t largest = 0;
  for (int32_t i = 0; i < D.nlocal; ++i) {
    r[i + 1] = r[i] + ri_list_functions(D.offs2.data(), D.fits_of(i), D.nfitsh[i]) * D.ndomain[i] *
                          fun(D.offs1, D.local[i]);
    largest = std::max(largest, r[i + 1] - r[i]);
  }
  // Upper bound for the block of one orbital, all functions times all fitting functions.
  const int64_t input = M * N;
  const int64_t u = std::min(pool_free_doubles() - input, r[D.nlocal]);
  if (u < largest) stop_pool_too_small("local-shell", largest);
  // position of every orbital in each local shell's domain, of each local
  // shell's fitting shells among its columns
  std::vector<int32_t> dompos(static_cast<size_t>(D.nlocal) * o, -1), fitpos(static_cast<size_t>(D.nlocal) * ns2);
  for (int32_t i = 0; i < D.nlocal; ++i) {
    for (int32_t j = 0; j < D.ndomain[i]; ++j) dompos[int64_t{i} * o + D.domain_of(i)[j]] = j;
    list_positions(fitpos.data() + int64_t{i} * ns2, ns2, D.offs2.data(), D.fits_of(i), D.nfitsh[i]);
  }
  std::vector<int32_t> rowpos(ns1);
  double* in_block = mem_take(std::max<int64_t>(1, input));
  double* batch = mem_take(std::max<int64_t>(1, u));
  rewind(out);
  for (int32_t i0 = 0; i0 < D.nlocal;) {
    // Same batching as in the forward sort, counted in local shells: one is taken unconditionally
    // and more while their sum fits into u.
    int32_t i1 = i0 + 1;
    while (i1 < D.nlocal && r[i1 + 1] - r[i0] <= u) ++i1;
    const int64_t size = r[i1] - r[i0];
    // Entries the orbital blocks do not supply must read as zero in the output.
    vec_fill(batch, 0.0, size);
    rewind(in);
    for (int32_t k = 0; k < o; ++k) {
      read_next(in, in_block, L.offset[k + 1] - L.offset[k]);
      const int32_t* kf = L.fits_of(k);
      const int64_t kcols = ri_list_functions(L.offs2.data(), kf, L.nfitsh[k]);
      // Rebuilt for each orbital, since the rows of its block depend on its own shell list.
      list_positions(rowpos.data(), ns1, L.offs1.data(), L.shells_of(k), L.nshell[k]);
      for (int32_t i = i0; i < i1; ++i) {
        const int32_t j = dompos[int64_t{i} * o + k];
        if (j < 0) continue;
        const int32_t s = D.local[i];
        if (rowpos[s] < 0) continue;
        const int64_t A = ri_list_functions(D.offs2.data(), D.fits_of(i), D.nfitsh[i]), nd = D.ndomain[i];
        const int32_t* fp = fitpos.data() + int64_t{i} * ns2;
        for (int32_t n = 0; n < fun(D.offs1, s); ++n) {
          // Skips the earlier shells of the batch, n whole slabs and j rows. With nd = 4, A = 50,
          // n = 2 and j = 3 the row starts (2 * 4 + 3) * 50 = 550 doubles into the shell's block.
          double* dst = batch + (r[i] - r[i0]) + (n * nd + j) * A;
          const double* src = in_block + (rowpos[s] + n) * kcols;
          for (int32_t f = 0; f < L.nfitsh[k]; ++f) {
            const int64_t len = fun(L.offs2, kf[f]);
            // The orbital's columns are a union over shells, so some may be foreign to this shell.
            // Those are dropped, but src still moves past them.
            if (fp[kf[f]] >= 0) std::memcpy(dst + fp[kf[f]], src, 8 * len);
            src += len;
          }
        }
      }
    }
    write_next(out, batch, size);
    i0 = i1;
  }
  mem_release(in_block);
}

// Reverse of ri_domain_transform_mnn: expands domain orbitals to partner functions and writes the
// slabs to values. The domain layout and the shell layout must list the same local shells in the
// same order, since index i is used for both.
void ri_domain_back_transform_mon(const char* in, const char* in_layout, const char* values, const char* layout,
                                  const char* orbitals, int32_t first) {
  RiTimedSection timer("PmonCno", false);
  RiDomainLayout D;
  D.read(in_layout);
  RiHead h(layout);
  const int64_t N = h.N;
  const std::vector<double> C = read_coefficients(orbitals, first, D.o, N);
  rewind(in);
  rewind(values);
  std::vector<double> G, B, V;
  for (int32_t i = 0; i < h.nlocal; ++i) {
    // Advances to the next shell's lists, so it has to be called exactly once per local shell and
    // before the partner and fitting functions are queried.
    h.read_layout_block(layout);
    const int64_t w = h.partner_functions(), A = h.fit_functions();
    const int32_t nd = D.ndomain[i];
    G.resize(std::max<int64_t>(1, w * nd));
    B.resize(std::max<int64_t>(1, nd * A));
    V.resize(std::max<int64_t>(1, w * A));
    gather_domain_coefficients(G.data(), C.data(), N, D.offs1, h.partners(), h.npartner(), D.domain_of(i), nd,
                               nullptr, D.o);
    for (int32_t n = 0; n < h.nfun(h.local[i]); ++n) {
      read_next(in, B.data(), nd * A);
      // Unlike in the forward direction, an empty domain is not skipped. The slab has w x A
      // entries regardless, and leaving it out would shift all later slabs in the record.
      if (w * A == 0) continue;
      ri_multiply(G.data(), B.data(), V.data(), w, nd, A, -1, -1, 1.0, 0.0);
      write_next(values, V.data(), w * A);
    }
  }
  h.release();
}

// Contracts untransformed values with their domain-transformed counterpart over the local
// functions and the fitting functions. The result has one row of N entries per orbital, is summed
// over the nodes and is written from row first onward. The master also prints the sparsity
// patterns and the result.
void ri_contract_mnn_mno(const char* in, const char* in_layout, const char* values, const char* layout,
                         const char* out, int32_t first, int32_t count) {
  RiTimedSection timer("RmnnCno", false);
  RiDomainLayout D;
  D.read(in_layout);
  RiHead h(layout);
  const int64_t N = h.N, lw = h.list_words();
  // The pattern printer takes lists as rows of fixed width with separate counts, so partners and
  // fitting shells are unpacked from the blocks. The max with 1 keeps the buffers nonempty on a
  // node without local shells.
  std::vector<int32_t> partners(static_cast<size_t>(std::max(1, h.nlocal)) * h.ns1, 0), np(std::max(1, h.nlocal));
  std::vector<int32_t> fits(static_cast<size_t>(std::max(1, h.nlocal)) * h.ns2, 0), nf(std::max(1, h.nlocal));
  std::vector<int32_t> blocks(static_cast<size_t>(std::max(1, h.nlocal)) * lw);
  for (int32_t i = 0; i < h.nlocal; ++i) {
    h.read_layout_block(layout);
    std::copy(h.list, h.list + lw, blocks.begin() + i * lw);
    np[i] = h.npartner();
    std::copy(h.partners(), h.partners() + np[i], partners.begin() + int64_t{i} * h.ns1);
    nf[i] = h.list[1 + h.ns1];
    std::copy(h.list + 2 + h.ns1, h.list + 2 + h.ns1 + nf[i], fits.begin() + int64_t{i} * h.ns2);
  }
  if (run_state.master) {
    // orbitals of each AO shell: the domains of the local shells
    std::vector<int32_t> kc(static_cast<size_t>(h.ns1) * std::max(1, D.o), 0), kc_n(h.ns1, 0);
    for (int32_t i = 0; i < D.nlocal; ++i) {
      kc_n[D.local[i]] = D.ndomain[i];
      std::copy_n(D.domain_of(i), D.ndomain[i], kc.begin() + int64_t{D.local[i]} * D.o);
    }
    std::printf("Kn:\n");
    ri_print_pattern(partners.data(), np.data(), h.ns1, h.nlocal);
    std::printf("Km:\n");
    ri_print_pattern(fits.data(), nf.data(), h.ns2, h.nlocal);
    std::printf("Kc:\n");
    ri_print_pattern(kc.data(), kc_n.data(), D.o, h.ns1);
    std::printf("Ko:\n");
    ri_print_pattern(D.domain.data(), D.ndomain.data(), D.o, D.nlocal);
  }
  std::vector<double> Y(std::max<int64_t>(1, N * count), 0.0), G, V, B;
  rewind(in);
  rewind(values);
  for (int32_t i = 0; i < h.nlocal; ++i) {
    const int32_t* b = blocks.data() + i * lw;
    const int64_t w = ri_list_functions(h.offs1, b + 1, b[0]), A = ri_list_functions(h.offs2, b + 2 + h.ns1, b[1 + h.ns1]);
    const int32_t nd = D.ndomain[i];
    // Cleared once per shell, because the products of all its functions are added up in G.
    G.assign(std::max<int64_t>(1, w * nd), 0.0);
    V.resize(std::max<int64_t>(1, w * A));
    B.resize(std::max<int64_t>(1, nd * A));
    for (int32_t n = 0; n < h.nfun(D.local[i]); ++n) {
      // Both records hold one slab per function of the local shell and must advance together, so
      // both reads precede the test for an empty product.
      read_next(values, V.data(), w * A);
      read_next(in, B.data(), nd * A);
      if (w * nd * A == 0) continue;
      // G += V B^T. The last argument of 1.0 keeps what earlier functions contributed, where the
      // transforms above pass 0.0 to overwrite.
      ri_multiply(V.data(), B.data(), G.data(), w, A, nd, -1, 1, 1.0, 1.0);
    }
    // G (partner functions x domain orbitals) into the orbital rows
    int64_t r = 0;
    for (int32_t k = 0; k < b[0]; ++k)
      for (int32_t f = h.offs1[b[1 + k]]; f < h.offs1[b[1 + k] + 1]; ++f, ++r)
        for (int32_t c = 0; c < nd; ++c) {
          const int32_t a = D.domain_of(i)[c];
          // A domain may contain orbitals beyond the requested count. They have no row in Y and
          // are left out.
          if (a < count) Y[int64_t{a} * N + f] += G[r * nd + c];
        }
  }
  h.release();
  ri_sum_onto(Y.data(), N * count, 0);
  // After the sum the complete result is on the master, so the other nodes have nothing to write
  // or print.
  if (!run_state.master) return;
  if (N * count != 0) rec_write(out, 8 * int64_t{first} * N, Y.data(), 8 * N * count);
  std::printf("%s:\n", out);
  vec_print_matrix(Y.data(), count, static_cast<int32_t>(-N), 8);
}

}  // namespace kelvane
