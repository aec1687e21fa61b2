// Hermite densities and potential blocks of an atom pair, with first and
// second derivatives with respect to the two centres.
//
// Per primitive pair the density blocks are first gathered over all shells
// into one spherical block per (lb, la), weighted by the two contraction
// coefficients; each block is transformed to Cartesian form once and
// expanded in Hermite Gaussians. The potential direction is the adjoint:
// project once per (lb, la), transform, spread over the shells.
#include "integrals/two_electron/pair_density.h"

#include "integrals/angular/cart_sph.h"
#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/hermite.h"
#include "integrals/primitives/hermite_derivatives.h"
#include "integrals/primitives/product_assembly.h"
#include "integrals/two_electron/pair_list.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int kTable = kHermiteCoeffTableSize;
constexpr int kRowI = kHermiteCoeffStrideI;
constexpr int kRowJ = kHermiteCoeffStrideJ;

inline int cart_count(int l) { return (l + 1) * (l + 2) / 2; }

// Offset of the Cartesian component pair (a of A, b of B) in a coefficient table.
inline int row(int a, int b) { return kRowI * a + kRowJ * b; }

// Scratch of one atom-pair call, one pool block: the primitive block table,
// the coefficient tables (E x, y, z first, then derivative tables by kind and
// axis) and the work area of the inner kernels, sized for the atoms' largest
// angular momenta.
struct PairWork {
  double* base;
  double* table[kPrimitiveBlockSlots];
  double* tab[18];
  double* inner;
  const int32_t* map;
  const int32_t* const* lists;
};

void pair_work_take(PairWork& w, const AtomBasis* basis_a, const AtomBasis* basis_b, int block_sets, int tables,
                    int derivative_order, int inner_blocks) {
  const int LA = basis_a->lmax;
  const int LB = basis_b->lmax;
  const int64_t table_size = static_cast<int64_t>((LA + 1) * (LA + 1)) * ((LB + 1) * (LB + 1)) * block_sets;
  const int64_t inner = eri_inner_work_size(LA, LB, derivative_order, inner_blocks);
  w.base = mem_take<double>(table_size + static_cast<int64_t>(tables) * kTable + inner);
  w.table[0] = w.base;
  for (int k = 0; k < tables; ++k) w.tab[k] = w.base + table_size + static_cast<int64_t>(k) * kTable;
  w.inner = w.base + table_size + static_cast<int64_t>(tables) * kTable;
  eri_cartesian_tables(&w.lists, &w.map, nullptr);
}

// The exponents and angular ranges of the two primitives of a record.
struct RecordShape {
  double alpha, beta, p;
  int la_lo, la_max, lb_lo, lb_max;
  int n;
  const double* coef_a;
  const double* coef_b;
};

RecordShape record_shape(const PrimitivePair& r, const AtomBasis* basis_a, const AtomBasis* basis_b) {
  RecordShape s;
  const int ia = r.primitive_a;
  const int ib = r.primitive_b;
  s.alpha = basis_a->exponents[ia];
  s.beta = basis_b->exponents[ib];
  s.p = s.alpha + s.beta;
  s.la_lo = basis_a->prim_lmin[ia];
  s.la_max = basis_a->prim_lmax[ia];
  s.lb_lo = basis_b->prim_lmin[ib];
  s.lb_max = basis_b->prim_lmax[ib];
  s.n = prim_hermite_length(r.max_order);
  s.coef_a = basis_a->coef1 + static_cast<int64_t>(ia) * basis_a->nshell;
  s.coef_b = basis_b->coef1 + static_cast<int64_t>(ib) * basis_b->nshell;
  return s;
}

void rewrite_centre(PrimitivePair& r, const RecordShape& s, const double* A, const double* B) {
  for (int x = 0; x < 3; ++x) r.centre[x] = (s.alpha * A[x] + s.beta * B[x]) / s.p;
}

// E tables of the three axes with powers up to (imax, jmax).
void build_coefficients(double* const* E, const PrimitivePair& r, const RecordShape& s, const double* A,
                        const double* B, int imax, int jmax) {
  for (int x = 0; x < 3; ++x) prim_hermite_coeffs(E[x], imax, jmax, A[x] - r.centre[x], B[x] - r.centre[x], s.p);
}

// Derivative tables: tab[3..5] d/dA, tab[6..8] d/dB; with second, tab[9..11]
// d2/dA2, tab[12..14] d2/dB2, tab[15..17] d2/dAdB.
void build_derivative_tables(double* const* tab, const RecordShape& s, bool second) {
  for (int x = 0; x < 3; ++x) {
    prim_gauss_deriv_a1(tab[3 + x], tab[x], s.la_max, s.lb_max, s.alpha);
    prim_gauss_deriv_b1(tab[6 + x], tab[x], s.la_max, s.lb_max, s.beta);
    if (!second) continue;
    prim_gauss_deriv_a2(tab[9 + x], tab[x], s.la_max, s.lb_max, s.alpha);
    prim_gauss_deriv_b2(tab[12 + x], tab[x], s.la_max, s.lb_max, s.beta);
    prim_gauss_deriv_a1b1(tab[15 + x], tab[x], s.la_max, s.lb_max, s.alpha, s.beta);
  }
}

void gather_record(const PairWork& w, const RecordShape& s, const AtomBasis* basis_a, const AtomBasis* basis_b,
                   const double* density, int sets) {
  eri_gather_primitive_blocks(w.table, density, s.coef_a, s.coef_b, basis_a->shell_l, basis_b->shell_l,
                              basis_a->nshell, basis_b->nshell, basis_a->nfunc, basis_b->nfunc, sets);
}

void scatter_record(const PairWork& w, const RecordShape& s, const AtomBasis* basis_a, const AtomBasis* basis_b,
                    double* out, int sets) {
  eri_scatter_primitive_blocks(w.table, out, s.coef_a, s.coef_b, basis_a->shell_l, basis_b->shell_l,
                               basis_a->nshell, basis_b->nshell, basis_a->nfunc, basis_b->nfunc, sets);
}

// Coefficient tables of a record with powers raised by the derivative order,
// and the derivative tables that order needs.
void build_record_tables(const PairWork& w, const PrimitivePair& r, const RecordShape& s, const double* A,
                         const double* B, int order) {
  build_coefficients(w.tab, r, s, A, B, s.la_max + order, s.lb_max + order);
  if (order > 0) build_derivative_tables(w.tab, s, order > 1);
}

// Common start of the density kernels for one record: rewrites the centre,
// clears V sets vectors of the first area, gathers the density blocks and
// builds the tables of the derivative order.
RecordShape prepare_density_record(PairWork& w, PrimitivePair& r, const double* A, const double* B,
                                   const AtomBasis* basis_a, const AtomBasis* basis_b, const double* density,
                                   int sets, int order, int V) {
  const RecordShape s = record_shape(r, basis_a, basis_b);
  rewrite_centre(r, s, A, B);
  vec_fill(r.first_area, 0.0, static_cast<int64_t>(V) * sets * s.n);
  eri_primitive_block_table(w.table, s.la_max, s.lb_max, sets);
  gather_record(w, s, basis_a, basis_b, density, sets);
  build_record_tables(w, r, s, A, B, order);
  return s;
}

// Adds K / (2 pi) times component (0,0,0) of vector first + j of every set
// (V vectors per set) to charges[per_set s + j], j < per_set.
void add_charges(double* charges, const PrimitivePair& r, int n, int sets, int V, int first, int per_set) {
  for (int s = 0; s < sets; ++s)
    for (int j = 0; j < per_set; ++j)
      charges[per_set * s + j] += r.prefactor * kEriInvTwoPi * r.first_area[static_cast<int64_t>(s * V + first + j) * n];
}

// Transforms the spherical blocks of sets into Cartesian blocks (cB x cA, A fastest).
void blocks_to_cartesian(double* cart, const double* sph, int la, int lb, int sets) {
  const int cc = cart_count(la) * cart_count(lb);
  const int ss = (2 * la + 1) * (2 * lb + 1);
  for (int k = 0; k < sets; ++k)
    ang_cart_sph_pair(cart + static_cast<int64_t>(k) * cc, const_cast<double*>(sph) + static_cast<int64_t>(k) * ss,
                      la, lb, kSphBackward);
}

void blocks_to_spherical(const double* cart, double* sph, int la, int lb, int blocks, int per_set, int out_stride) {
  const int cc = cart_count(la) * cart_count(lb);
  const int ss = (2 * la + 1) * (2 * lb + 1);
  for (int b = 0; b < blocks; ++b) {
    const int j = b / per_set;
    const int k = b % per_set;
    ang_cart_sph_pair(const_cast<double*>(cart) + static_cast<int64_t>(b) * cc,
                      sph + static_cast<int64_t>(j * out_stride + k) * ss, la, lb, kSphForward);
  }
}

// Lays out the block pointers from table[0]; returns the doubles used.
int64_t layout_block_table(double** table, int la_max, int lb_max, int sets) {
  double* position = table[0];
  for (int lb = 0; lb <= lb_max; ++lb)
    for (int la = 0; la <= la_max; ++la) {
      table[10 * lb + la] = position;
      position += static_cast<int64_t>(sets) * (2 * la + 1) * (2 * lb + 1);
    }
  return position - table[0];
}

// Takes a pool block when the caller passed no work area.
struct InnerWork {
  double* data;
  bool owned;
  InnerWork(double* work, int la, int lb, int order, int blocks)
      : data(work), owned(work == nullptr) {
    if (owned) data = mem_take<double>(eri_inner_work_size(la, lb, order, blocks));
  }
  ~InnerWork() {
    if (owned) mem_release(data);
  }
};

}  // namespace

int64_t eri_inner_work_size(int la, int lb, int derivative_order, int blocks) {
  const int vectors = derivative_order == 0 ? 1 : derivative_order == 1 ? 6 : 21;
  return static_cast<int64_t>(vectors) * prim_hermite_length(la + lb + derivative_order) +
         static_cast<int64_t>(cart_count(la)) * cart_count(lb) * blocks;
}

void eri_primitive_block_table(double** table, int la_max, int lb_max, int sets) {
  const int64_t size = layout_block_table(table, la_max, lb_max, sets);
  vec_fill(table[0], 0.0, size);
}

namespace {

// Moves c_a c_b times the shell sub-blocks between the atom-pair blocks of
// matrix (sets blocks of nA nB) and the primitive blocks of the table: into
// the table (gather) or back into the matrix (scatter). Shells with a zero
// coefficient are skipped; their function offsets still advance.
void move_primitive_blocks(double* const* table, const double* source, double* target, const double* coef_a,
                           const double* coef_b, const int32_t* shell_l_a, const int32_t* shell_l_b, int nshell_a,
                           int nshell_b, int nfunc_a, int nfunc_b, int sets) {
  const int64_t block = static_cast<int64_t>(nfunc_a) * nfunc_b;
  const bool gather = target == nullptr;
  int ob = 0;
  for (int sb = 0; sb < nshell_b; ob += 2 * shell_l_b[sb] + 1, ++sb) {
    const double cb = coef_b[sb];
    if (cb == 0.0) continue;
    const int lb = shell_l_b[sb];
    const int nsb = 2 * lb + 1;
    int oa = 0;
    for (int sa = 0; sa < nshell_a; oa += 2 * shell_l_a[sa] + 1, ++sa) {
      const double ca = coef_a[sa];
      if (ca == 0.0) continue;
      const int la = shell_l_a[sa];
      const int nsa = 2 * la + 1;
      const double w = ca * cb;
      double* blk = table[10 * lb + la];
      for (int k = 0; k < sets; ++k) {
        const int64_t at = k * block + static_cast<int64_t>(ob) * nfunc_a + oa;
        double* b = blk + k * nsa * nsb;
        for (int r = 0; r < nsb; ++r) {
          if (gather)
            vec_axpy(b + r * nsa, source + at + static_cast<int64_t>(r) * nfunc_a, w, nsa);
          else
            vec_axpy(target + at + static_cast<int64_t>(r) * nfunc_a, b + r * nsa, w, nsa);
        }
      }
    }
  }
}

}  // namespace

void eri_gather_primitive_blocks(double* const* table, const double* density, const double* coef_a,
                                 const double* coef_b, const int32_t* shell_l_a, const int32_t* shell_l_b,
                                 int nshell_a, int nshell_b, int nfunc_a, int nfunc_b, int sets) {
  move_primitive_blocks(table, density, nullptr, coef_a, coef_b, shell_l_a, shell_l_b, nshell_a, nshell_b, nfunc_a,
                        nfunc_b, sets);
}

void eri_scatter_primitive_blocks(double* const* table, double* out, const double* coef_a, const double* coef_b,
                                  const int32_t* shell_l_a, const int32_t* shell_l_b, int nshell_a, int nshell_b,
                                  int nfunc_a, int nfunc_b, int sets) {
  move_primitive_blocks(table, nullptr, out, coef_a, coef_b, shell_l_a, shell_l_b, nshell_a, nshell_b, nfunc_a,
                        nfunc_b, sets);
}

namespace {

// Density direction for one (lb, la) block: the spherical blocks of the sets
// are turned into Cartesian blocks; for every Cartesian component pair,
// assemble(h, x, y, z, imax, jmax, kmax) fills `products` vectors of
// m = n(la + lb + order) doubles from the coefficient-table offsets x, y, z,
// and vector j is added, weighted by the density element of set k, to the
// storage vector at (k V + j) n.
template <class Assemble>
void expand_cartesian_block(const double* sph, double* storage, const int32_t* const* lists, int n, int la, int lb,
                            int V, int sets, int order, int products, double* work, Assemble assemble) {
  const int ca = cart_count(la);
  const int cb = cart_count(lb);
  const int m = prim_hermite_length(la + lb + order);
  InnerWork w(work, la, lb, order, sets);
  double* h = w.data;
  double* cart = h + products * m;
  blocks_to_cartesian(cart, sph, la, lb, sets);
  const int32_t* tb = lists[lb];
  for (int ib = 0; ib < cb; ++ib, tb += 3) {
    const int32_t* ta = lists[la];
    for (int ia = 0; ia < ca; ++ia, ta += 3) {
      assemble(h, row(ta[0], tb[0]), row(ta[1], tb[1]), row(ta[2], tb[2]), ta[0] + tb[0], ta[1] + tb[1],
               ta[2] + tb[2], m);
      for (int k = 0; k < sets; ++k) {
        const double d = cart[k * ca * cb + ib * ca + ia];
        double* dst = storage + static_cast<int64_t>(k) * V * n;
        if (n == m) {  // the product vectors lie n apart in both places
          vec_axpy(dst, h, d, static_cast<int64_t>(products) * m);
        } else {
          for (int j = 0; j < products; ++j) vec_axpy(dst + static_cast<int64_t>(j) * n, h + j * m, d, m);
        }
      }
    }
  }
}

// Potential direction for one (lb, la) block: for every Cartesian component
// pair the `products` vectors from assemble are dotted with the v potential
// vectors of every set (storage + (s fi + k) n); Cartesian block
// (s products + j) v + k is transformed and written at spherical block
// s fo + j v + k.
// `spare` further vectors of m doubles after the products are free for the
// assembly's own use.
template <class Assemble>
void project_cartesian_block(double* sph, const double* storage, const int32_t* const* lists, int n, int la, int lb,
                             int fi, int fo, int v, int sets, int order, int products, double* work,
                             Assemble assemble, int spare = 0) {
  const int ca = cart_count(la);
  const int cb = cart_count(lb);
  const int m = prim_hermite_length(la + lb + order);
  const int per_set = products * v;
  InnerWork w(work, la, lb, order, per_set * sets);
  double* h = w.data;
  double* cart = h + (products + spare) * m;
  const int32_t* tb = lists[lb];
  for (int ib = 0; ib < cb; ++ib, tb += 3) {
    const int32_t* ta = lists[la];
    for (int ia = 0; ia < ca; ++ia, ta += 3) {
      assemble(h, row(ta[0], tb[0]), row(ta[1], tb[1]), row(ta[2], tb[2]), ta[0] + tb[0], ta[1] + tb[1],
               ta[2] + tb[2], m);
      for (int s = 0; s < sets; ++s)
        for (int j = 0; j < products; ++j)
          for (int k = 0; k < v; ++k)
            cart[(s * per_set + j * v + k) * ca * cb + ib * ca + ia] =
                vec_dot(h + j * m, storage + static_cast<int64_t>(s * fi + k) * n, m);
    }
  }
  blocks_to_spherical(cart, sph, la, lb, per_set * sets, per_set, fo);
}

}  // namespace

void eri_cartesian_block_to_hermite(const double* sph, double* storage, const double* Ex, const double* Ey,
                                    const double* Ez, const int32_t* map, const int32_t* const* lists, int n,
                                    int la, int lb, int f, int sets, double* work) {
  expand_cartesian_block(sph, storage, lists, n, la, lb, f, sets, 0, 1, work,
                         [&](double* h, int x, int y, int z, int i, int j, int k, int m) {
                           prim_assemble_products(h, Ex + x, Ey + y, Ez + z, map, i, j, k, m);
                         });
}

void eri_hermite_to_spherical_block(double* sph, const double* storage, const double* Ex, const double* Ey,
                                    const double* Ez, const int32_t* map, const int32_t* const* lists, int n,
                                    int la, int lb, int fi, int fo, int v, int sets, double* work) {
  project_cartesian_block(sph, storage, lists, n, la, lb, fi, fo, v, sets, 0, 1, work,
                          [&](double* h, int x, int y, int z, int i, int j, int k, int m) {
                            prim_assemble_products(h, Ex + x, Ey + y, Ez + z, map, i, j, k, m);
                          });
}

void eri_cartesian_block_to_hermite_gradient(const double* sph, double* storage, const double* Ex,
                                             const double* Ey, const double* Ez, const double* dAx,
                                             const double* dAy, const double* dAz, const double* dBx,
                                             const double* dBy, const double* dBz, const int32_t* map,
                                             const int32_t* const* lists, int n, int la, int lb, int V, int sets,
                                             double* work) {
  expand_cartesian_block(sph, storage, lists, n, la, lb, V, sets, 1, 6, work,
                         [&](double* h, int x, int y, int z, int i, int j, int k, int m) {
                           prim_assemble_products_grad(h, Ex + x, Ey + y, Ez + z, dAx + x, dAy + y, dAz + z,
                                                       dBx + x, dBy + y, dBz + z, map, i, j, k, m);
                         });
}

void eri_cartesian_block_to_hermite_hessian(const double* sph, double* storage, const double* Ex, const double* Ey,
                                            const double* Ez, const double* dAx, const double* dAy,
                                            const double* dAz, const double* dBx, const double* dBy,
                                            const double* dBz, const double* AAx, const double* AAy,
                                            const double* AAz, const double* BBx, const double* BBy,
                                            const double* BBz, const double* ABx, const double* ABy,
                                            const double* ABz, const int32_t* map, const int32_t* const* lists,
                                            int n, int la, int lb, int V, int sets, double* work) {
  expand_cartesian_block(sph, storage, lists, n, la, lb, V, sets, 2, 21, work,
                         [&](double* h, int x, int y, int z, int i, int j, int k, int m) {
                           prim_assemble_products_hess(h, Ex + x, Ey + y, Ez + z, dAx + x, dAy + y, dAz + z,
                                                       dBx + x, dBy + y, dBz + z, AAx + x, AAy + y, AAz + z,
                                                       BBx + x, BBy + y, BBz + z, ABx + x, ABy + y, ABz + z, map,
                                                       i, j, k, m);
                         });
}

void eri_hermite_to_spherical_gradient(double* sph, const double* storage, const double* Ex, const double* Ey,
                                       const double* Ez, const double* dAx, const double* dAy, const double* dAz,
                                       const double* dBx, const double* dBy, const double* dBz, const int32_t* map,
                                       const int32_t* const* lists, int n, int la, int lb, int vin, int vout,
                                       int sets, double* work) {
  project_cartesian_block(sph, storage, lists, n, la, lb, vin, vout, 1, sets, 1, 6, work,
                          [&](double* h, int x, int y, int z, int i, int j, int k, int m) {
                            prim_assemble_products_grad(h, Ex + x, Ey + y, Ez + z, dAx + x, dAy + y, dAz + z,
                                                        dBx + x, dBy + y, dBz + z, map, i, j, k, m);
                          });
}

namespace {

// Expands the gathered blocks of one record into its first area (V vectors
// per set): the density at vector 0 for order 0 or with plain, then the six
// first derivatives for order 1 (or order 2 with plain), then the 21 second
// derivatives for order 2.
void expand_record(const PairWork& w, PrimitivePair& r, const RecordShape& s, int order, bool plain, int V,
                   int sets) {
  double* const* t = w.tab;
  for (int lb = s.lb_lo; lb <= s.lb_max; ++lb)
    for (int la = s.la_lo; la <= s.la_max; ++la) {
      const double* blk = w.table[10 * lb + la];
      double* at = r.first_area;
      if (order == 0 || plain) {
        eri_cartesian_block_to_hermite(blk, at, t[0], t[1], t[2], w.map, w.lists, s.n, la, lb, V, sets, w.inner);
        at += s.n;
      }
      if (order == 1 || (order == 2 && plain)) {
        eri_cartesian_block_to_hermite_gradient(blk, at, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], w.map,
                                                w.lists, s.n, la, lb, V, sets, w.inner);
        at += 6 * s.n;
      }
      if (order == 2)
        eri_cartesian_block_to_hermite_hessian(blk, at, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9],
                                               t[10], t[11], t[12], t[13], t[14], t[15], t[16], t[17], w.map, w.lists,
                                               s.n, la, lb, V, sets, w.inner);
    }
}

}  // namespace

// ---- atom-pair kernels ----------------------------------------------------

void eri_pair_density_hermite(PrimitivePair* list, double* charges, const double* centre_a, const double* centre_b,
                              const AtomBasis* basis_a, const AtomBasis* basis_b, const double* density,
                              int32_t count, int32_t sets) {
  PairWork w;
  pair_work_take(w, basis_a, basis_b, sets, 3, 0, sets);
  for (int32_t k = 0; k < count; ++k) {
    PrimitivePair& r = list[k];
    const RecordShape s = prepare_density_record(w, r, centre_a, centre_b, basis_a, basis_b, density, sets, 0, 1);
    expand_record(w, r, s, 0, false, 1, sets);
    if (charges) add_charges(charges, r, s.n, sets, 1, 0, 1);
  }
  mem_release(w.base);
}

void eri_pair_potential_matrix(PrimitivePair* list, const double* charges, const double* centre_a,
                               const double* centre_b, const AtomBasis* basis_a, const AtomBasis* basis_b,
                               double* out, int32_t count, int32_t sets) {
  vec_fill(out, 0.0, static_cast<int64_t>(basis_a->nfunc) * basis_b->nfunc * sets);
  PairWork w;
  pair_work_take(w, basis_a, basis_b, sets, 3, 0, sets);
  for (int32_t k = 0; k < count; ++k) {
    PrimitivePair& r = list[k];
    const RecordShape s = record_shape(r, basis_a, basis_b);
    if (charges)
      for (int j = 0; j < sets; ++j) r.second_area[static_cast<int64_t>(j) * s.n] += r.prefactor * kEriInvTwoPi * charges[j];
    layout_block_table(w.table, s.la_max, s.lb_max, sets);
    build_record_tables(w, r, s, centre_a, centre_b, 0);
    for (int lb = s.lb_lo; lb <= s.lb_max; ++lb)
      for (int la = s.la_lo; la <= s.la_max; ++la)
        eri_hermite_to_spherical_block(w.table[10 * lb + la], r.second_area, w.tab[0], w.tab[1], w.tab[2], w.map,
                                       w.lists, s.n, la, lb, 1, 1, 1, sets, w.inner);
    scatter_record(w, s, basis_a, basis_b, out, sets);
  }
  mem_release(w.base);
}

void eri_pair_gradient_hermite(PrimitivePair* list, double* charges, const double* centre_a, const double* centre_b,
                               const AtomBasis* basis_a, const AtomBasis* basis_b, const double* density,
                               int32_t count, int32_t sets, int32_t plain) {
  const int V = plain ? 7 : 6;
  PairWork w;
  pair_work_take(w, basis_a, basis_b, sets, 9, 1, sets);
  for (int32_t k = 0; k < count; ++k) {
    PrimitivePair& r = list[k];
    const RecordShape s = prepare_density_record(w, r, centre_a, centre_b, basis_a, basis_b, density, sets, 1, V);
    expand_record(w, r, s, 1, plain != 0, V, sets);
    // with plain set the charges are those of the derivative vectors 1-6
    if (charges) add_charges(charges, r, s.n, sets, V, plain ? 1 : 0, 6);
  }
  mem_release(w.base);
}

void eri_pair_hessian_hermite(PrimitivePair* list, const double* centre_a, const double* centre_b,
                              const AtomBasis* basis_a, const AtomBasis* basis_b, const double* density,
                              int32_t count, int32_t sets, int32_t plain) {
  const int V = plain ? 28 : 21;
  PairWork w;
  pair_work_take(w, basis_a, basis_b, sets, 18, 2, sets);
  for (int32_t k = 0; k < count; ++k) {
    PrimitivePair& r = list[k];
    const RecordShape s = prepare_density_record(w, r, centre_a, centre_b, basis_a, basis_b, density, sets, 2, V);
    expand_record(w, r, s, 2, plain != 0, V, sets);
  }
  mem_release(w.base);
}

void eri_pair_potential_derivatives(PrimitivePair* list, const double* centre_a, const double* centre_b,
                                    const AtomBasis* basis_a, const AtomBasis* basis_b, double* out, int32_t count,
                                    int32_t sets, int32_t extra_vectors) {
  const int c = extra_vectors;
  const int D = 6 + c;
  vec_fill(out, 0.0, static_cast<int64_t>(basis_a->nfunc) * basis_b->nfunc * D * sets);
  PairWork w;
  pair_work_take(w, basis_a, basis_b, D * sets, 9, 1, D * sets);
  double* const* t = w.tab;
  for (int32_t k = 0; k < count; ++k) {
    PrimitivePair& r = list[k];
    const RecordShape s = record_shape(r, basis_a, basis_b);
    layout_block_table(w.table, s.la_max, s.lb_max, D * sets);
    build_record_tables(w, r, s, centre_a, centre_b, 1);
    for (int lb = s.lb_lo; lb <= s.lb_max; ++lb)
      for (int la = s.la_lo; la <= s.la_max; ++la) {
        double* blk = w.table[10 * lb + la];
        eri_hermite_to_spherical_gradient(blk, r.second_area, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8],
                                          w.map, w.lists, s.n, la, lb, 1 + c, D, sets, w.inner);
        if (c > 0)
          eri_hermite_to_spherical_block(blk + 6 * (2 * la + 1) * (2 * lb + 1), r.second_area + s.n, t[0], t[1],
                                         t[2], w.map, w.lists, s.n, la, lb, 1 + c, D, c, sets, w.inner);
      }
    scatter_record(w, s, basis_a, basis_b, out, D * sets);
  }
  mem_release(w.base);
}

}  // namespace kelvane

// ---- gradient-product (kinetically balanced) kernels ------------------------
//
// Each density or potential set has components: 0 the product of the two
// functions (ordinary coefficients), 1 the product of their gradients, 2-4 the
// z, x, y components of the cross product of the gradients (components 1-4
// with the second coefficient matrix, or with the ordinary one for flag 0).

namespace kelvane {

namespace {

// Per-axis tables of the gradient-product kernels, in slot order: E, A, B,
// AB, then (gradient) AAB, ABB, then (Hessian) AA, BB, AAB, ABB, AAAB, AABB,
// ABBB; three axes per kind.
enum DiracTable { kE = 0, kTA, kTB, kTAB, kTAA, kTBB, kTAAB, kTABB, kTAAAB, kTAABB, kTABBB, kDiracKinds };

struct DiracWork {
  double* base;
  double* table[kPrimitiveBlockSlots];
  double* tab[kDiracKinds][3];
  double* products;  // product vectors
  double* cart;      // Cartesian blocks
  const int32_t* map;
  const int32_t* const* lists;
};

// order 0: density and potential (E to l+1); 1: gradient (l+2); 2: Hessian (l+3).
int dirac_product_count(int order) { return order == 0 ? 5 : order == 1 ? 30 : 42; }

void dirac_work_take(DiracWork& w, const AtomBasis* basis_a, const AtomBasis* basis_b, int block_sets, int order) {
  const int LA = basis_a->lmax, LB = basis_b->lmax;
  const int64_t table_size = static_cast<int64_t>((LA + 1) * (LA + 1)) * ((LB + 1) * (LB + 1)) * block_sets;
  const int kinds = order == 0 ? 4 : order == 1 ? 8 : kDiracKinds;
  const int64_t products = static_cast<int64_t>(dirac_product_count(order)) * prim_hermite_length(LA + LB + 2 + order);
  const int64_t cart = static_cast<int64_t>(cart_count(LA)) * cart_count(LB) * block_sets;
  w.base = mem_take<double>(table_size + 3 * kinds * static_cast<int64_t>(kTable) + products + cart);
  w.table[0] = w.base;
  double* at = w.base + table_size;
  for (int k = 0; k < kDiracKinds; ++k)
    for (int x = 0; x < 3; ++x) {
      w.tab[k][x] = k < kinds ? at : nullptr;
      if (k < kinds) at += kTable;
    }
  w.products = at;
  w.cart = at + products;
  eri_cartesian_tables(&w.lists, &w.map, nullptr);
}

// The coefficient rows of the primitives of a record: ordinary, and the
// ones the gradient components use (second matrix, or ordinary for flag 0).
struct DiracCoefficients {
  const double* a[2];
  const double* b[2];
};

DiracCoefficients dirac_coefficients(const PrimitivePair& r, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                     int32_t flag) {
  const int64_t ia = static_cast<int64_t>(r.primitive_a) * basis_a->nshell;
  const int64_t ib = static_cast<int64_t>(r.primitive_b) * basis_b->nshell;
  DiracCoefficients c;
  c.a[0] = basis_a->coef1 + ia;
  c.b[0] = basis_b->coef1 + ib;
  c.a[1] = (flag ? basis_a->coef2 : basis_a->coef1) + ia;
  c.b[1] = (flag ? basis_b->coef2 : basis_b->coef1) + ib;
  return c;
}

// Moves matrix m (component m % b) between the atom-pair blocks and block m
// of the table, with the component's coefficients.
void dirac_move(const DiracWork& w, const RecordShape& s, const DiracCoefficients& c, const AtomBasis* basis_a,
                const AtomBasis* basis_b, const double* density, double* out, int b, int matrices) {
  const int64_t block = static_cast<int64_t>(basis_a->nfunc) * basis_b->nfunc;
  double* shifted[kPrimitiveBlockSlots] = {};
  for (int m = 0; m < matrices; ++m) {
    const int i = m % b == 0 ? 0 : 1;
    for (int lb = s.lb_lo; lb <= s.lb_max; ++lb)
      for (int la = s.la_lo; la <= s.la_max; ++la)
        shifted[10 * lb + la] = w.table[10 * lb + la] + static_cast<int64_t>(m) * (2 * la + 1) * (2 * lb + 1);
    if (density)
      eri_gather_primitive_blocks(shifted, density + m * block, c.a[i], c.b[i], basis_a->shell_l, basis_b->shell_l,
                                  basis_a->nshell, basis_b->nshell, basis_a->nfunc, basis_b->nfunc, 1);
    else
      eri_scatter_primitive_blocks(shifted, out + m * block, c.a[i], c.b[i], basis_a->shell_l, basis_b->shell_l,
                                   basis_a->nshell, basis_b->nshell, basis_a->nfunc, basis_b->nfunc, 1);
  }
}

// Per-axis tables of a record for the derivative order.
// cross: the second-derivative tables that the derivatives of the
// cross-product components need, also at order 1.
void dirac_tables(const DiracWork& w, const PrimitivePair& r, const RecordShape& s, const double* A,
                  const double* B, int order, bool cross = false) {
  const int la = s.la_max, lb = s.lb_max;
  for (int x = 0; x < 3; ++x) {
    double* E = w.tab[kE][x];
    prim_hermite_coeffs(E, la + 1 + order, lb + 1 + order, A[x] - r.centre[x], B[x] - r.centre[x], s.p);
    prim_gauss_deriv_a1(w.tab[kTA][x], E, la, lb, s.alpha);
    prim_gauss_deriv_b1(w.tab[kTB][x], E, la, lb, s.beta);
    prim_gauss_deriv_a1b1(w.tab[kTAB][x], E, la, lb, s.alpha, s.beta);
    if (order == 0) continue;
    if (order == 2 || cross) {
      prim_gauss_deriv_a2(w.tab[kTAA][x], E, la, lb, s.alpha);
      prim_gauss_deriv_b2(w.tab[kTBB][x], E, la, lb, s.beta);
    }
    if (order == 2) {
      prim_gauss_deriv_a3b1(w.tab[kTAAAB][x], E, la, lb, s.alpha, s.beta);
      prim_gauss_deriv_a2b2(w.tab[kTAABB][x], E, la, lb, s.alpha, s.beta);
      prim_gauss_deriv_a1b3(w.tab[kTABBB][x], E, la, lb, s.alpha, s.beta);
    }
    prim_gauss_deriv_a2b1(w.tab[kTAAB][x], E, la, lb, s.alpha, s.beta);
    prim_gauss_deriv_a1b2(w.tab[kTABB][x], E, la, lb, s.alpha, s.beta);
  }
}

// The product vectors of one Cartesian pair (offsets x, y, z into the
// tables, extents i, j, k, vector length m).
void dirac_products(const DiracWork& w, int order, int x, int y, int z, int i, int j, int k, const int32_t* map,
                    int m, bool cross = false) {
  double* const(*t)[3] = w.tab;
  const auto at = [&](int kind, int axis) -> const double* {
    const double* p = t[kind][axis];
    return p ? p + (axis == 0 ? x : axis == 1 ? y : z) : nullptr;
  };
#define KV_SET(kind) at(kind, 0), at(kind, 1), at(kind, 2)
  if (order == 0)
    prim_assemble_products_angmom(w.products, KV_SET(kE), KV_SET(kTA), KV_SET(kTB), KV_SET(kTAB), i, j, k, map, m);
  else if (order == 1 && cross)
    prim_assemble_products_angmom_grad(w.products, KV_SET(kE), KV_SET(kTA), KV_SET(kTB), KV_SET(kTAA), KV_SET(kTAB),
                                       KV_SET(kTBB), KV_SET(kTAAB), KV_SET(kTABB), i, j, k, map, m);
  else if (order == 1)
    prim_assemble_products_angmom_grad(w.products, KV_SET(kE), KV_SET(kTA), KV_SET(kTB), nullptr, nullptr, nullptr,
                                       KV_SET(kTAB), nullptr, nullptr, nullptr, KV_SET(kTAAB), KV_SET(kTABB), i, j, k,
                                       map, m);
  else
    prim_assemble_products_angmom_hess(w.products, KV_SET(kE), KV_SET(kTA), KV_SET(kTB), KV_SET(kTAA), KV_SET(kTAB),
                                       KV_SET(kTBB), KV_SET(kTAAB), KV_SET(kTABB), KV_SET(kTAAAB), KV_SET(kTAABB),
                                       KV_SET(kTABBB), i, j, k, map, m);
#undef KV_SET
}

// For every (lb, la) of a record: before(la, lb, cc) once, then for every
// Cartesian pair (B component ib outer, A component ia inner) the product
// vectors of length m and per_pair(ib * ca + ia, m), then after(la, lb).
template <class Before, class PerPair, class After>
void dirac_cartesian_pairs(const DiracWork& w, const RecordShape& s, int order, Before&& before,
                           PerPair&& per_pair, After&& after, bool cross = false) {
  for (int lb = s.lb_lo; lb <= s.lb_max; ++lb)
    for (int la = s.la_lo; la <= s.la_max; ++la) {
      const int ca = cart_count(la), cb = cart_count(lb);
      const int m = prim_hermite_length(la + lb + 2 + order);
      before(la, lb, ca * cb);
      const int32_t* tb = w.lists[lb];
      for (int ib = 0; ib < cb; ++ib, tb += 3) {
        const int32_t* ta = w.lists[la];
        for (int ia = 0; ia < ca; ++ia, ta += 3) {
          dirac_products(w, order, row(ta[0], tb[0]), row(ta[1], tb[1]), row(ta[2], tb[2]), ta[0] + tb[0],
                         ta[1] + tb[1], ta[2] + tb[2], w.map, m, cross);
          per_pair(ib * ca + ia, m);
        }
      }
      after(la, lb);
    }
}

// Density direction of one record: per set k (V = 1, 6 or 21 vectors) and
// component i < b, vector j of the set gains D(k b + i)[b][a] times product
// block i V + j, for every Cartesian pair of every (lb, la).
void dirac_expand(const DiracWork& w, PrimitivePair& r, const RecordShape& s, int order, int b, int sets) {
  const bool cross = order == 1 && b > 2;
  const int V = order == 0 ? 1 : order == 1 ? 6 : 21;
  int cc = 0;
  dirac_cartesian_pairs(
      w, s, order,
      [&](int la, int lb, int count) {
        cc = count;
        blocks_to_cartesian(w.cart, w.table[10 * lb + la], la, lb, b * sets);
      },
      [&](int pair, int m) {
        for (int k = 0; k < sets; ++k)
          for (int i = 0; i < b; ++i) {
            const double d = w.cart[(k * b + i) * cc + pair];
            if (d == 0.0) continue;
            for (int j = 0; j < V; ++j)
              vec_axpy(r.first_area + static_cast<int64_t>(k * V + j) * s.n, w.products + (i * V + j) * m, d, m);
          }
      },
      [](int, int) {}, cross);
}

template <int Order>
void dirac_density(PrimitivePair* list, double* charges, const double* A, const double* B, const AtomBasis* basis_a,
                   const AtomBasis* basis_b, const double* density, int32_t count, int b, int sets, int32_t flag) {
  const int V = Order == 0 ? 1 : Order == 1 ? 6 : 21;
  DiracWork w;
  dirac_work_take(w, basis_a, basis_b, b * sets, Order);
  for (int32_t k = 0; k < count; ++k) {
    PrimitivePair& r = list[k];
    const RecordShape s = record_shape(r, basis_a, basis_b);
    rewrite_centre(r, s, A, B);
    vec_fill(r.first_area, 0.0, static_cast<int64_t>(V) * sets * s.n);
    if (!density) continue;
    eri_primitive_block_table(w.table, s.la_max, s.lb_max, b * sets);
    dirac_move(w, s, dirac_coefficients(r, basis_a, basis_b, flag), basis_a, basis_b, density, nullptr, b, b * sets);
    dirac_tables(w, r, s, A, B, Order, Order == 1 && b > 2);
    dirac_expand(w, r, s, Order, b, sets);
    if (charges) add_charges(charges, r, s.n, sets, V, 0, V);
  }
  mem_release(w.base);
}

}  // namespace

void eri_pair_density_hermite_dirac(PrimitivePair* list, double* charges, const double* centre_a,
                                    const double* centre_b, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                    const double* density, int32_t count, int32_t components, int32_t sets) {
  dirac_density<0>(list, charges, centre_a, centre_b, basis_a, basis_b, density, count, components, sets, 1);
}

void eri_pair_gradient_hermite_dirac(PrimitivePair* list, double* charges, const double* centre_a,
                                     const double* centre_b, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                     const double* density, int32_t count, int32_t sets, int32_t flag) {
  dirac_density<1>(list, charges, centre_a, centre_b, basis_a, basis_b, density, count, 2, sets, flag);
}

void eri_pair_gradient_hermite_dirac_spin(PrimitivePair* list, double* charges, const double* centre_a,
                                          const double* centre_b, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                          const double* density, int32_t count, int32_t sets, int32_t flag) {
  dirac_density<1>(list, charges, centre_a, centre_b, basis_a, basis_b, density, count, 5, sets, flag);
}

void eri_pair_hessian_hermite_dirac(PrimitivePair* list, double* charges, const double* centre_a,
                                    const double* centre_b, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                    const double* density, int32_t count, int32_t sets, int32_t flag) {
  dirac_density<2>(list, charges, centre_a, centre_b, basis_a, basis_b, density, count, 2, sets, flag);
}

namespace {

// Potential direction of one record: Cartesian block out_block(k, q) gains
// the dot product of product block q with potential k; then all blocks are
// turned spherical into the table.
template <class OutBlock>
void dirac_project(const DiracWork& w, const PrimitivePair& r, const RecordShape& s, int order, int used_products,
                   int sets, int blocks, OutBlock&& out_block) {
  int cc = 0;
  dirac_cartesian_pairs(
      w, s, order, [&](int, int, int count) { cc = count; },
      [&](int pair, int m) {
        for (int k = 0; k < sets; ++k)
          for (int q = 0; q < used_products; ++q)
            w.cart[out_block(k, q) * cc + pair] =
                vec_dot(w.products + q * m, r.second_area + static_cast<int64_t>(k) * s.n, m);
      },
      [&](int la, int lb) { blocks_to_spherical(w.cart, w.table[10 * lb + la], la, lb, blocks, blocks, 0); });
}

}  // namespace

void eri_pair_potential_matrix_dirac(PrimitivePair* list, const double* charges, const double* centre_a,
                                     const double* centre_b, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                     double* out, int32_t count, int32_t components, int32_t sets, int32_t flag) {
  const int b = components;
  vec_fill(out, 0.0, static_cast<int64_t>(basis_a->nfunc) * basis_b->nfunc * b * sets);
  DiracWork w;
  dirac_work_take(w, basis_a, basis_b, b * sets, 0);
  for (int32_t k = 0; k < count; ++k) {
    PrimitivePair& r = list[k];
    const RecordShape s = record_shape(r, basis_a, basis_b);
    if (charges)
      for (int j = 0; j < sets; ++j)
        r.second_area[static_cast<int64_t>(j) * s.n] += r.prefactor * kEriInvTwoPi * charges[j];
    layout_block_table(w.table, s.la_max, s.lb_max, b * sets);
    dirac_tables(w, r, s, centre_a, centre_b, 0);
    dirac_project(w, r, s, 0, b, sets, b * sets, [b](int set, int q) { return set * b + q; });
    dirac_move(w, s, dirac_coefficients(r, basis_a, basis_b, flag), basis_a, basis_b, nullptr, out, b, b * sets);
  }
  mem_release(w.base);
}

void eri_pair_potential_derivatives_dirac(PrimitivePair* list, const double* centre_a, const double* centre_b,
                                          const AtomBasis* basis_a, const AtomBasis* basis_b, double* out,
                                          int32_t count, int32_t sets, int32_t flag) {
  vec_fill(out, 0.0, static_cast<int64_t>(basis_a->nfunc) * basis_b->nfunc * 12 * sets);
  DiracWork w;
  dirac_work_take(w, basis_a, basis_b, 12 * sets, 1);
  for (int32_t k = 0; k < count; ++k) {
    PrimitivePair& r = list[k];
    const RecordShape s = record_shape(r, basis_a, basis_b);
    layout_block_table(w.table, s.la_max, s.lb_max, 12 * sets);
    dirac_tables(w, r, s, centre_a, centre_b, 1);
    // product block 6 i + d (component i, coordinate d) to block 12 k + 2 d + i
    dirac_project(w, r, s, 1, 12, sets, 12 * sets,
                  [](int set, int q) { return 12 * set + 2 * (q % 6) + q / 6; });
    dirac_move(w, s, dirac_coefficients(r, basis_a, basis_b, flag), basis_a, basis_b, nullptr, out, 2, 12 * sets);
  }
  mem_release(w.base);
}

}  // namespace kelvane

// ---- magnetic-field derivative of a potential matrix ------------------------
//
// With London orbitals the first field derivative of <chi_a|V|chi_b> is
// (i/2) [(B - A) x r]_k times the pair; B - A is one vector for the whole atom
// pair, so the kernel projects the three moments x rho, y rho, z rho of every
// record onto the potentials and takes the cross product of the contracted
// moment blocks at the end. A factor x in front of the pair raises the power
// on A: x (x - A_x)^i = (x - A_x)^(i+1) + A_x (x - A_x)^i.

namespace kelvane {

void eri_pair_potential_field_derivative(PrimitivePair* list, const double* centre_a, const double* centre_b,
                                         const AtomBasis* basis_a, const AtomBasis* basis_b, double* out,
                                         int32_t count, int32_t sets) {
  const int64_t block = static_cast<int64_t>(basis_a->nfunc) * basis_b->nfunc;
  vec_fill(out, 0.0, 3 * block * sets);
  PairWork w;
  pair_work_take(w, basis_a, basis_b, 3 * sets, 3, 1, 3 * sets);
  const double* A = centre_a;
  for (int32_t k = 0; k < count; ++k) {
    PrimitivePair& r = list[k];
    const RecordShape s = record_shape(r, basis_a, basis_b);
    layout_block_table(w.table, s.la_max, s.lb_max, 3 * sets);
    build_coefficients(w.tab, r, s, centre_a, centre_b, s.la_max + 1, s.lb_max);
    const double* Ex = w.tab[0];
    const double* Ey = w.tab[1];
    const double* Ez = w.tab[2];
    for (int lb = s.lb_lo; lb <= s.lb_max; ++lb)
      for (int la = s.la_lo; la <= s.la_max; ++la)
        project_cartesian_block(w.table[10 * lb + la], r.second_area, w.lists, s.n, la, lb, 1, 3, 1, sets, 1, 3,
                                w.inner, [&](double* h, int x, int y, int z, int i, int j, int kk, int m) {
                                  // the raised rows of the three axes
                                  double rx[48], ry[48], rz[48];
                                  for (int t = 0; t <= i + 1; ++t) rx[t] = Ex[x + kRowI + t] + A[0] * Ex[x + t];
                                  for (int t = 0; t <= j + 1; ++t) ry[t] = Ey[y + kRowI + t] + A[1] * Ey[y + t];
                                  for (int t = 0; t <= kk + 1; ++t) rz[t] = Ez[z + kRowI + t] + A[2] * Ez[z + t];
                                  prim_assemble_products(h, rx, Ey + y, Ez + z, w.map, i + 1, j, kk, m);
                                  prim_assemble_products(h + m, Ex + x, ry, Ez + z, w.map, i, j + 1, kk, m);
                                  prim_assemble_products(h + 2 * m, Ex + x, Ey + y, rz, w.map, i, j, kk + 1, m);
                                });
    scatter_record(w, s, basis_a, basis_b, out, 3 * sets);
  }
  mem_release(w.base);
  // 1/2 (B - A) x M, element by element
  const double d[3] = {centre_b[0] - centre_a[0], centre_b[1] - centre_a[1], centre_b[2] - centre_a[2]};
  for (int32_t t = 0; t < sets; ++t) {
    double* mx = out + 3 * t * block;
    double* my = mx + block;
    double* mz = my + block;
    for (int64_t e = 0; e < block; ++e) {
      const double x = mx[e], y = my[e], z = mz[e];
      mx[e] = 0.5 * (d[1] * z - d[2] * y);
      my[e] = 0.5 * (d[2] * x - d[0] * z);
      mz[e] = 0.5 * (d[0] * y - d[1] * x);
    }
  }
}

}  // namespace kelvane

// ---- nuclear magnetic moments: orbital moment and shielding ----------------
//
// One-dimensional factors of a Cartesian component pair (powers a on A, b on
// B) along one axis, as Hermite vectors: E the pair; S the pair times
// (q - A_q) + (q - B_q); G the electron-coordinate derivative of a vector
// (Lambda_t' = -Lambda_(t+1)); DA, DB the derivatives with respect to the
// centres; Q the pair, DA and DB times q (about the origin), from the raised
// powers: q (q - A)^a = (q - A)^(a+1) + A_q (q - A)^a, and d/dA commutes with
// a raise on B.

namespace kelvane {

namespace {

constexpr int kAxisLength = 48;

struct AxisFactors {
  int n;  // highest order of E
  double E[kAxisLength], S[kAxisLength], GE[kAxisLength], GS[kAxisLength];
  double DA[kAxisLength], DB[kAxisLength], DD[kAxisLength];
  double QE[kAxisLength], QDA[kAxisLength], QDB[kAxisLength];
};

// row: offset of the pair in the tables; a_q, b_q the centres on this axis.
void axis_factors(AxisFactors& f, const double* E, const double* dA, const double* dB, int row, int n, double a_q,
                  double b_q, bool shielding) {
  f.n = n;
  for (int t = 0; t <= n + 3; ++t) {
    f.E[t] = t <= n ? E[row + t] : 0.0;
    f.DA[t] = t <= n + 1 ? dA[row + t] : 0.0;
    f.DB[t] = t <= n + 1 ? dB[row + t] : 0.0;
  }
  if (!shielding) return;
  for (int t = 0; t <= n + 3; ++t) {
    f.S[t] = t <= n + 1 ? E[row + kRowI + t] + E[row + kRowJ + t] : 0.0;
    f.QE[t] = t <= n + 1 ? E[row + kRowI + t] + a_q * E[row + t] : 0.0;
    f.QDA[t] = t <= n + 2 ? dA[row + kRowJ + t] + b_q * dA[row + t] : 0.0;
    f.QDB[t] = t <= n + 2 ? dB[row + kRowI + t] + a_q * dB[row + t] : 0.0;
    f.DD[t] = f.DA[t] - f.DB[t];
  }
  f.GE[0] = f.GS[0] = 0.0;
  for (int t = 1; t <= n + 3; ++t) {
    f.GE[t] = -f.E[t - 1];
    f.GS[t] = -f.S[t - 1];
  }
}

// The product of three axis vectors with highest orders (i, j, k).
inline void product(double* out, const double* x, const double* y, const double* z, const int32_t* map, int i, int j,
                    int k, int m) {
  prim_assemble_products(out, x, y, z, map, i, j, k, m);
}

// out (+)= the product with the vectors of the axes in (x, y, z) order given
// per axis q as p[q] with raise r[q].
struct AxisChoice {
  const double* v[3];
  int raise[3];
};
inline void product_of(double* out, const AxisChoice& c, const AxisFactors* f, const int32_t* map, int m) {
  product(out, c.v[0], c.v[1], c.v[2], map, f[0].n + c.raise[0], f[1].n + c.raise[1], f[2].n + c.raise[2], m);
}

// P_j of the pair times the factor `mult` on axis q (mult: 0 none, 1 the
// origin moment q): (d/dA_(j+1) d/dB_(j+2) - d/dA_(j+2) d/dB_(j+1)) rho.
void moment_product(double* out, double* spare, const AxisFactors* f, int j, int q, const int32_t* map, int m) {
  const int k = (j + 1) % 3, l = (j + 2) % 3;
  for (int term = 0; term < 2; ++term) {
    const int a = term == 0 ? k : l, b = term == 0 ? l : k;  // d/dA on axis a, d/dB on axis b
    AxisChoice c;
    for (int x = 0; x < 3; ++x) {
      const bool times = q == x;
      if (x == a) {
        c.v[x] = times ? f[x].QDA : f[x].DA;
        c.raise[x] = times ? 2 : 1;
      } else if (x == b) {
        c.v[x] = times ? f[x].QDB : f[x].DB;
        c.raise[x] = times ? 2 : 1;
      } else {
        c.v[x] = times ? f[x].QE : f[x].E;
        c.raise[x] = times ? 1 : 0;
      }
    }
    product_of(term == 0 ? out : spare, c, f, map, m);
  }
  vec_axpy(out, spare, -1.0, m);
}

// Coefficient tables of the magnetic-moment kernels: E up to (la_max + r,
// lb_max + r) and d/dA, d/dB up to (la_max + r - 1, lb_max + r - 1).
void moment_tables(const PairWork& w, const PrimitivePair& r, const RecordShape& s, const double* A, const double* B,
                   int r_raise) {
  build_coefficients(w.tab, r, s, A, B, s.la_max + r_raise, s.lb_max + r_raise);
  for (int x = 0; x < 3; ++x) {
    prim_gauss_deriv_a1(w.tab[3 + x], w.tab[x], s.la_max + r_raise - 1, s.lb_max + r_raise - 1, s.alpha);
    prim_gauss_deriv_b1(w.tab[6 + x], w.tab[x], s.la_max + r_raise - 1, s.lb_max + r_raise - 1, s.beta);
  }
}

// The common outer kernel: per record the tables, then per (lb, la) the
// projection with `products` vectors per component pair from fill(h, f,
// spare, m) and the scatter into out (products blocks per set).
template <class Fill>
void magnetic_moment_blocks(PrimitivePair* list, const double* A, const double* B, const AtomBasis* basis_a,
                            const AtomBasis* basis_b, double* out, int32_t count, int32_t sets, int products,
                            int order, bool shielding, Fill&& fill) {
  vec_fill(out, 0.0, static_cast<int64_t>(basis_a->nfunc) * basis_b->nfunc * products * sets);
  PairWork w;
  pair_work_take(w, basis_a, basis_b, products * sets, 9, order, products * sets);
  for (int32_t k = 0; k < count; ++k) {
    PrimitivePair& r = list[k];
    const RecordShape s = record_shape(r, basis_a, basis_b);
    layout_block_table(w.table, s.la_max, s.lb_max, products * sets);
    moment_tables(w, r, s, A, B, shielding ? 2 : 1);
    for (int lb = s.lb_lo; lb <= s.lb_max; ++lb)
      for (int la = s.la_lo; la <= s.la_max; ++la)
        project_cartesian_block(
            w.table[10 * lb + la], r.second_area, w.lists, s.n, la, lb, 1, products, 1, sets, order, products,
            w.inner,
            [&](double* h, int x, int y, int z, int i, int j, int kk, int m) {
              AxisFactors f[3];
              const int rows[3] = {x, y, z}, orders[3] = {i, j, kk};
              for (int q = 0; q < 3; ++q)
                axis_factors(f[q], w.tab[q], w.tab[3 + q], w.tab[6 + q], rows[q], orders[q], A[q], B[q],
                             shielding);
              fill(h, f, h + products * m, w.map, m);
            },
            shielding ? 2 : 1);
    scatter_record(w, s, basis_a, basis_b, out, products * sets);
  }
  mem_release(w.base);
}

}  // namespace

void eri_pair_potential_orbital_moment(PrimitivePair* list, const double* centre_a, const double* centre_b,
                                       const AtomBasis* basis_a, const AtomBasis* basis_b, double* out,
                                       int32_t count, int32_t sets) {
  magnetic_moment_blocks(list, centre_a, centre_b, basis_a, basis_b, out, count, sets, 3, 2, false,
                         [&](double* h, const AxisFactors* f, double* spare, const int32_t* map, int m) {
                           for (int j = 0; j < 3; ++j) moment_product(h + j * m, spare, f, j, -1, map, m);
                         });
}

void eri_pair_potential_shielding(PrimitivePair* list, const double* centre_a, const double* centre_b,
                                  const AtomBasis* basis_a, const AtomBasis* basis_b, double* out, int32_t count,
                                  int32_t sets) {
  const double d[3] = {centre_b[0] - centre_a[0], centre_b[1] - centre_a[1], centre_b[2] - centre_a[2]};
  magnetic_moment_blocks(
      list, centre_a, centre_b, basis_a, basis_b, out, count, sets, 9, 3, true,
      [&](double* h, const AxisFactors* f, double* spare, const int32_t* map, int m) {
        double* t = spare;      // one product
        double* u = spare + m;  // the second term of a moment product
        auto out = [&](int i, int j) { return h + (3 * i + j) * m; };
        // the plain pair with one axis replaced: vector v on axis a (raise r)
        auto one_axis = [&](double* o, int a, const double* v, int raise) {
          AxisChoice c;
          for (int q = 0; q < 3; ++q) {
            c.v[q] = q == a ? v : f[q].E;
            c.raise[q] = q == a ? raise : 0;
          }
          product_of(o, c, f, map, m);
        };
        // gauge terms, origin midway: grad_i (S_j rho) - delta_ij sum_k grad_k (S_k rho);
        // the off-diagonal products start their outputs
        for (int i = 0; i < 3; ++i)
          for (int j = 0; j < 3; ++j) {
            if (i == j) continue;
            AxisChoice c;
            const int other = 3 - i - j;
            c.v[i] = f[i].GE, c.raise[i] = 1;
            c.v[j] = f[j].S, c.raise[j] = 1;
            c.v[other] = f[other].E, c.raise[other] = 0;
            product_of(out(i, j), c, f, map, m);
          }
        for (int i = 0; i < 3; ++i) vec_fill(out(i, i), 0.0, m);
        for (int k = 0; k < 3; ++k) {
          one_axis(t, k, f[k].GS, 2);
          for (int i = 0; i < 3; ++i)
            if (i != k) vec_axpy(out(i, i), t, -1.0, m);
        }
        // London terms: 2 [(B - A) x r]_i P_j rho, with r_q P_j rho formed once
        // for both components i it enters
        for (int q = 0; q < 3; ++q) {
          const double plus = 2.0 * d[(q + 2) % 3], minus = -2.0 * d[(q + 1) % 3];
          if (plus == 0.0 && minus == 0.0) continue;
          for (int j = 0; j < 3; ++j) {
            moment_product(t, u, f, j, q, map, m);
            if (plus != 0.0) vec_axpy(out((q + 1) % 3, j), t, plus, m);
            if (minus != 0.0) vec_axpy(out((q + 2) % 3, j), t, minus, m);
          }
        }
        // (B - A)_j D_i rho - delta_ij sum_k (B - A)_k D_k rho
        for (int i = 0; i < 3; ++i) {
          if (d[0] == 0.0 && d[1] == 0.0 && d[2] == 0.0) break;
          one_axis(t, i, f[i].DD, 1);
          for (int j = 0; j < 3; ++j) {
            if (d[j] != 0.0) vec_axpy(out(i, j), t, d[j], m);
            if (d[i] != 0.0) vec_axpy(out(j, j), t, -d[i], m);
          }
        }
        vec_scale(h, 0.25, 9 * static_cast<int64_t>(m));
      });
}

}  // namespace kelvane
