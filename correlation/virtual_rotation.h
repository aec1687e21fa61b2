// Rotation of a kept virtual space against the discarded virtuals, on named
// records: one Newton step per optimisation cycle of the doubles programs
// with an optimised virtual space (OMP2, OCID).
//
// Orbital records hold N orbitals of N coefficients (orbital after orbital),
// energies records N doubles. With nocc core plus active occupied orbitals,
// the kept virtual a (0 <= a < nv) is orbital nocc + a, written v_a, and the
// discarded j (0 <= j < nu, nu = N - nocc - nv) is orbital nocc + nv + j,
// written u_j. A rotation vector has L = nv nu doubles, (a, j) at a nu + j;
// the rotation by x turns u_j into cos x u_j - sin x v_a and v_a into
// cos x v_a + sin x u_j, pair after pair in the order of la_rotate_vectors.
//
// Read by the kernels: the Fock matrix F over the basis functions (packed
// triangle of order N); the correlation density D over the orbitals (packed
// triangle, corr_doubles_density_blocks; only its rows below nocc + nv are
// read, of which the kept-virtual block D_ab and its diagonal are used); the
// orbital Lagrangian Y (N rows of N doubles, row nocc + a written Y_a).
// With W_a = F v_a and Z_a = Y_a + 2 sum_b D_ab W_b the gradient is
//   G(a, j) = u_j . Z_a,
// and for a trial rotation x, with c1_a = sum_j x(a, j) u_j and c1u_j =
// -sum_a x(a, j) v_a (the first-order changes of the orbitals), the Hessian
// product at fixed amplitudes, densities and Lagrangian is
//   s(a, j) = u_j . Z1_a + c1u_j . Z_a,  Z1_a = Y1_a + 2 sum_b D_ab F c1_b,
// Y1 the change of the Lagrangian rows when the kept virtual b of each
// integral is replaced by c1_b (corr_ovs_lagrangian_response). G and s are
// half the derivatives of the second-order energy; the step -H^-1 G is the
// Newton step of the energy.
//
// Every kernel is called on every node in the same order. The master reads
// and writes the records; only corr_ovs_lagrangian_response shares work, by
// the outer occupied index of the doubles records (node i mod nodes), and
// la_rotate_vectors shares the columns of the rotation.
#pragma once

#include <cstdint>

namespace kelvane {

// v and u each diagonalise F among themselves; the rotated orbitals and
// their energies (ascending in each block) go back to the records. With
// keep_order non-zero the new orbital i of a block is the eigenvector with
// the largest component on old orbital i.
void corr_ovs_canonicalize_virtuals(const char* orbitals, const char* energies, const char* fock, int32_t nocc,
                                    int32_t nv, int32_t N, int32_t keep_order);

// Stops with a message naming `method` unless the lowest kept virtual lies
// above the highest occupied orbital (nc + no - 1), so that every
// denominator e_a + e_b - e_i - e_j of the kept space is positive.
void corr_ovs_check_denominators(const char* energies, int32_t nc, int32_t no, int32_t nv, const char* method);

// G (L doubles at offset 0 of `gradient`) and its 2-norm on the master.
void corr_ovs_gradient(const char* gradient, const char* lagrangian, const char* orbitals, const char* density,
                       const char* fock, double* norm, int32_t nocc, int32_t nv, int32_t N);

// The diagonal preconditioner A(a, j) = 0.25 / ((e_u[j] - e_v[a] + shift)
// D_aa), shift = max(0, 0.25 - e_u[0] + e_v[nv - 1]); a kept-virtual density
// element below 1e-8 in size is taken as 1e-8. Master only.
void corr_ovs_preconditioner(const char* preconditioner, const char* energies, const char* density, int32_t nocc,
                             int32_t nv, int32_t N);

// c1_a and c1u_j of trial vector k (at k L of `trials`) to the rows nocc + a
// and nocc + nv + j of `first_order` (laid out like the orbital record).
void corr_ovs_orbital_response(const char* trials, const char* first_order, const char* orbitals, int32_t k,
                               int32_t nocc, int32_t nv, int32_t N);

// The kept-virtual rows Y1_a (rows nc + no + a of `Y1`, N doubles each) from
// the first-order rows c1_b of `first_order`:
//   Y1_a(mu) = sum_ijb P(aj, bi) sum_nu (mu j|nu i) c1_b(nu)
//            [+ sum_ijb P(ab, ji) sum_nu (mu nu|ji) c1_b(nu)]
// with the vovo density Pvovo and the (no|no) integrals Rnono, and, when
// both are given, the vvoo density Pvvoo and the (nn|oo) integrals Rnnoo
// (doubles records by outer occupied index; see doubles_records.h).
void corr_ovs_lagrangian_response(const char* Pvovo, const char* Pvvoo, const char* Rnono, const char* Rnnoo,
                                  const char* first_order, const char* Y1, int32_t N, int32_t nc, int32_t no,
                                  int32_t nv);

// s of trial vector k to k L of `products`.
void corr_ovs_hessian_product(const char* products, const char* lagrangian, const char* Y1, const char* orbitals,
                              const char* first_order, const char* density, const char* fock, int32_t k,
                              int32_t nocc, int32_t nv, int32_t N);

// Applies the rotation x (L doubles of `rotation`) to v and u.
void corr_ovs_rotate(const char* rotation, const char* orbitals, int32_t nocc, int32_t nv, int32_t N);

// ------------------------------------------------------------ the step
// The records of one Newton step, declared by the master in this order and
// released in reverse: the subspace matrix and projections of the solver,
// gradient, solution, preconditioner, products and trial vectors (33 slots),
// first-order orbitals and Lagrangian (N N each, and their second-spin
// partners, unused by the closed-shell step).
void corr_ovs_declare_step_records(int32_t nv, int32_t nu, int32_t N);
void corr_ovs_release_step_records();

// The densities and integrals of the Lagrangian response (Pvvoo and Rnnoo
// may be null together) and the addition a program makes to the first-order
// Lagrangian after it (may be null; OCID's virtual-virtual terms).
struct OvsStepInput {
  const char *lagrangian, *orbitals, *energies, *density, *fock;
  const char *Pvovo, *Pvvoo, *Rnono, *Rnnoo;
  int32_t N, nc, no, nv;
  void (*add_lagrangian_response)(void* context) = nullptr;
  void* context = nullptr;
};
struct OvsStepResult {
  double gradient_norm = 0;  // |G| (master)
  double step_norm = 0;      // |x| of the last solution (master)
  int32_t products = 0;      // Hessian products taken
};

// Gradient, preconditioner and the subspace solve of H x = -G within the
// trust radius 0.5 down to the residual `threshold` (at most 32 products),
// the solution in "Xuv"; one " subspace" line per product. When the
// preconditioned gradient is no longer than the threshold the step is zero.
// The step records must be declared.
OvsStepResult corr_ovs_newton_step_records(const OvsStepInput& in, double threshold);

}  // namespace kelvane
