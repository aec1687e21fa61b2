// The DIIS amplitude iteration of the closed-shell methods CID, CCD, CISD
// and CCSD over the residual builders.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "correlation/amplitudes/amplitudes.h"
#include "correlation/amplitudes/stage_timer.h"
#include "correlation/residuals/residuals.h"
#include "correlation/solvers.h"
#include "correlation/tensor/algebra.h"
#include "correlation/tensor/frame.h"
#include "correlation/tensor/printing.h"
#include "correlation/tensor/records.h"
#include "linalg/diis.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int32_t kMaxDepth = 8;
// The history of the quick scheme where the stores have room for it.
constexpr int32_t kQuickDepth = 16;

// The scheme of the CCSD amplitude and E1(CCSD) response iterations: 0 by
// the kernel setting, 1 the reference scheme, 2 the quick one.
int32_t g_ccsd_scheme = 0;
bool quick_ccsd_scheme() { return g_ccsd_scheme == 2 || (g_ccsd_scheme == 0 && !rt_reference_kernels()); }

const char* method_name(ClosedAmplitudeMethod m) {
  switch (m) {
    case ClosedAmplitudeMethod::kCid: return "CID";
    case ClosedAmplitudeMethod::kCcd: return "CCD";
    case ClosedAmplitudeMethod::kCisd: return "CISD";
    case ClosedAmplitudeMethod::kCc2: return "CC2";
    default: return "CCSD";
  }
  return "";
}

// The timing section of the method's amplitude iterations.
const char* iterations_label(ClosedAmplitudeMethod m) {
  switch (m) {
    case ClosedAmplitudeMethod::kCid: return "CID iterations";
    case ClosedAmplitudeMethod::kCcd: return "CCD iterations";
    case ClosedAmplitudeMethod::kCisd: return "CISD iterations";
    case ClosedAmplitudeMethod::kCc2: return "CC2 iterations";
    default: return "CCSD iterations";
  }
}

bool has_singles(ClosedAmplitudeMethod m) {
  return m != ClosedAmplitudeMethod::kCid && m != ClosedAmplitudeMethod::kCcd;
}

// The residual of the current amplitudes into "ci.Gvo" / "ci.Gvvoo".
// CC2's builder also gives the energy of the amplitudes (master).
// `ring` names CCSD's record for a dressed ring intermediate (null: none).
void build_residual(ClosedAmplitudeMethod m, const char* vvvv, const char* list, const char* C, int32_t N,
                    int32_t Nc, int32_t ao_ladder, int32_t No, int32_t Nv, double* energy, const char* ring) {
  if (m == ClosedAmplitudeMethod::kCc2) {
    cc_residual_cc2("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo", "ci.Tvo",
                    "ci.Tvvoo", "ci.Gvo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qvo", "ci.Avvoo", energy, No, Nv);
    return;
  }
  const char* ladder = ao_ladder != 0 ? nullptr : vvvv;
  switch (m) {
    case ClosedAmplitudeMethod::kCid:
      cc_residual_cid("ci.eo", "ci.ev", "ci.Roooo", "ci.Rvvoo", "ci.Rvovo", ladder, "ci.Tvvoo", "ci.Gvvoo", No, Nv);
      break;
    case ClosedAmplitudeMethod::kCcd:
      cc_residual_ccd("ci.eo", "ci.ev", "ci.Roooo", "ci.Rvvoo", "ci.Rvovo", ladder, "ci.Tvvoo", "ci.Gvvoo", "ci.Qoo",
                      "ci.Qvv", "ci.Qoooo", "ci.Qvvoo", No, Nv, 0);
      break;
    case ClosedAmplitudeMethod::kCisd:
      cc_residual_cisd("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo", ladder,
                       "ci.Tvo", "ci.Tvvoo", "ci.Gvo", "ci.Gvvoo", 1.0, No, Nv);
      break;
    default:
      cc_residual_ccsd("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo", ladder,
                       "ci.Tvo", "ci.Tvvoo", "ci.Gvo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qvo", "ci.Qoooo",
                       "ci.Qvooo", "ci.Qvvoo", "ci.Avvoo", No, Nv, ring);
      break;
  }
  if (ao_ladder != 0) cc_ladder_ao_direct(list, C, "ci.Tnnoo", "ci.Gnnoo", "ci.Tvvoo", "ci.Gvvoo", N, Nc, No, Nv);
}

// Closed-shell scalar products, the result on the master.
double dot_singles(const char* X, const char* Y, int32_t No, int32_t Nv) {
  double v = 0.0;
  ten_dot_replicated_slots(X, Y, &v, 0, 0, 1, Nv, No);
  return v;
}
double dot_doubles(const char* X, const char* Y, int32_t No, int32_t Nv) {
  double v = 0.0;
  ten_dot_vvoo_slots(X, Y, &v, 0, 0, 1, No, Nv);
  return v;
}

void print_header(ClosedAmplitudeMethod m, int32_t No, int32_t Nv) {
  if (!run_state.master) return;
  // The counts are 64-bit: No Nv beyond 46340 overflows a 32-bit product.
  const long long vo = static_cast<long long>(No) * Nv, vvoo = vo * vo;
  if (has_singles(m))
    std::printf("\n\n %s:\n No=%2d, Nv=%3d, Nvo=%5lld, Nvvoo=%9lld\n", method_name(m), No, Nv, vo, vvoo);
  else
    std::printf("\n\n %s:\n No=%2d, Nv=%3d, Nvvoo=%9lld\n", method_name(m), No, Nv, vvoo);
  std::fflush(stdout);
}

// The DIIS state of one call: history records of `depth` slots, the
// current slot, the filled count and the packed overlap matrix (master).
// With `preconditioned` set the history holds the steps -G / D in place of
// the residuals G: the overlaps are those of the steps, and the
// extrapolated step is added as it is; their weights then come from the
// overlaps scaled to unit diagonal.
struct DiisState {
  int32_t depth = 0, slot = 0, filled = 0;
  bool preconditioned = false;
  double B[kQuickDepth * (kQuickDepth + 1) / 2] = {};
  double row[kQuickDepth] = {}, row1[kQuickDepth] = {};
};

// The amplitude records an iteration steps: T ("ci.Tvo", "ci.Tvvoo") for
// the amplitude equations, Z ("ci.Zvo", "ci.Zvvoo") for the response.
struct StepRecords {
  const char* x1;
  const char* x2;
};
constexpr StepRecords kAmplitudes = {"ci.Tvo", "ci.Tvvoo"};
constexpr StepRecords kResponse = {"ci.Zvo", "ci.Zvvoo"};

// Stores (X, G) in the current slot, adds the new overlap row, and
// replaces (X, G) by the extrapolated pair.
void diis_step(DiisState& d, const StepRecords& x, bool singles, int32_t No, int32_t Nv) {
  const double one = 1.0;
  const int32_t s = d.slot;
  if (d.preconditioned) {
    if (singles) ten_apply_denominator_vo("ci.Gvo", "ci.Gvo", "ci.eo", "ci.ev", 0.0, -1.0, No, Nv, -1);
    ten_apply_denominator_vvoo("ci.Gvvoo", "ci.Gvvoo", "ci.eo", "ci.ev", 0.0, -1.0, No, Nv, -1);
  }
  if (singles) {
    ten_combine_replicated_slots("ci.T1K", x.x1, &one, 0.0, s, 0, 1, Nv, No);
    ten_combine_replicated_slots("ci.G1K", "ci.Gvo", &one, 0.0, s, 0, 1, Nv, No);
  }
  ten_combine_vvoo_slots("ci.T2K", x.x2, &one, 0.0, s, 0, 1, No, Nv, 0);
  ten_combine_vvoo_slots("ci.G2K", "ci.Gvvoo", &one, 0.0, s, 0, 1, No, Nv, 0);
  d.filled = d.filled + 1 < d.depth ? d.filled + 1 : d.depth;
  const int32_t n = d.filled;
  ten_dot_vvoo_slots("ci.G2K", "ci.G2K", d.row, 0, s, n, No, Nv);
  if (singles) ten_dot_replicated_slots("ci.G1K", "ci.G1K", d.row1, 0, s, n, Nv, No);
  if (run_state.master) {
    for (int32_t l = 0; l < n; ++l) {
      const double v = d.row[l] + (singles ? d.row1[l] : 0.0);
      const int32_t i = l > s ? l : s, j = l > s ? s : l;
      d.B[i * (i + 1) / 2 + j] = v;
    }
    (d.preconditioned ? la_diis_coefficients_scaled : la_diis_coefficients)(d.B, d.row, n);
    la_print_diis_coefficients(d.row, s, n);
  }
  if (singles) {
    ten_combine_replicated_slots(x.x1, "ci.T1K", d.row, 0.0, 0, 0, n, Nv, No);
    ten_combine_replicated_slots("ci.Gvo", "ci.G1K", d.row, 0.0, 0, 0, n, Nv, No);
  }
  ten_combine_vvoo_slots(x.x2, "ci.T2K", d.row, 0.0, 0, 0, n, No, Nv, 0);
  ten_combine_vvoo_slots("ci.Gvvoo", "ci.G2K", d.row, 0.0, 0, 0, n, No, Nv, 0);
  d.slot = s + 1 == d.depth ? 0 : s + 1;
}

// The denominator step X := X - G / D of singles (when present) and doubles
// (X := X + G when G holds the extrapolated step).
void denominator_step(const DiisState& d, const StepRecords& x, bool singles, int32_t No, int32_t Nv) {
  if (d.preconditioned) {
    const double one = 1.0;
    if (singles) ten_combine_replicated_slots(x.x1, "ci.Gvo", &one, 1.0, 0, 0, 1, Nv, No);
    ten_combine_vvoo_slots(x.x2, "ci.Gvvoo", &one, 1.0, 0, 0, 1, No, Nv, 0);
    return;
  }
  if (singles) ten_apply_denominator_vo(x.x1, "ci.Gvo", "ci.eo", "ci.ev", 1.0, -1.0, No, Nv, -1);
  ten_apply_denominator_vvoo(x.x2, "ci.Gvvoo", "ci.eo", "ci.ev", 1.0, -1.0, No, Nv, -1);
}

// Declares the DIIS history of `depth` slots (singles only when present).
void declare_history(int32_t depth, bool singles, int32_t No, int32_t Nv) {
  if (singles) {
    ten_size_record("ci.T1K", Nv, No, 0, 0, depth);
    ten_size_record("ci.G1K", Nv, No, 0, 0, depth);
  }
  ten_size_record("ci.T2K", Nv, Nv, No, No, depth);
  ten_size_record("ci.G2K", Nv, Nv, No, No, depth);
}

void release_history(bool singles) {
  for (const char* name : {"ci.G2K", "ci.T2K"}) rec_free(name);
  if (singles)
    for (const char* name : {"ci.G1K", "ci.T1K"}) rec_free(name);
}

// The bytes of a record (a, b, c, d) on this node.
int64_t part_bytes(int32_t a, int32_t b, int32_t c, int32_t d) {
  return ten_node_part_bytes(a, b, c, d, 1, run_state.nodes, run_state.node, run_state.master);
}

// Collective: whether every node's store has room for `bytes` of its own
// with a quarter to spare.
bool stores_have_room(int64_t bytes) {
  return tensor::agree_min(rec_free_space() >= bytes + bytes / 4 ? 1 : 0) == 1;
}

// The quick scheme of the CCSD iterations: a deep history over the
// preconditioned steps.  Against the residuals of the reference scheme,
// whose overlaps the large-denominator doubles dominate, the steps weigh
// every element as much as it moves the amplitudes.  Their weights come
// from the overlaps scaled to unit diagonal: the late steps are many orders
// of magnitude smaller than the first ones in a deep history, and a floor
// relative to the largest overlap would drop them.  The history holds 16
// pairs where every node's store has room for them with a quarter to spare,
// else 8 where it has room for those.  A depth the input gives ("$ci
// ndiis=", record "ci_ndiis_set") is kept: the deeper history is the
// default's choice, not the user's.  Collective.
void quicken(DiisState& d, int32_t No, int32_t Nv) {
  const int64_t pair = 2 * (part_bytes(Nv, Nv, No, No) + 8 * int64_t{Nv} * No);
  const bool given = tensor::agree_min(rec_exists("ci_ndiis_set") != 0 ? 0 : 1) == 0;
  for (const int32_t depth : {kQuickDepth, kMaxDepth})
    if (!given && d.depth < depth && stores_have_room((depth - d.depth) * pair)) {
      d.depth = depth;
      break;
    }
  d.preconditioned = true;
}

// The threshold of an iteration: a CCSD energy's quick threshold where the
// quick scheme runs and it is the looser one, else the settings' own.
double quick_threshold(bool quick, const AmplitudeIterationSettings& s) {
  return quick && s.quick_threshold > 0.0 ? std::max(s.threshold, s.quick_threshold) : s.threshold;
}

// Declares the records of the kept response intermediates (`vooo` only
// when it is named) when every node's store has room for them, with a
// quarter to spare; false, and nothing declared, otherwise.
bool keep_response_intermediates(const ResponseKept& kept, int32_t No, int32_t Nv) {
  const char* names[6] = {kept.ring_pair, kept.ring, kept.oo, kept.vv, kept.oooo, kept.vooo};
  const int32_t shapes[6][4] = {{Nv, Nv, No, No}, {Nv, Nv, No, No}, {No, No, 0, 0},
                                {Nv, Nv, 0, 0},   {No, No, No, No}, {Nv, No, No, No}};
  const int count = kept.vooo != nullptr ? 6 : 5;
  int64_t bytes = 0;
  for (int r = 0; r < count; ++r) bytes += part_bytes(shapes[r][0], shapes[r][1], shapes[r][2], shapes[r][3]);
  if (!stores_have_room(bytes)) return false;
  for (int r = 0; r < count; ++r) ten_size_record(names[r], shapes[r][0], shapes[r][1], shapes[r][2], shapes[r][3], 1);
  return true;
}

// Sizes the records of the folded CCSD response form and names them in
// `kept` when it can be used and the store has room for them; the record
// that lets each pass's first quadratic block take the singles terms' ring
// intermediate only where one more doubles record fits (null otherwise:
// the block forms its own).
bool fold_response_intermediates(ResponseKept& kept, int32_t No, int32_t Nv) {
  if (!cc_ccsd_response_can_fold(No, Nv)) return false;
  const int64_t vvoo = part_bytes(Nv, Nv, No, No), vv = part_bytes(Nv, Nv, 0, 0);
  // Both asked before anything is sized.
  if (!stores_have_room(2 * vvoo + vv)) return false;
  const bool first = stores_have_room(3 * vvoo + vv);
  // The merged intermediates where T2 and K are pair-symmetric and two more
  // doubles records fit.
  const bool merged = first && ten_pair_asymmetry_vvoo("ci.Tvvoo", No, Nv) <= kPairSymmetric &&
                      ten_pair_asymmetry_vvoo("ci.Rvvoo", No, Nv) <= kPairSymmetric &&
                      stores_have_room(5 * vvoo + vv);
  kept.singles_pair = "ci.Kvvoo3";
  kept.singles = "ci.Kvvoo4";
  kept.singles_vv = "ci.Kvv2";
  kept.pass_first = first ? "ci.Kvvoo5" : nullptr;
  kept.merged_pair = merged ? "ci.Kvvoo7" : nullptr;
  kept.merged = merged ? "ci.Kvvoo8" : nullptr;
  ten_size_record(kept.singles_pair, Nv, Nv, No, No, 1);
  ten_size_record(kept.singles, Nv, Nv, No, No, 1);
  ten_size_record(kept.singles_vv, Nv, Nv, 0, 0, 1);
  if (first) ten_size_record(kept.pass_first, Nv, Nv, No, No, 1);
  if (merged)
    for (const char* r : {kept.merged_pair, kept.merged}) ten_size_record(r, Nv, Nv, No, No, 1);
  return true;
}

void print_summary(ClosedAmplitudeMethod m, const AmplitudeIterationResult& r, double total, int32_t No,
                   int32_t Nv) {
  double eab = 0.0;
  if (m == ClosedAmplitudeMethod::kCcsd) ten_dot_vvoo_slots("ci.Tvvoo", "ci.Rvvoo", &eab, 0, 0, -1, No, Nv);
  if (run_state.master) {
    switch (m) {
      case ClosedAmplitudeMethod::kCid: break;
      case ClosedAmplitudeMethod::kCcd:
        std::printf(" E(CCD) = %17.10lf, E(corr)=%13.10lf\n", total, r.E);
        break;
      case ClosedAmplitudeMethod::kCc2:
      case ClosedAmplitudeMethod::kCisd:
        std::printf(" E(%s) = %17.10lf, E(corr)=%13.10lf\n", method_name(m), total, r.E);
        std::printf(" T1 = %10.7lf, T2 = %10.7lf\n", std::sqrt(r.t1), std::sqrt(r.t2));
        break;
      default:
        std::printf(" E(CCSD) = %17.10lf\n", total);
        std::printf(" E(c)   = %13.10lf\n", r.E);
        std::printf(" E(c)a  = %13.10lf\n", r.e1 / 2);
        std::printf(" E(c)aa = %13.10lf\n", (r.e2 - eab) / 2);
        std::printf(" E(c)ab = %13.10lf\n", eab);
        std::printf(" T1 = %12.10lf, T2 = %12.10lf\n", std::sqrt(r.t1), std::sqrt(r.t2));
        break;
    }
    std::fflush(stdout);
  }
  if (m == ClosedAmplitudeMethod::kCcsd || m == ClosedAmplitudeMethod::kCc2) ten_print_largest_singles("ci.Tvo", 0, No, Nv, 16, 0.1);
  if (m != ClosedAmplitudeMethod::kCid && m != ClosedAmplitudeMethod::kCisd)
    ten_print_largest_doubles("ci.Tvvoo", 0, No, Nv, 32, 0.1);
}

}  // namespace

AmplitudeIterationResult cc_iterate_closed(ClosedAmplitudeMethod method, const char* vvvv, const char* list,
                                           const char* C, int32_t N, int32_t Nc, int32_t ao_ladder,
                                           const AmplitudeIterationSettings& s) {
  // CCSD with triples iterates as CCSD.
  if (method != ClosedAmplitudeMethod::kCid && method != ClosedAmplitudeMethod::kCcd &&
      method != ClosedAmplitudeMethod::kCisd && method != ClosedAmplitudeMethod::kCc2)
    method = ClosedAmplitudeMethod::kCcsd;
  const int32_t No = s.No, Nv = s.Nv;
  const bool singles = has_singles(method);
  if (s.depth < 1 || s.depth > kMaxDepth || s.iterations < 1)
    run_fatal_stop_printf("\n %s: DIIS depth %d (1 to %d) or iteration limit %d (at least 1) out of range\n",
                          method_name(method), s.depth, kMaxDepth, s.iterations);
  StageTimer timer(iterations_label(method));
  print_header(method, No, Nv);

  DiisState d;
  const bool cc2 = method == ClosedAmplitudeMethod::kCc2;
  d.depth = method == ClosedAmplitudeMethod::kCisd || cc2 ? 5 : s.depth;
  const bool quick = method == ClosedAmplitudeMethod::kCcsd && quick_ccsd_scheme();
  if (quick) quicken(d, No, Nv);
  const double threshold = quick_threshold(quick, s);
  declare_history(d.depth, singles, No, Nv);
  // CCSD under the default arithmetic: a record that lets the residual join
  // the rings of its dressed (vv|vo) intermediates to the quadratic block's,
  // where every node's store has room for it with a quarter to spare and
  // its pool for the rings of the singles' product.
  const char* ring = nullptr;
  if (method == ClosedAmplitudeMethod::kCcsd && cc_ccsd_can_join_dressed_rings(No, Nv) &&
      stores_have_room(part_bytes(Nv, Nv, No, No))) {
    ring = "ci.Kvvoo6";
    ten_size_record(ring, Nv, Nv, No, No, 1);
  }

  // First-order amplitudes and their energy.
  if (singles) ten_apply_denominator_vo("ci.Tvo", "ci.Fvo", "ci.eo", "ci.ev", 0.0, -1.0, No, Nv, -1);
  ten_apply_denominator_vvoo("ci.Tvvoo", "ci.Rvvoo", "ci.eo", "ci.ev", 0.0, -1.0, No, Nv, -1);
  {
    const double e2 = (singles ? dot_singles("ci.Tvo", "ci.Fvo", No, Nv) : 0.0) +
                      dot_doubles("ci.Tvvoo", "ci.Rvvoo", No, Nv);
    if (run_state.master) {
      std::printf("     E(2)  =%14.10lf\n", e2);
      std::fflush(stdout);
    }
  }

  AmplitudeIterationResult r;
  for (int32_t k = 0; k < s.iterations; ++k) {
    r.t1 = singles ? dot_singles("ci.Tvo", "ci.Tvo", No, Nv) : 0.0;
    r.e1 = singles ? dot_singles("ci.Tvo", "ci.Fvo", No, Nv) : 0.0;
    r.t2 = dot_doubles("ci.Tvvoo", "ci.Tvvoo", No, Nv);
    r.e2 = dot_doubles("ci.Tvvoo", "ci.Rvvoo", No, Nv);
    double energy = 0.0;
    build_residual(method, vvvv, list, C, N, Nc, ao_ladder, No, Nv, &energy, ring);
    if (cc2) {
      r.E = energy;
    } else {
      const double g1 = singles ? dot_singles("ci.Tvo", "ci.Gvo", No, Nv) : 0.0;
      const double g2 = dot_doubles("ci.Tvvoo", "ci.Gvvoo", No, Nv);
      r.E = (r.e1 + r.e2 + g1 + g2) / (1.0 + r.t1 + r.t2);
      const double shift = -r.E;
      if (singles) ten_combine_replicated_slots("ci.Gvo", "ci.Tvo", &shift, 1.0, 0, 0, 1, Nv, No);
      ten_combine_vvoo_slots("ci.Gvvoo", "ci.Tvvoo", &shift, 1.0, 0, 0, 1, No, Nv, 0);
    }
    const double g = (singles ? dot_singles("ci.Gvo", "ci.Gvo", No, Nv) : 0.0) +
                     dot_doubles("ci.Gvvoo", "ci.Gvvoo", No, Nv);
    r.passes = k + 1;
    // 0: go on, 1: converged, 2: the norm is not a number or infinite.
    int32_t state = 0;
    if (run_state.master) {
      r.norm = std::sqrt(g);
      std::printf(" it.%3d: E =%14.10lf, T =%12.8lf, G =%12.10lf\n", k, r.E, std::sqrt(r.t1 + r.t2), r.norm);
      std::fflush(stdout);
      state = cc_pass_state(r.norm, r.E, threshold);
    }
    state = cc_share_pass_verdict(state, method_name(method), "amplitude", k);
    if (state == 1) {
      r.converged = true;
      break;
    }
    if (k == s.iterations - 1) break;
    diis_step(d, kAmplitudes, singles, No, Nv);
    denominator_step(d, kAmplitudes, singles, No, Nv);
  }
  msg_transfer(&r.E, 1, 2, 0, 'b');
  if (ring != nullptr) rec_free(ring);
  release_history(singles);
  corr_stop_unless_converged(r.converged, method_name(method), r.passes, r.norm, threshold);

  r.total = s.reference + r.E;
  print_summary(method, r, r.total, No, Nv);
  return r;
}

void cc_iterate_closed_response(int32_t singles_flag, const char* vvvv, const char* list, const char* C, int32_t N,
                                int32_t Nc, int32_t ao_ladder, const char* Y1, const char* Y2, int32_t start,
                                const AmplitudeIterationSettings& s) {
  const int32_t No = s.No, Nv = s.Nv;
  const bool singles = singles_flag != 0;
  const char* name = singles ? "E1(CCSD)" : "E1(CCD)";
  if (s.depth < 1 || s.depth > kMaxDepth || s.iterations < 1)
    run_fatal_stop_printf("\n %s: DIIS depth %d (1 to %d) or iteration limit %d (at least 1) out of range\n", name,
                          s.depth, kMaxDepth, s.iterations);
  StageTimer timer(singles ? "E1(CCSD) response" : "E1(CCD) response");
  if (run_state.master) {
    const long long vo = static_cast<long long>(No) * Nv, vvoo = vo * vo;
    if (singles)
      std::printf("\n\n %s:\n No=%2d, Nv=%3d, Nvo=%5lld, Nvvoo=%9lld\n", name, No, Nv, vo, vvoo);
    else
      std::printf("\n\n %s:\n No=%2d, Nv=%3d, Nvvoo=%9lld\n", name, No, Nv, vvoo);
    std::fflush(stdout);
  }
  DiisState d;
  d.depth = s.depth;
  const bool quick = singles && quick_ccsd_scheme();
  if (quick) quicken(d, No, Nv);
  const double threshold = quick_threshold(quick, s);
  declare_history(d.depth, singles, No, Nv);

  // The fixed shift: the doubles part of the linear energy of T.
  const double shift = dot_doubles("ci.Tvvoo", "ci.Rvvoo", No, Nv);
  const double minus_shift = -shift;
  if (quick && start != kResponseFirstOrderStart) {
    // The quick scheme: the CCSD response to (F, K) lies close to T itself,
    // so Z starts from T, plus the first-order response to what the source
    // adds to (F, K).
    const double one = 1.0;
    if (start == kResponseOnCcsdStart) {
      ten_apply_denominator_vo("ci.Zvo", Y1, "ci.eo", "ci.ev", 0.0, -1.0, No, Nv, -1);
      ten_apply_denominator_vvoo("ci.Zvvoo", Y2, "ci.eo", "ci.ev", 0.0, -1.0, No, Nv, -1);
      ten_apply_denominator_vo("ci.Zvo", "ci.Fvo", "ci.eo", "ci.ev", 1.0, 1.0, No, Nv, -1);
      ten_apply_denominator_vvoo("ci.Zvvoo", "ci.Rvvoo", "ci.eo", "ci.ev", 1.0, 1.0, No, Nv, -1);
    }
    const double beta = start == kResponseOnCcsdStart ? 1.0 : 0.0;
    ten_combine_replicated_slots("ci.Zvo", "ci.Tvo", &one, beta, 0, 0, 1, Nv, No);
    ten_combine_vvoo_slots("ci.Zvvoo", "ci.Tvvoo", &one, beta, 0, 0, 1, No, Nv, 0);
  } else if (start != kResponseScaledStart) {
    if (singles) ten_apply_denominator_vo("ci.Zvo", Y1, "ci.eo", "ci.ev", 0.0, -1.0, No, Nv, -1);
    ten_apply_denominator_vvoo("ci.Zvvoo", Y2, "ci.eo", "ci.ev", 0.0, -1.0, No, Nv, -1);
  } else {
    // The amplitudes scaled by 1 / (1 + <T|T>).
    const double t = (singles ? dot_singles("ci.Tvo", "ci.Tvo", No, Nv) : 0.0) + dot_doubles("ci.Tvvoo", "ci.Tvvoo", No, Nv);
    const double w = 1.0 / (1.0 + t);
    if (singles) ten_combine_replicated_slots("ci.Zvo", "ci.Tvo", &w, 0.0, 0, 0, 1, Nv, No);
    ten_combine_vvoo_slots("ci.Zvvoo", "ci.Tvvoo", &w, 0.0, 0, 0, 1, No, Nv, 0);
  }

  const double one = 1.0;
  const char* ladder = ao_ladder != 0 ? nullptr : vvvv;
  // The intermediates of (Rvvoo, T) and (Rvvvo, T) stay fixed while Z
  // changes: formed once where the store has room for them, else in every
  // pass.
  ResponseKept kept{"ci.Kvvoo1", "ci.Kvvoo2", "ci.Koo", "ci.Kvv", "ci.Koooo", 0.0, singles ? "ci.Kvooo" : nullptr};
  const bool keep = keep_response_intermediates(kept, No, Nv);
  if (keep) {
    cc_doubles_quadratic_keep("ci.Rvvoo", "ci.Tvvoo", &kept, No, Nv);
    if (singles) cc_ccsd_response_keep("ci.Rvvvo", "ci.Tvo", "ci.Tvvoo", "ci.Avvoo", kept, No, Nv);
    // The default arithmetic: the (vv|vo) T1 rings of the CCSD
    // doubles terms and the linear rings folded into the kept ring
    // intermediates.
    if (singles && fold_response_intermediates(kept, No, Nv))
      cc_ccsd_response_fold("ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo", "ci.Tvo", "ci.Avvoo", kept, No, Nv);
  }
  bool converged = false;
  double norm = 0.0;
  int32_t passes = 0;
  for (int32_t k = 0; k < s.iterations; ++k) {
    if (singles) ten_combine_replicated_slots("ci.Gvo", Y1, &one, 0.0, 0, 0, 1, Nv, No);
    ten_combine_vvoo_slots("ci.Gvvoo", Y2, &one, 0.0, 0, 0, 1, No, Nv, 0);
    if (singles)
      cc_residual_ccsd_response("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo",
                                "ci.Rvvvo", ladder, "ci.Tvo", "ci.Tvvoo", "ci.Zvo", "ci.Zvvoo", "ci.Gvo", "ci.Gvvoo",
                                "ci.Qoo", "ci.Qvv", "ci.Qvo", "ci.Qoooo", "ci.Qvooo", "ci.Qvvoo", "ci.Avvoo",
                                "ci.Bvvoo", No, Nv, keep ? &kept : nullptr);
    else
      cc_residual_ccd_response("ci.eo", "ci.ev", "ci.Roooo", "ci.Rvvoo", "ci.Rvovo", ladder, "ci.Tvvoo", "ci.Zvvoo",
                               "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qoooo", "ci.Qvvoo", No, Nv, 0,
                               keep ? &kept : nullptr);
    if (ao_ladder != 0) cc_ladder_ao_direct(list, C, "ci.Tnnoo", "ci.Gnnoo", "ci.Zvvoo", "ci.Gvvoo", N, Nc, No, Nv);
    if (singles) ten_combine_replicated_slots("ci.Gvo", "ci.Zvo", &minus_shift, 1.0, 0, 0, 1, Nv, No);
    ten_combine_vvoo_slots("ci.Gvvoo", "ci.Zvvoo", &minus_shift, 1.0, 0, 0, 1, No, Nv, 0);
    const double g = (singles ? dot_singles("ci.Gvo", "ci.Gvo", No, Nv) : 0.0) +
                     dot_doubles("ci.Gvvoo", "ci.Gvvoo", No, Nv);
    passes = k + 1;
    int32_t state = 0;
    if (run_state.master) {
      norm = std::sqrt(g);
      std::printf(" it.%3d: G =%12.10lf\n", k, norm);
      std::fflush(stdout);
      state = cc_pass_state(norm, 0.0, threshold);
    }
    state = cc_share_pass_verdict(state, name, "response", k);
    if (state == 1) {
      converged = true;
      break;
    }
    if (k == s.iterations - 1) break;
    diis_step(d, kResponse, singles, No, Nv);
    denominator_step(d, kResponse, singles, No, Nv);
  }
  if (keep) {
    for (const char* r : {kept.merged, kept.merged_pair, kept.pass_first, kept.singles_vv, kept.singles,
                          kept.singles_pair})
      if (r != nullptr) rec_free(r);
    if (kept.vooo != nullptr) rec_free(kept.vooo);
    for (const char* r : {kept.oooo, kept.vv, kept.oo, kept.ring, kept.ring_pair}) rec_free(r);
  }
  release_history(singles);
  // The response feeds the densities, not the energy: at its limit it warns
  // (its threshold, tied to the SCF's, may lie below its rounding).
  if (run_state.master && !converged) corr_warn_not_converged(name, passes, norm, threshold);
}

namespace {

// (G1, G2) := the right (or left) Jacobian product of X at the CCSD
// amplitudes, with the AO-driven ladder when asked.
void ccsdsd_product(bool right, const StepRecords& x, const char* vvvv, const char* list, const char* C, int32_t N,
                    int32_t Nc, int32_t ao_ladder, int32_t No, int32_t Nv) {
  const char* ladder = ao_ladder != 0 ? nullptr : vvvv;
  auto* builder = right ? cc_residual_ccsdsd_right : cc_residual_ccsdsd_left;
  builder("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo", ladder, "ci.Tvo",
          "ci.Tvvoo", x.x1, x.x2, "ci.Gvo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qvo", "ci.Qoooo", "ci.Qvooo",
          "ci.Qvvoo", "ci.Avvoo", No, Nv);
  if (ao_ladder != 0) cc_ladder_ao_direct(list, C, "ci.Tnnoo", "ci.Gnnoo", x.x2, "ci.Gvvoo", N, Nc, No, Nv);
}

// X := f X (singles and doubles), f the master's.
void scale_pair(const StepRecords& x, double f, int32_t No, int32_t Nv) {
  ten_combine_replicated_slots(x.x1, x.x1, nullptr, f, 0, 0, 0, Nv, No);
  ten_combine_vvoo_slots(x.x2, x.x2, nullptr, f, 0, 0, 0, No, Nv, 0);
}

// G := G - e X; returns |G| (master).
double shifted_residual(const StepRecords& x, double e, int32_t No, int32_t Nv) {
  const double minus = -e;
  ten_combine_replicated_slots("ci.Gvo", x.x1, &minus, 1.0, 0, 0, 1, Nv, No);
  ten_combine_vvoo_slots("ci.Gvvoo", x.x2, &minus, 1.0, 0, 0, 1, No, Nv, 0);
  return std::sqrt(std::fabs(dot_singles("ci.Gvo", "ci.Gvo", No, Nv) + dot_doubles("ci.Gvvoo", "ci.Gvvoo", No, Nv)));
}

// One phase of the excited-state iteration: right (E re-estimated every pass,
// U renormalised) or left (E fixed, V scaled to (V, U) = 1). A phase that
// reaches the iteration limit stops the run.
void ccsdsd_phase(bool right, double* E, const char* vvvv, const char* list, const char* C, int32_t N, int32_t Nc,
                  int32_t ao_ladder, const AmplitudeIterationSettings& s, double* m1, double* m2) {
  const int32_t No = s.No, Nv = s.Nv;
  const StepRecords U{"ci.Uvo", "ci.Uvvoo"}, V{"ci.Vvo", "ci.Vvvoo"};
  const StepRecords& x = right ? U : V;
  DiisState d;
  d.depth = s.depth;
  double g = 0.0;
  for (int32_t k = 0; k < s.iterations; ++k) {
    ccsdsd_product(right, x, vvvv, list, C, N, Nc, ao_ladder, No, Nv);
    // The Rayleigh quotient with U (normalised), only printed in the left phase.
    const double e = dot_singles(U.x1, "ci.Gvo", No, Nv) + dot_doubles(U.x2, "ci.Gvvoo", No, Nv);
    if (right && run_state.master) *E = e;
    msg_transfer(E, 1, 2, 0, 'b');
    g = shifted_residual(x, *E, No, Nv);
    int32_t state = 0;
    if (run_state.master) {
      std::printf(" it.%3d: E =%14.10lf, G =%12.10lf\n", k, e, g);
      std::fflush(stdout);
      state = cc_pass_state(g, e, s.threshold) == 1 ? 1 : 0;
    }
    msg_transfer(&state, 1, 1, 0, 'b');
    if (state == 1) return;
    if (k == s.iterations - 1) break;
    diis_step(d, x, true, No, Nv);
    denominator_step(d, x, true, No, Nv);
    if (right) {
      const double a = dot_singles(U.x1, U.x1, No, Nv), b = dot_doubles(U.x2, U.x2, No, Nv);
      const double P = a + b;
      if (run_state.master) {
        *m1 = a / P;
        *m2 = b / P;
      }
      scale_pair(U, 1.0 / std::sqrt(P), No, Nv);
    } else {
      const double c = dot_singles(V.x1, U.x1, No, Nv) + dot_doubles(V.x2, U.x2, No, Nv);
      scale_pair(V, 1.0 / c, No, Nv);
    }
  }
  // The right-hand vector is the state and its energy: no result at the
  // limit. The left-hand one feeds the densities only and ends there.
  if (right) {
    release_history(true);
    corr_stop_unless_converged(false, "CCSDSD", s.iterations, g, s.threshold);
  }
}

}  // namespace

AmplitudeIterationResult cc_iterate_ccsdsd(const char* vvvv, const char* list, const char* C, int32_t N, int32_t Nc,
                                           int32_t ao_ladder, const AmplitudeIterationSettings& s) {
  const int32_t No = s.No, Nv = s.Nv;
  if (s.depth < 1 || s.depth > kMaxDepth || s.iterations < 1)
    run_fatal_stop_printf("\n CCSDSD: DIIS depth %d (1 to %d) or iteration limit %d (at least 1) out of range\n",
                          s.depth, kMaxDepth, s.iterations);
  const StepRecords U{"ci.Uvo", "ci.Uvvoo"}, V{"ci.Vvo", "ci.Vvvoo"};
  declare_history(s.depth, true, No, Nv);
  // The start: normalised singles, their first-order doubles, the pair
  // normalised.
  const double u1 = dot_singles(U.x1, U.x1, No, Nv);
  ten_combine_replicated_slots(U.x1, U.x1, nullptr, run_state.master ? 1.0 / std::sqrt(u1) : 1.0, 0, 0, 0, Nv, No);
  cc_residual_ccsdsd_guess("ci.Fvo", "ci.Rvooo", "ci.Rvvvo", U.x1, "ci.Gvvoo", No, Nv);
  ten_apply_denominator_vvoo(U.x2, "ci.Gvvoo", "ci.eo", "ci.ev", 0.0, -1.0, No, Nv, -1);
  double m1 = dot_singles(U.x1, U.x1, No, Nv), m2 = dot_doubles(U.x2, U.x2, No, Nv);
  const double e2 = dot_doubles(U.x2, "ci.Gvvoo", No, Nv);
  double P = m1 + m2;
  if (run_state.master) {
    std::printf("\n T1=%10.8lf, T2=%10.8lf, E2=%10.8lf\n\n", std::sqrt(m1), std::sqrt(m2), e2);
    m1 /= P;
    m2 /= P;
  }
  scale_pair(U, 1.0 / std::sqrt(P), No, Nv);
  AmplitudeIterationResult r;
  double E = 0.0;
  ccsdsd_phase(true, &E, vvvv, list, C, N, Nc, ao_ladder, s, &m1, &m2);
  r.converged = true;
  r.E = E;
  r.total = s.reference + E;
  msg_transfer(&r.total, 1, 2, 0, 'b');
  if (run_state.master) {
    std::printf(" Total Energy = %15.8lf\n T1 = %10.7lf, T2 = %10.7lf\n", r.total, std::sqrt(m1), std::sqrt(m2));
    std::fflush(stdout);
  }
  r.t1 = m1;
  r.t2 = m2;
  ten_print_largest_singles(U.x1, 0, No, Nv, 16, 0.1);
  ten_print_largest_doubles(U.x2, 0, No, Nv, 32, 0.1);
  const double one = 1.0;
  ten_combine_replicated_slots(V.x1, U.x1, &one, 0.0, 0, 0, 1, Nv, No);
  ten_combine_vvoo_slots(V.x2, U.x2, &one, 0.0, 0, 0, 1, No, Nv, 0);
  ccsdsd_phase(false, &E, vvvv, list, C, N, Nc, ao_ladder, s, &m1, &m2);
  release_history(true);
  return r;
}

void cc_select_ccsd_scheme(int32_t which) { g_ccsd_scheme = which; }
bool cc_quick_ccsd_scheme() { return quick_ccsd_scheme(); }

int32_t cc_pass_state(double norm, double energy, double threshold) {
  if (!std::isfinite(norm) || !std::isfinite(energy)) return 2;
  return threshold >= norm ? 1 : 0;
}

int32_t cc_share_pass_verdict(int32_t state, const char* name, const char* equations, int32_t k) {
  msg_transfer(&state, 1, 1, 0, 'b');
  if (state == 2)
    run_fatal_stop_printf("\n %s: the residual norm is not a finite number in iteration %d; the %s "
                          "equations diverge\n",
                          name, k, equations);
  return state;
}

}  // namespace kelvane
