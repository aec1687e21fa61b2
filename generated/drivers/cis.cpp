// CIS of the three flavours of the generated engines: the whole matrix over
// the single excitations, diagonalised completely.
#include "generated/drivers/cis.h"

#include <cstdio>

#include "generated/variant_kernels/variant_kernels.h"
#include "generated/drivers/u_blocks.h"
#include "generated/term_kernels/term_kernels.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// One of m and m + 1 is even, so the division is exact; m = 6 gives 21 elements.
int64_t packed_size(int64_t m) { return m * (m + 1) / 2; }

// Eigenpairs of the packed matrix A (destroyed): V row k is root k, e
// ascending; prints " E(CIS):" and the `shown` lowest, one a line.
void diagonalise_and_print(double* A, double* V, double* e, int32_t m, int32_t shown) {
  // All m roots are computed whatever `shown` is; it limits only the printing and must not exceed
  // m, the length of e.
  la_eigen_symmetric(A, V, e, m);
  std::puts(" E(CIS):");
  vec_print_matrix(e, shown, 1, 0);
}

}  // namespace

// All m roots are printed whatever ne is, and k selects the one whose energy and density are
// reported.
void gen_s_cis(const char* foo, const char* fvv, const char* rvovo, double* energy, int32_t no, int32_t nv,
               int32_t ne, int32_t k) {
  (void)ne;
  const int64_t o = no, v = nv, m = o * v;
  // One block holds everything, and the pointers below cut it up in sequence, so a new array needs
  // both a term here and a pointer there. For o = 2, v = 3 (m = 6) the sum is 8 + 18 + 36 + 21 +
  // 36 + 6 = 125 doubles.
  double* Foo = mem_take(2 * o * o + 2 * v * v + v * v * o * o + packed_size(m) + m * m + m);
  double* Doo = Foo + o * o;
  double* Fvv = Doo + o * o;
  double* Dvv = Fvv + v * v;
  double* Rvovo = Dvv + v * v;
  double* A = Rvovo + v * v * o * o;
  double* V = A + packed_size(m);
  double* e = V + m * m;
  rec_read(foo, 0, Foo, 8 * o * o);
  rec_read(fvv, 0, Fvv, 8 * v * v);
  rec_read(rvovo, 0, Rvovo, 8 * v * v * o * o);
  gk_s_cis_matrix(A, Foo, Fvv, Rvovo, no, nv);
  diagonalise_and_print(A, V, e, static_cast<int32_t>(m), static_cast<int32_t>(m));
  *energy = e[k];

  // Nothing has been stored in Doo and Dvv up to this point, so they are cleared before the
  // density kernel receives them.
  vec_fill(Doo, 0.0, o * o);
  vec_fill(Dvv, 0.0, v * v);
  // Root k is row k of V: with m = 6 and k = 2 it occupies elements 12 to 17. The same vector is
  // then passed on both sides of the density.
  const double* x = V + m * k;
  gk_s_dens_d_z1t1(x, x, Doo, Dvv, nullptr, no, nv);
  std::puts("Doo:");
  vec_print_matrix(Doo, no, no, 0);
  std::puts("Dvv:");
  vec_print_matrix(Dvv, nv, nv, 0);
  std::fflush(stdout);
  mem_release(Foo);
}

void gen_u_cis(const char* fooa, const char* foob, const char* fvva, const char* fvvb, const char* rvovoaa,
               const char* rvovobb, const char* unused, const char* rvvooab, int32_t noa, int32_t nob,
               int32_t nva, int32_t nvb, int32_t ne) {
  (void)unused;
  // Each product is widened on its own; noa = 3, nva = 4, nob = 2, nvb = 5 give 12 + 10 = 22
  // excitations and a packed matrix of 253 elements.
  const int64_t m = int64_t{noa} * nva + int64_t{nob} * nvb;
  double* base = mem_take(gen_u_blocks_doubles(noa, nob, nva, nvb) + packed_size(m) + m * m + m);
  const char* const names[7] = {fooa, foob, fvva, fvvb, rvovoaa, rvovobb, rvvooab};
  const GenUBlocks b = gen_read_u_blocks(base, names, noa, nob, nva, nvb);
  // The matrix begins where the blocks stop, so gen_u_blocks_doubles has to count exactly what
  // gen_read_u_blocks lays out, or e would run past the end of the pool block.
  double* A = b.end;
  double* V = A + packed_size(m);
  double* e = V + m * m;
  gk_u_cis_matrix(A, b.fooa, b.foob, b.fvva, b.fvvb, b.raa, b.rbb, b.rab, noa, nob, nva, nvb);
  diagonalise_and_print(A, V, e, static_cast<int32_t>(m), ne);
  std::fflush(stdout);
  mem_release(base);
}

void gen_u_cism(const char* fooa, const char* fvvb, const char* rvovoba, const char* dooa, const char* dvvb,
                const char* pvovoba, double* energy, int32_t noa, int32_t nvb, int32_t ne, int32_t k) {
  (void)dooa, (void)dvvb, (void)pvovoba;
  // The dimension mixes the spins, alpha occupied times beta virtual, so only one Fock block of
  // each spin is needed.
  const int64_t o = noa, v = nvb, m = o * v;
  double* Fooa = mem_take(o * o + v * v + v * v * o * o + packed_size(m) + m * m + m);
  double* Fvvb = Fooa + o * o;
  double* Rvovoba = Fvvb + v * v;
  double* A = Rvovoba + v * v * o * o;
  double* V = A + packed_size(m);
  double* e = V + m * m;
  rec_read(fooa, 0, Fooa, 8 * o * o);
  rec_read(fvvb, 0, Fvvb, 8 * v * v);
  rec_read(rvovoba, 0, Rvovoba, 8 * v * v * o * o);
  gk_u_cis_flip_matrix(A, Fooa, Fvvb, Rvovoba, noa, nvb);
  // ne bounds the printed list only: with ne = 3 and k = 5 three energies are printed, yet the
  // sixth is stored.
  diagonalise_and_print(A, V, e, static_cast<int32_t>(m), ne);
  *energy = e[k];
  std::fflush(stdout);
  mem_release(Fooa);
}

void gen_r_cis(const char* foo, const char* fvv, const char* rvovo, const char* rvvoo, const char* doo,
               const char* dvv, const char* pvovo, const char* pvvoo, double* energy, int32_t no, int32_t nv,
               int32_t k) {
  // n is the common size of the two integral blocks, and later of the two density pieces that take
  // their place.
  const int64_t o = no, v = nv, m = o * v, n = v * v * o * o;
  double* Foo = mem_take(o * o + v * v + 2 * n + packed_size(m) + m * m + m);
  double* Fvv = Foo + o * o;
  double* Rvovo = Fvv + v * v;
  double* Rvvoo = Rvovo + n;
  double* A = Rvvoo + n;
  double* V = A + packed_size(m);
  double* e = V + m * m;
  rec_read(foo, 0, Foo, 8 * o * o);
  rec_read(fvv, 0, Fvv, 8 * v * v);
  rec_read(rvovo, 0, Rvovo, 8 * n);
  rec_read(rvvoo, 0, Rvvoo, 8 * n);
  gk_r_cis_matrix(A, Foo, Fvv, Rvovo, Rvvoo, no, nv, 0);
  diagonalise_and_print(A, V, e, static_cast<int32_t>(m), static_cast<int32_t>(m));
  *energy = e[k];

  // The input areas become the density blocks of root k; its vector,
  // scaled by 1/sqrt 2 (a singlet spread over both spins), moves to row 0.
  double* Doo = Foo;
  double* Dvv = Fvv;
  double* Pvovo = Rvovo;
  double* Pvvoo = Rvvoo;
  // One fill clears all four areas because they lie back to back from Foo. It wipes the integrals,
  // so it has to come after the matrix has been built from them.
  vec_fill(Foo, 0.0, o * o + v * v + 2 * n);
  double* x = V;
  // Rows 0 and k do not overlap for k > 0, and for k = 0 the copy changes nothing. The eigenvector
  // of root 0 is lost otherwise, while the energies in e stay intact.
  for (int64_t c = 0; c < m; ++c) x[c] = V[m * k + c];
  // Scaling halves the squared norm, from 1 to 0.5 for a unit vector, and x enters the density
  // kernel twice.
  vec_scale(x, 0.7071067811865476, m);
  gk_r_dens_d_z1t1(x, x, Doo, Dvv, Pvovo, Pvvoo, no, nv);
  // The pieces still live in the pool block, so they are written out before it is released.
  rec_write(doo, 0, Doo, 8 * o * o);
  rec_write(dvv, 0, Dvv, 8 * v * v);
  rec_write(pvovo, 0, Pvovo, 8 * n);
  rec_write(pvvoo, 0, Pvvoo, 8 * n);
  std::fflush(stdout);
  mem_release(Foo);
}

}  // namespace kelvane
