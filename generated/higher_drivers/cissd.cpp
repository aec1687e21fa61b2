// CIS+SD in spin orbitals: the zeroth-order states (the reference and the
// NE - 1 lowest CIS states), each with its own singles and doubles
// operator, in one subspace of trial vectors kept in the scratch records
// "tmp_X" (vectors), "tmp_Z" (overlap images) and "tmp_Y" (Hamiltonian
// images); the generalised eigenproblem by canonical orthogonalisation.
#include "generated/higher_drivers/cissd.h"

#include <cmath>
#include <cstdio>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/higher_drivers/canonical_orthogonalisation.h"
#include "generated/higher_drivers/frame.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/bilinear_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int32_t kVectorsPerState = 32;
constexpr double kAddThreshold = 1e-5;
const char* const kTrial = "tmp_X";
const char* const kOverlapImages = "tmp_Z";
const char* const kHamiltonianImages = "tmp_Y";

// One CIS+SD problem: blocks, zeroth-order states, subspace arrays.
struct CisSd {
  int32_t no, nv, ne;
  int64_t n1, n2, n3, g, m;  // m: the subspace room, 32 NE vectors
  GenPoolCarver pool;
  double* F[kG9Count];
  double *A, *C, *w, *p, *X, *S, *H, *work, *V, *e, *gnorm, *x, *Sx, *Hx, *psi, *hpsi, *pair;

  double* scalars(double* v) const { return v; }
  double* singles(double* v, int64_t k) const { return v + ne + k * n1; }
  double* doubles(double* v, int64_t k) const { return v + ne + ne * n1 + k * n2; }
  double metric(const double* a, const double* b) const {
    const int64_t head = ne + ne * n1;
    return vec_dot(a, b, head) + 0.25 * vec_dot(a + head, b + head, ne * n2);
  }
  void read_vector(const char* record, int64_t j, double* v) const { rec_read(record, 8 * g * j, v, 8 * g); }
  void write_vector(const char* record, int64_t j, const double* v) const { rec_write(record, 8 * g * j, v, 8 * g); }
};

// Stops before any work on a state count or a selected state outside the
// model's roots.
void check_request(const char* label, int64_t n1, int32_t ne, int32_t ie) {
  if (ne < 1 || ne - 1 > n1)
    run_fatal_stop_printf("%s: %d states asked for, but the model starts from the reference and at most the %lld "
                          "CIS roots (1 to %lld states)\n",
                          label, ne, static_cast<long long>(n1), static_cast<long long>(n1 + 1));
  if (ie < 0 || ie >= ne)
    run_fatal_stop_printf("%s: the selected state %d is not among the %d states computed (0 to %d)\n", label, ie, ne,
                          ne - 1);
}

// The set-up of both drivers: header, pool, blocks, CIS, the zeroth-order
// states. `psi_length`: the length of the wave-function arrays; `pairs`:
// the pair scratch of the factorised images.
void set_up(CisSd& s, const char* const blocks[9], int32_t no, int32_t nv, int32_t ne, bool explicit_triples,
            bool one_state = false) {
  s.no = no, s.nv = nv, s.ne = ne;
  s.n1 = int64_t{no} * nv, s.n2 = s.n1 * s.n1, s.n3 = s.n2 * s.n1;
  s.g = ne * (1 + s.n1 + s.n2), s.m = int64_t{kVectorsPerState} * ne;
  std::printf(" CIS+SD : N1=%lld N2=%lld N3=%lld\n", static_cast<long long>(s.n1), static_cast<long long>(s.n2),
              static_cast<long long>(s.n3));
  std::fflush(stdout);
  int64_t size[kG9Count], blocks_total = 0;
  gen_block9_sizes(no, nv, size);
  for (int64_t z : size) blocks_total += z;
  const int64_t n1 = s.n1, m = s.m, psi = 1 + n1 + s.n2 + (explicit_triples ? s.n3 : 0);
  const int64_t pair = explicit_triples ? 0 : n1 + s.n2;
  s.pool = gen_frame_take(blocks_total + n1 * (n1 + 1) / 2 + n1 * n1 + n1 + ne + n1 * ne + m * (m + 1) +
                              2 * m * m + m * m + 2 * m + 3 * s.g + 2 * psi + pair,
                          explicit_triples ? "CISSD_N8" : "CISSD");
  s.pool.next = gen_carve(s.pool.next, size, kG9Count, s.F);
  gen_read_consecutive(blocks, size, kG9Count, s.F[0]);
  GenPoolCarver& q = s.pool;
  s.A = q.take(n1 * (n1 + 1) / 2), s.C = q.take(n1 * n1), s.w = q.take(n1), s.p = q.take(ne), s.X = q.take(n1 * ne);
  s.S = q.take(m * (m + 1) / 2), s.H = q.take(m * (m + 1) / 2), s.work = q.take(2 * m * m), s.V = q.take(m * m);
  s.e = q.take(m), s.gnorm = q.take(m), s.x = q.take(s.g), s.Sx = q.take(s.g), s.Hx = q.take(s.g);
  s.psi = q.take(psi), s.hpsi = q.take(psi), s.pair = q.take(pair);
  if (pair > 0) vec_fill(s.pair + n1, 0.0, s.n2);  // the zero doubles array of the pair kernels

  gk_s_cis_matrix(s.A, s.F[kG9oo], s.F[kG9vv], s.F[kG9vovo], no, nv);
  la_jacobi_eigen(s.A, s.C, s.w, static_cast<int32_t>(n1), 0);
  if (!explicit_triples) {
    std::puts("E1:");
    vec_print_matrix(s.w, 1, static_cast<int32_t>(n1), 0);
    std::puts("C11:");
    vec_print_matrix(s.C, static_cast<int32_t>(n1), static_cast<int32_t>(n1), 0);
    std::fflush(stdout);
  }
  vec_fill(s.p, 0.0, ne);
  vec_fill(s.X, 0.0, n1 * ne);
  s.p[0] = 1.0;
  for (int32_t k = 1; k < ne; ++k) vec_copy(s.X + k * n1, s.C + (k - 1) * n1, n1);
  // One state at a time: 32 vectors of one block.
  const int64_t record = one_state ? 8 * (1 + n1 + s.n2) * kVectorsPerState : 8 * s.g * s.m;
  for (const char* r : {kTrial, kHamiltonianImages, kOverlapImages}) rec_allocate(r, record);
}

// The images of x through the pair kernels: for every pair of blocks (k, l)
// the overlap and Hamiltonian couplings of block k's wave function with the
// derivatives of block l's; the triples X_k^T2_k are never formed.
void images_by_pairs(CisSd& s, double* x) {
  const int32_t no = s.no, nv = s.nv;
  const int64_t n1 = s.n1, n2 = s.n2;
  double* const* F = s.F;
  vec_fill(s.Sx, 0.0, s.g);
  vec_fill(s.Hx, 0.0, s.g);
  double *G = s.psi + 1, *D = G + n1, *I = s.hpsi + 1, *J = I + n1;
  double *pair_singles = s.pair, *zero2 = s.pair + n1;
  for (int32_t k = 0; k < s.ne; ++k) {
    const double ck = x[k], pk = s.p[k];
    const double *Xk = s.X + k * n1, *T1k = s.singles(x, k), *T2k = s.doubles(x, k);
    const double a = ck * pk;
    vec_fill(G, 0.0, n1);
    vec_axpy(G, Xk, ck, n1);
    vec_axpy(G, T1k, pk, n1);
    vec_fill(D, 0.0, n2);
    vec_axpy(D, T2k, pk, n2);
    gk_s_cc_tau_t1t1(D, Xk, T1k, 1.0, no, nv);
    const double b = vec_dot(F[kG9vo], G, n1) + 0.25 * vec_dot(F[kG9vvoo], D, n2);
    vec_fill(I, 0.0, n1);
    vec_axpy(I, F[kG9vo], a, n1);
    gk_s_ci_r1_t1(I, G, F[kG9oo], F[kG9vv], F[kG9vovo], no, nv);
    gk_s_ci_r1_t2(I, D, F[kG9vo], F[kG9vooo], F[kG9vvvo], no, nv);
    gk_s_cc_r1_t1x2(I, Xk, T2k, F[kG9vvoo], 1.0, no, nv);
    vec_fill(J, 0.0, n2);
    vec_axpy(J, F[kG9vvoo], a, n2);
    gk_s_ci_r2_t1(J, G, F[kG9vo], F[kG9vooo], F[kG9vvvo], no, nv);
    gk_s_ci_r2_t2(J, D, F[kG9oo], F[kG9vv], F[kG9oooo], F[kG9vovo], F[kG9vvvv], no, nv);
    gk_s_cc_r2_t1x2(J, Xk, T2k, F[kG9vo], F[kG9vooo], F[kG9vvvo], 1.0, no, nv);
    for (int32_t l = 0; l < s.ne; ++l) {
      const double pl = s.p[l];
      const double* Xl = s.X + l * n1;
      double *S1 = s.singles(s.Sx, l), *S2 = s.doubles(s.Sx, l), *H1 = s.singles(s.Hx, l), *H2 = s.doubles(s.Hx, l);
      s.Sx[l] += pl * a + vec_dot(G, Xl, n1);
      vec_axpy(S1, G, pl, n1);
      gk_s_cc_r1_x2t1(S1, Xl, D, 1.0, no, nv);
      vec_axpy(S2, D, pl, n2);
      s.Hx[l] += pl * b + vec_dot(I, Xl, n1);
      vec_axpy(H1, I, pl, n1);
      gk_s_cc_r1_x2t1(H1, Xl, J, 1.0, no, nv);
      vec_axpy(H2, J, pl, n2);
      if (pl != 0.0) continue;  // the reference block: X = 0, no triples of its own
      vec_fill(pair_singles, 0.0, n1);
      gk_s_ci_r12_bilinear(pair_singles, S2, Xl, zero2, Xk, T2k, no, nv);
      vec_fill(pair_singles, 0.0, n1);
      gk_s_cc_r12_t1t2x1(pair_singles, H2, Xl, zero2, G, F[kG9vvoo], 1.0, no, nv);
      gk_s_cc_r12_t1t2x2(pair_singles, H2, Xl, zero2, D, F[kG9vo], F[kG9vooo], F[kG9vvvo], 1.0, no, nv);
      gk_s_ci_r12_bilinear_h(pair_singles, H2, Xl, zero2, Xk, T2k, F[kG9oo], F[kG9vv], F[kG9oooo], F[kG9vovo],
                             F[kG9vvvv], no, nv);
    }
  }
}

// The images of x from its whole wave function, triples included.
void images_explicit(CisSd& s, double* x) {
  const int32_t no = s.no, nv = s.nv;
  const int64_t n1 = s.n1, n2 = s.n2, n3 = s.n3, len = 1 + n1 + n2 + n3;
  double* const* F = s.F;
  double *p1 = s.psi + 1, *p2 = p1 + n1, *p3 = p2 + n2, *h1 = s.hpsi + 1, *h2 = h1 + n1, *h3 = h2 + n2;
  vec_fill(s.psi, 0.0, len);
  for (int32_t k = 0; k < s.ne; ++k) {
    const double ck = x[k], pk = s.p[k];
    const double *Xk = s.X + k * n1, *T1k = s.singles(x, k), *T2k = s.doubles(x, k);
    s.psi[0] += ck * pk;
    vec_axpy(p1, Xk, ck, n1);
    vec_axpy(p1, T1k, pk, n1);
    vec_axpy(p2, T2k, pk, n2);
    gk_s_cc_tau_t1t1(p2, Xk, T1k, 1.0, no, nv);
    gk_s_trip_x3_t1t2(p3, Xk, T2k, 1.0, no, nv);
  }
  vec_fill(s.hpsi, 0.0, len);
  s.hpsi[0] = vec_dot(F[kG9vo], p1, n1) + 0.25 * vec_dot(F[kG9vvoo], p2, n2);
  vec_axpy(h1, F[kG9vo], s.psi[0], n1);
  gk_s_ci_r1_t1(h1, p1, F[kG9oo], F[kG9vv], F[kG9vovo], no, nv);
  gk_s_ci_r1_t2(h1, p2, F[kG9vo], F[kG9vooo], F[kG9vvvo], no, nv);
  gk_s_trip_r1_t3(h1, p3, F[kG9vvoo], no, nv);
  vec_axpy(h2, F[kG9vvoo], s.psi[0], n2);
  gk_s_ci_r2_t1(h2, p1, F[kG9vo], F[kG9vooo], F[kG9vvvo], no, nv);
  gk_s_ci_r2_t2(h2, p2, F[kG9oo], F[kG9vv], F[kG9oooo], F[kG9vovo], F[kG9vvvv], no, nv);
  gk_s_trip_r2_t3(h2, p3, F[kG9vo], F[kG9vooo], F[kG9vvvo], no, nv);
  gk_s_trip_r3_t1(h3, p1, F[kG9vvoo], no, nv);
  gk_s_trip_r3_t2(h3, p2, F[kG9vo], F[kG9vooo], F[kG9vvvo], no, nv);
  gk_s_trip_r3_t3(h3, p3, F[kG9oo], F[kG9vv], F[kG9oooo], F[kG9vovo], F[kG9vvvv], no, nv);
  auto norm = [&](const double* a, const double* b) {
    return a[0] * b[0] + vec_dot(a + 1, b + 1, n1) + 0.25 * vec_dot(a + 1 + n1, b + 1 + n1, n2) +
           0.027777777777777776 * vec_dot(a + 1 + n1 + n2, b + 1 + n1 + n2, n3);
  };
  std::printf(" TT=%12.8lf", norm(s.psi, s.psi));
  std::printf(" TG=%12.8lf\n", norm(s.psi, s.hpsi));
  std::fflush(stdout);
  for (auto [wave, image] : {std::pair<const double*, double*>{s.psi, s.Sx}, {s.hpsi, s.Hx}}) {
    vec_fill(image, 0.0, s.g);
    for (int32_t l = 0; l < s.ne; ++l) {
      const double pl = s.p[l];
      const double* Xl = s.X + l * n1;
      double *I1 = s.singles(image, l), *I2 = s.doubles(image, l);
      image[l] = pl * wave[0] + vec_dot(Xl, wave + 1, n1);
      vec_axpy(I1, wave + 1, pl, n1);
      gk_s_cc_r1_x2t1(I1, Xl, wave + 1 + n1, 1.0, no, nv);
      vec_axpy(I2, wave + 1 + n1, pl, n2);
      gk_s_trip_r2_x3t1(I2, Xl, wave + 1 + n1 + n2, 1.0, no, nv);
    }
  }
}

// Trial vector i: its two images into the records, and row i of the
// subspace matrices.
template <class Images>
void evaluate_vector(CisSd& s, int64_t i, Images&& images) {
  s.read_vector(kTrial, i, s.x);
  images(s, s.x);
  s.write_vector(kOverlapImages, i, s.Sx);
  s.write_vector(kHamiltonianImages, i, s.Hx);
  for (int64_t j = 0; j <= i; ++j) {
    s.read_vector(kTrial, j, s.x);
    s.S[j + i * (i + 1) / 2] = s.metric(s.x, s.Sx);
    s.H[j + i * (i + 1) / 2] = s.metric(s.x, s.Hx);
  }
}

// The subspace matrices of order P, `roots` eigenvalues and eigenvectors.
void print_subspace(const CisSd& s, int32_t P, int32_t roots) {
  std::puts(" S:");
  vec_print_matrix(s.S, P, 0, 0);
  std::puts(" H:");
  vec_print_matrix(s.H, P, 0, 0);
  std::puts(" E:");
  vec_print_matrix(s.e, 1, roots, 0);
  std::puts(" C:");
  vec_print_matrix(s.V, P, roots, 0);
}

// The residual of root `root` of the P-vector solution (its norm into
// gnorm) and its correction (singles and doubles over the orbital-energy
// differences), written normalised at position `at` of the trial vectors
// when its norm exceeds the threshold; returns whether it was.
bool add_correction(CisSd& s, int32_t root, int32_t P, int64_t at) {
  vec_fill(s.Sx, 0.0, s.g);
  vec_fill(s.Hx, 0.0, s.g);
  for (int64_t j = 0; j < P; ++j) {
    const double v = s.V[root * int64_t{P} + j];
    s.read_vector(kOverlapImages, j, s.x);
    vec_axpy(s.Sx, s.x, v, s.g);
    s.read_vector(kHamiltonianImages, j, s.x);
    vec_axpy(s.Hx, s.x, v, s.g);
  }
  vec_axpy(s.Hx, s.Sx, -s.e[root], s.g);
  s.gnorm[root] = std::sqrt(vec_dot(s.Hx, s.Hx, s.g));
  vec_fill(s.x, 0.0, s.g);
  for (int32_t l = 0; l < s.ne; ++l) {
    gk_s_amp_t1_update(s.singles(s.x, l), s.singles(s.Hx, l), s.F[kG9oo], s.F[kG9vv], 0.0, s.no, s.nv);
    gk_s_amp_t2_update(s.doubles(s.x, l), s.doubles(s.Hx, l), s.F[kG9oo], s.F[kG9vv], 0.0, s.no, s.nv);
  }
  const double n = std::sqrt(s.metric(s.x, s.x));
  if (!(n > kAddThreshold)) return false;
  vec_scale(s.x, 1.0 / n, s.g);
  s.write_vector(kTrial, at, s.x);
  return true;
}

// The subspace iteration of both drivers; root IE of each solution is
// stored in *energy.
template <class Images>
void iterate(CisSd& s, const char* label, Images&& images, double* energy, int32_t ie) {
  const int32_t ne = s.ne;
  vec_fill(s.x, 0.0, s.g);
  for (int32_t k = 0; k < ne; ++k) {
    s.x[k] = 1.0;
    s.write_vector(kTrial, k, s.x);
    s.x[k] = 0.0;
  }
  int64_t first_new = 0, count = ne;
  for (;;) {
    for (int64_t i = first_new; i < count; ++i) evaluate_vector(s, i, images);
    const int32_t P = static_cast<int32_t>(count);
    const int32_t kept = gen_canonical_orthogonalise(s.S, s.H, s.V, s.e, P, s.work);
    if (kept < ne)
      run_fatal_stop_printf("%s: the overlap of the %d trial vectors keeps %d independent directions, fewer than the "
                            "%d states\n",
                            label, P, kept, ne);
    print_subspace(s, P, ne);
    *energy = s.e[ie];

    int64_t added = 0;
    for (int32_t root = 0; root < ne; ++root) added += add_correction(s, root, P, count + added) ? 1 : 0;
    std::puts(" g:");
    vec_print_matrix(s.gnorm, 1, ne, 0);
    std::fflush(stdout);
    if (added == 0) break;
    first_new = count;
    count += added;
    if (count + ne > s.m) break;
  }
}

// One state k at a time: the problem of block k alone (a view of the
// whole one), its own subspace of at most 32 vectors, root 0 following the
// zeroth-order state by maximum overlap.
void solve_states_one_by_one(CisSd& all, double* energy, int32_t ie) {
  for (int32_t k = 0; k < all.ne; ++k) {
    CisSd s = all;
    s.ne = 1, s.p = all.p + k, s.X = all.X + k * all.n1, s.g = 1 + all.n1 + all.n2, s.m = kVectorsPerState;
    vec_fill(s.x, 0.0, s.g);
    s.x[0] = 1.0;
    s.write_vector(kTrial, 0, s.x);
    for (int32_t P = 1;; ++P) {
      evaluate_vector(s, P - 1, images_by_pairs);
      const int32_t kept = gen_canonical_orthogonalise(s.S, s.H, s.V, s.e, P, s.work);
      if (kept < 1) run_fatal_stop_printf("CISSD1: the overlap of the trial vectors of state %d vanishes\n", k);
      la_sort_eigenpairs(s.V, s.e, P, kept, 0);
      print_subspace(s, P, kept);
      const bool added = add_correction(s, 0, P, P);
      std::printf(" g=%12.10lf\n", s.gnorm[0]);
      std::fflush(stdout);
      if (!added || P + 1 == kVectorsPerState) break;
    }
    std::printf(" state %2d: E=%12.10lf\n", k, s.e[0]);
    std::fflush(stdout);
    if (k == ie) *energy = s.e[0];
  }
}

// One driver: set-up, subspace iteration, records freed newest first.
void solve(const char* label, bool explicit_triples, const char* const blocks[9], double* energy, int32_t no,
           int32_t nv, int32_t ne, int32_t ie, bool one_state = false) {
  check_request(label, int64_t{no} * nv, ne, ie);
  CisSd s;
  set_up(s, blocks, no, nv, ne, explicit_triples, one_state);
  if (one_state) solve_states_one_by_one(s, energy, ie);
  else iterate(s, label, explicit_triples ? images_explicit : images_by_pairs, energy, ie);
  for (const char* r : {kOverlapImages, kHamiltonianImages, kTrial}) rec_free(r);
  gen_frame_release(s.pool);
}

}  // namespace

void gen_s_cissd(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t ne, int32_t ie) {
  solve("CISSD", false, blocks, energy, no, nv, ne, ie);
}

void gen_s_cissd_n8(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t ne, int32_t ie) {
  solve("CISSD_N8", true, blocks, energy, no, nv, ne, ie);
}

void gen_s_cissd1(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t ne, int32_t ie) {
  solve("CISSD1", false, blocks, energy, no, nv, ne, ie, true);
}

}  // namespace kelvane
