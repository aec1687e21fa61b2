// Three-centre parameters of a species pair A, B in the field of a third
// species C: the potential of C on the A-B blocks over the point-triple grid,
// reduced to azimuthal parameters and fitted as functions of (t, s, r) into
// the "fooij", "fvoij", "fovij" and "fvvij" lists of the triple's record.
#pragma once

#include <cstdint>

#include "nddo/nddo_data.h"

namespace kelvane {

// The step "Fijk" of a triple (A the smaller atomic number): 20 x 50 x 50
// grid, order limits 9; tolerance is the fits' target; print level 1 prints
// a line of dots per pair distance, above 1 every point's parameters.
void nddo_fit_three_centre(const NddoSpecies* a, const NddoSpecies* b, const NddoSpecies* c, NddoTriple* triple,
                           double tolerance, int32_t print);
// The same on a grid of Mt x Ms x Mr points with order limits nmax.
void nddo_fit_three_centre_on_grid(const NddoSpecies* a, const NddoSpecies* b, const NddoSpecies* c,
                                   NddoTriple* triple, double tolerance, int32_t print, int32_t Mt, int32_t Ms,
                                   int32_t Mr, int32_t nmax);
// Fits the first count rows of tables (Mt Ms Mr values each) into records
// with the staged fit and prints " i=%2d: em= ew=" per record; returns count.
int32_t nddo_fit_function3_list(NddoFunction3* records, const double* tables, const double* weights, const double* t,
                                const double* s, const double* r, int32_t count, double target);
int32_t nddo_fit_function3_list_general(NddoFunction3* records, const double* tables, const double* weights,
                                        const double* t, const double* s, const double* r, double amin, double amax,
                                        int32_t nscan, int32_t Mt, int32_t Ms, int32_t Mr, int32_t n1max,
                                        int32_t n2max, int32_t n3max, int32_t count, double tol, double target);
// Azimuthal parameters of a block of shells 0..la against 0..lb.
inline int32_t nddo_three_centre_parameter_count(int32_t la, int32_t lb) {
  if (la < 0 || lb < 0) return 0;
  const int32_t p = (la + 1) * (lb + 1);
  return p * (p + 1) / 2;
}

}  // namespace kelvane
