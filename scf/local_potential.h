// Local correlation (or exchange-correlation) potential: the orbitals of a
// single determinant are optimised so that its density approaches a target
// density (records "Da", "Db") as the weight w of the penalty grows,
//   F = E[D] + (w/2) sum_s Tr(dD_s J[dD_s]),  dD_s = D_s - D0_s,
// with E the Hartree-Fock energy (mode K = 1, task "VC") or the energy in the
// fixed Fermi-Amaldi potential (1 - 1/(Na + Nb)) J[D0] of the target (K = 0,
// task "VXC"). Truncated Newton: preconditioned conjugate gradients over the
// occupied-virtual rotations, then a halving line search on F.
//
// Orbital models: closed (restrict != 0, Na == Nb), restricted open shell
// (restrict != 0, Na > Nb) and unrestricted (restrict 0). Rotation vectors
// in the layout of the SCF orbital gradient (scf_energy.h).
#pragma once

#include <cstdint>

namespace kelvane {

// The record names, counts and parameters of one call.
struct LocalPotentialRun {
  const char *h, *integrals, *da, *db, *ca, *cb, *ea, *eb;
  const char *it_da, *it_db, *it_fa, *it_fb, *it_va, *it_vb, *it_ua, *it_ub, *it_ha, *it_hb, *it_xa, *it_xb, *it_ya,
      *it_yb, *it_c0a, *it_c0b, *it_g, *it_x, *it_y;
  int32_t na, nb, n, restrict_, k_mode;
  double constant, w;
  bool closed() const { return restrict_ != 0 && na == nb; }
  bool open() const { return restrict_ != 0 && na != nb; }
};

// The two-electron builds of the solver over one kind of integrals (J[D]
// below is half the Coulomb matrix of the stored-integral build of D).
class LocalPotentialBuilds {
 public:
  virtual ~LocalPotentialBuilds() = default;
  // "itUs" = 2J of the target spin densities (closed: alpha only).
  virtual void target_coulomb(const LocalPotentialRun& r) const = 0;
  // "itVs" = 2J[itDs] and, where the energy needs it, "itFs" = -K[itDs] of
  // the current orbitals.
  virtual void current_matrices(const LocalPotentialRun& r) const = 0;
  // "itVs" = 2J[itXs] and "itYs" = -K[itXs] (or zero) of a trial change.
  virtual void trial_matrices(const LocalPotentialRun& r) const = 0;
  // After the last iteration: frees the records the builds made; returns
  // whether the solver frees "itDa", "itDb" too (else the caller does).
  virtual bool finish(const LocalPotentialRun&) const { return false; }
};

// The step along a conjugate direction p of the Newton equations, from
// p . r, p . Hp and max |p|: the minimum -(p.r)/(p.Hp) where the curvature
// is positive, else 0.1/max|p| (a negative or zero curvature also ends the
// inner iteration).
double scf_lcp_step_length(double p_dot_r, double p_dot_hp, double p_max);

// The solver over the given builds (see scf_lcp_stored).
void scf_lcp_run(const LocalPotentialRun& run, const LocalPotentialBuilds& builds, double threshold,
                 int32_t iteration_limit, int32_t inner_limit);

// The solver with stored four-index integrals. The scratch records are
// named by the caller and created here; "itDa", "itDb" (the final spin
// densities) are left for the caller, who frees them (itDb first). Prints
// " It=..." per outer iteration and " c=... dE=..." per halved trial.
void scf_lcp_stored(const char* h, const char* integrals, const char* da, const char* db, const char* ca,
                    const char* cb, const char* ea, const char* eb, const char* it_da, const char* it_db,
                    const char* it_fa, const char* it_fb, const char* it_va, const char* it_vb, const char* it_ua,
                    const char* it_ub, const char* it_ha, const char* it_hb, const char* it_xa, const char* it_xb,
                    const char* it_ya, const char* it_yb, const char* it_c0a, const char* it_c0b, const char* it_g,
                    const char* it_x, const char* it_y, int32_t na, int32_t nb, int32_t n, int32_t restrict_,
                    int32_t k_mode, double constant, double w, double threshold, int32_t iteration_limit,
                    int32_t inner_limit);

// Kernels of the Newton step over orbitals offset .. offset+count-1 (the
// first Na (Nb) of them occupied). Collective; the master reads and writes.
// First-order density changes (packed) of a rotation; the closed model
// writes only the alpha record.
void scf_rotation_density_changes(const char* rotation, const char* ca, const char* cb, const char* out_alpha,
                                  const char* out_beta, int32_t n, int32_t offset, int32_t count, int32_t na,
                                  int32_t nb, int32_t restrict_);
// Occupied-virtual blocks of packed response matrices in rotation layout.
void scf_rotation_fock_blocks(const char* out, const char* ca, const char* cb, const char* fa, const char* fb,
                              int32_t n, int32_t offset, int32_t count, int32_t na, int32_t nb, int32_t restrict_);
// Adds the Fock-operator part of the orbital Hessian times the rotation;
// the restricted open-shell model reads the orbital-basis Fock matrices.
void scf_add_rotation_fock_hessian(const char* inout, const char* rotation, const char* ea, const char* eb,
                                   const char* ha, const char* hb, int32_t offset, int32_t count, int32_t na,
                                   int32_t nb, int32_t restrict_);

}  // namespace kelvane
