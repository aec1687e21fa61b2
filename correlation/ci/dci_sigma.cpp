// The thirteen sigma kernels of the determinant CI: sigma += (H - E_ref) C
// for one block pair.
#include <algorithm>

#include "correlation/ci/dci_kernels.h"
#include "correlation/ci/dci_one_level.h"
#include "correlation/ci/dci_same_block.h"
#include "correlation/ci/dci_shift.h"
#include "correlation/ci/dci_sizes.h"
#include "correlation/ci/dci_terms.h"
#include "correlation/ci/dci_two_level.h"

namespace kelvane {

using namespace dci;

namespace {

// Computes the sigma contributions of one pair of excitation blocks by wrapping a loop nest in a
// parallel frame. A public kernel returns at once if the block its loops walk does not exist;
// otherwise it names the target, the source and the walked block to sigma_call. That function
// shares the inputs, builds the accumulator, runs the loops and finishes the frame. The kernels
// add to sigma, so the caller has to prepare it, and the nodes have to call the same kernel with
// the same integers.
struct Levels {
  int32_t a, b;
};

// One sigma call: arguments sigma, C, nF one-electron arrays (F0, F1), V;
// C, the one-electron arrays and V are broadcast in that order. kUp: the
// loops' J side is the C block (the up kernels).
template <bool kUp, class Loops>
void sigma_call(double* sigma, const double* C, const double* F0, const double* F1, int32_t nF, const double* V,
                int32_t Na, int32_t Nb, int32_t n, Levels s, Levels c, Levels loop_block, int32_t R, int32_t slots,
                Loops&& loops) {
  // R is the largest set size the loops rank, so it has to cover the larger of the two blocks: a
  // down shift inserts into a set of ka and ranks one of ka + 1.
  Frame fr(Na, Nb, n, R, slots);
  const Table T = fr.table();
  // Sigma comes first, C second and V last, with nF one-electron arrays between. With nF = 1 the
  // places are sigma 0, C 1, F0 2, V 3; with nF = 0 V moves up to 2.
  FrameArray a[5];
  int32_t count = 0;
  a[count++] = {sigma, block_size(T, Na, Nb, n, s.a, s.b), true};
  a[count++] = {const_cast<double*>(C), block_size(T, Na, Nb, n, c.a, c.b), false};
  if (nF > 0) a[count++] = {const_cast<double*>(F0), one_electron_size(n), false};
  if (nF > 1) a[count++] = {const_cast<double*>(F1), one_electron_size(n), false};
  a[count++] = {const_cast<double*>(V), two_electron_size(n), false};
  // Place 0 is left out because sigma is a result, not an input. The first count - 1 entries name
  // the inputs present, for instance 1, 2, 3 when nF = 1.
  const int32_t order[4] = {1, 2, 3, 4};
  fr.share(a, count, order, count - 1);
  // From here on the pointers come from the array list, not from the arguments. The nF tests
  // matter: with nF = 0, place 2 holds V and must not pass for a Fock matrix.
  const double* Fs[2] = {nF > 0 ? a[2].data : nullptr, nF > 1 ? a[3].data : nullptr};
  // Particle determinants per combined hole index of the walked block, the length of the stretch
  // of consecutive determinants that belongs to one hole index.
  const int64_t NP = int64_t{T.count(n - Na, loop_block.a)} * T.count(n - Nb, loop_block.b);
  // The same loops serve both directions of a level change; the accumulator they are given decides
  // which side is written.
  if constexpr (kUp)
    loops(SigmaUpTerms{a[0].data, a[1].data, {Fs[0], Fs[1], a[count - 1].data}}, fr);
  else
    loops(SigmaTerms{a[0].data, a[1].data, {Fs[0], Fs[1], a[count - 1].data}, NP}, fr);
  // Up to this point a node has added the terms of its own hole indices alone, so sigma is not
  // complete before this call.
  fr.finish();
}

}  // namespace

// The one kernel that passes both Fock matrices, as a block couples to itself through single
// replacements of either spin.
void dci_sigma_same_block(double* sigma, const double* C, const double* Fa, const double* Fb, const double* V,
                          int32_t Na, int32_t Nb, int32_t n, int32_t ka, int32_t kb) {
  if (!block_exists(Na, Nb, n, ka, kb)) return;
  sigma_call<false>(sigma, C, Fa, Fb, 2, V, Na, Nb, n, {ka, kb}, {ka, kb}, {ka, kb}, std::max(ka, kb),
                    same_block_slots(ka, kb), [&](const auto& acc, const Frame& fr) {
                      same_block_loops(acc, fr, carve_same_block(fr.sets(), ka, kb), Na, Nb, n, ka, kb);
                    });
}

// Adds C block (ka, kb) into sigma block (ka + 1, kb - 1). With kb = 0 there is no beta excitation
// to remove. If the orbitals do not allow level ka + 1, the loops meet empty gaps and add nothing.
void dci_sigma_shift_down(double* sigma, const double* C, const double* V, int32_t Na, int32_t Nb, int32_t n,
                          int32_t ka, int32_t kb) {
  if (!block_exists(Na, Nb, n, ka, kb) || kb < 1) return;
  sigma_call<false>(sigma, C, nullptr, nullptr, 0, V, Na, Nb, n, {ka + 1, kb - 1}, {ka, kb}, {ka, kb},
                    std::max(ka + 1, kb), shift_down_slots(ka, kb),
                    [&](const auto& acc, const Frame& fr) { shift_down_loops(acc, fr, Na, Nb, n, ka, kb); });
}

// Adds C block (ka, kb) into sigma block (ka - 1, kb + 1); the table has to reach kb + 1 because
// the beta sets grow.
void dci_sigma_shift_up(double* sigma, const double* C, const double* V, int32_t Na, int32_t Nb, int32_t n,
                        int32_t ka, int32_t kb) {
  if (!block_exists(Na, Nb, n, ka, kb) || ka < 1) return;
  sigma_call<false>(sigma, C, nullptr, nullptr, 0, V, Na, Nb, n, {ka - 1, kb + 1}, {ka, kb}, {ka, kb},
                    std::max(ka, kb + 1), shift_up_slots(ka, kb),
                    [&](const auto& acc, const Frame& fr) { shift_up_loops(acc, fr, Na, Nb, n, ka, kb); });
}

// In the kernels that change the total level, ka and kb name the higher block while the loops walk
// the lower one, here (ka - 1, kb). That is why the lower block is tested, and ka = 0 returns.
void dci_sigma_alpha_down(double* sigma, const double* C, const double* Fa, const double* V, int32_t Na, int32_t Nb,
                          int32_t n, int32_t ka, int32_t kb) {
  if (!block_exists(Na, Nb, n, ka - 1, kb)) return;
  sigma_call<false>(sigma, C, Fa, nullptr, 1, V, Na, Nb, n, {ka - 1, kb}, {ka, kb}, {ka - 1, kb}, std::max(ka, kb),
                    one_level_slots(ka, kb),
                    [&](const auto& acc, const Frame& fr) { one_level_loops<true>(acc, fr, Na, Nb, n, ka, kb); });
}

// Walks the same block with the same loops as the down kernel; sigma and C change places and the
// up accumulator is used.
void dci_sigma_alpha_up(double* sigma, const double* C, const double* Fa, const double* V, int32_t Na, int32_t Nb,
                        int32_t n, int32_t ka, int32_t kb) {
  if (!block_exists(Na, Nb, n, ka - 1, kb)) return;
  sigma_call<true>(sigma, C, Fa, nullptr, 1, V, Na, Nb, n, {ka, kb}, {ka - 1, kb}, {ka - 1, kb}, std::max(ka, kb),
                   one_level_slots(ka, kb),
                   [&](const auto& acc, const Frame& fr) { one_level_loops<true>(acc, fr, Na, Nb, n, ka, kb); });
}

// Fb goes into the first one-electron place, just as Fa does for alpha, so the one-level loops
// find their Fock matrix in the same place for either spin.
void dci_sigma_beta_down(double* sigma, const double* C, const double* Fb, const double* V, int32_t Na, int32_t Nb,
                         int32_t n, int32_t ka, int32_t kb) {
  if (!block_exists(Na, Nb, n, ka, kb - 1)) return;
  sigma_call<false>(sigma, C, Fb, nullptr, 1, V, Na, Nb, n, {ka, kb - 1}, {ka, kb}, {ka, kb - 1}, std::max(ka, kb),
                    one_level_slots(ka, kb),
                    [&](const auto& acc, const Frame& fr) { one_level_loops<false>(acc, fr, Na, Nb, n, ka, kb); });
}

void dci_sigma_beta_up(double* sigma, const double* C, const double* Fb, const double* V, int32_t Na, int32_t Nb,
                       int32_t n, int32_t ka, int32_t kb) {
  if (!block_exists(Na, Nb, n, ka, kb - 1)) return;
  sigma_call<true>(sigma, C, Fb, nullptr, 1, V, Na, Nb, n, {ka, kb}, {ka, kb - 1}, {ka, kb - 1}, std::max(ka, kb),
                   one_level_slots(ka, kb),
                   [&](const auto& acc, const Frame& fr) { one_level_loops<false>(acc, fr, Na, Nb, n, ka, kb); });
}

// No Fock matrix is passed: determinants two replacements apart couple through two-electron
// integrals alone.
void dci_sigma_alpha_down2(double* sigma, const double* C, const double* V, int32_t Na, int32_t Nb, int32_t n,
                           int32_t ka, int32_t kb) {
  if (!block_exists(Na, Nb, n, ka - 2, kb)) return;
  sigma_call<false>(
      sigma, C, nullptr, nullptr, 0, V, Na, Nb, n, {ka - 2, kb}, {ka, kb}, {ka - 2, kb}, std::max(ka, kb),
      two_level_slots(ka, kb),
      [&](const auto& acc, const Frame& fr) { two_level_same_spin_loops<true>(acc, fr, Na, Nb, n, ka, kb); });
}

void dci_sigma_alpha_up2(double* sigma, const double* C, const double* V, int32_t Na, int32_t Nb, int32_t n,
                         int32_t ka, int32_t kb) {
  if (!block_exists(Na, Nb, n, ka - 2, kb)) return;
  sigma_call<true>(
      sigma, C, nullptr, nullptr, 0, V, Na, Nb, n, {ka, kb}, {ka - 2, kb}, {ka - 2, kb}, std::max(ka, kb),
      two_level_slots(ka, kb),
      [&](const auto& acc, const Frame& fr) { two_level_same_spin_loops<true>(acc, fr, Na, Nb, n, ka, kb); });
}

// The walked block is (ka, kb - 2), so kb below 2 returns before anything is shared.
void dci_sigma_beta_down2(double* sigma, const double* C, const double* V, int32_t Na, int32_t Nb, int32_t n,
                          int32_t ka, int32_t kb) {
  if (!block_exists(Na, Nb, n, ka, kb - 2)) return;
  sigma_call<false>(
      sigma, C, nullptr, nullptr, 0, V, Na, Nb, n, {ka, kb - 2}, {ka, kb}, {ka, kb - 2}, std::max(ka, kb),
      two_level_slots(ka, kb),
      [&](const auto& acc, const Frame& fr) { two_level_same_spin_loops<false>(acc, fr, Na, Nb, n, ka, kb); });
}

void dci_sigma_beta_up2(double* sigma, const double* C, const double* V, int32_t Na, int32_t Nb, int32_t n,
                        int32_t ka, int32_t kb) {
  if (!block_exists(Na, Nb, n, ka, kb - 2)) return;
  sigma_call<true>(
      sigma, C, nullptr, nullptr, 0, V, Na, Nb, n, {ka, kb}, {ka, kb - 2}, {ka, kb - 2}, std::max(ka, kb),
      two_level_slots(ka, kb),
      [&](const auto& acc, const Frame& fr) { two_level_same_spin_loops<false>(acc, fr, Na, Nb, n, ka, kb); });
}

// Removes one alpha and one beta excitation together: C block (1, 1) adds into sigma block (0, 0).
// With either spin at level 0 the kernel returns.
void dci_sigma_both_down(double* sigma, const double* C, const double* V, int32_t Na, int32_t Nb, int32_t n,
                         int32_t ka, int32_t kb) {
  if (!block_exists(Na, Nb, n, ka - 1, kb - 1)) return;
  sigma_call<false>(sigma, C, nullptr, nullptr, 0, V, Na, Nb, n, {ka - 1, kb - 1}, {ka, kb}, {ka - 1, kb - 1},
                    std::max(ka, kb), two_level_slots(ka, kb),
                    [&](const auto& acc, const Frame& fr) { two_level_both_loops(acc, fr, Na, Nb, n, ka, kb); });
}

// The reverse coupling: C block (ka - 1, kb - 1), which is also the walked block, adds into sigma
// block (ka, kb).
void dci_sigma_both_up(double* sigma, const double* C, const double* V, int32_t Na, int32_t Nb, int32_t n,
                       int32_t ka, int32_t kb) {
  if (!block_exists(Na, Nb, n, ka - 1, kb - 1)) return;
  sigma_call<true>(sigma, C, nullptr, nullptr, 0, V, Na, Nb, n, {ka, kb}, {ka - 1, kb - 1}, {ka - 1, kb - 1},
                   std::max(ka, kb), two_level_slots(ka, kb),
                   [&](const auto& acc, const Frame& fr) { two_level_both_loops(acc, fr, Na, Nb, n, ka, kb); });
}

}  // namespace kelvane
