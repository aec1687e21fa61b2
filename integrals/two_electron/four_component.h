// Four-component (Dirac-Coulomb) electron-repulsion integrals over
// kinetically balanced two-component spinors.
//
// Spinors of a shell of angular momentum l: 4l + 2 two-component functions,
// the 2l of j = l - 1/2 first, then the 2l + 2 of j = l + 1/2, in the row
// order of the spinor coupling tables. Each has a large component (set 1 for
// j = l - 1/2, set 3 for j = l + 1/2 of the AtomBasis) and a small component
// (sigma.grad of the same functions, sets 2 and 4, each read with factor 1/2).
//
// Five products of a primitive pair (alpha on A, beta on B), the Hermite
// vectors of the four-component pair lists: 0 the product a b; 1 the scalar
// product grad_A a . grad_B b; 2, 3, 4 the z, x, y components of
// grad_A a x grad_B b. With (sigma.u)(sigma.v) = u.v + i sigma.(u x v) the
// small-component density of two spinors is product 1 times the spin overlap
// plus i times products 2-4 with the Pauli matrices, which is the spin-free
// and spin-dependent spinor transform of spinor_transform.h (R and Z, X, Y).
//
// Complex spinor-quartet block of shells (A, B | C, D): e = 2 sA sB sC sD
// complex values (sX = 4 lX + 2), value t of spinor quartet (sa sb | sc sd)
// at ((((sd sC + sc) sB + sb) sA + sa) 2 + t:
//   t = 0: (sa sb | sc sd) = int phi_sa^+ phi_sb (1/r12) phi_sc^+ phi_sd,
//   t = 1: (sb sa | sc sd),
// the conjugated spinor of each pair being the first (A, C). Every value is the
// Coulomb interaction of the two four-component pair densities (large-large
// plus small-small of each pair).
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;
struct PrimitivePair;

// Largest absolute coefficient of primitive `prim` over the shells of
// angular momentum l and the four coefficient sets (0 when there is none).
double eri_primitive_max_coefficient_spinor(const AtomBasis* basis, int prim, int l);

// Shell-pair list of (A, la) x (B, lb) for four-component lists: the pair
// screening of eri_shell_pair_primitives with the coefficient bounds of
// eri_primitive_max_coefficient_spinor. extra order 2 and 5 sets for the
// integral lists, 3 and 35 for the gradient lists.
void eri_shell_pair_primitives_spinor(PrimitivePair** list, int32_t* count, const AtomBasis* basis_a,
                                      const AtomBasis* basis_b, const double* centre_a, const double* centre_b,
                                      int32_t la, int32_t lb, int32_t extra_order, int32_t sets, double threshold);

// Fill of a four-component shell-pair list: per component pair (B outer, A
// inner) the five products (vector order la + lb + 2, 5 sets) or, for the
// derivative form, the five products and their 30 centre derivatives
// (order la + lb + 3, 35 sets: 5 + 6 b + s the derivative of product b with
// respect to A_x, A_y, A_z, B_x, B_y, B_z). Each entry's block is divided by
// mA mB S and K multiplied by it (mA, mB over the four sets, S the
// self-Coulomb bound of all vectors).
void eri_shell_pair_hermite_four_component(PrimitivePair* list, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                           const double* centre_a, const double* centre_b, int32_t count,
                                           int32_t la, int32_t lb);
void eri_shell_pair_hermite_deriv_four_component(PrimitivePair* list, const AtomBasis* basis_a,
                                                 const AtomBasis* basis_b, const double* centre_a,
                                                 const double* centre_b, int32_t count, int32_t la, int32_t lb);

// The 25 real blocks of one primitive quartet (h g doubles each, element
// kc h + bc): block 5 k + b the interaction of bra product b with ket product
// k. Returns 1 when screened (nothing written), else 0.
int eri_primitive_quartet_five_products(double* out, const PrimitivePair* bra, const PrimitivePair* ket, int32_t h,
                                        int32_t g, double threshold);
// Gradient lists (35 vectors per set): out[0..5] += sum of the 25 density
// blocks times the derivatives with respect to the bra centres (A then B),
// out[6..11] the same for the ket centres (C then D). Returns 1 when screened.
int eri_primitive_quartet_deriv_five_products(double* out, const double* density, const PrimitivePair* bra,
                                              const PrimitivePair* ket, int32_t h, int32_t g, double threshold);

// Couples sixteen real blocks ((2la+1)(2lb+1) x (2lc+1)(2ld+1) doubles, element
// kc h + bc) in four groups (the ket's scalar, z, x, y parts), four per group
// (the bra's scalar, z, x, y parts), into the complex spinor-quartet block out
// (overwritten). A null second block of a group: the bra's scalar part only; a
// null first block of group 1 (blocks[4]): the ket's scalar part only.
void eri_spinor_quartet_couple(double* out, const double* const* blocks, int32_t la, int32_t lb, int32_t lc,
                               int32_t ld);
// The adjoint: the real blocks r (present as for the coupling) such that
// sum r . x = Re sum conj(in) couple(x) for all x (overwritten).
void eri_spinor_quartet_decouple(const double* in, double* const* blocks, int32_t la, int32_t lb, int32_t lc,
                                 int32_t ld);

// out[q] += c(A spinor of q) c(B spinor of q) in[q] over a spinor-quartet
// block; c is the first (j = l - 1/2) or the second (j = l + 1/2) value.
void eri_spinor_pair_scale_bra(double* out, const double* in, double ca_minus, double ca_plus, double cb_minus,
                               double cb_plus, int32_t la, int32_t lb, int32_t lc, int32_t ld);
// The same with the spinors of C and D.
void eri_spinor_pair_scale_ket(double* out, const double* in, double cc_minus, double cc_plus, double cd_minus,
                               double cd_plus, int32_t la, int32_t lb, int32_t lc, int32_t ld);

// The four component blocks of one primitive quartet (spinor-quartet
// blocks, overwritten): large-large, small-large (small bra), large-small,
// small-small, without contraction coefficients. 1 when screened.
int eri_primitive_quartet_four_component(double* ll, double* sl, double* ls, double* ss, const PrimitivePair* bra,
                                         const PrimitivePair* ket, int32_t la, int32_t lb, int32_t lc, int32_t ld,
                                         double threshold);
// Gradient of a primitive quartet: out[0..11] (A x, y, z, B, C, D) +=
// derivatives of Re sum conj(d) I over the four component blocks.
void eri_primitive_quartet_deriv_four_component(double* out, const double* dll, const double* dsl, const double* dls,
                                                const double* dss, const PrimitivePair* bra,
                                                const PrimitivePair* ket, int32_t la, int32_t lb, int32_t lc,
                                                int32_t ld, double threshold);

// Contracted spinor integrals of the shell-block quartet (A la, B lb | C lc,
// D ld) from four-component lists (bra: A first, ket: C first): out
// (cleared first) holds nA nB nC nD spinor-quartet blocks, block
// ((fd nC + fc) nB + fb) nA + fa for the contracted shells fX of lX on X.
void eri_shell_quartet_four_component(double* out, const PrimitivePair* bra, const PrimitivePair* ket,
                                      const AtomBasis* basis_a, const AtomBasis* basis_b, const AtomBasis* basis_c,
                                      const AtomBasis* basis_d, int32_t bra_count, int32_t ket_count, int32_t la,
                                      int32_t lb, int32_t lc, int32_t ld, double threshold);
// Gradient (four-component gradient lists): out[0..11] (A x, y, z, then B, C,
// D) += the derivatives of Re sum conj(density) I, density in the layout of
// the contracted integrals.
void eri_shell_quartet_deriv_four_component(const double* density, double* out, const PrimitivePair* bra,
                                            const PrimitivePair* ket, const AtomBasis* basis_a,
                                            const AtomBasis* basis_b, const AtomBasis* basis_c,
                                            const AtomBasis* basis_d, int32_t bra_count, int32_t ket_count,
                                            int32_t la, int32_t lb, int32_t lc, int32_t ld, double threshold);

// ---- three-centre spinor integrals --------------------------------------------
// Fitting list of eri_fit_shell_list / eri_fit_shell_hermite with a
// four-component shell-pair list (A la, B lb, five products). A complex
// spinor block of one fitting shell holds (4la+2)(4lb+2)(2lP+1) complex
// numbers, value ((sb (4la+2) + sa)(2lP+1) + i) the integral
// (P_i | sa sb) = int chi_P(1) r12^-1 phi_sa^+(2) phi_sb(2) (the spinor of A
// conjugated), real part then imaginary part.

// The five real blocks of one fitting record with one five-product pair
// record: block v (v = 0 the product, 1 grad_A . grad_B, 2, 3, 4 the z, x, y
// components of grad_A x grad_B) at v o, o = fitting x pair components,
// element j (2lP+1) + i as eri_three_centre_primitive_block. 1 when screened.
int eri_three_centre_primitive_block_four_component(double* blocks, const PrimitivePair* fit,
                                                    const PrimitivePair* pair, int32_t fit_components,
                                                    int32_t pair_components, double threshold);
// The large (product) and small (spin-free and spin-dependent parts of the
// small-component density) complex spinor blocks of one record pair, without
// contraction coefficients. 1 when screened (nothing written).
int eri_three_centre_primitive_spinor(double* large, double* small, const PrimitivePair* fit,
                                      const PrimitivePair* pair, int32_t lP, int32_t la, int32_t lb,
                                      double threshold);
// out += (a' < 2la ? a1 : a3)(b' < 2lb ? b1 : b3) in over a complex spinor
// block (the first 2l spinors of a shell have j = l - 1/2).
void eri_spinor_block_accumulate(double* out, const double* in, double a1, double a3, double b1, double b3,
                                 int32_t lP, int32_t la, int32_t lb);
// Contracted: out (cleared first) holds per shell triple (kB, kA, kP) a
// spinor block at ((kB nA + kA) nP + kP), each the sum over record pairs of
// c_P (large with the set-1/set-3 coefficients + small with half the
// set-2/set-4 ones).
void eri_three_centre_shell_triple_spinor(double* out, const PrimitivePair* fit_list, const PrimitivePair* pair_list,
                                          const AtomBasis* fit, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                          int32_t fit_count, int32_t pair_count, int32_t lP, int32_t la, int32_t lb,
                                          double threshold);

// ---- scalar-relativistic (kinetically balanced, spin-free) quartets --------
// Lists (built with eri_shell_pair_primitives_spinor): two products per
// component pair, 0 the product a b and 1 grad_A a . grad_B b (extra order 2,
// 2 sets), or with their centre derivatives (extra order 3, 14 sets: 2 + 6 b
// + d the derivative of product b by A_x, A_y, A_z, B_x, B_y, B_z).
void eri_shell_pair_hermite_dirac(PrimitivePair* list, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                  const double* centre_a, const double* centre_b, int32_t count, int32_t la,
                                  int32_t lb);
void eri_shell_pair_hermite_deriv_dirac(PrimitivePair* list, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                        const double* centre_a, const double* centre_b, int32_t count, int32_t la,
                                        int32_t lb);
// The four blocks (h g doubles, element kc h + bc) of one primitive quartet:
// large-large, small (bra) - large, large - small, small-small. 1 when screened.
int eri_primitive_quartet_dirac(double* ll, double* sl, double* ls, double* ss, const PrimitivePair* bra,
                                const PrimitivePair* ket, int32_t h, int32_t g, double threshold);
// out[0..11] += the centre derivatives of the four blocks contracted with the
// four density blocks (gradient lists).
void eri_primitive_quartet_deriv_dirac(double* out, const double* dll, const double* dsl, const double* dls,
                                       const double* dss, const PrimitivePair* bra, const PrimitivePair* ket,
                                       int32_t h, int32_t g, double threshold);
// Contracted integrals in the layout of eri_shell_quartet (cleared first):
// each the sum over primitive quartets of (x E_L + x' E_S | y G_L + y' G_S),
// x = cA cB with the ordinary coefficients, x' = c'A c'B / 4 with the
// small-component ones (set 2), y, y' likewise for the ket.
void eri_shell_quartet_dirac(double* out, const PrimitivePair* bra, const PrimitivePair* ket,
                             const AtomBasis* basis_a, const AtomBasis* basis_b, const AtomBasis* basis_c,
                             const AtomBasis* basis_d, int32_t bra_count, int32_t ket_count, int32_t la, int32_t lb,
                             int32_t lc, int32_t ld, double threshold);
// out[0..11] (A x, y, z, then B, C, D) += the derivatives of sum density x
// integral, density in the layout of eri_shell_quartet_dirac (gradient lists).
void eri_shell_quartet_deriv_dirac(const double* density, double* out, const PrimitivePair* bra,
                                   const PrimitivePair* ket, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                   const AtomBasis* basis_c, const AtomBasis* basis_d, int32_t bra_count,
                                   int32_t ket_count, int32_t la, int32_t lb, int32_t lc, int32_t ld,
                                   double threshold);

// Every list of an atom-shell-pair table (eri_atom_shell_pair_primitives with
// extra order 2 and 2 sets) filled with the two products.
void eri_atom_shell_pair_hermite_dirac(PrimitivePair** table, const int32_t* counts, const AtomBasis* basis_a,
                                       const AtomBasis* basis_b, const double* centre_a, const double* centre_b);
// Three-centre blocks of one fitting record with one two-product pair record:
// large (product 0) and small (product 1) blocks, element j (2lP+1) + i as
// eri_three_centre_primitive_block. 1 when screened.
int eri_three_centre_primitive_block_dirac(double* large, double* small, const PrimitivePair* fit,
                                           const PrimitivePair* pair, int32_t fit_components,
                                           int32_t pair_components, double threshold);
// The scalar-relativistic (P|ab) of eri_three_centre_shell_triple's layout:
// cA cB (P|a b) + c'A c'B / 4 (P| grad a . grad b) with the ordinary and the
// small-component (set 2) coefficients.
void eri_three_centre_shell_triple_dirac(double* out, const PrimitivePair* fit_list, const PrimitivePair* pair_list,
                                         const AtomBasis* fit, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                         int32_t fit_count, int32_t pair_count, int32_t lP, int32_t la, int32_t lb,
                                         double threshold);

// Every list of an atom-shell-pair table (extra order 3, 14 sets) filled with
// the two products and their centre derivatives.
void eri_atom_shell_pair_hermite_deriv_dirac(PrimitivePair** table, const int32_t* counts, const AtomBasis* basis_a,
                                             const AtomBasis* basis_b, const double* centre_a,
                                             const double* centre_b);
// accumulator[0..5] (A x, y, z, B x, y, z of the pair's centres) += the
// derivatives of sum W (P|ab) with the scalar-relativistic integrals of
// eri_three_centre_shell_triple_dirac, W in its layout (derivative lists).
void eri_three_centre_shell_triple_deriv_dirac(const double* weights, double* accumulator,
                                               const PrimitivePair* fit_list, const PrimitivePair* pair_list,
                                               const AtomBasis* fit, const AtomBasis* basis_a,
                                               const AtomBasis* basis_b, int32_t fit_count, int32_t pair_count,
                                               int32_t lP, int32_t la, int32_t lb, double threshold);

// Seven blocks (integral, derivatives by A x, y, z and B x, y, z) per shell
// triple of the scalar-relativistic integrals of
// eri_three_centre_shell_triple_dirac, blocks of 7 o in the order of
// eri_three_centre_shell_triple_with_deriv (derivative lists; output cleared).
void eri_three_centre_shell_triple_with_deriv_dirac(double* out, const PrimitivePair* fit_list,
                                                   const PrimitivePair* pair_list, const AtomBasis* fit,
                                                   const AtomBasis* basis_a, const AtomBasis* basis_b,
                                                   int32_t fit_count, int32_t pair_count, int32_t lP, int32_t la,
                                                   int32_t lb, double threshold);

// Complex values of one spinor-quartet block.
inline int64_t eri_spinor_quartet_values(int32_t la, int32_t lb, int32_t lc, int32_t ld) {
  return int64_t{2} * (4 * la + 2) * (4 * lb + 2) * (4 * lc + 2) * (4 * ld + 2);
}

}  // namespace kelvane
