// Complex kernels of the four-component spinor path: Fock build from the
// complete integral array, two- and four-index transformations,
// canonicalisation, pair rotations, diagonal updates and the CISD residual
// terms. Plain loop nests with the innermost loop on the index contiguous in
// the arrays; every product is a full complex product. The four-index
// transformation and the doubles-from-doubles terms also have forms built on
// matrix products (sn_spinor_products.cpp); the loop forms here are their
// reference.
#include <cmath>
#include <complex>

#include "generated/sn/sn_spinor.h"
#include "linalg/eigen.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using cd = std::complex<double>;

// Products written out (no library range checks in the inner loops).
inline cd mul(cd a, cd b) {
  // (1 + 2i)(3 + 4i) gives 3 - 8 = -5 and 4 + 6 = 10.
  return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}
// conj(a) b
inline cd cmul(cd a, cd b) {
  // With the same numbers: 3 + 8 = 11 and 4 - 6 = -2. The first argument is the conjugated one, so
  // the order matters.
  return {a.real() * b.real() + a.imag() * b.imag(), a.real() * b.imag() - a.imag() * b.real()};
}

// A view, not a copy: complex element k covers doubles 2k and 2k + 1, and writes go straight into
// the caller's array.
inline cd* Z(double* p) { return reinterpret_cast<cd*>(p); }
inline const cd* Z(const double* p) { return reinterpret_cast<const cd*>(p); }

// The first index runs fastest, and the fourth dimension is not needed. With nv = 3 and no = 2,
// t(1, 2, 0, 1) is at 1 + 3 * (2 + 3 * (0 + 2 * 1)) = 25.
inline int64_t at4(int32_t p, int32_t q, int32_t r, int32_t s, int32_t m1, int32_t m2, int32_t m3) {
  return p + int64_t{m1} * (q + int64_t{m2} * (r + int64_t{m3} * s));
}

}  // namespace

// Adds to F(i, j) the sum over k, l of V(j, i, l, k) conj(D(k, l)). For fixed k and l the whole
// (j, i) slab is contiguous, so one loop of N^2 covers it. F is not cleared.
void oo_build_coulomb_complex(double* Fd, const double* Dd, const double* Vd, int32_t N) {
  cd* F = Z(Fd);
  const cd* D = Z(Dd);
  const cd* V = Z(Vd);
  const int64_t n = N, n2 = n * n;
  for (int64_t k = 0; k < n; ++k)
    for (int64_t l = 0; l < n; ++l) {
      const cd d = std::conj(D[k * n + l]);
      const cd* slab = V + n2 * l + n2 * n * k;  // V(j, i, l, k) at j + N i
      for (int64_t x = 0; x < n2; ++x) F[x] += mul(slab[x], d);
    }
}

// Same sum as the Coulomb build with i and k exchanged in V, and subtracted. Now only j is
// contiguous, so the inner loop covers one row of F.
void oo_build_exchange_complex(double* Fd, const double* Dd, const double* Vd, int32_t N) {
  cd* F = Z(Fd);
  const cd* D = Z(Dd);
  const cd* V = Z(Vd);
  const int64_t n = N, n2 = n * n;
  for (int64_t i = 0; i < n; ++i)
    for (int64_t k = 0; k < n; ++k)
      for (int64_t l = 0; l < n; ++l) {
        const cd d = std::conj(D[k * n + l]);
        const cd* v = V + n * k + n2 * l + n2 * n * i;  // V(j, k, l, i) at j
        cd* f = F + i * n;
        for (int64_t j = 0; j < n; ++j) f[j] -= mul(v[j], d);
      }
}

// Computes out(i, k) as the sum of conj(C1(k, q)) F(p, q) C2(i, p), with k running fastest. Going
// through t for each q costs N^2 m2 + N m1 m2 products instead of N^2 m1 m2. out is overwritten
// and must not overlap the inputs.
void oo_transform_two_index_complex(double* outd, const double* Fd, const double* C1d, const double* C2d,
                                    int32_t N, int32_t m1, int32_t m2) {
  cd* out = Z(outd);
  const cd* F = Z(Fd);
  const cd* C1 = Z(C1d);
  const cd* C2 = Z(C2d);
  for (int64_t i = 0; i < m2; ++i) {
    cd* o = out + i * m1;
    for (int64_t k = 0; k < m1; ++k) o[k] = 0.0;
    for (int64_t q = 0; q < N; ++q) {
      cd t = 0.0;
      for (int64_t p = 0; p < N; ++p) t += mul(F[p * N + q], C2[i * N + p]);
      for (int64_t k = 0; k < m1; ++k) o[k] += cmul(C1[k * N + q], t);
    }
  }
}

// Goes from orbital indices to basis indices: X(k, j) is contracted with C2 over k, then with
// conj(C1) over j. The result is added to F, so a caller who wants only this term clears F first.
void oo_backtransform_two_index_complex(const double* Xd, double* Fd, const double* C1d, const double* C2d,
                                        int32_t N, int32_t m1, int32_t m2) {
  const cd* X = Z(Xd);
  cd* F = Z(Fd);
  const cd* C1 = Z(C1d);
  const cd* C2 = Z(C2d);
  for (int64_t i = 0; i < N; ++i)
    for (int64_t j = 0; j < m1; ++j) {
      cd t = 0.0;
      for (int64_t k = 0; k < m2; ++k) t += mul(X[k * m1 + j], C2[k * N + i]);
      for (int64_t l = 0; l < N; ++l) F[i * N + l] += cmul(C1[j * N + l], t);
    }
}

// Transforms one index at a time, the fourth first and the first last. C3 and C4 enter as they
// are, C1 and C2 conjugated. If C1 and C2 are the same rows, the result changes sign when p and q
// are swapped and vanishes at p = q.
void oo_transform_four_index_antisym_complex_loops(double* outd, const double* Vd, const double* C1d,
                                                   const double* C2d, const double* C3d, const double* C4d,
                                                   int32_t N, int32_t m1, int32_t m2, int32_t m3, int32_t m4) {
  cd* out = Z(outd);
  const cd* V = Z(Vd);
  const cd *C1 = Z(C1d), *C2 = Z(C2d), *C3 = Z(C3d), *C4 = Z(C4d);
  const int64_t n = N, n2 = n * n, n3 = n2 * n;
  // Scratch for one s at a time: N^3 + N^2 + N complex numbers, however large m4 is. The price is
  // a full pass over V for each s.
  double* block = mem_take(2 * (n3 + n2 + n));
  cd* Y3 = Z(block);
  cd* Y2 = Y3 + n3;
  cd* Y1 = Y2 + n2;
  for (int32_t s = 0; s < m4; ++s) {
    // Y3(la, nu, mu) at mu + N nu + N^2 la.
    for (int64_t x = 0; x < n3; ++x) Y3[x] = 0.0;
    for (int64_t si = 0; si < n; ++si) {
      // The difference is taken here, while mu and nu are both still basis indices, so a single
      // transformation carries the direct and the exchange part. The swapped element moves by N^2
      // per mu because mu is its third index.
      const cd c = C4[s * n + si];
      const cd* slab = V + n3 * si;
      for (int64_t la = 0; la < n; ++la)
        for (int64_t nu = 0; nu < n; ++nu) {
          cd* y = Y3 + n * nu + n2 * la;
          const cd* direct = slab + n * la + n2 * nu;  // V(mu, la, nu, si)
          const cd* swapped = slab + nu + n * la;      // V(nu, la, mu, si) at + N^2 mu
          for (int64_t mu = 0; mu < n; ++mu) y[mu] += mul(direct[mu] - swapped[n2 * mu], c);
        }
    }
    // Y3 is reused for all r, and Y2 for all q, so each buffer is cleared just before the loop
    // that sums into it.
    for (int32_t r = 0; r < m3; ++r) {
      for (int64_t x = 0; x < n2; ++x) Y2[x] = 0.0;
      for (int64_t la = 0; la < n; ++la) {
        const cd c = C3[r * n + la];
        const cd* y3 = Y3 + n2 * la;
        for (int64_t x = 0; x < n2; ++x) Y2[x] += mul(y3[x], c);
      }
      for (int32_t q = 0; q < m2; ++q) {
        for (int64_t mu = 0; mu < n; ++mu) Y1[mu] = 0.0;
        for (int64_t nu = 0; nu < n; ++nu) {
          const cd c = std::conj(C2[q * n + nu]);
          const cd* y2 = Y2 + n * nu;
          for (int64_t mu = 0; mu < n; ++mu) Y1[mu] += mul(y2[mu], c);
        }
        for (int32_t p = 0; p < m1; ++p) {
          cd t = 0.0;
          // The last index is a plain dot product; t goes to its place with p running fastest.
          for (int64_t mu = 0; mu < n; ++mu) t += cmul(C1[p * n + mu], Y1[mu]);
          out[at4(p, q, r, s, m1, m2, m3)] = t;
        }
      }
    }
  }
  mem_release(block);
}

// Replaces m rows of C by the combinations that diagonalise F among them. The rows span the same
// space afterwards, so a density built from all of them is unchanged. They should be orthonormal
// on entry, since no overlap enters the eigenproblem.
void oo_canonicalize_block_complex(const double* Fd, double* Csd, double* e, int32_t N, int32_t m) {
  // A block without rows, such as no virtuals, leaves C and e alone.
  if (m <= 0) return;
  const int64_t n = N, mm = m;
  double* block = mem_take(2 * (2 * mm * mm + n * mm));
  cd* U = Z(block);
  cd* Q = U + mm * mm;
  cd* W = Q + mm * mm;
  const cd* F = Z(Fd);
  cd* Cs = Z(Csd);
  for (int64_t r = 0; r < mm; ++r)
    for (int64_t c = 0; c < n; ++c) {
      cd t = 0.0;
      for (int64_t p = 0; p < n; ++p) t += mul(Cs[r * n + p], F[p * n + c]);
      W[r * n + c] = t;
    }
  // Only the lower triangle is formed, packed row by row; F must be Hermitian for it to stand for
  // the whole matrix.
  for (int64_t r = 0, k = 0; r < mm; ++r)
    for (int64_t c = 0; c <= r; ++c, ++k) {
      cd t = 0.0;
      for (int64_t p = 0; p < n; ++p) t += mul(W[r * n + p], std::conj(Cs[c * n + p]));
      Q[k] = t;
    }
  // The arguments are in doubles: block + 2 * mm * mm is Q, the packed matrix, and block is U,
  // whose rows hold the mixing coefficients used next.
  la_eigen_hermitian(block + 2 * mm * mm, block, e, m);
  // The new rows are collected in W, because each of them needs all the old rows; writing into Cs
  // directly would spoil the later sums.
  for (int64_t r = 0; r < mm; ++r)
    for (int64_t c = 0; c < n; ++c) {
      cd t = 0.0;
      for (int64_t p = 0; p < mm; ++p) t += mul(U[r * mm + p], Cs[p * n + c]);
      W[r * n + c] = t;
    }
  for (int64_t x = 0; x < mm * n; ++x) Cs[x] = W[x];
  // Rows and energies are reordered together, so e[r] still belongs to row r.
  la_sort_eigenpairs_complex(Csd, e, N, m, 1);
  mem_release(block);
}

// Takes the pairs one after another, so a later rotation works on rows already changed by earlier
// ones. The outcome depends on this order beyond first order in X.
void oo_rotate_orbital_pairs_complex(double* Co, double* Cv, const double* Xd, int32_t N, int32_t no, int32_t nv) {
  const cd* X = Z(Xd);
  for (int32_t i = 0; i < no; ++i)
    for (int32_t a = 0; a < nv; ++a) {
      const cd z = X[int64_t{i} * nv + a];
      const double theta = std::abs(z);
      // Skips the pair before sin(theta) / theta would become 0 / 0.
      if (theta == 0.0) continue;
      // The phase of z goes into the sine, so cos^2 + |s|^2 = 1 and the rotation is unitary. For z
      // = 0.03 + 0.04i, theta is 0.05, the cosine 0.99875 and |s| 0.04998.
      const cd s = (std::sin(theta) / theta) * z;
      const double cs[2] = {std::cos(theta), 0.0};
      const double ss[2] = {s.real(), s.imag()};
      vec_plane_rotation_complex(Co + 2 * int64_t{i} * N, Cv + 2 * int64_t{a} * N, ss, cs, N);
    }
}

// Adds G over the orbital-energy difference: G = 0.01 with energies -0.5 and 0.3 adds -0.0125.
// From a zeroed X it gives first-order amplitudes, otherwise a correction step. The caller must
// rule out zero denominators.
void oo_update_singles_complex(double* Xd, const double* Gd, const double* Food, const double* Fvvd, int32_t no,
                               int32_t nv) {
  cd* X = Z(Xd);
  const cd *G = Z(Gd), *Foo = Z(Food), *Fvv = Z(Fvvd);
  for (int64_t i = 0; i < no; ++i)
    for (int64_t a = 0; a < nv; ++a)
      X[i * nv + a] += G[i * nv + a] / (Foo[i * no + i].real() - Fvv[a * nv + a].real());
}

// As for singles, with two occupied minus two virtual energies: -0.5 - 0.4 - 0.3 - 0.2 = -1.4, so
// R = 0.14 adds -0.1. The denominator is the same under a swap of a and b or i and j, so T keeps
// the antisymmetry of R.
void oo_update_doubles_complex(double* Td, const double* Rd, const double* Food, const double* Fvvd, int32_t no,
                               int32_t nv) {
  cd* T = Z(Td);
  const cd *R = Z(Rd), *Foo = Z(Food), *Fvv = Z(Fvvd);
  for (int32_t j = 0; j < no; ++j)
    for (int32_t i = 0; i < no; ++i)
      for (int32_t b = 0; b < nv; ++b)
        for (int32_t a = 0; a < nv; ++a) {
          const int64_t x = at4(a, b, i, j, nv, nv, no);
          T[x] += R[x] / (Foo[int64_t{i} * no + i].real() + Foo[int64_t{j} * no + j].real() -
                          Fvv[int64_t{a} * nv + a].real() - Fvv[int64_t{b} * nv + b].real());
        }
}

// A null Food leaves out both Fock terms, and then Fvvd is not read. The result is added to R1, as
// in the other residual kernels.
void oo_cisd_singles_from_singles(double* R1d, const double* T1d, const double* Food, const double* Fvvd,
                                  const double* Wvovod, int32_t no, int32_t nv) {
  cd* R1 = Z(R1d);
  const cd *T1 = Z(T1d), *Fvv = Z(Fvvd), *W = Z(Wvovod);
  const cd* Foo = Food ? Z(Food) : nullptr;
  for (int32_t i = 0; i < no; ++i)
    for (int32_t a = 0; a < nv; ++a) {
      cd r = 0.0;
      if (Foo) {
        for (int32_t k = 0; k < no; ++k) r -= mul(Foo[int64_t{i} * no + k], T1[int64_t{k} * nv + a]);
        for (int32_t b = 0; b < nv; ++b) r += mul(Fvv[int64_t{b} * nv + a], T1[int64_t{i} * nv + b]);
      }
      // W is stored as (a, k, b, i), occupied and virtual alternating; this order of the indices
      // is what makes the sign negative.
      for (int32_t k = 0; k < no; ++k)
        for (int32_t b = 0; b < nv; ++b) r -= mul(W[at4(a, k, b, i, nv, no, nv)], T1[int64_t{k} * nv + b]);
      R1[int64_t{i} * nv + a] += r;
    }
}

// The stored blocks have bra and ket the other way round from what this coupling needs, so Fov,
// Wvooo and Wvvvo enter conjugated.
void oo_cisd_singles_from_doubles(double* R1d, const double* T2d, const double* Fovd, const double* Wvoood,
                                  const double* Wvvvod, int32_t no, int32_t nv) {
  cd* R1 = Z(R1d);
  const cd *T2 = Z(T2d), *Fov = Z(Fovd), *Wvooo = Z(Wvoood), *Wvvvo = Z(Wvvvod);
  for (int32_t i = 0; i < no; ++i)
    for (int32_t a = 0; a < nv; ++a) {
      cd r = 0.0;
      for (int32_t k = 0; k < no; ++k)
        for (int32_t c = 0; c < nv; ++c) r += cmul(Fov[int64_t{k} * nv + c], T2[at4(a, c, i, k, nv, nv, no)]);
      // h gathers the sums over two like indices, (l, k) or (d, c). They run over both orders and
      // so count each pair twice, which the factor 0.5 at the end undoes.
      cd h = 0.0;
      for (int32_t k = 0; k < no; ++k)
        for (int32_t l = 0; l < no; ++l)
          for (int32_t c = 0; c < nv; ++c)
            h -= cmul(Wvooo[at4(c, i, l, k, nv, no, no)], T2[at4(c, a, l, k, nv, nv, no)]);
      for (int32_t k = 0; k < no; ++k)
        for (int32_t c = 0; c < nv; ++c)
          for (int32_t d = 0; d < nv; ++d)
            h += cmul(Wvvvo[at4(d, c, a, k, nv, nv, nv)], T2[at4(d, c, i, k, nv, nv, no)]);
      R1[int64_t{i} * nv + a] += r + 0.5 * h;
    }
}

// The adjoint of the singles-from-doubles coupling: the same three blocks, here without
// conjugation. It fills all (a, b, i, j), not just a < b and i < j.
void oo_cisd_doubles_from_singles(double* R2d, const double* T1d, const double* Fovd, const double* Wvoood,
                                  const double* Wvvvod, int32_t no, int32_t nv) {
  cd* R2 = Z(R2d);
  const cd *T1 = Z(T1d), *Fov = Z(Fovd), *Wvooo = Z(Wvoood), *Wvvvo = Z(Wvvvod);
  auto t1 = [&](int32_t i, int32_t a) { return T1[int64_t{i} * nv + a]; };
  auto fov = [&](int32_t i, int32_t a) { return Fov[int64_t{i} * nv + a]; };
  for (int32_t j = 0; j < no; ++j)
    for (int32_t i = 0; i < no; ++i)
      for (int32_t b = 0; b < nv; ++b)
        for (int32_t a = 0; a < nv; ++a) {
          // Four signed products keep the result antisymmetric: exchanging a and b, or i and j,
          // turns each term into the negative of another.
          cd r = mul(fov(i, a), t1(j, b)) - mul(fov(i, b), t1(j, a)) + mul(fov(j, b), t1(i, a)) -
                 mul(fov(j, a), t1(i, b));
          for (int32_t k = 0; k < no; ++k)
            r -= mul(Wvooo[at4(a, k, i, j, nv, no, no)], t1(k, b)) + mul(Wvooo[at4(b, k, j, i, nv, no, no)], t1(k, a));
          for (int32_t c = 0; c < nv; ++c)
            r += mul(Wvvvo[at4(b, a, c, i, nv, nv, nv)], t1(j, c)) + mul(Wvvvo[at4(a, b, c, j, nv, nv, nv)], t1(i, c));
          R2[at4(a, b, i, j, nv, nv, no)] += r;
        }
}

// Each element is summed on its own, at a cost of no^2 nv^4 for the Wvvvv term alone. A change to
// a term or sign here has to be made in oo_cisd_doubles_from_doubles as well.
void oo_cisd_doubles_from_doubles_loops(double* R2d, const double* T2d, const double* Food, const double* Fvvd,
                                        const double* Wooood, const double* Wvovod, const double* Wvvvvd, int32_t no,
                                        int32_t nv) {
  cd* R2 = Z(R2d);
  const cd *T2 = Z(T2d), *Fvv = Z(Fvvd), *Woooo = Z(Wooood), *Wvovo = Z(Wvovod), *Wvvvv = Z(Wvvvvd);
  const cd* Foo = Food ? Z(Food) : nullptr;
  auto t2 = [&](int32_t a, int32_t b, int32_t i, int32_t j) { return T2[at4(a, b, i, j, nv, nv, no)]; };
  auto wvovo = [&](int32_t c, int32_t i, int32_t a, int32_t k) { return Wvovo[at4(c, i, a, k, nv, no, nv)]; };
  for (int32_t j = 0; j < no; ++j)
    for (int32_t i = 0; i < no; ++i)
      for (int32_t b = 0; b < nv; ++b)
        for (int32_t a = 0; a < nv; ++a) {
          // r collects the terms of weight 1, Fock and ring; h below collects the two ladders,
          // whose free double sums need the factor 0.5.
          cd r = 0.0;
          if (Foo) {
            for (int32_t k = 0; k < no; ++k)
              r -= mul(Foo[int64_t{i} * no + k], t2(a, b, k, j)) + mul(Foo[int64_t{j} * no + k], t2(a, b, i, k));
            for (int32_t c = 0; c < nv; ++c)
              r += mul(Fvv[int64_t{c} * nv + a], t2(c, b, i, j)) + mul(Fvv[int64_t{c} * nv + b], t2(a, c, i, j));
          }
          cd h = 0.0;
          for (int32_t l = 0; l < no; ++l)
            for (int32_t k = 0; k < no; ++k) h += cmul(Woooo[at4(i, j, k, l, no, no, no)], t2(a, b, k, l));
          // Ring terms: the first product, then its versions with a and b exchanged, i and j
          // exchanged, and both. One exchange gives a minus sign, two give plus.
          for (int32_t k = 0; k < no; ++k)
            for (int32_t c = 0; c < nv; ++c)
              r += cmul(wvovo(c, i, a, k), t2(c, b, j, k)) - cmul(wvovo(c, i, b, k), t2(c, a, j, k)) -
                   cmul(wvovo(c, j, a, k), t2(c, b, i, k)) + cmul(wvovo(c, j, b, k), t2(c, a, i, k));
          for (int32_t d = 0; d < nv; ++d)
            for (int32_t c = 0; c < nv; ++c) h += mul(Wvvvv[at4(a, b, c, d, nv, nv, nv)], t2(c, d, i, j));
          R2[at4(a, b, i, j, nv, nv, no)] += r + 0.5 * h;
        }
}

}  // namespace kelvane
