/*
 * Converts integral blocks of a shell pair between real components, nA by nB with the A index
 * fastest, and complex spinor blocks of 2nB rows by 2nA columns stored as interleaved real and
 * imaginary parts. The forward direction multiplies by the coupling tables of B and then of A,
 * accumulating terms in S. The backward direction first multiplies by the A tables into T1 and T2,
 * which the spin-free part R and the spin parts Z, X and Y then share. Two entry points handle one
 * block split into four j sub-blocks, and two run over lists of full blocks. In the forward
 * direction the spin-free part must come first, because it clears S while the spin part adds to
 * it.
 */
#include "integrals/two_electron/spinor_transform.h"

#include <cstddef>
#include <vector>

#include "integrals/primitives/spinor_coupling.h"

namespace kelvane {

namespace {

constexpr double kOne[2] = {1.0, 0.0};

// The tables of one pair: a1 and a2 are the two spin parts for A, b1 and b2 those for B, each a
// complex matrix of 2n rows by n columns. They are only read and not freed here.
struct Pair {
  const double *a1, *a2, *b1, *b2;
  int32_t nA, nB;
  Pair(int32_t la, int32_t lb) : nA(2 * la + 1), nB(2 * lb + 1) {
    prim_spinor_coupling_tables(&a1, &a2, la);
    prim_spinor_coupling_tables(&b1, &b2, lb);
  }
};

// One forward term: S += (c C_B M) C_A^H through T (2nB x nA).
void forward_term(const Pair& p, double* S, double* T, const double* M, const double* CB, const double* CA,
                  const double* c) {
  // The zero factor overwrites T, so one scratch area serves successive terms; the factor 1.0 in
  // the next product makes S accumulate.
  prim_cmat_mul_complex_real(M, CB, T, p.nA, p.nB, 2 * p.nB, c, 0.0);
  prim_cmat_mul_conj_complex(CA, T, S, 2 * p.nA, p.nA, 2 * p.nB, kOne, 1.0);
}

// One backward term: M (+)= Re(c C_B^H T), T = S C_A given.
void backward_term(const Pair& p, double* M, const double* T, const double* CB, const double* c, bool first) {
  // With first set, old contents of M are replaced, so each output needs exactly one such term,
  // and it must be the earliest.
  prim_cmat_mul_real_result(T, CB, M, p.nA, 2 * p.nB, p.nB, c, first ? 0.0 : 1.0);
}

void forward_free(const Pair& p, double* S, double* T, const double* R) {
  for (int64_t k = 0; k < 8 * static_cast<int64_t>(p.nA) * p.nB; ++k) S[k] = 0.0;
  forward_term(p, S, T, R, p.b1, p.a1, kOne);
  forward_term(p, S, T, R, p.b2, p.a2, kOne);
}

// Adds to S without clearing it. Z couples equal spin parts, while X and Y couple opposite ones.
void forward_spin(const Pair& p, double* S, double* T, const double* Z, const double* X, const double* Y) {
  const double i[2] = {0.0, 1.0}, mi[2] = {0.0, -1.0}, m1[2] = {-1.0, 0.0};
  forward_term(p, S, T, Z, p.b1, p.a1, i);
  forward_term(p, S, T, Z, p.b2, p.a2, mi);
  forward_term(p, S, T, X, p.b2, p.a1, mi);
  forward_term(p, S, T, X, p.b1, p.a2, mi);
  forward_term(p, S, T, Y, p.b2, p.a1, m1);
  forward_term(p, S, T, Y, p.b1, p.a2, kOne);
}

// T1 = S C_A1, T2 = S C_A2.
void half_back(const Pair& p, const double* S, double* T1, double* T2) {
  prim_cmat_mul_complex_complex(p.a1, S, T1, p.nA, 2 * p.nA, 2 * p.nB, kOne, 0.0);
  prim_cmat_mul_complex_complex(p.a2, S, T2, p.nA, 2 * p.nA, 2 * p.nB, kOne, 0.0);
}

void backward_free(const Pair& p, double* R, const double* T1, const double* T2) {
  backward_term(p, R, T1, p.b1, kOne, true);
  backward_term(p, R, T2, p.b2, kOne, false);
}

// Each factor is the complex conjugate of the one forward_spin uses for the same table pair, for
// example -i here against i there for Z with b1 and a1. A sign changed in one must be changed in
// the other.
void backward_spin(const Pair& p, double* Z, double* X, double* Y, const double* T1, const double* T2) {
  const double i[2] = {0.0, 1.0}, mi[2] = {0.0, -1.0}, m1[2] = {-1.0, 0.0};
  backward_term(p, Z, T1, p.b1, mi, true);
  backward_term(p, Z, T2, p.b2, i, false);
  backward_term(p, X, T1, p.b2, i, true);
  backward_term(p, X, T2, p.b1, i, false);
  backward_term(p, Y, T1, p.b2, m1, true);
  backward_term(p, Y, T2, p.b1, kOne, false);
}

// Moves the four j sub-blocks into (to_full) or out of the full block S.
void sub_blocks(double* const* s, double* S, int32_t la, int32_t lb, bool to_full) {
  const int32_t nA2 = 2 * (2 * la + 1);
  // The two j values of l have 2l and 2l+2 components, together 2(2l+1). For la = 1, lb = 0 the
  // rows are 0 and 2 and the columns 2 and 4, so s1 and s2 are empty and their pointers are never
  // dereferenced.
  const int32_t rows[2] = {2 * lb, 2 * lb + 2}, cols[2] = {2 * la, 2 * la + 2};
  const int32_t row0[2] = {0, 2 * lb}, col0[2] = {0, 2 * la};
  for (int q = 0; q < 4; ++q) {
    // The j of B selects the upper or lower pair of blocks: s1 and s2 share the lower j of B, s1
    // and s3 the lower j of A.
    const int rb = q / 2, ca = q % 2;
    double* b = s[q];
    for (int32_t r = 0; r < rows[rb]; ++r)
      for (int32_t c = 0; c < cols[ca]; ++c)
        for (int t = 0; t < 2; ++t) {
          double& full = S[2 * ((static_cast<int64_t>(row0[rb]) + r) * nA2 + col0[ca] + c) + t];
          double& part = b[2 * (static_cast<int64_t>(r) * cols[ca] + c) + t];
          if (to_full) full = part;
          else part = full;
        }
  }
}

}  // namespace

void eri_spinor_transform_block(double* s1, double* s2, double* s3, double* s4, double* R, int32_t la, int32_t lb,
                                int32_t mode) {
  const Pair p(la, lb);
  // Complex sizes in doubles: S is 2nB by 2nA, T1 and T2 are 2nB by nA. For la = 1, lb = 0 that is
  // 24 and 12.
  std::vector<double> S(8 * static_cast<size_t>(p.nA) * p.nB), T1(4 * static_cast<size_t>(p.nA) * p.nB),
      T2(T1.size());
  double* const s[4] = {s1, s2, s3, s4};
  // A positive mode overwrites the sub-blocks from R; zero or a negative one overwrites R from the
  // sub-blocks.
  if (mode > 0) {
    forward_free(p, S.data(), T1.data(), R);
    sub_blocks(s, S.data(), la, lb, false);
    return;
  }
  sub_blocks(s, S.data(), la, lb, true);
  half_back(p, S.data(), T1.data(), T2.data());
  backward_free(p, R, T1.data(), T2.data());
}

void eri_spinor_transform_block_spin(double* s1, double* s2, double* s3, double* s4, double* Z, double* X, double* Y,
                                     int32_t la, int32_t lb, int32_t mode) {
  const Pair p(la, lb);
  std::vector<double> S(8 * static_cast<size_t>(p.nA) * p.nB), T1(4 * static_cast<size_t>(p.nA) * p.nB),
      T2(T1.size());
  double* const s[4] = {s1, s2, s3, s4};
  // Loaded in both modes: the forward direction adds the spin part to what the sub-blocks already
  // hold, so they must be initialised beforehand.
  sub_blocks(s, S.data(), la, lb, true);
  if (mode > 0) {
    forward_spin(p, S.data(), T1.data(), Z, X, Y);
    sub_blocks(s, S.data(), la, lb, false);
    return;
  }
  half_back(p, S.data(), T1.data(), T2.data());
  backward_spin(p, Z, X, Y, T1.data(), T2.data());
}

void eri_spinor_transform_bra_list(double* out, const double* R, const double* Z, const double* X, const double* Y,
                                   int32_t la, int32_t lb, int32_t count) {
  if (!out) return;
  const Pair p(la, lb);
  const int64_t real = static_cast<int64_t>(p.nA) * p.nB, spinor = 8 * real;
  std::vector<double> T(4 * static_cast<size_t>(real));
  for (int32_t k = 0; k < count; ++k) {
    double* S = out + k * spinor;
    forward_free(p, S, T.data(), R + k * real);
    // A non-null Z requires X and Y as well; with a null Z they are ignored.
    if (Z) forward_spin(p, S, T.data(), Z + k * real, X + k * real, Y + k * real);
  }
}

void eri_spinor_back_transform_bra_list(const double* in, double* R, double* Z, double* X, double* Y, int32_t la,
                                        int32_t lb, int32_t count) {
  if (!in) return;
  const Pair p(la, lb);
  const int64_t real = static_cast<int64_t>(p.nA) * p.nB, spinor = 8 * real;
  std::vector<double> T1(4 * static_cast<size_t>(real)), T2(T1.size());
  for (int32_t k = 0; k < count; ++k) {
    // The products with the A tables are formed once per block and serve all four real outputs,
    // which are overwritten.
    half_back(p, in + k * spinor, T1.data(), T2.data());
    backward_free(p, R + k * real, T1.data(), T2.data());
    if (Z) backward_spin(p, Z + k * real, X + k * real, Y + k * real, T1.data(), T2.data());
  }
}

}  // namespace kelvane
