// The coupled-cluster drivers on a fixture system with more alpha than beta
// electrons and a non-canonical reference (Fvo and off-diagonal Foo, Fvv):
// the spin-orbital CCSD amplitudes solve the projected equations of the
// determinant oracle, the spin-orbital, Jacobi and alpha/beta forms give one
// energy, and the CCSD densities are the derivatives of the energy with
// respect to every block (central differences) and contract to it; the
// singles density kernels match the residual kernels they differentiate,
// and the CC2 flavours agree. Against the oracle also the doubles methods of
// all three flavours (CID the lowest root over the reference and its
// doubles, CCD the oracle's CCD) and the closed-shell CCSD and QCISD.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/drivers/closed_shell_doubles.h"
#include "generated/drivers/drivers_cc2.h"
#include "generated/drivers/drivers_s_ccsd.h"
#include "generated/drivers/drivers_u_ccsd.h"
#include "generated/drivers/open_shell_doubles.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/eigen.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using namespace block_fixture;
using testing_support::printed;
using Vec = std::vector<double>;

const char* const kBlocks[9] = {"cct_Foo",   "cct_Fvo",   "cct_Fvv",   "cct_Roooo", "cct_Rvooo",
                                "cct_Rvvoo", "cct_Rvovo", "cct_Rvvvo", "cct_Rvvvv"};
const char* const kDens[9] = {"cct_Doo",   "cct_Dvo",   "cct_Dvv",   "cct_Poooo", "cct_Pvooo",
                              "cct_Pvvoo", "cct_Pvovo", "cct_Pvvvo", "cct_Pvvvv"};
const char* const kAmp[4] = {"cct_Tvo", "cct_Tvvoo", "cct_Zvo", "cct_Zvvoo"};

// The pool and a fresh in-memory record store (no files) for each test.
void fresh_store() {
  ensure_pool();
  rec_open_store("", -64);
}

// The nine spin-orbital blocks as arrays in record order.
std::vector<Vec> nine(const MoBlockSet& b) {
  return {b.foo, b.fvo, b.fvv, b.roooo, b.rvooo, b.rvvoo, b.rvovo, b.rvvvo, b.rvvvv};
}

// Records named in a test, removed when it ends however it ends.
struct Records {
  std::vector<std::string> names;
  ~Records() {  // the store frees the newest record first
    for (auto n = names.rbegin(); n != names.rend(); ++n)
      if (rec_exists(n->c_str())) rec_free(n->c_str());
  }
  void put(const char* name, const Vec& x) {
    if (!rec_exists(name)) {
      rec_allocate(name, 8 * static_cast<int64_t>(x.size()));
      names.push_back(name);
    }
    rec_write(name, 0, x.data(), 8 * static_cast<int64_t>(x.size()));
  }
  void reserve(const char* name, int64_t doubles) { put(name, Vec(doubles, 0.0)); }
  Vec get(const char* name, int64_t doubles) const {
    Vec x(doubles);
    rec_read(name, 0, x.data(), 8 * doubles);
    return x;
  }
};

struct SpinOrbitalRun {
  int no, nv;
  Records rec;
  explicit SpinOrbitalRun(const MoBlockSet& b) : no(b.no), nv(b.nv) {
    const std::vector<Vec> x = nine(b);
    for (int k = 0; k < 9; ++k) {
      rec.put(kBlocks[k], x[k]);
      rec.reserve(kDens[k], static_cast<int64_t>(x[k].size()));
    }
    const int64_t n1 = int64_t{no} * nv;
    for (int k = 0; k < 4; ++k) rec.reserve(kAmp[k], k % 2 ? n1 * n1 : n1);
  }
  void set_blocks(const std::vector<Vec>& x) {
    for (int k = 0; k < 9; ++k) rec.put(kBlocks[k], x[k]);
  }
  double ccsd(std::string* out = nullptr) {
    double e = NAN;
    const std::string o = printed([&] {
      gen_s_ccsd(kBlocks, kAmp[0], kAmp[1], &e, no, nv);
      gen_s_ccsd_lambda(kBlocks, kAmp[0], kAmp[1], kAmp[2], kAmp[3], kDens, no, nv);
    });
    if (out != nullptr) *out = o;
    return e;
  }
  double ccsd_2() {
    double e = NAN;
    printed([&] { gen_s_ccsd_2(kBlocks, kAmp[0], kAmp[1], &e, no, nv); });
    return e;
  }
};

const Shape kShape{3, 2, 4, 5};  // S_ No = 5, Nv = 9

// The fixture system with its two-electron integrals and its
// virtual-occupied Fock elements scaled by `scale` (h remade so that the
// Fock matrix stays that of the reference): a weakly correlated system on
// which the plain iterations converge. The virtual-occupied Fock elements
// take `vo_scale` (0: a reference that obeys Brillouin's theorem).
SpinOrbitalSystem weakened(const SpinOrbitalSystem& sys, double scale, double vo_scale) {
  SpinOrbitalSystem x = sys;
  const int n = sys.n();
  for (double& v : x.ints.v) v *= scale;
  for (int p = 0; p < n; ++p)
    for (int q = 0; q < n; ++q)
      if ((p >= sys.no) != (q >= sys.no)) x.fock[p + int64_t{n} * q] *= vo_scale;
  for (int p = 0; p < n; ++p)
    for (int q = 0; q <= p; ++q) {
      double g = 0.0;
      for (int k = 0; k < sys.no; ++k) g += x.ints.two(p, q, k, k) - x.ints.two(p, k, k, q);
      x.ints.h[ci_oracle::packed(p, q)] = x.f(p, q) - g;
    }
  x.eref = 0.0;
  for (int k = 0; k < sys.no; ++k) {
    x.eref += x.ints.one(k, k);
    for (int m = 0; m < sys.no; ++m) x.eref += 0.5 * (x.ints.two(k, k, m, m) - x.ints.two(k, m, m, k));
  }
  return x;
}

SpinOrbitalSystem weak_system(Shape shape, uint64_t seed, bool closed = false, bool brillouin = false) {
  return weakened(make_system(shape, seed, closed), 0.3, brillouin ? 0.0 : 0.3);
}

double printed_value(const std::string& out, const char* key) {
  const size_t at = out.rfind(key);
  EXPECT_NE(at, std::string::npos) << out;
  return at == std::string::npos ? NAN : std::strtod(out.c_str() + at + std::strlen(key), nullptr);
}

// The alpha/beta blocks in the 27 records the unrestricted front end hands
// its drivers: the six Fock blocks (named `fock` + k), then per class aa,
// bb, ab and, for vooo, vovo and vvvo, ba (named `integral` + class +
// pair). With `shape_only` the records take the blocks' sizes, zeroed (the
// density records of the same shapes).
struct UnrestrictedRecords {
  std::vector<std::string> store;
  const char* names[27];
  UnrestrictedRecords(Records& rec, const MoBlockSetU& u, const std::string& fock, const std::string& integral,
                      bool shape_only = false) {
    const std::vector<double>* f[6] = {&u.foo[0], &u.foo[1], &u.fvo[0], &u.fvo[1], &u.fvv[0], &u.fvv[1]};
    for (int k = 0; k < 6; ++k) store.push_back(fock + std::to_string(k));
    const int pairs[4] = {kAa, kBb, kAb, kBa};
    std::vector<const std::vector<double>*> blocks(f, f + 6);
    for (int cls = 0; cls < 6; ++cls) {
      const bool four = cls == kVooo || cls == kVovo || cls == kVvvo;
      for (int p = 0; p < (four ? 4 : 3); ++p) {
        store.push_back(integral + std::to_string(cls) + std::to_string(p));
        blocks.push_back(&u.r[cls][pairs[p]]);
      }
    }
    for (int k = 0; k < 27; ++k) {
      names[k] = store[k].c_str();
      if (shape_only)
        rec.reserve(names[k], static_cast<int64_t>(blocks[k]->size()));
      else
        rec.put(names[k], *blocks[k]);
    }
  }
  UnrestrictedRecords(const UnrestrictedRecords&) = delete;
  // The 17 the doubles drivers name: Fooa, Foob, Fvva, Fvvb and the oooo,
  // vvoo, vovo and vvvv blocks.
  std::vector<const char*> doubles() const {
    std::vector<const char*> x;
    for (int k : {0, 1, 4, 5, 6, 7, 8, 13, 14, 15, 16, 17, 18, 19, 24, 25, 26}) x.push_back(names[k]);
    return x;
  }
};

namespace o = ci_oracle;

// The projections on singles and doubles of (H - E_ref - E) psi with
// E = <ref|H - E_ref|psi>; each block's largest element.
struct Projected {
  double e;
  double r1, r2;
  Vec doubles;
};
Projected projected(const SpinOrbitalSystem& sys, const o::SparseState& psi) {
  const int no = sys.no, nv = sys.nv;
  const o::SparseState h = o::apply_normal_hamiltonian(sys.ints, no, psi);
  Projected p{o::dot(o::reference_state(no), h), 0.0, 0.0, {}};
  o::SparseState r = h;
  o::add_to(r, psi, -p.e);
  for (double x : o::amplitudes(o::project(r, no, 1), 1, no, nv)) p.r1 = std::max(p.r1, std::fabs(x));
  p.doubles = o::amplitudes(o::project(r, no, 2), 2, no, nv);
  for (double x : p.doubles) p.r2 = std::max(p.r2, std::fabs(x));
  return p;
}

// The lowest eigenvalue of H - E_ref over a list of states.
double lowest_root(const SpinOrbitalSystem& sys, const std::vector<o::SparseState>& basis) {
  const int m = static_cast<int>(basis.size());
  const Vec h = o::normal_hamiltonian_matrix(sys.ints, sys.no, basis);
  Vec packed, vectors(static_cast<size_t>(m) * m), values(m);
  for (int j = 0; j < m; ++j)
    for (int i = 0; i <= j; ++i) packed.push_back(h[i + static_cast<size_t>(m) * j]);
  la_eigen_symmetric(packed.data(), vectors.data(), values.data(), m);
  return values[0];
}

TEST(CcDrivers, SpinOrbitalCcsdSolvesTheProjectedEquationsOfTheOracle) {
  fresh_store();
  const SpinOrbitalSystem sys = weak_system(kShape, 71);
  const MoBlockSet b = s_blocks(sys);
  SpinOrbitalRun run(b);
  std::string out;
  const double e = run.ccsd(&out);
  EXPECT_EQ(out.find("warning"), std::string::npos) << out;
  const int64_t n1 = int64_t{b.no} * b.nv;
  const Vec t1 = run.rec.get(kAmp[0], n1), t2 = run.rec.get(kAmp[1], n1 * n1);

  // psi = exp(T1 + T2)|ref> through the fourth power, which is all that the
  // projections on singles and doubles see.
  namespace o = ci_oracle;
  const o::SparseState ref = o::reference_state(b.no);
  o::SparseState psi = ref, term = ref;
  for (int k = 1; k <= 4; ++k) {
    o::SparseState next = o::excite(t1.data(), 1, b.no, b.nv, term);
    o::add_to(next, o::excite(t2.data(), 2, b.no, b.nv, term));
    for (auto& [det, c] : next) c /= k;
    term = next;
    o::add_to(psi, term);
  }
  const o::SparseState h = o::apply_normal_hamiltonian(sys.ints, b.no, psi);
  const double ec = o::dot(ref, h);
  EXPECT_NEAR(e, ec, 1e-10);
  o::SparseState r = h;
  o::add_to(r, psi, -ec);
  for (int level = 1; level <= 2; ++level) {
    double worst = 0;
    for (double x : o::amplitudes(o::project(r, b.no, level), level, b.no, b.nv)) worst = std::max(worst, std::fabs(x));
    EXPECT_LT(worst, 1e-10) << "level " << level;
  }
}

TEST(CcDrivers, JacobiAndAlphaBetaFormsGiveTheSpinOrbitalEnergy) {
  fresh_store();
  const SpinOrbitalSystem sys = weak_system(kShape, 72);
  const MoBlockSet b = s_blocks(sys);
  SpinOrbitalRun run(b);
  const double e = run.ccsd();
  EXPECT_NEAR(run.ccsd_2(), e, 1e-10);

  // The alpha/beta form on the blocks of the same system.
  Records rec;
  const UnrestrictedRecords blocks(rec, u_blocks(sys), "cct_F", "cct_R");
  const char* const* names = blocks.names;
  const char* t5[5] = {"cct_Ta", "cct_Tb", "cct_Taa", "cct_Tbb", "cct_Tab"};
  const int64_t oa = kShape.noa, ob = kShape.nob, va = kShape.nva, vb = kShape.nvb;
  const int64_t nt[5] = {va * oa, vb * ob, va * va * oa * oa, vb * vb * ob * ob, va * vb * oa * ob};
  for (int k = 0; k < 5; ++k) rec.reserve(t5[k], nt[k]);
  double eu = NAN;
  const std::string out = printed([&] { gen_u_ccsd(names, t5, &eu, kShape.noa, kShape.nob, kShape.nva, kShape.nvb); });
  EXPECT_NEAR(eu, e, 1e-10) << out;
  EXPECT_EQ(out.find("warning"), std::string::npos) << out;
  // The final determinant coefficients are kept: their singles are the
  // spin-orbital singles cut by spin.
  const Vec t1 = run.rec.get(kAmp[0], int64_t{b.no} * b.nv);
  const Vec s1 = s_singles({rec.get(t5[0], nt[0]), rec.get(t5[1], nt[1])}, kShape);
  ASSERT_EQ(s1.size(), t1.size());
  for (size_t k = 0; k < t1.size(); ++k) EXPECT_NEAR(s1[k], t1[k], 1e-9) << k;
}

// dE/d(block) along a perturbation of one block that keeps its symmetries
// (the same block of another system) equals the density block contracted
// with the perturbation; HD equals the energy.
TEST(CcDrivers, SpinOrbitalCcsdDensitiesAreEnergyDerivatives) {
  fresh_store();
  const SpinOrbitalSystem sys = weak_system(kShape, 73);
  const MoBlockSet b = s_blocks(sys);
  const std::vector<Vec> x0 = nine(b), dir = nine(s_blocks(weak_system(kShape, 74)));
  SpinOrbitalRun run(b);
  std::string out;
  const double e = run.ccsd(&out);
  EXPECT_NEAR(printed_value(out, " HD="), e, 1e-9);
  std::vector<Vec> dens(9);
  for (int k = 0; k < 9; ++k) dens[k] = run.rec.get(kDens[k], static_cast<int64_t>(x0[k].size()));

  const char* labels[9] = {"Foo", "Fvo", "Fvv", "Roooo", "Rvooo", "Rvvoo", "Rvovo", "Rvvvo", "Rvvvv"};
  const double h = 1e-4;
  for (int k = 0; k < 9; ++k) {
    double analytic = 0;
    for (size_t m = 0; m < dir[k].size(); ++m) analytic += dir[k][m] * dens[k][m];
    double ep[2];
    for (int side = 0; side < 2; ++side) {
      std::vector<Vec> x = x0;
      for (size_t m = 0; m < x[k].size(); ++m) x[k][m] += (side ? -h : h) * dir[k][m];
      run.set_blocks(x);
      ep[side] = run.ccsd();
    }
    EXPECT_NEAR((ep[0] - ep[1]) / (2 * h), analytic, 2e-8) << labels[k];
  }
  run.set_blocks(x0);
}

TEST(CcDrivers, ClosedShellCc2EqualsSpinOrbitalCc2) {
  fresh_store();
  const SpinOrbitalSystem sys = weak_system(Shape{3, 3, 4, 4}, 75, true);
  SpinOrbitalRun run(s_blocks(sys));
  double es = NAN;
  printed([&] { gen_s_cc2(kBlocks, kAmp[0], kAmp[1], &es, run.no, run.nv); });

  const MoBlockSet r = r_blocks(sys);
  Records rec;
  const char* names[9] = {"cct_rFoo", "cct_rFvo", "cct_rFvv", "cct_rRoooo", "cct_rRvooo",
                          "cct_rRvvoo", "cct_rRvovo", "cct_rRvvvo", "cct_rRvvvv"};
  const std::vector<Vec> x = nine(r);
  for (int k = 0; k < 9; ++k) rec.put(names[k], x[k]);
  const int64_t n1 = int64_t{r.no} * r.nv;
  rec.reserve("cct_rT1", n1);
  rec.reserve("cct_rT2", n1 * n1);
  double er = NAN;
  printed([&] { gen_r_cc2(names, "cct_rT1", "cct_rT2", &er, r.no, r.nv, 1e-10); });
  EXPECT_LT(es, -1e-3);  // a correlated system
  EXPECT_NEAR(er, es, 1e-9);
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// The blocks printed under `label` (each label twice or three times: kernel
// values, probe values, antisymmetrised probe values), as numbers.
std::vector<Vec> printed_blocks(const std::string& out, const std::string& label) {
  std::vector<Vec> blocks;
  size_t at = 0;
  while ((at = out.find("\n" + label + "\n", at)) != std::string::npos) {
    at += label.size() + 2;
    Vec x;
    const char* p = out.c_str() + at;
    while (true) {
      while (*p == ' ' || *p == '\n') ++p;
      char* end = nullptr;
      const double value = std::strtod(p, &end);
      if (end == p) break;
      x.push_back(value);
      p = end;
    }
    blocks.push_back(x);
  }
  return blocks;
}

// The density kernels of the singles terms agree with unit probes of the
// residual kernels they differentiate.
TEST(CcDrivers, ExplicitQuadruplesPassPrintsAgreeingKernelAndProbeDensities) {
  fresh_store();
  const SpinOrbitalSystem sys = make_system(Shape{2, 1, 2, 3}, 76);
  const MoBlockSet b = s_blocks(sys);
  SpinOrbitalRun run(b);
  double e = NAN;
  const std::string out = printed([&] { gen_s_ccsd_n8(kBlocks, kDens, &e, run.no, run.nv); });
  EXPECT_TRUE(std::isfinite(e));
  for (const char* label : {"Dvo:", "Pvooo:", "Pvvvo:", "Pvvoo:"}) {
    const std::vector<Vec> x = printed_blocks(out, label);
    // Kernel values, probe values, and for the two-particle pieces the
    // antisymmetrised probe values, which are what the kernels give.
    ASSERT_EQ(x.size(), std::strcmp(label, "Dvo:") == 0 ? 2u : 3u) << label;
    const Vec& probe = x.back();
    ASSERT_EQ(x[0].size(), probe.size()) << label;
    double largest = 0, worst = 0;
    for (size_t k = 0; k < x[0].size(); ++k) {
      largest = std::max(largest, std::fabs(x[0][k]));
      worst = std::max(worst, std::fabs(x[0][k] - probe[k]));
    }
    EXPECT_GT(largest, 1e-5) << label;  // a test with something in it
    EXPECT_LE(worst, 2e-8) << label;    // the prints carry eight decimals
  }
}


// With two electrons CCSD is exact: its energy is the lowest eigenvalue of
// H - E_ref over the reference and all its single and double excitations.
TEST(CcDrivers, TwoElectronCcsdEqualsFullCi) {
  fresh_store();
  const SpinOrbitalSystem sys = weak_system(Shape{1, 1, 3, 3}, 77);
  const MoBlockSet b = s_blocks(sys);
  SpinOrbitalRun run(b);
  const double e = run.ccsd();

  std::vector<o::SparseState> basis{o::reference_state(b.no)};
  for (int i = 0; i < b.no; ++i)
    for (int a = 0; a < b.nv; ++a) basis.push_back(o::excited_determinant(b.no, {a}, {i}));
  for (int a = 0; a < b.nv; ++a)
    for (int c = a + 1; c < b.nv; ++c) basis.push_back(o::excited_determinant(b.no, {a, c}, {0, 1}));
  EXPECT_NEAR(e, lowest_root(sys, basis), 1e-10);
}


int64_t pool_free() {
  int64_t bytes = 0;
  mem_hook(&bytes, 0, 'm');
  return bytes;
}

// Every driver gives its pool blocks back; with no virtual orbitals every
// array is empty and the stored energy is 0.
TEST(CcDrivers, DriversReturnThePoolAndStoreZeroWithoutVirtuals) {
  fresh_store();
  for (const Shape shape : {Shape{2, 1, 2, 2}, Shape{2, 1, 0, 0}}) {
    const bool empty = shape.nv() == 0;
    SCOPED_TRACE(empty ? "Nv = 0" : "Nv = 4");
    const SpinOrbitalSystem sys = weak_system(shape, 78);
    SpinOrbitalRun run(s_blocks(sys));
    const int64_t before = pool_free();
    const double es = run.ccsd();
    const double e2 = run.ccsd_2();
    double ec = NAN, e8 = NAN;
    printed([&] {
      gen_s_cc2(kBlocks, kAmp[0], kAmp[1], &ec, run.no, run.nv);
      gen_s_ccsd_n8(kBlocks, kDens, &e8, run.no, run.nv);
    });
    EXPECT_EQ(pool_free(), before);
    for (double e : {es, e2, ec, e8}) {
      EXPECT_TRUE(std::isfinite(e));
      if (empty) {
        EXPECT_EQ(e, 0.0);
      }
    }
  }
}

// A loop that meets its cap gives no result: the run stops there, naming
// the residual norm and the iterations, and stores no energy (a strongly
// correlated system on which the plain iteration of the
// determinant-coefficient form does not settle).
TEST(CcDrivers, CappedIterationStopsWithoutAnEnergy) {
  fresh_store();
  SpinOrbitalRun run(s_blocks(make_system(kShape, 72)));
  double e = NAN;
  const std::string out =
      testing_support::fatal_output([&] { gen_s_ccsd_2(kBlocks, kAmp[0], kAmp[1], &e, run.no, run.nv); });
  EXPECT_NE(out.find("\n CCSD not converged: the residual norm is still "), std::string::npos) << out;
  EXPECT_NE(out.find(" after 128 iterations; no energy is reported\n"), std::string::npos) << out;
  EXPECT_TRUE(std::isnan(e));
  EXPECT_EQ(out.find("S12T12="), std::string::npos) << out;
}


// The residual through tau products and the one written per power of the
// singles agree at amplitudes away from the solution; so does the
// derivative with central differences of the residual.
TEST(CcDrivers, SpinOrbitalResidualFormsAndDerivativeAgree) {
  ensure_pool();
  const MoBlockSet b = s_blocks(weak_system(kShape, 79));
  const int64_t n1 = int64_t{b.no} * b.nv, n2 = n1 * n1;
  const Vec t1 = random_values(n1, 5, 0.1), t2 = antisymmetric_amplitudes(2, b.no, b.nv, 6);
  const Vec p1 = random_values(n1, 7, 0.1), p2 = antisymmetric_amplitudes(2, b.no, b.nv, 8);
  auto residual = [&](const Vec& x1, const Vec& x2, Vec& g1, Vec& g2, bool expanded) {
    g1.assign(n1, 0.0), g2.assign(n2, 0.0);
    double e = 0;
    (expanded ? gen_s_ccsd_residual_expanded : gen_s_ccsd_residual)(
        &e, g1.data(), g2.data(), x1.data(), x2.data(), b.foo.data(), b.fvo.data(), b.fvv.data(), b.roooo.data(),
        b.rvooo.data(), b.rvovo.data(), b.rvvoo.data(), b.rvvvo.data(), b.rvvvv.data(), b.no, b.nv);
    return e;
  };
  Vec a1, a2, c1, c2;
  EXPECT_NEAR(residual(t1, t2, a1, a2, false), residual(t1, t2, c1, c2, true), 1e-12);
  double worst = 0, size = 0;
  for (int64_t k = 0; k < n1; ++k) worst = std::max(worst, std::fabs(a1[k] - c1[k])), size = std::max(size, std::fabs(a1[k]));
  for (int64_t k = 0; k < n2; ++k) worst = std::max(worst, std::fabs(a2[k] - c2[k])), size = std::max(size, std::fabs(a2[k]));
  EXPECT_GT(size, 1e-2);
  EXPECT_LT(worst, 1e-12);

  Vec q1(n1), q2(n2);
  gen_s_ccsd_residual_derivative(q1.data(), q2.data(), t1.data(), t2.data(), p1.data(), p2.data(), b.foo.data(),
                                 b.fvo.data(), b.fvv.data(), b.roooo.data(), b.rvooo.data(), b.rvovo.data(),
                                 b.rvvoo.data(), b.rvvvo.data(), b.rvvvv.data(), b.no, b.nv);
  const double h = 1e-4;
  Vec xp1 = t1, xp2 = t2, xm1 = t1, xm2 = t2, gp1, gp2, gm1, gm2;
  for (int64_t k = 0; k < n1; ++k) xp1[k] += h * p1[k], xm1[k] -= h * p1[k];
  for (int64_t k = 0; k < n2; ++k) xp2[k] += h * p2[k], xm2[k] -= h * p2[k];
  residual(xp1, xp2, gp1, gp2, false);
  residual(xm1, xm2, gm1, gm2, false);
  worst = 0;
  for (int64_t k = 0; k < n1; ++k) worst = std::max(worst, std::fabs((gp1[k] - gm1[k]) / (2 * h) - q1[k]));
  for (int64_t k = 0; k < n2; ++k) worst = std::max(worst, std::fabs((gp2[k] - gm2[k]) / (2 * h) - q2[k]));
  EXPECT_LT(worst, 1e-7);
}


// What the probes of the explicit-quadruples pass measure, along whole
// directions: the singles density kernels contracted with a perturbation of
// Fvo, Rvooo, Rvvvo (or Rvvoo) that keeps its symmetries equal the residual
// kernel evaluated on that perturbation and contracted with the multipliers.
TEST(CcDrivers, SinglesDensityKernelsMatchTheResidualKernelsTheyDifferentiate) {
  ensure_pool();
  const MoBlockSet d = s_blocks(weak_system(kShape, 80));  // the directions
  const int no = d.no, nv = d.nv;
  const int64_t n1 = int64_t{no} * nv, n2 = n1 * n1;
  const Vec t1 = random_values(n1, 9, 0.1), t2 = antisymmetric_amplitudes(2, no, nv, 10);
  const Vec z1 = random_values(n1, 11, 0.1), z2 = antisymmetric_amplitudes(2, no, nv, 12);
  Vec dvo(n1, 0.0), pvooo(d.rvooo.size(), 0.0), pvvvo(d.rvvvo.size(), 0.0), pvvoo(n2, 0.0);
  gk_s_dens_d_z2t1t2(z2.data(), t1.data(), t2.data(), dvo.data(), pvooo.data(), pvvvo.data(), 1.0, no, nv);
  gk_s_dens_pvvoo_z1t1t2(z1.data(), t1.data(), t2.data(), pvvoo.data(), 1.0, no, nv);
  auto dot = [](const Vec& x, const Vec& y) {
    double s = 0;
    for (size_t k = 0; k < x.size(); ++k) s += x[k] * y[k];
    return s;
  };
  const Vec zero1(n1, 0.0), zero_ooo(d.rvooo.size(), 0.0), zero_vvo(d.rvvvo.size(), 0.0);
  struct Case {
    const char* name;
    const Vec &fvo, &rvooo, &rvvvo, &density, &direction;
  };
  const Case cases[] = {{"Dvo", d.fvo, zero_ooo, zero_vvo, dvo, d.fvo},
                        {"Pvooo", zero1, d.rvooo, zero_vvo, pvooo, d.rvooo},
                        {"Pvvvo", zero1, zero_ooo, d.rvvvo, pvvvo, d.rvvvo}};
  for (const Case& c : cases) {
    Vec r2(n2, 0.0);
    gk_s_cc_r2_t1x2(r2.data(), t1.data(), t2.data(), c.fvo.data(), c.rvooo.data(), c.rvvvo.data(), 1.0, no, nv);
    const double probe = 0.25 * dot(r2, z2), kernel = dot(c.direction, c.density);
    EXPECT_GT(std::fabs(probe), 1e-4) << c.name;
    EXPECT_NEAR(kernel, probe, 1e-12) << c.name;
  }
  Vec r1(n1, 0.0);
  gk_s_cc_r1_t1x2(r1.data(), t1.data(), t2.data(), d.rvvoo.data(), 1.0, no, nv);
  EXPECT_GT(std::fabs(dot(r1, z1)), 1e-4);
  EXPECT_NEAR(dot(d.rvvoo, pvvoo), dot(r1, z1), 1e-12) << "Pvvoo";
}

// ------------------------------------------------ doubles methods against the oracle

// The six blocks and the six density records the doubles drivers name:
// Foo, Fvv, Roooo, Rvvoo, Rvovo, Rvvvv, then Doo, Dvv, Poooo, Pvvoo, Pvovo,
// Pvvvv.
constexpr int kSix[6] = {0, 2, 3, 5, 6, 8};

using DoublesDriver = void (*)(const char*, const char*, const char*, const char*, const char*, const char*,
                               const char*, const char*, const char*, const char*, const char*, const char*,
                               double*, int32_t, int32_t);
double run_doubles(DoublesDriver driver, const SpinOrbitalRun& run, std::string* out) {
  double e = NAN;
  *out = printed([&] {
    driver(kBlocks[kSix[0]], kBlocks[kSix[1]], kBlocks[kSix[2]], kBlocks[kSix[3]], kBlocks[kSix[4]],
           kBlocks[kSix[5]], kDens[kSix[0]], kDens[kSix[1]], kDens[kSix[2]], kDens[kSix[3]], kDens[kSix[4]],
           kDens[kSix[5]], &e, run.no, run.nv);
  });
  return e;
}

// The closed-shell drivers with their flag (1: matrix-product kernels).
double r_cid(const SpinOrbitalRun& run, int32_t flag, std::string* out) {
  double e = NAN;
  *out = printed([&] {
    gen_r_cid(kBlocks[0], kBlocks[2], kBlocks[3], kBlocks[5], kBlocks[6], kBlocks[8], kDens[0], kDens[2], kDens[3],
              kDens[5], kDens[6], kDens[8], &e, run.no, run.nv, flag);
  });
  return e;
}
double r_ccd(const SpinOrbitalRun& run, int32_t flag, std::string* out) {
  double e = NAN;
  *out = printed([&] {
    gen_r_ccd(kBlocks[0], kBlocks[2], kBlocks[3], kBlocks[5], kBlocks[6], kBlocks[8], kAmp[1], kDens[0], kDens[2],
              kDens[3], kDens[5], kDens[6], kDens[8], &e, run.no, run.nv, flag);
  });
  return e;
}

double u_doubles(void (*driver)(const char* const*, const char* const*, double*, int32_t, int32_t, int32_t, int32_t),
                 const SpinOrbitalSystem& sys, std::string* out) {
  Records rec;
  const MoBlockSetU u = u_blocks(sys);
  const UnrestrictedRecords in(rec, u, "cct_F", "cct_R"), dens(rec, u, "cct_G", "cct_P", true);
  const Shape& sh = sys.shape;
  double e = NAN;
  *out = printed([&] { driver(in.doubles().data(), dens.doubles().data(), &e, sh.noa, sh.nob, sh.nva, sh.nvb); });
  return e;
}

// The reference and its doubles that keep the spin projection.
std::vector<o::SparseState> reference_and_doubles(const SpinOrbitalSystem& sys) {
  std::vector<o::SparseState> basis{o::reference_state(sys.no)};
  for (int j = 0; j < sys.no; ++j)
    for (int i = 0; i < j; ++i)
      for (int c = 0; c < sys.nv; ++c)
        for (int a = 0; a < c; ++a)
          if (sys.spin[i] + sys.spin[j] == sys.spin[sys.no + a] + sys.spin[sys.no + c])
            basis.push_back(o::excited_determinant(sys.no, {a, c}, {i, j}));
  return basis;
}

// CCD of the oracle: Jacobi steps with the diagonal Fock differences on the
// doubles projection of (H - E) e^T2 |ref>; returns E.
double oracle_ccd(const SpinOrbitalSystem& sys) {
  const int no = sys.no, nv = sys.nv;
  const Vec t1(int64_t{no} * nv, 0.0);
  Vec t2(t1.size() * t1.size(), 0.0);
  for (int pass = 0; pass < 200; ++pass) {
    const Projected p = projected(sys, o::exp_excite(t1.data(), t2.data(), no, nv, o::reference_state(no)));
    if (p.r2 < 1e-13) return p.e;
    for (int j = 0; j < no; ++j)
      for (int i = 0; i < no; ++i)
        for (int b = 0; b < nv; ++b)
          for (int a = 0; a < nv; ++a) {
            const int64_t at = a + int64_t{nv} * (b + int64_t{nv} * (i + int64_t{no} * j));
            t2[at] += p.doubles[at] / (sys.f(i, i) + sys.f(j, j) - sys.f(no + a, no + a) - sys.f(no + b, no + b));
          }
  }
  ADD_FAILURE() << "the oracle's CCD iteration did not converge";
  return NAN;
}

const Shape kClosedShape{3, 3, 3, 3};  // R_ No = 3, Nv = 3

// CID of each flavour is the lowest eigenvalue of H - E_ref over the
// reference and its doubles, on a closed-shell system (R_, both kernel
// forms) and on one with more alpha than beta electrons (S_, U_).
TEST(CcDrivers, CidIsTheLowestRootOverReferenceAndDoubles) {
  fresh_store();
  std::string out;
  const SpinOrbitalSystem closed = weak_system(kClosedShape, 81, true);
  const double want_closed = lowest_root(closed, reference_and_doubles(closed));
  {
    SpinOrbitalRun r(r_blocks(closed));
    for (int32_t flag : {0, 1}) {
      EXPECT_NEAR(r_cid(r, flag, &out), want_closed, 1e-10) << "R_ flag " << flag << out;
      EXPECT_EQ(out.find("warning"), std::string::npos) << out;
    }
  }
  const SpinOrbitalSystem open = weak_system(kShape, 82);
  const double want = lowest_root(open, reference_and_doubles(open));
  {
    SpinOrbitalRun s(s_blocks(open));
    EXPECT_NEAR(run_doubles(gen_s_cid, s, &out), want, 1e-10) << "S_" << out;
  }
  EXPECT_NEAR(u_doubles(gen_u_cid, open, &out), want, 1e-10) << "U_" << out;
}

// CCD of each flavour gives the energy of the oracle's CCD solution; the
// closed-shell amplitudes (both kernel forms) solve its projected
// equations, and the first printed E2 is the MP2 energy of the blocks.
TEST(CcDrivers, CcdSolvesTheProjectedEquationsOfTheOracle) {
  fresh_store();
  std::string out;
  const SpinOrbitalSystem closed = weak_system(kClosedShape, 83, true);
  const MoBlockSet rb = r_blocks(closed);
  const int no = closed.no, nv = closed.nv, ro = rb.no, rv = rb.nv;
  for (int32_t flag : {0, 1}) {
    SpinOrbitalRun r(rb);
    SCOPED_TRACE(testing::Message() << "R_ flag " << flag);
    const double e = r_ccd(r, flag, &out);
    EXPECT_EQ(out.find("warning"), std::string::npos) << out;
    const Vec t2 = s_doubles(u_from_r_doubles(r.rec.get(kAmp[1], int64_t{ro} * ro * rv * rv), ro, rv), closed.shape);
    const Vec t1(int64_t{no} * nv, 0.0);
    const Projected p = projected(closed, o::exp_excite(t1.data(), t2.data(), no, nv, o::reference_state(no)));
    EXPECT_NEAR(e, p.e, 1e-10);
    EXPECT_LT(p.r2, 1e-10);
    const Vec first = first_order_doubles(rb);
    double mp2 = 0.0;
    for (int64_t k = 0; k < static_cast<int64_t>(first.size()); ++k) {
      const int64_t a = k % rv, b = k / rv % rv, ij = k / (rv * rv);
      mp2 += rb.rvvoo[k] * (2.0 * first[k] - first[b + rv * (a + rv * ij)]);
    }
    EXPECT_NEAR(printed_value(out, " E2="), mp2, 1e-12);
  }
  const SpinOrbitalSystem open = weak_system(kShape, 84);
  const double want = oracle_ccd(open);
  {
    SpinOrbitalRun s(s_blocks(open));
    EXPECT_NEAR(run_doubles(gen_s_ccd, s, &out), want, 1e-10) << "S_" << out;
    EXPECT_EQ(out.find("warning"), std::string::npos) << out;
  }
  EXPECT_NEAR(u_doubles(gen_u_ccd, open, &out), want, 1e-10) << "U_" << out;
  EXPECT_EQ(out.find("warning"), std::string::npos) << out;
}

// The closed-shell CCSD amplitudes (as determinant coefficients) solve the
// projected equations of e^(T1 + T2), the QCISD amplitudes those of QCISD: the singles projection
// of (H - E)(1 + T1 + T2 + T1 T2)|ref> and the doubles projection of
// (H - E)(1 + T1 + T2 + T2^2/2)|ref> vanish, E = <ref|H - E_ref|T1 + T2>.
TEST(CcDrivers, ClosedShellCcsdAndQcisdSolveTheProjectedEquationsOfTheOracle) {
  fresh_store();
  const SpinOrbitalSystem sys = weak_system(kClosedShape, 85, true);
  const MoBlockSet rb = r_blocks(sys);
  SpinOrbitalRun r(rb);
  const int no = sys.no, nv = sys.nv, ro = rb.no, rv = rb.nv;
  for (const bool qcisd : {false, true}) {
    SCOPED_TRACE(qcisd ? "QCISD" : "CCSD");
    double e = NAN;
    const std::string out = printed([&] {
      (qcisd ? gen_r_qcisd : gen_r_ccsd)(kBlocks[0], kBlocks[1], kBlocks[2], kBlocks[3], kBlocks[4], kBlocks[5],
                                         kBlocks[6], kBlocks[7], kBlocks[8], kAmp[0], kAmp[1], &e, ro, rv, 1e-12);
    });
    EXPECT_EQ(out.find("warning"), std::string::npos) << out;
    const Vec t1 = s_singles(u_from_r_singles(r.rec.get(kAmp[0], int64_t{ro} * rv)), sys.shape);
    const Vec t2 = s_doubles(u_from_r_doubles(r.rec.get(kAmp[1], int64_t{ro} * ro * rv * rv), ro, rv), sys.shape);
    const o::SparseState ref = o::reference_state(no);
    if (!qcisd) {
      // CCSD iterates the determinant coefficients of e^T |ref>: its doubles
      // record holds T2 + T1 T1 (spin orbitals: t2 + t1(a,i) t1(b,j) -
      // t1(a,j) t1(b,i)), the cluster doubles are what is left.
      Vec cluster = t2;
      for (int j = 0; j < no; ++j)
        for (int i = 0; i < no; ++i)
          for (int b = 0; b < nv; ++b)
            for (int a = 0; a < nv; ++a)
              cluster[a + nv * (b + nv * (i + no * j))] -=
                  t1[a + nv * i] * t1[b + nv * j] - t1[a + nv * j] * t1[b + nv * i];
      const Projected p = projected(sys, o::exp_excite(t1.data(), cluster.data(), no, nv, ref));
      EXPECT_NEAR(e, p.e, 1e-10);
      EXPECT_LT(p.r1, 1e-10);
      EXPECT_LT(p.r2, 1e-10);
      continue;
    }
    o::SparseState linear = ref;
    o::add_to(linear, o::excite(t1.data(), 1, no, nv, ref));
    const o::SparseState doubles = o::excite(t2.data(), 2, no, nv, ref);
    o::add_to(linear, doubles);
    o::SparseState singles_side = linear, doubles_side = linear;
    o::add_to(singles_side, o::excite(t1.data(), 1, no, nv, doubles));
    o::add_to(doubles_side, o::excite(t2.data(), 2, no, nv, doubles), 0.5);
    const Projected ps = projected(sys, singles_side), pd = projected(sys, doubles_side);
    EXPECT_NEAR(e, ps.e, 1e-10);
    EXPECT_NEAR(e, pd.e, 1e-10);
    EXPECT_LT(ps.r1, 1e-10);
    EXPECT_LT(pd.r2, 1e-10);
  }
}

}  // namespace
}  // namespace kelvane
