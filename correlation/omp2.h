// OMP2: the closed-shell second-order energy in a truncated virtual space
// whose orbitals are optimised. Of the virtual orbitals the first nv (the
// kept set v) are correlated; v is rotated against the remaining nu (the
// discarded set u) until the second-order energy in v is stationary.
//
// Conventions: orbital records hold N rows of N coefficients; nocc = nc +
// no; kept virtual a is orbital nocc + a, discarded j is orbital nocc + nv
// + j. A rotation vector x has nv nu elements, (a, j) at a nu + j, and
// turns v_a into cos x v_a + sin x u_j and u_j into cos x u_j - sin x v_a.
//
// With B_ij(mu, sig) = (i mu|j sig) (the occupied indices transformed), the
// amplitudes t_ij(a,b) = -(ia|jb) / (e_a + e_b - e_i - e_j) and Tt_ij = 2 t_ij -
// t_ij^T, the gradient of E2 in v is G(a, j) = u_j . Z_a with
//   Z_a = Y_a + 2 sum_b D(a,b) F v_b,   Y_a = 4 sum_ij B_ij (Tt_ij v)_a,
//   D(a,b) = 2 sum_ijc Tt_ij(a,c) t_ij(b,c),
// and the orbital Hessian at fixed amplitudes applied to x is
//   s(a, j) = u_j . Z1_a + c1u_j . Z_a,   c1_a = sum_j x(a,j) u_j,
//   c1u_j = -sum_a x(a,j) v_a,   Z1_a = 4 sum_ij B_ij (Tt_ij c1)_a + 2 sum_b D(a,b) F c1_b.
//
// The whole-array pieces below (Omp2Space, Omp2Terms and their functions)
// hold the kept-space arrays on every node; they are the reference
// arithmetic of the tests (and of OCID's whole-array reference). The OMP2
// and OCID drivers work on records instead.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvane {

// The state of one cycle, replicated on every node.
struct Omp2Space {
  int32_t N = 0, nc = 0, no = 0, nv = 0, nu = 0;
  std::vector<double> C;  // N x N orbitals (rows)
  std::vector<double> e;  // N orbital energies
  std::vector<double> F;  // N x N Fock matrix over the basis functions
  std::vector<double> B;  // B_ij (N x N) of the outer occupied i of this node (corr_ovs_pair_block)
};

// The second-order quantities of the kept space at the current orbitals.
struct Omp2Terms {
  std::vector<double> K, t;  // (ia|jb) and amplitudes at ((i no + j) nv + a) nv + b
  std::vector<double> D;     // nv x nv
  std::vector<double> Z;     // nv x N: the rows Z_a
  double e_same = 0, e_opposite = 0, t_same = 0, t_opposite = 0;
  double energy() const { return 2 * e_same + e_opposite; }
};

// C = alpha op(A) op(B) + beta C, row-major (m x k times k x n; ta, tb:
// transpose flags); k = 0 scales C by beta.
void corr_ovs_multiply(const double* A, const double* B, double* C, int32_t m, int32_t k, int32_t n, bool ta, bool tb,
                       double alpha, double beta);
// The pair blocks of a second-index record over count orbitals that this
// node holds (outer orbital p on node p mod nodes, at local position p div
// nodes): block (local(p) count + q) of N x N holds the record's block q of
// outer orbital p; packed: triangles expanded. Nothing is gathered, so the
// blocks of one node shrink as nodes are added.
void corr_ovs_local_pair_blocks(const char* record, int32_t count, int32_t N, bool packed, std::vector<double>* out);
// Block (p, q) of such local pair blocks; nullptr when outer p is held by
// another node.
const double* corr_ovs_pair_block(const std::vector<double>& blocks, int32_t p, int32_t q, int32_t count, int32_t N);
// The orbitals, orbital energies and the packed Fock matrix of the records
// (read by the master, broadcast); nu = N - nc - no - nv.
Omp2Space corr_ovs_read_space(const char* fock, const char* Ca, const char* ea, int32_t nc, int32_t no, int32_t nv,
                              int32_t N);
// v and u each diagonalise F among themselves (energies ascending).
void corr_ovs_canonicalize(Omp2Space& s);
// Amplitudes, energy parts, density block and the rows Z_a (orbital
// energies of s.e; v must be canonical).
Omp2Terms corr_omp2_terms(const Omp2Space& s);
// The rows Z_a at the current orbitals for the amplitudes and density of w.
void corr_omp2_z_rows(const Omp2Space& s, Omp2Terms* w);
// G (nv x nu) from the terms.
void corr_ovs_gradient_rows(const Omp2Space& s, const Omp2Terms& w, double* G);
// The Hessian product at fixed amplitudes for the rotation x.
void corr_ovs_hessian_apply(const Omp2Space& s, const Omp2Terms& w, const double* x, double* sigma);
// Applies the rotation x to v and u (pair after pair, a outer, j inner).
void corr_ovs_rotate_space(Omp2Space& s, const double* x);
// Second-order energy over all virtuals split by kept (first nv) and
// discarded: both kept, one kept, none.
void corr_mp2_energy_split(const Omp2Space& s, double* e_vv, double* e_vu, double* e_uu);

// The closed-shell second-order energy over the nvirt virtual orbitals that
// follow the nc + no core and occupied ones, from the (no|no) doubles record
// `integrals` (outer occupied index i on node i mod nodes), split by the
// first nkeep of them: both virtuals kept, one, none. Complete on every node.
void corr_mp2_energy_split_virtual(const char* integrals, const char* orbitals, const char* energies, double* e_vv,
                                   double* e_vu, double* e_uu, int32_t N, int32_t nc, int32_t no, int32_t nvirt,
                                   int32_t nkeep);

// Theory "OMP2", closed shell: b orbitals from orbital 0 form the correlated
// space (core, occupied and kept virtuals). Works on distributed doubles
// records (amplitudes, integrals and densities by outer occupied index) and
// the rotation kernels of virtual_rotation.h; the gradient g printed per
// cycle is half the derivative of the energy in the rotation angles. Prints
// the second-order block, " T0", " Total Energy" and one " Cycle" line per
// cycle (the cycle after the first one within the threshold recomputes
// without rotating and ends the run), " converged!", then the E2vv / E2vu /
// E2uu split. On return the master's *energy is the reference energy plus
// the last cycle's E2; "Ca" and "ea" hold the optimised orbitals; the
// caller's density records are not touched. Every node calls it. Refuses
// (message, stop) sizes without a kept or a discarded virtual, iteration
// limits below 1 and a kept virtual below the highest occupied orbital.
void corr_omp2_virtual_space(const char* list, const char* fock, const char* Ca, const char* ea, double* energy,
                             int32_t nc, int32_t no, int32_t b, int32_t N, int32_t iterations, double threshold);

}  // namespace kelvane
