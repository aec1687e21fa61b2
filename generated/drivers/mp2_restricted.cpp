// The closed-shell MP2 driver.
#include <cstdio>

#include "generated/variant_kernels/variant_kernels.h"
#include "generated/drivers/mp2.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/setup/amplitude_solvers.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

// Solves the closed-shell first-order doubles with the full Fock blocks, reports their energy,
// then passes the amplitudes to a routine that forms and stores the density pieces. That routine
// works in arrays of its caller, so other drivers holding solved doubles can use it too. All
// arrays of the driver lie in one pool block, released after the records are written.
void gen_r_mp2(const char* foo, const char* fvv, const char* rvvoo, const char* doo, const char* dvv,
               const char* pvvoo, double* energy, int32_t no, int32_t nv) {
  const int64_t o = no, v = nv, n = v * v * o * o;
  double* Foo = mem_take(2 * (o * o + v * v) + 3 * n);
  double* Fvv = Foo + o * o;
  double* Doo = Fvv + v * v;
  double* Dvv = Doo + o * o;
  double* R = Dvv + v * v;
  double* T = R + n;
  double* P = T + n;
  rec_read(foo, 0, Foo, 8 * o * o);
  rec_read(fvv, 0, Fvv, 8 * v * v);
  rec_read(rvvoo, 0, R, 8 * n);
  // The solver gets T as its starting guess, so the uninitialised pool memory is cleared first.
  vec_fill(T, 0.0, n);
  gk_r_amp_t2_solve(T, R, Foo, Fvv, no, nv);
  double e2 = 0.0;
  gk_r_amp_t2_energy(R, T, &e2, no, nv);
  *energy = e2;
  std::printf(" E2=%12.8lf\n", e2);
  std::fflush(stdout);

  gen_r_mp2_write_densities(T, Doo, Dvv, P, doo, dvv, pvvoo, no, nv);
  mem_release(Foo);
}

void gen_r_mp2_write_densities(const double* T, double* Doo, double* Dvv, double* P, const char* doo,
                               const char* dvv, const char* pvvoo, int32_t no, int32_t nv) {
  const int64_t o = no, v = nv, n = v * v * o * o;
  // All three outputs are cleared here, so callers may pass arrays with any content; T is only
  // read.
  vec_fill(Doo, 0.0, o * o);
  vec_fill(Dvv, 0.0, v * v);
  vec_fill(P, 0.0, n);
  gk_r_amp_t2_spin_adapt(T, P, 2.0, no, nv);
  gk_r_dens_d_z2t2_scaled(T, T, Doo, Dvv, 1.0, no, nv);
  rec_write(doo, 0, Doo, 8 * o * o);
  rec_write(dvv, 0, Dvv, 8 * v * v);
  rec_write(pvvoo, 0, P, 8 * n);
}

}  // namespace kelvane
