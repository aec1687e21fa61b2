// Overlap terms bilinear in two singles-and-doubles vectors, three flavours.
// Written by hand: every term is one of a few contractions over strided
// four-index views (a view with two indices swapped reads the partner
// element), and the intermediates are occupied-occupied, virtual-occupied and
// virtual-virtual matrices, so every step stays at the fifth power.
#include "generated/term_kernels/bilinear_kernels.h"

#include <algorithm>

#include "generated/term_kernels/bilinear_support.h"
#include "runtime/runtime.h"

namespace kelvane {

using namespace bilinear_detail;

// Room for one occupied-occupied, one virtual-occupied and one virtual-virtual matrix: No = 2 and
// Nv = 3 give 4 + 6 + 9 = 19 doubles. The extents are widened first so that the products are
// formed in 64 bits.
int64_t gk_ci_r12_bilinear_scratch(int32_t No, int32_t Nv) {
  const int64_t no = No, nv = Nv;
  return no * no + no * nv + nv * nv;
}

// The same three matrices once per spin; the mixed-spin doubles are contracted into these six and
// need no block of their own.
int64_t gk_u_ci_r12_bilinear_scratch(int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t oa = Noa, ob = Nob, va = Nva, vb = Nvb;
  return oa * oa + ob * ob + oa * va + ob * vb + va * va + vb * vb;
}

namespace {

// The spin-orbital and the closed-shell flavour share their steps; the
// closed-shell one reads X~2 = 2 X2 - X2(b,a,i,j) and T~2 likewise where its
// formulas have them, and doubles the traces.
void overlap_one_species(double* R1, double* R2, const double* X1, const double* X2, const double* T1,
                         const double* T2, int32_t No, int32_t Nv, bool closed) {
  const int64_t no = No, nv = Nv, count = gk_ci_r12_bilinear_scratch(No, Nv);
  // The three matrices lie back to back in this block, so the offsets below must add up to count.
  // The single release at the end relies on there being no return in between.
  double* block = static_cast<double*>(mem_hook(nullptr, 8 * count, 1));
  double* oo = block;
  double* vo = oo + no * no;
  double* vv = vo + no * nv;
  const V4 x2 = doubles_view(X2, nv, nv, no), t2 = doubles_view(T2, nv, nv, no);
  const double w = closed ? 2.0 : 1.0;  // weight of the direct term; the swapped one has 1 - w
  if (R1 != nullptr) {
    std::fill(block, block + count, 0.0);
    // In the closed-shell case the direct weight 4 and the swapped weight -2 make oo and vv twice
    // the X~2 T2 sums. The fixed 1/2 in singles_base brings that back to 1, and its 1/4 meets w =
    // 2 and the same 2 in the trace term, again giving 1.
    add_oo(oo, w * w, x2, t2, nv, nv, no, no);
    add_vv(vv, w * w, x2, t2, nv, nv, no, no);
    add_vo(vo, w, T1, x2, nv, nv, no, no);
    if (closed) {
      add_oo(oo, -w, swap01(x2), t2, nv, nv, no, no);
      add_vv(vv, -w, swap01(x2), t2, nv, nv, no, no);
      add_vo(vo, -1.0, T1, swap01(x2), nv, nv, no, no);
    }
    // The trace of oo would serve equally, up to rounding, since both are the full contraction of
    // X2 with T2.
    singles_base(R1, T1, w * trace(vv, nv), oo, vv, nv, no);
    singles_pvo(R1, w, vo, t2, nv, nv, no, no);
    if (closed) singles_pvo(R1, -1.0, vo, swap01(t2), nv, nv, no, no);
  }
  if (R2 != nullptr) {
    // The matrices get new contents from here on, and the helpers only add, so what the singles
    // part left must be cleared.
    std::fill(block, block + count, 0.0);
    add_vo(vo, w, X1, t2, nv, nv, no, no);
    if (closed) add_vo(vo, -1.0, X1, swap01(t2), nv, nv, no, no);
    singles_oo(oo, X1, T1, nv, no);
    singles_vv(vv, X1, T1, nv, no);
    const Side side{vo, T1, oo, vv, nv, no};
    // Only the spin-orbital doubles take the exchange terms. R2 must not overlap T2, because each
    // element reads other T2 elements after earlier R2 elements have been written.
    doubles_update(R2, T2, w * trace(oo, no), side, side, !closed);
  }
  mem_hook(block, 0, -1);
}

}  // namespace

void gk_s_ci_r12_bilinear(double* R1, double* R2, const double* X1, const double* X2, const double* T1,
                          const double* T2, int32_t No, int32_t Nv) {
  overlap_one_species(R1, R2, X1, X2, T1, T2, No, Nv, false);
}

void gk_r_ci_r12_bilinear(double* R1, double* R2, const double* X1, const double* X2, const double* T1,
                          const double* T2, int32_t No, int32_t Nv) {
  overlap_one_species(R1, R2, X1, X2, T1, T2, No, Nv, true);
}

void gk_u_ci_r12_bilinear(double* R1a, double* R1b, double* R2aa, double* R2bb, double* R2ab, const double* X1a,
                          const double* X1b, const double* X2aa, const double* X2bb, const double* X2ab,
                          const double* T1a, const double* T1b, const double* T2aa, const double* T2bb,
                          const double* T2ab, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t oa = Noa, ob = Nob, va = Nva, vb = Nvb;
  const int64_t count = gk_u_ci_r12_bilinear_scratch(Noa, Nob, Nva, Nvb);
  double* block = static_cast<double*>(mem_hook(nullptr, 8 * count, 1));
  double* ooa = block;
  double* oob = ooa + oa * oa;
  double* voa = oob + ob * ob;
  double* vob = voa + oa * va;
  double* vva = vob + ob * vb;
  double* vvb = vva + va * va;
  const V4 xaa = doubles_view(X2aa, va, va, oa), taa = doubles_view(T2aa, va, va, oa);
  const V4 xbb = doubles_view(X2bb, vb, vb, ob), tbb = doubles_view(T2bb, vb, vb, ob);
  const V4 xab = doubles_view(X2ab, va, vb, oa), tab = doubles_view(T2ab, va, vb, oa);
  if (R1a != nullptr) {
    std::fill(block, block + count, 0.0);
    add_oo(ooa, 1.0, xaa, taa, va, va, oa, oa);
    // The other electron of a mixed pair can stand in either position of the spin-orbital sum,
    // with equal products, hence the weight 2; the same-spin arrays already hold both orders.
    add_oo(ooa, 2.0, xab, tab, va, vb, oa, ob);
    add_oo(oob, 1.0, xbb, tbb, vb, vb, ob, ob);
    // Swapping the occupied strides puts the beta index third, where add_oo expects the index it
    // keeps, so the last two extents become ob, oa.
    add_oo(oob, 2.0, swap23(xab), swap23(tab), va, vb, ob, oa);
    add_vv(vva, 1.0, xaa, taa, va, va, oa, oa);
    add_vv(vva, 2.0, xab, tab, va, vb, oa, ob);
    add_vv(vvb, 1.0, swap01(xbb), swap01(tbb), vb, vb, ob, ob);
    add_vv(vvb, 2.0, swap01(xab), swap01(tab), vb, va, oa, ob);
    add_vo(voa, 1.0, T1a, xaa, va, va, oa, oa);
    add_vo(voa, 1.0, T1b, xab, va, vb, oa, ob);
    add_vo(vob, 1.0, T1b, xbb, vb, vb, ob, ob);
    // Both swaps together exchange the electrons: element (e,f,m,n) of this view reads
    // X2ab(f,e,n,m). With va = 2, vb = 3, oa = 2 the strides 1, 2, 6, 12 become 2, 1, 12, 6.
    add_vo(vob, 1.0, T1a, swap23(swap01(xab)), vb, va, ob, oa);
    const double s = trace(vva, va) + trace(vvb, vb);
    singles_base(R1a, T1a, s, ooa, vva, va, oa);
    singles_pvo(R1a, 1.0, voa, taa, va, va, oa, oa);
    singles_pvo(R1a, 1.0, vob, tab, va, vb, oa, ob);
    singles_base(R1b, T1b, s, oob, vvb, vb, ob);
    singles_pvo(R1b, 1.0, vob, tbb, vb, vb, ob, ob);
    singles_pvo(R1b, 1.0, voa, swap23(swap01(tab)), vb, va, ob, oa);
  }
  // R2bb and R2ab have no null test of their own, so they must be given whenever R2aa is.
  if (R2aa != nullptr) {
    std::fill(block, block + count, 0.0);
    add_vo(voa, 1.0, X1a, taa, va, va, oa, oa);
    add_vo(voa, 1.0, X1b, tab, va, vb, oa, ob);
    add_vo(vob, 1.0, X1b, tbb, vb, vb, ob, ob);
    add_vo(vob, 1.0, X1a, swap23(swap01(tab)), vb, va, ob, oa);
    singles_oo(ooa, X1a, T1a, va, oa);
    singles_oo(oob, X1b, T1b, vb, ob);
    singles_vv(vva, X1a, T1a, va, oa);
    singles_vv(vvb, X1b, T1b, vb, ob);
    const double q = trace(ooa, oa) + trace(oob, ob);
    const Side alpha{voa, T1a, ooa, vva, va, oa}, beta{vob, T1b, oob, vvb, vb, ob};
    doubles_update(R2aa, T2aa, q, alpha, alpha, true);
    doubles_update(R2bb, T2bb, q, beta, beta, true);
    // Alpha has to be side A, as a and i are the alpha indices of R2ab.
    doubles_update(R2ab, T2ab, q, alpha, beta, false);
  }
  mem_hook(block, 0, -1);
}

}  // namespace kelvane
