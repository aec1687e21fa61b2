// The 28 block kernels as tables of uniform calls, for the tests and the
// multi-process probe.
#pragma once

#include <functional>
#include <vector>

#include "correlation/ci/dci_kernels.h"

namespace kelvane::dci_test {

// A sigma kernel with all arrays passed; the class is (sigma levels) minus
// (C levels); `higher_is_c`: (ka, kb) are the C block's levels.
struct SigmaKernel {
  const char* name;
  int da, db;        // class
  // False on the raising rows only, where the sigma block is the higher one. For alpha_up with ka
  // = 2 and kb = 0, sigma is block (2, 0) and C is block (1, 0), so buffers must be sized from
  // this flag together with da and db.
  bool levels_of_c;  // (ka, kb) given are the C block's (else the sigma block's)
  // Arguments are sigma, C, Fa, Fb, V, Na, Nb, n, ka, kb. A caller can pass both Fock arrays on
  // every row; wrappers whose kernel has no use for one leave it unnamed.
  std::function<void(double*, const double*, const double*, const double*, const double*, int, int, int, int, int)>
      call;
};

// The 13 rows are all classes with |da| + |db| <= 2. With the 8 transition-density and 7 density
// kernels of density_classes they make up the 28.
inline std::vector<SigmaKernel> sigma_kernels() {
  using A = double*;
  using R = const double*;
  return {
      {"same_block", 0, 0, true, [](A s, R c, R fa, R fb, R v, int Na, int Nb, int n, int ka, int kb) {
         dci_sigma_same_block(s, c, fa, fb, v, Na, Nb, n, ka, kb); }},
      {"shift_down", 1, -1, true, [](A s, R c, R, R, R v, int Na, int Nb, int n, int ka, int kb) {
         // Both spins change level here, which takes two electrons, so no Fock array is handed on.
         // A C block (1, 1) feeds sigma block (2, 0), and the total level stays the same.
         dci_sigma_shift_down(s, c, v, Na, Nb, n, ka, kb); }},
      {"shift_up", -1, 1, true, [](A s, R c, R, R, R v, int Na, int Nb, int n, int ka, int kb) {
         dci_sigma_shift_up(s, c, v, Na, Nb, n, ka, kb); }},
      {"alpha_down", -1, 0, true, [](A s, R c, R fa, R, R v, int Na, int Nb, int n, int ka, int kb) {
         // Only the alpha level changes, so the one-electron part needs Fa alone; the beta rows
         // take Fb in the same way.
         dci_sigma_alpha_down(s, c, fa, v, Na, Nb, n, ka, kb); }},
      {"alpha_up", 1, 0, false, [](A s, R c, R fa, R, R v, int Na, int Nb, int n, int ka, int kb) {
         dci_sigma_alpha_up(s, c, fa, v, Na, Nb, n, ka, kb); }},
      {"beta_down", 0, -1, true, [](A s, R c, R, R fb, R v, int Na, int Nb, int n, int ka, int kb) {
         dci_sigma_beta_down(s, c, fb, v, Na, Nb, n, ka, kb); }},
      {"beta_up", 0, 1, false, [](A s, R c, R, R fb, R v, int Na, int Nb, int n, int ka, int kb) {
         dci_sigma_beta_up(s, c, fb, v, Na, Nb, n, ka, kb); }},
      {"alpha_down2", -2, 0, true, [](A s, R c, R, R, R v, int Na, int Nb, int n, int ka, int kb) {
         // Two levels in one spin can be bridged only by the two-electron integrals, hence V
         // without a Fock array.
         dci_sigma_alpha_down2(s, c, v, Na, Nb, n, ka, kb); }},
      {"alpha_up2", 2, 0, false, [](A s, R c, R, R, R v, int Na, int Nb, int n, int ka, int kb) {
         dci_sigma_alpha_up2(s, c, v, Na, Nb, n, ka, kb); }},
      {"beta_down2", 0, -2, true, [](A s, R c, R, R, R v, int Na, int Nb, int n, int ka, int kb) {
         dci_sigma_beta_down2(s, c, v, Na, Nb, n, ka, kb); }},
      {"beta_up2", 0, 2, false, [](A s, R c, R, R, R v, int Na, int Nb, int n, int ka, int kb) {
         dci_sigma_beta_up2(s, c, v, Na, Nb, n, ka, kb); }},
      {"both_down", -1, -1, true, [](A s, R c, R, R, R v, int Na, int Nb, int n, int ka, int kb) {
         dci_sigma_both_down(s, c, v, Na, Nb, n, ka, kb); }},
      {"both_up", 1, 1, false, [](A s, R c, R, R, R v, int Na, int Nb, int n, int ka, int kb) {
         dci_sigma_both_up(s, c, v, Na, Nb, n, ka, kb); }},
  };
}

// A kernel pair of one class: the transition-density kernel, the density
// kernel (none for shift_up) and the sigma twin; the row (bra) block is the
// column (ket) block (ka, kb) plus (da, db). nd: 2 (Da, Db), 1 (the
// changing spin's), 0.
struct DensityClass {
  const char* name;
  int da, db;
  // With nd = 1 the single one-particle array goes into the first density slot, even when it
  // belongs to beta; the second slot is then ignored.
  int nd;
  // Carries meaning only when nd is 1; rows with nd 0 or 2 hold 0 as a filler.
  int alpha_d1;  // nd == 1: 1 when the one-particle array is Da
  // 2.0 on the rows that lower the total level and 1.0 on the three that keep it. The table has no
  // raising rows.
  double factor;
  std::function<void(const double*, const double*, double*, double*, double*, int, int, int, int, int)> tdm;
  // Takes one matrix P in place of the bra and ket vectors. It is empty for shift_up, so test it
  // before calling: an empty std::function throws.
  std::function<void(const double*, double*, double*, double*, int, int, int, int, int)> density;
  // Same argument order as SigmaKernel::call. All twins used here take the levels of the C block,
  // which matches the column block (ka, kb).
  std::function<void(double*, const double*, const double*, const double*, const double*, int, int, int, int, int)>
      sigma;
};

// Rows are not in the order of sigma_kernels: both_down comes before beta_down2 here. Pair the two
// tables by name or by (da, db), not by position.
inline std::vector<DensityClass> density_classes() {
  using R = const double*;
  using A = double*;
  return {
      {"same_block", 0, 0, 2, 0, 1.0,
       [](R b, R k, A da, A db, A d2, int Na, int Nb, int n, int ka, int kb) {
         dci_tdm_same_block(b, k, da, db, d2, Na, Nb, n, ka, kb); },
       [](R P, A da, A db, A d2, int Na, int Nb, int n, int ka, int kb) {
         dci_density_same_block(P, da, db, d2, Na, Nb, n, ka, kb); },
       [](A s, R c, R fa, R fb, R v, int Na, int Nb, int n, int ka, int kb) {
         dci_sigma_same_block(s, c, fa, fb, v, Na, Nb, n, ka, kb); }},
      {"shift_down", 1, -1, 0, 0, 1.0,
       [](R b, R k, A, A, A d2, int Na, int Nb, int n, int ka, int kb) { dci_tdm_shift_down(b, k, d2, Na, Nb, n, ka, kb); },
       [](R P, A, A, A d2, int Na, int Nb, int n, int ka, int kb) { dci_density_shift_down(P, d2, Na, Nb, n, ka, kb); },
       [](A s, R c, R, R, R v, int Na, int Nb, int n, int ka, int kb) { dci_sigma_shift_down(s, c, v, Na, Nb, n, ka, kb); }},
      {"shift_up", -1, 1, 0, 0, 1.0,
       [](R b, R k, A, A, A d2, int Na, int Nb, int n, int ka, int kb) { dci_tdm_shift_up(b, k, d2, Na, Nb, n, ka, kb); },
       nullptr,
       [](A s, R c, R, R, R v, int Na, int Nb, int n, int ka, int kb) { dci_sigma_shift_up(s, c, v, Na, Nb, n, ka, kb); }},
      {"alpha_down", -1, 0, 1, 1, 2.0,
       [](R b, R k, A d1, A, A d2, int Na, int Nb, int n, int ka, int kb) {
         dci_tdm_alpha_down(b, k, d1, d2, Na, Nb, n, ka, kb); },
       [](R P, A d1, A, A d2, int Na, int Nb, int n, int ka, int kb) {
         dci_density_alpha_down(P, d1, d2, Na, Nb, n, ka, kb); },
       [](A s, R c, R fa, R, R v, int Na, int Nb, int n, int ka, int kb) {
         dci_sigma_alpha_down(s, c, fa, v, Na, Nb, n, ka, kb); }},
      {"beta_down", 0, -1, 1, 0, 2.0,
       [](R b, R k, A d1, A, A d2, int Na, int Nb, int n, int ka, int kb) {
         // The beta array arrives as d1 in the first slot, as nd = 1 with alpha_d1 = 0 announces.
         dci_tdm_beta_down(b, k, d1, d2, Na, Nb, n, ka, kb); },
       [](R P, A d1, A, A d2, int Na, int Nb, int n, int ka, int kb) {
         dci_density_beta_down(P, d1, d2, Na, Nb, n, ka, kb); },
       [](A s, R c, R, R fb, R v, int Na, int Nb, int n, int ka, int kb) {
         // The sigma twin differs from the two density wrappers above: it reads Fb from the second
         // Fock slot, so a beta operator must not be passed in the first.
         dci_sigma_beta_down(s, c, fb, v, Na, Nb, n, ka, kb); }},
      {"alpha_down2", -2, 0, 0, 0, 2.0,
       [](R b, R k, A, A, A d2, int Na, int Nb, int n, int ka, int kb) { dci_tdm_alpha_down2(b, k, d2, Na, Nb, n, ka, kb); },
       [](R P, A, A, A d2, int Na, int Nb, int n, int ka, int kb) { dci_density_alpha_down2(P, d2, Na, Nb, n, ka, kb); },
       [](A s, R c, R, R, R v, int Na, int Nb, int n, int ka, int kb) { dci_sigma_alpha_down2(s, c, v, Na, Nb, n, ka, kb); }},
      {"both_down", -1, -1, 0, 0, 2.0,
       [](R b, R k, A, A, A d2, int Na, int Nb, int n, int ka, int kb) { dci_tdm_both_down(b, k, d2, Na, Nb, n, ka, kb); },
       [](R P, A, A, A d2, int Na, int Nb, int n, int ka, int kb) { dci_density_both_down(P, d2, Na, Nb, n, ka, kb); },
       [](A s, R c, R, R, R v, int Na, int Nb, int n, int ka, int kb) { dci_sigma_both_down(s, c, v, Na, Nb, n, ka, kb); }},
      {"beta_down2", 0, -2, 0, 0, 2.0,
       [](R b, R k, A, A, A d2, int Na, int Nb, int n, int ka, int kb) { dci_tdm_beta_down2(b, k, d2, Na, Nb, n, ka, kb); },
       [](R P, A, A, A d2, int Na, int Nb, int n, int ka, int kb) { dci_density_beta_down2(P, d2, Na, Nb, n, ka, kb); },
       [](A s, R c, R, R, R v, int Na, int Nb, int n, int ka, int kb) { dci_sigma_beta_down2(s, c, v, Na, Nb, n, ka, kb); }},
  };
}

}  // namespace kelvane::dci_test
