// Kernels of the polarisable MM model: radial pair functions, Legendre angle
// terms with radial factors, damped multipole interaction blocks in real
// solid harmonics, and the small site routines around the electrostatics
// (polarisabilities, dipole sums, the charge/multipole print).
//
// Pair kernels write an MmPairBlock (double[10]) for d = A - B, r = |d|:
// [0] E(r), [1..3] dE/dA = (E'/r) d, [4..9] d2E/dA2 packed (xx, yx, yy, zx,
// zy, zz) = C d d^T + D I with D = E'/r, C = (E'' - D)/r^2. The blocks for B
// follow by sign. `order` 0 writes [0], 1 writes [0..3], 2 writes [0..9];
// nothing beyond the order is touched. The *_add kernels add into the block,
// all others store. Callers never pass coincident atoms.
//
// Angle kernels write an MmAngleBlock (double[28]) for the angle at C between
// A and B: [0] value, [1..3] d/dA, [4..6] d/dB, [7..12] d2/dA2 packed,
// [13..21] d2/(dB dA) row-major (rows B x, y, z; columns A x, y, z),
// [22..27] d2/dB2 packed. Derivatives in C follow by translation invariance.
#pragma once

#include <cstdint>

namespace kelvane {

struct MmData;

// Kinds of parameter rows of MmData, in record order.
enum MmRowKind : int32_t {
  kMmRowEa = 0, kMmRowFa, kMmRowQa, kMmRowPa, kMmRowEb, kMmRowQb, kMmRowSb, kMmRowUb, kMmRowPb,
  kMmRowVb, kMmRowQcb, kMmRowCb, kMmRowEc, kMmRowQc, kMmRowUc, kMmRowUsc, kMmRowEz,
};
// The row of a one-atom kind for a class (group), or null when the class has
// none; the double columns of a row, and its integer columns after them.
const double* mm_class_row(const MmData* mmdata, int32_t kind, int32_t group);
const int32_t* mm_row_integers(const MmData* mmdata, int32_t kind, const double* row);

constexpr int32_t kMmPairBlock = 10;
constexpr int32_t kMmAngleBlock = 28;

// ------------------------------------------------------------ pair kernels
// e0 + k (r - r0)^2 / r.
void mm_kernel_harmonic_over_r(double* out, const double* A, const double* B, double e0, double k,
                               double r0, int32_t order);
// Adds (c0 + c1 x + c2 x^2) Ec(x; s rc), x = s r; nothing for r > rc.
void mm_kernel_poly_exp_add(double* out, const double* A, const double* B, const double* c, double s,
                            double rc, int32_t order);
// Adds w Ec(s r; s rc); nothing for r > rc.
void mm_kernel_exp_add(double* out, const double* A, const double* B, double w, double s, double rc,
                       int32_t order);
// a s T + (1 - T)/r (full != 0) or a s T - T/r, T = Ec(s r; s rc) for r < rc, else 0.
void mm_kernel_shielded_coulomb(double* out, const double* A, const double* B, double a, double s,
                                double rc, int32_t full, int32_t order);
// 1/r.
void mm_kernel_coulomb(double* out, const double* A, const double* B, int32_t order);
// F/r^6 (full != 0) or (F - 1)/r^6, F the damping function of order n at s r
// cut off at s rc for r < rc, else 1.
void mm_kernel_damped_dispersion(double* out, const double* A, const double* B, double s, double rc,
                                 int32_t n, int32_t full, int32_t order);
// 1/r^6.
void mm_kernel_inverse_r6(double* out, const double* A, const double* B, int32_t order);
// (c0 + c1 (r - r0)) P(r), P = mm_radial_peak(r; a, r0, rc).
void mm_kernel_radial_linear(double* out, const double* A, const double* B, double c0, double c1,
                             double a, double r0, double rc, int32_t order);
// w T/(1 + T), T = Ec(s (r - r0); s (rc - r0)).
void mm_kernel_fermi_switch(double* out, const double* A, const double* B, double w, double s,
                            double r0, double rc, int32_t order);
// 1 - exp(-T), T as for the Fermi switch; w has no effect.
void mm_kernel_double_exp_switch(double* out, const double* A, const double* B, double w, double s,
                                 double r0, double rc, int32_t order);

// out[0..order] = P, P', P'' of the radial peak (x/r0)^(a r0) Ec(a (x - r0);
// a (rc - r0)); a <= 0 gives 1 everywhere, otherwise x > rc gives 0.
void mm_radial_peak(double* out, double x, double a, double r0, double rc, int32_t order);

// ----------------------------------------------------------- angle kernels
// c0 + c1 P1(cos) + c2 P2(cos) + c3 P3(cos).
void mm_kernel_angle_legendre(double* out, const double* A, const double* B, const double* C,
                              const double* c, int32_t order);
// F1(r1) F2(r2) L(cos): F from mm_radial_peak_powers when the kind is 2, else 1.
void mm_kernel_angle_radial(double* out, const double* A, const double* B, const double* C,
                            const double* c, double a1, double a2, double r01, double r02, double rc1,
                            double rc2, int32_t kind1, int32_t kind2, int32_t order);
// out1 = F1 F2 L_c(cos), out2 = tanh(t (r1 - r2)) F1 F2 L_c2(cos).
void mm_kernel_angle_pair(double* out1, double* out2, const double* A, const double* B,
                          const double* C, const double* c, const double* c2, double t, double a1,
                          double a2, double r01, double r02, double rc1, double rc2, int32_t order);
// RadialPowers (double[12]): R_k = F(x)/x^k, k = 0..3, then R_k', then R_k''.
// F the radial peak for a > 0, 1 otherwise; everything 0 for x > rc.
void mm_radial_peak_powers(double* out, double x, double a, double r0, double rc, int32_t order);
// R_k = 1/x^k with derivatives.
void mm_inverse_powers(double* out, double x, int32_t order);

// -------------------------------------------------- damped multipole blocks
// Damping factor block (MmPairBlock layout) of kind 1 (damping of order 2n
// cut off at rc), -1 (the same minus 1), 2, 3 (peaked short-range shapes
// times r^(n+1)) or any other (r^(n+1)).
void mm_damping_factor(double* out, const double* d, double a, double r0, double rc, int32_t kind,
                       int32_t n, int32_t order);
// The 1, 4 or 10 interaction blocks of degrees l1 (A), l2 (B) for d = A - B,
// multiplied by the damping factor of n = l1 + l2 unless kind is 0.
void mm_damped_multipole_interaction(double* out, const double* A, const double* B, double a,
                                     double r0, double rc, int32_t kind, int32_t l1, int32_t l2,
                                     int32_t order);
// Degrees 1..lmax at A against a charge at B, scaled by scales[l-1] when given,
// gathered into 1, 4 or 10 vectors of (lmax+1)^2 - 1 values.
void mm_multipole_charge_blocks(double* out, const double* A, const double* B, const double* scales,
                                double a, double r0, double rc, int32_t kind, int32_t lmax,
                                int32_t order);
// The same with r0 = 0, no scales and the exponent of degree l the harmonic
// mean of exponents[l-1] and a (0 when exponents is null or both are 0).
void mm_multipole_charge_blocks_mean(double* out, const double* A, const double* B,
                                     const double* exponents, double a, double rc, int32_t kind,
                                     int32_t lmax, int32_t order);
// Degrees 1..lA at A against 1..lB at B: 1, 4 or 10 matrices of
// ((lB+1)^2 - 1) rows (B components) by ((lA+1)^2 - 1) columns (A components).
void mm_multipole_pair_blocks(double* out, const double* A, const double* B, const double* exponentsA,
                              const double* exponentsB, double rc, int32_t kind, int32_t lA,
                              int32_t lB, int32_t order);
// Harmonic mean 2 x y/(x + y) of two damping exponents, 0 when x + y is 0.
double mm_mean_exponent(double x, double y);

// ----------------------------------------------------------- site routines
// Number of gathered multipole components of degrees 1..L (0 for L <= 0).
inline int32_t mm_multipole_components(int32_t L) { return L > 0 ? (L + 1) * (L + 1) - 1 : 0; }

// radii[i] = r0/2 of the "fa" row of the atom's class. Returns -1 when a
// radius is below 0.5, -2 - i when atom i's class has no "fa" row, else 0.
int32_t mm_atom_radii(double* radii, const int32_t* classes, const MmData* mmdata, int32_t n);
// Isotropic packed tensors (6 per flagged atom) of the charge-dependent
// polarisability and its first and second derivatives in x (either may be
// null). Returns -1 - i when atom i is flagged but its class lacks a "pa" or
// "qa" row, else 0.
int32_t mm_polarizability_tensors(double* alpha, double* first, double* second, const double* x,
                                  const int32_t* classes, const int32_t* flags,
                                  const MmData* mmdata, int32_t n);
// Value, first and second derivative in x of the scalar law (form 0, 1 or other).
void mm_polarizability_scalar(double* out, double x, double a, double cq, double b, int32_t form);
// Applies the flagged atoms' packed tensors to columns of field vectors
// (mode > 0 without or with per-atom weights G, mode 0 contracted with a
// column G, mode < 0 nothing), adding scale times the result to out.
void mm_apply_polarizability(const double* alpha, const double* F, const double* G, double* out,
                             const int32_t* flags, int32_t n, int32_t columns, int32_t mode,
                             double scale);
void mm_build_degree_diagonal(double* out, const double* alpha, int32_t L);
void mm_split_coordinates(double* out, const double* positions, int32_t n);
void mm_add_charge_dipole(double* dipole, const double* q, const double* positions, int32_t n);
void mm_add_scaled_vectors(double* out, const double* values, const double* v, int32_t n);
void mm_add_diagonal_blocks(double* blocks, const double* values, int32_t n);
// 3 x m matrix taking a field to the degree-1 components (sqrt(3) entries).
void mm_field_to_dipole_matrix(double* out, const int32_t* degrees, int32_t m, int32_t n);
void mm_add_dipole_from_multipoles(double* dipole, const double* M, const int32_t* degrees,
                                   int32_t n);
// out[j n + i] = 1/|R_i - P_j|.
void mm_inverse_distance_matrix(double* out, const double* positions, const double* points,
                                int32_t n, int32_t npoints);
// For each point, each atom, each degree 1..L_i: the 2l+1 undamped values.
void mm_multipole_point_matrix(double* out, const double* positions, const double* points,
                               const int32_t* degrees, int32_t n, int32_t npoints);
// Prints the " q:" block (charges, multipoles with norms, induced dipoles of
// flagged atoms) and the " s:" block.
void mm_print_charges_multipoles(const char (*names)[32], const int32_t* ids, const double* q,
                                 const double* M, const double* v, const double* s,
                                 const int32_t* degrees, const int32_t* flags, int32_t n);

// ---------------------------------------------------- bond-direction multipoles
// The row of a two-atom kind for atom classes ci, cj: position > 0 the bond
// kind at that 1-based position of the class pair (as mm_match_bond_rows
// writes it), position 0 the non-bonded row of the pair; null when none.
const double* mm_pair_row(const MmData* mmdata, int32_t kind, int32_t ci, int32_t cj, int32_t position);

// Multipoles along the bonds and pair-list directions from the "pb" rows
// (strengths c_l + s_i c_ls) and the "vb" rows (strengths c_l), with the
// gradient and packed Hessian of E = phi . M at fixed phi, dM/dR and (pb)
// the derivatives in s. Every output may be null. Returns 0, or -1 - i when
// atom i needs the "fa" row of a class that has none.
int32_t mm_bond_multipoles_pb(double* M, double* dMdR, double* gradient, double* hessian,
                              const double* phi, double* dEds, double* d2EdsdR, const double* s,
                              const double* dsdR, const double* positions, const int32_t* classes,
                              const int32_t* degrees, const int32_t* bond_partners,
                              const int32_t* bond_positions, const int32_t* pair_partners,
                              const int32_t* bond_offsets, const int32_t* pair_offsets,
                              const MmData* mmdata, int32_t n);
int32_t mm_bond_multipoles_vb(double* M, double* gradient, double* hessian, double* dMdR,
                              const double* phi, const double* positions, const int32_t* classes,
                              const int32_t* degrees, const int32_t* bond_partners,
                              const int32_t* bond_positions, const int32_t* pair_partners,
                              const int32_t* bond_offsets, const int32_t* pair_offsets,
                              const MmData* mmdata, int32_t n);

}  // namespace kelvane
