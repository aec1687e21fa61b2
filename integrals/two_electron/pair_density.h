// Transfers between contracted spherical atom-pair blocks and the Hermite
// storage of a primitive-pair list, with their first and second derivatives
// with respect to the two centres.
//
// Hermite conventions: a record (alpha on A, beta on B, p, P, K) has Hermite
// Gaussians Lambda_tuv(r) = (d/dP_x)^t (d/dP_y)^u (d/dP_z)^v exp(-p |r-P|^2).
// A density vector rho stands for exp(-mu R_AB^2) sum rho(t,u,v) Lambda_tuv;
// a potential vector phi holds phi(t,u,v) = exp(-mu R_AB^2) int Lambda_tuv V.
//
// Atom-pair blocks: per set, nB rows by nA columns, element (function a of
// A, function b of B) at k nA nB + b nA + a; A is the first centre and basis.
//
// Derivative coordinates: A_x, A_y, A_z, B_x, B_y, B_z. Second derivatives,
// 21: the A-A block packed (xx, xy, yy, xz, yz, zz), the B-B block likewise,
// then A_xB_x, A_yB_x, A_zB_x, A_xB_y, ..., A_zB_z (B outer, A inner).
//
// The kernels take one pool block per call and release it; they use static
// work areas of the spherical transforms and are not re-entrant.
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;
struct PrimitivePair;

// Pointer table of the primitive block table: block (lb, la) at slot 10 lb + la.
constexpr int kPrimitiveBlockSlots = 100;
// Doubles per set of a block table for angular momenta up to 9 on both atoms.
constexpr int kPrimitiveBlockTableSize = 10000;

// Fills set k < sets of the first area of every record with the Hermite
// density of density block k and rewrites the records' centres from the
// exponents and the centres given. With charges, adds to charges[k] the
// integral of that density.
void eri_pair_density_hermite(PrimitivePair* list, double* charges, const double* centre_a, const double* centre_b,
                              const AtomBasis* basis_a, const AtomBasis* basis_b, const double* density,
                              int32_t count, int32_t sets);

// Stores into out (cleared first, sets blocks) the contracted blocks of the
// potentials in the records' second areas. With charges, first adds the
// constant potential charges[k] to set k of every record's second area.
void eri_pair_potential_matrix(PrimitivePair* list, const double* charges, const double* centre_a,
                               const double* centre_b, const AtomBasis* basis_a, const AtomBasis* basis_b,
                               double* out, int32_t count, int32_t sets);

// First-derivative densities: per set V = 6 vectors (the derivatives in
// coordinate order) or, with plain, V = 7 (the density, then the six
// derivatives). The list needs extra order >= 1. With charges, charges[6 s + j]
// gains the integral of derivative density j of set s (the derivative vectors
// also when plain is set).
void eri_pair_gradient_hermite(PrimitivePair* list, double* charges, const double* centre_a, const double* centre_b,
                               const AtomBasis* basis_a, const AtomBasis* basis_b, const double* density,
                               int32_t count, int32_t sets, int32_t plain);

// Second-derivative densities: per set V = 21 vectors or, with plain, V = 28
// (density, six first derivatives, 21 second derivatives). Extra order >= 2.
void eri_pair_hessian_hermite(PrimitivePair* list, const double* centre_a, const double* centre_b,
                              const AtomBasis* basis_a, const AtomBasis* basis_b, const double* density,
                              int32_t count, int32_t sets, int32_t plain);

// Per set s, 6 + c blocks (cleared first) at (s (6 + c) + j) nA nB: j < 6 the
// derivatives of the contracted potential block of second-area vector 0 (the
// functions moved, the potential held fixed), j = 6 .. 5 + c the plain
// contractions of vectors 1 .. c. The second area holds 1 + c vectors per set;
// the list needs extra order >= 1.
void eri_pair_potential_derivatives(PrimitivePair* list, const double* centre_a, const double* centre_b,
                                    const AtomBasis* basis_a, const AtomBasis* basis_b, double* out, int32_t count,
                                    int32_t sets, int32_t extra_vectors);

// Magnetic-field derivative with field-dependent (London) functions: per set
// three blocks (cleared first, at (3 s + k) nA nB), component k of
// 1/2 int V [(B - A) x r]_k chi_a chi_b with V the potential in the second
// area (r about the coordinate origin). The list needs extra order >= 1.
void eri_pair_potential_field_derivative(PrimitivePair* list, const double* centre_a, const double* centre_b,
                                         const AtomBasis* basis_a, const AtomBasis* basis_b, double* out,
                                         int32_t count, int32_t sets);

// Nuclear magnetic moments, V the potential of the second area. Orbital
// moment: per set three blocks (3 s + j), component j of
// int V (d/dA x d/dB)_j (chi_a chi_b); with V the potential of a unit charge at
// C this is the operator (r - C) x grad / |r - C|^3. Extra order >= 2.
void eri_pair_potential_orbital_moment(PrimitivePair* list, const double* centre_a, const double* centre_b,
                                       const AtomBasis* basis_a, const AtomBasis* basis_b, double* out,
                                       int32_t count, int32_t sets);
// Shielding: per set nine blocks (9 s + 3 i + j), the mixed second
// derivative with respect to field component i and moment component j over
// London orbitals, 1/4 int V T_ij with
//   T_ij = grad_i((r_A + r_B)_j rho) - delta_ij sum_k grad_k((r_A + r_B)_k rho)
//        + 2 [(B - A) x r]_i P_j rho + (B - A)_j D_i rho
//        - delta_ij sum_k (B - A)_k D_k rho,
// rho = chi_a chi_b, P = d/dA x d/dB, D = d/dA - d/dB, r about the origin.
// Extra order >= 3.
void eri_pair_potential_shielding(PrimitivePair* list, const double* centre_a, const double* centre_b,
                                  const AtomBasis* basis_a, const AtomBasis* basis_b, double* out, int32_t count,
                                  int32_t sets);

// ---- gradient-product kernels ---------------------------------------------
// Density and potential sets of `components` b parts: 0 chi_a chi_b with the
// ordinary coefficients; 1 grad chi_a . grad chi_b; 2, 3, 4 the z, x, y
// components of grad chi_a x grad chi_b; parts 1-4 with the second
// coefficient matrix (coef2), or with the ordinary one when flag is 0.
// Matrices: set k, part i at (k b + i) nA nB, layout as above.

// One Hermite density per set (first area), the sum over the b parts; the
// list needs extra order >= 2. With charges, charges[k] += its integral.
void eri_pair_density_hermite_dirac(PrimitivePair* list, double* charges, const double* centre_a,
                                    const double* centre_b, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                    const double* density, int32_t count, int32_t components, int32_t sets);
// b = 2: the six (extra order >= 3) or 21 (extra order >= 4) derivative
// densities of every set, coordinate order as above; charges gain 6 or 21
// values per set.
void eri_pair_gradient_hermite_dirac(PrimitivePair* list, double* charges, const double* centre_a,
                                     const double* centre_b, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                     const double* density, int32_t count, int32_t sets, int32_t flag);
// The same six derivative densities with all five parts (b = 5: the
// cross-product parts of the spin-orbit terms included); extra order >= 3.
void eri_pair_gradient_hermite_dirac_spin(PrimitivePair* list, double* charges, const double* centre_a,
                                          const double* centre_b, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                          const double* density, int32_t count, int32_t sets, int32_t flag);
void eri_pair_hessian_hermite_dirac(PrimitivePair* list, double* charges, const double* centre_a,
                                    const double* centre_b, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                    const double* density, int32_t count, int32_t sets, int32_t flag);
// b sets of matrices (cleared first) of the potentials in the second areas;
// with charges, charges[k] is first added as a constant potential of set k.
// Extra order >= 2.
void eri_pair_potential_matrix_dirac(PrimitivePair* list, const double* charges, const double* centre_a,
                                     const double* centre_b, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                     double* out, int32_t count, int32_t components, int32_t sets, int32_t flag);
// 12 matrices per set (cleared first): 12 k + 2 d + i the derivative of part
// i < 2 with respect to coordinate d (A_x .. B_z), the potential held fixed.
// Extra order >= 3.
void eri_pair_potential_derivatives_dirac(PrimitivePair* list, const double* centre_a, const double* centre_b,
                                          const AtomBasis* basis_a, const AtomBasis* basis_b, double* out,
                                          int32_t count, int32_t sets, int32_t flag);

// ---- inner kernels -------------------------------------------------------
// Spherical sub-blocks: (2lb+1) rows by (2la+1) columns, m_a fastest. E tables
// in HermiteCoeffTable layout (t + 46 i + 1058 j). map and lists are the
// component map and per-order triple lists of the Cartesian tables. The work
// argument, when given, must hold eri_inner_work_size doubles of the member;
// null takes a pool block for the call.

// Lays out and clears the block table for (la_max, lb_max, sets) from the
// scratch start held in table[0].
void eri_primitive_block_table(double** table, int la_max, int lb_max, int sets);

// Adds c_a c_b times the shell sub-blocks of every density set to the blocks
// of their angular momenta (shells with a zero coefficient are skipped).
void eri_gather_primitive_blocks(double* const* table, const double* density, const double* coef_a,
                                 const double* coef_b, const int32_t* shell_l_a, const int32_t* shell_l_b,
                                 int nshell_a, int nshell_b, int nfunc_a, int nfunc_b, int sets);

// The transpose: adds c_a c_b times the blocks into the shell sub-blocks of out.
void eri_scatter_primitive_blocks(double* const* table, double* out, const double* coef_a, const double* coef_b,
                                  const int32_t* shell_l_a, const int32_t* shell_l_b, int nshell_a, int nshell_b,
                                  int nfunc_a, int nfunc_b, int sets);

// Adds the Hermite expansion of every set of a spherical block to the vector
// at storage + k f n (first n(la + lb) entries).
void eri_cartesian_block_to_hermite(const double* sph, double* storage, const double* Ex, const double* Ey,
                                    const double* Ez, const int32_t* map, const int32_t* const* lists, int n,
                                    int la, int lb, int f, int sets, double* work = nullptr);

// Writes the spherical block of vector k of set j (storage + (j fi + k) n)
// at sph + (j fo + k) (2la+1)(2lb+1), for j < sets, k < v.
void eri_hermite_to_spherical_block(double* sph, const double* storage, const double* Ex, const double* Ey,
                                    const double* Ez, const int32_t* map, const int32_t* const* lists, int n,
                                    int la, int lb, int fi, int fo, int v, int sets, double* work = nullptr);

// Adds the six first-derivative expansions of set k to vectors
// storage + (k V + j) n, j < 6 (first n(la + lb + 1) entries).
void eri_cartesian_block_to_hermite_gradient(const double* sph, double* storage, const double* Ex,
                                             const double* Ey, const double* Ez, const double* dAx,
                                             const double* dAy, const double* dAz, const double* dBx,
                                             const double* dBy, const double* dBz, const int32_t* map,
                                             const int32_t* const* lists, int n, int la, int lb, int V, int sets,
                                             double* work = nullptr);

// Adds the 21 second-derivative expansions of set k to vectors
// storage + (k V + j) n, j < 21 (first n(la + lb + 2) entries).
void eri_cartesian_block_to_hermite_hessian(const double* sph, double* storage, const double* Ex, const double* Ey,
                                            const double* Ez, const double* dAx, const double* dAy,
                                            const double* dAz, const double* dBx, const double* dBy,
                                            const double* dBz, const double* AAx, const double* AAy,
                                            const double* AAz, const double* BBx, const double* BBy,
                                            const double* BBz, const double* ABx, const double* ABy,
                                            const double* ABz, const int32_t* map, const int32_t* const* lists,
                                            int n, int la, int lb, int V, int sets, double* work = nullptr);

// Writes the six derivative blocks of vector 0 of set s (storage + s vin n)
// at sph + (s vout + j) (2la+1)(2lb+1), j < 6.
void eri_hermite_to_spherical_gradient(double* sph, const double* storage, const double* Ex, const double* Ey,
                                       const double* Ez, const double* dAx, const double* dAy, const double* dAz,
                                       const double* dBx, const double* dBy, const double* dBz, const int32_t* map,
                                       const int32_t* const* lists, int n, int la, int lb, int vin, int vout,
                                       int sets, double* work = nullptr);

// Work sizes of the inner kernels for (la, lb): plain transfers with
// vectors_per_set * sets Cartesian blocks (1 for the density direction),
// derivative order 0, 1 or 2.
int64_t eri_inner_work_size(int la, int lb, int derivative_order, int blocks);

}  // namespace kelvane
