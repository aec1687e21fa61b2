// The orthogonal-basis integral approximation study ("S12").
#include "generated/restricted_full_space/full_space_orthogonal_study.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "correlation/incore/incore.h"
#include "generated/restricted_full_space/full_space_kernels.h"
#include "generated/restricted_full_space/full_space_support.h"
#include "linalg/eigen.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Serves as both row offset and size: tri(p) entries lie before row p, and a packed p x p matrix
// holds tri(p) of them. tri(3) = 6.
int64_t tri(int64_t p) { return p * (p + 1) / 2; }
int64_t pair(int64_t p, int64_t q) { return p >= q ? tri(p) + q : tri(q) + p; }
// Takes the indices in any order and sorts within the pairs and between them. quartet(0,1,1,1) has
// P = 1 and R = 2, so the position is tri(2) + 1 = 4, the same as for (11|10).
int64_t quartet(int64_t p, int64_t q, int64_t r, int64_t s) {
  const int64_t P = pair(p, q), R = pair(r, s);
  return P >= R ? tri(P) + R : tri(R) + P;
}

// The atom of every function.
std::vector<int32_t> atom_of_functions(const int32_t* offsets, int32_t natoms) {
  std::vector<int32_t> atom(static_cast<size_t>(offsets[natoms]));
  for (int32_t A = 0; A < natoms; ++A)
    for (int32_t p = offsets[A]; p < offsets[A + 1]; ++p) atom[static_cast<size_t>(p)] = A;
  return atom;
}

// Visits the canonical quartets (ij|kl), i >= j, k >= l, pair(i,j) >=
// pair(k,l), with their packed position.
template <class Visit>
void for_each_packed_quartet(int64_t N, Visit&& visit) {
  // k stops at i because a larger k would make kl exceed every ij of row i. For k = i, l can still
  // pass j, so the test ij >= kl is needed to visit each packed position exactly once.
  for (int64_t i = 0; i < N; ++i)
    for (int64_t j = 0; j <= i; ++j)
      for (int64_t k = 0; k <= i; ++k)
        for (int64_t l = 0; l <= k; ++l) {
          const int64_t ij = tri(i) + j, kl = tri(k) + l;
          if (ij >= kl) visit(tri(ij) + kl, i, j, k, l);
        }
}

int64_t at4(int64_t N, int64_t p, int64_t q, int64_t r, int64_t s) { return p + N * (q + N * (r + N * s)); }

// X = A^(-1/2) of the symmetric n x n square A, from all eigenpairs (rows
// scaled by |e|^(-1/4), X = W^T W).
void inverse_square_root(const double* A, double* X, int32_t n) {
  const int64_t m = n;
  double* packed = mem_take(tri(m) + m * m + m);
  double* W = packed + tri(m);
  double* e = W + m * m;
  full_space::pack_square(A, packed, n);
  la_jacobi_eigen(packed, W, e, n, 0);
  // Each row enters the product W^T W twice, so the quarter powers combine to |e|^(-1/2). For e =
  // 16 the row is scaled by 1/2 and its outer product carries 1/4. Small eigenvalues, from nearly
  // dependent functions, give large elements in X.
  vec_scale_rows_power(W, e, n, n, 2);
  full_space::multiply(W, true, W, false, X, n, n, n, 1.0, 0.0);
  mem_release(packed);
}

// out = X Y X for the symmetric X.
void sandwich(double* out, const double* X, const double* Y, int32_t N) {
  oo_transform_two_index(out, Y, X, X, N, N, N, 0);
}

void unpack(const double* packed, double* square, int64_t n) {
  for (int64_t a = 0; a < n; ++a)
    for (int64_t b = 0; b <= a; ++b) square[a * n + b] = square[b * n + a] = packed[tri(a) + b];
}

// Reads one element per canonical quartet, so V must have the full permutational symmetry of
// (pq|rs). The other equivalent elements are not looked at.
void pack_integrals(const double* V, double* U, int64_t N) {
  for_each_packed_quartet(N, [&](int64_t at, int64_t i, int64_t j, int64_t k, int64_t l) {
    U[at] = V[at4(N, i, j, k, l)];
  });
}

// The class of (AB|CD) in the neglect levels: the lowest level that leaves
// it out (5: never left out).
int32_t neglect_class(int32_t A, int32_t B, int32_t C, int32_t D) {
  const bool mixed1 = A != B, mixed2 = C != D;
  if (mixed1 && mixed2) {
    int32_t atoms[4] = {A, B, C, D};
    // std::unique drops only adjacent repeats, so the atoms are sorted before they are counted.
    // With both pairs mixed at least two atoms differ: (AB|CD) gives class 1, (AB|AC) class 2 and
    // (AB|AB) class 3.
    std::sort(atoms, atoms + 4);
    const int32_t distinct = static_cast<int32_t>(std::unique(atoms, atoms + 4) - atoms);
    return distinct == 4 ? 1 : distinct == 3 ? 2 : 3;
  }
  // With one mixed pair, X is the atom of the one-centre pair. (AB|CC) has a third centre and
  // falls in class 4, while (AB|AA) and (AB|BB) stay in class 5. Two one-centre pairs are also
  // class 5.
  if (mixed1 != mixed2) {
    const int32_t X = mixed1 ? C : A, Y = mixed1 ? A : C, Z = mixed1 ? B : D;
    return X == Y || X == Z ? 5 : 4;
  }
  return 5;
}

// Jd = J(D) and Q = J(D) - K(D)/2 (packed) of the total density D with U.
void coulomb_and_exchange(const double* U, const double* D, double* Jd, double* Q, int32_t N) {
  const int64_t K = tri(N);
  // J and X share one scratch block, released through its first pointer. Jd and Q are written only
  // after the build has finished reading D.
  double* J = mem_take(2 * K);
  double* X = J + K;
  icci_build_jk_restricted(J, X, D, U, N);
  for (int64_t k = 0; k < K; ++k) {
    Jd[k] = 0.5 * J[k];
    Q[k] = 0.5 * J[k] + 0.5 * X[k];
  }
  mem_release(J);
}

// Shared state of the SCF runs; it owns none of its pointers. Every run overwrites C and e, so the
// next one starts from the orbitals just found, and the order of the runs sets their starting
// points. Sp must be packed before a run.
struct Study {
  int32_t N, nocc;
  double nuclear_repulsion;
  const double* Sp;
  double* C;
  double* e;
  double* energy;
  const double* e_ref = nullptr;
  double E_ref = 0.0;

  // The SCF on (Sp, Hp, U) from the current orbitals: electronic energy.
  double scf(const double* Hp, const double* U) const {
    double E = 0.0;
    icci_scf_solve(Sp, Hp, U, C, C, e, e, &E, N, nocc, nocc, 1);
    *energy = E;
    return E;
  }
  // Expects the total energy with nuclear repulsion and replaces the electronic value that scf
  // left in *energy. e_ref is null until the orthonormalised reference has run, so no report may
  // come before that.
  void report(double E) const {
    *energy = E;
    std::printf("E =%12.8lf, dE=%11.8lf\n", E, E - E_ref);
    std::puts("e, de:");
    for (int32_t i = 0; i < N; ++i) std::printf(" %12.8lf %12.8lf\n", e[i], e[i] - e_ref[i]);
  }
};

}  // namespace

void oo_build_neglect_level_integrals(double* Hp, double* U, const double* Vqp, const double* Vp,
                                      const int32_t* offsets, int32_t natoms, int32_t level) {
  const int64_t N = offsets[natoms], n2 = N * N, K = tri(N);
  const std::vector<int32_t> atom = atom_of_functions(offsets, natoms);
  vec_fill(Hp, 0.0, K);
  for (int64_t p = 0; p < N; ++p)
    for (int64_t q = 0; q <= p; ++q) {
      const int32_t A = atom[p], B = atom[q];
      double sum = 0.0;
      for (int32_t Q = 0; Q < natoms; ++Q) {
        // At level 4 a two-centre element keeps the attraction of its own two atoms only; for
        // functions on atoms 0 and 1, Q = 2 is skipped. One-centre elements keep the attraction of
        // every atom at all levels.
        if (level >= 4 && A != B && Q != A && Q != B) continue;
        sum += Vqp[Q * n2 + p * N + q];
      }
      Hp[tri(p) + q] = sum;
    }
  vec_fill(U, 0.0, tri(K));
  for_each_packed_quartet(N, [&](int64_t at, int64_t i, int64_t j, int64_t k, int64_t l) {
    // Strict comparison: level 0 keeps everything because the lowest class is 1, and level 4
    // leaves class 5 alone. Dropped quartets are not written, so they rely on U having been
    // zeroed.
    if (neglect_class(atom[i], atom[j], atom[k], atom[l]) > level) U[at] = Vp[at4(N, i, j, k, l)];
  });
}

void oo_build_pairwise_orthogonal_integrals(double* Hp, double* U, const double* Vq, const double* V,
                                            const double* S, const int32_t* offsets, int32_t natoms) {
  const int64_t N = offsets[natoms], n2 = N * N, K = tri(N);
  const std::vector<int32_t> atom = atom_of_functions(offsets, natoms);
  vec_fill(Hp, 0.0, K);
  vec_fill(U, 0.0, tri(K));
  // The starting point is one-centre only: each atom's own attraction and its own integrals, not
  // orthonormalised. The pair loop then adds what each pair changes. With a single atom that loop
  // does not run and this is the result.
  for (int64_t p = 0; p < N; ++p)
    for (int64_t q = 0; q <= p; ++q)
      if (atom[p] == atom[q]) Hp[tri(p) + q] = Vq[atom[p] * n2 + p * N + q];
  for_each_packed_quartet(N, [&](int64_t at, int64_t i, int64_t j, int64_t k, int64_t l) {
    if (atom[i] == atom[j] && atom[j] == atom[k] && atom[k] == atom[l]) U[at] = V[at4(N, i, j, k, l)];
  });
  for (int32_t A = 0; A < natoms; ++A)
    for (int32_t B = 0; B < A; ++B) {
      // The functions of B, then those of A.
      std::vector<int64_t> f;
      // B < A and the offsets ascend, so f ascends too, and canonical local indices stay canonical
      // when mapped to the full basis.
      for (int32_t p = offsets[B]; p < offsets[B + 1]; ++p) f.push_back(p);
      for (int32_t p = offsets[A]; p < offsets[A + 1]; ++p) f.push_back(p);
      const int32_t m = static_cast<int32_t>(f.size());
      const int64_t mm = m, m2 = mm * mm, m4 = m2 * m2;
      double* Sab = mem_take(4 * m2 + 2 * m4);
      double* X = Sab + m2;
      double* Y = X + m2;
      double* Yt = Y + m2;
      double* W = Yt + m2;
      double* Wt = W + m4;
      for (int64_t u = 0; u < m; ++u)
        for (int64_t v = 0; v < m; ++v) {
          Sab[u * m + v] = S[f[u] * N + f[v]];
          // Only the attraction of the two atoms in the pair enters, so no three-centre attraction
          // reaches Hp.
          Y[u * m + v] = Vq[A * n2 + f[u] * N + f[v]] + Vq[B * n2 + f[u] * N + f[v]];
        }
      inverse_square_root(Sab, X, m);
      sandwich(Yt, X, Y, m);
      // The one-centre part is already in Hp, so it is taken off before the pair result is added.
      // Otherwise an atom in three pairs would count its own attraction four times instead of
      // once.
      for (int64_t u = 0; u < m; ++u)
        for (int64_t v = 0; v < m; ++v)
          if (atom[f[u]] == atom[f[v]]) Yt[u * m + v] -= Vq[atom[f[u]] * n2 + f[u] * N + f[v]];
      for (int64_t u = 0; u < m; ++u)
        for (int64_t v = 0; v <= u; ++v) Hp[pair(f[u], f[v])] += Yt[u * m + v];
      for (int64_t u = 0; u < m; ++u)
        for (int64_t v = 0; v < m; ++v)
          for (int64_t w = 0; w < m; ++w)
            for (int64_t x = 0; x < m; ++x) W[at4(m, u, v, w, x)] = V[at4(N, f[u], f[v], f[w], f[x])];
      oo_transform_four_index(Wt, W, X, X, X, X, m, m, m, m, m, 2, 0);
      // The same correction as for Hp: one-atom integrals contribute only their change under the
      // pair's orthonormalisation. Quartets spanning three or four atoms occur in no pair and stay
      // zero in U.
      for_each_packed_quartet(m, [&](int64_t, int64_t u, int64_t v, int64_t w, int64_t x) {
        double value = Wt[at4(m, u, v, w, x)];
        const int32_t a = atom[f[u]];
        if (atom[f[v]] == a && atom[f[w]] == a && atom[f[x]] == a) value -= W[at4(m, u, v, w, x)];
        U[quartet(f[u], f[v], f[w], f[x])] += value;
      });
      mem_release(Sab);
    }
}

void oo_build_typed_integrals(double* U, const double* V, const double* Vh, const double* Vp,
                              const int32_t* offsets, int32_t natoms, int32_t typ) {
  const int64_t N = offsets[natoms];
  const std::vector<int32_t> atom = atom_of_functions(offsets, natoms);
  // Each canonical position is assigned, so U needs no zeroing beforehand. Vh has only its first
  // pair orthonormalised; reading it at klij gives the integral with the second pair
  // orthonormalised instead.
  for_each_packed_quartet(N, [&](int64_t at, int64_t i, int64_t j, int64_t k, int64_t l) {
    const bool diag1 = atom[i] == atom[j], diag2 = atom[k] == atom[l];
    const int64_t ijkl = at4(N, i, j, k, l), klij = at4(N, k, l, i, j);
    double value = 0.0;
    switch (typ) {
      case -2: value = diag1 && diag2 ? Vp[ijkl] : 0.0; break;
      case -1: value = !diag1 && !diag2 ? 0.0 : Vp[ijkl]; break;
      case 0: value = Vp[ijkl]; break;
      case 1: value = diag1 && diag2 ? V[ijkl] : 0.0; break;
      // Type 2 orthonormalises only the mixed pair when the other is one-centre. For two
      // one-centre pairs it adds the separate changes of both to V: (Vh[ijkl] - V) + (Vh[klij] -
      // V) + V. The joint change of both pairs is left out. With V = 1.0 and half-transformed
      // values 1.1 and 1.2 the result is 1.3.
      default:
        if (!diag1 && !diag2)
          value = 0.0;
        else if (!diag1)
          value = Vh[ijkl];
        else if (!diag2)
          value = Vh[klij];
        else
          value = Vh[ijkl] + Vh[klij] - V[ijkl];
        break;
    }
    U[at] = value;
  });
}

void oo_zero_interatomic_blocks(double* A, const int32_t* offsets, int32_t natoms) {
  const int64_t N = offsets[natoms];
  const std::vector<int32_t> atom = atom_of_functions(offsets, natoms);
  for (int64_t p = 0; p < N; ++p)
    for (int64_t q = 0; q <= p; ++q)
      if (atom[p] != atom[q]) A[tri(p) + q] = 0.0;
}

void oo_keep_atom_pair_coulomb_blocks(double* U, const int32_t* offsets, int32_t natoms) {
  const int64_t N = offsets[natoms];
  const std::vector<int32_t> atom = atom_of_functions(offsets, natoms);
  for_each_packed_quartet(N, [&](int64_t at, int64_t i, int64_t j, int64_t k, int64_t l) {
    if (atom[i] != atom[j] || atom[k] != atom[l]) U[at] = 0.0;
  });
}

void oo_print_atom_quartet_maxima(const double* U, const int32_t* offsets, int32_t natoms) {
  for (int32_t i = 0; i < natoms; ++i)
    for (int32_t j = 0; j <= i; ++j)
      for (int32_t k = 0; k < natoms; ++k)
        for (int32_t l = 0; l <= k; ++l) {
          double largest = 0.0;
          // The loops cover whole atom blocks, including q > p and kl above ij, so quartet() must
          // reorder the indices. Both (ij|kl) and (kl|ij) get a line: two atoms give 9 lines.
          for (int64_t p = offsets[i]; p < offsets[i + 1]; ++p)
            for (int64_t q = offsets[j]; q < offsets[j + 1]; ++q)
              for (int64_t r = offsets[k]; r < offsets[k + 1]; ++r)
                for (int64_t s = offsets[l]; s < offsets[l + 1]; ++s)
                  largest = std::max(largest, std::fabs(U[quartet(p, q, r, s)]));
          std::printf(" %2d %2d %2d %2d %10.6lf\n", l, k, j, i, largest);
        }
}

void oo_study_orthogonal_basis_integrals(const char* ci_Snn, const char* ci_Hnn, const char* ci_Vnnnn,
                                         const char* T, const char* Vq, const char* D0, const char* nr_b,
                                         const char* Ca, const char* ea, double* energy, double nuclear_repulsion,
                                         int32_t natoms, int32_t N, int32_t nocc) {
  (void)ea;
  const int64_t n = N, n2 = n * n, n4 = n2 * n2, K = tri(n), KK = tri(K), na = natoms;
  std::vector<int32_t> offsets(static_cast<size_t>(natoms + 1));
  rec_read(nr_b, 0, offsets.data(), 4 * (natoms + 1));

  // Squares: S H T Hr X S^(1/2) S' H' T' Hr' and a work square; per-atom
  // attraction unorthogonalised and orthonormalised; three N^4 arrays;
  // packed: D0 D0' Sp Hp P Q R S2 and a packed work matrix; U, U0; C, e, e_ref.
  double* S = mem_take(11 * n2 + 2 * na * n2 + 3 * n4 + 9 * K + 2 * KK + n2 + 2 * n);
  double* H = S + n2;
  double* Tk = H + n2;
  double* Hr = Tk + n2;
  double* X = Hr + n2;
  double* Shalf = X + n2;
  double* So = Shalf + n2;
  double* Ho = So + n2;
  double* To = Ho + n2;
  double* Hro = To + n2;
  double* Wk = Hro + n2;
  double* VqA = Wk + n2;
  double* VqO = VqA + na * n2;
  double* V = VqO + na * n2;
  double* Vo = V + n4;
  double* Vh = Vo + n4;
  double* D0p = Vh + n4;
  double* D0o = D0p + K;
  double* Sp = D0o + K;
  double* Hp = Sp + K;
  double* P = Hp + K;
  double* Q = P + K;
  double* R = Q + K;
  double* S2 = R + K;
  double* Wp = S2 + K;
  double* U = Wp + K;
  double* U0 = U + KK;
  double* C = U0 + KK;
  double* e = C + n2;
  double* e_ref = e + n;

  // 1. Inputs; the rest of the core Hamiltonian.
  rec_read(ci_Snn, 0, S, 8 * n2);
  rec_read(ci_Hnn, 0, H, 8 * n2);
  rec_read(ci_Vnnnn, 0, V, 8 * n4);
  rec_read(Ca, 0, C, 8 * n2);
  rec_read(D0, 0, D0p, 8 * K);
  rec_read(T, 0, Wp, 8 * K);
  unpack(Wp, Tk, n);
  for (int64_t A = 0; A < na; ++A) {
    rec_read(Vq, 8 * A * K, Wp, 8 * K);
    unpack(Wp, VqA + A * n2, n);
  }
  // Splits H exactly into T, the attraction of each atom and a remainder Hr, so the attraction can
  // be approximated alone while the other parts are kept in full.
  for (int64_t k = 0; k < n2; ++k) {
    Hr[k] = H[k] - Tk[k];
    for (int64_t A = 0; A < na; ++A) Hr[k] -= VqA[A * n2 + k];
  }
  inverse_square_root(S, X, N);
  // S times S^(-1/2) gives S^(1/2) without a second diagonalisation.
  full_space::multiply(S, false, X, false, Shalf, N, N, N, 1.0, 0.0);

  // 2. The orthonormalised matrices and integrals.
  sandwich(So, X, S, N);
  sandwich(Ho, X, H, N);
  sandwich(To, X, Tk, N);
  sandwich(Hro, X, Hr, N);
  for (int64_t A = 0; A < na; ++A) sandwich(VqO + A * n2, X, VqA + A * n2, N);
  oo_transform_four_index(Vo, V, X, X, X, X, N, N, N, N, N, 2, 0);
  // A unit matrix for the last two transformations leaves the second pair in the original basis.
  // Wk is free for other use once Vh is built.
  for (int64_t k = 0; k < n2; ++k) Wk[k] = 0.0;
  for (int64_t k = 0; k < n; ++k) Wk[k * n + k] = 1.0;
  oo_transform_four_index(Vh, V, X, X, Wk, Wk, N, N, N, N, N, 2, 0);
  unpack(D0p, Wk, n);
  {
    double* Y = mem_take(n2);
    // The density transforms with S^(1/2), opposite to the operators' S^(-1/2), so traces such as
    // tr(D0 H) are the same in both bases.
    sandwich(Y, Shalf, Wk, N);
    full_space::pack_square(Y, D0o, N);
    mem_release(Y);
  }

  Study st{N, nocc, nuclear_repulsion, Sp, C, e, energy};
  auto pack_into = [&](double* packed, const double* square) { full_space::pack_square(square, packed, N); };
  // Hp += T' + Hr', the orthonormalised kinetic energy and the rest.
  auto add_kinetic_and_rest = [&] {
    // Adds to Hp, so it must run exactly once after the attraction has been placed there.
    for (int64_t a = 0; a < n; ++a)
      for (int64_t b = 0; b <= a; ++b) Hp[tri(a) + b] += To[a * n + b] + Hro[a * n + b];
  };

  // 3. The reference in the unorthogonalised basis.
  pack_into(Sp, S);
  pack_into(Hp, H);
  pack_integrals(V, U, n);
  st.scf(Hp, U);
  coulomb_and_exchange(U, D0p, R, S2, N);
  std::printf(" EJ0 = %12.8lf  EJK0=%12.8lf\n", 0.5 * icci_trace_packed(R, D0p, N),
              0.5 * icci_trace_packed(S2, D0p, N));

  // 4. The reference in the orthonormalised basis.
  std::printf("\n\n S^{-1/2}");
  pack_into(Sp, So);
  pack_into(Hp, Ho);
  pack_integrals(Vo, U, n);
  st.E_ref = st.scf(Hp, U) + nuclear_repulsion;
  *energy = st.E_ref;
  // e is overwritten by the next SCF, so the reference values need their own copy.
  vec_copy(e_ref, e, n);
  st.e_ref = e_ref;
  std::printf("E =%12.8lf\n", st.E_ref);
  std::puts("e:");
  for (int64_t i = 0; i < n; ++i) std::printf(" %12.8lf\n", e[i]);
  // P and Q hold the reference J and J - K/2 of the guess density from here to the end; later
  // steps use R and S2 as scratch. EJ0 and EJK0 should match the values of step 3 up to rounding.
  coulomb_and_exchange(U, D0o, P, Q, N);
  const double EJ0 = 0.5 * icci_trace_packed(P, D0o, N), EJK0 = 0.5 * icci_trace_packed(Q, D0o, N);
  std::printf(" EJ0 = %12.8lf  EJK0=%12.8lf\n", EJ0, EJK0);

  // An SCF with Hp + add (Hp kept), reported with the given energy shift.
  auto scf_with = [&](const double* add, double shift) {
    // The sum goes into a separate array because Hp is used again for the second correction with
    // the same U.
    double* Hs = mem_take(K);
    for (int64_t k = 0; k < K; ++k) Hs[k] = Hp[k] + add[k];
    const double E = st.scf(Hs, U);
    mem_release(Hs);
    st.report(E + nuclear_repulsion + shift);
  };

  // 5. The neglect levels a to e and the pairwise orthogonalisation f.
  for (int32_t letter = 0; letter < 6; ++letter) {
    std::printf("\n\n ---- %c ----\n", 'a' + letter);
    pack_into(Sp, So);
    if (letter < 5)
      oo_build_neglect_level_integrals(Hp, U, VqO, Vo, offsets.data(), natoms, letter);
    else
      oo_build_pairwise_orthogonal_integrals(Hp, U, VqA, V, S, offsets.data(), natoms);
    // Both builders overwrite Hp with attraction alone, so this has to follow them.
    add_kinetic_and_rest();
    st.report(st.scf(Hp, U) + nuclear_repulsion);

    std::printf("\n\n ---- %c' ----\n", 'a' + letter);
    // The primed runs go back to the full core Hamiltonian and keep the approximate U, so only the
    // two-electron part is approximated.
    pack_into(Hp, Ho);
    coulomb_and_exchange(U, D0o, R, S2, N);
    const double EJ1 = 0.5 * icci_trace_packed(R, D0o, N) - EJ0;
    const double EJK1 = 0.5 * icci_trace_packed(S2, D0o, N) - EJK0;
    std::printf(" EJ1 = %12.8lf EJK1=%12.8lf\n", EJ1, EJK1);
    for (int64_t k = 0; k < K; ++k) {
      // The difference added to Hp restores the reference operator at D0, and the shift removes
      // its double counting. If EJ0 = 10 and the approximate value is 9, the added term gives +2
      // at D0 and EJ1 = -1, which brings the energy back to 10. EJ1 and EJK1 need the old R and
      // S2, so they come first.
      R[k] = P[k] - R[k];
      S2[k] = Q[k] - S2[k];
    }
    std::printf("\n J:");
    scf_with(R, EJ1);
    std::printf("\n JK:");
    scf_with(S2, EJK1);
  }

  // 6. The typed integrals, each against typ 0.
  for (int32_t typ = -2; typ <= 2; ++typ) {
    std::printf("\n\n ------------ typ=%d -------------------------\n", typ);
    pack_into(Sp, So);
    pack_into(Hp, Ho);
    oo_build_typed_integrals(U, V, Vh, Vo, offsets.data(), natoms, typ);
    const double E = st.scf(Hp, U);
    // Type 0 is the full orthonormalised set, so dV is the largest integral error of this type,
    // and exactly zero for typ 0.
    oo_build_typed_integrals(U0, V, Vh, Vo, offsets.data(), natoms, 0);
    double dV = 0.0;
    for (int64_t k = 0; k < KK; ++k) dV = std::max(dV, std::fabs(U[k] - U0[k]));
    std::printf("dV=%11.8lf\n", dV);
    st.report(E + nuclear_repulsion);
  }

  // 7. Typed integrals 1 and 2 with the first-order correction of the guess.
  for (int32_t typ = 1; typ <= 2; ++typ) {
    std::printf("\n\n ------------ typ=%d' -------------------------\n", typ);
    pack_into(Sp, So);
    pack_into(Hp, Ho);
    oo_build_typed_integrals(U, V, Vh, Vo, offsets.data(), natoms, typ);
    coulomb_and_exchange(U, D0o, R, S2, N);
    const double EJK1 = 0.5 * icci_trace_packed(S2, D0o, N);
    std::printf("EJK1=%22.15e\n", EJK1);
    for (int64_t k = 0; k < K; ++k) S2[k] = Q[k] - S2[k];
    // EJK1 is the energy itself here, not a difference as in step 5, so EJK0 is subtracted in the
    // shift.
    scf_with(S2, EJK1 - EJK0);
  }

  // 8. No interatomic attraction, Coulomb blocks (AA|BB) only.
  std::printf("\n\n\n (AB|Q) = 0, (AB|CC) = 0, (AB|CD) = 0");
  // Leaves the orthonormalised attraction summed over all atoms. Its interatomic blocks are zeroed
  // before the kinetic energy and the remainder are added, so those two keep theirs.
  for (int64_t k = 0; k < n2; ++k) Wk[k] = Ho[k] - To[k] - Hro[k];
  pack_into(Hp, Wk);
  oo_zero_interatomic_blocks(Hp, offsets.data(), natoms);
  add_kinetic_and_rest();
  // U still holds the typ 2 integrals from the last turn of step 7, and this filter works on them
  // in place.
  oo_keep_atom_pair_coulomb_blocks(U, offsets.data(), natoms);
  st.report(st.scf(Hp, U) + nuclear_repulsion);

  // 9. The same over the unorthogonalised attraction and integrals.
  std::printf("\n\n (AA|Q) = (A'A'|Q), (AA|BB) = (A'A'|B'B'), kU=%d\n", 1);
  for (int64_t k = 0; k < n2; ++k) Wk[k] = H[k] - Tk[k] - Hr[k];
  pack_into(Hp, Wk);
  oo_zero_interatomic_blocks(Hp, offsets.data(), natoms);
  add_kinetic_and_rest();
  // U has been filtered in place, so it is filled again, now from V.
  pack_integrals(V, U, n);
  oo_keep_atom_pair_coulomb_blocks(U, offsets.data(), natoms);
  st.report(st.scf(Hp, U) + nuclear_repulsion);

  mem_release(S);
}

}  // namespace kelvane
