// Orbital-energy denominators.
#include "scf/denominators.h"

namespace kelvane {

// With in given, the result is added to out, so the caller must fill out first:
// scf_cp_apply_response puts the transformed matrix there and this adds the gap term. For e_occ =
// -0.5, e_virt = 0.3, in = 2 and out = 1 the element becomes 1 + 0.8 * 2 = 2.6.
void scf_apply_energy_gaps(double* out, const double* in, const double* e_occ, const double* e_virt,
                           int32_t nocc, int32_t nvirt) {
  for (int32_t i = 0; i < nocc; ++i) {
    // The row offset is widened before the multiplication, as nocc * nvirt may pass the 32-bit
    // range.
    double* o = out + static_cast<int64_t>(i) * nvirt;
    const double ei = e_occ[i];
    if (in == nullptr) {
      for (int32_t a = 0; a < nvirt; ++a) o[a] = e_virt[a] - ei;
    } else {
      const double* x = in + static_cast<int64_t>(i) * nvirt;
      for (int32_t a = 0; a < nvirt; ++a) o[a] += (e_virt[a] - ei) * x[a];
    }
  }
}

void scf_divide_by_energy_gaps(double* out, const double* in, const double* e_occ,
                               const double* e_virt, double shift, int32_t nocc, int32_t nvirt) {
  for (int32_t i = 0; i < nocc; ++i) {
    double* o = out + static_cast<int64_t>(i) * nvirt;
    const double* x = in + static_cast<int64_t>(i) * nvirt;
    const double ei = e_occ[i];
    for (int32_t a = 0; a < nvirt; ++a) o[a] = x[a] / (e_virt[a] - ei + shift);
  }
}

void scf_apply_shifted_energy_gaps(double* out, const double* in, const double* e_occ,
                                   const double* e_virt, double shift, int32_t nocc, int32_t nvirt) {
  for (int32_t i = 0; i < nocc; ++i) {
    double* o = out + static_cast<int64_t>(i) * nvirt;
    const double* x = in + static_cast<int64_t>(i) * nvirt;
    const double ei = e_occ[i];
    for (int32_t a = 0; a < nvirt; ++a) o[a] += (e_virt[a] - ei + shift) * x[a];
  }
}

// k runs on across the rows, so in and out are walked in packed order. On the diagonal the gap is
// zero: the null form writes 0 there, the other leaves out as it was for finite input.
void scf_apply_energy_gaps_packed(double* out, const double* in, const double* e, int32_t n) {
  int64_t k = 0;
  for (int32_t i = 0; i < n; ++i) {
    const double ei = e[i];
    if (in == nullptr) {
      for (int32_t j = 0; j <= i; ++j, ++k) out[k] = ei - e[j];
    } else {
      for (int32_t j = 0; j <= i; ++j, ++k) out[k] += (ei - e[j]) * in[k];
    }
  }
}

}  // namespace kelvane
