// Assembly of three-dimensional Hermite expansion coefficients of one pair of
// Cartesian components from one-dimensional rows: E(t,u,v) = Ex(t) Ey(u) Ez(v)
// and the same products for the derivatives of the pair with respect to the
// two centres A (first function) and B (second function).
//
// Common conventions:
//  - Every one-dimensional vector is read at stride 1; entry t belongs to the
//    Hermite function of order t. A set is three vectors (x, y, z) passed as
//    consecutive arguments. Rows (i, j) of a HermiteCoeffTable or of its
//    centre-derivative tables are suitable: they carry four explicit zeros
//    past the end of the expansion, which covers every raise here.
//  - map is the component map of eri_cartesian_tables (23^3 entries,
//    nx + 23 ny + 529 nz); triple (t,u,v) lands at out[k*size + map[...]].
//  - imax, jmax, kmax are the highest Hermite orders of the base product on
//    x, y, z. A member with raise r visits t <= imax+r, u <= jmax+r,
//    v <= kmax+r with t+u+v <= imax+jmax+kmax+r. size is the block length,
//    at least (L+1)(L+2)(L+3)/6 with L = imax+jmax+kmax+r.
//  - The output (blocks * size doubles) is cleared first; slots of triples
//    outside the range stay 0.
// Nothing is validated: extents plus raise must stay within 22.
#pragma once

#include <cstdint>

namespace kelvane {

// One block, raise 0: out[map[t,u,v]] = x[t] y[u] z[v] over the whole box
// t <= imax, u <= jmax, v <= kmax.
void prim_assemble_products(double* out, const double* x, const double* y, const double* z,
                            const int32_t* map, int imax, int jmax, int kmax, int size);

// Six blocks, raise 1: derivatives of the product with respect to
// A_x, A_y, A_z, B_x, B_y, B_z (block 0 = A_x b_y b_z, ...).
void prim_assemble_products_grad(double* out,
                                 const double* base_x, const double* base_y, const double* base_z,
                                 const double* a_x, const double* a_y, const double* a_z,
                                 const double* b_x, const double* b_y, const double* b_z,
                                 const int32_t* map, int imax, int jmax, int kmax, int size);

// 21 blocks, raise 2: second derivatives of the product, in the order
//   0..5   (Ax,Ax) (Ax,Ay) (Ay,Ay) (Ax,Az) (Ay,Az) (Az,Az)
//   6..11  (Bx,Bx) (Bx,By) (By,By) (Bx,Bz) (By,Bz) (Bz,Bz)
//   12..20 (Ax,Bx) (Ay,Bx) (Az,Bx) (Ax,By) (Ay,By) (Az,By) (Ax,Bz) (Ay,Bz) (Az,Bz)
// Note the argument order: AA, then BB, then AB.
void prim_assemble_products_hess(double* out,
                                 const double* base_x, const double* base_y, const double* base_z,
                                 const double* a_x, const double* a_y, const double* a_z,
                                 const double* b_x, const double* b_y, const double* b_z,
                                 const double* aa_x, const double* aa_y, const double* aa_z,
                                 const double* bb_x, const double* bb_y, const double* bb_z,
                                 const double* ab_x, const double* ab_y, const double* ab_z,
                                 const int32_t* map, int imax, int jmax, int kmax, int size);

// The gradient-product members (note: extents before the map, AB before BB).
// Five quantities per Cartesian pair:
//   Q0 = b_x b_y b_z, Q1 = AB_x b_y b_z + b_x AB_y b_z + b_x b_y AB_z,
//   Q2 = (A_x B_y - B_x A_y) b_z, Q3 = b_x (A_y B_z - B_y A_z),
//   Q4 = b_y (B_x A_z - A_x B_z),
// with the A, B, AB sets the expansion of grad chi_a . grad chi_b (Q1) and of
// the z, x, y components of grad chi_a x grad chi_b (Q2, Q3, Q4).
// Five blocks Q0 .. Q4, raise 2. With a_x null only Q0 and Q1 are formed (two
// blocks) and no A or B vector is read.
void prim_assemble_products_angmom(double* out, const double* base_x, const double* base_y, const double* base_z,
                                   const double* a_x, const double* a_y, const double* a_z, const double* b_x,
                                   const double* b_y, const double* b_z, const double* ab_x, const double* ab_y,
                                   const double* ab_z, int imax, int jmax, int kmax, const int32_t* map, int size);
// 30 blocks, raise 3: block 6 q + d the derivative of Q_q with respect to
// A_x, A_y, A_z, B_x, B_y, B_z. With aa_x null only blocks 0 .. 11 (Q0, Q1)
// are formed, no AA or BB vector is read, and blocks 12 .. 29 are zero.
void prim_assemble_products_angmom_grad(double* out, const double* base_x, const double* base_y,
                                        const double* base_z, const double* a_x, const double* a_y, const double* a_z,
                                        const double* b_x, const double* b_y, const double* b_z, const double* aa_x,
                                        const double* aa_y, const double* aa_z, const double* ab_x,
                                        const double* ab_y, const double* ab_z, const double* bb_x,
                                        const double* bb_y, const double* bb_z, const double* aab_x,
                                        const double* aab_y, const double* aab_z, const double* abb_x,
                                        const double* abb_y, const double* abb_z, int imax, int jmax, int kmax,
                                        const int32_t* map, int size);
// 42 blocks, raise 4: the 21 second derivatives of Q0 (in the order of
// prim_assemble_products_hess), then those of Q1.
void prim_assemble_products_angmom_hess(double* out, const double* base_x, const double* base_y,
                                        const double* base_z, const double* a_x, const double* a_y, const double* a_z,
                                        const double* b_x, const double* b_y, const double* b_z, const double* aa_x,
                                        const double* aa_y, const double* aa_z, const double* ab_x,
                                        const double* ab_y, const double* ab_z, const double* bb_x,
                                        const double* bb_y, const double* bb_z, const double* aab_x,
                                        const double* aab_y, const double* aab_z, const double* abb_x,
                                        const double* abb_y, const double* abb_z, const double* aaab_x,
                                        const double* aaab_y, const double* aaab_z, const double* aabb_x,
                                        const double* aabb_y, const double* aabb_z, const double* abbb_x,
                                        const double* abbb_y, const double* abbb_z, int imax, int jmax, int kmax,
                                        const int32_t* map, int size);

// ---- the magnetic members (centres C, D: three doubles each; the callers
// pass the first centre as C and the second as D) ----------------------------

// Three blocks, raise 1: with R = D - C and w = C b + raised-a per axis (the
// coordinate about the origin times the product), the x, y, z components of
// (D - C) x r times the product:
//   block 0 = b_x (R_y b_y w_z - R_z w_y b_z), and cyclically.
void prim_assemble_products_cross_moment(double* out, const double* base_x, const double* base_y,
                                         const double* base_z, const double* raised_a_x, const double* raised_a_y,
                                         const double* raised_a_z, const int32_t* map, const double* C,
                                         const double* D, int imax, int jmax, int kmax, int size);
// Three blocks, raise 2: the x, y, z components of the cross product of the
// A and B sets, block 0 = b_x (A_y B_z - B_y A_z), and cyclically (with
// the derivative sets: (d/dA x d/dB) of the product).
void prim_assemble_products_cross(double* out, const double* base_x, const double* base_y, const double* base_z,
                                  const double* a_x, const double* a_y, const double* a_z, const double* b_x,
                                  const double* b_y, const double* b_z, const int32_t* map, int imax, int jmax,
                                  int kmax, int size);
// Nine blocks (3 m + n), raise 3: a quarter of the tensor
//   T_mn = grad_m((r_A + r_B)_n rho) - delta_mn sum_k grad_k((r_A + r_B)_k rho)
//        + 2 [(D - C) x r]_m (d/dA x d/dB)_n rho + (D - C)_n D_m rho
//        - delta_mn sum_k (D - C)_k D_k rho
// of the product rho, grad = -(d/dA + d/dB), D_m = d/dA_m - d/dB_m, from
// the sets base, A, B, raised-a, raised-b and the A- and B-derivatives of the
// raised sets.
void prim_assemble_products_tensor(double* out, const double* base_x, const double* base_y, const double* base_z,
                                   const double* a_x, const double* a_y, const double* a_z, const double* b_x,
                                   const double* b_y, const double* b_z, const double* raised_a_x,
                                   const double* raised_a_y, const double* raised_a_z, const double* raised_b_x,
                                   const double* raised_b_y, const double* raised_b_z, const double* a_raised_a_x,
                                   const double* a_raised_a_y, const double* a_raised_a_z,
                                   const double* a_raised_b_x, const double* a_raised_b_y,
                                   const double* a_raised_b_z, const double* b_raised_a_x,
                                   const double* b_raised_a_y, const double* b_raised_a_z,
                                   const double* b_raised_b_x, const double* b_raised_b_y,
                                   const double* b_raised_b_z, const int32_t* map, const double* C, const double* D,
                                   int imax, int jmax, int kmax, int size);

}  // namespace kelvane
