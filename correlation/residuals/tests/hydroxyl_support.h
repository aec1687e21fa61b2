// The hydroxyl radical (cc-pVDZ, UHF) as the open-shell test system: its
// open-shell integral classes, the records of the CCSD residual and of the
// response, and the amplitude blocks with their metric.
#pragma once

#include <string>
#include <vector>

#include "correlation/integral_transform.h"
#include "correlation/residuals/tests/open_test_support.h"

namespace kelvane::hydroxyl_test {

using namespace residual_test;

// Sets up the hydroxyl test case and presents its amplitudes as one weighted vector. load_hydroxyl
// runs the SCF, declares the records and transforms the integrals, and must come first because the
// other helpers refer to those records by name. A test then fills the T records, calls ccsd_open
// to get the G records, and uses blocks and metric to walk over the unknowns and form scalar
// products. OpenSizes carries the dimensions through all of these, with index 0 for alpha and 1
// for beta.
struct OpenSizes {
  int32_t N = 0, Nc = 0, No[2] = {0, 0}, Nv[2] = {0, 0};
  int64_t vo(int x) const { return int64_t{Nv[x]} * No[x]; }
  int64_t vvoo(int x, int y) const { return vo(x) * vo(y); }
};
inline const char* const kSpin[2] = {"a", "b"};
// Gives the spin suffix of a record name, so blk(0, 1) is "ab".
inline std::string blk(int x, int y) { return std::string(kSpin[x]) + kSpin[y]; }

// UHF hydroxyl, the open-shell integral classes and the records of the CCSD
// residual and the triples.
inline OpenSizes load_hydroxyl(int32_t Nc) {
  // Nc is taken off the occupied counts only: Nc = 1 gives No = {4, 3}, while Nv stays {n - 5, n -
  // 4}. The SCF itself still uses all 5 alpha and 4 beta electrons.
  double nuclear = 0.0;
  const int n = scf_test::load_hf_system({{8, 0, 0, 0}, {1, 0, 0, 1.832467423856}}, "cc-pvdz.bas", &nuclear);
  double total = 0, e1, ej, ek;
  printed([&] {
    scf_hf_stored("S", "H", "VNNNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ", "scfG", "scfX",
                  "scfZ", &total, &e1, &ej, &ek, &nuclear, 5, 4, n, 0, 0, 1e-11, 200);
  });
  // Pins the SCF solution the later reference numbers rest on. A mismatch is recorded as a failure
  // but does not stop the setup.
  EXPECT_NEAR(total, -75.39384603346424, 1e-8);
  OpenSizes s;
  s.N = n;
  s.Nc = Nc;
  s.No[0] = 5 - Nc;
  s.No[1] = 4 - Nc;
  s.Nv[0] = n - 5;
  s.Nv[1] = n - 4;
  for (int x = 0; x < 2; ++x) {
    const std::string X = kSpin[x];
    const int64_t o = s.No[x], v = s.Nv[x];
    const struct {
      std::string name;
      int64_t size;
    } fock[] = {{"ci.Fno" + X, int64_t{n} * o}, {"ci.Fnv" + X, int64_t{n} * v}, {"ci.Foo" + X, o * o},
                {"ci.Fvo" + X, v * o},          {"ci.Fvv" + X, v * v},          {"ci.eo" + X, o},
                {"ci.ev" + X, v}};
    for (const auto& f : fock) scf_test::declare(f.name.c_str(), f.size);
    for (const char* r : {"ci.Tvo", "ci.Gvo", "ci.Qvo", "ci.Yvo", "ci.Zvo"}) ten_size_record((r + X).c_str(), s.Nv[x], s.No[x], 0, 0, 1);
    ten_size_record(("ci.Qoo" + X).c_str(), s.No[x], s.No[x], 0, 0, 1);
    ten_size_record(("ci.Qvv" + X).c_str(), s.Nv[x], s.Nv[x], 0, 0, 1);
    ten_size_record(("ci.do" + X).c_str(), s.No[x], 1, 0, 0, 1);
    ten_size_record(("ci.dv" + X).c_str(), s.Nv[x], 1, 0, 0, 1);
  }
  // These shapes come from the same n, Nc, No and Nv that the transformation below receives; the
  // two calls must agree.
  for (const transform_test::ClassRule& r : transform_test::open_classes(n, Nc, s.No, s.Nv))
    ten_size_record(r.name.c_str(), r.a, r.b, r.c, r.d, 1);
  printed([&] {
    ten_transform_integrals_open("VNNNN", "Fa", "Fb", "Ca", "Cb", OpenTransformNames{}, n, Nc, s.No[0], s.No[1],
                                 s.Nv[0], s.Nv[1], 4);
  });
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y) {
      // Alpha and beta have different ranges, so ab and ba records differ in shape: ab is (Nva,
      // Nvb, Noa, Nob) and ba is (Nvb, Nva, Nob, Noa).
      const std::string b = blk(x, y);
      const int32_t vx = s.Nv[x], vy = s.Nv[y], ox = s.No[x], oy = s.No[y];
      for (const char* r : {"ci.Tvvoo", "ci.Gvvoo", "ci.Avvoo", "ci.Yvvoo", "ci.Pvvoo", "ci.Zvvoo", "ci.Uvvoo"})
        ten_size_record((r + b).c_str(), vx, vy, ox, oy, 1);
      // First and third index carry spin x, second and fourth spin y.
      ten_size_record(("ci.Pvvvo" + b).c_str(), vx, vy, vx, oy, 1);
      ten_size_record(("ci.Pvooo" + b).c_str(), vx, oy, ox, oy, 1);
      ten_size_record(("ci.Qvooo" + b).c_str(), vx, oy, ox, oy, 1);
      ten_size_record(("ci.Qoooo" + b).c_str(), ox, oy, ox, oy, 1);
      ten_size_record(("ci.Qvovo" + blk(x, x) + blk(y, y)).c_str(), vx, vy, ox, oy, 1);
    }
  // The mirror of the mixed (vo|vo) block that the response builder writes.
  ten_size_record("ci.Rvvooba", s.Nv[1], s.Nv[0], s.No[1], s.No[0], 1);
  // Qabab, Qbaba: (Nva, Nva, Nob, Nob), (Nvb, Nvb, Noa, Noa).
  ten_size_record("ci.Qvovoabab", s.Nv[0], s.Nv[0], s.No[1], s.No[1], 1);
  ten_size_record("ci.Qvovobaba", s.Nv[1], s.Nv[1], s.No[0], s.No[0], 1);
  return s;
}

// Computes the G records from the T records on the storage of load_hydroxyl. The arguments are all
// plain strings, so the compiler cannot catch a swap: the vooo, vovo and vvvo classes go in as aa,
// bb, ba, ab, but Tvvoo and Avvoo as aa, bb, ab, ba.
inline void ccsd_open(const OpenSizes& s) {
  cc_residual_ccsd_open("ci.eoa", "ci.eob", "ci.eva", "ci.evb", "ci.Fvoa", "ci.Fvob", "ci.Rooooaa", "ci.Roooobb",
                        "ci.Rooooab", "ci.Rvoooaa", "ci.Rvooobb", "ci.Rvoooba", "ci.Rvoooab", "ci.Rvvooaa",
                        "ci.Rvvoobb", "ci.Rvvooab", "ci.Rvovoaa", "ci.Rvovobb", "ci.Rvovoba", "ci.Rvovoab",
                        "ci.Rvvvoaa", "ci.Rvvvobb", "ci.Rvvvoba", "ci.Rvvvoab", "ci.Rvvvvaa", "ci.Rvvvvbb",
                        "ci.Rvvvvab", "ci.Tvoa", "ci.Tvob", "ci.Tvvooaa", "ci.Tvvoobb", "ci.Tvvooab", "ci.Tvvooba",
                        "ci.Gvoa", "ci.Gvob", "ci.Gvvooaa", "ci.Gvvoobb", "ci.Gvvooab", "ci.Avvooaa", "ci.Avvoobb",
                        "ci.Avvooab", "ci.Avvooba", "ci.Qooooaa", "ci.Qoooobb", "ci.Qooooab", "ci.Qvoooaa",
                        "ci.Qvooobb", "ci.Qvoooba", "ci.Qvoooab", "ci.Qvovoaaaa", "ci.Qvovobbbb", "ci.Qvovoaabb",
                        "ci.Qvovobbaa", "ci.Qvovoabab", "ci.Qvovobaba", "ci.Qooa", "ci.Qoob", "ci.Qvva", "ci.Qvvb",
                        "ci.Qvoa", "ci.Qvob", s.No[0], s.No[1], s.Nv[0], s.Nv[1], 1);
}

// The amplitudes in one vector: T1a, T1b, Taa, Tbb, Tab.
struct Block {
  // Names of the amplitude record, its residual and its source term: Fvo for singles, Rvvoo for
  // doubles.
  std::string T, G, R;
  int64_t size;
  // Virtual minus occupied orbital energies, one per element, in the storage order of the records.
  std::vector<double> D;
  double weight;  // in the energy
};

// Reads the orbital energies, so it needs load_hydroxyl to have run. The order of the blocks fixes
// the layout of the joint vector that metric walks.
inline std::vector<Block> blocks(const OpenSizes& s) {
  std::vector<Block> out;
  for (int x = 0; x < 2; ++x) {
    Block b{"ci.Tvo" + std::string(kSpin[x]), "ci.Gvo" + std::string(kSpin[x]), "ci.Fvo" + std::string(kSpin[x]),
            s.vo(x), {}, 1.0};
    const std::vector<double> eo = get(("ci.eo" + std::string(kSpin[x])).c_str(), s.No[x]),
                              ev = get(("ci.ev" + std::string(kSpin[x])).c_str(), s.Nv[x]);
    // a runs fastest, as in the record, so element (a, i) sits at a + Nv * i: with Nv = 14, a = 2
    // and i = 1 it is 16.
    for (int i = 0; i < s.No[x]; ++i)
      for (int a = 0; a < s.Nv[x]; ++a) b.D.push_back(ev[a] - eo[i]);
    out.push_back(b);
  }
  // The ba block is not listed, as it would count the mixed amplitudes twice.
  for (auto [x, y] : {std::pair<int, int>{0, 0}, {1, 1}, {0, 1}}) {
    const std::string k = blk(x, y);
    // A same-spin block stores each unique element four times, up to sign, by swapping a, b and i,
    // j. An amplitude of 0.2 adds 4 * 0.04 * 0.25 = 0.04, the same as a single entry with weight
    // 1.
    Block b{"ci.Tvvoo" + k, "ci.Gvvoo" + k, "ci.Rvvoo" + k, s.vvoo(x, y), {}, x == y ? 0.25 : 1.0};
    const std::vector<double> eox = get(("ci.eo" + std::string(kSpin[x])).c_str(), s.No[x]),
                              evx = get(("ci.ev" + std::string(kSpin[x])).c_str(), s.Nv[x]),
                              eoy = get(("ci.eo" + std::string(kSpin[y])).c_str(), s.No[y]),
                              evy = get(("ci.ev" + std::string(kSpin[y])).c_str(), s.Nv[y]);
    for (int j = 0; j < s.No[y]; ++j)
      for (int i = 0; i < s.No[x]; ++i)
        for (int bb = 0; bb < s.Nv[y]; ++bb)
          for (int a = 0; a < s.Nv[x]; ++a) b.D.push_back(evx[a] + evy[bb] - eox[i] - eoy[j]);
    out.push_back(b);
  }
  return out;
}

// The metric of the open-shell amplitudes: singles 1, same-spin doubles
// 1/4, mixed doubles 1 (the spin-orbital sums over unique elements).
inline double metric(const std::vector<Block>& bl, const std::vector<double>& x, const std::vector<double>& y) {
  double t = 0;
  int64_t off = 0;
  for (const Block& b : bl) {
    for (int64_t k = 0; k < b.size; ++k) t += b.weight * x[off + k] * y[off + k];
    off += b.size;
  }
  return t;
}

}  // namespace kelvane::hydroxyl_test
