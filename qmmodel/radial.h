// Radial functions of the QM model: pair functions, screened Coulomb, damped
// multipoles and R^-6, inverse powers, and the smooth cut-off they share.
// Each writes value, first and second derivative in r through its own
// pointer; a null first (second) pointer limits the order to 0 (1).
#pragma once

#include <cstdint>

#include "qmmodel/params/qm_params.h"

namespace kelvane {

// f[0..2] times S(r), the switch from 1 at r_on to 0 at r_off.
void qm_apply_cutoff_switch(double* f, double r, double r_on, double r_off, int32_t order);
void qm_eval_radial_pair_function(double* value, double* first, double* second,
                                  const QmPairFunction* entry, double exponent_scale,
                                  double scale, double r, double rc);
void qm_eval_radial_screened_coulomb(double* value, double* first, double* second,
                                     const QmPairFunction* entry, double exponent_scale, double r,
                                     double rc, int32_t mode);
void qm_eval_radial_damped_multipole(double* value, double* first, double* second,
                                     const QmPairFunction* entry, double exponent_scale, double b,
                                     double r, double rc, int32_t l);
void qm_eval_radial_damped_r6(double* value, double* first, double* second, double beta,
                              double c, double r, double rc);
void qm_eval_radial_inverse_power(double* value, double* first, double* second, double r,
                                  double b, int32_t l);
void qm_eval_radial_inverse_distance(double* value, double* first, double* second, double r);
void qm_eval_radial_exponential(double* f, double r, double z, int32_t bounded, int32_t order);

}  // namespace kelvane
