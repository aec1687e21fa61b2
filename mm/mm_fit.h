// Parameters of the MM and IM models for fitting: names bound to the
// values inside a model image, and the derivatives of every result of the
// serial MM engine with respect to the fitted variables by central
// differences.
#pragma once

#include <cstdint>

#include "mm/mm0_data.h"

namespace kelvane {

struct MmData;
struct ImData;

// MM names: kind "[" type ":" link ":" type ... "]" column, e.g.
// "eb[O:1:H]b0" (a double column of the kind; the first row whose atoms and
// links equal the fields exactly). IM names: "c[T]k", "d[T]k", "a[T]k",
// "b[T]k" (parameter of site kind k of molecule type T) and "b[T1:T2]k"
// (element k of the pair block of the two types, in storage order). Both
// return count, or minus the index of the first name that resolves to
// nothing (0 for the first). MM slots get the types' numbers in elements.
int32_t mm_resolve_mm_parameters(FitParameterSlot* slots, MmData* mmdata, int32_t count);
int32_t mm_resolve_im_parameters(FitParameterSlot* slots, ImData* imdata, int32_t count);
// Called by the parametrisation with the model and its parameters; nothing
// to do for this model.
void mm_fit_parameter_hook(MmData* mmdata, const FitParameterSlot* slots, int32_t count);

// One set of results of the serial engine (no external field); null parts
// are neither evaluated nor differentiated. values: dipole 3,
// polarisability 6, the c6 sum.
struct MmFitResults {
  double* energy;               // 1
  double* gradient;             // 3N
  double* values;               // 10
  double* dipole_derivatives;   // 9N
  double* hessian;              // 3N(3N+1)/2
  double* potentials;           // one per outside point
};
// Evaluates `results` at the current parameters and, when `derivatives` is
// given, for each fitted variable v the central difference (step 1e-4 on
// every entry tied to it, tie_entries[tie_offsets[v] .. tie_offsets[v+1]),
// against the entry's sign in signs) stored as row v of each output whose
// result is asked for (row length the result's length). The parameters are
// restored by the opposite steps.
void mm_parameter_derivatives(const MmFitResults& results, const MmFitResults* derivatives,
                              const double* coordinates, const int32_t* atomic_numbers, const char* type_strings,
                              const int32_t* partners, const int32_t* values, int32_t slots_per_atom, int32_t n,
                              MmData* mmdata, const FitParameterSlot* slots, const int32_t* tie_offsets,
                              const int32_t* tie_entries, const int32_t* signs, const double* points,
                              int32_t npoints, int32_t variables);

}  // namespace kelvane
