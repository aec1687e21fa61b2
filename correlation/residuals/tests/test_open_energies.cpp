// UCCSD, UCCSD(T) and UCCSD[T] of the hydroxyl radical (cc-pVDZ, UHF, all
// electrons and the oxygen 1s frozen) from the open-shell CCSD residual and
// the open-shell triples, against the values of two independent programs.
#include "correlation/residuals/tests/hydroxyl_support.h"
#include "correlation/residuals/triples.h"
#include "correlation/tensor/algebra.h"
#include "correlation/tensor/kernels/kernels.h"

namespace kelvane {
namespace {

using namespace residual_test;
using namespace hydroxyl_test;

// Converges UCCSD as the project's iterations do: the builder's residual
// less the Rayleigh-quotient energy times the amplitudes, DIIS, and the
// orbital-energy step.  Returns the correlation energy.
double iterate_ccsd(const OpenSizes& s) {
  // The block order in `bl` fixes the layout of the concatenated vectors T, V, D and G; slicing
  // and joining must go through the blocks in this same order.
  const std::vector<Block> bl = blocks(s);
  std::vector<double> T, V, D;
  for (const Block& b : bl) {
    const std::vector<double> R = get(b.R.c_str(), b.size);
    V.insert(V.end(), R.begin(), R.end());
    D.insert(D.end(), b.D.begin(), b.D.end());
  }
  // First-order start: with zero amplitudes the residual is V, and one orbital-energy step from
  // zero gives -V / D.
  for (size_t k = 0; k < V.size(); ++k) T.push_back(-V[k] / D[k]);
  std::vector<std::vector<double>> ht, hg;
  double E = 0;
  for (int pass = 0; pass < 100; ++pass) {
    int64_t off = 0;
    for (const Block& b : bl) {
      put(b.T.c_str(), std::vector<double>(T.begin() + off, T.begin() + off + b.size));
      off += b.size;
    }
    // Reads the T records just stored and leaves the residual in the G records, so the amplitudes
    // must be written first.
    ccsd_open(s);
    std::vector<double> G;
    for (const Block& b : bl) {
      const std::vector<double> g = get(b.G.c_str(), b.size);
      G.insert(G.end(), g.begin(), g.end());
    }
    // At the solution G = E T, and the quotient reduces to E = <T,V>. With <T,V> = -0.2 and <T,T>
    // = 0.25, E = (-0.2 + 0.25 E) / 1.25 gives E = -0.2.
    E = (metric(bl, T, V) + metric(bl, T, G)) / (1.0 + metric(bl, T, T));
    for (size_t k = 0; k < G.size(); ++k) G[k] -= E * T[k];
    // Leaving before the update keeps the T records equal to the amplitudes whose residual passed,
    // and triples() reads those records.
    if (std::sqrt(dot(G, G)) < 1e-10) break;
    // At most eight pairs are kept. Both lists drop their oldest entry together so that ht[i] and
    // hg[i] stay a matching pair.
    if (ht.size() == 8) {
      ht.erase(ht.begin());
      hg.erase(hg.begin());
    }
    ht.push_back(T);
    hg.push_back(G);
    std::vector<double> tn, gn;
    diis_extrapolate(ht, hg, &tn, &gn);
    // The step starts from the extrapolated amplitudes and uses the extrapolated residual, not the
    // latest ones.
    for (size_t k = 0; k < T.size(); ++k) T[k] = tn[k] - gn[k] / D[k];
  }
  return E;
}

// The triples after converged UCCSD: (T) (singles 1) or [T] (singles 0) of
// the doubles t2 = tau - t1 t1, both own-spin calls.
double triples(const OpenSizes& s, bool singles) {
  // A := t2 (the mirror ba rebuilt from ab).
  for (int x = 0; x < 2; ++x) {
    const std::string b = blk(x, x), t = "ci.Tvo" + std::string(kSpin[x]);
    // Works on a copy, so the T records survive and triples() can be called again for the other
    // variant.
    put(("ci.Avvoo" + b).c_str(), get(("ci.Tvvoo" + b).c_str(), s.vvoo(x, x)));
    ten_product_vvoo_ai_bj_open(("ci.Avvoo" + b).c_str(), t.c_str(), t.c_str(), -1.0, 1.0, s.No[x], s.No[x], s.Nv[x],
                                s.Nv[x], 0);
  }
  put("ci.Avvooab", get("ci.Tvvooab", s.vvoo(0, 1)));
  ten_product_vvoo_ai_bj_open("ci.Avvooab", "ci.Tvoa", "ci.Tvob", -1.0, 1.0, s.No[0], s.No[1], s.Nv[0], s.Nv[1], 1);
  ten_transpose_vvoo_baji_open("ci.Avvooba", "ci.Avvooab", 0.0, 1.0, s.No[0], s.No[1], s.Nv[0], s.Nv[1]);
  double E = 0;
  for (int x = 0; x < 2; ++x) {
    // x is the own spin and y the other. For x = 0 the labels are ss = aa, so = ab, os = ba; for x
    // = 1 they are bb, ba and ab.
    const int y = 1 - x;
    const std::string ss = blk(x, x), so = blk(x, y), os = blk(y, x), S = kSpin[x], O = kSpin[y];
    auto r = [](const std::string& v) { return "ci." + v; };
    // The order is the argument order of cc_triples_open_singles. The call without singles picks
    // from the same list by index and skips 0, 1, 8, 9, 17, 18, 25 and 26, so inserting a name
    // shifts both calls.
    const std::string n[] = {r("Rvvoo" + ss), r("Rvvoo" + so), r("Rvvvo" + ss), r("Rvvvo" + so), r("Rvvvo" + os),
                             r("Rvooo" + ss), r("Rvooo" + so), r("Rvooo" + os), r("Tvo" + S),     r("Tvo" + O),
                             r("Avvoo" + ss), r("Avvoo" + so), r("Avvoo" + os), r("eo" + S),      r("eo" + O),
                             r("ev" + S),     r("ev" + O),     r("Pvvoo" + ss), r("Pvvoo" + so), r("Pvvvo" + ss),
                             r("Pvvvo" + so), r("Pvvvo" + os), r("Pvooo" + ss), r("Pvooo" + so), r("Pvooo" + os),
                             r("Yvo" + S),    r("Yvo" + O),    r("Yvvoo" + ss), r("Yvvoo" + so), r("Yvvoo" + os),
                             r("do" + S),     r("do" + O),     r("dv" + S),     r("dv" + O)};
    // The mixed (vv|oo) block of the beta call is the mirror of "ci.Rvvooab".
    if (x == 1) {
      ten_size_record("ci.Rvvooba", s.Nv[1], s.Nv[0], s.No[1], s.No[0], 1);
      ten_transpose_vvoo_baji_open("ci.Rvvooba", "ci.Rvvooab", 0.0, 1.0, s.No[0], s.No[1], s.Nv[0], s.Nv[1]);
    }
    // The variant without singles fills just e[2] and e[3]; the zeros keep e[0] and e[1] out of
    // the sum.
    double e[4] = {0, 0, 0, 0};
    if (singles)
      cc_triples_open_singles(n[0].c_str(), n[1].c_str(), n[2].c_str(), n[3].c_str(), n[4].c_str(), n[5].c_str(),
                              n[6].c_str(), n[7].c_str(), n[8].c_str(), n[9].c_str(), n[10].c_str(), n[11].c_str(),
                              n[12].c_str(), n[13].c_str(), n[14].c_str(), n[15].c_str(), n[16].c_str(),
                              n[17].c_str(), n[18].c_str(), n[19].c_str(), n[20].c_str(), n[21].c_str(),
                              n[22].c_str(), n[23].c_str(), n[24].c_str(), n[25].c_str(), n[26].c_str(),
                              n[27].c_str(), n[28].c_str(), n[29].c_str(), n[30].c_str(), n[31].c_str(),
                              n[32].c_str(), n[33].c_str(), &e[0], &e[1], &e[2], &e[3], s.No[x], s.No[y], s.Nv[x],
                              s.Nv[y]);
    else
      cc_triples_open(n[2].c_str(), n[3].c_str(), n[4].c_str(), n[5].c_str(), n[6].c_str(), n[7].c_str(),
                      n[10].c_str(), n[11].c_str(), n[12].c_str(), n[13].c_str(), n[14].c_str(), n[15].c_str(),
                      n[16].c_str(), n[19].c_str(), n[20].c_str(), n[21].c_str(), n[22].c_str(), n[23].c_str(),
                      n[24].c_str(), n[27].c_str(), n[28].c_str(), n[29].c_str(), n[30].c_str(), n[31].c_str(),
                      n[32].c_str(), n[33].c_str(), &e[2], &e[3], s.No[x], s.No[y], s.Nv[x], s.Nv[y]);
    E += e[0] + e[1] + e[2] + e[3];
  }
  return E;
}

// Nc is the number of frozen core orbitals. The energies are totals, not correlation parts, and
// ccsd_bt is the [T] value.
struct Case {
  int32_t Nc;
  double ccsd, ccsd_t, ccsd_bt;
};

class HydroxylEnergy : public ::testing::TestWithParam<Case> {};

TEST_P(HydroxylEnergy, MatchesReference) {
  const Case& c = GetParam();
  const OpenSizes s = load_hydroxyl(c.Nc);
  // Freezing the core does not change the UHF energy, so one reference serves both cases.
  const double reference = -75.39384603346424;
  // Must run before triples(), which takes the converged amplitudes from the records this call
  // leaves behind.
  const double E = iterate_ccsd(s);
  EXPECT_NEAR(reference + E, c.ccsd, 1e-8);
  EXPECT_NEAR(reference + E + triples(s, true), c.ccsd_t, 1e-8);
  EXPECT_NEAR(reference + E + triples(s, false), c.ccsd_bt, 1e-8);
}

// In the all-electron case the correlation energy is about -0.165514, (T) adds about -0.001751 and
// [T] about -0.001804. The two triples variants differ by about 5e-5, far above the 1e-8
// tolerance, so swapping them would fail.
INSTANTIATE_TEST_SUITE_P(Hydroxyl, HydroxylEnergy,
                         ::testing::Values(Case{0, -75.55935980895677, -75.56111102591208, -75.561164114983569},
                                           Case{1, -75.55753712186541, -75.55926699841922, -75.559319200480033}));

}  // namespace
}  // namespace kelvane
