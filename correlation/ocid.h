// OCID: closed-shell CI doubles in a truncated virtual space whose orbitals
// are optimised. The kept virtuals v (the first nv) carry the CI; they are
// rotated against the discarded ones u until the normalised CI energy in v
// is stationary. Conventions as for OMP2 (correlation/omp2.h).
//
// At fixed normalised amplitudes the CI energy is linear in the integrals
// (ia|jb), (mj|be), (ae|bf) and the virtual Fock block; its derivative by
// the kept orbital coefficients gives the rows
//   Z_a = 2 sum_ijb PK[(ia),(jb)] B_ij v_b + sum_mjb PJ'(ma,jb) A_mj v_b
//       + 4 sum_qrs PW(aq|rs) Bv_qr v_s + 2 sum_b D(a,b) F v_b,
// with B_ij(mu,nu) = (i mu|j nu), A_ij(mu,nu) = (ij|mu nu), Bv_qr(mu,nu) =
// (q mu|r nu) over kept virtuals and PK, PJ, PW, D the symmetrised density
// blocks; the gradient is G(a, j) = u_j . Z_a as for OMP2.
#pragma once

#include <cstdint>
#include <vector>

#include "correlation/doubles.h"
#include "correlation/omp2.h"

namespace kelvane {

// The whole-array functions below hold the kept-space arrays on every node;
// they are the reference the record driver's tests compare against.

// The half-transformed integral blocks (each N x N, row-major), of the
// outer index (i, q) this node holds (corr_ovs_pair_block).
struct OcidBlocks {
  std::vector<double> A;   // A_ij(mu,nu) = (ij|mu nu)
  std::vector<double> Bv;  // Bv_qr(mu,nu) = (q mu|r nu), q a kept virtual
  std::vector<double> Av;  // Av_qr(mu,nu) = (mu nu|q r)
};

// The CI solution in the kept space and its density blocks (scaled by the
// normalisation 1 / (1 + <T|T>)); D and Z in the members of Omp2Terms.
struct OcidTerms : Omp2Terms {
  double e_ci = 0, norm = 0;  // correlation energy, <T|T>
  int32_t converged = 0;
  std::vector<double> PK, PJ;  // ov x ov: PK symmetric; PJ'(ma,jb) = PJ[(ma),(jb)] + PJ[(mb),(ja)]
  std::vector<double> PW;      // nv^4, PW[((a nv + q) nv + r) nv + s] = PW(aq|rs), fully symmetric
};

// The stored four-virtual integrals of the kept space from the blocks Bv:
// W[(e f),(a b)] = (ae|bf) = v_a Bv_ef v_b (nv^2 x nv^2); the CI ladder is
// V_ij = t_ij W, the pairs (e f) of t_ij in rows.
std::vector<double> corr_ocid_vvvv_integrals(const Omp2Space& s, const OcidBlocks& b);
// K, J and O of the kept space from the blocks B (in s) and A.
ClosedDoublesIntegrals corr_ocid_integrals(const Omp2Space& s, const OcidBlocks& b);
// Solves the CI doubles equations in v (from the second-order amplitudes, or
// from start when it is not null), then forms the density blocks and the
// rows Z_a. Prints the second-order block (when starting from it) and the CI
// iterations under the heading " iteration".
OcidTerms corr_ocid_terms(const Omp2Space& s, const OcidBlocks& b, const double* start, int32_t iterations,
                          double threshold);
// The rows Z_a for the densities of w at the orbitals of s and b.
void corr_ocid_z_rows(const Omp2Space& s, const OcidBlocks& b, OcidTerms* w);
// The orbital Hessian at fixed amplitudes applied to the rotation x.
void corr_ocid_hessian_apply(const Omp2Space& s, const OcidBlocks& b, const OcidTerms& w, const double* x,
                             double* sigma);

// The long-lived doubles records of the driver on this node, declared in
// its order: the integral blocks Roooopq, Rvovopq, Rvvoopq and Rvvvvpq,
// the amplitudes, residual and normalised amplitudes, and the density
// blocks Poooopq, Pvovopq, Pvvoopq and Pvvvvpq (the four-virtual ones by
// outer kept virtual, the others by outer occupied index); released in
// reverse.
void corr_ocid_declare_records(int32_t no, int32_t nv);
void corr_ocid_release_records();

// Theory "OCID", closed shell: b orbitals from orbital 0 form the correlated
// space. Works on doubles records distributed by outer index (integral
// blocks, amplitudes, residual, densities; the four-virtual ones by outer
// kept virtual) with the kernels of doubles_records*.h, ocid_records.h and
// the rotation step of virtual_rotation.h; nothing of size no^2 nv^2 is
// whole on a node. The gradient g printed per cycle is half the derivative
// of the energy in the rotation angles. Prints the CI iterations of every
// cycle, " T0", " Total Energy", one " Cycle" line per cycle (the cycle
// after the first one within the threshold recomputes without rotating and
// ends the run), " converged!" and the second-order E2vv / E2vu / E2uu
// split. On return the master's *energy is the reference plus the last CI
// energy; "Ca" and "ea" hold the optimised orbitals; the caller's density
// records are not touched. With every virtual kept (b = N) no rotation is
// made and the result is CI doubles. Every node calls it. Refuses sizes
// without a kept virtual, iteration limits below 1 and a kept virtual
// below the highest occupied orbital.
void corr_ocid(const char* list, const char* fock, const char* Ca, const char* ea, double* energy, int32_t nc,
               int32_t no, int32_t b, int32_t N, int32_t iterations, double threshold);

}  // namespace kelvane
