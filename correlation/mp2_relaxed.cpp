// The MP2 method on the stored integral list: transformation, energy,
// orbital response with relaxed densities and, for a gradient, the
// two-particle density in place of the integrals.
#include <cstdio>

#include "correlation/mp2.h"
#include "correlation/transform.h"
#include "integrals/fock/pair_densities.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Starts the timing of one section. The code below calls this and stop_section in pairs with the
// same label, outside the master branches, so each process passes through both.
void start_section(const char* label) {
  tim_section(label, '0');
  tim_section(label, '-');
}

void stop_section(const char* label) {
  tim_section(label, '+');
  tim_section(label, 'r');
}

// A restricted open-shell reference: the energy with its ten-line block,
// the correction density, Lagrangian and shift derivative, and the orbital
// response with the relaxed densities.
void mp2_restricted_open(const char* list, const char* Ca, const char* ea, const char* Fa, const char* Fb,
                         const char* Da, const char* Db, const char* D, const char* W, double* energy, int32_t nc,
                         int32_t na, int32_t nb, int32_t N, int32_t gradient, double threshold) {
  // The 64-bit copy comes first so that the products below cannot overflow 32-bit arithmetic. d is
  // the length of a packed lower triangle: N = 3 gives 6 values, or 48 bytes at 8 bytes each.
  const int64_t n = N, d = n * (n + 1) / 2;
  // These records belong to the master alone, whereas the transformation, energy, density and
  // response calls are made by each process and must stay outside this branch.
  if (run_state.master) {
    std::printf("\n Second Order Correlation Energy:\n");
    std::fflush(stdout);
    for (const char* name : {"Da0", "Db0"}) rec_allocate(name, 8 * d);
    rec_allocate("Ya", 8 * n * n);
    rec_allocate("lzab", 8 * n);
  }
  start_section("Integral Transformation");
  corr_transform_first_index("Rnnna", list, Ca, N, nc, na);
  stop_section("Integral Transformation");
  start_section("Energy and Density Matrix");
  // E[0] is the total that gets added to the reference energy; E[1] to E[7] are the separate
  // contributions printed above it.
  double E[8] = {};
  corr_mp2_energy_restricted_open("Rnnna", Fa, Fb, Ca, ea, E, nc, na, nb, N);
  corr_mp2_density_restricted_open("Rnnna", Fa, Fb, Ca, ea, D, "Ya", "lzab", nc, na, nb, N, gradient);
  stop_section("Energy and Density Matrix");
  if (run_state.master) {
    // The incoming energy is kept because the sum overwrites it before E0 is printed. Only the
    // master's *energy changes; the other processes keep the value they passed in.
    const double old = *energy;
    *energy += E[0];
    std::printf(" E0            = %20.13lf\n E2 (i  -> a ) = %20.13lf\n E2 (ij -> ab) = %20.13lf\n"
                " E2 (it -> sb) = %20.13lf\n E2 (it -> ab) = %20.13lf\n E2 (ij -> sb) = %20.13lf\n"
                " E2 (ij -> st) = %20.13lf\n E2 (st -> ab) = %20.13lf\n E2            = %20.13lf\n"
                " E             = %20.13lf\n",
                old, E[1], E[2], E[3], E[4], E[5], E[6], E[7], E[0], *energy);
    std::fflush(stdout);
  }
  start_section("Response Contributions");
  corr_mp2_zvector_restricted_open("Da0", "Db0", Da, Db, D, W, Ca, ea, Fa, Fb, "Ya", "lzab", list, nc, na, nb, N,
                                   threshold);
  stop_section("Response Contributions");
  start_section("Density Matrix Transformation");
  // This has to follow the response, whose Fock builds still need the integrals in list; here the
  // two-particle density takes their place. Without a gradient the list is left alone.
  if (gradient != 0) {
    jk_pair_density_unrestricted(list, "Da0", "Db0", Da, Db, N);
    corr_back_transform_first_index("Rnnna", list, Ca, N, nc, na);
  }
  stop_section("Density Matrix Transformation");
  // Rnnna is released by each process, the remaining records by the master that allocated them, in
  // the reverse order of allocation.
  rec_free("Rnnna");
  if (run_state.master)
    for (const char* name : {"lzab", "Ya", "Db0", "Da0"}) rec_free(name);
}

}  // namespace

// Chooses among three references and runs the same sequence for each: transformation, energy,
// response and, if gradient is nonzero, the two-particle density. The master's *energy must hold
// the reference energy on entry and holds the corrected total on return.
void corr_mp2_relaxed(const char* list, const char* Ca, const char* Cb, const char* ea, const char* eb,
                      const char* Fa, const char* Fb, const char* Da, const char* Db, const char* D,
                      const char* W, double* energy, int32_t nc, int32_t na, int32_t nb, int32_t N,
                      int32_t restricted, int32_t gradient, double threshold) {
  // A restricted reference counts as closed only with equal spin counts. With restricted = 1, na =
  // 5 and nb = 5 take the closed path and na = 5 and nb = 4 the restricted open-shell one;
  // restricted = 0 stays unrestricted even for equal counts.
  const bool closed = restricted != 0 && na == nb;
  if (restricted != 0 && !closed) {
    mp2_restricted_open(list, Ca, ea, Fa, Fb, Da, Db, D, W, energy, nc, na, nb, N, gradient, threshold);
    return;
  }
  const int64_t n = N, d = n * (n + 1) / 2;
  if (run_state.master) {
    std::printf("\n Second Order Correlation Energy:\n");
    std::fflush(stdout);
    if (closed) {
      rec_allocate("Da0", 8 * d);
      rec_allocate("Wa", 8 * d);
      rec_allocate("Ya", 8 * n * n);
    } else {
      for (const char* name : {"Da0", "Db0", "Wa", "Wb"}) rec_allocate(name, 8 * d);
      rec_allocate("Ya", 8 * n * n);
      rec_allocate("Yb", 8 * n * n);
      rec_allocate("lzab", 8 * n);
    }
  }

  start_section("Integral Transformation");
  corr_transform_first_index("Rnnna", list, Ca, N, nc, na);
  if (!closed) corr_transform_first_index("Rnnnb", list, Cb, N, nc, nb);
  stop_section("Integral Transformation");

  start_section("Energy and Density Matrix");
  MP2Energies E;
  if (closed)
    corr_mp2_energy_restricted("Rnnna", Ca, ea, Da, "Ya", &E, nc, na, N);
  else
    corr_mp2_energy_unrestricted("Rnnna", "Rnnnb", Ca, Cb, ea, eb, Da, Db, "Ya", "Yb", &E, nc, na, nb, N);
  stop_section("Energy and Density Matrix");

  if (run_state.master) {
    // Saved before the sum so that the E0 line shows the reference energy: -75.0 with a correction
    // of -0.2 prints -75.0 as E0 and -75.2 as E.
    const double old = *energy;
    *energy += E.e2;
    std::printf(" E0     = %20.13lf\n E2(aa) = %20.13lf\n E2(bb) = %20.13lf\n E2(ab) = %20.13lf\n"
                " E2     = %20.13lf\n E      = %20.13lf\n",
                old, E.aa, E.bb, E.ab, E.e2, *energy);
    std::fflush(stdout);
  }

  start_section("Response Contributions");
  // The closed case passes the alpha names twice. With the flag 1 the response works through the
  // first spin only, so no record is processed twice.
  if (closed)
    corr_mp2_zvector("Da0", "Da0", Da, Da, D, "Wa", "Wa", W, "Ya", "Ya", Ca, Ca, ea, ea, list, nc, na, na, N, 1,
                     threshold);
  else
    corr_mp2_zvector("Da0", "Db0", Da, Db, D, "Wa", "Wb", W, "Ya", "Yb", Ca, Cb, ea, eb, list, nc, na, nb, N, 0,
                     threshold);
  stop_section("Response Contributions");

  start_section("Density Matrix Transformation");
  // The pair density takes Da0 and Da as the response leaves them, the reference and the relaxed
  // density over basis functions, so it cannot be moved ahead of that call.
  if (gradient != 0) {
    if (closed) {
      jk_pair_density_restricted(list, "Da0", Da, N);
      corr_back_transform_first_index("Rnnna", list, Ca, N, nc, na);
    } else {
      jk_pair_density_unrestricted(list, "Da0", "Db0", Da, Db, N);
      corr_back_transform_first_index("Rnnna", list, Ca, N, nc, na);
      corr_back_transform_first_index("Rnnnb", list, Cb, N, nc, nb);
    }
  }
  stop_section("Density Matrix Transformation");

  // Rnnnb exists only if the second transformation ran, hence the same condition here.
  if (!closed) rec_free("Rnnnb");
  rec_free("Rnnna");
  if (run_state.master) {
    if (closed) {
      for (const char* name : {"Ya", "Wa", "Da0"}) rec_free(name);
    } else {
      for (const char* name : {"lzab", "Yb", "Ya", "Wb", "Wa", "Db0", "Da0"}) rec_free(name);
    }
  }
}

}  // namespace kelvane
