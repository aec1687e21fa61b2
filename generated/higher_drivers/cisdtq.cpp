// CISDTQ and CI12345 of several states in spin orbitals.
#include "generated/higher_drivers/cisdtq.h"

#include <cstdio>

#include "correlation/ci/cas_walk.h"
#include "correlation/ci/dci_truncated.h"
#include "correlation/ci/layout.h"
#include "generated/higher_drivers/frame.h"
#include "generated/higher_drivers/spin_orbital_ladder.h"
#include "generated/setup/solver_limits.h"
#include "runtime/build_options.h"

namespace kelvane {

namespace {

// The determinant CI's residual threshold: far below the ladder's 1e-6, so
// that the energy and the printed norms are those of the converged root.
constexpr double kDeterminantThreshold = 1e-9;
constexpr int32_t kDeterminantIterations = 200;
// Largest full-CAS space whose vectors the determinant route forms.
constexpr int64_t kDeterminantMaxFull = int64_t{1} << 28;

void print_iteration(int32_t it, double energy, double residual) {
  std::printf(" it. %2d: E=%17.12lf g=%8.1e\n", it, energy, residual);
  std::fflush(stdout);
}

// The ground state of a closed-shell reference as the determinant CI of at
// most four excitations (the same space and Hamiltonian: the spin-orbital
// ladder's vector on the determinants of Ms = 0), printed as the ladder of
// `style` prints its state. False, with nothing printed, when the blocks
// are not those of a closed shell or the space is past the determinant
// route.
bool cisdtq_by_determinants(const GenLadderStyle& style, const char* const names[9], double* energy, int32_t no,
                             int32_t nv) {
  if (no % 2 != 0 || nv % 2 != 0) return false;
  const int32_t na = no / 2, n = (no + nv) / 2;
  if (n > cas_walk::kMaxOrbitals) return false;
  const int64_t strings = dci_binomial(n, na);
  if (strings > kDeterminantMaxFull / strings) return false;

  // The spatial integrals, with the spin-orbital blocks read above them
  // and released once the integrals are formed.
  int64_t size[kG9Count];
  gen_block9_sizes(no, nv, size);
  int64_t total = 0;
  for (int64_t s : size) total += s;
  const int64_t l = int64_t{n} * (n + 1) / 2;
  GenPoolCarver ints = gen_frame_take(l + l * (l + 1) / 2, style.label);
  double* h = ints.take(l);
  double* v = ints.take(l * (l + 1) / 2);
  const GenPoolCarver read = gen_frame_take(total, style.label);
  gen_read_consecutive(names, size, kG9Count, read.base);
  const double* blocks[kG9Count];
  gen_carve(static_cast<const double*>(read.base), size, kG9Count, blocks);
  const bool closed = dci_spatial_from_spin_orbital_blocks(blocks, no, nv, h, v, 1e-10);
  gen_frame_release(read);
  if (!closed) {
    gen_frame_release(ints);
    return false;
  }

  // The ladder's header: the block sizes (CISDTQ) or the vector length
  // (CI12345, whose quintuples block nothing couples).
  const int64_t n1 = int64_t{no} * nv;
  int64_t length = 1;
  for (int64_t r = 1, block = 1; r <= style.rank; ++r) block *= n1, length += block;
  gen_ci_ladder_header(style, no, nv, length);
  const DciTruncatedSpace space = dci_truncated_space(na, n, 4);
  std::printf(" closed-shell reference: the CI over the %lld determinants of Ms = 0 at most 4 excitations away\n",
              static_cast<long long>(space.size()));
  std::fflush(stdout);
  const int32_t cap = gen_iteration_limit(kDeterminantIterations);
  const GenPoolCarver work = gen_frame_take(dci_truncated_work_doubles(space), style.label);
  const DciTruncatedResult r =
      dci_truncated_ground_state(space, h, v, kDeterminantThreshold, cap, work.base, print_iteration);
  gen_frame_release(ints);  // and the work block above it
  if (!r.converged) gen_stop_at_cap(style.label, r.iterations, r.residual, kDeterminantThreshold);
  const double e = r.energy - r.reference;
  std::printf(" St. %2d: E=%11.8lf, T0=%10.8lf", 0, e, r.level_norm[0]);
  for (int k = 1; k <= style.rank; ++k)
    std::printf("%sT%d=%10.8lf", style.separator, k, k <= 4 ? r.level_norm[k] : 0.0);
  std::printf("\n");
  std::fflush(stdout);
  if (energy) *energy = e;
  return true;
}

}  // namespace

void gen_s_cisdtq(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t ne, int32_t ie) {
  static const GenLadderStyle kStyle = {"CISDTQ", 4, 1, 1e-6, true, true, true, ","};
  // The default arithmetic takes the determinant CI for the ground state of
  // a closed shell; several states (whose spin-orbital roots include the
  // Ms = +-1 components) and open shells keep the ladder.
  if (!rt_reference_kernels() && ne == 1 && ie == 0 && cisdtq_by_determinants(kStyle, blocks, energy, no, nv))
    return;
  gen_s_ci_ladder(kStyle, blocks, energy, no, nv, ne, ie);
}

void gen_s_ci12345(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t ne, int32_t ie) {
  static const GenLadderStyle kStyle = {"CI12345", 5, 1, 1e-6, true, true, true, ","};
  // The quintuples are uncoupled: the energies are CISDTQ's, by the same
  // route.
  if (!rt_reference_kernels() && ne == 1 && ie == 0 && cisdtq_by_determinants(kStyle, blocks, energy, no, nv))
    return;
  gen_s_ci_ladder(kStyle, blocks, energy, no, nv, ne, ie);
}

}  // namespace kelvane
