// Sums over atoms, atom pairs and atom triples of the parameter-function
// blocks, placed into the molecule's packed matrices, and the contractions
// of their derivative blocks for the gradients.
#include "nddo/param_matrices.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "linalg/vector.h"
#include "nddo/axial_blocks.h"
#include "nddo/cluster_algebra.h"
#include "nddo/local_pair_blocks.h"
#include "nddo/nddo_data.h"
#include "nddo/pair_function_blocks.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Number of packed entries ahead of row n in a row-wise lower triangle, and so also the packed
// length of an n by n symmetric matrix: tri(3) = 6.
inline int64_t tri(int64_t n) { return n * (n + 1) / 2; }
// Packed index of (p, q) in either order, so both halves of a symmetric matrix share one entry:
// at(1, 3) and at(3, 1) are both 6 + 1 = 7.
inline int64_t at(int64_t p, int64_t q) { return p >= q ? tri(p) + q : tri(q) + p; }
// Functions in a set with shells 0 to L: L = 2 gives 9. A negative L marks an absent set and gives
// 0, so offsets and counts need no special case for atoms without v functions.
inline int32_t size_of(int32_t L) { return L < 0 ? 0 : (L + 1) * (L + 1); }

// Pair lists of the one-electron and overlap classes.
enum : int32_t {
  // The order carries meaning: for_each_cross adds 0 to 3 to kSoo or kFoo, and field_blocks adds 0
  // to 2 to kFooii (8) or kFoojj (11). Moving an entry would make those sums select another list.
  kSoo = 0, kSvo, kSov, kSvv, kFoo, kFvo, kFov, kFvv, kFooii, kFvoii, kFvvii, kFoojj, kFvojj, kFvvjj
};

// Species slots, function counts and offsets of the atoms.
struct Layout {
  // s is the slot used for the species, one-centre, pair and triple tables; o and v are absolute
  // positions in the molecule's function order, not positions within the atom.
  std::vector<int32_t> s, Lo, Lv, o, v;
  int32_t nf = 0;
  // Two passes are needed because v offsets start after the o functions of the whole molecule.
  // With (Lo, Lv) = (1, 2) and (0, -1): o = 0, 4, no = 5, v = 5, 14 and nf = 14. The second atom's
  // v offset lies at the end and goes with a count of 0.
  Layout(const int32_t* Z, const NddoData* data, int32_t natom) : s(natom), Lo(natom), Lv(natom), o(natom), v(natom) {
    int32_t no = 0;
    for (int32_t a = 0; a < natom; ++a) {
      s[a] = data->species_index[Z[a]];
      Lo[a] = data->species[s[a]].Lo;
      Lv[a] = data->species[s[a]].Lv;
      o[a] = no;
      no += size_of(Lo[a]);
    }
    int32_t nv = 0;
    for (int32_t a = 0; a < natom; ++a) {
      v[a] = no + nv;
      nv += size_of(Lv[a]);
    }
    nf = no + nv;
  }
};

// Atom i and atom j of the pair (a, b), a > b.
inline void orient(int32_t a, int32_t b, const int32_t* Z, int32_t* i, int32_t* j) {
  *i = Z[a] < Z[b] ? a : b;
  *j = *i == a ? b : a;
}

const NddoFunction2* records(const NddoPair& p, int32_t k) { return p.functions + nddo_pair_list_start(k); }

// The cross blocks of a pair: (list, first set of i is v, second set of j
// is v), the v blocks only when both atoms have a v set.
struct CrossBlock {
  // Relative to the first_list passed to for_each_cross, so one table serves both the overlap and
  // the one-electron lists.
  int32_t list;
  bool vi, vj;
};

// Calls visit(block kind, Li, Lj, row offset (j), column offset (i)) for the
// pair's o-o block and, with v sets on both, its v-o, o-v and v-v blocks.
template <class Visit>
void for_each_cross(const Layout& lay, int32_t i, int32_t j, int32_t first_list, Visit&& visit) {
  // The position k is also handed to the visitor, which uses it to pick the matching three-centre
  // list of a triple, so this order has to agree with the triple lists as well as with the enum.
  const CrossBlock blocks[4] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
  // When just one atom has a v set, its v functions get no cross block with the other atom, and
  // those entries keep the zeros the matrix was cleared to.
  const bool both_v = lay.Lv[i] >= 0 && lay.Lv[j] >= 0;
  for (int32_t k = 0; k < (both_v ? 4 : 1); ++k) {
    const CrossBlock& c = blocks[k];
    // Atom j supplies the rows and atom i the columns; the visitors size their blocks as
    // size_of(Lj) by size_of(Li) to match.
    visit(k, first_list + c.list, c.vi ? lay.Lv[i] : lay.Lo[i], c.vj ? lay.Lv[j] : lay.Lo[j],
          c.vj ? lay.v[j] : lay.o[j], c.vi ? lay.v[i] : lay.o[i]);
  }
}

// Adds (or sets) a block of rows (row offset) by columns (column offset) into
// a packed matrix.
void place(double* M, const double* block, int32_t rows, int32_t cols, int32_t r0, int32_t c0) {
  // Adds, so the matrix must be cleared beforehand. Since at() folds (p, q) and (q, p) together,
  // this suits blocks off the diagonal; a symmetric block on the diagonal would have its
  // off-diagonal elements added twice.
  for (int32_t a = 0; a < rows; ++a)
    for (int32_t b = 0; b < cols; ++b) M[at(r0 + a, c0 + b)] += block[static_cast<int64_t>(a) * cols + b];
}

// Sum over a block of M(p, q) X(p, q).
double contract(const double* M, const double* X, int32_t rows, int32_t cols, int32_t r0, int32_t c0) {
  // Visits the rectangle once. For a block off the diagonal the caller must double the result to
  // include the mirror block; for one on the diagonal both halves are already in it.
  double t = 0.0;
  for (int32_t a = 0; a < rows; ++a)
    for (int32_t b = 0; b < cols; ++b) t += M[at(r0 + a, c0 + b)] * X[static_cast<int64_t>(a) * cols + b];
  return t;
}

// g_i += 2 t, g_j -= 2 t with t_k the contraction of M with derivative
// block k (by x_i) of a block between atoms i and j.
void add_pair_contraction(double* g, const double* M, const double* d, int32_t rows, int32_t cols, int32_t r0,
                          int32_t c0, int32_t i, int32_t j) {
  // The block depends on the two positions through their difference, so the derivative by x_j is
  // the negative of that by x_i. The factor 2 brings in the mirror block of the symmetric matrix.
  for (int32_t k = 0; k < 3; ++k) {
    const double t = 2.0 * contract(M, d + static_cast<int64_t>(k) * rows * cols, rows, cols, r0, c0);
    g[3 * i + k] += t;
    g[3 * j + k] -= t;
  }
}

// The blocks of atom A in the field of atom B: (list, first set L, second set
// L, mode, row offset, column offset, weight in the full sum).
struct FieldBlock {
  // L1 is the column set and L2 the row set, so callers take size_of(L2) rows and size_of(L1)
  // columns.
  int32_t list, L1, L2, mode, r0, c0;
  double weight;
};
// Returns 1 block for an atom without v functions and 3 otherwise. A_first tells the caller which
// atom to pass as the first centre, and it must be used along with the chosen lists.
int32_t field_blocks(FieldBlock* out, const Layout& lay, const int32_t* Z, int32_t A, int32_t B, bool* A_first) {
  *A_first = Z[A] <= Z[B];
  // The ii lists describe the first atom in the field of the second, the jj lists the reverse. On
  // equal atomic numbers A counts as first whichever way round the pair is visited, so the ii
  // lists serve both atoms.
  const int32_t base = *A_first ? kFooii : kFoojj;
  int32_t n = 0;
  out[n++] = {base, lay.Lo[A], lay.Lo[A], 0, lay.o[A], lay.o[A], 1.0};
  if (lay.Lv[A] >= 0) {
    // The v-o block lies off the diagonal and is formed once, with o rows and v columns, hence
    // weight 2 in the gradient; the o-o and v-v blocks are whole squares and weigh 1.
    out[n++] = {base + 1, lay.Lv[A], lay.Lo[A], -1, lay.o[A], lay.v[A], 2.0};
    out[n++] = {base + 2, lay.Lv[A], lay.Lv[A], 0, lay.v[A], lay.v[A], 1.0};
  }
  return n;
}

// Adds the mode-0 block into the packed matrix: only its lower triangle
// (the block is symmetric and sits on the diagonal).
void place_diagonal_block(double* M, const double* block, int32_t n, int32_t r0) {
  // For n = 4 this adds 10 of the 16 elements, one for each packed entry.
  for (int32_t a = 0; a < n; ++a)
    for (int32_t b = 0; b <= a; ++b) M[at(r0 + a, r0 + b)] += block[static_cast<int64_t>(a) * n + b];
}

// The pair (a, b) of the supermatrix: its orientation, the four blocks of
// its functions in the molecule and its block in the molecular frame.
struct PairBlock {
  // The function order inside the pair is o of i, o of j, v of i, v of j. Sets of Lo = 1 and Lv =
  // 2 on both atoms give counts 4, 4, 9, 9 and n = 26.
  int32_t i, j, offsets[4], counts[4], n;
  PairBlock(const Layout& lay, const int32_t* Z, int32_t a, int32_t b) {
    orient(a, b, Z, &i, &j);
    const int32_t o[4] = {lay.o[i], lay.o[j], lay.v[i], lay.v[j]};
    const int32_t c[4] = {size_of(lay.Lo[i]), size_of(lay.Lo[j]), size_of(lay.Lv[i]), size_of(lay.Lv[j])};
    for (int32_t k = 0; k < 4; ++k) {
      offsets[k] = o[k];
      counts[k] = c[k];
    }
    n = c[0] + c[1] + c[2] + c[3];
  }
  // out must hold one packed supermatrix of n functions for derivative 0 and three in a row for
  // derivative 1.
  void build(double* out, const double* xyz, const NddoData* data, const Layout& lay, int32_t derivative) const {
    nddo_param_pair_block(out, xyz + 3 * i, xyz + 3 * j, &data->one_centre[lay.s[i]], &data->one_centre[lay.s[j]],
                          &data->pair[nddo_pair_index(lay.s[i], lay.s[j])], lay.Lo[i], lay.Lo[j], lay.Lv[i],
                          lay.Lv[j], derivative);
  }
};

// Room for sets up to L = 3 on both sides, 16 functions each. The stack buffers below are sized
// from it without a check, so a larger L in the data requires raising it.
constexpr int32_t kMaxBlock = 16 * 16;

}  // namespace

double nddo_param_pair_energy_one_pair(double* out, const double* x_a, const double* x_b, const NddoFunction2* eij,
                                       int32_t gradient) {
  // The two atoms must not coincide when the gradient is asked for, because the direction is
  // divided by R.
  const double d[3] = {x_a[0] - x_b[0], x_a[1] - x_b[1], x_a[2] - x_b[2]};
  const double R = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  double f, df;
  nddo_eval_pair_function_with_coulomb(&f, &df, eij, R);
  if (gradient == 0) {
    out[0] = f;
    return f;
  }
  // Chain rule for the position of a; the caller subtracts the same vector for b. With d = (0, 0,
  // 2) and df = -0.5 the result is (0, 0, -0.5).
  for (int32_t k = 0; k < 3; ++k) out[k] = df * d[k] / R;
  return 0.0;
}

// Sums the species' E0 values and then the pair functions, with b < a so that a pair counts once.
// A single atom gives just its E0, and no atoms give 0.
double nddo_param_pair_energy(double* E, const double* xyz, const int32_t* Z, const NddoData* data, int32_t natom) {
  double e = 0.0;
  for (int32_t a = 0; a < natom; ++a) e += data->species[data->species_index[Z[a]]].E0;
  for (int32_t a = 1; a < natom; ++a)
    for (int32_t b = 0; b < a; ++b) {
      const NddoPair& p = data->pair[nddo_pair_index(data->species_index[Z[a]], data->species_index[Z[b]])];
      double f;
      e += nddo_param_pair_energy_one_pair(&f, xyz + 3 * a, xyz + 3 * b, &p.eij, 0);
    }
  *E = e;
  return e;
}

void nddo_param_pair_energy_gradient(double* g, const double* xyz, const int32_t* Z, const NddoData* data,
                                     int32_t natom) {
  // The guard keeps a negative natom from turning into a huge unsigned size.
  std::memset(g, 0, sizeof(double) * 3 * static_cast<size_t>(natom > 0 ? natom : 0));
  for (int32_t a = 1; a < natom; ++a)
    for (int32_t b = 0; b < a; ++b) {
      const NddoPair& p = data->pair[nddo_pair_index(data->species_index[Z[a]], data->species_index[Z[b]])];
      double t[3];
      nddo_param_pair_energy_one_pair(t, xyz + 3 * a, xyz + 3 * b, &p.eij, 1);
      for (int32_t k = 0; k < 3; ++k) {
        g[3 * a + k] += t[k];
        g[3 * b + k] -= t[k];
      }
    }
}

void nddo_param_overlap_matrix(double* S, const double* xyz, const int32_t* Z, const NddoData* data, int32_t natom) {
  const Layout lay(Z, data, natom);
  std::memset(S, 0, sizeof(double) * tri(lay.nf));
  // Functions on one atom are taken as orthonormal: the diagonal is 1 and the remaining same-atom
  // entries stay 0, since the loop below visits pairs of different atoms.
  for (int32_t p = 0; p < lay.nf; ++p) S[tri(p) + p] = 1.0;
  double block[kMaxBlock];
  for (int32_t a = 1; a < natom; ++a)
    for (int32_t b = 0; b < a; ++b) {
      int32_t i, j;
      orient(a, b, Z, &i, &j);
      const NddoPair& p = data->pair[nddo_pair_index(lay.s[i], lay.s[j])];
      for_each_cross(lay, i, j, kSoo, [&](int32_t, int32_t list, int32_t Li, int32_t Lj, int32_t r0, int32_t c0) {
        nddo_two_centre_function_block(block, xyz + 3 * i, xyz + 3 * j, records(p, list), Li, Lj, 1, 0);
        place(S, block, size_of(Lj), size_of(Li), r0, c0);
      });
    }
}

void nddo_param_overlap_gradient(const double* M, double* g, const double* xyz, const int32_t* Z,
                                 const NddoData* data, int32_t natom) {
  const Layout lay(Z, data, natom);
  // Holds the x, y and z derivative blocks one after the other, rows * cols apart. The same-atom
  // part of the overlap is constant and adds nothing here.
  double d[3 * kMaxBlock];
  for (int32_t a = 1; a < natom; ++a)
    for (int32_t b = 0; b < a; ++b) {
      int32_t i, j;
      orient(a, b, Z, &i, &j);
      const NddoPair& p = data->pair[nddo_pair_index(lay.s[i], lay.s[j])];
      for_each_cross(lay, i, j, kSoo, [&](int32_t, int32_t list, int32_t Li, int32_t Lj, int32_t r0, int32_t c0) {
        const int32_t rows = size_of(Lj), cols = size_of(Li);
        nddo_two_centre_function_block(d, xyz + 3 * i, xyz + 3 * j, records(p, list), Li, Lj, 1, 1);
        add_pair_contraction(g, M, d, rows, cols, r0, c0, i, j);
      });
    }
}

// Cross-atom blocks get a two-centre term plus a sum over third atoms; same-atom blocks get
// one-centre values plus the field of each other atom. All parts are added into the cleared
// matrix, so their order does not matter.
void nddo_param_one_electron_matrix(double* H, const double* xyz, const int32_t* Z, const NddoData* data,
                                    int32_t natom) {
  const Layout lay(Z, data, natom);
  std::memset(H, 0, sizeof(double) * tri(lay.nf));
  double block[kMaxBlock], sum[kMaxBlock];
  // The third atoms of a pair and their three-centre areas.
  std::vector<const double*> third(natom > 0 ? natom : 1);
  // Runs parallel to third. Both are sized once for the molecule and refilled from index 0 for
  // each block; at most natom - 2 entries are in use.
  std::vector<const NddoFunction3*> areas(third.size());
  for (int32_t a = 1; a < natom; ++a)
    for (int32_t b = 0; b < a; ++b) {
      int32_t i, j;
      orient(a, b, Z, &i, &j);
      const NddoPair& p = data->pair[nddo_pair_index(lay.s[i], lay.s[j])];
      for_each_cross(lay, i, j, kFoo, [&](int32_t k, int32_t list, int32_t Li, int32_t Lj, int32_t r0, int32_t c0) {
        const int32_t n = size_of(Li) * size_of(Lj);
        nddo_two_centre_function_block(sum, xyz + 3 * i, xyz + 3 * j, records(p, list), Li, Lj, 1, 0);
        int32_t count = 0;
        for (int32_t c = 0; c < natom; ++c) {
          if (c == i || c == j) continue;
          const NddoTriple& t = data->triple[nddo_triple_index(data, lay.s[i], lay.s[j], lay.s[c])];
          third[count] = xyz + 3 * c;
          // The same k selects the oo, vo, ov or vv list, so the three-centre term matches the
          // two-centre block it is added to.
          areas[count++] = t.list[k];
        }
        nddo_three_centre_function_sum(block, xyz + 3 * i, xyz + 3 * j, third.data(), areas.data(), count, Li, Lj);
        // Both terms are joined before placing, so the packed entries are touched once per block.
        // This step also runs when count is 0, as in a diatomic.
        vec_axpy(sum, block, 1.0, n);
        place(H, sum, size_of(Lj), size_of(Li), r0, c0);
      });
    }
  for (int32_t A = 0; A < natom; ++A) {
    const NddoOneCentre& oc = data->one_centre[lay.s[A]];
    const int32_t no = size_of(lay.Lo[A]), nv = size_of(lay.Lv[A]);
    nddo_shell_diagonal_matrix(block, oc.foo, lay.Lo[A], lay.Lo[A]);
    place_diagonal_block(H, block, no, lay.o[A]);
    if (lay.Lv[A] >= 0) {
      // With Lv as the column set this gives no rows by nv columns, filled where shell and
      // component agree: for Lo = 1 and Lv = 2 a 4 by 9 block with entries at (0, 0) to (3, 3).
      nddo_shell_diagonal_matrix(block, oc.fvo, lay.Lv[A], lay.Lo[A]);
      place(H, block, no, nv, lay.o[A], lay.v[A]);
      nddo_shell_diagonal_matrix(block, oc.fvv, lay.Lv[A], lay.Lv[A]);
      place_diagonal_block(H, block, nv, lay.v[A]);
    }
    // Runs over ordered pairs, as A in the field of B and B in the field of A fill different
    // blocks.
    for (int32_t B = 0; B < natom; ++B) {
      if (B == A) continue;
      FieldBlock fb[3];
      bool A_first;
      const int32_t count = field_blocks(fb, lay, Z, A, B, &A_first);
      const NddoPair& p = data->pair[nddo_pair_index(lay.s[A], lay.s[B])];
      // The functions are tabulated for the centre of smaller atomic number first, so the
      // positions are swapped when A is the heavier atom.
      const double* first = xyz + 3 * (A_first ? A : B);
      const double* second = xyz + 3 * (A_first ? B : A);
      for (int32_t k = 0; k < count; ++k) {
        nddo_two_centre_function_block(block, first, second, records(p, fb[k].list), fb[k].L1, fb[k].L2, fb[k].mode,
                                       0);
        if (fb[k].mode == 0)
          place_diagonal_block(H, block, size_of(fb[k].L2), fb[k].r0);
        else
          place(H, block, size_of(fb[k].L2), size_of(fb[k].L1), fb[k].r0, fb[k].c0);
      }
    }
  }
}

void nddo_param_one_electron_gradient(const double* D, double* g, const double* xyz, const int32_t* Z,
                                      const NddoData* data, int32_t natom) {
  const Layout lay(Z, data, natom);
  // Six blocks because the three-centre derivatives come by x_i and by x_j; the two-centre calls
  // fill three of them.
  double d[6 * kMaxBlock];
  for (int32_t a = 1; a < natom; ++a)
    for (int32_t b = 0; b < a; ++b) {
      int32_t i, j;
      orient(a, b, Z, &i, &j);
      const NddoPair& p = data->pair[nddo_pair_index(lay.s[i], lay.s[j])];
      for_each_cross(lay, i, j, kFoo, [&](int32_t k, int32_t list, int32_t Li, int32_t Lj, int32_t r0, int32_t c0) {
        const int32_t rows = size_of(Lj), cols = size_of(Li), n = rows * cols;
        nddo_two_centre_function_block(d, xyz + 3 * i, xyz + 3 * j, records(p, list), Li, Lj, 1, 1);
        // Has to come before the loop over third atoms, which overwrites d.
        add_pair_contraction(g, D, d, rows, cols, r0, c0, i, j);
        for (int32_t c = 0; c < natom; ++c) {
          if (c == i || c == j) continue;
          const NddoTriple& t = data->triple[nddo_triple_index(data, lay.s[i], lay.s[j], lay.s[c])];
          nddo_three_centre_function_block(d, xyz + 3 * i, xyz + 3 * j, xyz + 3 * c, t.list[k], Li, Lj, 1);
          for (int32_t x = 0; x < 3; ++x) {
            const double ti = 2.0 * contract(D, d + x * n, rows, cols, r0, c0);
            const double tj = 2.0 * contract(D, d + (3 + x) * n, rows, cols, r0, c0);
            g[3 * i + x] += ti;
            g[3 * j + x] += tj;
            // Moving all three atoms together changes nothing, so the derivative by the third atom
            // is minus the sum of the other two.
            g[3 * c + x] -= ti + tj;
          }
        }
      });
    }
  // The one-centre values do not depend on positions and have no counterpart here; what remains
  // are the field terms.
  for (int32_t A = 0; A < natom; ++A)
    for (int32_t B = 0; B < natom; ++B) {
      if (B == A) continue;
      FieldBlock fb[3];
      bool A_first;
      const int32_t count = field_blocks(fb, lay, Z, A, B, &A_first);
      const NddoPair& p = data->pair[nddo_pair_index(lay.s[A], lay.s[B])];
      const double* first = xyz + 3 * (A_first ? A : B);
      const double* second = xyz + 3 * (A_first ? B : A);
      for (int32_t k = 0; k < count; ++k) {
        const int32_t rows = size_of(fb[k].L2), cols = size_of(fb[k].L1), n = rows * cols;
        nddo_two_centre_function_block(d, first, second, records(p, fb[k].list), fb[k].L1, fb[k].L2, fb[k].mode, 1);
        // The derivatives are by the first centre's position. If A is the second centre the sign
        // flips, so that t is always the derivative by A, and B receives its negative.
        for (int32_t x = 0; x < 3; ++x) {
          // Mode 0 blocks sit on the diagonal: the full block is the full sum.
          const double t = (A_first ? 1.0 : -1.0) * fb[k].weight * contract(D, d + x * n, rows, cols, fb[k].r0, fb[k].c0);
          g[3 * A + x] += t;
          g[3 * B + x] -= t;
        }
      }
    }
}

void nddo_param_two_electron_supermatrix(double* G, const double* xyz, const int32_t* Z, const NddoData* data,
                                         int32_t natom) {
  const Layout lay(Z, data, natom);
  std::memset(G, 0, sizeof(double) * nddo_supermatrix_size(lay.nf));
  // An atom's own block is added here once, outside the pair loop, where the same atom turns up
  // natom - 1 times.
  for (int32_t A = 0; A < natom; ++A)
    nddo_add_one_centre_block(G, &data->one_centre[lay.s[A]], 1.0, lay.o[A], lay.v[A], lay.Lo[A], lay.Lv[A]);
  for (int32_t a = 1; a < natom; ++a)
    for (int32_t b = 0; b < a; ++b) {
      const PairBlock pb(lay, Z, a, b);
      // Taken anew for each pair because n depends on the sets of both atoms, and released before
      // the next one.
      double* V = mem_take<double>(nddo_supermatrix_size(pb.n));
      pb.build(V, xyz, data, lay, 0);
      // Maps the pair's four function blocks to their places in the molecule. An absent v set
      // takes part with count 0.
      nddo_scatter_cluster_supermatrix(G, V, NddoClusterLayout{pb.offsets, pb.counts}, 1.0, 4);
      mem_release(V);
    }
}

void nddo_param_two_electron_gradient(const double* P, double* g, const double* xyz, const int32_t* Z,
                                      const NddoData* data, int32_t natom) {
  const Layout lay(Z, data, natom);
  for (int32_t a = 1; a < natom; ++a)
    for (int32_t b = 0; b < a; ++b) {
      const PairBlock pb(lay, Z, a, b);
      const int64_t m = nddo_supermatrix_size(pb.n);
      // One allocation for three derivative supermatrices followed by the gathered part of P, so
      // the single release below frees both.
      double* dV = mem_take<double>(4 * m);
      double* Pp = dV + 3 * m;
      pb.build(dV, xyz, data, lay, 1);
      // P is gathered in the pair's own function order, matching dV, and then reused for all three
      // directions.
      nddo_gather_cluster_supermatrix(P, Pp, NddoClusterLayout{pb.offsets, pb.counts}, 4);
      for (int32_t k = 0; k < 3; ++k) {
        // No extra factor 2 as in the one-electron gradients: the contraction already stands for
        // the full four-index sum.
        const double t = nddo_contract_packed_supermatrices(Pp, dV + k * m, pb.n);
        g[3 * pb.i + k] += t;
        g[3 * pb.j + k] -= t;
      }
      mem_release(dV);
    }
}

}  // namespace kelvane
