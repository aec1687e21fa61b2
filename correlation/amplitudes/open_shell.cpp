// The open-shell (unrestricted) amplitude driver: the spin-blocked record
// catalogue, the open-shell integral transformation, the DIIS iteration of
// CID, CCD and CCSD over the open-shell residual builders, the
// perturbative triples of converged UCCSD, MP3 and the fourth-order singles
// and triples of converged CCD (CCD4S, CCD4ST); for UCID, UCCD, UCCSD and
// the UCCSD triples the E1 response, the relaxed densities and the AO
// two-particle density of the gradient.
//
// The amplitudes are the vector (T1a, T1b, Taa, Tbb, Tab) with the scalar
// product (X, Y) = [X1a|Y1a] + [X1b|Y1b] + 1/4 [Xaa|Yaa] + 1/4 [Xbb|Ybb]
// + [Xab|Yab] (the spin-orbital sum over unique elements); every energy,
// norm and DIIS overlap uses it.  The doubles hold tau = t2 + t1 t1.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "correlation/amplitudes/amplitudes.h"
#include "correlation/amplitudes/series_open.h"
#include "correlation/amplitudes/stage_timer.h"
#include "correlation/integral_transform.h"
#include "correlation/list_kernels.h"
#include "correlation/residuals/densities.h"
#include "correlation/residuals/relaxation.h"
#include "correlation/residuals/residuals.h"
#include "correlation/residuals/triples.h"
#include "correlation/solvers.h"
#include "correlation/tensor/algebra.h"
#include "correlation/tensor/frame.h"
#include "correlation/tensor/kernels/kernels.h"
#include "correlation/tensor/quarter.h"
#include "correlation/tensor/records.h"
#include "linalg/diis.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int32_t kDepth = 5;  // the open-shell iterations' fixed DIIS depth
constexpr int32_t kQuickDepth = 16;  // the quick scheme's depth where the stores have room
const char* const kSpin[2] = {"a", "b"};

std::string blk(int x, int y) { return std::string(kSpin[x]) + kSpin[y]; }
std::string ci(const std::string& s) { return "ci." + s; }

struct Counts {
  int32_t N, Nc, No[2], Nv[2];
  const char *Ca, *Cb;  // the MO coefficients of the AO-driven ladder
};

struct Shape {
  std::string name;
  int32_t a, b, c, d;
};

// The records of the open-shell transformation (single-spin intermediates
// and the blocks aa, bb, ab, ba of the classes it writes), as the
// transformation expects them; b = -1 marks a packed AO pair.
std::vector<Shape> transformation_records(const Counts& n, bool vvvv) {
  std::vector<Shape> out;
  const int32_t N = n.N;
  for (int s = 0; s < 2; ++s) {
    const std::string x = kSpin[s];
    const int32_t o = n.No[s], v = n.Nv[s];
    for (const Shape& r : std::vector<Shape>{{"ci.Fno" + x, N, o, 0, 0},
                                             {"ci.Fnv" + x, N, v, 0, 0},
                                             {"ci.Foo" + x, o, o, 0, 0},
                                             {"ci.Fvo" + x, v, o, 0, 0},
                                             {"ci.Fvv" + x, v, v, 0, 0},
                                             {"ci.eo" + x, o, 1, 0, 0},
                                             {"ci.ev" + x, v, 1, 0, 0},
                                             {"ci.Rnnno" + x, N, -1, N, o},
                                             {"ci.Rnono" + x, N, -1, o, o},
                                             {"ci.Rnvno" + x, N, -1, v, o}})
      out.push_back(r);
    if (vvvv) {
      out.push_back({"ci.Rnnnv" + x, N, -1, N, v});
      out.push_back({"ci.Rnvnv" + x, N, -1, v, v});
    }
  }
  // Two-electron blocks: electron 1 of spin e1, electron 2 of spin e2.
  // kinds: 'n' AO, 'o' occupied, 'v' virtual; the mixed (X) classes pair
  // index 1 with 3 and 2 with 4 by electron (e1, e2, e1, e2), the plain (P)
  // ones (e1, e1, e2, e2).
  const struct {
    const char* name;
    const char* kinds;
    bool mixed;
    int blocks;  // 4: aa bb ab ba, 3: aa bb ab
  } classes[] = {{"ci.Rnooo", "nooo", true, 4}, {"ci.Rnvoo", "nvoo", true, 3}, {"ci.Rnovo", "nvoo", false, 4},
                 {"ci.Rnvvo", "nvvo", true, 4}, {"ci.Rnvvv", "nvvv", true, 3}, {"ci.Roooo", "oooo", true, 3},
                 {"ci.Rvooo", "vooo", true, 4}, {"ci.Rvvoo", "vvoo", true, 3}, {"ci.Rvovo", "vvoo", false, 4},
                 {"ci.Rvvvo", "vvvo", true, 4}, {"ci.Rvvvv", "vvvv", true, 3}};
  const int e1s[4] = {0, 1, 0, 1}, e2s[4] = {0, 1, 1, 0};
  for (const auto& c : classes) {
    if (!vvvv && (std::strcmp(c.name, "ci.Rnvvv") == 0 || std::strcmp(c.name, "ci.Rvvvv") == 0)) continue;
    for (int k = 0; k < c.blocks; ++k) {
      const int e1 = e1s[k], e2 = e2s[k];
      const int sp[4] = {e1, c.mixed ? e2 : e1, c.mixed ? e1 : e2, e2};
      int32_t dims[4];
      for (int i = 0; i < 4; ++i)
        dims[i] = c.kinds[i] == 'n' ? N : c.kinds[i] == 'o' ? n.No[sp[i]] : n.Nv[sp[i]];
      out.push_back({std::string(c.name) + blk(e1, e2), dims[0], dims[1], dims[2], dims[3]});
    }
  }
  // The mirror of the mixed (vv|oo) block, written by the triples of the
  // beta-rich spin case.
  out.push_back({"ci.Rvvooba", n.Nv[1], n.Nv[0], n.No[1], n.No[0]});
  return out;
}

// Amplitudes, residuals, the builders' scratch and, without stored
// four-virtual integrals, the AO pair records of the ladder.
std::vector<Shape> amplitude_records(const Counts& n, bool vvvv, bool triples, bool response) {
  std::vector<Shape> out;
  for (int s = 0; s < 2; ++s) {
    const std::string x = kSpin[s];
    const int32_t o = n.No[s], v = n.Nv[s];
    for (const char* r : {"ci.Tvo", "ci.Gvo", "ci.Qvo"}) out.push_back({r + x, v, o, 0, 0});
    out.push_back({"ci.Qoo" + x, o, o, 0, 0});
    out.push_back({"ci.Qvv" + x, v, v, 0, 0});
    if (response) out.push_back({"ci.Zvo" + x, v, o, 0, 0});
  }
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y) {
      const std::string b = blk(x, y);
      const int32_t vx = n.Nv[x], vy = n.Nv[y], ox = n.No[x], oy = n.No[y];
      for (const char* r : {"ci.Tvvoo", "ci.Gvvoo", "ci.Avvoo"}) out.push_back({r + b, vx, vy, ox, oy});
      out.push_back({"ci.Qvooo" + b, vx, oy, ox, oy});
      if (x == y || x == 0) out.push_back({"ci.Qoooo" + b, ox, oy, ox, oy});
      out.push_back({"ci.Qvovo" + blk(x, x) + blk(y, y), vx, vy, ox, oy});
      if (!vvvv && (x == y || x == 0)) {
        out.push_back({"ci.Tnnoo" + b, n.N, n.N, ox, oy});
        out.push_back({"ci.Gnnoo" + b, n.N, n.N, ox, oy});
        // The response's own (Z and its ladder), so that the amplitudes'
        // ones stay for the densities.
        if (response) {
          out.push_back({"ci.Znnoo" + b, n.N, n.N, ox, oy});
          out.push_back({"ci.Ynnoo" + b, n.N, n.N, ox, oy});
        }
      }
      if (response) {
        out.push_back({"ci.Zvvoo" + b, vx, vy, ox, oy});
        if (x == y || x == 0) out.push_back({"ci.Uvvoo" + b, vx, vy, ox, oy});
      }
      if (triples) {
        for (const char* r : {"ci.Pvvoo", "ci.Yvvoo"}) out.push_back({r + b, vx, vy, ox, oy});
        out.push_back({"ci.Pvvvo" + b, vx, vy, vx, oy});
        out.push_back({"ci.Pvooo" + b, vx, oy, ox, oy});
      }
    }
  out.push_back({"ci.Qvovoabab", n.Nv[0], n.Nv[0], n.No[1], n.No[1]});
  out.push_back({"ci.Qvovobaba", n.Nv[1], n.Nv[1], n.No[0], n.No[0]});
  if (triples)
    for (int s = 0; s < 2; ++s) {
      const std::string x = kSpin[s];
      out.push_back({"ci.Yvo" + x, n.Nv[s], n.No[s], 0, 0});
      out.push_back({"ci.do" + x, n.No[s], 1, 0, 0});
      out.push_back({"ci.dv" + x, n.Nv[s], 1, 0, 0});
    }
  return out;
}

// Fock blocks, orbital energies and the density-stage blocks are plain
// arrays on every node; the rest are tensor records.
void declare(const std::vector<Shape>& records) {
  for (const Shape& x : records) {
    const char k = x.name[3];
    if (k == 'F' || k == 'e' || k == 'D' || k == 'W' || k == 'X')
      rec_allocate(x.name.c_str(), 8 * int64_t{x.a} * x.b);
    else ten_size_record(x.name.c_str(), x.a, x.b, x.c, x.d, 1);
  }
}

void release(const std::vector<Shape>& records) {
  for (auto it = records.rbegin(); it != records.rend(); ++it) rec_free(it->name.c_str());
}

// The records of the density stage: one-particle blocks, the orbital
// Lagrangians and the relaxation's work and AO records.
std::vector<Shape> density_records(const Counts& n) {
  const int32_t N = n.N, packed = static_cast<int32_t>(int64_t{N} * (N + 1) / 2);
  std::vector<Shape> out;
  for (int s = 0; s < 2; ++s) {
    const std::string x = kSpin[s];
    const int32_t o = n.No[s], v = n.Nv[s];
    for (const Shape& r : std::vector<Shape>{{"ci.Doo" + x, o, o, 0, 0},
                                             {"ci.Dvv" + x, v, v, 0, 0},
                                             {"ci.Dvo" + x, v, o, 0, 0},
                                             {"ci.Wno" + x, N, N, 0, 0},
                                             {"ci.Wvo" + x, N, 3 * N, 0, 0},
                                             {"ci.Xvo" + x, N, 2 * N, 0, 0},
                                             {"ci.D0nn" + x, packed, 1, 0, 0},
                                             {"ci.D1nn" + x, packed, 1, 0, 0},
                                             {"ci.F1nn" + x, packed, 1, 0, 0},
                                             {"ci.Wnn" + x, packed, 1, 0, 0}})
      out.push_back(r);
  }
  return out;
}

// The records of the response builder's kept intermediates (see
// OpenResponseKept), shaped as the scratch they stand for.
std::vector<Shape> response_kept_records(const Counts& n) {
  std::vector<Shape> out;
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{0, 1}, std::pair{1, 0}})
    out.push_back({"ci.Kvovo" + blk(x, x) + blk(y, y), n.Nv[x], n.Nv[y], n.No[x], n.No[y]});
  out.push_back({"ci.Kvovoabab", n.Nv[0], n.Nv[0], n.No[1], n.No[1]});
  out.push_back({"ci.Kvovobaba", n.Nv[1], n.Nv[1], n.No[0], n.No[0]});
  for (int s = 0; s < 2; ++s) {
    const std::string x = kSpin[s];
    out.push_back({"ci.Koo" + x, n.No[s], n.No[s], 0, 0});
    out.push_back({"ci.Kvv" + x, n.Nv[s], n.Nv[s], 0, 0});
    out.push_back({"ci.Kvo" + x, n.Nv[s], n.No[s], 0, 0});
    out.push_back({"ci.KSvo" + x, n.Nv[s], n.No[s], 0, 0});
  }
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{0, 1}, std::pair{1, 0}})
    out.push_back({"ci.Kvooo" + blk(x, y), n.Nv[x], n.No[y], n.No[x], n.No[y]});
  return out;
}

// The bytes a record of `declare` takes on this node.
int64_t shape_bytes(const Shape& x) {
  if (x.c == 0 && x.d == 0) return 8 * int64_t{x.a} * x.b;
  return ten_node_part_bytes(x.a, x.b, x.c, x.d, 1, run_state.nodes, run_state.node, run_state.master);
}

// One block of the amplitude vector: its records, counts, weight and the
// orbital energies of its two electrons (singles: one).
struct Block {
  std::string T, G, V, TK, GK, Z;
  bool singles;
  double weight;
  int e1, e2;  // spins of electrons 1 and 2
};

std::vector<Block> blocks(bool singles) {
  std::vector<Block> out;
  if (singles)
    for (int s = 0; s < 2; ++s) {
      const std::string x = kSpin[s];
      // The replicated overlap returns twice the plain sum.
      out.push_back(
          {"ci.Tvo" + x, "ci.Gvo" + x, "ci.Fvo" + x, "ci.T1" + x, "ci.G1" + x, "ci.Zvo" + x, true, 0.5, s, s});
    }
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{0, 1}}) {
    const std::string b = blk(x, y);
    out.push_back({"ci.Tvvoo" + b, "ci.Gvvoo" + b, "ci.Rvvoo" + b, "ci.T2" + b, "ci.G2" + b, "ci.Zvvoo" + b, false,
                   x == y ? 0.25 : 1.0, x, y});
  }
  return out;
}

// out[k] = (weighted) <X[xfirst + k] | Y[yslot]> of one block, on the master.
void block_dot(const Block& b, const Counts& n, const char* X, const char* Y, double* out, int32_t xfirst,
               int32_t yslot, int32_t count) {
  if (b.singles)
    ten_dot_replicated_slots(X, Y, out, xfirst, yslot, count, n.Nv[b.e1], n.No[b.e1]);
  else
    ten_dot_distributed_slots(X, Y, out, xfirst, yslot, count, n.No[b.e1], n.No[b.e2], n.Nv[b.e1], n.Nv[b.e2]);
  for (int32_t k = 0; k < count; ++k) out[k] *= b.weight;
}

double weighted_dot(const std::vector<Block>& bl, const Counts& n, const std::string Block::*x,
                    const std::string Block::*y) {
  double total = 0.0;
  for (const Block& b : bl) {
    double v = 0.0;
    block_dot(b, n, (b.*x).c_str(), (b.*y).c_str(), &v, 0, 0, 1);
    total += v;
  }
  return total;
}

// Z[zslot] := beta Z[zslot] + sum_k coef[k] Y[yfirst + k] on one block.
void block_combine(const Block& b, const Counts& n, const char* Z, const char* Y, const double* coef, double beta,
                   int32_t zslot, int32_t yfirst, int32_t count) {
  if (b.singles)
    ten_combine_replicated_slots(Z, Y, coef, beta, zslot, yfirst, count, n.Nv[b.e1], n.No[b.e1]);
  else
    ten_combine_distributed_slots(Z, Y, coef, beta, zslot, yfirst, count, n.No[b.e1], n.No[b.e2], n.Nv[b.e1],
                                  n.Nv[b.e2]);
}

// X := beta X + scale Y / D (sign -1) on one block.
void block_denominator(const Block& b, const Counts& n, const char* X, const char* Y, double beta, double scale) {
  const std::string o1 = "ci.eo" + std::string(kSpin[b.e1]), o2 = "ci.eo" + std::string(kSpin[b.e2]),
                    v1 = "ci.ev" + std::string(kSpin[b.e1]), v2 = "ci.ev" + std::string(kSpin[b.e2]);
  if (b.singles)
    ten_apply_denominator_vo(X, Y, o1.c_str(), v1.c_str(), beta, scale, n.No[b.e1], n.Nv[b.e1], -1);
  else
    ten_apply_denominator_vvoo_open(X, Y, o1.c_str(), o2.c_str(), v1.c_str(), v2.c_str(), beta, scale,
                                    n.No[b.e1], n.No[b.e2], n.Nv[b.e1], n.Nv[b.e2], -1);
}

const char* method_name(OpenAmplitudeMethod m) {
  switch (m) {
    case OpenAmplitudeMethod::kCid: return "CID";
    case OpenAmplitudeMethod::kCcd: return "CCD";
    case OpenAmplitudeMethod::kMp3: return "MP3";
    case OpenAmplitudeMethod::kCcd4s: return "CCD4S";
    case OpenAmplitudeMethod::kCcd4st: return "CCD4ST";
    case OpenAmplitudeMethod::kCisd: return "CISD";
    default: return "CCSD";
  }
}

// The timing section of the method's amplitude iterations.
const char* iterations_label(OpenAmplitudeMethod m) {
  switch (m) {
    case OpenAmplitudeMethod::kCid: return "CID iterations";
    case OpenAmplitudeMethod::kCcd: return "CCD iterations";
    case OpenAmplitudeMethod::kCisd: return "CISD iterations";
    default: return "CCSD iterations";
  }
}

const char* const kScratch[13] = {"ci.Qooooaa",   "ci.Qoooobb",   "ci.Qooooab",   "ci.Qvovoaaaa", "ci.Qvovobbbb",
                                  "ci.Qvovoaabb", "ci.Qvovobbaa", "ci.Qvovoabab", "ci.Qvovobaba", "ci.Qooa",
                                  "ci.Qoob",      "ci.Qvva",      "ci.Qvvb"};

// The residual of the current amplitudes into the G records.
void build_residual(OpenAmplitudeMethod m, bool vvvv, const char* list, const Counts& n) {
  const char* v[3] = {nullptr, nullptr, nullptr};
  if (vvvv) {
    v[0] = "ci.Rvvvvaa";
    v[1] = "ci.Rvvvvbb";
    v[2] = "ci.Rvvvvab";
  }
  const int32_t ladder = vvvv ? 1 : 0, Noa = n.No[0], Nob = n.No[1], Nva = n.Nv[0], Nvb = n.Nv[1];
  const char* const* q = kScratch;
  switch (m) {
    case OpenAmplitudeMethod::kCid:
      cc_residual_cid_open("ci.eoa", "ci.eob", "ci.eva", "ci.evb", "ci.Rooooaa", "ci.Roooobb", "ci.Rooooab",
                           "ci.Rvvooaa", "ci.Rvvoobb", "ci.Rvvooab", "ci.Rvovoaa", "ci.Rvovobb", "ci.Rvovoba",
                           "ci.Rvovoab", v[0], v[1], v[2], "ci.Tvvooaa", "ci.Tvvoobb", "ci.Tvvooab", "ci.Gvvooaa",
                           "ci.Gvvoobb", "ci.Gvvooab", Noa, Nob, Nva, Nvb, ladder);
      break;
    case OpenAmplitudeMethod::kCcd:
      cc_residual_ccd_open("ci.eoa", "ci.eob", "ci.eva", "ci.evb", "ci.Rooooaa", "ci.Roooobb", "ci.Rooooab",
                           "ci.Rvvooaa", "ci.Rvvoobb", "ci.Rvvooab", "ci.Rvovoaa", "ci.Rvovobb", "ci.Rvovoba",
                           "ci.Rvovoab", v[0], v[1], v[2], "ci.Tvvooaa", "ci.Tvvoobb", "ci.Tvvooab", "ci.Tvvooba",
                           "ci.Gvvooaa", "ci.Gvvoobb", "ci.Gvvooab", q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7],
                           q[8], q[9], q[10], q[11], q[12], Noa, Nob, Nva, Nvb, ladder);
      break;
    case OpenAmplitudeMethod::kCisd:
      cc_residual_cisd_open("ci.eoa", "ci.eob", "ci.eva", "ci.evb", "ci.Fvoa", "ci.Fvob", "ci.Rooooaa", "ci.Roooobb",
                            "ci.Rooooab", "ci.Rvoooaa", "ci.Rvooobb", "ci.Rvoooba", "ci.Rvoooab", "ci.Rvvooaa",
                            "ci.Rvvoobb", "ci.Rvvooab", "ci.Rvovoaa", "ci.Rvovobb", "ci.Rvovoba", "ci.Rvovoab",
                            "ci.Rvvvoaa", "ci.Rvvvobb", "ci.Rvvvoba", "ci.Rvvvoab", v[0], v[1], v[2], "ci.Tvoa",
                            "ci.Tvob", "ci.Tvvooaa", "ci.Tvvoobb", "ci.Tvvooab", "ci.Gvoa", "ci.Gvob", "ci.Gvvooaa",
                            "ci.Gvvoobb", "ci.Gvvooab", "ci.Tvvooba", Noa, Nob, Nva, Nvb);
      return;
    default:
      cc_residual_ccsd_open("ci.eoa", "ci.eob", "ci.eva", "ci.evb", "ci.Fvoa", "ci.Fvob", "ci.Rooooaa", "ci.Roooobb",
                            "ci.Rooooab", "ci.Rvoooaa", "ci.Rvooobb", "ci.Rvoooba", "ci.Rvoooab", "ci.Rvvooaa",
                            "ci.Rvvoobb", "ci.Rvvooab", "ci.Rvovoaa", "ci.Rvovobb", "ci.Rvovoba", "ci.Rvovoab",
                            "ci.Rvvvoaa", "ci.Rvvvobb", "ci.Rvvvoba", "ci.Rvvvoab", v[0], v[1], v[2], "ci.Tvoa",
                            "ci.Tvob", "ci.Tvvooaa", "ci.Tvvoobb", "ci.Tvvooab", "ci.Tvvooba", "ci.Gvoa", "ci.Gvob",
                            "ci.Gvvooaa", "ci.Gvvoobb", "ci.Gvvooab", "ci.Avvooaa", "ci.Avvoobb", "ci.Avvooab",
                            "ci.Avvooba", q[0], q[1], q[2], "ci.Qvoooaa", "ci.Qvooobb", "ci.Qvoooba", "ci.Qvoooab",
                            q[3], q[4], q[5], q[6], q[7], q[8], q[9], q[10], q[11], q[12], "ci.Qvoa", "ci.Qvob", Noa,
                            Nob, Nva, Nvb, ladder);
      break;
  }
  if (!vvvv)
    cc_ladder_ao_direct_open(list, n.Ca, n.Cb, "ci.Tnnooaa", "ci.Tnnoobb", "ci.Tnnooab", "ci.Gnnooaa",
                             "ci.Gnnoobb", "ci.Gnnooab", "ci.Tvvooaa", "ci.Tvvoobb", "ci.Tvvooab", "ci.Gvvooaa",
                             "ci.Gvvoobb", "ci.Gvvooab", n.N, n.Nc, Noa, Nob, Nva, Nvb);
}

void print_header_and_second_order(OpenAmplitudeMethod m, const std::vector<Block>& bl, const Counts& n) {
  std::vector<double> e;
  for (const Block& b : bl) {
    double v = 0.0;
    block_dot(b, n, b.T.c_str(), b.V.c_str(), &v, 0, 0, 1);
    e.push_back(v);
  }
  if (!run_state.master) return;
  std::printf("\n\n %s:\n No=%2d,%2d, Nv=%3d,%3d\n", method_name(m), n.No[0], n.No[1], n.Nv[0], n.Nv[1]);
  double sum = 0.0;
  for (double v : e) sum += v;
  const char* labels[5] = {"a", "b", "aa", "bb", "ab"};
  const int first = e.size() == 5 ? 0 : 2;
  if (m == OpenAmplitudeMethod::kCcd) {
    for (int k = 0; k < 3; ++k) std::printf(" E(2)%-2s    =%14.10lf\n", labels[2 + k], e[k]);
    std::printf(" E(2)      =%14.10lf\n", sum);
  } else if (m == OpenAmplitudeMethod::kCid || m == OpenAmplitudeMethod::kCisd) {
    for (size_t k = 0; k < e.size(); ++k) std::printf("     E(2)%-2s=%14.10lf\n", labels[first + k], e[k]);
    std::printf("     E(2)  =%14.10lf\n", sum);
  } else {
    for (size_t k = 0; k < e.size(); ++k) std::printf("    E(2)%-2s = %13.10lf\n", labels[first + k], e[k]);
    std::printf("    E(2)   = %13.10lf\n", sum);
  }
  std::fflush(stdout);
}

// The DIIS histories of the blocks (`depth` sets): all amplitude blocks,
// then all residual blocks; released newest first.
void declare_history(const std::vector<Block>& bl, const Counts& n, int32_t depth) {
  for (const std::string Block::*h : {&Block::TK, &Block::GK})
    for (const Block& b : bl) {
      if (b.singles) ten_size_record((b.*h).c_str(), n.Nv[b.e1], n.No[b.e1], 0, 0, depth);
      else ten_size_record((b.*h).c_str(), n.Nv[b.e1], n.Nv[b.e2], n.No[b.e1], n.No[b.e2], depth);
    }
}
void release_history(const std::vector<Block>& bl) {
  for (auto it = bl.rbegin(); it != bl.rend(); ++it) rec_free(it->GK.c_str());
  for (auto it = bl.rbegin(); it != bl.rend(); ++it) rec_free(it->TK.c_str());
}

// The DIIS state of one iteration (the packed overlap matrix on the
// master).  With `preconditioned` set the history holds the steps -G / D
// in place of the residuals G: the overlaps are those of the steps, their
// weights come from the overlaps scaled to unit diagonal, and the
// extrapolated step is added as it is.
struct Diis {
  int32_t depth = kDepth;
  bool preconditioned = false;
  double B[kQuickDepth * (kQuickDepth + 1) / 2] = {};
  int32_t slot = 0, filled = 0;
};

// The quick scheme of the UCCSD iterations and of their response (the
// default arithmetic): a history of 16 over the preconditioned steps where
// every node's store has room for it with a quarter to spare, else the
// fixed depth over them.  As in the closed-shell iterations, the steps
// weigh every element as much as it moves the amplitudes, where the
// residuals' overlaps are dominated by the large-denominator doubles.
// Collective.
Diis quick_diis(const std::vector<Block>& bl, const Counts& n) {
  Diis d;
  d.preconditioned = true;
  int64_t set = 0;
  for (const Block& b : bl)
    set += shape_bytes(b.singles ? Shape{b.T, n.Nv[b.e1], n.No[b.e1], 0, 0}
                                 : Shape{b.T, n.Nv[b.e1], n.Nv[b.e2], n.No[b.e1], n.No[b.e2]});
  const int64_t more = 2 * (kQuickDepth - kDepth) * set;
  if (tensor::agree_min(rec_free_space() >= more + more / 4 ? 1 : 0) == 1) d.depth = kQuickDepth;
  return d;
}

// The threshold of a UCCSD iteration: the quick scheme's looser one (times
// `share`) for a single-point energy, else the settings' own.
double pass_threshold(const Diis& d, const AmplitudeIterationSettings& s, double share) {
  return d.preconditioned && s.quick_threshold > 0.0 ? std::max(s.threshold, share * s.quick_threshold)
                                                     : s.threshold;
}
// The response of a single-point energy stops at this share of the quick
// threshold: its amplitudes enter only the density, whose elements then lie
// within about 1.5e-9 of the reference scheme's (OH, NH2, CH2 6-31G), as
// close as the amplitudes at the quick threshold allow; at the quick
// threshold itself they would lie up to 6e-9 away.
constexpr double kResponseShare = 0.3;

// Stores (X, G) in the current slot, adds the new (G_l, G_s) row, replaces
// (X, G) by the extrapolated pair and takes the step: the denominator step
// X := X - G / D on every block, or with preconditioned steps X := X + G.
void diis_step(Diis& d, const std::vector<Block>& bl, const Counts& n, const std::string Block::*x) {
  const double one = 1.0;
  double row[kQuickDepth] = {}, part[kQuickDepth] = {};
  if (d.preconditioned)
    for (const Block& b : bl) block_denominator(b, n, b.G.c_str(), b.G.c_str(), 0.0, -1.0);
  for (const Block& b : bl) block_combine(b, n, b.TK.c_str(), (b.*x).c_str(), &one, 0.0, d.slot, 0, 1);
  for (const Block& b : bl) block_combine(b, n, b.GK.c_str(), b.G.c_str(), &one, 0.0, d.slot, 0, 1);
  d.filled = d.filled + 1 < d.depth ? d.filled + 1 : d.depth;
  for (const Block& b : bl) {
    block_dot(b, n, b.GK.c_str(), b.GK.c_str(), part, 0, d.slot, d.filled);
    for (int32_t l = 0; l < d.filled; ++l) row[l] += part[l];
  }
  if (run_state.master) {
    for (int32_t l = 0; l < d.filled; ++l) {
      const int32_t i = l > d.slot ? l : d.slot, j = l > d.slot ? d.slot : l;
      d.B[i * (i + 1) / 2 + j] = row[l];
    }
    (d.preconditioned ? la_diis_coefficients_scaled : la_diis_coefficients)(d.B, row, d.filled);
    la_print_diis_coefficients(row, d.slot, d.filled);
  }
  for (const Block& b : bl) block_combine(b, n, (b.*x).c_str(), b.TK.c_str(), row, 0.0, 0, 0, d.filled);
  for (const Block& b : bl) block_combine(b, n, b.G.c_str(), b.GK.c_str(), row, 0.0, 0, 0, d.filled);
  d.slot = d.slot + 1 == d.depth ? 0 : d.slot + 1;
  for (const Block& b : bl) {
    if (d.preconditioned) block_combine(b, n, (b.*x).c_str(), b.G.c_str(), &one, 1.0, 0, 0, 1);
    else block_denominator(b, n, (b.*x).c_str(), b.G.c_str(), 1.0, -1.0);
  }
}

// The open-shell DIIS iteration of CID, CCD or CCSD; returns its result
// with total = reference + E.
AmplitudeIterationResult iterate(OpenAmplitudeMethod m, bool vvvv, const char* list, const Counts& n,
                                 const AmplitudeIterationSettings& s) {
  const bool singles = m != OpenAmplitudeMethod::kCid && m != OpenAmplitudeMethod::kCcd;
  const std::vector<Block> bl = blocks(singles);
  if (s.iterations < 1)
    run_fatal_stop_printf("\n %s: iteration limit %d (at least 1) out of range\n", method_name(m), s.iterations);
  const Diis start = m == OpenAmplitudeMethod::kCcsd && cc_quick_ccsd_scheme() ? quick_diis(bl, n) : Diis{};
  const double threshold = pass_threshold(start, s, 1.0);
  declare_history(bl, n, start.depth);
  // First-order amplitudes; the T2 lines of the second-order energy.
  for (const Block& b : bl) block_denominator(b, n, b.T.c_str(), b.V.c_str(), 0.0, -1.0);
  print_header_and_second_order(m, bl, n);

  AmplitudeIterationResult r;
  Diis d = start;
  for (int32_t k = 0; k < s.iterations; ++k) {
    const double t = weighted_dot(bl, n, &Block::T, &Block::T);
    const double e = weighted_dot(bl, n, &Block::T, &Block::V);
    build_residual(m, vvvv, list, n);
    const double g_e = weighted_dot(bl, n, &Block::T, &Block::G);
    r.E = (e + g_e) / (1.0 + t);
    const double shift = -r.E;
    for (const Block& b : bl) block_combine(b, n, b.G.c_str(), b.T.c_str(), &shift, 1.0, 0, 0, 1);
    const double g = weighted_dot(bl, n, &Block::G, &Block::G);
    r.passes = k + 1;
    r.t2 = t;
    int32_t state = 0;
    if (run_state.master) {
      r.norm = std::sqrt(g);
      std::printf(" it.%3d: E =%14.10lf, T =%12.8lf, G =%12.10lf\n", k, r.E, std::sqrt(t), r.norm);
      std::fflush(stdout);
      state = cc_pass_state(r.norm, r.E, threshold);
    }
    state = cc_share_pass_verdict(state, method_name(m), "amplitude", k);
    if (state == 1) {
      r.converged = true;
      break;
    }
    if (k == s.iterations - 1) break;
    diis_step(d, bl, n, &Block::T);
  }
  msg_transfer(&r.E, 1, 2, 0, 'b');
  if (!r.converged) release_history(bl);
  corr_stop_unless_converged(r.converged, method_name(m), r.passes, r.norm, threshold);
  r.total = s.reference + r.E;
  if (m == OpenAmplitudeMethod::kCcsd) {
    // The spin-resolved linear energies and norms of the final amplitudes.
    std::vector<double> e, q;
    for (const Block& b : bl) {
      double v = 0.0, w = 0.0;
      block_dot(b, n, b.T.c_str(), b.V.c_str(), &v, 0, 0, 1);
      block_dot(b, n, b.T.c_str(), b.T.c_str(), &w, 0, 0, 1);
      e.push_back(v);
      q.push_back(w);
    }
    if (run_state.master) {
      std::printf(" E(CCSD) = %17.10lf\n E(c)   = %13.10lf\n", r.total, r.E);
      const char* labels[5] = {"a ", "b ", "aa", "bb", "ab"};
      for (int k = 0; k < 5; ++k) std::printf(" E(c)%s = %13.10lf\n", labels[k], e[k]);
      std::printf(" T1 = %12.10lf, T2 = %12.10lf\n", std::sqrt(q[0] + q[1]), std::sqrt(q[2] + q[3] + q[4]));
      std::fflush(stdout);
    }
  }
  release_history(bl);
  return r;
}

// The open-shell E1(CCSD) response (E1(CCD) without singles) at the
// converged amplitudes: (F, K) + A(T) Z - E_K Z = 0, E_K the doubles part
// (T2, K) of the linear energy, A(T) Z what the response builder adds; Z
// starts from T / (1 + (T, T)).  Prints " it." lines with the residual norm.
void iterate_response(bool singles, bool vvvv, bool triples, const char* list, const Counts& n,
                      const AmplitudeIterationSettings& s) {
  const std::vector<Block> bl = blocks(singles);
  // The right-hand side: (F, K), or after the triples the Y records that
  // hold K plus the triples' terms.
  std::vector<std::string> rhs;
  for (const Block& b : bl)
    rhs.push_back(!triples ? b.V : b.singles ? "ci.Yvo" + std::string(kSpin[b.e1]) : "ci.Yvvoo" + blk(b.e1, b.e2));
  const char* name = singles ? "E1(CCSD)" : "E1(CCD)";
  if (run_state.master) {
    std::printf("\n\n %s:\n No=%2d,%2d, Nv=%3d,%3d\n", name, n.No[0], n.No[1], n.Nv[0], n.Nv[1]);
    std::fflush(stdout);
  }
  Diis d = singles && cc_quick_ccsd_scheme() ? quick_diis(bl, n) : Diis{};
  const double threshold = pass_threshold(d, s, kResponseShare);
  declare_history(bl, n, d.depth);
  double shift = 0.0;
  for (const Block& b : bl) {
    double v = 0.0;
    if (!b.singles) block_dot(b, n, b.T.c_str(), b.V.c_str(), &v, 0, 0, 1);
    shift += v;
  }
  const double minus_shift = -shift, one = 1.0;
  if (d.preconditioned) {
    // The quick scheme: the response to (F, K) lies close to T itself, so Z
    // starts from T, plus after the triples the first-order response to
    // what they add to (F, K), -(Y - (F, K)) / D.
    for (const Block& b : bl) {
      if (triples) {
        block_denominator(b, n, b.Z.c_str(), rhs[&b - bl.data()].c_str(), 0.0, -1.0);
        block_denominator(b, n, b.Z.c_str(), b.V.c_str(), 1.0, 1.0);
      }
      block_combine(b, n, b.Z.c_str(), b.T.c_str(), &one, triples ? 1.0 : 0.0, 0, 0, 1);
    }
  } else {
    const double w = 1.0 / (1.0 + weighted_dot(bl, n, &Block::T, &Block::T));
    for (const Block& b : bl) block_combine(b, n, b.Z.c_str(), b.T.c_str(), &w, 0.0, 0, 0, 1);
  }
  const char* v[3] = {nullptr, nullptr, nullptr};
  if (vvvv) {
    v[0] = "ci.Rvvvvaa";
    v[1] = "ci.Rvvvvbb";
    v[2] = "ci.Rvvvvab";
  }
  const char* const* q = kScratch;
  // The response builder's fixed intermediates, kept from its first pass
  // where every node's store has room for them.
  const std::vector<Shape> kept_shapes = response_kept_records(n);
  int64_t kept_bytes = 0;
  for (const Shape& x : kept_shapes) kept_bytes += shape_bytes(x);
  const bool keep =
      singles && tensor::agree_min(rec_free_space() >= kept_bytes + kept_bytes / 4 ? 1 : 0) == 1;
  OpenResponseKept kept{{"ci.Kvovoaaaa", "ci.Kvovobbbb", "ci.Kvovoaabb", "ci.Kvovobbaa", "ci.Kvovoabab",
                         "ci.Kvovobaba"},
                        {"ci.Kooa", "ci.Koob", "ci.Kvva", "ci.Kvvb"},
                        {"ci.Kvoooaa", "ci.Kvooobb", "ci.Kvoooab", "ci.Kvoooba"},
                        {"ci.Kvoa", "ci.Kvob"},
                        {"ci.KSvoa", "ci.KSvob"}};
  // The quick scheme's builder joins the two equal ring products.
  kept.join_rings = d.preconditioned ? 1 : 0;
  if (keep) declare(kept_shapes);
  bool converged = false;
  double norm = 0.0;
  int32_t passes = 0;
  for (int32_t k = 0; k < s.iterations; ++k) {
    for (size_t k = 0; k < bl.size(); ++k) block_combine(bl[k], n, bl[k].G.c_str(), rhs[k].c_str(), &one, 0.0, 0, 0, 1);
    if (!singles)
      cc_residual_ccd_response_open("ci.eoa", "ci.eob", "ci.eva", "ci.evb", "ci.Rooooaa", "ci.Roooobb", "ci.Rooooab",
                                    "ci.Rvvooaa", "ci.Rvvoobb", "ci.Rvvooab", "ci.Rvvooba", "ci.Rvovoaa",
                                    "ci.Rvovobb", "ci.Rvovoba", "ci.Rvovoab", v[0], v[1], v[2], "ci.Tvvooaa",
                                    "ci.Tvvoobb", "ci.Tvvooab", "ci.Tvvooba", "ci.Zvvooaa", "ci.Zvvoobb",
                                    "ci.Zvvooab", "ci.Zvvooba", "ci.Gvvooaa", "ci.Gvvoobb", "ci.Gvvooab", q[0], q[1],
                                    q[2], q[3], q[4], q[5], q[6], q[7], q[8], q[9], q[10], q[11], q[12], n.No[0],
                                    n.No[1], n.Nv[0], n.Nv[1], vvvv ? 1 : 0);
    else
      cc_residual_ccsd_response_open(
          "ci.eoa", "ci.eob", "ci.eva", "ci.evb", "ci.Fvoa", "ci.Fvob", "ci.Rooooaa", "ci.Roooobb", "ci.Rooooab",
          "ci.Rvoooaa", "ci.Rvooobb", "ci.Rvoooba", "ci.Rvoooab", "ci.Rvvooaa", "ci.Rvvoobb", "ci.Rvvooab",
          "ci.Rvvooba", "ci.Rvovoaa", "ci.Rvovobb", "ci.Rvovoba", "ci.Rvovoab", "ci.Rvvvoaa", "ci.Rvvvobb",
          "ci.Rvvvoba", "ci.Rvvvoab", v[0], v[1], v[2], "ci.Tvoa", "ci.Tvob", "ci.Tvvooaa", "ci.Tvvoobb",
          "ci.Tvvooab", "ci.Tvvooba", "ci.Zvoa", "ci.Zvob", "ci.Zvvooaa", "ci.Zvvoobb", "ci.Zvvooab", "ci.Zvvooba",
          "ci.Gvoa", "ci.Gvob", "ci.Gvvooaa", "ci.Gvvoobb", "ci.Gvvooab", "ci.Avvooaa", "ci.Avvoobb", "ci.Avvooab",
          "ci.Avvooba", "ci.Uvvooaa", "ci.Uvvoobb", "ci.Uvvooab", q[0], q[1], q[2], "ci.Qvoooaa", "ci.Qvooobb",
          "ci.Qvoooba", "ci.Qvoooab", q[3], q[4], q[5], q[6], q[7], q[8], q[9], q[10], q[11], q[12], "ci.Qvoa",
          "ci.Qvob", n.No[0], n.No[1], n.Nv[0], n.Nv[1], vvvv ? 1 : 0, keep ? &kept : nullptr);
    if (!vvvv)
      cc_ladder_ao_direct_open(list, n.Ca, n.Cb, "ci.Znnooaa", "ci.Znnoobb", "ci.Znnooab", "ci.Ynnooaa",
                               "ci.Ynnoobb", "ci.Ynnooab", "ci.Zvvooaa", "ci.Zvvoobb", "ci.Zvvooab", "ci.Gvvooaa",
                               "ci.Gvvoobb", "ci.Gvvooab", n.N, n.Nc, n.No[0], n.No[1], n.Nv[0], n.Nv[1]);
    for (const Block& b : bl) block_combine(b, n, b.G.c_str(), b.Z.c_str(), &minus_shift, 1.0, 0, 0, 1);
    const double g = weighted_dot(bl, n, &Block::G, &Block::G);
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
    diis_step(d, bl, n, &Block::Z);
  }
  // The response feeds the densities, not the energy: at its limit it warns.
  if (run_state.master && !converged) corr_warn_not_converged(name, passes, norm, threshold);
  if (keep) release(kept_shapes);
  release_history(bl);
}

// Zeroes a record of the triples outputs (they add to what they are given).
// The record's kind follows its declaration: replicated when both outer
// dimensions are 0, distributed otherwise, and empty when only one of them is
// (a spin with no correlated electron, e.g. a high-spin H2 or an H atom).
void zero(const Shape& x) {
  const double c = 0.0;
  if (x.c == 0 && x.d == 0) ten_combine_replicated_slots(x.name.c_str(), x.name.c_str(), &c, 0.0, 0, 0, 1, x.a, x.b);
  else if (x.c > 0 && x.d > 0)
    ten_combine_distributed_slots(x.name.c_str(), x.name.c_str(), &c, 0.0, 0, 0, 1, x.c, x.d, x.a, x.b);
}

// The UCCSD density pieces: after the triples (diagonal one-particle
// blocks, the vooo, vvoo and vvvo pieces added to the triples' P records)
// or alone (full blocks over the integral records).
const char* const kVvvv[3] = {"ci.Rvvvvaa", "ci.Rvvvvbb", "ci.Rvvvvab"};
const char* const kNoVvvv[3] = {nullptr, nullptr, nullptr};

void ccsd_density(bool triples, bool vvvv, const Counts& n) {
  const char* const* v = vvvv ? kVvvv : kNoVvvv;
  const std::string p = triples ? "ci.P" : "ci.R";
  const std::string g[11] = {p + "voooaa", p + "vooobb", p + "voooba", p + "voooab", p + "vvooaa", p + "vvoobb",
                             p + "vvooab", p + "vvvoaa", p + "vvvobb", p + "vvvoba", p + "vvvoab"};
  const char* d[4] = {"ci.Dooa", "ci.Doob", "ci.Dvva", "ci.Dvvb"};
  if (triples) {
    d[0] = "ci.doa";
    d[1] = "ci.dob";
    d[2] = "ci.dva";
    d[3] = "ci.dvb";
  }
  cc_density_ccsd_open(
      d[0], d[1], d[2], d[3], "ci.Dvoa", "ci.Dvob", "ci.Rooooaa", "ci.Roooobb", "ci.Rooooab", g[0].c_str(),
      g[1].c_str(), g[2].c_str(), g[3].c_str(), g[4].c_str(), g[5].c_str(), g[6].c_str(), "ci.Rvovoaa", "ci.Rvovobb",
      "ci.Rvovoba", "ci.Rvovoab", g[7].c_str(), g[8].c_str(), g[9].c_str(), g[10].c_str(), v[0], v[1], v[2],
      "ci.Tvoa", "ci.Tvob", "ci.Tvvooaa", "ci.Tvvoobb", "ci.Tvvooab", "ci.Tvvooba",
      "ci.Zvoa", "ci.Zvob", "ci.Zvvooaa", "ci.Zvvoobb", "ci.Zvvooab", "ci.Zvvooba", "dm.Avvooaa", "dm.Avvoobb",
      "dm.Avvooab", "dm.Avvooba", "dm.Qooooaa", "dm.Qoooobb", "dm.Qooooab", "dm.Qooooba", "dm.Qvoooaa",
      "dm.Qvooobb", "dm.Qvoooab", "dm.Qvoooba", "dm.Qvovoaaaa", "dm.Qvovobbbb", "dm.Qvovoaabb", "dm.Qvovobbaa",
      "dm.Qvovoabab", "dm.Qvovobaba", "dm.Qooa", "dm.Qoob", "dm.Qvoa", "dm.Qvob", "dm.Qvva", "dm.Qvvb", n.No[0],
      n.No[1], n.Nv[0], n.Nv[1], triples ? 0 : 1, triples ? 1 : 0);
}

// The UCCD density pieces with the response amplitudes Z: diagonal
// one-particle blocks added to what the fourth-order singles and triples
// left, the vvoo piece in the P records; or full blocks over the integral
// records.
void ccd_density(bool diagonal, bool vvvv, const Counts& n) {
  const char* const d[4] = {diagonal ? "ci.doa" : "ci.Dooa", diagonal ? "ci.dob" : "ci.Doob",
                            diagonal ? "ci.dva" : "ci.Dvva", diagonal ? "ci.dvb" : "ci.Dvvb"};
  const char* const g[3] = {diagonal ? "ci.Pvvooaa" : "ci.Rvvooaa", diagonal ? "ci.Pvvoobb" : "ci.Rvvoobb",
                            diagonal ? "ci.Pvvooab" : "ci.Rvvooab"};
  cc_density_ccd_open(d[0], d[1], d[2], d[3], "ci.Rooooaa", "ci.Roooobb", "ci.Rooooab", g[0], g[1], g[2],
                      "ci.Rvovoaa", "ci.Rvovobb", "ci.Rvovoba", "ci.Rvovoab", "ci.Rvvvvaa", "ci.Rvvvvbb",
                      "ci.Rvvvvab", "ci.Tvvooaa", "ci.Tvvoobb", "ci.Tvvooab", "ci.Tvvooba", "ci.Zvvooaa",
                      "ci.Zvvoobb", "ci.Zvvooab", "ci.Zvvooba", "dm.Avvooaa", "dm.Avvoobb", "dm.Avvooab",
                      "dm.Qooooaa", "dm.Qoooobb", "dm.Qooooab", "dm.Qvovoaaaa", "dm.Qvovobbbb", "dm.Qvovoaabb",
                      "dm.Qvovobbaa", "dm.Qvovoabab", "dm.Qvovobaba", "dm.Qooa", "dm.Qoob", "dm.Qvva", "dm.Qvvb",
                      n.No[0], n.No[1], n.Nv[0], n.Nv[1], diagonal ? 0 : 1, vvvv ? 0 : 1, diagonal ? 1 : 0);
}

// The vooo and vvvo integral records set to zero: the density pieces of a
// method without singles.
void zero_singles_pieces(const std::vector<Shape>& records) {
  for (const Shape& x : records)
    if (x.name.compare(0, 8, "ci.Rvooo") == 0 || x.name.compare(0, 8, "ci.Rvvvo") == 0) zero(x);
}

// The densities of every open method (UCCD, UCCSD and their fourth-order
// and triples variants after their response): the correlation density
// pieces in place of the integrals (or in the P records),
// their back-transformation into the orbital Lagrangians, the orbital
// relaxation into "Da", "Db", "D" and "W", and for stage 2 the AO
// two-particle density in the integral list.
void density_stage(OpenAmplitudeMethod m, bool vvvv, const char* list, const Counts& n, const OpenRunRequest& q,
                   const std::vector<Shape>& records, const AmplitudeIterationSettings& s) {
  const int32_t Noa = n.No[0], Nob = n.No[1], Nva = n.Nv[0], Nvb = n.Nv[1];
  const bool triples = m == OpenAmplitudeMethod::kCcsdT || m == OpenAmplitudeMethod::kCcsdT1 ||
                       m == OpenAmplitudeMethod::kCcsdBT;
  const bool ccd4 = m == OpenAmplitudeMethod::kCcd4s || m == OpenAmplitudeMethod::kCcd4st;
  OpenDensityPieces pieces;
  if (triples || ccd4) {
    static const char* const kVooo[4] = {"ci.Pvoooaa", "ci.Pvooobb", "ci.Pvoooab", "ci.Pvoooba"};
    static const char* const kVvvo[4] = {"ci.Pvvvoaa", "ci.Pvvvobb", "ci.Pvvvoab", "ci.Pvvvoba"};
    static const char* const kVvoo[3] = {"ci.Pvvooaa", "ci.Pvvoobb", "ci.Pvvooab"};
    for (int b = 0; b < 4; ++b) {
      pieces.vooo[b] = kVooo[b];
      pieces.vvvo[b] = kVvvo[b];
      if (b < 3) pieces.vvoo[b] = kVvoo[b];
    }
  }
  if (m == OpenAmplitudeMethod::kMp3) {
    // The series wrote the one-particle blocks and its pieces over the
    // integrals; it has no singles pieces.
    zero_singles_pieces(records);
  } else if (ccd4) {
    // CCD4ST wrote the singles' pieces before its triples.
    if (m == OpenAmplitudeMethod::kCcd4s)
      cc_density_ccd4s_singles_open("ci.Pvooo", "ci.Pvvvo", OpenSizes{Noa, Nob, Nva, Nvb}, 0, 0);
    ccd_density(true, vvvv, n);
  } else if (triples) {
    // The triples left their pieces in the P records and the diagonals;
    // the oooo, vovo and four-virtual integrals are no longer needed and
    // receive the CCSD pieces added to zero.
    for (const Shape& x : records)
      if (x.name.compare(0, 8, "ci.Roooo") == 0 || x.name.compare(0, 8, "ci.Rvovo") == 0 ||
          x.name.compare(0, 8, "ci.Rvvvv") == 0)
        zero(x);
    const double quarter = 0.25, beta = m == OpenAmplitudeMethod::kCcsdT ? 1.0 : 0.0;
    for (int x = 0; x < 2; ++x)
      for (int y = x; y < 2; ++y)
        ten_combine_distributed_slots(ci("Pvvoo" + blk(x, y)).c_str(), ci("Tvvoo" + blk(x, y)).c_str(), &quarter,
                                      beta, 0, 0, 1, n.No[x], n.No[y], n.Nv[x], n.Nv[y]);
    ccsd_density(true, vvvv, n);
  } else if (m == OpenAmplitudeMethod::kCisd) {
    cc_density_cisd_open("ci.Dooa", "ci.Doob", "ci.Dvoa", "ci.Dvob", "ci.Dvva", "ci.Dvvb", "ci.Rooooaa", "ci.Roooobb",
                         "ci.Rooooab", "ci.Rvoooaa", "ci.Rvooobb", "ci.Rvoooba", "ci.Rvoooab", "ci.Rvvooaa",
                         "ci.Rvvoobb", "ci.Rvvooab", "ci.Rvovoaa", "ci.Rvovobb", "ci.Rvovoba", "ci.Rvovoab",
                         "ci.Rvvvoaa", "ci.Rvvvobb", "ci.Rvvvoba", "ci.Rvvvoab", "ci.Rvvvvaa", "ci.Rvvvvbb",
                         "ci.Rvvvvab", "ci.Tvoa", "ci.Tvob", "ci.Tvvooaa", "ci.Tvvoobb", "ci.Tvvooab", "ci.Tvvooba",
                         Noa, Nob, Nva, Nvb);
  } else if (m != OpenAmplitudeMethod::kCcsd) {
    if (m == OpenAmplitudeMethod::kCid)
      cc_density_cid_open("ci.Dooa", "ci.Doob", "ci.Dvva", "ci.Dvvb", "ci.Rooooaa", "ci.Roooobb", "ci.Rooooab",
                          "ci.Rvvooaa", "ci.Rvvoobb", "ci.Rvvooab", "ci.Rvovoaa", "ci.Rvovobb", "ci.Rvovoba",
                          "ci.Rvovoab", "ci.Rvvvvaa", "ci.Rvvvvbb", "ci.Rvvvvab", "ci.Tvvooaa", "ci.Tvvoobb",
                          "ci.Tvvooab", "ci.Tvvooba", Noa, Nob, Nva, Nvb, vvvv ? 0 : 1);
    else
      ccd_density(false, vvvv, n);
    // Doubles only: the vooo and vvvo pieces are zero.
    zero_singles_pieces(records);
  } else {
    ccsd_density(false, vvvv, n);
  }
  ten_backtransform_density_open(list, n.Ca, n.Cb, "ci.Wnoa", "ci.Wnob", OpenTransformNames{}, pieces, n.N, n.Nc,
                                 Noa, Nob, Nva, Nvb, 1, vvvv ? 4 : 3);
  if (!vvvv) {
    // The AO-driven ladder's part of the Lagrangian: the response amplitudes
    // against the ladder of T and T against the ladder of Z; CID pairs its
    // weighted amplitudes with the ladder of T at twice the weights.
    const bool cid = m == OpenAmplitudeMethod::kCid;
    const double f = cid ? 2.0 : 1.0;
    for (const auto& [X, G] : cid ? std::vector<std::pair<const char*, const char*>>{{"ci.Zvvoo", "ci.Gnnoo"}}
                                  : std::vector<std::pair<const char*, const char*>>{{"ci.Zvvoo", "ci.Gnnoo"},
                                                                                     {"ci.Tvvoo", "ci.Ynnoo"}}) {
      const std::string x = X, g = G;
      ten_contract_nnoo_vvoo_nv_open((x + "aa").c_str(), (g + "aa").c_str(), n.Ca, n.Ca, "ci.Wnoa", "ci.Wnoa",
                                     0.5 * f, n.N, n.Nc, Noa, Noa, Nva, Nva, 0);
      ten_contract_nnoo_vvoo_nv_open((x + "bb").c_str(), (g + "bb").c_str(), n.Cb, n.Cb, "ci.Wnob", "ci.Wnob",
                                     0.5 * f, n.N, n.Nc, Nob, Nob, Nvb, Nvb, 0);
      ten_contract_nnoo_vvoo_nv_open((x + "ab").c_str(), (g + "ab").c_str(), n.Ca, n.Cb, "ci.Wnoa", "ci.Wnob",
                                     2.0 * f, n.N, n.Nc, Noa, Nob, Nva, Nvb, 1);
    }
  }
  if ((triples || ccd4) && run_state.master) {
    // The full occupied and virtual blocks from the Lagrangian.
    const int32_t S[2] = {n.Nc + Noa, n.Nc + Nob};
    for (int x = 0; x < 2; ++x) {
      const std::string c = kSpin[x];
      cc_density_block_from_lagrangian(ci("Doo" + c).c_str(), ci("Wno" + c).c_str(), x == 0 ? n.Ca : n.Cb,
                                       ci("do" + c).c_str(), ci("eo" + c).c_str(), 0.5, q.degenerate, n.N, n.No[x],
                                       n.Nc);
      cc_density_block_from_lagrangian(ci("Dvv" + c).c_str(), ci("Wno" + c).c_str(), x == 0 ? n.Ca : n.Cb,
                                       ci("dv" + c).c_str(), ci("ev" + c).c_str(), 0.5, q.degenerate, n.N, n.Nv[x],
                                       S[x]);
    }
  }
  cc_orbital_relaxation_open("Da", "Db", "D", "ci.Wnna", "ci.Wnnb", "W", "ci.Dooa", "ci.Doob", "ci.Dvva",
                             "ci.Dvvb", "ea", "eb", "ci.Xvoa", "ci.Xvob", "ci.Wvoa", "ci.Wvob", "ci.Wnoa",
                             "ci.Wnob", n.Ca, n.Cb, "ci.D0nna", "ci.D0nnb", "ci.D1nna", "ci.D1nnb", "ci.F1nna",
                             "ci.F1nnb", list, n.N, n.Nc, Noa, Nob, Nva, Nvb, s.iterations, s.threshold);
  if (q.density < 2) return;
  ten_density_ao_direct_terms_open(list, n.Ca, n.Cb, "ci.D0nna", "ci.D0nnb", "ci.D1nna", "ci.D1nnb",
                                   OpenTransformNames{}, OpenPairRecords{}, n.N, n.Nc, Noa, Nob, Nva, Nvb,
                                   vvvv ? 0 : 1);
}

bool is_triples(OpenAmplitudeMethod m) {
  return m == OpenAmplitudeMethod::kCcsdT || m == OpenAmplitudeMethod::kCcsdT1 || m == OpenAmplitudeMethod::kCcsdBT;
}
bool is_ccd4(OpenAmplitudeMethod m) { return m == OpenAmplitudeMethod::kCcd4s || m == OpenAmplitudeMethod::kCcd4st; }

// The perturbative triples of converged UCCSD amplitudes (the doubles
// hold tau): "CCSD4T#1" from tau, "CCSD4T#2" ([T]) from t2 = tau - t1 t1,
// "CCSD4T" ((T)) from t2 with the singles terms.  Both spin cases, the
// lines of the energy parts; returns E(4)3.
double open_triples(OpenAmplitudeMethod m, double total, const Counts& n,
                    const std::vector<Shape>& records, bool zero_outputs = true) {
  for (const Shape& x : records) {
    if (!zero_outputs) break;
    const std::string& s = x.name;
    if (s.compare(0, 4, "ci.P") == 0 || s.compare(0, 4, "ci.Y") == 0 || s.compare(0, 5, "ci.do") == 0 ||
        s.compare(0, 5, "ci.dv") == 0)
      zero(x);
  }
  const int32_t Noa = n.No[0], Nob = n.No[1], Nva = n.Nv[0], Nvb = n.Nv[1];
  const bool tau = m == OpenAmplitudeMethod::kCcsdT1;
  if (!tau) {
    // A := tau - t1 t1 (antisymmetrised in the same-spin blocks).
    const double one = 1.0;
    for (int x = 0; x < 2; ++x) {
      const std::string b = blk(x, x), t = "ci.Tvo" + std::string(kSpin[x]);
      ten_combine_distributed_slots(ci("Avvoo" + b).c_str(), ci("Tvvoo" + b).c_str(), &one, 0.0, 0, 0, 1, n.No[x],
                                    n.No[x], n.Nv[x], n.Nv[x]);
      ten_product_vvoo_ai_bj_open(ci("Avvoo" + b).c_str(), t.c_str(), t.c_str(), -1.0, 1.0, n.No[x], n.No[x],
                                  n.Nv[x], n.Nv[x], 0);
    }
    ten_combine_distributed_slots("ci.Avvooab", "ci.Tvvooab", &one, 0.0, 0, 0, 1, Noa, Nob, Nva, Nvb);
    ten_product_vvoo_ai_bj_open("ci.Avvooab", "ci.Tvoa", "ci.Tvob", -1.0, 1.0, Noa, Nob, Nva, Nvb, 1);
  }
  const std::string X = tau ? "Tvvoo" : "Avvoo";
  ten_transpose_vvoo_baji_open(ci(X + "ba").c_str(), ci(X + "ab").c_str(), 0.0, 1.0, Noa, Nob, Nva, Nvb);
  ten_transpose_vvoo_baji_open("ci.Rvvooba", "ci.Rvvooab", 0.0, 1.0, Noa, Nob, Nva, Nvb);
  double e[2][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}};
  for (int x = 0; x < 2; ++x) {
    const int y = 1 - x;
    const std::string ss = blk(x, x), so = blk(x, y), os = blk(y, x), S = kSpin[x], O = kSpin[y];
    const std::string r[] = {ci("Rvvoo" + ss), ci("Rvvoo" + so), ci("Rvvvo" + ss), ci("Rvvvo" + so), ci("Rvvvo" + os),
                             ci("Rvooo" + ss), ci("Rvooo" + so), ci("Rvooo" + os), ci("Tvo" + S),     ci("Tvo" + O),
                             ci(X + ss),       ci(X + so),       ci(X + os),       ci("eo" + S),      ci("eo" + O),
                             ci("ev" + S),     ci("ev" + O),     ci("Pvvoo" + ss), ci("Pvvoo" + so), ci("Pvvvo" + ss),
                             ci("Pvvvo" + so), ci("Pvvvo" + os), ci("Pvooo" + ss), ci("Pvooo" + so), ci("Pvooo" + os),
                             ci("Yvo" + S),    ci("Yvo" + O),    ci("Yvvoo" + ss), ci("Yvvoo" + so), ci("Yvvoo" + os),
                             ci("do" + S),     ci("do" + O),     ci("dv" + S),     ci("dv" + O)};
    const char* c[34];
    for (int k = 0; k < 34; ++k) c[k] = r[k].c_str();
    if (m == OpenAmplitudeMethod::kCcsdT)
      cc_triples_open_singles(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11], c[12], c[13],
                              c[14], c[15], c[16], c[17], c[18], c[19], c[20], c[21], c[22], c[23], c[24], c[25],
                              c[26], c[27], c[28], c[29], c[30], c[31], c[32], c[33], &e[x][0], &e[x][1], &e[x][2],
                              &e[x][3], n.No[x], n.No[y], n.Nv[x], n.Nv[y]);
    else
      cc_triples_open(c[2], c[3], c[4], c[5], c[6], c[7], c[10], c[11], c[12], c[13], c[14], c[15], c[16], c[19],
                      c[20], c[21], c[22], c[23], c[24], c[27], c[28], c[29], c[30], c[31], c[32], c[33], &e[x][2],
                      &e[x][3], n.No[x], n.No[y], n.Nv[x], n.Nv[y]);
  }
  // e[x]: singles same, singles mixed, doubles same, doubles mixed.
  const double e31 = ((e[0][1] + e[0][0]) + e[1][0]) + e[1][1], e32 = ((e[0][2] + e[0][3]) + e[1][2]) + e[1][3];
  const double E = e31 + e32;
  if (run_state.master) {
    std::printf(" E(4)aaa = %15.10lf\n E(4)bbb = %15.10lf\n E(4)aab = %15.10lf\n E(4)bba = %15.10lf\n",
                e[0][0] + e[0][2], e[1][0] + e[1][2], e[0][1] + e[0][3], e[1][1] + e[1][3]);
    if (m == OpenAmplitudeMethod::kCcsdT) std::printf(" E(4)32  = %15.10lf\n E(4)31  = %15.10lf\n", e32, e31);
    std::printf(" E(4)3   = %15.10lf\n E       = %15.10lf\n", E, total + E);
    std::fflush(stdout);
  }
  return E;
}

// The right-hand side of the UCCSD response after the triples, in the Y
// records: the mirrored parts folded in, the same-spin blocks
// antisymmetrised, the singles terms of the chain rule through A = T2 -
// T1 T1 ("CCSD4T", "CCSD4T#2"), plus K (the UHF Fock block Fvo is zero).  For "CCSD4T" the vvoo
// pieces of the triples are folded the same way.
void triples_response_source(OpenAmplitudeMethod m, const Counts& n) {
  const int32_t Noa = n.No[0], Nob = n.No[1], Nva = n.Nv[0], Nvb = n.Nv[1];
  std::vector<const char*> fold{"Yvvoo"};
  if (m == OpenAmplitudeMethod::kCcsdT) fold.push_back("Pvvoo");
  // CCD4S: the singles' source alone, already antisymmetric and without a mirror.
  if (m == OpenAmplitudeMethod::kCcd4s) fold.clear();
  for (const char* r : fold) {
    const std::string x = r;
    ten_transpose_vvoo_baji_open(ci(x + "ab").c_str(), ci(x + "ba").c_str(), 1.0, 1.0, Nob, Noa, Nvb, Nva);
    ten_antisymmetrize_vvoo_baji_open(ci(x + "aa").c_str(), Noa, Nva);
    ten_antisymmetrize_vvoo_baji_open(ci(x + "bb").c_str(), Nob, Nvb);
  }
  if (m == OpenAmplitudeMethod::kCcsdT || m == OpenAmplitudeMethod::kCcsdBT) {
    const double beta = m == OpenAmplitudeMethod::kCcsdT ? 1.0 : 0.0;
    ten_contract_vvoo_abij_bj_open("ci.Yvvooaa", "ci.Tvoa", "ci.Yvoa", -1.0, beta, Noa, Noa, Nva, Nva, 1);
    ten_contract_vvoo_abij_bj_open("ci.Yvvoobb", "ci.Tvob", "ci.Yvob", -1.0, beta, Nob, Nob, Nvb, Nvb, 1);
    ten_contract_vvoo_abij_bj_open("ci.Yvvooab", "ci.Tvob", "ci.Yvoa", -1.0, 1.0, Noa, Nob, Nva, Nvb, 1);
    ten_contract_vvoo_baji_bj_open("ci.Yvvooab", "ci.Tvoa", "ci.Yvob", -1.0, 1.0, Noa, Nob, Nva, Nvb, 1);
  }
  const double one = 1.0;
  for (int x = 0; x < 2; ++x)
    for (int y = x; y < 2; ++y)
      ten_combine_distributed_slots(ci("Yvvoo" + blk(x, y)).c_str(), ci("Rvvoo" + blk(x, y)).c_str(), &one, 1.0, 0,
                                    0, 1, n.No[x], n.No[y], n.Nv[x], n.Nv[y]);
}

// The fourth-order singles (and for CCD4ST the triples from the CCD
// doubles) of converged open-shell CCD: prints their lines and returns
// their energy (every node).
double open_ccd_fourth_order(OpenAmplitudeMethod m, double total, const Counts& n, const std::vector<Shape>& records) {
  double e41 = cc_singles_ccd4s_open(OpenSizes{n.No[0], n.No[1], n.Nv[0], n.Nv[1]});
  msg_transfer(&e41, 1, 2, 0, 'b');
  if (run_state.master) {
    std::printf("\n E(4)1   = %15.10lf\n", e41);
    if (m == OpenAmplitudeMethod::kCcd4s) std::printf(" E       = %15.10lf\n", total + e41);
    std::fflush(stdout);
  }
  if (m == OpenAmplitudeMethod::kCcd4s) return e41;
  // The singles' density pieces (diagonals, vooo and vvvo) and the singles'
  // doubles source come first; the triples of the CCD doubles (as
  // "CCSD4T#1" takes them, CCD having no singles) add to them.
  cc_density_ccd4s_singles_open("ci.Pvooo", "ci.Pvvvo", OpenSizes{n.No[0], n.No[1], n.Nv[0], n.Nv[1]}, 0, 0);
  for (const Shape& x : records)
    if (x.name == "ci.Yvvooba" || x.name.compare(0, 8, "ci.Pvvoo") == 0) zero(x);
  double e43 = open_triples(OpenAmplitudeMethod::kCcsdT1, total + e41, n, records, false);
  msg_transfer(&e43, 1, 2, 0, 'b');
  return e41 + e43;
}

}  // namespace

bool cc_open_method_from_name(const char* theory, OpenAmplitudeMethod* method) {
  static const struct {
    const char* name;
    OpenAmplitudeMethod method;
  } kNames[] = {{"CID", OpenAmplitudeMethod::kCid},          {"CCD", OpenAmplitudeMethod::kCcd},
                {"CCSD", OpenAmplitudeMethod::kCcsd},        {"CCSD4T", OpenAmplitudeMethod::kCcsdT},
                {"CCSD4T#1", OpenAmplitudeMethod::kCcsdT1}, {"CCSD4T#2", OpenAmplitudeMethod::kCcsdBT},
                {"MP3", OpenAmplitudeMethod::kMp3},          {"CCD4S", OpenAmplitudeMethod::kCcd4s},
                {"CCD4ST", OpenAmplitudeMethod::kCcd4st},    {"CISD", OpenAmplitudeMethod::kCisd}};
  for (const auto& x : kNames)
    if (std::strcmp(theory, x.name) == 0) {
      if (method != nullptr) *method = x.method;
      return true;
    }
  return false;
}

AmplitudeIterationResult cc_open_shell_energy(OpenAmplitudeMethod method, const char* list, const char* fock_a,
                                              const char* fock_b, const char* Ca, const char* Cb, int32_t N,
                                              int32_t Nc, int32_t Noa, int32_t Nob, int32_t v4,
                                              const AmplitudeIterationSettings& s) {
  return cc_open_shell_run(method, list, fock_a, fock_b, Ca, Cb, N, Nc, Noa, Nob, v4, OpenRunRequest{}, s);
}

AmplitudeIterationResult cc_open_shell_run(OpenAmplitudeMethod method, const char* list, const char* fock_a,
                                           const char* fock_b, const char* Ca, const char* Cb, int32_t N,
                                           int32_t Nc, int32_t Noa, int32_t Nob, int32_t v4,
                                           const OpenRunRequest& q, const AmplitudeIterationSettings& s) {
  const Counts n{N, Nc, {Noa, Nob}, {N - Nc - Noa, N - Nc - Nob}, Ca, Cb};
  if (Noa < 1 || Nob < 0 || n.Nv[0] < 1 || n.Nv[1] < 1)
    run_fatal_stop_printf("\n %s: %d alpha and %d beta correlated occupied orbitals with %d and %d virtual ones "
                          "leave nothing to correlate\n",
                          method_name(method), Noa, Nob, n.Nv[0], n.Nv[1]);
  const bool mp3 = method == OpenAmplitudeMethod::kMp3, ccd4 = is_ccd4(method);
  // MP3 and CISD take their ladder from the stored four-virtual integrals
  // whatever "v4" holds.
  const bool vvvv = v4 != 0 || mp3 || method == OpenAmplitudeMethod::kCisd, triples = is_triples(method) || ccd4;
  std::vector<Shape> records = transformation_records(n, vvvv);
  const bool cc = method == OpenAmplitudeMethod::kCcsd || method == OpenAmplitudeMethod::kCcd;
  const bool density = q.density > 0 && (cc || method == OpenAmplitudeMethod::kCid ||
                                         method == OpenAmplitudeMethod::kCisd || triples || mp3);
  const bool response = (q.response != 0 || density) && (cc || triples);
  const bool cid_density = density && method == OpenAmplitudeMethod::kCid;
  for (const Shape& x : amplitude_records(n, vvvv, triples, response || mp3 || cid_density)) records.push_back(x);
  if (density)
    for (const Shape& x : density_records(n)) records.push_back(x);
  if (mp3 && !density)
    for (int x = 0; x < 2; ++x) {
      records.push_back({"ci.Doo" + std::string(kSpin[x]), n.No[x], n.No[x], 0, 0});
      records.push_back({"ci.Dvv" + std::string(kSpin[x]), n.Nv[x], n.Nv[x], 0, 0});
    }
  declare(records);
  ten_transform_integrals_open(list, fock_a, fock_b, Ca, Cb, OpenTransformNames{}, N, Nc, Noa, Nob, n.Nv[0],
                               n.Nv[1], vvvv ? 4 : 3);
  AmplitudeIterationResult r;
  if (mp3) {
    // The second-order pieces overwrite the (vv|oo) integrals: energies only.
    r.total = cc_mp3_open("ci.Rvvoo", s.reference, OpenSizes{Noa, Nob, n.Nv[0], n.Nv[1]});
    msg_transfer(&r.total, 1, 2, 0, 'b');
    r.E = r.total - s.reference;
    r.converged = true;
  } else {
    // The AO ladder's operator panels are the same on every iteration: kept
    // (where the store has room) through the iterations and through the
    // response, not through the triples.
    const OpenAmplitudeMethod iterated = triples && !ccd4 ? OpenAmplitudeMethod::kCcsd
                                         : ccd4               ? OpenAmplitudeMethod::kCcd
                                                              : method;
    StageTimer timer(iterations_label(iterated));
    if (!vvvv) ten_ao_pair_exchange_keep("ci.Knnnn", list);
    r = iterate(iterated, vvvv, list, n, s);
    ten_ao_pair_exchange_keep_end();
  }
  if (ccd4) r.total += open_ccd_fourth_order(method, r.total, n, records);
  if (is_triples(method)) {
    StageTimer timer(
        triples_stage_label(method == OpenAmplitudeMethod::kCcsdT, method == OpenAmplitudeMethod::kCcsdBT));
    r.triples = open_triples(method, r.total, n, records);
    msg_transfer(&r.triples, 1, 2, 0, 'b');
    r.total += r.triples;
  }
  if (response && triples) triples_response_source(method, n);
  if (response) {
    const bool singles = method != OpenAmplitudeMethod::kCcd && !ccd4;
    StageTimer timer(singles ? "E1(CCSD) response" : "E1(CCD) response");
    if (!vvvv) ten_ao_pair_exchange_keep("ci.Knnnn", list);
    iterate_response(singles, vvvv, triples, list, n, s);
    ten_ao_pair_exchange_keep_end();
  }
  if (cid_density && !vvvv) {
    // The weighted amplitudes T / (1 + (T, T)) of the AO-driven ladder's
    // density, in the MO and AO bases.
    const double w = 1.0 / (1.0 + r.t2);
    for (int x = 0; x < 2; ++x)
      for (int y = x; y < 2; ++y) {
        const std::string b = blk(x, y);
        ten_combine_distributed_slots(ci("Zvvoo" + b).c_str(), ci("Tvvoo" + b).c_str(), &w, 0.0, 0, 0, 1, n.No[x],
                                      n.No[y], n.Nv[x], n.Nv[y]);
        ten_transform_vvoo_to_ao_open(ci("Zvvoo" + b).c_str(), ci("Znnoo" + b).c_str(), x == 0 ? Ca : Cb,
                                      y == 0 ? Ca : Cb, N, Nc, n.No[x], n.No[y], n.Nv[x], n.Nv[y]);
      }
  }
  if (density) {
    StageTimer timer("density and relaxation");
    density_stage(method, vvvv, list, n, q, records, s);
  }
  if (q.before_release != nullptr) q.before_release(q.context);
  release(records);
  return r;
}

}  // namespace kelvane
