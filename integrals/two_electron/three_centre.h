// Three-centre shell-triple integrals (P|ab) of one fitting shell group and
// one orbital shell-pair group, their first derivatives with respect to the
// orbital centres, and the fitting metric (P|Q) of two fitting shell groups.
//
// Lists: fitting shell lists of eri_fit_shell_list / eri_fit_shell_hermite
// (record: exponent, prefactor K_f, centre C, order L_f, primitive_a, 2lP+1
// Hermite vectors) and orbital shell-pair lists of eri_shell_pair_primitives
// with eri_shell_pair_hermite (V = 1 vector per component pair) or
// eri_shell_pair_hermite_deriv (V = 7: product, then d/dA_x,y,z, d/dB_x,y,z);
// vector v of component pair j (B component outer, A inner) at (V j + v) n(L_P).
//
// Screening per record pair: skipped when threshold >= |sqrt(E) K_P K_f /
// (2 pi^(5/2))|, E = p alpha / (p + alpha). The fitting records' vectors are
// sign-changed during a gather and restored.
//
// o = (2la+1)(2lb+1)(2lP+1); a primitive block holds pair component j and
// fitting component i at j (2lP+1) + i. Shell-triple output: block (kB, kA,
// kP) of the shells of lb on B, la on A and lP on the fitting atom at
// ((kB n_la + kA) n_lP + kP) o.
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;
struct PrimitivePair;

// Helpers shared by the three-centre, fitting and point kernels.
// Scratch of one Hermite Coulomb evaluation: 41 Boys values, then the R table.
constexpr int64_t kEriBoysAndTable = 41 + 68921;
// The Hermite index list of the Cartesian tables (t + 41 u + 1681 v per component).
const int32_t* eri_hermite_index_list();
// Shells of angular momentum l of an atom: first shell and number (0 when none).
void eri_shell_group(const AtomBasis* basis, int l, int* first, int* count);
// Set-1 coefficients of primitive `prim` from shell `first` on.
const double* eri_shell_coefficients(const AtomBasis* basis, int prim, int first);

// One record pair: returns 1 when screened (block untouched), else 0.
int eri_three_centre_primitive_block(double* block, const PrimitivePair* fit, const PrimitivePair* pair,
                                     int32_t fit_components, int32_t pair_components, double threshold);

// Contracted (P|ab) over all shells of lP, la, lb (output cleared first).
void eri_three_centre_shell_triple(double* out, const PrimitivePair* fit_list, const PrimitivePair* pair_list,
                                   const AtomBasis* fit, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                   int32_t fit_count, int32_t pair_count, int32_t lP, int32_t la, int32_t lb,
                                   double threshold);

// Fitting metric of one record pair (no screening): d = 0, 1, 2 gives n(d) =
// 1, 4, 10 components (value; x, y, z; xx, xy, yy, xz, yz, zz) of the
// derivatives with respect to the first record's centre, block[(c n2 + k) n1
// + i] for second component k and first component i. omega2 > 0 selects
// erfc(omega r)/r.
void eri_fit_metric_primitive_block(double* block, const PrimitivePair* first, const PrimitivePair* second,
                                    double omega2, int32_t d, int32_t first_components, int32_t second_components);

// (P|Q) of all shells of lA on the first atom and lB on the second (output
// cleared first): block (kB, kA) of g = n(d)(2lB+1)(2lA+1) values at
// (kB n_lA + kA) g, inside (c (2lB+1) + mB)(2lA+1) + mA.
void eri_fit_metric_shell_pair(double* out, const PrimitivePair* first_list, const PrimitivePair* second_list,
                               const AtomBasis* first, const AtomBasis* second, double omega2, int32_t first_count,
                               int32_t second_count, int32_t d, int32_t lA, int32_t lB);

// Derivatives (pair lists with 7 vectors per component pair). The
// accumulator (six doubles: dE/dA_x,y,z, dE/dB_x,y,z) is added to.
int eri_three_centre_primitive_deriv(const double* weights, double* accumulator, const PrimitivePair* fit,
                                     const PrimitivePair* pair, int32_t fit_components, int32_t pair_components,
                                     double threshold);
// block[c o + j (2lP+1) + i], c = 0 the integral, 1 .. 6 its derivatives.
int eri_three_centre_primitive_with_deriv(double* block, const PrimitivePair* fit, const PrimitivePair* pair,
                                          int32_t fit_components, int32_t pair_components, double threshold);

// accumulator += derivatives of E = sum W (P|ab), W in the output layout of
// eri_three_centre_shell_triple.
void eri_three_centre_shell_triple_deriv(const double* weights, double* accumulator, const PrimitivePair* fit_list,
                                         const PrimitivePair* pair_list, const AtomBasis* fit,
                                         const AtomBasis* basis_a, const AtomBasis* basis_b, int32_t fit_count,
                                         int32_t pair_count, int32_t lP, int32_t la, int32_t lb, double threshold);

// Seven blocks (integral, six derivatives) per shell triple, blocks of 7 o in
// the order of eri_three_centre_shell_triple (output cleared first).
void eri_three_centre_shell_triple_with_deriv(double* out, const PrimitivePair* fit_list,
                                              const PrimitivePair* pair_list, const AtomBasis* fit,
                                              const AtomBasis* basis_a, const AtomBasis* basis_b,
                                              int32_t fit_count, int32_t pair_count, int32_t lP, int32_t la,
                                              int32_t lb, double threshold);

}  // namespace kelvane
