// Second-order Moller-Plesset (MP2) correlation over stored integrals: the
// energy kernels with the unrelaxed correction density, the orbital
// Lagrangian and the back-transformed amplitudes, the orbital response
// (Z-vector) with the relaxed densities, and the relaxed-density driver.
//
// Orbital classes: nc frozen core orbitals first, then the correlated
// occupied ones (no, or na/nb per spin), then the virtual ones; i, j
// occupied and a, b virtual orbitals counted from the start of their class.
#pragma once

#include <cstdint>

namespace kelvane {

// {E2, E2(aa), E2(bb), E2(ab)}.
struct MP2Energies {
  double e2 = 0, aa = 0, bb = 0, ab = 0;
};

// Closed shell. R: the (nn|no) record of the correlated occupied orbitals
// (read and rewritten with twice the half-back-transformed amplitudes);
// density (d doubles over orbitals) and lagrangian (N x N, row = orbital,
// column = basis function) are records of those sizes, written by the
// master. Collective.
void corr_mp2_energy_restricted(const char* R, const char* orbitals, const char* energies, const char* density,
                                const char* lagrangian, MP2Energies* E, int32_t nc, int32_t no, int32_t N);
// Unrestricted: two (nn|no) records and orbital sets.
void corr_mp2_energy_unrestricted(const char* Ra, const char* Rb, const char* Ca, const char* Cb, const char* ea,
                                  const char* eb, const char* density_a, const char* density_b,
                                  const char* lagrangian_a, const char* lagrangian_b, MP2Energies* E, int32_t nc,
                                  int32_t na, int32_t nb, int32_t N);

// The pair kernels for one occupied orbital i (block: N triangles of
// (mu nu|lam i)); they add into the energy sums, densities and Lagrangians
// in memory and rewrite the block in place.
void corr_mp2_pair_kernel_restricted(double* E_same, double* E_opposite, double* density, double* lagrangian,
                                     double* block, const double* C, const double* e, int32_t i, int32_t nc,
                                     int32_t no, int32_t N);
void corr_mp2_pair_kernel_unrestricted(double* E_same, double* E_opposite, double* density_own,
                                       double* density_other, double* lagrangian_own, double* lagrangian_other,
                                       double* block, const double* C_own, const double* C_other,
                                       const double* e_own, const double* e_other, int32_t i, int32_t nc,
                                       int32_t n_own, int32_t n_other, int32_t N);

// Restricted open-shell reference: na correlated alpha-occupied orbitals
// (nd doubly and na - nd singly occupied) in R, Fock matrices Fa and Fb.
// E (master): {E2, E(i->a), E(ij->ab), E(it->sb), E(it->ab), E(ij->sb),
// E(ij->st), E(st->ab)}. A vanishing denominator stops the run.
void corr_mp2_energy_restricted_open(const char* R, const char* Fa, const char* Fb, const char* orbitals,
                                     const char* energies, double* E, int32_t nc, int32_t na, int32_t nd,
                                     int32_t N);
// The energy of one correlated occupied orbital i added into E[0 .. 6]
// (the seven classes); kappa holds the shifts of the singly occupied ones.
void corr_mp2_pair_energy_kernel_restricted_open(double* E, const double* block, const double* C, const double* e,
                                                 const double* kappa, int32_t i, int32_t nc, int32_t nd, int32_t ns,
                                                 int32_t N);

// The unrelaxed correction density of one correlated occupied orbital i
// added into Dc (packed over all N orbitals: the correlated doubly
// occupied, singly occupied and virtual blocks), the orbital Lagrangian
// into Y (N x N, row = orbital, column = basis function: the derivative of
// the energy with respect to C at fixed orbital levels) and the derivative
// with respect to the singly occupied level shifts into lambda (N doubles,
// at the singly occupied orbitals). K is 0.5 (Fa - Fb) over the singly
// occupied orbitals (ns x ns, the shifts on its diagonal), Fx its rows
// 0.5 (Fa - Fb) C(t) over basis functions (ns x N). T1 (nd x nv): the
// singles amplitudes, row i written when i < nd and read by the singly
// occupied calls, which come after all doubly occupied ones. back (N
// triangles, may be null): the block's amplitudes back-transformed over
// basis functions, for the gradient.
void corr_mp2_pair_density_kernel_restricted_open(double* Dc, double* Y, double* lambda, double* T1, double* back,
                                                  const double* block, const double* C, const double* e,
                                                  const double* K, const double* Fx, int32_t i, int32_t nc,
                                                  int32_t nd, int32_t ns, int32_t N);

// The unrelaxed correction density over orbitals (packed), the orbital
// Lagrangian (N x N) and the shift derivative (N) of a restricted
// open-shell reference from the (nn|no) record R; written by the master.
// With back_transform, R's blocks are rewritten with the back-transformed
// amplitudes. Collective.
void corr_mp2_density_restricted_open(const char* R, const char* Fa, const char* Fb, const char* orbitals,
                                      const char* energies, const char* density, const char* lagrangian,
                                      const char* shift, int32_t nc, int32_t na, int32_t nd, int32_t N,
                                      int32_t back_transform);
// Orbital response of the restricted open-shell reference: from the
// correction density over orbitals in D, the Lagrangian and the shift
// derivative, the reference densities Da0/Db0, the relaxed Da/Db and D and
// the energy-weighted density W over basis functions. A vanishing orbital
// energy difference stops the run. Collective.
void corr_mp2_zvector_restricted_open(const char* Da0, const char* Db0, const char* Da, const char* Db,
                                      const char* D, const char* W, const char* orbitals, const char* energies,
                                      const char* Fa, const char* Fb, const char* lagrangian, const char* shift,
                                      const char* list, int32_t nc, int32_t na, int32_t nd, int32_t N,
                                      double threshold);

// Orbital response and relaxed densities; closed = 1 uses the alpha names
// only. Results: Pa/Pb the relaxed densities per spin over basis functions,
// D their sum, W the energy-weighted density, D0a/D0b the SCF densities.
void corr_mp2_zvector(const char* D0a, const char* D0b, const char* Pa, const char* Pb, const char* D,
                      const char* Wa, const char* Wb, const char* W, const char* Ya, const char* Yb,
                      const char* Ca, const char* Cb, const char* ea, const char* eb, const char* list, int32_t nc,
                      int32_t na, int32_t nb, int32_t N, int32_t closed, double threshold);

// The MP2 method on a stored integral list: energy (added to *energy on the
// master, with the printed block), relaxed "Da"/"Db", "D", "W" and, with
// `gradient`, the two-particle density in place of the list's integrals.
void corr_mp2_relaxed(const char* list, const char* Ca, const char* Cb, const char* ea, const char* eb,
                      const char* Fa, const char* Fb, const char* Da, const char* Db, const char* D,
                      const char* W, double* energy, int32_t nc, int32_t na, int32_t nb, int32_t N,
                      int32_t restricted, int32_t gradient, double threshold);

}  // namespace kelvane
