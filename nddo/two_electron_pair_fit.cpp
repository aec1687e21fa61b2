// Derivation of the two-centre two-electron parameter functions of a pair.
#include "nddo/two_electron_pair_fit.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "grid/radial_map.h"
#include "linalg/index.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "nddo/atomic_density_xc.h"
#include "nddo/cluster_algebra.h"
#include "nddo/four_l_tensors.h"
#include "nddo/matrix_elements.h"
#include "nddo/nddo_data.h"
#include "nddo/one_variable_fits.h"
#include "nddo/two_centre_fit.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int32_t kClasses = kNddoTwoElectronClasses;
constexpr int32_t kPoints = 80, kScan = 48, kMaxOrder = 15;
constexpr double kAmin = 0.5, kAmax = 4.0;

inline int64_t tri(int64_t n) { return n * (n + 1) / 2; }
inline int32_t size_of(int32_t L) { return L < 0 ? 0 : (L + 1) * (L + 1); }
inline int64_t pair_of(int64_t p, int64_t q) { return p >= q ? tri(p) + q : tri(q) + p; }

// Everything about a class follows from its name: "g", four set letters
// (o, v), four atom letters (i, j); index k runs over set letter k of atom
// letter k.
struct ClassShape {
  int32_t l[4], start[4], size[4];
  int32_t order, full1, full3, pairs;
  bool tail;     // one charge distribution on each atom (iijj, jjii)
  bool swap;     // jjii: the pair on atom j comes first
  int32_t v[4];  // set flags of the multipoles: pair on atom i, then pair on atom j
  char label[5];
};

struct PairSets {
  int32_t L[2][2];      // [set o/v][atom i/j]
  int32_t start[2][2];  // first function in the pair function list
};

PairSets pair_sets(int32_t Lo_i, int32_t Lv_i, int32_t Lo_j, int32_t Lv_j) {
  PairSets s{};
  s.L[0][0] = Lo_i;
  s.L[0][1] = Lo_j;
  s.L[1][0] = Lv_i;
  s.L[1][1] = Lv_j;
  // o of i, o of j, v of i, v of j.
  s.start[0][0] = 0;
  s.start[0][1] = size_of(Lo_i);
  s.start[1][0] = s.start[0][1] + size_of(Lo_j);
  s.start[1][1] = s.start[1][0] + size_of(Lv_i);
  return s;
}

ClassShape class_shape(int32_t c, const PairSets& s) {
  const char* name = nddo_pair_list_name(kNddoFirstTwoElectronList + c);
  const char* set = name + 1;
  const char* atom = name + 5;
  ClassShape k{};
  for (int32_t x = 0; x < 4; ++x) {
    const int32_t v = set[x] == 'v' ? 1 : 0, j = atom[x] == 'j' ? 1 : 0;
    k.l[x] = s.L[v][j];
    k.start[x] = s.start[v][j];
    k.size[x] = size_of(k.l[x]);
  }
  const bool local = atom[0] == atom[1] && atom[2] == atom[3];
  k.order = local ? k.l[0] + k.l[1] + k.l[2] + k.l[3] : -1;
  k.full1 = (set[0] != set[1] || atom[0] != atom[1]) ? 1 : 0;
  k.full3 = (set[2] != set[3] || atom[2] != atom[3]) ? 1 : 0;
  k.pairs = (set[0] != set[2] || set[1] != set[3] || atom[0] != atom[2] || atom[1] != atom[3]) ? 1 : 0;
  k.tail = local && atom[0] != atom[2];
  k.swap = k.tail && atom[0] == 'j';
  const int32_t first = k.swap ? 2 : 0, second = k.swap ? 0 : 2;
  const char letters[4] = {set[first], set[first + 1], set[second], set[second + 1]};
  for (int32_t x = 0; x < 4; ++x) {
    k.v[x] = letters[x] == 'v' ? 1 : 0;
    k.label[x] = letters[x];
  }
  k.label[4] = '\0';
  return k;
}

int32_t class_count(const ClassShape& k) {
  return nddo_four_l_tensor_two_centre_count(k.l[0], k.l[1], k.l[2], k.l[3], k.order, k.full1, k.full3, k.pairs);
}

// The class's four-index block out of a packed supermatrix, index 1 fastest.
void read_class_block(double* B, double* G, const ClassShape& k) {
  vec_symmetric4_block_copy(G, B, k.start[0], k.start[1], k.start[2], k.start[3], k.size[0], k.size[1], k.size[2],
                            k.size[3], 1);
}

// Adds the supermatrix of one lone atom (functions: its o set, then its v
// set) into S0 at the places of its sets in the pair function list.
void place_lone_atom(double* S0, const double* G, int32_t no, int32_t nv, int32_t o_at, int32_t v_at) {
  const int32_t m = no + nv;
  const auto place = [&](int32_t p) { return p < no ? o_at + p : v_at + p - no; };
  for (int32_t p = 0; p < m; ++p)
    for (int32_t q = 0; q <= p; ++q) {
      const int64_t P = tri(p) + q, PP = pair_of(place(p), place(q));
      for (int32_t r = 0; r < m; ++r)
        for (int32_t s = 0; s <= r; ++s) {
          const int64_t Q = tri(r) + s;
          if (Q > P) break;
          S0[pair_of(PP, pair_of(place(r), place(s)))] = G[tri(P) + Q];
        }
    }
}

}  // namespace

void nddo_two_electron_pair_counts(int32_t* counts, int32_t Lo_i, int32_t Lv_i, int32_t Lo_j, int32_t Lv_j) {
  const PairSets s = pair_sets(Lo_i, Lv_i, Lo_j, Lv_j);
  for (int32_t c = 0; c < kClasses; ++c) counts[c] = class_count(class_shape(c, s));
}

void nddo_fit_two_electron_pairs(const NddoSpecies* atom_i, const NddoSpecies* atom_j, NddoPair* pair,
                                 const FunctionalDescriptor* functional, double tolerance) {
  const int32_t Lo_i = atom_i->Lo, Lv_i = atom_i->Lv, Lo_j = atom_j->Lo, Lv_j = atom_j->Lv;
  // The record areas hold every parameter of shells up to d; refuse more
  // before anything is written.
  for (const NddoSpecies* a : {atom_i, atom_j})
    if (a->Lo > 2 || a->Lv > 2)
      run_fatal_stop_printf(
          "\n NDDO pair (%d,%d): two-electron parameters need shells up to d (atom %d has Lo=%d Lv=%d)\n",
          atom_i->atom, atom_j->atom, a->atom, a->Lo, a->Lv);
  std::printf("(%d|%d)\n", atom_i->atom, atom_j->atom);
  const PairSets sets = pair_sets(Lo_i, Lv_i, Lo_j, Lv_j);
  const int32_t no_i = size_of(Lo_i), nv_i = size_of(Lv_i), no_j = size_of(Lo_j), nv_j = size_of(Lv_j);
  const int32_t nf = no_i + no_j + nv_i + nv_j;
  int32_t t = Lo_i;
  for (int32_t L : {Lv_i, Lo_j, Lv_j}) t = L > t ? L : t;

  ClassShape shape[kClasses];
  int32_t count[kClasses];
  int64_t total = 0, tail_total = 0;
  for (int32_t c = 0; c < kClasses; ++c) {
    shape[c] = class_shape(c, sets);
    count[c] = class_count(shape[c]);
    const char* name = nddo_pair_list_name(kNddoFirstTwoElectronList + c);
    if (count[c] > nddo_pair_list_capacity(kNddoFirstTwoElectronList + c))
      run_fatal_stop_printf("\n NDDO pair (%d,%d): class %s has %d parameters, its list holds %d\n", atom_i->atom,
                            atom_j->atom, name, count[c], nddo_pair_list_capacity(kNddoFirstTwoElectronList + c));
    std::printf(" N%s=%4d\n", name + 1, count[c]);
    total += count[c];
    if (shape[c].tail && shape[c].order >= 0) tail_total += int64_t{count[c]} * (shape[c].order + 1);
  }

  // One block for everything that follows.
  const int64_t t8 = [&] {
    int64_t x = 1;
    for (int32_t e = 0; e < 8; ++e) x *= t + 1;
    return x;
  }();
  const int64_t gn = nddo_supermatrix_size(nf);
  const int64_t size = 2 * kPoints + 2 * gn + 2 * t8 + t8 * (4 * t + 1) + tail_total + total * kPoints;
  double* block = mem_take<double>(size);
  double* r = block;
  double* w = r + kPoints;
  double* S0 = w + kPoints;
  double* G = S0 + gn;
  double* B = G + gn;
  double* A = B + t8;
  double* multipoles = A + t8;
  double* tails = multipoles + t8 * (4 * t + 1);
  double* values = tails + tail_total;
  double* tail_of[kClasses] = {};
  double* values_of[kClasses] = {};
  {
    double* at = tails;
    double* vt = values;
    for (int32_t c = 0; c < kClasses; ++c) {
      values_of[c] = vt;
      vt += int64_t{count[c]} * kPoints;
      if (shape[c].tail && shape[c].order >= 0) {
        tail_of[c] = at;
        at += int64_t{count[c]} * (shape[c].order + 1);
      }
    }
  }

  // Multipole coefficients of the nine long-range classes, in class order.
  for (int32_t c = 0; c < kClasses; ++c) {
    const ClassShape& k = shape[c];
    if (!k.tail) continue;
    const int32_t h = k.order + 1;
    if (h <= 0) continue;
    nddo_pair_multipole_coefficients(multipoles, atom_i, atom_j, k.v[0], k.v[1], k.v[2], k.v[3]);
    // Sizes of the pair on atom i (N1, N2) and on atom j (N3, N4).
    const int32_t N1 = k.swap ? k.size[2] : k.size[0], N2 = k.swap ? k.size[3] : k.size[1];
    const int32_t N3 = k.swap ? k.size[0] : k.size[2], N4 = k.swap ? k.size[1] : k.size[3];
    for (int32_t n = 0; n < h; ++n) {
      for (int32_t s = 0; s < N4; ++s)
        for (int32_t q3 = 0; q3 < N3; ++q3)
          for (int32_t q = 0; q < N2; ++q)
            for (int32_t p = 0; p < N1; ++p) {
              const int64_t e = ((int64_t{s} * N3 + q3) * N2 + q) * N1 + p;
              const int64_t to = k.swap ? ((int64_t{q} * N1 + p) * N4 + s) * N3 + q3 : e;
              B[to] = multipoles[e * h + n];
            }
      if (count[c] > 0)
        nddo_decompose_four_l_tensor_two_centre(A, B, k.l[0], k.l[1], k.l[2], k.l[3], k.order, k.full1, k.full3,
                                                k.pairs);
      for (int32_t p = 0; p < count[c]; ++p) tail_of[c][int64_t{p} * h + n] = A[p];
      if (n == 0) std::printf("%s:\n", k.label);
      std::printf("nr=%d  ", n + 1);
      if (count[c] > 0)
        vec_print_matrix(A, 1, -count[c], 0);
      else
        std::printf("\n");
    }
  }

  // The separated atoms, each alone at the origin.
  const bool df = atom_i->header.df != 0;
  const double origin[3] = {0.0, 0.0, 0.0};
  vec_fill(S0, 0.0, gn);
  for (int32_t side = 0; side < 2; ++side) {
    const NddoSpecies* lone[1] = {side == 0 ? atom_i : atom_j};
    nddo_two_electron_supermatrix(G, origin, lone, 1, 4);
    if (df) nddo_atomic_density_xc(nullptr, nullptr, G, origin, lone, functional, 1e-8, 1);
    place_lone_atom(S0, G, lone[0]->no, side == 0 ? nv_i : nv_j, sets.start[0][side], sets.start[1][side]);
  }

  // The pair at 80 distances, less the separated atoms.
  const NddoSpecies* both[2] = {atom_i, atom_j};
  for (int32_t k = 0; k < kPoints; ++k) {
    grid_radial_point_power(&r[k], &w[k], 10.0, 3, k, kPoints);
    w[k] *= r[k] * r[k];
    const double xyz[6] = {0.0, 0.0, 0.5 * r[k], 0.0, 0.0, -0.5 * r[k]};
    nddo_two_electron_supermatrix(G, xyz, both, 2, 4);
    if (df) nddo_atomic_density_xc(nullptr, nullptr, G, xyz, both, functional, 1e-8, 2);
    vec_axpy(G, S0, -1.0, gn);
    for (int32_t c = 0; c < kClasses; ++c) {
      if (count[c] == 0) continue;
      const ClassShape& s = shape[c];
      read_class_block(B, G, s);
      nddo_decompose_four_l_tensor_two_centre(A, B, s.l[0], s.l[1], s.l[2], s.l[3], s.order, s.full1, s.full3,
                                              s.pairs);
      for (int32_t p = 0; p < count[c]; ++p) values_of[c][int64_t{p} * kPoints + k] = A[p];
    }
  }

  // The fits, class after class.
  for (int32_t c = 0; c < kClasses; ++c) {
    const int32_t list = kNddoFirstTwoElectronList + c;
    NddoFunction2* records = pair->functions + nddo_pair_list_start(list);
    const char* name = nddo_pair_list_name(list);
    if (shape[c].tail) {
      nddo_fit_function2_list_with_tail(records, tail_of[c], values_of[c], r, w, kAmin, kAmax, kScan, kPoints,
                                        shape[c].order + 1, kMaxOrder, count[c], tolerance, name, atom_i->atom,
                                        atom_j->atom);
    } else {
      nddo_fit_function2_list(records, values_of[c], r, w, kAmin, kAmax, kScan, kPoints, kMaxOrder, count[c],
                              tolerance, name, atom_i->atom, atom_j->atom);
    }
    pair->count[list] = count[c];
  }
  std::fflush(stdout);
  mem_release(block);
}

}  // namespace kelvane
