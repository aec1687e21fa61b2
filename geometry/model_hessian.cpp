// The harmonic model Hessian: stretch, bend, out-of-plane and torsion terms
// over all atom pairs within element cut-offs, each term a force constant
// times the blocks of mm/hessian_kernels; and the model theories "H0" and
// "6-12".
#include "geometry/model_hessian.h"

#include <cmath>
#include <cstdio>

#include "linalg/vector.h"
#include "mm/hessian_kernels.h"
#include "molecule/molecule.h"
#include "qmmodel/overlap_pairs.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Builds a model Hessian from coordinates and atomic numbers alone, and evaluates a pair
// potential. Each atom gets a row of the element table, whose radii feed the pair list;
// visit_model_terms then walks the list and passes 3 x 3 blocks with a force constant to a sink.
// One sink adds them to a packed matrix, the other multiplies vectors without forming the matrix,
// so both rest on the same terms. Partners must ascend within a row, because two loops stop at the
// first partner not below the loop atom. The pair potential uses none of this.
constexpr double kAlpha = 2.019009;
constexpr double kBendScale = 0.796025 * 1.25;
constexpr double kOutOfPlaneScale = 0.935618 * 1.5;
constexpr double kTorsionScale = 0.730309 * 1.5;

struct BaseRow {
  double r0, ks;
};
constexpr BaseRow kBase[102] = {
#include "geometry/model_hessian_table.inc"
};

// The derived table, formed once.
struct ElementTable {
  ModelHessianElement rows[102];
  ElementTable() {
    for (int z = 0; z < 102; ++z) {
      const double r0 = kBase[z].r0;
      // The values are listed in the member order of ModelHessianElement, so a change of that
      // order must be made here too. A row with r0 = 2 gets cut-off radii of 10, 6 and 5 bohr.
      rows[z] = {kAlpha, r0, kBase[z].ks, kBendScale, kOutOfPlaneScale, kTorsionScale,
                 r0 + 8.0, r0 + 4.0, r0 + 3.0};
    }
  }
};
const ElementTable& element_table() {
  // A function-local static is built on the first call and lives until the program ends, so
  // callers may keep pointers to its rows.
  static const ElementTable table;
  return table;
}

// Index of a packed element (p, q) in either order.
inline int64_t packed_index(int64_t p, int64_t q) {
  return p >= q ? p * (p + 1) / 2 + q : q * (q + 1) / 2 + p;
}

// Pair values of two element rows.
inline double pair_alpha(const ModelHessianElement* A, const ModelHessianElement* B) {
  return 2.0 * A->alpha * B->alpha / (A->alpha + B->alpha);
}
inline double pair_r0(const ModelHessianElement* A, const ModelHessianElement* B) {
  const double s = A->r0 + B->r0;
  if (s == 0.0) return 0.0;
  const double d = A->r0 - B->r0;
  // The mean radius less a correction that grows with the difference: radii 1 and 2 give 1.5 -
  // 1/12, about 1.417, while equal radii give their mean.
  return s / 2.0 - d * d / (4.0 * s);
}

inline double distance(const double* a, const double* b) {
  const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// One neighbour of an atom within a term's cut-off: its number, the pair
// exponent, the pair cut-off and the scale part k(A) k(B) exp(alpha r0).
struct Neighbour {
  int32_t atom;
  double alpha;
  double cutoff;
  double scale;
};

// Neighbour rows of every atom filtered by one term kind (0 bend, 1 out-of-
// plane and torsion): only bonds within the cut-off, where the bond factor
// is not zero; self entries dropped; partner order kept (ascending).
void filter_neighbours(Neighbour* out, int32_t* starts, const double* xyz,
                       const ModelHessianElement* const* rows, const int32_t* partners,
                       const int32_t* offsets, int32_t natom, int32_t kind) {
  int32_t count = 0;
  for (int32_t a = 0; a < natom; ++a) {
    starts[a] = count;
    const ModelHessianElement* A = rows[a];
    for (int32_t p = offsets[a]; p < offsets[a + 1]; ++p) {
      const int32_t b = partners[p];
      if (b == a) continue;
      const ModelHessianElement* B = rows[b];
      const double c = kind == 0 ? (A->cb + B->cb) / 2.0 : (A->co + B->co) / 2.0;
      if (distance(xyz + 3 * a, xyz + 3 * b) > c) continue;
      const double alpha = pair_alpha(A, B);
      const double k = kind == 0 ? A->kb * B->kb : A->ko * B->ko;
      out[count++] = {b, alpha, c, k * std::exp(alpha * pair_r0(A, B))};
    }
  }
  starts[natom] = count;
}

// Torsion scales differ from the out-of-plane ones only by the factor
// (kt/ko)^2 per bond.
inline double torsion_factor(const ModelHessianElement* A, const ModelHessianElement* B) {
  // With the present constants the common factor 1.5 cancels and each bond gives (0.730309 /
  // 0.935618)^2, about 0.609. A torsion has three bonds, so its scale is about 0.226 times the
  // product of the stored scales.
  return (A->kt * B->kt) / (A->ko * B->ko);
}

}  // namespace

// Heavy elements fold back with a period of 32 onto rows 54 to 85: 103 gives 17 + 54 = 71 and 118
// gives 0 + 54 = 54. Rows count from 1, hence the subtraction, and every input lands within the
// 102 entries.
const ModelHessianElement* opt_model_hessian_row(int32_t z) {
  int32_t row = z;
  if (z < 1) row = 1;
  else if (z > 102) row = ((z - 86) % 32) + 54;
  return &element_table().rows[row - 1];
}

// The radii are halved so that the sum for two atoms is the mean cut-off that the terms use:
// stretch cut-offs of 10 and 11 bohr are stored as 5 and 5.5, which add up to 10.5.
void opt_model_hessian_atom_parameters(const ModelHessianElement** rows, double* radii,
                                       const int32_t* atomic_number, int32_t natom) {
  for (int32_t a = 0; a < natom; ++a) {
    const ModelHessianElement* row = opt_model_hessian_row(atomic_number[a]);
    rows[a] = row;
    radii[a] = row->cs / 2.0;
    radii[natom + a] = row->cb / 2.0;
    radii[2 * natom + a] = row->co / 2.0;
  }
}

// Off the diagonal the order of the atoms does not matter: the block is its own transpose, so the
// larger atom simply takes the rows. For atoms 1 and 0 these rows start at 6, 10 and 15 of H. On
// the diagonal only the six elements of the lower triangle are stored.
void opt_hess_add_sym_block(double* H, const double* block, double f, int32_t a, int32_t b) {
  const int64_t ra = 3 * static_cast<int64_t>(a), rb = 3 * static_cast<int64_t>(b);
  if (a == b) {
    H[packed_index(ra, ra)] += f * block[0];
    H[packed_index(ra + 1, ra)] += f * block[1];
    H[packed_index(ra + 1, ra + 1)] += f * block[2];
    H[packed_index(ra + 2, ra)] += f * block[3];
    H[packed_index(ra + 2, ra + 1)] += f * block[4];
    H[packed_index(ra + 2, ra + 2)] += f * block[5];
    return;
  }
  static constexpr int kIndex[3][3] = {{0, 1, 3}, {1, 2, 4}, {3, 4, 5}};
  const int64_t hi = a > b ? ra : rb, lo = a > b ? rb : ra;
  for (int r = 0; r < 3; ++r) {
    double* row = H + (hi + r) * (hi + r + 1) / 2 + lo;
    for (int c = 0; c < 3; ++c) row[c] += f * block[kIndex[r][c]];
  }
}

// M need not be symmetric, so the order of the atoms matters. When b is the smaller atom, element
// (3b + r, 3a + c) lies above the diagonal, and its mirror image in row 3a + c is used instead.
void opt_hess_add_block(double* H, const double* M, double f, int32_t a, int32_t b) {
  const int64_t ra = 3 * static_cast<int64_t>(a), rb = 3 * static_cast<int64_t>(b);
  if (a == b) {
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c <= r; ++c) H[packed_index(ra + r, ra + c)] += f * (M[3 * r + c] + M[3 * c + r]);
    return;
  }
  if (b > a) {
    for (int r = 0; r < 3; ++r) {
      double* row = H + (rb + r) * (rb + r + 1) / 2 + ra;
      for (int c = 0; c < 3; ++c) row[c] += f * M[3 * r + c];
    }
  } else {
    for (int c = 0; c < 3; ++c) {
      double* row = H + (ra + c) * (ra + c + 1) / 2 + rb;
      for (int r = 0; r < 3; ++r) row[r] += f * M[3 * r + c];
    }
  }
}

// Needs a > b, as the atoms are not swapped. With a and b both 0 the first row would write slots
// 0, 1 and 2, of which 1 and 2 belong to the second row of the triangle.
void opt_hess_add_lower_sym_block(double* H, const double* block, double f, int32_t a, int32_t b) {
  static constexpr int kIndex[3][3] = {{0, 1, 3}, {1, 2, 4}, {3, 4, 5}};
  const int64_t ra = 3 * static_cast<int64_t>(a), rb = 3 * static_cast<int64_t>(b);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) H[(ra + r) * (ra + r + 1) / 2 + rb + c] += f * block[kIndex[r][c]];
}

namespace {

// The terms of the model Hessian over the pair list, handed to a sink as
// blocks (sym: packed symmetric block of atoms (a, b); general: M with
// f M[r][c] at element (3b + r, 3a + c)). With an owner map only the terms
// of this node's loop atoms are visited: the larger atom of a stretch, the
// centre of a bend or out-of-plane term, the larger atom of a torsion's
// central bond.
template <class Sink>
void visit_model_terms(Sink& sink, const double* xyz, const ModelHessianElement* const* rows,
                       const int32_t* partners, const int32_t* offsets, int32_t natom,
                       const int32_t* owner, int32_t node) {
  // Each term has exactly one loop atom, so the shares of all nodes add up to the whole. A share
  // still reaches atoms owned by other nodes, which is why the outputs have to be summed.
  auto mine = [&](int32_t atom) { return owner == nullptr || owner[atom] == node; };
  // 1. Stretches over the full pair list.
  double B[6];
  for (int32_t i = 0; i < natom; ++i) {
    if (!mine(i)) continue;
    const ModelHessianElement* A = rows[i];
    for (int32_t p = offsets[i]; p < offsets[i + 1]; ++p) {
      const int32_t c = partners[p];
      // Partners ascend, so only i itself and larger atoms follow. Each pair is met once, from its
      // larger atom.
      if (c >= i) break;
      const ModelHessianElement* C = rows[c];
      const double alpha = pair_alpha(A, C);
      const double w = mm0_build_hess_bond_block(B, xyz + 3 * c, xyz + 3 * i, alpha,
                                                 (A->cs + C->cs) / 2.0);
      if (w == 0.0) continue;
      const double F = A->ks * C->ks * std::exp(alpha * pair_r0(A, C));
      sink.sym(B, F, c, c);
      sink.sym(B, F, i, i);
      // The opposite sign makes the blocks in each row cancel, so moving both atoms together costs
      // nothing.
      sink.sym(B, -F, c, i);
    }
  }

  // Neighbour rows within the bend and the out-of-plane/torsion cut-offs:
  // terms outside them have zero weight and are skipped.
  const int32_t entries = offsets[natom];
  Neighbour* nb = mem_take<Neighbour>(entries);
  Neighbour* no = mem_take<Neighbour>(entries);
  int32_t* sb = mem_take<int32_t>(natom + 1);
  int32_t* so = mem_take<int32_t>(natom + 1);
  filter_neighbours(nb, sb, xyz, rows, partners, offsets, natom, 0);
  // Rows are made for all atoms even with an owner map: a torsion at k reads the neighbours of h,
  // which may belong to another node.
  filter_neighbours(no, so, xyz, rows, partners, offsets, natom, 1);

  // Scratch for up to ten blocks in the order of a lower triangle of atom slots: (1,1), (2,1),
  // (2,2), (3,1) and so on. Diagonal blocks are read as six packed values, the others as nine.
  double h[10][9];
  // 2. Bends h-j-e at the centre j.
  for (int32_t j = 0; j < natom; ++j) {
    if (!mine(j)) continue;
    for (int32_t q = sb[j]; q < sb[j + 1]; ++q) {
      const Neighbour& e = nb[q];
      for (int32_t p = sb[j]; p < q; ++p) {
        const Neighbour& hh = nb[p];
        mm0_build_hess_angle_blocks(h[0], h[1], h[2], h[3], h[4], h[5], xyz + 3 * hh.atom,
                                    xyz + 3 * e.atom, xyz + 3 * j, hh.alpha, e.alpha, hh.cutoff,
                                    e.cutoff);
        const double F = hh.scale * e.scale;
        sink.sym(h[0], F, hh.atom, hh.atom);
        sink.sym(h[2], F, e.atom, e.atom);
        sink.sym(h[5], F, j, j);
        sink.general(h[1], F, hh.atom, e.atom);
        sink.general(h[3], F, hh.atom, j);
        sink.general(h[4], F, e.atom, j);
      }
    }
  }

  // Ten blocks of a four-atom term with atoms (1, 2, 3, 4).
  auto add_four = [&](const int32_t* at, double F) {
    // The argument order is tied to the block layout: general takes the atom of the columns first,
    // so h[3] has its columns on at[0] and its rows on at[2]. Swapping the two would add the
    // transpose.
    sink.sym(h[0], F, at[0], at[0]);
    sink.general(h[1], F, at[0], at[1]);
    sink.sym(h[2], F, at[1], at[1]);
    sink.general(h[3], F, at[0], at[2]);
    sink.general(h[4], F, at[1], at[2]);
    sink.sym(h[5], F, at[2], at[2]);
    sink.general(h[6], F, at[0], at[3]);
    sink.general(h[7], F, at[1], at[3]);
    sink.general(h[8], F, at[2], at[3]);
    sink.sym(h[9], F, at[3], at[3]);
  };

  // 3. Out-of-plane terms of j with D < w < g.
  for (int32_t j = 0; j < natom; ++j) {
    if (!mine(j)) continue;
    for (int32_t ig = so[j]; ig < so[j + 1]; ++ig) {
      const Neighbour& g = no[ig];
      for (int32_t iw = so[j]; iw < ig; ++iw) {
        const Neighbour& w = no[iw];
        // The order id < iw < ig picks each set of three neighbours once, so a centre with four
        // neighbours has four terms.
        for (int32_t id = so[j]; id < iw; ++id) {
          const Neighbour& D = no[id];
          mm0_build_hess_oop_blocks(h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7], h[8], h[9],
                                    xyz + 3 * D.atom, xyz + 3 * w.atom, xyz + 3 * g.atom,
                                    xyz + 3 * j, D.alpha, w.alpha, g.alpha, D.cutoff, w.cutoff,
                                    g.cutoff);
          const int32_t at[4] = {D.atom, w.atom, g.atom, j};
          add_four(at, D.scale * w.scale * g.scale);
        }
      }
    }
  }

  // 4. Torsions A-h-k-u about each bond h-k (h < k).
  for (int32_t k = 0; k < natom; ++k) {
    if (!mine(k)) continue;
    for (int32_t ih = so[k]; ih < so[k + 1]; ++ih) {
      const Neighbour& hk = no[ih];
      const int32_t hatom = hk.atom;
      // A central bond is taken from its larger atom alone; otherwise the torsion A-h-k-u would be
      // added again as u-k-h-A.
      if (hatom >= k) break;
      const double fhk = hk.scale * torsion_factor(rows[hatom], rows[k]);
      for (int32_t iu = so[k]; iu < so[k + 1]; ++iu) {
        const Neighbour& u = no[iu];
        if (u.atom == hatom) continue;
        const double fku = fhk * u.scale * torsion_factor(rows[k], rows[u.atom]);
        for (int32_t ia = so[hatom]; ia < so[hatom + 1]; ++ia) {
          const Neighbour& A = no[ia];
          // If both ends were the same atom, the chain would close to a three-membered ring and
          // have no torsion angle.
          if (A.atom == k || A.atom == u.atom) continue;
          mm0_build_hess_torsion_blocks(h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7], h[8],
                                        h[9], xyz + 3 * A.atom, xyz + 3 * u.atom,
                                        xyz + 3 * hatom, xyz + 3 * k, A.alpha, u.alpha, hk.alpha,
                                        A.cutoff, u.cutoff, hk.cutoff);
          const int32_t at[4] = {A.atom, u.atom, hatom, k};
          add_four(at, fku * A.scale * torsion_factor(rows[hatom], rows[A.atom]));
        }
      }
    }
  }
  mem_release(so);
  mem_release(sb);
  mem_release(no);
  mem_release(nb);
}

// Adds the blocks to a packed Hessian.
struct PackedSink {
  double* H;
  void sym(const double* block, double f, int32_t a, int32_t b) { opt_hess_add_sym_block(H, block, f, a, b); }
  void general(const double* M, double f, int32_t a, int32_t b) { opt_hess_add_block(H, M, f, a, b); }
};

// Applies the blocks to m vectors: out += H in.
struct VectorSink {
  // Must not overlap with in, which is still being read while this is added to.
  double* out;
  const double* in;
  int64_t n3;
  int32_t m;
  void sym(const double* S, double f, int32_t a, int32_t b) {
    static constexpr int kIndex[3][3] = {{0, 1, 3}, {1, 2, 4}, {3, 4, 5}};
    for (int32_t v = 0; v < m; ++v) {
      double* o = out + v * n3;
      const double* x = in + v * n3;
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
          const double e = f * S[kIndex[r][c]];
          o[3 * a + r] += e * x[3 * b + c];
          // An off-diagonal block also stands for its mirror image. On the diagonal this second
          // update would count the block twice.
          if (a != b) o[3 * b + r] += e * x[3 * a + c];
        }
    }
  }
  void general(const double* M, double f, int32_t a, int32_t b) {
    for (int32_t v = 0; v < m; ++v) {
      double* o = out + v * n3;
      const double* x = in + v * n3;
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
          const double e = f * M[3 * r + c];  // element (3b + r, 3a + c)
          o[3 * b + r] += e * x[3 * a + c];
          o[3 * a + c] += e * x[3 * b + r];
        }
    }
  }
};

}  // namespace

void opt_assemble_model_hessian(double* H, const double* xyz,
                                const ModelHessianElement* const* rows, const int32_t* partners,
                                const int32_t* offsets, int32_t natom) {
  PackedSink sink{H};
  visit_model_terms(sink, xyz, rows, partners, offsets, natom, nullptr, 0);
}

void opt_model_hessian_apply(double* out, const double* in, const double* xyz,
                             const ModelHessianElement* const* rows, const int32_t* partners,
                             const int32_t* offsets, const int32_t* owner, int32_t node, int32_t natom,
                             int32_t m) {
  VectorSink sink{out, in, 3 * static_cast<int64_t>(natom), m};
  visit_model_terms(sink, xyz, rows, partners, offsets, natom, owner, node);
}

void opt_build_model_hessian(double* H, const double* xyz, const int32_t* atomic_number,
                             int32_t natom) {
  const int64_t n3 = 3 * static_cast<int64_t>(natom);
  if (natom <= 0) return;
  const ModelHessianElement** rows = mem_take<const ModelHessianElement*>(natom);
  double* radii = mem_take<double>(3 * static_cast<int64_t>(natom));
  opt_model_hessian_atom_parameters(rows, radii, atomic_number, natom);
  int32_t* offsets = mem_take<int32_t>(natom + 1);
  // Called without an output array it returns the number of entries, which sizes partners; the
  // second call then fills the array.
  const int32_t total = qm_build_overlap_pairs(nullptr, offsets, xyz, radii, natom);
  int32_t* partners = mem_take<int32_t>(total);
  qm_build_overlap_pairs(partners, offsets, xyz, radii, natom);
  vec_fill(H, 0.0, n3 * (n3 + 1) / 2);
  opt_assemble_model_hessian(H, xyz, rows, partners, offsets, natom);
  mem_release(partners);
  mem_release(offsets);
  mem_release(radii);
  mem_release(rows);
}

// ------------------------------------------------------------- model theories

void opt_theory_h0(const char* energy, const char* gradient, const char* hessian,
                   const char* molecule) {
  if (!run_state.master) return;
  Molecule* mol = mol_read(0, molecule);
  const int64_t n3 = 3 * static_cast<int64_t>(mol->natom);
  const int64_t packed = n3 * (n3 + 1) / 2;
  double* block = mem_take<double>(packed > 0 ? packed : 1);
  // One buffer serves three records. Its leading zeros are the energy and the gradient, which must
  // be written before the Hessian replaces them; the packed size is never below 3N, so they fit.
  vec_fill(block, 0.0, n3 > 0 ? n3 : 1);
  rec_write(energy, 0, block, 8);
  rec_write(gradient, 0, block, 8 * n3);
  opt_build_model_hessian(block, mol->xyz, mol->atomic_number, mol->natom);
  rec_write(hessian, 0, block, 8 * packed);
  mem_release(block);
  mem_release(mol);
}

namespace {

// With p = r^-6 the pair energy p^2 - 2p has its minimum of -1 at r = 1, where f is zero.
inline void pair_6_12(double* energy, double* gi, double* gj, const double* xi, const double* xj) {
  const double v[3] = {xj[0] - xi[0], xj[1] - xi[1], xj[2] - xi[2]};
  const double q = 1.0 / (v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  const double p = q * q * q;
  *energy += p * p - 2.0 * p;
  // f v is the gradient at xj, and its negative the one at xi. At r = 2, q = 0.25 and p = 1/64
  // give f of about 0.046: the energy rises as j moves away, so the pair attracts.
  const double f = -12.0 * q * (p * p - p);
  for (int c = 0; c < 3; ++c) {
    gj[c] += f * v[c];
    gi[c] -= f * v[c];
  }
}

}  // namespace

void opt_pair_6_12_within_block(double* energy, double* gradient, const double* xyz, int32_t n) {
  for (int32_t j = 1; j < n; ++j)
    for (int32_t i = 0; i < j; ++i)
      pair_6_12(energy, gradient + 3 * i, gradient + 3 * j, xyz + 3 * i, xyz + 3 * j);
}

void opt_pair_6_12_between_blocks(double* energy, double* gradient_e, double* gradient_d,
                                  const double* xyz_e, const double* xyz_d, int32_t ne,
                                  int32_t nd) {
  for (int32_t i = 0; i < ne; ++i)
    for (int32_t j = 0; j < nd; ++j)
      pair_6_12(energy, gradient_e + 3 * i, gradient_d + 3 * j, xyz_e + 3 * i, xyz_d + 3 * j);
}

void opt_pair_6_12_node_share(double* energy, double* gradient, const double* xyz,
                              int32_t natom, int32_t node, int32_t nodes) {
  constexpr int32_t kBlock = 8;
  const int32_t blocks = (natom + kBlock - 1) / kBlock;
  int64_t visit = 0;
  for (int32_t d = 0; d < blocks; ++d) {
    const int32_t d0 = d * kBlock, nd = natom - d0 < kBlock ? natom - d0 : kBlock;
    for (int32_t e = 0; e <= d; ++e, ++visit) {
      // The counter also advances over skipped pairs, so all nodes agree on the numbering without
      // any messages. With 20 atoms there are 3 blocks, and node 0 of 2 takes visits 0, 2 and 4,
      // the block pairs (0,0), (1,1) and (1,2).
      if (visit % nodes != node) continue;
      const int32_t e0 = e * kBlock, ne = natom - e0 < kBlock ? natom - e0 : kBlock;
      if (e == d)
        opt_pair_6_12_within_block(energy, gradient + 3 * d0, xyz + 3 * d0, nd);
      else
        opt_pair_6_12_between_blocks(energy, gradient + 3 * e0, gradient + 3 * d0, xyz + 3 * e0,
                                     xyz + 3 * d0, ne, nd);
    }
  }
}

void opt_theory_6_12(const char* energy, const char* gradient, const char* molecule) {
  Molecule* mol = mol_read(1, molecule);
  const int64_t n3 = 3 * static_cast<int64_t>(mol->natom);
  double E = 0.0;
  double* g = mem_take<double>(n3 > 0 ? n3 : 1);
  vec_fill(g, 0.0, n3);
  opt_pair_6_12_node_share(&E, g, mol->xyz, mol->natom, run_state.node, run_state.nodes);
  msg_transfer(&E, 1, 2, 0, '+');
  if (n3 > 0) msg_transfer(g, static_cast<int32_t>(n3), 2, 0, '+');
  if (run_state.master) {
    rec_write(energy, 0, &E, 8);
    rec_write(gradient, 0, g, 8 * n3);
  }
  mem_release(g);
  mem_release(mol);
}

}  // namespace kelvane
