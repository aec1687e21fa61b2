// Effective-core-potential and kinetic-correction kernels.
//
// Local part: terms c r_C^(n-2) exp(-zeta r_C^2) (n = 1 or 2) of one atom C
// applied to the Hermite storage of a primitive-pair list, McMurchie-Davidson
// style. Semi-local part: the projections of basis functions on the real
// spherical harmonics about C at the points of a 48-point radial rule, from
// the sphere average G(x) = exp(-alpha (r^2 + x)) i0(2 alpha r sqrt(x)).
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;
struct AtomPotential;
struct PrimitivePair;

// ---- local terms on pair lists --------------------------------------------
// out[k] = (2 d/dx)^k of G(x) = (pi/(p+zeta))^(3/2) exp(-d x), d = p zeta/(p+zeta).
void oei_potential_gaussian_values(double* out, double x, double p, double zeta, int L);
// out[k] = (2 d/dx)^k of G(x) = 2 pi/(p+zeta) exp(-d x) F0(s x), s = p^2/(p+zeta).
void oei_potential_boys_values(double* out, double x, double p, double zeta, int L);
// Matrix mode (m = 0): set s of every pair += the Hermite potentials of the
// entry's local terms about C (cleared first with clear != 0). Contraction
// mode (m > 0): values[i] = sum over pairs of the sets s + i contracted with
// them. An ECP entry without core electrons is skipped (kinetic entries,
// kind < 0, never). A power other than 1 or 2 stops the run with a message.
void oei_gaussian_potential_kernel(PrimitivePair* pairs, double* values, const double* C,
                                   const AtomPotential& entry, int32_t count, int32_t m, int32_t s,
                                   int32_t clear);
// Stops the run with a message naming the atom and the power when a local
// term of an entry has a power other than 1 or 2.
void oei_ecp_check_local_powers(const AtomPotential* entries, int32_t natom);

// ---- semi-local channels ------------------------------------------------------
constexpr int32_t kEcpRadialPoints = 48;
// Point i of n: x = (i+1)/(n+1), r = -1.5 ln(1 - x^3), w = (dr/dx)/(n+1).
void oei_ecp_radial_point(double* r, double* w, int32_t i, int32_t n);
// r^2 U(r) = sum c r^n exp(-zeta r^2) over the terms (zeta r^2 > 40 skipped).
void oei_ecp_channel_value(double* out, const double* coefficients, const double* exponents,
                           const int32_t* powers, double r, int32_t count);
// out[u] = (-2 d/d(s^2))^u F(s), u = 0..n, F(s) = exp(-(s^2+y^2)) sinh(2sy)/(2sy),
// s = sqrt(a), y = b.
void oei_ecp_sphere_values(double* out, double a, double b, int32_t n);
// Projections of one unnormalised primitive shell (l, alpha) centred at
// C + v at radius r on the harmonics of degree 0..lambda_max about C:
// ncomp = 1, 4 or 10 (d = 0, 1, 2) blocks of (2l+1) x (lambda_max+1)^2,
// component 0 the value, then d/dB (x, y, z), then xx, xy, yy, xz, yz, zz.
void oei_ecp_primitive_projection(double* out, const double* v, double r, double alpha, int32_t lambda_max,
                                  int32_t l, int32_t d);
// All functions of one atom at radius r: ncomp blocks of nfunc x (lambda_max+1)^2.
void oei_ecp_point_projections(double* out, const AtomBasis* basis, const double* C, const double* B, double r,
                               int32_t lambda_max, int32_t d);
// Over n_q radii: ncomp blocks of nfunc x n_q (lambda_max+1)^2, point-major.
void oei_ecp_atom_projections(double* out, const AtomBasis* basis, const double* C, const double* B,
                              const double* radii, int32_t lambda_max, int32_t nq, int32_t d);
// out[j] = max over rows of |m[r][j]|.
void oei_ecp_column_max_abs(const double* m, double* out, int32_t columns, int32_t rows);

}  // namespace kelvane
