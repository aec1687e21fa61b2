#include "generated/setup/mo_block_prepare.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "correlation/transform.h"
#include "generated/setup/mo_block_add.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

void require_single_node() {
  if (run_state.nodes > 1) {
    std::printf("\n the molecular-orbital blocks of the generated engines are prepared on one process only"
                " (this run has %d)\n",
                run_state.nodes);
    run_fatal_stop();
  }
}

inline int64_t packed_index(int64_t i, int64_t j) { return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i; }

// dst(r0 + r, c0 + c) = P(pr0 + r, pc0 + c) for r < rows, c < cols; dst has
// leading dimension ld (first index fastest), P is packed symmetric.
void place_block(double* dst, int64_t ld, int64_t r0, int64_t c0, const double* P, int64_t pr0, int64_t pc0,
                 int64_t rows, int64_t cols) {
  for (int64_t c = 0; c < cols; ++c)
    for (int64_t r = 0; r < rows; ++r) dst[(r0 + r) + ld * (c0 + c)] = P[packed_index(pr0 + r, pc0 + c)];
}

// Packed MO matrix C^T M C over `count` orbitals of record `orbitals` from
// orbital `first`; M read from `matrix` at byte offset `offset`.
void mo_matrix(const char* orbitals, const char* matrix, int64_t offset, int32_t N, int32_t first, int32_t count,
               double* out) {
  const int64_t n = N, np = n * (n + 1) / 2;
  double* C = mem_take(n * count);
  double* M = mem_take(np);
  double* work = mem_take(n * count);
  if (count > 0) rec_read(orbitals, 8 * n * first, C, 8 * n * count);
  rec_read(matrix, offset, M, 8 * np);
  gen_transform_packed_matrix(M, C, out, work, N, count);
  mem_release(C);
}

int64_t product(const int64_t ext[4]) { return ext[0] * ext[1] * ext[2] * ext[3]; }

// Counts and offsets of the two spins (spin 1 unused by the closed-shell
// flavour): occupied and virtual counts, and where the occupied and virtual
// part of each spin starts in the destination.
struct Spaces {
  int no[2], nv[2];
  int dest_o[2], dest_v[2];
};

// One window of a class block: spin[k] the spin of index k; the source array
// holds the active orbitals of each spin, occupied first.
void add_class_window(double* B, const int64_t ext[4], const double* A, int32_t g, const char* cls,
                      const int spin[4], const Spaces& sp, int mode) {
  int src[4], cnt[4], dst[4];
  for (int k = 0; k < 4; ++k) {
    const bool occ = cls[k] == 'o';
    const int s = spin[k];
    cnt[k] = occ ? sp.no[s] : sp.nv[s];
    src[k] = occ ? 0 : sp.no[s];
    dst[k] = occ ? sp.dest_o[s] : sp.dest_v[s];
  }
  gk_mo_block_add(B, A, src[0], src[1], src[2], src[3], cnt[0], cnt[1], cnt[2], cnt[3], dst[0], dst[1], dst[2],
                  dst[3], static_cast<int>(ext[0]), static_cast<int>(ext[1]), static_cast<int>(ext[2]),
                  static_cast<int>(ext[3]), g, mode);
}

void write_block(const char* name, const double* buffer, int64_t count) {
  rec_write(name, 0, buffer, 8 * count);
}

// Extents of a class block whose occupied and virtual extents are no, nv.
void class_extents(const char* cls, int64_t no, int64_t nv, int64_t ext[4]) {
  for (int k = 0; k < 4; ++k) ext[k] = cls[k] == 'o' ? no : nv;
}

const char* const kClasses[6] = {"oooo", "vooo", "vvoo", "vovo", "vvvo", "vvvv"};

// Same-spin arrays: A(p, q, r, r) and A(q, p, r, r) are one integral,
// (pr|qr), reached by two rounding paths; their mean is stored in both so
// that the antisymmetrised blocks are exactly zero where r = s.
void symmetrize_diagonal_slices(double* A, int64_t n) {
  for (int64_t r = 0; r < n; ++r) {
    double* X = A + n * n * (r + n * r);
    for (int64_t q = 0; q < n; ++q)
      for (int64_t p = 0; p < q; ++p) {
        const double m = 0.5 * (X[p + n * q] + X[q + n * p]);
        X[p + n * q] = m;
        X[q + n * p] = m;
      }
  }
}

// The four spin-pair arrays A_aa, A_ba, A_bb, A_ab of the open-shell
// flavours, from the six scratch records named in `names` (two first-index,
// then the second-index ones aa, ba, bb, ab). A holds 4 Nact^4 doubles.
void transform_spin_pairs(const char* const names[6], const char* Calpha, const char* Cbeta, const char* integrals,
                          int32_t N, int32_t Nf, int32_t Nact, double* A) {
  corr_transform_first_index(names[0], integrals, Calpha, N, Nf, Nact);
  corr_transform_first_index(names[1], integrals, Cbeta, N, Nf, Nact);
  // Second index over either spin: the step works by the layout of the
  // first-index record, whose orbital count is Nact for both spins.
  corr_transform_second_index(names[2], nullptr, names[0], Calpha, N, Nf, Nact);
  corr_transform_second_index(names[3], nullptr, names[0], Cbeta, N, Nf, Nact);
  corr_transform_second_index(names[4], nullptr, names[1], Cbeta, N, Nf, Nact);
  corr_transform_second_index(names[5], nullptr, names[1], Calpha, N, Nf, Nact);
  const int64_t n = N, a = Nact, a4 = a * a * a * a;
  double* slice = mem_take(n * n);
  double* Ca = mem_take(n * a);
  double* Cb = mem_take(n * a);
  double* work = mem_take(n * a);
  if (a > 0) {
    rec_read(Calpha, 8 * n * Nf, Ca, 8 * n * a);
    rec_read(Cbeta, 8 * n * Nf, Cb, 8 * n * a);
  }
  // Electron 1 (p, r) and electron 2 (q, s): the second-index orbital r goes
  // with p, the first-index orbital s with q.
  gen_transform_slices(names[2], Ca, Ca, A, slice, work, N, Nact);
  gen_transform_slices(names[3], Cb, Ca, A + a4, slice, work, N, Nact);
  gen_transform_slices(names[4], Cb, Cb, A + 2 * a4, slice, work, N, Nact);
  gen_transform_slices(names[5], Ca, Cb, A + 3 * a4, slice, work, N, Nact);
  symmetrize_diagonal_slices(A, a);
  symmetrize_diagonal_slices(A + 2 * a4, a);
  mem_release(slice);
  for (int k = 5; k >= 0; --k) rec_free(names[k]);
}

// The packed MO Fock matrices of both spins (Nact x Nact each).
void open_shell_fock(const char* Calpha, const char* Cbeta, const char* Falpha, const char* Fbeta, int32_t N,
                     int32_t Nf, int32_t Nact, double* Fa, double* Fb) {
  mo_matrix(Calpha, Falpha, 0, N, Nf, Nact, Fa);
  mo_matrix(Cbeta, Fbeta, 0, N, Nf, Nact, Fb);
}

}  // namespace

void gen_transform_packed_matrix(const double* M, const double* C, double* out, double* work, int32_t N, int32_t m) {
  if (m <= 0 || N <= 0) return;
  // work(mu, p) = sum over nu of M(mu, nu) C(nu, p), stored p after p; then
  // out = C^T work, packed.
  la_multiply_blocked(M, C, work, N, N, m, 0, 1, 1, 1.0, 0.0);
  la_multiply_blocked(C, work, out, m, N, m, -1, 1, 0, 1.0, 0.0);
}

void gen_transform_slices(const char* record, const double* Cp, const double* Cq, double* A, double* slice,
                          double* work, int32_t N, int32_t n) {
  const int64_t nn = int64_t{N} * N, slices = int64_t{n} * n, block = int64_t{n} * n;
  for (int64_t t = 0; t < slices; ++t) {
    // In place when the store is in memory and the slice lies on a double
    // boundary (records start at any byte), else through a copy.
    const double* X = rec_view_doubles(record, 8 * nn * t, 8 * nn);
    if (X == nullptr) {
      rec_read(record, 8 * nn * t, slice, 8 * nn);
      X = slice;
    }
    // work(mu, q) = sum over lam of X(mu, lam) Cq(lam, q); A(p, q) = sum
    // over mu of Cp(mu, p) work(mu, q), both first index fastest.
    la_multiply_blocked(X, Cq, work, N, N, n, 1, 1, 1, 1.0, 0.0);
    la_multiply_blocked(Cp, work, A + block * t, n, N, n, -1, 1, 1, 1.0, 0.0);
  }
}

void gen_prepare_blocks_spin_orbital(const char* Foo, const char* Fvo, const char* Fvv, const char* Roooo,
                                     const char* Rvooo, const char* Rvvoo, const char* Rvovo, const char* Rvvvo,
                                     const char* Rvvvv, const char* Calpha, const char* Cbeta, const char* Falpha,
                                     const char* Fbeta, const char* integrals, int32_t N, int32_t Nf, int32_t Noa,
                                     int32_t Nob) {
  require_single_node();
  const int32_t Nact = N - Nf, Nva = Nact - Noa, Nvb = Nact - Nob;
  const int64_t no = Noa + Nob, nv = Nva + Nvb, a = Nact;

  // Fock blocks: alpha at the origin, beta after the alpha part of each
  // space, zero across spins.
  {
    double* out = mem_take(std::max({no * no, nv * no, nv * nv}));
    double* Fa = mem_take(a * (a + 1) / 2);
    double* Fb = mem_take(a * (a + 1) / 2);
    open_shell_fock(Calpha, Cbeta, Falpha, Fbeta, N, Nf, Nact, Fa, Fb);
    vec_fill(out, 0.0, no * no);
    place_block(out, no, 0, 0, Fa, 0, 0, Noa, Noa);
    place_block(out, no, Noa, Noa, Fb, 0, 0, Nob, Nob);
    write_block(Foo, out, no * no);
    vec_fill(out, 0.0, nv * no);
    place_block(out, nv, 0, 0, Fa, Noa, 0, Nva, Noa);
    place_block(out, nv, Nva, Noa, Fb, Nob, 0, Nvb, Nob);
    write_block(Fvo, out, nv * no);
    vec_fill(out, 0.0, nv * nv);
    place_block(out, nv, 0, 0, Fa, Noa, Noa, Nva, Nva);
    place_block(out, nv, Nva, Nva, Fb, Nob, Nob, Nvb, Nvb);
    write_block(Fvv, out, nv * nv);
    mem_release(out);
  }

  const int64_t nmax = std::max(no, nv);
  double* out = mem_take(nmax * nmax * nmax * nmax);
  double* A = mem_take(4 * a * a * a * a);
  const char* const scratch[6] = {"ci_Rnnna", "ci_Rnnnb", "ci_Rnana", "ci_Rnbna", "ci_Rnbnb", "ci_Rnanb"};
  transform_spin_pairs(scratch, Calpha, Cbeta, integrals, N, Nf, Nact, A);

  const int64_t a4 = a * a * a * a;
  const Spaces sp{{Noa, Nob}, {Nva, Nvb}, {0, Noa}, {0, Nva}};
  // Spins of (p, q, r, s), source array (aa, ba, bb, ab) and mode: the six
  // spin patterns that survive the integration over spin.
  struct Window {
    int spin[4];
    int array;
    int mode;
  };
  const Window windows[6] = {{{0, 0, 0, 0}, 0, 0},  {{1, 0, 1, 0}, 1, 1}, {{0, 1, 1, 0}, 1, -1},
                             {{1, 1, 1, 1}, 2, 0},  {{0, 1, 0, 1}, 3, 1}, {{1, 0, 0, 1}, 3, -1}};
  const char* const names[6] = {Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo, Rvvvv};
  for (int c = 0; c < 6; ++c) {
    int64_t ext[4];
    class_extents(kClasses[c], no, nv, ext);
    vec_fill(out, 0.0, product(ext));
    for (const Window& w : windows) add_class_window(out, ext, A + w.array * a4, Nact, kClasses[c], w.spin, sp, w.mode);
    write_block(names[c], out, product(ext));
  }
  mem_release(out);
}

void gen_prepare_blocks_unrestricted(const char* const outputs[kMoUnrestrictedRecordCount], const char* Calpha,
                                     const char* Cbeta, const char* Falpha, const char* Fbeta,
                                     const char* integrals, int32_t N, int32_t Nf, int32_t Noa, int32_t Nob) {
  require_single_node();
  const int32_t Nact = N - Nf, Nva = Nact - Noa, Nvb = Nact - Nob;
  const int64_t a = Nact;
  const int64_t no[2] = {Noa, Nob}, nv[2] = {Nva, Nvb};
  // Spins of positions (1, 3) and (2, 4) of the pairs aa, ba, bb, ab.
  const int s13[4] = {0, 1, 1, 0}, s24[4] = {0, 0, 1, 1};
  auto extents = [&](int c, int pair, int64_t ext[4]) {
    for (int k = 0; k < 4; ++k) {
      const int s = k % 2 == 0 ? s13[pair] : s24[pair];
      ext[k] = kClasses[c][k] == 'o' ? no[s] : nv[s];
    }
  };
  for (int s = 0; s < 2; ++s) rec_allocate(outputs[s], 8 * no[s] * no[s]);
  for (int s = 0; s < 2; ++s) rec_allocate(outputs[2 + s], 8 * nv[s] * no[s]);
  for (int s = 0; s < 2; ++s) rec_allocate(outputs[4 + s], 8 * nv[s] * nv[s]);
  int64_t largest = 0;
  for (int c = 0; c < 6; ++c)
    for (int pair : {0, 1, 3, 2}) {
      int64_t ext[4];
      extents(c, pair, ext);
      largest = std::max(largest, product(ext));
      rec_allocate(outputs[6 + 4 * c + pair], 8 * product(ext));
    }

  {
    double* out = mem_take(std::max(std::max(no[0], no[1]), std::max(nv[0], nv[1])) * a);
    double* F[2] = {mem_take(a * (a + 1) / 2), mem_take(a * (a + 1) / 2)};
    open_shell_fock(Calpha, Cbeta, Falpha, Fbeta, N, Nf, Nact, F[0], F[1]);
    for (int s = 0; s < 2; ++s) {
      place_block(out, no[s], 0, 0, F[s], 0, 0, no[s], no[s]);
      write_block(outputs[s], out, no[s] * no[s]);
    }
    for (int s = 0; s < 2; ++s) {
      place_block(out, nv[s], 0, 0, F[s], no[s], 0, nv[s], no[s]);
      write_block(outputs[2 + s], out, nv[s] * no[s]);
    }
    for (int s = 0; s < 2; ++s) {
      place_block(out, nv[s], 0, 0, F[s], no[s], no[s], nv[s], nv[s]);
      write_block(outputs[4 + s], out, nv[s] * nv[s]);
    }
    mem_release(out);
  }

  double* out = mem_take(largest);
  double* A = mem_take(4 * a * a * a * a);
  const char* const scratch[6] = {"ci_Rnnnp", "ci_Rnnnq", "ci_Rnpnp", "ci_Rnqnp", "ci_Rnqnq", "ci_Rnpnq"};
  transform_spin_pairs(scratch, Calpha, Cbeta, integrals, N, Nf, Nact, A);
  const int64_t a4 = a * a * a * a;
  const Spaces sp{{Noa, Nob}, {Nva, Nvb}, {0, 0}, {0, 0}};
  const int mode[4] = {0, 1, 0, 1};
  for (int c = 0; c < 6; ++c)
    for (int pair = 0; pair < 4; ++pair) {
      int64_t ext[4];
      extents(c, pair, ext);
      const int spin[4] = {s13[pair], s24[pair], s13[pair], s24[pair]};
      vec_fill(out, 0.0, product(ext));
      add_class_window(out, ext, A + pair * a4, Nact, kClasses[c], spin, sp, mode[pair]);
      write_block(outputs[6 + 4 * c + pair], out, product(ext));
    }
  mem_release(out);
}

void gen_prepare_blocks_restricted(const char* Foo, const char* Fvo, const char* Fvv, const char* Svv,
                                   const char* Roooo, const char* Rvooo, const char* Rvvoo, const char* Rvovo,
                                   const char* Rvvvo, const char* Rvvvv, const char* C, const char* Cvirt,
                                   const char* S, const char* F, const char* integrals, const char* properties,
                                   int32_t N, int32_t Nf, int32_t No, int32_t local) {
  require_single_node();
  const int64_t n = N, no = No, nv = local == 1 ? n : n - Nf - No, m = no + nv, np = n * (n + 1) / 2;
  const int32_t M = static_cast<int32_t>(m);

  // The active coefficients: occupied from column Nf, then the virtual ones
  // (or the local virtual functions).
  double* Cm = mem_take(n * m);
  if (local == 1) {
    if (no > 0) rec_read(C, 8 * n * Nf, Cm, 8 * n * no);
    rec_read(Cvirt, 0, Cm + n * no, 8 * n * n);
  } else if (m > 0) {
    rec_read(C, 8 * n * Nf, Cm, 8 * n * m);
  }
  double* mat = mem_take(np);
  double* work = mem_take(n * m);
  double* mo = mem_take(m * (m + 1) / 2);
  double* out = mem_take(std::max(m * m, n));

  rec_read(S, 0, mat, 8 * np);
  gen_transform_packed_matrix(mat, Cm, mo, work, N, M);
  place_block(out, nv, 0, 0, mo, no, no, nv, nv);
  write_block(Svv, out, nv * nv);
  for (int k = 0; k < 4; ++k) {
    if (k == 0) {
      rec_read(F, 0, mat, 8 * np);
    } else {
      if (properties == nullptr) break;
      rec_read(properties, 8 * (k - 1) * np, mat, 8 * np);
    }
    gen_transform_packed_matrix(mat, Cm, mo, work, N, M);
    place_block(out, no, 0, 0, mo, 0, 0, no, no);
    rec_write(Foo, 8 * k * no * no, out, 8 * no * no);
    place_block(out, nv, 0, 0, mo, no, 0, nv, no);
    rec_write(Fvo, 8 * k * nv * no, out, 8 * nv * no);
    place_block(out, nv, 0, 0, mo, no, no, nv, nv);
    rec_write(Fvv, 8 * k * nv * nv, out, 8 * nv * nv);
  }

  rec_write("ci_Cno_tmp", 0, Cm, 8 * n * m);
  mem_release(mat);
  corr_transform_first_index("ci_Rnnno", integrals, "ci_Cno_tmp", N, 0, M);
  corr_transform_second_index("ci_Rnono", nullptr, "ci_Rnnno", "ci_Cno_tmp", N, 0, M);
  int64_t largest = 0;
  for (const char* cls : kClasses) {
    int64_t ext[4];
    class_extents(cls, no, nv, ext);
    largest = std::max(largest, product(ext));
  }
  double* A = mem_take(m * m * m * m);
  double* buffer = mem_take(largest);
  double* slice = mem_take(n * n);
  work = mem_take(n * m);
  gen_transform_slices("ci_Rnono", Cm, Cm, A, slice, work, N, M);
  rec_free("ci_Rnono");
  rec_free("ci_Rnnno");
  rec_free("ci_Cno_tmp");

  const Spaces sp{{No, 0}, {static_cast<int>(nv), 0}, {0, 0}, {0, 0}};
  const int spin[4] = {0, 0, 0, 0};
  const char* const names[6] = {Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo, Rvvvv};
  for (int c = 0; c < 6; ++c) {
    int64_t ext[4];
    class_extents(kClasses[c], no, nv, ext);
    vec_fill(buffer, 0.0, product(ext));
    add_class_window(buffer, ext, A, M, kClasses[c], spin, sp, 1);
    write_block(names[c], buffer, product(ext));
  }
  mem_release(Cm);
}

}  // namespace kelvane
