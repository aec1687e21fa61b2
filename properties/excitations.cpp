// Transition dipoles, the one-electron excitation table and E2DIPOLE.
#include "properties/excitations.h"

#include <cstdio>

#include "integrals/drivers/dirac_one_electron.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "scf/orbital_classes.h"

namespace kelvane {

namespace {

// The pair denominators e_i - e_a of one set, pair (i, a) at i nvirt + a.
void pair_gaps(double* d, const double* eo, const double* ev, int32_t nocc, int32_t nvirt) {
  // The entry is the occupied energy minus the virtual one, so it is negative for an ordinary gap.
  // The dispersion routines add one entry from each set to get the full four-energy denominator.
  for (int32_t i = 0; i < nocc; ++i)
    for (int32_t a = 0; a < nvirt; ++a) d[static_cast<int64_t>(i) * nvirt + a] = eo[i] - ev[a];
}

// The six distinct products mu^g mu^d (xx, yy, zz, xy, xz, yz) of every pair.
constexpr int32_t kProductIndex[3][3] = {{0, 3, 4}, {3, 1, 5}, {4, 5, 2}};

// P receives six consecutive blocks of n values in the block order that kProductIndex refers to.
// The element (2, 0), for example, maps to block 4, which holds x times z.
void pair_products(double* P, const double* mu, int64_t n) {
  const double *x = mu, *y = mu + n, *z = mu + 2 * n;
  for (int64_t q = 0; q < n; ++q) {
    P[q] = x[q] * x[q];
    P[n + q] = y[q] * y[q];
    P[2 * n + q] = z[q] * z[q];
    P[3 * n + q] = x[q] * y[q];
    P[4 * n + q] = x[q] * z[q];
    P[5 * n + q] = y[q] * z[q];
  }
}

}  // namespace

// Both multiplications are collective, so the nodes must enter with the same N, nocc and nvirt;
// otherwise the early return below would leave some of them waiting. The callers here pass null
// arrays on the other nodes, hence the null tests before each pointer offset.
void prop_transition_dipoles(double* mu, const double* C, const double* X, double* scratch, int32_t N, int32_t nocc,
                             int32_t nvirt) {
  if (nocc <= 0 || nvirt <= 0) return;
  const int64_t np = static_cast<int64_t>(N) * (N + 1) / 2, block = static_cast<int64_t>(nocc) * nvirt;
  const double* virt = C == nullptr ? nullptr : C + static_cast<int64_t>(nocc) * N;
  for (int32_t k = 0; k < 3; ++k) {
    // scratch = X_k C_occ (orbital after orbital), mu_k = C_occ^T X_k C_virt.
    la_matrix_multiply(X == nullptr ? nullptr : X + k * np, C, scratch, N, N, nocc, 0, 1, 1, 1.0, 0.0);
    // The transformed occupied orbitals are contracted with the virtual ones, which start nocc
    // orbitals into C. scratch must hold N nocc doubles and is overwritten for each of the three
    // components.
    la_matrix_multiply(scratch, virt, mu == nullptr ? nullptr : mu + k * block, nocc, N, nvirt, -1, 1, -1, 1.0, 0.0);
  }
}

void prop_uncoupled_polarizability(double* out, const double* mu, const double* eo, const double* ev, int32_t nocc,
                                   int32_t nvirt) {
  const int64_t n = static_cast<int64_t>(nocc) * nvirt;
  vec_fill(out, 0.0, 6);
  for (int32_t i = 0; i < nocc; ++i)
    for (int32_t a = 0; a < nvirt; ++a) {
      const int64_t p = static_cast<int64_t>(i) * nvirt + a;
      // The weight is negative when the occupied level lies below the virtual one, so the diagonal
      // of the result is then negative or zero. With eo = -0.5, ev = 0.5 and mu = (1, 0, 0) the
      // pair adds -1 to out[0].
      const double w = 1.0 / (eo[i] - ev[a]);
      const double m[3] = {mu[p], mu[n + p], mu[2 * n + p]};
      // The counter k follows the packed lower triangle: (0,0), (1,0), (1,1), (2,0), (2,1), (2,2)
      // become out[0] to out[5].
      for (int32_t r = 0, k = 0; r < 3; ++r)
        for (int32_t c = 0; c <= r; ++c, ++k) out[k] += m[r] * m[c] * w;
    }
}

// For each pair of set 1 the whole sum over set 2 is first condensed into six numbers S, and only
// then multiplied by the products of mu1. The 81 elements are therefore updated once per pair of
// set 1 and not once per pair of pairs.
void prop_dispersion_tensor(double* out, const double* mu1, const double* mu2, const double* eo1, const double* ev1,
                            const double* eo2, const double* ev2, int32_t nocc1, int32_t nvirt1, int32_t nocc2,
                            int32_t nvirt2) {
  const int64_t n1 = static_cast<int64_t>(nocc1) * nvirt1, n2 = static_cast<int64_t>(nocc2) * nvirt2;
  vec_fill(out, 0.0, 81);
  if (n1 == 0 || n2 == 0) return;
  // A single block serves the four arrays: n1 and n2 gaps, then 6 n2 products and n2 weights,
  // which make up the 7 n2. Releasing d1 at the end gives back the whole block, so the other
  // pointers must not be released.
  double* d1 = mem_take<double>(n1 + n2 + 7 * n2);
  double* d2 = d1 + n1;
  double* P = d2 + n2;     // 6 n2 products of set 2
  double* w = P + 6 * n2;  // n2 weights of one pair of set 1
  pair_gaps(d1, eo1, ev1, nocc1, nvirt1);
  pair_gaps(d2, eo2, ev2, nocc2, nvirt2);
  pair_products(P, mu2, n2);
  for (int64_t p = 0; p < n1; ++p) {
    // S_gd = sum_q mu2_q^g mu2_q^d / (d1_p + d2_q): the pair index q runs
    // contiguously through every inner loop.
    const double g = d1[p];
    // The reciprocals are formed once for this p and reused by the six product sums below.
    for (int64_t q = 0; q < n2; ++q) w[q] = 1.0 / (g + d2[q]);
    double S[6];
    for (int32_t k = 0; k < 6; ++k) {
      const double* Pk = P + k * n2;
      double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
      int64_t q = 0;
      // Four partial sums advance together and the remainder goes into s0. With n2 = 10 the steps
      // at q = 0 and 4 cover eight pairs, and the next loop takes q = 8 and 9.
      for (; q + 4 <= n2; q += 4) {
        s0 += Pk[q] * w[q];
        s1 += Pk[q + 1] * w[q + 1];
        s2 += Pk[q + 2] * w[q + 2];
        s3 += Pk[q + 3] * w[q + 3];
      }
      for (; q < n2; ++q) s0 += Pk[q] * w[q];
      // The order in which the partial sums are joined fixes the rounding; another grouping can
      // change the last digits of the printed tensor.
      S[k] = (s0 + s2) + (s1 + s3);
    }
    const double m[3] = {mu1[p], mu1[n1 + p], mu1[2 * n1 + p]};
    for (int32_t gi = 0; gi < 3; ++gi)
      for (int32_t di = 0; di < 3; ++di) {
        // For gi = 2 and di = 1 the sum is S[5], the yz product, and the nine values go to the row
        // starting at out[63].
        const double s = S[kProductIndex[gi][di]];
        double* row = out + 9 * (3 * gi + di);
        for (int32_t a = 0; a < 3; ++a)
          for (int32_t b = 0; b < 3; ++b) row[3 * a + b] += m[a] * m[b] * s;
      }
  }
  mem_release(d1);
}

// The result is two thirds of the elements of prop_dispersion_tensor with a = b and g = d, added
// up. Only squared lengths are needed for that, so no tensor is formed. It is negative when both
// sets have ordinary gaps.
double prop_dispersion_sum(const double* mu1, const double* mu2, const double* eo1, const double* ev1,
                           const double* eo2, const double* ev2, int32_t nocc1, int32_t nvirt1, int32_t nocc2,
                           int32_t nvirt2) {
  const int64_t n1 = static_cast<int64_t>(nocc1) * nvirt1, n2 = static_cast<int64_t>(nocc2) * nvirt2;
  // An empty set returns zero before any memory is taken, so this path has nothing to release.
  if (n1 == 0 || n2 == 0) return 0.0;
  double* d1 = mem_take<double>(n1 + 2 * n2);
  double* d2 = d1 + n1;
  double* m2 = d2 + n2;
  pair_gaps(d1, eo1, ev1, nocc1, nvirt1);
  pair_gaps(d2, eo2, ev2, nocc2, nvirt2);
  for (int64_t q = 0; q < n2; ++q)
    m2[q] = mu2[q] * mu2[q] + mu2[n2 + q] * mu2[n2 + q] + mu2[2 * n2 + q] * mu2[2 * n2 + q];
  double total = 0.0;
  for (int64_t p = 0; p < n1; ++p) {
    const double m1 = mu1[p] * mu1[p] + mu1[n1 + p] * mu1[n1 + p] + mu1[2 * n1 + p] * mu1[2 * n1 + p];
    const double g = d1[p];
    double s = 0.0;
    for (int64_t q = 0; q < n2; ++q) s += m2[q] / (g + d2[q]);
    total += m1 * s;
  }
  mem_release(d1);
  return 2.0 / 3.0 * total;
}

// The dipole lines carry no indices. The virtual index runs fastest, so with nvirt = 3 the fifth
// "r=" line belongs to the second occupied and the second virtual orbital.
void prop_print_transition_dipoles(const char* prefix, const double* mu, const double* eo, const double* ev,
                                   int32_t nocc, int32_t nvirt) {
  const int64_t n = static_cast<int64_t>(nocc) * nvirt;
  std::printf("%sNo=%d Nv=%d\n", prefix, nocc, nvirt);
  for (int32_t i = 0; i < nocc; ++i) std::printf("%seo=%12.9lf\n", prefix, eo[i]);
  for (int32_t a = 0; a < nvirt; ++a) std::printf("%sev=%12.9lf\n", prefix, ev[a]);
  for (int64_t p = 0; p < n; ++p) std::printf("%sr=%11.8lf,%11.8lf,%11.8lf\n", prefix, mu[p], mu[n + p], mu[2 * n + p]);
  std::fflush(stdout);
}

void prop_excitation_one_electron_estimate(const char* molecule, const char* basis, const char* orbitals,
                                           const char* energies, int32_t nocc, int32_t four, double threshold) {
  Molecule* mol = mol_read(1, molecule);
  Basis* bas = bas_read(1, basis, mol);
  const int32_t N = bas->nfunc, nvirt = N - nocc;
  const int64_t n2 = static_cast<int64_t>(N) * N, np = static_cast<int64_t>(N) * (N + 1) / 2;
  const int64_t pairs = static_cast<int64_t>(nocc) * nvirt;
  double *C = nullptr, *e = nullptr, *X = nullptr, *mu = nullptr, *scratch = nullptr;
  int32_t* order = nullptr;
  if (run_state.master) {
    // The last part of this block is used as integers: 2 pairs values of int32_t fit into pairs
    // doubles. The other nodes keep null pointers and just take part in the collective calls.
    C = mem_take<double>(n2 + N + 3 * np + 3 * pairs + static_cast<int64_t>(N) * nocc + pairs + 1);
    e = C + n2;
    X = e + N;
    mu = X + 3 * np;
    scratch = mu + 3 * pairs;
    order = reinterpret_cast<int32_t*>(scratch + static_cast<int64_t>(N) * nocc);
    rec_read(orbitals, 0, C, 8 * n2);
    rec_read(energies, 0, e, 8 * static_cast<int64_t>(N));
    scf_order_excitations_by_gap(order, e, e + nocc, nocc, nvirt);
  }
  if (four == 0)
    intd_dipole(X, bas, threshold);
  else
    intd_dipole_dirac(X, bas, 1, threshold);
  prop_transition_dipoles(mu, C, X, scratch, N, nocc, nvirt);
  if (run_state.master) {
    std::printf("\n one-electron approximation to excitation energies\n and transition dipole moments:\n");
    std::printf("  io   iv      ev - eo    x            y            z        \n");
    for (int64_t k = 0; k < pairs; ++k) {
      // Each entry of the order list is the virtual index followed by the occupied one. With nocc
      // = 5, nvirt = 3, i = 4 and a = 0 the dipole is at p = 12, and the line shows orbitals 5 and
      // 6, counted from one.
      const int32_t a = order[2 * k], i = order[2 * k + 1];
      const int64_t p = static_cast<int64_t>(i) * nvirt + a;
      std::printf(" %3d %4d %12.6lf %12.8lf %12.8lf %12.8lf\n", i + 1, nocc + a + 1, e[nocc + a] - e[i], mu[p],
                  mu[pairs + p], mu[2 * pairs + p]);
    }
  }
  mem_release(mol);
}

// The core orbitals are skipped while reading, so index 0 of C and e is orbital ncore. From there
// on the arrays have the layout of occupied then virtual that prop_transition_dipoles expects.
void prop_e2_dipole_dispersion(const char* dipoles, const char* orbitals, const char* energies, int32_t N,
                               int32_t ncore, int32_t nocc) {
  const int32_t nvirt = N - ncore - nocc;
  const int32_t norb = N - ncore;
  const int64_t np = static_cast<int64_t>(N) * (N + 1) / 2, pairs = static_cast<int64_t>(nocc) * nvirt;
  double *C = nullptr, *e = nullptr, *X = nullptr, *mu = nullptr, *scratch = nullptr;
  if (run_state.master) {
    C = mem_take<double>(static_cast<int64_t>(norb) * N + norb + 3 * np + 3 * pairs + static_cast<int64_t>(N) * nocc +
                         1);
    e = C + static_cast<int64_t>(norb) * N;
    X = e + norb;
    mu = X + 3 * np;
    scratch = mu + 3 * pairs;
    // Record offsets and lengths are in bytes. With ncore = 2 and N = 10 the energies start at
    // byte 16 and the orbitals at byte 160.
    rec_read(energies, 8 * static_cast<int64_t>(ncore), e, 8 * static_cast<int64_t>(norb));
    rec_read(orbitals, 8 * static_cast<int64_t>(ncore) * N, C, 8 * static_cast<int64_t>(norb) * N);
    rec_read(dipoles, 0, X, 24 * np);
  }
  prop_transition_dipoles(mu, C, X, scratch, N, nocc, nvirt);
  // The transformation was the last collective step. The rest is arithmetic and printing on the
  // master.
  if (!run_state.master) return;
  const double* eo = e;
  const double* ev = e + nocc;
  double A[6], M[81], P[45], V[81], a[9];
  prop_uncoupled_polarizability(A, mu, eo, ev, nocc, nvirt);
  std::printf("A:\n");
  vec_print_matrix(A, 3, 0, 0);
  prop_dispersion_tensor(M, mu, mu, eo, ev, eo, ev, nocc, nvirt, nocc, nvirt);
  // Both sets are the same here, so exchanging p and q shows that M is symmetric and its lower
  // triangle is enough for the packed eigenvalue solver.
  for (int32_t r = 0, k = 0; r < 9; ++r)
    for (int32_t c = 0; c <= r; ++c, ++k) P[k] = M[9 * r + c];
  std::printf("A:\n");
  vec_print_matrix(P, 9, 0, 0);
  la_jacobi_eigen(P, V, a, 9, 0);
  std::printf("a:\n");
  vec_print_matrix(a, 1, -9, 0);
  std::printf("B:\n");
  vec_print_matrix(V, 9, -9, 0);
  // Together with the 2/3 inside prop_dispersion_sum the prefactor of the printed energy is 8/3.
  const double E = 4.0 * prop_dispersion_sum(mu, mu, eo, ev, eo, ev, nocc, nvirt, nocc, nvirt);
  std::printf("\ne2r6>$E2r6 E=%15.8e $end\n\n", E);
  prop_print_transition_dipoles("revo>", mu, eo, ev, nocc, nvirt);
  mem_release(C);
}

}  // namespace kelvane
