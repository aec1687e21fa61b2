#include "integrals/fock/two_electron_gradient.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "integrals/drivers/one_electron_gradients.h"
#include "integrals/fock/class_pair_cache.h"
#include "integrals/fock/relativistic_pair_lists.h"
#include "integrals/fock/stored_integrals.h"
#include "integrals/two_electron/hermite_coulomb_lists.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "integrals/two_electron/quartet_derivatives.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr const char* kSection = "Two-Electron Gradient";

int64_t largest_block(const Basis* basis) {
  const int64_t d = 2 * basis->lmax + 1;
  return d * d * d * d;
}

// Read-buffer words: 32768, or the largest block + 2 above 32765.
int64_t read_words(int64_t largest) { return largest > 32765 ? largest + 2 : 32768; }

// Weight of a unique quartet (i j | k l) of a triangular list.
double quartet_weight(int32_t i, int32_t j, int32_t k, int32_t l) {
  double w = 1.0;
  if (i == j) w *= 0.5;
  if (k == l) w *= 0.5;
  if (i == k && j == l) w *= 0.5;
  return w;
}

// Sequential reader of a block list: the head is skipped; the words are read
// in place when the store is held in memory, else in chunks of E with a
// block that straddles two chunks joined.
struct BlockReader {
  const char* record;
  const int32_t* bounds;
  double* chunk;                       // E words (chunked reading)
  const unsigned char* view = nullptr;  // the words in place (may be unaligned)
  int64_t E;
  int64_t nblocks = 0, remaining = 0, p = 0, left = 0;
  int32_t i = 0, j = 0, k = 0, l = 0;  // label of the last block read
};

void reader_open(BlockReader* r, const char* record, const Basis* basis, double* chunk, int64_t E) {
  r->record = record;
  r->bounds = basis->shell_function_offset;
  r->chunk = chunk;
  r->E = E;
  int64_t nvalues = 0;
  rec_read(record, 0, &r->nblocks, 8);
  rec_read(record, -1, &nvalues, 8);
  rec_skip(record, -1, 8 + 4 * (static_cast<int64_t>(basis->nshell) + 1));
  r->remaining = r->nblocks + nvalues;
  r->p = 0;
  if (r->remaining > 0) r->view = static_cast<const unsigned char*>(rec_view(record, -1, 8 * r->remaining));
  if (r->view != nullptr) {
    r->left = r->remaining;
    r->remaining = 0;
    return;
  }
  const int64_t got = r->remaining < E ? r->remaining : E;
  if (got > 0) rec_read(record, -1, chunk, 8 * got);
  r->remaining -= got;
  r->left = got;
}

// The label of the next block (into i, j, k, l); returns its value count.
int64_t reader_label(BlockReader* r) {
  uint32_t label[2];
  std::memcpy(label, r->view != nullptr ? static_cast<const void*>(r->view + 8 * r->p) : r->chunk + r->p, 8);
  r->i = static_cast<int32_t>(label[0] >> 16);
  r->j = static_cast<int32_t>(label[0] & 0xffffu);
  r->k = static_cast<int32_t>(label[1] >> 16);
  r->l = static_cast<int32_t>(label[1] & 0xffffu);
  const int32_t* b = r->bounds;
  return static_cast<int64_t>(b[r->i + 1] - b[r->i]) * (b[r->j + 1] - b[r->j]) * (b[r->k + 1] - b[r->k]) *
         (b[r->l + 1] - b[r->l]);
}

// to = w x the words at `from` (n doubles, any alignment): the products of vec_scale.
void copy_weighted(double* to, const void* from, double w, int64_t n) {
  const unsigned char* f = static_cast<const unsigned char*>(from);
  for (int64_t v = 0; v < n; ++v) {
    double x;
    std::memcpy(&x, f + 8 * v, 8);
    to[v] = w * x;
  }
}

// The n values of the block whose label reader_label took, multiplied by its
// quartet weight, into `block`.
void reader_values(BlockReader* r, double* block, int64_t n) {
  const double w = quartet_weight(r->i, r->j, r->k, r->l);
  r->left -= 1;
  if (r->view != nullptr) {
    copy_weighted(block, r->view + 8 * (r->p + 1), w, n);
    r->p += 1 + n;
    r->left -= n;
    return;
  }
  if (n < r->left) {
    copy_weighted(block, r->chunk + r->p + 1, w, n);
    r->p += 1 + n;
    r->left -= n;
    return;
  }
  copy_weighted(block, r->chunk + r->p + 1, w, r->left);
  const int64_t got = r->remaining < r->E ? r->remaining : r->E;
  if (got > 0) rec_read(r->record, -1, r->chunk, 8 * got);
  r->remaining -= got;
  const int64_t rest = n - r->left;
  copy_weighted(block + r->left, r->chunk, w, rest);
  r->p = rest;
  r->left = got - rest;
}

// Copies the next block, multiplied by its quartet weight, into `block` and
// returns its value count.
int64_t reader_next(BlockReader* r, double* block) {
  const int64_t n = reader_label(r);
  reader_values(r, block, n);
  return n;
}

// Atom of every shell, then (for the class members) the angular momentum of
// every shell: one int32 block of 2 nshell.
int32_t* shell_tables(const Basis* basis) {
  int32_t* t = mem_take<int32_t>(2 * static_cast<int64_t>(basis->nshell) + 1);
  for (int32_t a = 0; a < basis->natom; ++a) {
    const AtomBasis* b = basis->blocks[a];
    for (int32_t s = basis->atom_shell_offset[a]; s < basis->atom_shell_offset[a + 1]; ++s) {
      t[s] = a;
      t[basis->nshell + s] = b->shell_l[s - basis->atom_shell_offset[a]];
    }
  }
  return t;
}

// Function-pair lists of all shell pairs of the atoms (X, Y): shell x of X
// with shell y of Y at entry y nX + x.
struct FunctionPairs {
  PrimitivePair** table = nullptr;
  int32_t* counts = nullptr;
  int32_t nx = 0;
  int32_t X = -1, Y = -1;
};

void build_function_pairs(FunctionPairs* p, const Basis* basis, int32_t X, int32_t Y, bool deriv,
                          double threshold) {
  const AtomBasis* bX = basis->blocks[X];
  const AtomBasis* bY = basis->blocks[Y];
  const double* cX = basis->xyz + 3 * X;
  const double* cY = basis->xyz + 3 * Y;
  eri_function_pair_primitives(&p->table, &p->counts, bX, bY, cX, cY, deriv ? 1 : 0, deriv ? 7 : 1, threshold);
  if (deriv) eri_function_pair_hermite_deriv(p->table, bX, bY, cX, cY);
  else eri_function_pair_hermite(p->table, bX, bY, cX, cY);
  p->nx = bX->nshell;
  p->X = X;
  p->Y = Y;
}

void release_function_pairs(FunctionPairs* p) {
  if (p->table != nullptr) mem_release(p->table);
  *p = FunctionPairs{};
}

// The function-pair walk of the segmented member (deriv) and of its
// undifferentiated twin: per block, one kernel call with the pair lists of
// its two shell pairs, kept while the atoms of the pairs stay.
void function_pair_walk(const char* record, double* gradient, double* sum, const Basis* basis, double threshold,
                        bool deriv) {
  const int64_t m = largest_block(basis);
  const int64_t E = read_words(m);
  const int32_t* first_shell = basis->atom_shell_offset;
  const int32_t* atom_of = shell_tables(basis);
  const int64_t nout = deriv ? 12 : 1;
  double* block = mem_take((1 + nout) * m + E);
  double* out = block + m;
  BlockReader reader;
  reader_open(&reader, record, basis, out + nout * m, E);
  FunctionPairs ab, cd;
  const double pair_threshold = threshold / 1024;
  for (int64_t b = 0; b < reader.nblocks; ++b) {
    const int64_t n = reader_next(&reader, block);
    // roles: A = j, B = i, C = l, D = k
    const int32_t sa = reader.j, sb = reader.i, sc = reader.l, sd = reader.k;
    const int32_t A = atom_of[sa], B = atom_of[sb], C = atom_of[sc], D = atom_of[sd];
    bool stale = false;
    if (cd.X != C || cd.Y != D) {
      release_function_pairs(&ab);
      release_function_pairs(&cd);
      build_function_pairs(&cd, basis, C, D, deriv, pair_threshold);
      stale = true;
    }
    if (stale || ab.X != A || ab.Y != B) {
      release_function_pairs(&ab);
      build_function_pairs(&ab, basis, A, B, deriv, pair_threshold);
    }
    const int64_t iab = static_cast<int64_t>(sb - first_shell[B]) * ab.nx + (sa - first_shell[A]);
    const int64_t icd = static_cast<int64_t>(sd - first_shell[D]) * cd.nx + (sc - first_shell[C]);
    const int32_t nab = ab.counts[iab], ncd = cd.counts[icd];
    if (nab == 0 || ncd == 0) continue;
    const int32_t* f = basis->shell_function_offset;
    const int32_t sets_ab = (f[sa + 1] - f[sa]) * (f[sb + 1] - f[sb]);
    const int32_t sets_cd = (f[sc + 1] - f[sc]) * (f[sd + 1] - f[sd]);
    if (!deriv) {
      eri_four_centre_hermite(out, ab.table[iab], cd.table[icd], nab, ncd, sets_ab, sets_cd, threshold);
      *sum += vec_dot(block, out, n);
      continue;
    }
    eri_four_centre_hermite_gradient(out, ab.table[iab], cd.table[icd], nab, ncd, sets_ab, sets_cd, threshold);
    const int32_t atoms[4] = {A, B, C, D};
    for (int32_t c = 0; c < 12; ++c) gradient[3 * atoms[c / 3] + c % 3] += vec_dot(block, out + c * n, n);
  }
  mem_release(const_cast<int32_t*>(atom_of));  // with the buffers and pair data
}

// One class: atom and angular momentum.
struct ShellClass {
  int32_t atom = -1, l = -1;
  bool operator==(const ShellClass& o) const { return atom == o.atom && l == o.l; }
  bool operator!=(const ShellClass& o) const { return !(*this == o); }
};

// Pair data of the gathering members: class-pair tables of an atom pair
// (contracted) or the list of one class pair (classes).
struct ClassPairData {
  PrimitivePair* table[100];
  int32_t counts[100];
  const PrimitivePair* list = nullptr;
  int32_t count = 0;
  ShellClass first, second;
  bool built = false;
  bool temporary = false;  // class lists: built outside the cache
};

void build_pair_data(ClassPairData* p, const Basis* basis, ShellClass x, ShellClass y, bool tables,
                     double threshold, ClassPairCache* cache) {
  const AtomBasis* bX = basis->blocks[x.atom];
  const AtomBasis* bY = basis->blocks[y.atom];
  const double* cX = basis->xyz + 3 * x.atom;
  const double* cY = basis->xyz + 3 * y.atom;
  if (tables) {
    eri_atom_shell_pair_primitives(p->table, p->counts, bX, bY, cX, cY, 1, 7, threshold);
    if (p->table[0] != nullptr) eri_atom_shell_pair_hermite_deriv(p->table, p->counts, bX, bY, cX, cY);
  } else {
    p->list = jk_class_pair_list(cache, x.atom, x.l, y.atom, y.l, &p->count, &p->temporary);
  }
  p->first = x;
  p->second = y;
  p->built = true;
}

void release_pair_data(ClassPairData* p, bool tables) {
  if (!p->built) return;
  if (tables) {
    if (p->table[0] != nullptr) mem_release(p->table[0]);
  } else {
    jk_class_pair_release(p->list, p->temporary);
  }
  p->built = false;
  p->temporary = false;
  p->list = nullptr;
  p->count = 0;
}

// Class quartets of the class member held back so that the quartets of one
// bra list go one after another while that list is in cache: the stored
// order runs over all the bra lists of one ket list before the next, so the
// quartets of a few consecutive ket lists are taken bra list by bra list.
struct DeferredQuartet {
  ShellClass classes[4];
  const PrimitivePair* bra;
  const PrimitivePair* ket;
  int32_t nbra, nket;
  int64_t at;  // its density in `densities`
};
struct DeferredQuartets {
  std::vector<DeferredQuartet> quartets;
  std::vector<double> densities;
  int32_t kets = 0;  // ket lists among the quartets
};
// Up to sixteen ket lists at once (measured: the bra lists then come from
// cache), and at most about 16 MB of held densities.
constexpr int32_t kDeferredKets = 16;
constexpr size_t kDeferredDoubles = size_t{1} << 21;

// The derivatives of the held quartets added to the gradient, each quartet
// summed on its own and added as it is done; the quartets emptied.
void contract_deferred(DeferredQuartets* d, double* gradient, const Basis* basis, double threshold) {
  const int32_t count = static_cast<int32_t>(d->quartets.size());
  // the quartets by bra list (lists in the order first met), each list's in
  // stored order
  std::map<const PrimitivePair*, int32_t> first;
  std::vector<int32_t> key(static_cast<size_t>(count)), order(static_cast<size_t>(count));
  for (int32_t e = 0; e < count; ++e) {
    key[e] = first.emplace(d->quartets[e].bra, e).first->second;
    order[e] = e;
  }
  std::stable_sort(order.begin(), order.end(), [&](int32_t x, int32_t y) { return key[x] < key[y]; });
  const AtomBasis* const* b = basis->blocks;
  for (const int32_t e : order) {
    const DeferredQuartet& w = d->quartets[e];
    const ShellClass* c = w.classes;
    double acc[12] = {0};
    eri_shell_quartet_deriv(d->densities.data() + w.at, acc, nullptr, w.bra, w.ket, b[c[0].atom], b[c[1].atom],
                            b[c[2].atom], b[c[3].atom], w.nbra, w.nket, c[0].l, c[1].l, c[2].l, c[3].l, threshold);
    for (int32_t k = 0; k < 12; ++k) gradient[3 * c[k / 3].atom + k % 3] += acc[k];
  }
  d->quartets.clear();
  d->densities.clear();
  d->kets = 0;
}

// The gathering members: blocks of one class quartet are collected into one
// array and contracted with one kernel call; `tables` selects the contracted
// member (atom-pair tables, gradient added when the atoms change), else the
// class member (class-pair lists, gradient added after every class quartet,
// the quartets held back and taken by bra list as DeferredQuartets tells).
void class_walk(const char* record, double* gradient, const Basis* basis, double threshold, bool tables) {
  const int64_t m = largest_block(basis);
  const int64_t E = read_words(m);
  const int32_t ns = basis->nshell;
  const int32_t* shell = shell_tables(basis);  // atom, then l
  // a block's room ahead of the chunk, as the members before kept it (the
  // blocks now go straight to the gathered array; the pool's peak stays)
  double* chunk = mem_take(m + E) + m;
  BlockReader reader;
  reader_open(&reader, record, basis, chunk, E);
  const double tiny = threshold * 0.001;
  // the class member keeps the lists of every class pair while the pool allows
  ClassPairCache cache;
  if (!tables) jk_class_pair_cache_open(&cache, basis, 1, tiny);
  ClassPairData ab, cd;
  double acc[12] = {0};
  ShellClass cur[4];  // classes of A, B, C, D of the gathered quartet
  bool have = false;
  double* gathered = nullptr;
  DeferredQuartets deferred;  // the class member's
  int64_t gathered_at = 0;
  auto class_of = [&](int32_t s) { return ShellClass{shell[s], shell[ns + s]}; };
  auto class_first = [&](ShellClass c) {
    return basis->atom_shell_offset[c.atom] + basis->blocks[c.atom]->first_shell_of_l[c.l];
  };
  auto class_size = [&](ShellClass c) { return basis->blocks[c.atom]->shells_per_l[c.l]; };
  auto add_to_gradient = [&]() {
    for (int32_t c = 0; c < 12; ++c) gradient[3 * cur[c / 3].atom + c % 3] += acc[c];
  };
  for (int64_t b = 0; b <= reader.nblocks; ++b) {
    const bool last = b == reader.nblocks;
    ShellClass now[4];
    int64_t n = 0;
    if (!last) {
      n = reader_label(&reader);
      now[0] = class_of(reader.j);
      now[1] = class_of(reader.i);
      now[2] = class_of(reader.l);
      now[3] = class_of(reader.k);
    }
    const bool same = have && !last && now[0] == cur[0] && now[1] == cur[1] && now[2] == cur[2] && now[3] == cur[3];
    if (!same && have) {
      // flush the gathered class quartet
      const int32_t la = cur[0].l, lb = cur[1].l, lc = cur[2].l, ld = cur[3].l;
      const PrimitivePair* bra = tables ? ab.table[lb * 10 + la] : ab.list;
      const PrimitivePair* ket = tables ? cd.table[ld * 10 + lc] : cd.list;
      const int32_t nbra = tables ? ab.counts[lb * 10 + la] : ab.count;
      const int32_t nket = tables ? cd.counts[ld * 10 + lc] : cd.count;
      const bool some = bra != nullptr && ket != nullptr && nbra > 0 && nket > 0;
      if (!tables) {
        if (some) {
          if (deferred.quartets.empty() || deferred.quartets.back().ket != ket) ++deferred.kets;
          deferred.quartets.push_back({{cur[0], cur[1], cur[2], cur[3]}, bra, ket, nbra, nket, gathered_at});
        }
        // a temporary list is released at the next change of lists
        if (ab.temporary || cd.temporary || deferred.densities.size() >= kDeferredDoubles)
          contract_deferred(&deferred, gradient, basis, tiny);
      } else if (some) {
        eri_shell_quartet_deriv(gathered, acc, nullptr, bra, ket, basis->blocks[cur[0].atom],
                                basis->blocks[cur[1].atom], basis->blocks[cur[2].atom], basis->blocks[cur[3].atom],
                                nbra, nket, la, lb, lc, ld, tiny);
      }
      if (tables) mem_release(gathered);
      gathered = nullptr;
      if (tables && (last || now[0].atom != cur[0].atom || now[1].atom != cur[1].atom ||
                     now[2].atom != cur[2].atom || now[3].atom != cur[3].atom)) {
        add_to_gradient();
      }
    }
    if (last) {
      contract_deferred(&deferred, gradient, basis, tiny);
      break;
    }
    if (!same) {
      // pair data of the new quartet: (C, D) kept longest, (A, B) on top
      const bool cd_change = tables ? (!cd.built || cd.first.atom != now[2].atom || cd.second.atom != now[3].atom)
                                    : (!cd.built || cd.first != now[2] || cd.second != now[3]);
      const bool ab_change = tables ? (!ab.built || ab.first.atom != now[0].atom || ab.second.atom != now[1].atom)
                                    : (!ab.built || ab.first != now[0] || ab.second != now[1]);
      if (cd_change && deferred.kets == kDeferredKets) contract_deferred(&deferred, gradient, basis, tiny);
      if (cd_change) {
        release_pair_data(&ab, tables);
        release_pair_data(&cd, tables);
        build_pair_data(&cd, basis, now[2], now[3], tables, tiny, &cache);
      }
      if (cd_change || ab_change) {
        release_pair_data(&ab, tables);
        build_pair_data(&ab, basis, now[0], now[1], tables, tiny, &cache);
        if (tables) vec_fill(acc, 0.0, 12);
      }
      int64_t count = 1;
      for (int x = 0; x < 4; ++x) {
        cur[x] = now[x];
        count *= class_size(now[x]);
      }
      const int64_t q = static_cast<int64_t>(2 * cur[0].l + 1) * (2 * cur[1].l + 1) * (2 * cur[2].l + 1) *
                        (2 * cur[3].l + 1);
      if (tables) {
        gathered = mem_take(count * q);
        vec_fill(gathered, 0.0, count * q);
      } else {
        gathered_at = static_cast<int64_t>(deferred.densities.size());
        deferred.densities.resize(static_cast<size_t>(gathered_at + count * q), 0.0);
        gathered = deferred.densities.data() + gathered_at;
      }
      have = true;
    }
    // the block's place: shell quartet ((d' nC + c') nB + b') nA + a'
    const int64_t q = n;
    const int64_t at = ((static_cast<int64_t>(reader.k - class_first(cur[3])) * class_size(cur[2]) +
                         (reader.l - class_first(cur[2]))) * class_size(cur[1]) +
                        (reader.i - class_first(cur[1]))) * class_size(cur[0]) +
                       (reader.j - class_first(cur[0]));
    reader_values(&reader, gathered + at * q, q);
  }
  mem_release(const_cast<int32_t*>(shell));  // with the buffers and pair data
}

enum class Member { kSegmented, kContracted, kClasses };

// One member within its timer section. The gradient it adds to is the
// caller's buffer on the master and a zeroed scratch elsewhere; the node
// contributions are summed onto the master.
void run_member(Member member, const char* integrals, double* gradient, const Basis* basis, double threshold) {
  tim_section(kSection, '-');
  const int64_t n3 = 3 * static_cast<int64_t>(basis->natom);
  double* g = gradient;
  if (!run_state.master) {
    g = mem_take(n3);
    vec_fill(g, 0.0, n3);
  }
  if (member == Member::kSegmented) function_pair_walk(integrals, g, nullptr, basis, threshold, true);
  else class_walk(integrals, g, basis, threshold, member == Member::kContracted);
  msg_transfer(g, static_cast<int32_t>(n3), 2, 0, '+');
  if (!run_state.master) mem_release(g);
  tim_section(kSection, '+');
}

// Molecule and Basis read with broadcast.
struct Inputs {
  Molecule* molecule;
  Basis* basis;
};
Inputs read_inputs(const char* molecule, const char* basis) {
  Inputs in;
  in.molecule = mol_read(1, molecule);
  in.basis = bas_read(1, basis, in.molecule);
  return in;
}

// The scalar-relativistic member: the node's list in record order. The
// blocks of one atom quartet (consecutive in the list) are gathered per class
// (la lb | lc ld) into the density layout of the shell-pair quartet kernel,
// whose derivatives are taken once per class.
struct ClassDensities {
  const Basis* basis;
  int32_t atoms[4] = {-1, -1, -1, -1};
  std::map<std::array<int32_t, 4>, std::vector<double>> classes;
  // shell of atom X: its l and place among the shells of that l
  void shell_class(int32_t X, int32_t K, int32_t* l, int32_t* f) const {
    const AtomBasis* a = basis->blocks[X];
    const int32_t s = K - basis->atom_shell_offset[X];
    *l = a->shell_l[s];
    *f = s - a->first_shell_of_l[*l];
  }
  // Adds block values (store order k, l, i, j) of shells K, L, I, J.
  void add(const double* block, int32_t K, int32_t L, int32_t I, int32_t J) {
    int32_t l[4], f[4];
    const int32_t shells[4] = {K, L, I, J};
    for (int r = 0; r < 4; ++r) shell_class(atoms[r], shells[r], l + r, f + r);
    int32_t n[4], m[4];
    for (int r = 0; r < 4; ++r) {
      n[r] = basis->blocks[atoms[r]]->shells_per_l[l[r]];
      m[r] = 2 * l[r] + 1;
    }
    const int64_t v = int64_t{m[0]} * m[1] * m[2] * m[3];
    std::vector<double>& d = classes[{l[0], l[1], l[2], l[3]}];
    if (d.empty()) d.assign(static_cast<size_t>(int64_t{n[0]} * n[1] * n[2] * n[3] * v), 0.0);
    double* x = d.data() + (((int64_t{f[3]} * n[2] + f[2]) * n[1] + f[1]) * n[0] + f[0]) * v;
    int64_t at = 0;
    for (int32_t k = 0; k < m[0]; ++k)
      for (int32_t ll = 0; ll < m[1]; ++ll)
        for (int32_t i = 0; i < m[2]; ++i)
          for (int32_t j = 0; j < m[3]; ++j) x[(int64_t{i} + int64_t{m[2]} * j) * m[0] * m[1] + k + m[0] * ll] += block[at++];
  }
  // The derivatives of every gathered class added to g; the classes emptied.
  void flush(double* g, ScalarRelativisticPairLists& lists) {
    for (const auto& [l, d] : classes) {
      int32_t nbra = 0, nket = 0;
      const PrimitivePair* bra = lists.get(atoms[0], atoms[1], l[0], l[1], &nbra);
      const PrimitivePair* ket = lists.get(atoms[2], atoms[3], l[2], l[3], &nket);
      if (nbra == 0 || nket == 0) continue;
      double out[12] = {};
      const AtomBasis* b[4];
      for (int r = 0; r < 4; ++r) b[r] = basis->blocks[atoms[r]];
      eri_shell_quartet_deriv_dirac(d.data(), out, bra, ket, b[0], b[1], b[2], b[3], nbra, nket, l[0], l[1], l[2],
                                    l[3], 0.0);
      for (int c = 0; c < 12; ++c) g[3 * atoms[c / 3] + c % 3] += out[c];
    }
    classes.clear();
  }
};

void gradient_scalar_relativistic(const char* integrals, double* gradient, const Basis* basis, double threshold) {
  const int32_t N = basis->natom;
  const int64_t E = read_words(largest_block(basis));
  double* g = mem_take(3 * static_cast<int64_t>(N) + E + largest_block(basis));
  double* chunk = g + 3 * N;
  double* block = chunk + E;
  vec_fill(g, 0.0, 3 * N);
  int32_t* atom = shell_tables(basis);
  {
    ScalarRelativisticPairLists lists(basis, threshold * 1e-2, true);
    ClassDensities c{basis, {-1, -1, -1, -1}, {}};
    BlockReader r;
    reader_open(&r, integrals, basis, chunk, E);
    for (int64_t b = 0; b < r.nblocks; ++b) {
      reader_next(&r, block);
      const int32_t quartet[4] = {atom[r.k], atom[r.l], atom[r.i], atom[r.j]};
      if (std::memcmp(quartet, c.atoms, sizeof quartet) != 0) {
        c.flush(g, lists);
        std::memcpy(c.atoms, quartet, sizeof quartet);
      }
      c.add(block, r.k, r.l, r.i, r.j);
    }
    c.flush(g, lists);
  }
  mem_release(atom);
  msg_transfer(g, 3 * N, 2, 0, '+');
  if (run_state.master) vec_axpy(gradient, g, 1.0, 3 * N);
  mem_release(g);
}

}  // namespace

void jk_gradient_stored_segmented(const char* integrals, double* gradient, const Basis* basis, double threshold) {
  run_member(Member::kSegmented, integrals, gradient, basis, threshold);
}

void jk_gradient_stored_contracted(const char* integrals, double* gradient, const Basis* basis, double threshold) {
  run_member(Member::kContracted, integrals, gradient, basis, threshold);
}

void jk_gradient_stored_classes(const char* integrals, double* gradient, const Basis* basis, double threshold) {
  run_member(Member::kClasses, integrals, gradient, basis, threshold);
}

void jk_pair_density_contraction(const char* integrals, double* out, const Basis* basis, double threshold) {
  double* sum = run_state.master ? out : mem_take(1);
  *sum = 0.0;
  function_pair_walk(integrals, nullptr, sum, basis, threshold, false);
  msg_transfer(sum, 1, 2, 0, '+');
  if (!run_state.master) mem_release(sum);
}

void jk_stored_two_electron_gradient(const char* molecule, const char* basis, const char* integrals,
                                     const char* gradient, int32_t level, int32_t routine, double threshold) {
  const Inputs in = read_inputs(molecule, basis);
  if (level >= 2) {
    if (run_state.master)
      std::printf("\n four-component stored two-electron gradients are not available in this build\n");
    run_fatal_stop();
  }
  if (level == 1) jk_check_relativistic_orders(in.basis, 1);
  const int64_t n3 = 3 * static_cast<int64_t>(in.molecule->natom);
  double* g = nullptr;
  if (run_state.master) {
    g = mem_take(n3);
    rec_read(gradient, 0, g, 8 * n3);
  }
  tim_section(kSection, '0');
  if (level == 1) gradient_scalar_relativistic(integrals, g, in.basis, threshold);
  else if (routine == 1) jk_gradient_stored_classes(integrals, g, in.basis, threshold);
  else if (in.basis->contraction_type != 0) jk_gradient_stored_contracted(integrals, g, in.basis, threshold);
  else jk_gradient_stored_segmented(integrals, g, in.basis, threshold);
  tim_section(kSection, 'r');
  if (run_state.master) rec_write(gradient, 0, g, 8 * n3);
  mem_release(in.molecule);  // the gradient buffer and the Basis with it
}

void jk_moment_weight_gradient(const char* molecule, const char* basis, const char* weights, const char* gradient,
                               double threshold) {
  if (weights == nullptr) return;
  const Inputs in = read_inputs(molecule, basis);
  const int64_t n = in.basis->nfunc;
  const int64_t np3 = 3 * (n * (n + 1) / 2);
  const int64_t n3 = 3 * static_cast<int64_t>(in.molecule->natom);
  double* w = nullptr;
  double* g = nullptr;
  double* contribution = nullptr;
  if (run_state.master) {
    w = mem_take(np3 + 2 * n3);
    g = w + np3;
    contribution = g + n3;
    rec_read(weights, 0, w, 8 * np3);
    rec_read(gradient, 0, g, 8 * n3);
    vec_fill(contribution, 0.0, n3);
  }
  intd_dipole_gradient(contribution, w, in.basis, threshold);
  if (run_state.master) {
    vec_axpy(g, contribution, 1.0, n3);
    rec_write(gradient, 0, g, 8 * n3);
  }
  mem_release(in.molecule);
}

}  // namespace kelvane
