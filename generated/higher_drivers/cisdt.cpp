// CISDT of several states in spin orbitals.
#include "generated/higher_drivers/cisdt.h"

#include <cmath>
#include <cstdio>

#include "generated/higher_drivers/frame.h"
#include "generated/higher_drivers/spin_orbital_ladder.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/setup/amplitude_triples.h"
#include "generated/term_kernels/term_kernels.h"
#include "linalg/vector.h"

namespace kelvane {

void gen_s_cisdt(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t ne, int32_t ie) {
  static const GenLadderStyle kStyle = {"CISDT", 3, 1, 1e-12, false, true, false, ","};
  gen_s_ci_ladder(kStyle, blocks, energy, no, nv, ne, ie);
}

void gen_s_cisdt1(const char* const blocks[9], double* energy, int32_t no, int32_t nv) {
  constexpr int32_t kMaxIterations = 32;
  gen_frame_header("CISDT");
  int64_t size[kG9Count];
  gen_block9_sizes(no, nv, size);
  const int64_t n1 = int64_t{no} * nv, n2 = n1 * n1, n3 = n2 * n1;
  int64_t total = 2 * (n1 + n2 + n3);
  for (int k = 0; k < kG9Count; ++k) total += size[k];
  GenPoolCarver pool = gen_frame_take(total, "CISDT1");
  double* F[kG9Count];
  for (int k = 0; k < kG9Count; ++k) F[k] = pool.take(size[k]), gen_read_array(blocks[k], F[k], size[k]);
  const double *Foo = F[kG9oo], *Fvo = F[kG9vo], *Fvv = F[kG9vv], *Roooo = F[kG9oooo], *Rvooo = F[kG9vooo],
               *Rvvoo = F[kG9vvoo], *Rvovo = F[kG9vovo], *Rvvvo = F[kG9vvvo], *Rvvvv = F[kG9vvvv];
  double *T1 = pool.take(n1), *G1 = pool.take(n1), *T2 = pool.take(n2), *G2 = pool.take(n2);
  double *T3 = pool.take(n3), *G3 = pool.take(n3);

  vec_fill(T1, 0.0, n1);
  vec_fill(T2, 0.0, n2);
  vec_fill(T3, 0.0, n3);
  gk_s_amp_t1_update(T1, Fvo, Foo, Fvv, 0.0, no, nv);
  gk_s_amp_t2_update(T2, Rvvoo, Foo, Fvv, 0.0, no, nv);
  const double e2 = vec_dot(Fvo, T1, n1) + 0.25 * vec_dot(Rvvoo, T2, n2);
  std::printf(" E2=%12.8lf, T2=%12.8lf\n", e2, std::sqrt(vec_dot(T1, T1, n1) + 0.25 * vec_dot(T2, T2, n2)));
  std::fflush(stdout);

  double e = 0.0;
  for (int32_t it = 0; it < kMaxIterations; ++it) {
    vec_copy(G1, Fvo, n1);
    vec_copy(G2, Rvvoo, n2);
    vec_fill(G3, 0.0, n3);
    gk_s_ci_r1_t1(G1, T1, Foo, Fvv, Rvovo, no, nv);
    gk_s_ci_r1_t2(G1, T2, Fvo, Rvooo, Rvvvo, no, nv);
    gk_s_ci_r2_t1(G2, T1, Fvo, Rvooo, Rvvvo, no, nv);
    gk_s_ci_r2_t2(G2, T2, Foo, Fvv, Roooo, Rvovo, Rvvvv, no, nv);
    gk_s_trip_r1_t3(G1, T3, Rvvoo, no, nv);
    gk_s_trip_r3_t1(G3, T1, Rvvoo, no, nv);
    gk_s_trip_r2_t3(G2, T3, Fvo, Rvooo, Rvvvo, no, nv);
    gk_s_trip_r3_t2(G3, T2, Fvo, Rvooo, Rvvvo, no, nv);
    gk_s_trip_r3_t3(G3, T3, Foo, Fvv, Roooo, Rvovo, Rvvvv, no, nv);
    const double s1 = vec_dot(T1, T1, n1), s2 = vec_dot(T2, T2, n2) / 4, s3 = vec_dot(T3, T3, n3) / 36;
    e = (vec_dot(Fvo, T1, n1) + vec_dot(Rvvoo, T2, n2) / 4 + vec_dot(G1, T1, n1) + vec_dot(G2, T2, n2) / 4 +
         vec_dot(G3, T3, n3) / 36) /
        (1.0 + s1 + s2 + s3);
    vec_axpy(G1, T1, -e, n1);
    vec_axpy(G2, T2, -e, n2);
    vec_axpy(G3, T3, -e, n3);
    const double g1 = vec_dot(G1, G1, n1), g2 = vec_dot(G2, G2, n2) / 4, g3 = vec_dot(G3, G3, n3) / 36;
    std::printf(" E =%12.8lf, T =%12.8lf,%12.8lf,%12.8lf, G =%12.8lf,%12.8lf,%12.8lf\n", e, std::sqrt(s1),
                std::sqrt(s2), std::sqrt(s3), std::sqrt(g1), std::sqrt(g2), std::sqrt(g3));
    std::fflush(stdout);
    if (std::sqrt(g1 + g2 + g3) <= 1e-6) break;
    if (it + 1 == kMaxIterations) {
      gen_frame_cap_warning("CISDT1", kMaxIterations);
      break;
    }
    gk_s_amp_t1_update(T1, G1, Foo, Fvv, 0.0, no, nv);
    gk_s_amp_t2_update(T2, G2, Foo, Fvv, 0.0, no, nv);
    gk_s_amp_t3_update(T3, G3, Foo, Fvv, 0.0, no, nv);
  }
  *energy = e;
  gen_frame_release(pool);
}

}  // namespace kelvane
