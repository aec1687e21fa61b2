// Two-centre one-electron parameters of a species pair from scans of the
// diatomic over 100 distances: the pair energy "eij", the overlap classes
// "sooij" .. "svvij", the one-electron classes "fooij" .. "fvvij" and the
// field classes "fooii" .. "fvvjj", each parameter fitted as a function of
// the distance; and the fits of lists of sampled curves.
#pragma once

#include <cstdint>

namespace kelvane {

struct FunctionalDescriptor;
struct NddoFunction2;
struct NddoPair;
struct NddoSpecies;

// A (the smaller atomic number) and B; shells up to d. The functional is
// read only when A's "df" switch is set; `tolerance` is the fits' target.
void nddo_fit_two_centre(const NddoSpecies* A, const NddoSpecies* B, NddoPair* pair, const FunctionalDescriptor* xc,
                         double tolerance);
// Curve i (npoints values at r, weights w) with the damped tail of strength
// cm and order k + 1, cm the first largest value of table row i (row length
// row_length; cm = 0, order 1 below 1e-10); prints "%4d: m=%d cm=..." and
// the fit's lines; returns count. With a class name every fitted record is
// checked (nddo_check_fitted_record, naming the pair za, zb).
int32_t nddo_fit_function2_list_with_tail(NddoFunction2* records, const double* table, const double* curves,
                                          const double* r, const double* w, double amin, double amax, int32_t nscan,
                                          int32_t npoints, int32_t row_length, int32_t nmax, int32_t count,
                                          double tolerance, const char* class_name = nullptr, int32_t za = 0,
                                          int32_t zb = 0);
// Curve i without a tail; a curve within the tolerance of zero gets no
// function (n = 0).
int32_t nddo_fit_function2_list(NddoFunction2* records, const double* curves, const double* r, const double* w,
                                double amin, double amax, int32_t nscan, int32_t npoints, int32_t nmax, int32_t count,
                                double tolerance, const char* class_name = nullptr, int32_t za = 0, int32_t zb = 0);

// Stops the run naming the pair, the class and the parameter when a fitted
// record (its exponent, tail or first n coefficients) or its error is not
// finite, so that no NaN reaches the "$nddo2" group.
void nddo_check_fitted_record(const NddoFunction2* record, double error, const char* class_name, int32_t parameter,
                              int32_t za, int32_t zb);

}  // namespace kelvane
