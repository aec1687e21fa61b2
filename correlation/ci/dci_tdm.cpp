// The eight transition-density kernels of the determinant CI: the raw
// normal-ordered one- and two-particle densities of one bra block and one
// ket block, added where the twin sigma kernel reads its integrals.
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

// Excitation levels of one block: a alpha and b beta excitations from the reference. A ket block
// (ka, kb) and the bra block it couples to are each named by one such pair.
struct Levels {
  int32_t a, b;
};

// One call: arguments bra, ket, nD one-particle arrays, D2; the ket and then
// the bra are broadcast. kDoubled: the weight 2 bra ket of the one- and
// two-level classes.
template <bool kDoubled, class Loops>
void tdm_call(const double* bra, const double* ket, double* D0, double* D1, int32_t nD, double* D2, int32_t Na,
              int32_t Nb, int32_t n, Levels b, Levels k, int32_t R, int32_t slots, Loops&& loops) {
  Frame fr(Na, Nb, n, R, slots);
  const Table T = fr.table();
  // At most five entries: bra, ket, up to two one-particle arrays and D2. D2 goes in last, so its
  // index moves with nD (2 when nD is 0, 4 when nD is 2), and it is found again as a[count - 1].
  FrameArray a[5];
  int32_t count = 0;
  // The const_cast only fits the entry type, since TdmTerms takes both vectors as pointers to
  // const and the loops write to the density arrays alone.
  a[count++] = {const_cast<double*>(bra), block_size(T, Na, Nb, n, b.a, b.b), false};
  a[count++] = {const_cast<double*>(ket), block_size(T, Na, Nb, n, k.a, k.b), false};
  if (nD > 0) a[count++] = {D0, one_electron_size(n), true};
  if (nD > 1) a[count++] = {D1, one_electron_size(n), true};
  a[count++] = {D2, two_electron_size(n), true};
  // These are indices into a, so the ket must stay entry 1 and the bra entry 0.
  const int32_t order[2] = {1, 0};
  fr.share(a, count, order, 2);
  // Particle pairs per hole pair, the stride of run_dot. With n = 6, Na = Nb = 3 and ket levels
  // (2, 1) this is 3 * 3 = 9. It uses the ket's levels, which fit the bra as well only when both
  // have the same levels, as in the same-block class.
  const int64_t NP = int64_t{T.count(n - Na, k.a)} * T.count(n - Nb, k.b);
  // The pointers come from a after the share, not from the arguments. D2 sits at index 2 of the
  // term arrays whatever nD is, and an absent one-particle array is null, so loops of a class with
  // nD = 0 must not touch arrays 0 and 1.
  loops(TdmTerms<kDoubled>{a[0].data, a[1].data,
                           {nD > 0 ? a[2].data : nullptr, nD > 1 ? a[3].data : nullptr, a[count - 1].data}, NP},
        fr);
  fr.finish();
}

}  // namespace

void dci_tdm_same_block(const double* bra, const double* ket, double* Da, double* Db, double* D2, int32_t Na,
                        int32_t Nb, int32_t n, int32_t ka, int32_t kb) {
  if (!block_exists(Na, Nb, n, ka, kb)) return;
  tdm_call<false>(bra, ket, Da, Db, 2, D2, Na, Nb, n, {ka, kb}, {ka, kb}, std::max(ka, kb), same_block_slots(ka, kb),
                  [&](const auto& acc, const Frame& fr) {
                    same_block_loops(acc, fr, carve_same_block(fr.sets(), ka, kb), Na, Nb, n, ka, kb);
                  });
}

void dci_tdm_shift_down(const double* bra, const double* ket, double* D2, int32_t Na, int32_t Nb, int32_t n,
                        int32_t ka, int32_t kb) {
  // The bra is (ka + 1, kb - 1), so kb = 0 would give it a negative beta level.
  if (!block_exists(Na, Nb, n, ka, kb) || kb < 1) return;
  // The total level stays the same while each spin changes by one, which takes a two-particle
  // operator, hence D2 alone. R covers the highest level of either block: ket (2, 1) has bra (3,
  // 0) and R = 3.
  tdm_call<false>(bra, ket, nullptr, nullptr, 0, D2, Na, Nb, n, {ka + 1, kb - 1}, {ka, kb}, std::max(ka + 1, kb),
                  shift_down_slots(ka, kb),
                  [&](const auto& acc, const Frame& fr) { shift_down_loops(acc, fr, Na, Nb, n, ka, kb); });
}

// The reverse direction of the down shift: ket (2, 1) gives bra (1, 2) here, while ket (1, 2)
// gives bra (2, 1) there. Each direction has its own kernel, so neither doubles its weight.
void dci_tdm_shift_up(const double* bra, const double* ket, double* D2, int32_t Na, int32_t Nb, int32_t n,
                      int32_t ka, int32_t kb) {
  if (!block_exists(Na, Nb, n, ka, kb) || ka < 1) return;
  tdm_call<false>(bra, ket, nullptr, nullptr, 0, D2, Na, Nb, n, {ka - 1, kb + 1}, {ka, kb}, std::max(ka, kb + 1),
                  shift_up_slots(ka, kb),
                  [&](const auto& acc, const Frame& fr) { shift_up_loops(acc, fr, Na, Nb, n, ka, kb); });
}

void dci_tdm_alpha_down(const double* bra, const double* ket, double* Da, double* D2, int32_t Na, int32_t Nb,
                        int32_t n, int32_t ka, int32_t kb) {
  if (!block_exists(Na, Nb, n, ka - 1, kb)) return;
  // The bra lies below the ket, so the ket's levels already bound R. With bra 0.5, ket 0.2 and
  // phase -1 the doubled weight is (0.5 + 0.5) * 0.2 = 0.2, and the element receives -0.2.
  tdm_call<true>(bra, ket, Da, nullptr, 1, D2, Na, Nb, n, {ka - 1, kb}, {ka, kb}, std::max(ka, kb),
                 one_level_slots(ka, kb),
                 [&](const auto& acc, const Frame& fr) { one_level_loops<true>(acc, fr, Na, Nb, n, ka, kb); });
}

void dci_tdm_beta_down(const double* bra, const double* ket, double* Db, double* D2, int32_t Na, int32_t Nb,
                       int32_t n, int32_t ka, int32_t kb) {
  if (!block_exists(Na, Nb, n, ka, kb - 1)) return;
  // Db is passed as the first and only one-particle array, so the loops reach it as array 0, the
  // index Da has in the alpha kernel.
  tdm_call<true>(bra, ket, Db, nullptr, 1, D2, Na, Nb, n, {ka, kb - 1}, {ka, kb}, std::max(ka, kb),
                 one_level_slots(ka, kb),
                 [&](const auto& acc, const Frame& fr) { one_level_loops<false>(acc, fr, Na, Nb, n, ka, kb); });
}

void dci_tdm_alpha_down2(const double* bra, const double* ket, double* D2, int32_t Na, int32_t Nb, int32_t n,
                         int32_t ka, int32_t kb) {
  if (!block_exists(Na, Nb, n, ka - 2, kb)) return;
  // Levels two apart are not connected by a one-particle operator, so no Da is taken.
  tdm_call<true>(
      bra, ket, nullptr, nullptr, 0, D2, Na, Nb, n, {ka - 2, kb}, {ka, kb}, std::max(ka, kb), two_level_slots(ka, kb),
      [&](const auto& acc, const Frame& fr) { two_level_same_spin_loops<true>(acc, fr, Na, Nb, n, ka, kb); });
}

void dci_tdm_both_down(const double* bra, const double* ket, double* D2, int32_t Na, int32_t Nb, int32_t n,
                       int32_t ka, int32_t kb) {
  if (!block_exists(Na, Nb, n, ka - 1, kb - 1)) return;
  tdm_call<true>(bra, ket, nullptr, nullptr, 0, D2, Na, Nb, n, {ka - 1, kb - 1}, {ka, kb}, std::max(ka, kb),
                 two_level_slots(ka, kb),
                 [&](const auto& acc, const Frame& fr) { two_level_both_loops(acc, fr, Na, Nb, n, ka, kb); });
}

void dci_tdm_beta_down2(const double* bra, const double* ket, double* D2, int32_t Na, int32_t Nb, int32_t n,
                        int32_t ka, int32_t kb) {
  if (!block_exists(Na, Nb, n, ka, kb - 2)) return;
  tdm_call<true>(
      bra, ket, nullptr, nullptr, 0, D2, Na, Nb, n, {ka, kb - 2}, {ka, kb}, std::max(ka, kb), two_level_slots(ka, kb),
      [&](const auto& acc, const Frame& fr) { two_level_same_spin_loops<false>(acc, fr, Na, Nb, n, ka, kb); });
}

}  // namespace kelvane
