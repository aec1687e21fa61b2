// Small dense helpers of the Dirac-Coulomb Kohn-Sham codes.
#include "relativistic/kohn_sham/dirac_ks_support.h"

#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

std::vector<double> dc_unpack(const double* packed, int32_t n) {
  std::vector<double> full(static_cast<size_t>(n) * n);
  for (int32_t i = 0, at = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j, ++at) full[static_cast<size_t>(i) * n + j] = full[static_cast<size_t>(j) * n + i] = packed[at];
  return full;
}

void dc_pack(double* packed, const std::vector<double>& full, int32_t n) {
  for (int32_t i = 0, at = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j, ++at) packed[at] = full[static_cast<size_t>(i) * n + j];
}

std::vector<double> dc_multiply(const std::vector<double>& A, const std::vector<double>& B, int32_t m, int32_t k,
                                int32_t n) {
  std::vector<double> C(static_cast<size_t>(m) * n, 0.0);
  for (int32_t i = 0; i < m; ++i) {
    double* c = C.data() + static_cast<size_t>(i) * n;
    for (int32_t p = 0; p < k; ++p) {
      const double a = A[static_cast<size_t>(i) * k + p];
      const double* b = B.data() + static_cast<size_t>(p) * n;
      for (int32_t j = 0; j < n; ++j) c[j] += a * b[j];
    }
  }
  return C;
}

std::vector<double> dc_read(const char* name, int64_t offset, int64_t count) {
  std::vector<double> x(static_cast<size_t>(count));
  scf_read_doubles(name, offset, x.data(), count);
  return x;
}

double dc_read_double(const char* name) {
  double x = 0;
  rec_read(name, 0, &x, 8);
  return x;
}

int32_t dc_read_int(const char* name) {
  int32_t x = 0;
  rec_read(name, 0, &x, 4);
  return x;
}

void dc_write_double(const char* name, double value) { rec_write(name, 0, &value, 8); }
void dc_write_int(const char* name, int32_t value) { rec_write(name, 0, &value, 4); }

}  // namespace kelvane
