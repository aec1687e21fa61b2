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
#include "scf/localize.h"

namespace kelvane {

namespace {

// ------------------------------------------------------------ pair list

struct PairList {
  int32_t no = 0, nl = 0, nv = 0;
  std::vector<int32_t> outer, count, domain, offset;
  int64_t total() const { return offset[int64_t{no} * nl]; }
  const int32_t* dom(int32_t i) const { return domain.data() + int64_t{i} * nv; }
  // D(i, j) into D; returns its length
  int32_t merged(int32_t i, int32_t j, int32_t* D) const {
    return ri_merge_index_lists(D, dom(i), dom(j), count[i], count[j]);
  }
  int64_t at(int32_t p, int32_t i) const { return offset[int64_t{p} * no + i]; }
  int64_t size(int32_t p, int32_t i) const { return at(p, i + 1) - at(p, i); }
  int64_t largest() const {
    int64_t m = 1;
    for (int64_t k = 0; k < int64_t{no} * nl; ++k) m = std::max<int64_t>(m, offset[k + 1] - offset[k]);
    return m;
  }
  void read(const char* name) {
    int32_t h[3];
    rec_read(name, 0, h, 12);
    no = h[0], nl = h[1], nv = h[2];
    outer.resize(nl);
    count.resize(no);
    domain.resize(static_cast<size_t>(no) * nv);
    offset.resize(static_cast<size_t>(no) * nl + 1);
    if (nl) rec_read(name, -1, outer.data(), 4 * int64_t{nl});
    if (no) rec_read(name, -1, count.data(), 4 * int64_t{no});
    if (no * int64_t{nv}) rec_read(name, -1, domain.data(), 4 * int64_t{no} * nv);
    rec_read(name, -1, offset.data(), 4 * static_cast<int64_t>(offset.size()));
  }
  void write(const char* name) const {
    const int32_t h[3] = {no, nl, nv};
    rec_allocate(name, 4 * (int64_t{no} * nv + nl + no + 4 + int64_t{no} * nl));
    rec_write(name, 0, h, 12);
    if (nl) rec_write(name, -1, outer.data(), 4 * int64_t{nl});
    if (no) rec_write(name, -1, count.data(), 4 * int64_t{no});
    if (no * int64_t{nv}) rec_write(name, -1, domain.data(), 4 * int64_t{no} * nv);
    rec_write(name, -1, offset.data(), 4 * static_cast<int64_t>(offset.size()));
  }
};

void broadcast_scalars(double* x, int32_t n) {
  if (run_state.nodes > 1) msg_transfer(x, n, 2, 0, 'b');
}

// A packed matrix read on the master and broadcast.
std::vector<double> read_packed(const char* name, int64_t n) {
  const int64_t nn = n * (n + 1) / 2;
  std::vector<double> a(std::max<int64_t>(1, nn));
  if (run_state.master && nn) rec_read(name, 0, a.data(), 8 * nn);
  if (nn) intd_broadcast_doubles(a.data(), nn);
  return a;
}

void read_block(const char* name, double* x, int64_t n) {
  if (n) rec_read(name, -1, x, 8 * n);
}
void write_block(const char* name, const double* x, int64_t n) {
  if (n) rec_write(name, -1, x, 8 * n);
}
void declare_pairs(const char* name, const PairList& L) { rec_allocate(name, 8 * std::max<int64_t>(1, L.total())); }

void sum_ints(int32_t* x, int64_t n) {
  if (run_state.nodes == 1 || n == 0) return;
  msg_transfer(x, static_cast<int32_t>(n), 1, 0, '+');
  msg_transfer(x, static_cast<int32_t>(n), 1, 0, 'b');
}

}  // namespace

// ------------------------------------------------------------ pair integrals

void ri_pair_domain_integrals(const char* rnnoo, const char* innoo, const char* rmva, const char* imva,
                              const char* metric, const char* domains) {
  RiPairLayout P;
  P.read(imva);
  const int32_t no = P.o, nv = P.o2, ns2 = P.ns2, me = run_state.node;
  const int64_t M = P.offs2[ns2];
  // layout domains and fit lists of every orbital, owners and block sizes
  std::vector<int32_t> lcount(no, 0), ldom(static_cast<size_t>(no) * nv, 0), fcount(no, 0),
      fits(static_cast<size_t>(no) * ns2, 0), owner(no, 0), bsize(no, 0), place(no, 0);
  for (int32_t a = 0; a < P.nown; ++a) {
    const int32_t i = P.orbital[a];
    lcount[i] = P.ndomain[a];
    std::copy_n(P.domain_of(a), nv, ldom.begin() + int64_t{i} * nv);
    fcount[i] = P.nfitsh[a];
    std::copy_n(P.fits_of(a), ns2, fits.begin() + int64_t{i} * ns2);
    owner[i] = me;
    bsize[i] = P.offset[a + 1] - P.offset[a];
    place[i] = a;
  }
  for (auto* v : {&lcount, &ldom, &fcount, &fits, &owner, &bsize}) sum_ints(v->data(), static_cast<int64_t>(v->size()));
  PairList L;
  L.no = no, L.nl = P.nown, L.nv = nv;
  L.outer.assign(P.orbital.begin(), P.orbital.end());
  std::vector<int32_t> words(no + int64_t{no} * nv, 0);
  if (run_state.master && !words.empty()) rec_read(domains, 0, words.data(), 4 * static_cast<int64_t>(words.size()));
  if (run_state.nodes > 1 && !words.empty()) msg_transfer(words.data(), static_cast<int32_t>(words.size()), 1, 0, 'b');
  L.count.assign(words.begin(), words.begin() + no);
  L.domain.assign(words.begin() + no, words.end());
  L.offset.assign(static_cast<size_t>(no) * L.nl + 1, 0);
  std::vector<int32_t> D(2 * static_cast<size_t>(std::max(1, nv)));
  for (int32_t p = 0; p < L.nl; ++p)
    for (int32_t i = 0; i < no; ++i) {
      const int64_t n = L.merged(i, L.outer[p], D.data());
      L.offset[int64_t{p} * no + i + 1] = static_cast<int32_t>(L.offset[int64_t{p} * no + i] + n * n);
    }
  L.write(innoo);
  declare_pairs(rnnoo, L);
  const std::vector<double> V = read_packed(metric, M);
  // inner orbitals in batches that fit the pool
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  const int64_t one = std::max<int64_t>(1, M * nv);
  double B = static_cast<double>(std::clamp<int64_t>(free_bytes / 8 - M - nv, one, std::max(one, one * no)));
  if (run_state.nodes > 1) {
    msg_transfer(&B, 1, 2, 0, '<');
    msg_transfer(&B, 1, 2, 0, 'b');
  }
  std::vector<int64_t> start(no + 1, 0);
  for (int32_t i = 0; i < no; ++i) start[i + 1] = start[i] + bsize[i];
  std::vector<double> batch, Rj, Ri2, Rj2, Vij, Z, block;
  auto fitn = [&](int32_t i) { return ri_list_functions(P.offs2.data(), fits.data() + int64_t{i} * ns2, fcount[i]); };
  for (int32_t i0 = 0; i0 < no;) {
    int32_t i1 = i0 + 1;
    while (i1 < no && start[i1 + 1] - start[i0] <= static_cast<int64_t>(B)) ++i1;
    batch.assign(std::max<int64_t>(1, start[i1] - start[i0]), 0.0);
    for (int32_t i = i0; i < i1; ++i) {
      double* x = batch.data() + (start[i] - start[i0]);
      if (owner[i] == me && bsize[i] > 0) rec_read(rmva, 8 * int64_t{P.offset[place[i]]}, x, 8 * int64_t{bsize[i]});
      if (run_state.nodes > 1 && bsize[i] > 0) msg_transfer(x, bsize[i], 2, owner[i], 'b');
    }
    for (int32_t p = 0; p < L.nl; ++p) {
      const int32_t j = L.outer[p];
      const int64_t mj = fitn(j);
      Rj.resize(std::max<int64_t>(1, bsize[j]));
      if (bsize[j]) rec_read(rmva, 8 * int64_t{P.offset[p]}, Rj.data(), 8 * int64_t{bsize[j]});
      for (int32_t i = i0; i < i1; ++i) {
        const int32_t n = L.merged(i, j, D.data());
        const int64_t mi = fitn(i);
        Ri2.assign(std::max<int64_t>(1, n * mi), 0.0);
        Rj2.assign(std::max<int64_t>(1, n * mj), 0.0);
        ri_add_common_index_rows(Ri2.data(), batch.data() + (start[i] - start[i0]), D.data(),
                                 ldom.data() + int64_t{i} * nv, mi, n, lcount[i]);
        ri_add_common_index_rows(Rj2.data(), Rj.data(), D.data(), ldom.data() + int64_t{j} * nv, mj, n, lcount[j]);
        Vij.resize(std::max<int64_t>(1, mi * mj));
        ri_extract_packed_block(V.data(), Vij.data(), P.offs2.data(), fits.data() + int64_t{i} * ns2,
                                fits.data() + int64_t{j} * ns2, fcount[i], fcount[j]);
        Z.resize(std::max<int64_t>(1, int64_t{n} * mi));
        block.resize(std::max<int64_t>(1, int64_t{n} * n));
        ri_multiply(Rj2.data(), Vij.data(), Z.data(), n, mj, mi, -1, -1, 1.0, 0.0);
        ri_multiply(Z.data(), Ri2.data(), block.data(), n, mi, n, -1, 1, 1.0, 0.0);
        if (n) rec_write(rnnoo, 8 * L.at(p, i), block.data(), 8 * int64_t{n} * n);
      }
    }
    i0 = i1;
  }
}

// ------------------------------------------------------------ kernels

void ri_pair_axpby(const char* Y, const char* X, const char* list, double alpha, double beta) {
  PairList L;
  L.read(list);
  double ab[2] = {alpha, beta};
  broadcast_scalars(ab, 2);
  alpha = ab[0], beta = ab[1];
  const bool same = std::string_view(X) == Y;
  declare_pairs(Y, L);
  std::vector<double> x(L.largest()), y(L.largest());
  rec_skip(Y, 0, 0);
  rec_skip(X, 0, 0);
  for (int32_t p = 0; p < L.nl; ++p)
    for (int32_t i = 0; i < L.no; ++i) {
      const int64_t n = L.size(p, i);
      if (same && alpha + beta == 0) {
        std::fill_n(y.begin(), n, 0.0);
        write_block(Y, y.data(), n);
        continue;
      }
      if (same) {
        read_block(Y, y.data(), n);
        rec_skip(Y, -1, -8 * n);
        for (int64_t k = 0; k < n; ++k) y[k] *= alpha + beta;
        write_block(Y, y.data(), n);
        continue;
      }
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
  PairList L;
  L.read(list);
  double ab[2] = {alpha, beta};
  broadcast_scalars(ab, 2);
  alpha = ab[0], beta = ab[1];
  const std::vector<double> fo = read_packed(foo, L.no), fv = read_packed(fvv, L.nv);
  declare_pairs(X, L);
  std::vector<double> x(L.largest()), g(L.largest());
  std::vector<int32_t> D(2 * static_cast<size_t>(std::max(1, L.nv)));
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
      const double fij = fo[int64_t{i} * (i + 3) / 2] + fo[int64_t{j} * (j + 3) / 2];
      for (int32_t r = 0; r < n; ++r) {
        const double fr = fv[int64_t{D[r]} * (D[r] + 3) / 2] - fij;
        for (int32_t c = 0; c < n; ++c) {
          const int64_t k = int64_t{r} * n + c;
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
  PairList L;
  L.read(list);
  const int32_t no = L.no;
  const std::vector<double> fo = read_packed(foo, no);
  std::vector<int32_t> lists(std::max<int64_t>(1, int64_t{no} * no)), counts(std::max(1, no));
  ri_list_significant_packed(fo.data(), lists.data(), counts.data(), no, threshold);
  declare_pairs(Y, L);
  std::vector<double> x(L.largest()), seg;
  std::vector<std::vector<int32_t>> D(no);
  std::vector<int32_t> tmp(2 * static_cast<size_t>(std::max(1, L.nv)));
  rec_skip(Y, 0, 0);
  rec_skip(X, 0, 0);
  for (int32_t p = 0; p < L.nl; ++p) {
    const int32_t j = L.outer[p];
    for (int32_t u = 0; u < no; ++u) {
      const int32_t n = L.merged(u, j, tmp.data());
      D[u].assign(tmp.begin(), tmp.begin() + n);
    }
    const int64_t base = L.at(p, 0), length = L.at(p, no) - base;
    seg.assign(std::max<int64_t>(1, length), 0.0);
    for (int32_t k = 0; k < no; ++k) {
      const int32_t nk = static_cast<int32_t>(D[k].size());
      read_block(X, x.data(), int64_t{nk} * nk);
      for (int32_t c = 0; c < counts[k]; ++c) {
        const int32_t u = lists[int64_t{k} * no + c];
        const double f = fo[u >= k ? int64_t{u} * (u + 1) / 2 + k : int64_t{k} * (k + 1) / 2 + u];
        ri_add_common_index_block(seg.data() + (L.at(p, u) - base), x.data(), D[u].data(), D[k].data(),
                                  static_cast<int32_t>(D[u].size()), nk, -2.0 * f);
      }
    }
    write_block(Y, seg.data(), length);
  }
}

void ri_pair_virtual_coupling(const char* Y, const char* X, const char* list, const char* fvv) {
  PairList L;
  L.read(list);
  const std::vector<double> fv = read_packed(fvv, L.nv);
  std::vector<double> x(L.largest()), y(L.largest()), f;
  std::vector<int32_t> D(2 * static_cast<size_t>(std::max(1, L.nv)));
  rec_skip(Y, 0, 0);
  rec_skip(X, 0, 0);
  for (int32_t p = 0; p < L.nl; ++p)
    for (int32_t i = 0; i < L.no; ++i) {
      const int32_t n = L.merged(i, L.outer[p], D.data());
      const int64_t nn = int64_t{n} * n;
      if (nn == 0) continue;
      f.resize(nn);
      ri_extract_packed_subtriangle(fv.data(), f.data(), D.data(), n);
      read_block(X, x.data(), nn);
      read_block(Y, y.data(), nn);
      ri_multiply(f.data(), x.data(), y.data(), n, n, n, 0, -1, 1.0, 1.0);
      ri_multiply(x.data(), f.data(), y.data(), n, n, n, -1, 0, 1.0, 1.0);
      rec_skip(Y, -1, -8 * nn);
      write_block(Y, y.data(), nn);
    }
}

void ri_pair_symmetrize(const char* Y, const char* list) {
  PairList L;
  L.read(list);
  const int32_t no = L.no, me = run_state.node;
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
      const int32_t i = L.outer[q], j = L.outer[t];
      const int64_t nn = L.size(t, i);
      if (nn == 0) continue;
      const int64_t n = static_cast<int64_t>(std::lround(std::sqrt(static_cast<double>(nn))));
      rec_read(Y, 8 * L.at(t, i), a.data(), 8 * nn);
      rec_read(Y, 8 * L.at(q, j), b.data(), 8 * nn);
      for (int64_t r = 0; r < n; ++r)
        for (int64_t c = 0; c < n; ++c) a[r * n + c] = 0.5 * (a[r * n + c] + b[c * n + r]);
      for (int64_t r = 0; r < n; ++r)
        for (int64_t c = 0; c < n; ++c) b[c * n + r] = a[r * n + c];
      rec_write(Y, 8 * L.at(t, i), a.data(), 8 * nn);
      rec_write(Y, 8 * L.at(q, j), b.data(), 8 * nn);
    }
  if (run_state.nodes == 1) return;
  // pairs split over two nodes
  for (int32_t j = 1; j < no; ++j)
    for (int32_t k = 0; k < j; ++k) {
      if (owner[j] == owner[k] || (me != owner[j] && me != owner[k])) continue;
      const bool holds_j = me == owner[j];
      const int32_t outer = holds_j ? j : k, inner = holds_j ? k : j, partner = holds_j ? owner[k] : owner[j];
      const int64_t at = L.at(pos[outer], inner), nn = L.size(pos[outer], inner);
      if (nn == 0) continue;
      const int64_t n = static_cast<int64_t>(std::lround(std::sqrt(static_cast<double>(nn))));
      rec_read(Y, 8 * at, a.data(), 8 * nn);
      if (holds_j) {
        msg_transfer(a.data(), static_cast<int32_t>(nn), 2, partner, 's');
        msg_transfer(b.data(), static_cast<int32_t>(nn), 2, partner, 'r');
      } else {
        msg_transfer(b.data(), static_cast<int32_t>(nn), 2, partner, 'r');
        msg_transfer(a.data(), static_cast<int32_t>(nn), 2, partner, 's');
      }
      for (int64_t r = 0; r < n; ++r)
        for (int64_t c = 0; c < n; ++c) a[r * n + c] = 0.5 * (a[r * n + c] + b[c * n + r]);
      rec_write(Y, 8 * at, a.data(), 8 * nn);
    }
}

void ri_pair_dot(const char* X, const char* Y, const char* list, double* out) {
  PairList L;
  L.read(list);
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
    rec_allocate(r.loc_kvo, 4 * (no * nv + no));
  }
  scf_localize_orbitals(r.loc_cna, nullptr, r.ca, r.dipoles, nc, no, n);
  scf_localize_orbitals(r.loc_cna, nullptr, r.ca, r.dipoles, nc + no, static_cast<int32_t>(nv), n);
  ten_transform_packed_matrix_block(r.loc_foo, r.fock, r.loc_cna, n, nc, no);
  ten_transform_packed_matrix_block(r.loc_fvv, r.fock, r.loc_cna, n, nc + no, static_cast<int32_t>(nv));
  const RiSortedChain& c = r.chain;
  ri_sorted_forward_chain(c, r.values, r.layout, r.loc_cna, nc, no, r.loc_cna, nc + no, static_cast<int32_t>(nv),
                          sparsity);
  ri_pair_exchange_integrals(c.pair_values, c.pair_layout, r.metric, r.loc_rvo);
  ten_select_virtual_domains(r.loc_rvo, r.loc_foo, r.loc_fvv, r.loc_kvo, no, static_cast<int32_t>(nv),
                             domain_threshold);
  ri_pair_domain_integrals(r.rnnoo, r.innoo, c.pair_values, c.pair_layout, r.metric, r.loc_kvo);
  ri_pair_axpby(r.tnnoo, r.tnnoo, r.innoo, 0.0, 0.0);
  ri_pair_axpby(r.gnnoo, r.rnnoo, r.innoo, 1.0, 0.0);
  double energy = 0;
  for (int32_t it = 0; it < iteration_limit; ++it) {
    ri_pair_precondition(r.xnnoo, r.gnnoo, r.innoo, r.loc_foo, r.loc_fvv, 1.0, 0.0);
    ri_pair_occupied_coupling(r.ynnoo, r.xnnoo, r.innoo, r.loc_foo, sparsity);
    ri_pair_virtual_coupling(r.ynnoo, r.xnnoo, r.innoo, r.loc_fvv);
    ri_pair_symmetrize(r.ynnoo, r.innoo);
    double a = 0, b = 0, tr = 0, cc = 0, g = 0;
    ri_pair_dot(r.xnnoo, r.ynnoo, r.innoo, &a);
    ri_pair_dot(r.xnnoo, r.gnnoo, r.innoo, &b);
    // a zero residual gives a = 0: nothing is left to do
    const double step = a != 0 ? -b / a : 0.0;
    ri_pair_axpby(r.tnnoo, r.xnnoo, r.innoo, step, 1.0);
    ri_pair_axpby(r.gnnoo, r.ynnoo, r.innoo, step, 1.0);
    ri_pair_dot(r.tnnoo, r.rnnoo, r.innoo, &tr);
    ri_pair_dot(r.tnnoo, r.gnnoo, r.innoo, &cc);
    ri_pair_dot(r.gnnoo, r.gnnoo, r.innoo, &g);
    if (master) {
      energy = tr + cc;
      std::printf(" it=%2d: E =%22.15e, xg=%11.4e, gg=%11.4e\n", it, energy, b, g);
      if (convergence * convergence > std::fabs(b) || a == 0) {
        std::printf(" conv.!\n");
        it = iteration_limit;
      }
      std::fflush(stdout);
    }
    if (run_state.nodes > 1) msg_transfer(&it, 1, 1, 0, 'b');
  }
  if (master) *correlation = energy;
  for (const char* name : {r.ynnoo, r.xnnoo, r.gnnoo, r.tnnoo, r.rnnoo, r.innoo, c.pair_values, c.pair_layout,
                           c.owner_values, c.owner_layout, c.orbital_values, c.orbital_layout, c.domain_values,
                           c.domain_layout})
    rec_free(name);
  if (master)
    for (const char* name : {r.loc_kvo, r.loc_rvo, r.loc_doo, r.loc_foo, r.loc_dvv, r.loc_fvv, r.loc_yna, r.loc_cna})
      rec_free(name);
}

}  // namespace kelvane
