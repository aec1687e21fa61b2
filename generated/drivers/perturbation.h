// Moller-Plesset series beyond second order. Closed-shell MP3, MP4DQ and
// MP4SDQ solve each amplitude with the whole Fock blocks (off-diagonal
// elements included in the zeroth-order operator). Arguments are record
// names of the restricted front end, the energy cell and the orbital
// counts; each driver prints its partial energies, stores the correlation
// energy and writes the density pieces of its series. One pool block each.
#pragma once

#include <cstdint>

namespace kelvane {

// Stores E(2) + E(3); writes Doo, Dvv, Poooo, Pvvoo, Pvovo, Pvvvv.
void gen_r_mp3(const char* foo, const char* fvv, const char* roooo, const char* rvvoo, const char* rvovo,
               const char* rvvvv, const char* doo, const char* dvv, const char* poooo, const char* pvvoo,
               const char* pvovo, const char* pvvvv, double* energy, int32_t no, int32_t nv);

// Fourth order in doubles and quadruples; stores E(2) + E(3) + E(4) and
// writes the same six records as gen_r_mp3.
void gen_r_mp4dq(const char* foo, const char* fvv, const char* roooo, const char* rvvoo, const char* rvovo,
                 const char* rvvvv, const char* doo, const char* dvv, const char* poooo, const char* pvvoo,
                 const char* pvovo, const char* pvvvv, double* energy, int32_t no, int32_t nv);

// Fourth order in singles, doubles and quadruples; writes nine records
// (Dvo as zeros).
void gen_r_mp4sdq(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
                  const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, const char* doo,
                  const char* dvo, const char* dvv, const char* poooo, const char* pvooo, const char* pvvoo,
                  const char* pvovo, const char* pvvvo, const char* pvvvv, double* energy, int32_t no, int32_t nv);

// MP4SDQ with a zeroth-order operator other than the Fock blocks (Hoo, Hvv
// read from records), the perturbation being the two-electron terms and
// F - H. Prints the four operator blocks and the partition, stores E(c) and
// writes the density pieces: those of the Fock operator to Doo, Dvv, those
// of the zeroth-order operator to Xoo, Xvv; Dvo as zeros.
void gen_r_pt4sdq(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
                  const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, const char* hoo,
                  const char* hvv, const char* doo, const char* dvo, const char* dvv, const char* poooo,
                  const char* pvooo, const char* pvvoo, const char* pvovo, const char* pvvvo, const char* pvvvv,
                  const char* xoo, const char* xvv, double* energy, int32_t no, int32_t nv);
// The same with Hoo = Foo and Hvv = diag(ev), ev the first Nv values of its
// record; the occupied pieces all go to Doo.
void gen_r_pt4sdq_v(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
                    const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, const char* ev,
                    const char* doo, const char* dvo, const char* dvv, const char* xvv, const char* poooo,
                    const char* pvooo, const char* pvvoo, const char* pvovo, const char* pvvvo, const char* pvvvv,
                    double* energy, int32_t no, int32_t nv);

// The occupied block of the zeroth-order operator optimised for MP2: the
// functional E(V) = 2 <R, T(V)> + <T(V), H T(V)>, T(V) the first-order
// doubles of the operator V = (Voo, Vvv), made stationary over the
// symmetric Voo by trust-region Newton steps (at most 64; a warning when the
// step norm is still above 1e-6). Reads the start operator from the Voo and
// Vvv records and writes the optimised one there; stores no energy.
void gen_r_mmp2(const char* foo, const char* fvv, const char* roooo, const char* rvvoo, const char* rvovo,
                const char* rvvvv, const char* voo, const char* vvv, double* energy, int32_t no, int32_t nv);
// E(V), printed with its pieces, and (when Goo is not null) its gradient
// with respect to the elements of Voo and Vvv.
void gen_r_mmp2_energy_gradient(const double* Foo, const double* Fvv, const double* Roooo, const double* Rvvoo,
                                const double* Rvovo, const double* Rvvvv, const double* Voo, const double* Vvv,
                                double* Goo, double* Gvv, double* energy, int32_t no, int32_t nv);
// The derivative of that gradient in the direction (dVoo, dVvv).
void gen_r_mmp2_hessian_product(const double* Foo, const double* Fvv, const double* Roooo, const double* Rvvoo,
                                const double* Rvovo, const double* Rvvvv, const double* Voo, const double* Vvv,
                                const double* dVoo, const double* dVvv, double* HdVoo, double* HdVvv, int32_t no,
                                int32_t nv);
// A second objective of the same form that no driver installs: minus the
// squared norm of the energy-shifted CCD-like residual of T(V) in the metric
// of the inverse of A_V, and (Goo not null) the gradient that goes with it.
void gen_r_mmp2_residual_gradient(const double* Foo, const double* Fvv, const double* Roooo, const double* Rvvoo,
                                  const double* Rvovo, const double* Rvvvv, const double* Voo, const double* Vvv,
                                  double* Goo, double* Gvv, double* energy, int32_t no, int32_t nv);

// The zeroth-order operator (both blocks) fitted so that the one-particle
// density pieces of its first-order doubles T(V), exact in the eigenbasis of
// V, reproduce the CCD ones in Doo, Dvv: the squared distance minimised by
// trust-region Newton steps (at most 64, a warning when the step norm is
// still above 1e-6), the uniform shift of the operator held fixed. Writes
// the fitted operator to the Voo and Vvv records; stores no energy.
void gen_r_mmp2_ccd(const char* foo, const char* fvv, const char* voo, const char* vvv, const char* rvvoo,
                    const char* tvvoo, const char* doo, const char* dvv, int32_t no, int32_t nv);
// The squared distance f and (Goo not null) its gradient in both blocks.
void gen_r_mmp2_ccd_density_objective(const double* Doo, const double* Dvv, const double* Voo, const double* Vvv,
                                      const double* Rvvoo, double* Goo, double* Gvv, double* f, int32_t no,
                                      int32_t nv);
// The derivative of that gradient in the direction (dVoo, dVvv).
void gen_r_mmp2_ccd_density_hessian(const double* Doo, const double* Dvv, const double* Voo, const double* Vvv,
                                    const double* Rvvoo, const double* dVoo, const double* dVvv, double* HdVoo,
                                    double* HdVvv, int32_t no, int32_t nv);
// Central differences (step 1e-4) of f over the symmetric element pairs of
// both blocks into Goo, Gvv, printed, then the analytic gradient printed
// from the same blocks. Voo and Vvv end as they began.
void gen_r_mmp2_ccd_gradient_check(const double* Rvvoo, const double* Tccd, const double* Doo,
                                   const double* Dvv, const double* Foo, const double* Fvv, double* Voo,
                                   double* Vvv, double* Goo, double* Gvv, int32_t no, int32_t nv);

// Fourth order without iteration, printed as a partition by order and
// excitation class (singles, doubles, triples, quadruples, renormalisation);
// each stores E(2) + E(3) + E(4). Only the diagonals of Foo and Fvv enter.
// Spin orbitals; the _n8 form takes the quadruples from their full
// denominator instead of the factorised product.
void gen_s_mp4(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
               const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, double* energy, int32_t no,
               int32_t nv);
void gen_s_mp4_n8(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
                  const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, double* energy,
                  int32_t no, int32_t nv);
// Alpha/beta blocks: the six Fock blocks and the 21 two-electron blocks in
// the order of the unrestricted front end's records.
void gen_u_mp4(const char* const blocks[27], double* energy, int32_t noa, int32_t nob, int32_t nva, int32_t nvb);
// Closed shell; also writes the nine density records as zeros.
void gen_r_mp4(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
               const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, const char* doo,
               const char* dvo, const char* dvv, const char* poooo, const char* pvooo, const char* pvvoo,
               const char* pvovo, const char* pvvvo, const char* pvvvv, double* energy, int32_t no, int32_t nv);

}  // namespace kelvane
