// One-centre two-electron tensors: angular blocks per shell quadruple
// (sextuple) inserted into the packed layouts.
#include "qmmodel/onecentre_eri.h"

#include "nddo/four_l_tensors.h"
#include "qmmodel/packed_tensor.h"
#include "runtime/runtime.h"

namespace kelvane {

int32_t qm_build_onecentre_eri_tensor(double* tensor, const double* params, int32_t l1max, int32_t l2max,
                                      int32_t l3max, int32_t l4max, int32_t first_pair, int32_t second_pair,
                                      int32_t no_exchange) {
  // A negative limit returns before anything is allocated or written.
  if (l1max < 0 || l2max < 0 || l3max < 0 || l4max < 0) return 0;
  const int32_t s1 = (l1max + 1) * (l1max + 1), s2 = (l2max + 1) * (l2max + 1);
  // The scratch block has room for 7 = 2 * 3 + 1 functions per index, so the limits must not
  // exceed 3.
  double* block = mem_take<double>(7 * 7 * 7 * 7);
  const double* p = params;
  for (int32_t l4 = 0; l4 <= l4max; ++l4)
    for (int32_t l3 = 0; l3 <= (second_pair ? l3max : l4); ++l3)
      for (int32_t l2 = 0; l2 <= (no_exchange ? l2max : l4); ++l2)
        for (int32_t l1 = 0; l1 <= (first_pair ? l1max : l2); ++l1) {
          // With l2 == l4, a larger l1 would repeat a block with its two pairs exchanged: (1 1|0
          // 1) is already covered by (0 1|1 1). As l1 ascends, the rest of the loop can be
          // skipped.
          if (!no_exchange && l2 == l4 && l1 > l3) break;
          // The block routine's return value moves the read position, so the loop order fixes
          // which parameters belong to which block.
          p += nddo_four_l_block(block, p, l1, l2, l3, l4);
          // The shells below l hold l * l functions, so l = 2 starts at 4 and its five functions
          // end at 8.
          const int32_t o1 = l1 * l1, o2 = l2 * l2, o3 = l3 * l3, o4 = l4 * l4;
          const int32_t n1 = 2 * l1 + 1, n2 = 2 * l2 + 1, n3 = 2 * l3 + 1, n4 = 2 * l4 + 1;
          // Only first_pair and no_exchange choose the layout; second_pair merely widens the range
          // of l3.
          if (!first_pair && !no_exchange)
            qm_copy_packed_pairpair_sym(tensor, block, o1, o2, o3, o4, n1, n2, n3, n4, 0);
          else if (first_pair && !no_exchange)
            qm_copy_packed_pair_interleaved(tensor, block, s1, 1, o1, o2, o3, o4, n1, n2, n3, n4, 0);
          else if (!first_pair)
            qm_copy_packed_pairpair(tensor, block, s1, 1, o1, o2, o3, o4, n1, n2, n3, n4, 0);
          else
            qm_copy_packed_pair_general(tensor, block, s1, s2, 1, o1, o2, o3, o4, n1, n2, n3, n4, 0);
        }
  mem_release(block);
  return static_cast<int32_t>(p - params);
}

int32_t qm_build_onecentre_three_pair_tensor(double* tensor, const double* params, int32_t l) {
  if (l < 0) return 0;
  const int32_t c = 2 * l + 1;
  // One block size serves all shells, since no index has more than 2 l + 1 functions.
  double* block = mem_take<double>(int64_t{c} * c * c * c * c * c);
  const double* p = params;
  // The bounds keep (l1, l2) <= (l3, l4) <= (l5, l6), compared by the larger shell first, so each
  // unordered triple of shell pairs comes once. For l = 1 the three pairs give 10 blocks.
  for (int32_t l6 = 0; l6 <= l; ++l6)
    for (int32_t l5 = 0; l5 <= l6; ++l5)
      for (int32_t l4 = 0; l4 <= l6; ++l4)
        for (int32_t l3 = 0; l3 <= (l4 == l6 ? l5 : l4); ++l3)
          for (int32_t l2 = 0; l2 <= l4; ++l2)
            for (int32_t l1 = 0; l1 <= (l2 == l4 ? l3 : l2); ++l1) {
              p += nddo_six_l_coupled_block(block, p, l1, l2, l3, l4, l5, l6);
              qm_copy_packed_pair_triple(tensor, block, l1 * l1, l2 * l2, l3 * l3, l4 * l4, l5 * l5, l6 * l6,
                                         2 * l1 + 1, 2 * l2 + 1, 2 * l3 + 1, 2 * l4 + 1, 2 * l5 + 1, 2 * l6 + 1, 0);
            }
  mem_release(block);
  return static_cast<int32_t>(p - params);
}

}  // namespace kelvane
