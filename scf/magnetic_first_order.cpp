/*
 * Brackets the build of three exchange-type matrices with the life of its scratch records. The
 * begin step allocates them on the master and then fills the density, the build reads that
 * density, and the end step frees them. A different build can be put between begin and end, but
 * the order must stay the same.
 */
#include "scf/magnetic_first_order.h"

#include <cstdio>

#include "integrals/fock/magnetic_integrals.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

// Begin and end must agree on this name, since the caller does not pass it.
constexpr const char* kAmplitudes = "mag.Y";

}  // namespace

void scf_magnetic_first_order_begin(const char* orbitals, const char* density, const char* first_order,
                                    int32_t occupied, int32_t n) {
  const int64_t m = static_cast<int64_t>(n) * (n + 1) / 2;
  if (run_state.master) {
    rec_allocate(kAmplitudes, 8 * 3 * static_cast<int64_t>(occupied) * (n - occupied));
    rec_allocate(first_order, 8 * 3 * m);
    rec_allocate(density, 8 * 3 * m);
  }
  scf_density_from_orbitals(density, nullptr, orbitals, n, occupied);
}

void scf_magnetic_first_order_end(const char* density, const char* first_order) {
  if (!run_state.master) return;
  rec_free(density);
  rec_free(first_order);
  rec_free(kAmplitudes);
}

void scf_magnetic_first_order_stored(const char* integrals, const char* out, const char* orbitals,
                                     const char* density, const char* first_order, int32_t occupied, int32_t n) {
  scf_magnetic_first_order_begin(orbitals, density, first_order, occupied, n);
  jk_magnetic_exchange_stored(out, density, integrals, n);
  scf_magnetic_first_order_end(density, first_order);
}

}  // namespace kelvane
