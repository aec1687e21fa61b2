// The closed-shell MP3, MP4DQ and MP4SDQ drivers on water in STO-3G: the
// series shares its terms between the three (E(2), E(3); MP4SDQ's E(4) less
// MP4DQ's is its E(4)1), E(2) is the MP2 energy, every energy is unchanged
// when occupied or virtual orbitals are rotated among themselves (the whole
// Fock blocks are the zeroth-order operator), and the density pieces move
// no charge between the two spaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "generated/drivers/mp2.h"
#include "generated/drivers/perturbation.h"
#include "generated/setup/amplitude_solvers.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "generated/setup/mo_block_prepare.h"
#include "scf/tests/gradient_test_support.h"

namespace kelvane {
namespace {

using gradient_test::get;
using gradient_test::put;
using testing_support::printed;

constexpr int kNoPerturbationDrivers = 5, kNvPerturbationDrivers = 2;  // water in STO-3G, all electrons

// Blocks first, then the nine density records.
const char* kRecordsPerturbationDrivers[] = {"ci_Foo",   "ci_Fvo",   "ci_Fvv",   "ci_Svv",   "ci_Roooo", "ci_Rvooo", "ci_Rvvoo",
                          "ci_Rvovo", "ci_Rvvvo", "ci_Rvvvv", "ci_Doo",   "ci_Dvo",   "ci_Dvv",   "ci_Poooo",
                          "ci_Pvooo", "ci_Pvvoo", "ci_Pvovo", "ci_Pvvvo", "ci_Pvvvv"};
constexpr int kCount = 19;

struct SeriesRun {
  double energy = NAN;
  std::map<std::string, double> printed_values;  // " E(4)1=" -> value
  double trace_oo = NAN, trace_vv = NAN, dvo_norm = NAN;
  bool zero_blocks = false;  // every density record holds zeros
  std::vector<double> doo, dvv, xoo, xvv, pvvoo, pvooo;  // Xoo, Xvv zero when not written
};

double value_after_perturbation_drivers(const std::string& out, const std::string& key) {
  const size_t at = out.find(key);
  return at == std::string::npos ? NAN : std::strtod(out.c_str() + at + key.size(), nullptr);
}

double trace_perturbation_drivers(const std::vector<double>& m, int n) {
  double t = 0;
  for (int i = 0; i < n; ++i) t += m[i * (n + 1)];
  return t;
}

// Prepares the blocks of the orbitals in "Ca", runs `method` ("MP2", "MP3",
// "MP4DQ", "MP4SDQ", "MP4", "PT4SDQ" with Hoo = Foo and Hvv = Fvv,
// "PT4SDQ_diag" with Hvv the diagonal of Fvv, or "PT4SDQ_V" with ev that
// diagonal) and removes every record again.
constexpr int64_t kO = kNoPerturbationDrivers, kV = kNvPerturbationDrivers;
constexpr int64_t kSizes[kCount] = {4 * kO * kO,      4 * kV * kO,      4 * kV * kV,      kV * kV,
                                    kO * kO * kO * kO, kV * kO * kO * kO, kV * kV * kO * kO, kV * kV * kO * kO,
                                    kV * kV * kV * kO, kV * kV * kV * kV, kO * kO,           kV * kO,
                                    kV * kV,           kO * kO * kO * kO, kV * kO * kO * kO, kV * kV * kO * kO,
                                    kV * kV * kO * kO, kV * kV * kV * kO, kV * kV * kV * kV};

// The records of the blocks of the orbitals in "Ca" and of the densities.
void prepare_blocks(int n) {
  for (int k = 0; k < kCount; ++k) rec_allocate(kRecordsPerturbationDrivers[k], 8 * kSizes[k]);
  gen_prepare_blocks_restricted("ci_Foo", "ci_Fvo", "ci_Fvv", "ci_Svv", "ci_Roooo", "ci_Rvooo", "ci_Rvvoo",
                                "ci_Rvovo", "ci_Rvvvo", "ci_Rvvvv", "Ca", "loc_Bmm", "S", "Fa", "VNNNN", nullptr, n,
                                0, kNoPerturbationDrivers, 0);
}

void free_blocks() {
  for (int k = kCount - 1; k >= 0; --k) rec_free(kRecordsPerturbationDrivers[k]);
}

SeriesRun run_perturbation_drivers(const char* method, int n) {
  const int64_t o = kO, v = kV;
  const int64_t* const sizes = kSizes;
  prepare_blocks(n);
  rec_write("ci_Dvo", 0, std::vector<double>(v * o, 1.0).data(), 8 * v * o);  // must come back cleared
  // A diagonal zeroth-order virtual block from the diagonal of Fvv, as a
  // vector and as a matrix.
  std::vector<double> ev(v), hvv(v * v, 0.0);
  const std::vector<double> fvv = get("ci_Fvv", v * v);
  for (int64_t a = 0; a < v; ++a) ev[a] = hvv[a * (v + 1)] = fvv[a * (v + 1)];
  put("pt_ev", ev);
  put("pt_Hvv", hvv);
  SeriesRun r;
  const std::string m = method;
  const std::string out = printed([&] {
    if (m == "MP2")
      gen_r_mp2("ci_Foo", "ci_Fvv", "ci_Rvvoo", "ci_Doo", "ci_Dvv", "ci_Pvvoo", &r.energy, kNoPerturbationDrivers, kNvPerturbationDrivers);
    else if (m == "MP3")
      gen_r_mp3("ci_Foo", "ci_Fvv", "ci_Roooo", "ci_Rvvoo", "ci_Rvovo", "ci_Rvvvv", "ci_Doo", "ci_Dvv", "ci_Poooo",
                "ci_Pvvoo", "ci_Pvovo", "ci_Pvvvv", &r.energy, kNoPerturbationDrivers, kNvPerturbationDrivers);
    else if (m == "MP4DQ")
      gen_r_mp4dq("ci_Foo", "ci_Fvv", "ci_Roooo", "ci_Rvvoo", "ci_Rvovo", "ci_Rvvvv", "ci_Doo", "ci_Dvv",
                  "ci_Poooo", "ci_Pvvoo", "ci_Pvovo", "ci_Pvvvv", &r.energy, kNoPerturbationDrivers, kNvPerturbationDrivers);
    else if (m == "PT4SDQ" || m == "PT4SDQ_diag")
      gen_r_pt4sdq("ci_Foo", "ci_Fvo", "ci_Fvv", "ci_Roooo", "ci_Rvooo", "ci_Rvvoo", "ci_Rvovo", "ci_Rvvvo",
                   "ci_Rvvvv", "ci_Foo", m == "PT4SDQ" ? "ci_Fvv" : "pt_Hvv", "ci_Doo", "ci_Dvo", "ci_Dvv",
                   "ci_Poooo", "ci_Pvooo", "ci_Pvvoo", "ci_Pvovo", "ci_Pvvvo", "ci_Pvvvv", "ci_Xoo", "ci_Xvv",
                   &r.energy, kNoPerturbationDrivers, kNvPerturbationDrivers);
    else if (m == "PT4SDQ_V")
      gen_r_pt4sdq_v("ci_Foo", "ci_Fvo", "ci_Fvv", "ci_Roooo", "ci_Rvooo", "ci_Rvvoo", "ci_Rvovo", "ci_Rvvvo",
                     "ci_Rvvvv", "pt_ev", "ci_Doo", "ci_Dvo", "ci_Dvv", "ci_Xvv", "ci_Poooo", "ci_Pvooo", "ci_Pvvoo",
                     "ci_Pvovo", "ci_Pvvvo", "ci_Pvvvv", &r.energy, kNoPerturbationDrivers, kNvPerturbationDrivers);
    else if (m == "MP4")
      gen_r_mp4("ci_Foo", "ci_Fvo", "ci_Fvv", "ci_Roooo", "ci_Rvooo", "ci_Rvvoo", "ci_Rvovo", "ci_Rvvvo", "ci_Rvvvv",
                "ci_Doo", "ci_Dvo", "ci_Dvv", "ci_Poooo", "ci_Pvooo", "ci_Pvvoo", "ci_Pvovo", "ci_Pvvvo", "ci_Pvvvv",
                &r.energy, kNoPerturbationDrivers, kNvPerturbationDrivers);
    else
      gen_r_mp4sdq("ci_Foo", "ci_Fvo", "ci_Fvv", "ci_Roooo", "ci_Rvooo", "ci_Rvvoo", "ci_Rvovo", "ci_Rvvvo",
                   "ci_Rvvvv", "ci_Doo", "ci_Dvo", "ci_Dvv", "ci_Poooo", "ci_Pvooo", "ci_Pvvoo", "ci_Pvovo",
                   "ci_Pvvvo", "ci_Pvvvv", &r.energy, kNoPerturbationDrivers, kNvPerturbationDrivers);
  });
  for (const char* key : {" E(2) =", " E(3) =", " E(4)1=", " E(4)2=", " E(4)3=", " E(4)4=", " E(4)r=", " E(4) =",
                          " E(c) ="})
    r.printed_values[key] = value_after_perturbation_drivers(out, key);
  r.zero_blocks = true;
  for (int k = 10; k < kCount; ++k)
    for (double x : get(kRecordsPerturbationDrivers[k], sizes[k])) r.zero_blocks = r.zero_blocks && x == 0.0;
  r.doo = get("ci_Doo", o * o);
  r.dvv = get("ci_Dvv", v * v);
  r.pvvoo = get("ci_Pvvoo", v * v * o * o);
  r.pvooo = get("ci_Pvooo", v * o * o * o);
  for (const char* made : {"ci_Xvv", "ci_Xoo"}) {
    std::vector<double>& x = made[4] == 'o' ? r.xoo : r.xvv;
    const int64_t count_perturbation_drivers = made[4] == 'o' ? o * o : v * v;
    x = rec_exists(made) ? get(made, count_perturbation_drivers) : std::vector<double>(count_perturbation_drivers, 0.0);
    if (rec_exists(made)) rec_free(made);
  }
  rec_free("pt_Hvv");
  rec_free("pt_ev");
  r.trace_oo = trace_perturbation_drivers(get("ci_Doo", o * o), kNoPerturbationDrivers);
  r.trace_vv = trace_perturbation_drivers(get("ci_Dvv", v * v), kNvPerturbationDrivers);
  r.dvo_norm = 0;
  for (double x : get("ci_Dvo", v * o)) r.dvo_norm += std::fabs(x);
  free_blocks();
  return r;
}

void rotate_perturbation_drivers(std::vector<double>& C, int n, int p, int q, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  for (int mu = 0; mu < n; ++mu) {
    const double x = C[p * n + mu], y = C[q * n + mu];
    C[p * n + mu] = c * x - s * y;
    C[q * n + mu] = s * x + c * y;
  }
}

TEST(PerturbationDrivers, SeriesTermsAgreeAndAreInvariantUnderOrbitalRotations) {
  gradient_test::System system;
  system.load(gradient_test::water());
  const int n = system.n;
  system.scf(5, 5, 1);

  const SeriesRun mp2 = run_perturbation_drivers("MP2", n), mp3 = run_perturbation_drivers("MP3", n), dq = run_perturbation_drivers("MP4DQ", n), sdq = run_perturbation_drivers("MP4SDQ", n);
  const double e2 = sdq.printed_values.at(" E(2) =");
  EXPECT_LT(e2, -0.01);
  EXPECT_NEAR(e2, mp2.energy, 1e-10);
  for (const SeriesRun* r : {&mp3, &dq}) {
    EXPECT_NEAR(r->printed_values.at(" E(2) ="), e2, 1e-10);
    EXPECT_NEAR(r->printed_values.at(" E(3) ="), sdq.printed_values.at(" E(3) ="), 1e-10);
  }
  EXPECT_NEAR(mp3.energy, e2 + mp3.printed_values.at(" E(3) ="), 1e-9);
  EXPECT_TRUE(std::isnan(dq.printed_values.at(" E(4)1=")));
  for (const char* key : {" E(4)2=", " E(4)4=", " E(4)r="})
    EXPECT_NEAR(dq.printed_values.at(key), sdq.printed_values.at(key), 1e-10) << key;
  const double e41 = sdq.printed_values.at(" E(4)1=");
  EXPECT_LT(e41, 0.0);
  EXPECT_NEAR(sdq.printed_values.at(" E(4) =") - dq.printed_values.at(" E(4) ="), e41, 1e-9);
  for (const SeriesRun* r : {&dq, &sdq}) {
    EXPECT_NEAR(r->energy, r->printed_values.at(" E(c) ="), 1e-10);
    EXPECT_NEAR(r->energy, e2 + r->printed_values.at(" E(3) =") + r->printed_values.at(" E(4) ="), 1e-9);
  }
  // The pieces of each series take as much charge out of the occupied space
  // as they put into the virtual one; MP4SDQ writes Dvo as zeros.
  for (const SeriesRun* r : {&mp3, &dq, &sdq}) {
    EXPECT_LT(r->trace_oo, -1e-3);
    EXPECT_NEAR(r->trace_oo + r->trace_vv, 0.0, 1e-12);
  }
  EXPECT_EQ(sdq.dvo_norm, 0.0);

  // Mix occupied orbitals 1 and 3, and the two virtual ones: Foo and Fvv are
  // no longer diagonal, the energies stay.
  std::vector<double> C = get("Ca", int64_t{n} * n);
  rotate_perturbation_drivers(C, n, 1, 3, 0.3);
  rotate_perturbation_drivers(C, n, 5, 6, 0.2);
  put("Ca", C);
  const SeriesRun mp3r = run_perturbation_drivers("MP3", n), dqr = run_perturbation_drivers("MP4DQ", n), sdqr = run_perturbation_drivers("MP4SDQ", n);
  EXPECT_NEAR(mp3r.energy, mp3.energy, 1e-10);
  EXPECT_NEAR(dqr.energy, dq.energy, 1e-10);
  EXPECT_NEAR(sdqr.energy, sdq.energy, 1e-10);
  EXPECT_NEAR(sdqr.trace_oo, sdq.trace_oo, 1e-10);  // a trace does not see the rotation
}

// With canonical orbitals the full fourth order differs from MP4SDQ by its
// triples alone; it writes its nine density records as zeros.
TEST(PerturbationDrivers, FullFourthOrderIsSdqPlusTriples) {
  gradient_test::System system;
  system.load(gradient_test::water());
  system.scf(5, 5, 1);
  const int n = system.n;
  const SeriesRun sdq = run_perturbation_drivers("MP4SDQ", n), full = run_perturbation_drivers("MP4", n);
  for (const char* key : {" E(2) =", " E(3) =", " E(4)1=", " E(4)2=", " E(4)4=", " E(4)r="})
    EXPECT_NEAR(full.printed_values.at(key), sdq.printed_values.at(key), 1e-10) << key;
  const double e43 = full.printed_values.at(" E(4)3=");
  EXPECT_LT(e43, -1e-6);
  EXPECT_NEAR(full.energy - sdq.energy, e43, 1e-10);
  EXPECT_NEAR(full.printed_values.at(" E(4) =") - sdq.printed_values.at(" E(4) ="), e43, 2e-10);
  EXPECT_TRUE(std::isnan(full.printed_values.at(" E(c) =")));
  EXPECT_TRUE(full.zero_blocks);
  EXPECT_FALSE(sdq.zero_blocks);
}

std::vector<double> sum_perturbation_drivers(const std::vector<double>& x, const std::vector<double>& y) {
  std::vector<double> z(x);
  for (size_t k = 0; k < z.size(); ++k) z[k] += y[k];
  return z;
}

double max_difference_perturbation_drivers(const std::vector<double>& x, const std::vector<double>& y) {
  double d = x.size() == y.size() ? 0.0 : INFINITY;
  for (size_t k = 0; k < x.size() && k < y.size(); ++k) d = std::max(d, std::fabs(x[k] - y[k]));
  return d;
}

void expect_same_series(const SeriesRun& a, const SeriesRun& b, double tolerance, const char* what) {
  for (const char* key : {" E(2) =", " E(3) =", " E(4)1=", " E(4)2=", " E(4)4=", " E(4)r=", " E(4) =", " E(c) ="})
    EXPECT_NEAR(a.printed_values.at(key), b.printed_values.at(key), tolerance) << what << key;
  EXPECT_NEAR(a.energy, b.energy, tolerance) << what;
}

// A zeroth-order operator equal to the Fock blocks reproduces MP4SDQ, and
// its split one-particle pieces add up to MP4SDQ's; with a diagonal virtual
// operator after the virtual orbitals are mixed, the two ways of giving it
// (a matrix, a vector of orbital energies) agree and differ from MP4SDQ.
TEST(PerturbationDrivers, ZerothOrderOperatorSplitsTheSeries) {
  gradient_test::System system;
  system.load(gradient_test::water());
  system.scf(5, 5, 1);
  const int n = system.n;
  const SeriesRun sdq = run_perturbation_drivers("MP4SDQ", n), h = run_perturbation_drivers("PT4SDQ", n), hd = run_perturbation_drivers("PT4SDQ_diag", n), ev = run_perturbation_drivers("PT4SDQ_V", n);
  for (const SeriesRun* r : {&h, &hd, &ev}) {
    expect_same_series(sdq, *r, 1e-10, "canonical");
    EXPECT_LT(max_difference_perturbation_drivers(sum_perturbation_drivers(r->doo, r->xoo), sdq.doo), 1e-10);
    EXPECT_LT(max_difference_perturbation_drivers(sum_perturbation_drivers(r->dvv, r->xvv), sdq.dvv), 1e-10);
    EXPECT_LT(max_difference_perturbation_drivers(r->pvvoo, sdq.pvvoo), 1e-10);
    EXPECT_LT(max_difference_perturbation_drivers(r->pvooo, sdq.pvooo), 1e-10);
    EXPECT_EQ(r->dvo_norm, 0.0);
  }
  // The Fock parts of the split cancel: Doo and Xoo each carry a piece.
  EXPECT_GT(max_difference_perturbation_drivers(h.xoo, std::vector<double>(h.xoo.size(), 0.0)), 1e-4);
  EXPECT_GT(max_difference_perturbation_drivers(h.dvv, std::vector<double>(h.dvv.size(), 0.0)), 1e-4);
  EXPECT_EQ(max_difference_perturbation_drivers(ev.xoo, std::vector<double>(ev.xoo.size(), 0.0)), 0.0);  // no Xoo record

  std::vector<double> C = get("Ca", int64_t{n} * n);
  rotate_perturbation_drivers(C, n, 5, 6, 0.3);
  put("Ca", C);
  const SeriesRun sdqr = run_perturbation_drivers("MP4SDQ", n), hdr = run_perturbation_drivers("PT4SDQ_diag", n), evr = run_perturbation_drivers("PT4SDQ_V", n);
  EXPECT_NEAR(sdqr.energy, sdq.energy, 1e-10);
  expect_same_series(hdr, evr, 1e-10, "rotated");
  EXPECT_LT(max_difference_perturbation_drivers(sum_perturbation_drivers(hdr.doo, hdr.xoo), evr.doo), 1e-10);
  EXPECT_LT(max_difference_perturbation_drivers(hdr.xvv, evr.xvv), 1e-10);
  EXPECT_LT(max_difference_perturbation_drivers(hdr.dvv, evr.dvv), 1e-10);
  EXPECT_GT(std::fabs(evr.energy - sdqr.energy), 1e-6);
  EXPECT_NEAR(evr.trace_oo + evr.trace_vv + trace_perturbation_drivers(evr.xvv, kNvPerturbationDrivers), 0.0, 1e-12);
}

// The blocks the operator optimisation reads, from the prepared records.
struct Mmp2Blocks {
  std::vector<double> Foo, Fvv, Roooo, Rvvoo, Rvovo, Rvvvv;
  Mmp2Blocks()
      : Foo(get("ci_Foo", kO * kO)), Fvv(get("ci_Fvv", kV * kV)), Roooo(get("ci_Roooo", kO * kO * kO * kO)),
        Rvvoo(get("ci_Rvvoo", kV * kV * kO * kO)), Rvovo(get("ci_Rvovo", kV * kV * kO * kO)),
        Rvvvv(get("ci_Rvvvv", kV * kV * kV * kV)) {}
  // The objective: the MMP2 functional, or the residual norm when set.
  bool residual = false;
  double energy(const std::vector<double>& Voo, const std::vector<double>& Vvv, std::vector<double>* Goo = nullptr,
                std::vector<double>* Gvv = nullptr) const {
    double e = NAN;
    printed([&] {
      (residual ? gen_r_mmp2_residual_gradient : gen_r_mmp2_energy_gradient)(Foo.data(), Fvv.data(), Roooo.data(), Rvvoo.data(), Rvovo.data(), Rvvvv.data(),
                                 Voo.data(), Vvv.data(), Goo ? Goo->data() : nullptr, Gvv ? Gvv->data() : nullptr,
                                 &e, kNoPerturbationDrivers, kNvPerturbationDrivers);
    });
    return e;
  }
};

// The symmetric unit direction of element (j, k) of an n x n block.
std::vector<double> direction_perturbation_drivers(int n, int j, int k) {
  std::vector<double> d(int64_t{n} * n, 0.0);
  d[j + n * k] += 0.5;
  d[k + n * j] += 0.5;
  return d;
}

std::vector<double> along_perturbation_drivers(const std::vector<double>& x, const std::vector<double>& d, double h) {
  std::vector<double> y(x);
  for (size_t k = 0; k < y.size(); ++k) y[k] += h * d[k];
  return y;
}

// Water in STO-3G after its SCF, with the block records prepared.
void water_blocks(gradient_test::System& system) {
  system.load(gradient_test::water());
  system.scf(5, 5, 1);
  prepare_blocks(system.n);
}

// The largest difference between the gradient of the objective at (Voo,
// Vvv) in both blocks and central differences of it; *largest the largest
// gradient element.
double gradient_error(const Mmp2Blocks& b, const std::vector<double>& Voo, const std::vector<double>& Vvv,
                      double* largest_out) {
  std::vector<double> Goo(kO * kO), Gvv(kV * kV);
  b.energy(Voo, Vvv, &Goo, &Gvv);
  const double h = 1e-4;
  double worst = 0.0, largest = 0.0;
  for (int block = 0; block < 2; ++block) {
    const int n = block == 0 ? kNoPerturbationDrivers : kNvPerturbationDrivers;
    const std::vector<double>& G = block == 0 ? Goo : Gvv;
    for (int j = 0; j < n; ++j)
      for (int k = 0; k <= j; ++k) {
        const std::vector<double> d = direction_perturbation_drivers(n, j, k);
        const double plus = block == 0 ? b.energy(along_perturbation_drivers(Voo, d, h), Vvv) : b.energy(Voo, along_perturbation_drivers(Vvv, d, h));
        const double minus = block == 0 ? b.energy(along_perturbation_drivers(Voo, d, -h), Vvv) : b.energy(Voo, along_perturbation_drivers(Vvv, d, -h));
        const double analytic = 0.5 * (G[j + n * k] + G[k + n * j]);
        worst = std::max(worst, std::fabs((plus - minus) / (2 * h) - analytic));
        largest = std::max(largest, std::fabs(analytic));
      }
  }
  *largest_out = largest;
  return worst;
}

// The gradient of the operator functional and its derivative (the Hessian
// product) are those of central differences, in both blocks.
TEST(PerturbationDrivers, Mmp2GradientAndHessianProductMatchDifferences) {
  gradient_test::System system;
  water_blocks(system);
  const Mmp2Blocks b;
  free_blocks();
  std::vector<double> Voo = b.Foo, Vvv = b.Fvv;
  for (int j = 0; j < kNoPerturbationDrivers; ++j)  // away from the Fock operator, still symmetric
    for (int k = 0; k < kNoPerturbationDrivers; ++k) Voo[j + kNoPerturbationDrivers * k] += 0.01 * std::cos(1.0 + j + k);
  double largest = 0.0;
  EXPECT_LT(gradient_error(b, Voo, Vvv, &largest), 1e-6);
  EXPECT_GT(largest, 1e-3);
  const double h = 1e-4;

  // One direction in both blocks at once.
  std::vector<double> dVoo(kO * kO), dVvv(kV * kV);
  for (int j = 0; j < kNoPerturbationDrivers; ++j)
    for (int k = 0; k < kNoPerturbationDrivers; ++k) dVoo[j + kNoPerturbationDrivers * k] = std::sin(0.5 + j * k) + std::sin(0.5 + k * j);
  for (int a = 0; a < kNvPerturbationDrivers; ++a)
    for (int c = 0; c < kNvPerturbationDrivers; ++c) dVvv[a + kNvPerturbationDrivers * c] = 0.3 * (a + c);
  std::vector<double> HdVoo(kO * kO), HdVvv(kV * kV), Gp_oo(kO * kO), Gp_vv(kV * kV), Gm_oo(kO * kO),
      Gm_vv(kV * kV);
  gen_r_mmp2_hessian_product(b.Foo.data(), b.Fvv.data(), b.Roooo.data(), b.Rvvoo.data(), b.Rvovo.data(),
                             b.Rvvvv.data(), Voo.data(), Vvv.data(), dVoo.data(), dVvv.data(), HdVoo.data(),
                             HdVvv.data(), kNoPerturbationDrivers, kNvPerturbationDrivers);
  b.energy(along_perturbation_drivers(Voo, dVoo, h), along_perturbation_drivers(Vvv, dVvv, h), &Gp_oo, &Gp_vv);
  b.energy(along_perturbation_drivers(Voo, dVoo, -h), along_perturbation_drivers(Vvv, dVvv, -h), &Gm_oo, &Gm_vv);
  for (int block = 0; block < 2; ++block) {
    const std::vector<double>& Hd = block == 0 ? HdVoo : HdVvv;
    const std::vector<double>& Gp = block == 0 ? Gp_oo : Gp_vv;
    const std::vector<double>& Gm = block == 0 ? Gm_oo : Gm_vv;
    double diff = 0.0, size = 0.0;
    for (size_t k = 0; k < Hd.size(); ++k) {
      diff = std::max(diff, std::fabs((Gp[k] - Gm[k]) / (2 * h) - Hd[k]));
      size = std::max(size, std::fabs(Hd[k]));
    }
    EXPECT_GT(size, 1e-4) << block;
    EXPECT_LT(diff, 1e-6) << block;
  }
}

// The residual objective that no driver installs, against differences: its
// gradient holds the dependence of the metric on the operator as well.
TEST(PerturbationDrivers, Mmp2ResidualObjectiveGradient) {
  gradient_test::System system;
  water_blocks(system);
  Mmp2Blocks b;
  free_blocks();
  b.residual = true;
  std::vector<double> Voo = b.Foo, Vvv = b.Fvv;
  for (int j = 0; j < kNoPerturbationDrivers; ++j)
    for (int k = 0; k < kNoPerturbationDrivers; ++k) Voo[j + kNoPerturbationDrivers * k] += 0.01 * std::cos(1.0 + j + k);
  double largest = 0.0;
  const double worst = gradient_error(b, Voo, Vvv, &largest);
  EXPECT_GT(largest, 1e-5);
  EXPECT_LT(worst, 1e-6);
}

struct Mmp2Run {
  std::string out;
  std::vector<double> voo, start;
};

// The optimisation from the start operator Foo + shift (records "ci_Voo",
// "ci_Vvv"); with `no_pairs` the Rvvoo record is cleared first.
Mmp2Run run_mmp2(int n, double shift, bool no_pairs) {
  prepare_blocks(n);
  if (no_pairs) put("ci_Rvvoo", std::vector<double>(kV * kV * kO * kO, 0.0));
  Mmp2Run r;
  r.start = get("ci_Foo", kO * kO);
  for (int j = 0; j < kNoPerturbationDrivers; ++j) r.start[j * (kNoPerturbationDrivers + 1)] += shift;
  put("ci_Voo", r.start);
  put("ci_Vvv", get("ci_Fvv", kV * kV));
  double cell = 7.0;
  r.out = printed([&] {
    gen_r_mmp2("ci_Foo", "ci_Fvv", "ci_Roooo", "ci_Rvvoo", "ci_Rvovo", "ci_Rvvvv", "ci_Voo", "ci_Vvv", &cell, kNoPerturbationDrivers,
               kNvPerturbationDrivers);
  });
  EXPECT_EQ(cell, 7.0);
  r.voo = get("ci_Voo", kO * kO);
  rec_free("ci_Vvv");
  rec_free("ci_Voo");
  free_blocks();
  return r;
}

int count_perturbation_drivers(const std::string& out, const std::string& key) {
  int c = 0;
  for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1)) ++c;
  return c;
}

// Without pair integrals the amplitudes and the gradient vanish: one
// iteration with a zero step, the operator unchanged. A start far from the
// stationary point needs more than the 64 steps of radius 0.25: the run says
// so and keeps the operator it reached.
TEST(PerturbationDrivers, Mmp2StopsAtAZeroGradientAndWarnsAtItsCap) {
  gradient_test::System system;
  system.load(gradient_test::water());
  system.scf(5, 5, 1);
  const Mmp2Run zero = run_mmp2(system.n, 0.0, true);
  EXPECT_EQ(count_perturbation_drivers(zero.out, "iteration "), 1) << zero.out;
  EXPECT_EQ(count_perturbation_drivers(zero.out, " g=0.00000000 x=0.00000000\n"), 1);
  EXPECT_EQ(zero.voo, zero.start);
  EXPECT_EQ(count_perturbation_drivers(zero.out, "warning"), 0);

  const Mmp2Run far = run_mmp2(system.n, -30.0, false);
  EXPECT_EQ(count_perturbation_drivers(far.out, "iteration "), 64);
  EXPECT_EQ(count_perturbation_drivers(far.out, " warning: MMP2 is not converged after 64 iterations (residual norm 2.500e-01, "
                           "threshold 1.000e-06)\n"),
            1)
      << far.out.substr(far.out.size() > 2000 ? far.out.size() - 2000 : 0);
  EXPECT_GT(max_difference_perturbation_drivers(far.voo, far.start), 1.0);
}

// Reference densities for the fit: the one-particle pieces of the exact
// first-order doubles of the operator (Voo, Vvv), scaled by `scale`.
void fitted_densities(const Mmp2Blocks& b, const std::vector<double>& Voo, const std::vector<double>& Vvv,
                      double scale, std::vector<double>* Doo, std::vector<double>* Dvv) {
  std::vector<double> zoo(kO * kO, 0.0), zvv(kV * kV, 0.0);
  double f = 0.0;
  Doo->assign(kO * kO, 0.0);
  Dvv->assign(kV * kV, 0.0);
  // With zero reference blocks the error blocks are the pieces themselves:
  // f is their squared norm, and the objective's gradient is not needed.
  gen_r_mmp2_ccd_density_objective(zoo.data(), zvv.data(), Voo.data(), Vvv.data(), b.Rvvoo.data(), nullptr,
                                   nullptr, &f, kNoPerturbationDrivers, kNvPerturbationDrivers);
  EXPECT_GT(f, 1e-8);
  std::vector<double> T(kV * kV * kO * kO);
  gk_r_amp_t2_divide_fock(T.data(), b.Rvvoo.data(), Voo.data(), Vvv.data(), kNoPerturbationDrivers, kNvPerturbationDrivers);
  gk_r_dens_d_z2t2(T.data(), T.data(), Doo->data(), Dvv->data(), nullptr, nullptr, nullptr, nullptr, kNoPerturbationDrivers, kNvPerturbationDrivers);
  for (double& x : *Doo) x *= scale;
  for (double& x : *Dvv) x *= scale;
}

// The density fit: its gradient against the differences of its own check
// routine, its Hessian product against differences of the gradient, and a
// start that already reproduces the densities stops at once.
TEST(PerturbationDrivers, DensityFitGradientHessianAndZeroStart) {
  gradient_test::System system;
  water_blocks(system);
  const Mmp2Blocks b;
  std::vector<double> Voo = b.Foo, Vvv = b.Fvv, Doo, Dvv;
  fitted_densities(b, Voo, Vvv, 0.9, &Doo, &Dvv);
  for (int j = 0; j < kNoPerturbationDrivers; ++j)
    for (int k = 0; k < kNoPerturbationDrivers; ++k) Voo[j + kNoPerturbationDrivers * k] += 0.02 * std::cos(2.0 + j + k);
  for (int a = 0; a < kNvPerturbationDrivers; ++a)
    for (int c = 0; c < kNvPerturbationDrivers; ++c) Vvv[a + kNvPerturbationDrivers * c] += 0.03 * std::cos(1.0 + a * c);
  const std::vector<double> V0 = Voo, W0 = Vvv;
  std::vector<double> Goo(kO * kO), Gvv(kV * kV);
  const std::string out = printed([&] {
    gen_r_mmp2_ccd_gradient_check(b.Rvvoo.data(), nullptr, Doo.data(), Dvv.data(), b.Foo.data(), b.Fvv.data(),
                                  Voo.data(), Vvv.data(), Goo.data(), Gvv.data(), kNoPerturbationDrivers, kNvPerturbationDrivers);
  });
  EXPECT_EQ(Voo, V0);
  EXPECT_EQ(Vvv, W0);
  double worst = 0.0, largest = 0.0;
  int lines = 0;
  for (int block = 0; block < 2; ++block) {
    const int n = block == 0 ? kNoPerturbationDrivers : kNvPerturbationDrivers;
    const std::vector<double>& G = block == 0 ? Goo : Gvv;
    for (int j = 0; j < n; ++j)
      for (int k = 0; k <= j; ++k) {
        char key[32];
        std::snprintf(key, sizeof key, block == 0 ? "Goo(%2d,%2d)=" : "Gvv(%2d,%2d)=", k, j);
        const double numerical = value_after_perturbation_drivers(out, key);
        ASSERT_FALSE(std::isnan(numerical)) << key;
        ++lines;
        worst = std::max(worst, std::fabs(numerical - 0.5 * (G[j + n * k] + G[k + n * j])));
        largest = std::max(largest, std::fabs(numerical));
      }
  }
  EXPECT_EQ(lines, kNoPerturbationDrivers * (kNoPerturbationDrivers + 1) / 2 + kNvPerturbationDrivers * (kNvPerturbationDrivers + 1) / 2);
  EXPECT_GT(largest, 1e-4);
  EXPECT_LT(worst, 1e-6);

  std::vector<double> dVoo(kO * kO), dVvv(kV * kV), HdVoo(kO * kO), HdVvv(kV * kV);
  for (int j = 0; j < kNoPerturbationDrivers; ++j)
    for (int k = 0; k < kNoPerturbationDrivers; ++k) dVoo[j + kNoPerturbationDrivers * k] = std::sin(0.5 + j * k);
  for (int a = 0; a < kNvPerturbationDrivers; ++a)
    for (int c = 0; c < kNvPerturbationDrivers; ++c) dVvv[a + kNvPerturbationDrivers * c] = 0.3 * (a + c) - 0.2;
  gen_r_mmp2_ccd_density_hessian(Doo.data(), Dvv.data(), Voo.data(), Vvv.data(), b.Rvvoo.data(), dVoo.data(),
                                 dVvv.data(), HdVoo.data(), HdVvv.data(), kNoPerturbationDrivers, kNvPerturbationDrivers);
  const double h = 1e-4;
  std::vector<double> Gp[2] = {std::vector<double>(kO * kO), std::vector<double>(kV * kV)};
  std::vector<double> Gm[2] = {std::vector<double>(kO * kO), std::vector<double>(kV * kV)};
  double f = 0.0;
  const std::vector<double> Vp = along_perturbation_drivers(Voo, dVoo, h), Wp = along_perturbation_drivers(Vvv, dVvv, h), Vm = along_perturbation_drivers(Voo, dVoo, -h),
                            Wm = along_perturbation_drivers(Vvv, dVvv, -h);
  gen_r_mmp2_ccd_density_objective(Doo.data(), Dvv.data(), Vp.data(), Wp.data(), b.Rvvoo.data(), Gp[0].data(),
                                   Gp[1].data(), &f, kNoPerturbationDrivers, kNvPerturbationDrivers);
  gen_r_mmp2_ccd_density_objective(Doo.data(), Dvv.data(), Vm.data(), Wm.data(), b.Rvvoo.data(), Gm[0].data(),
                                   Gm[1].data(), &f, kNoPerturbationDrivers, kNvPerturbationDrivers);
  for (int block = 0; block < 2; ++block) {
    const std::vector<double>& Hd = block == 0 ? HdVoo : HdVvv;
    double diff = 0.0, size = 0.0;
    for (size_t k = 0; k < Hd.size(); ++k) {
      diff = std::max(diff, std::fabs((Gp[block][k] - Gm[block][k]) / (2 * h) - Hd[k]));
      size = std::max(size, std::fabs(Hd[k]));
    }
    EXPECT_GT(size, 1e-4) << block;
    EXPECT_LT(diff, 1e-6) << block;
  }

  // Densities of the Fock operator itself: nothing to fit.
  fitted_densities(b, b.Foo, b.Fvv, 1.0, &Doo, &Dvv);
  put("ci_Doo", Doo);
  put("ci_Dvv", Dvv);
  put("ci_Voo", b.Foo);
  put("ci_Vvv", b.Fvv);
  rec_allocate("ci_Tvvoo", 8 * kV * kV * kO * kO);
  const std::string fit = printed([&] {
    gen_r_mmp2_ccd("ci_Foo", "ci_Fvv", "ci_Voo", "ci_Vvv", "ci_Rvvoo", "ci_Tvvoo", "ci_Doo", "ci_Dvv", kNoPerturbationDrivers, kNvPerturbationDrivers);
  });
  EXPECT_EQ(count_perturbation_drivers(fit, "iteration "), 1) << fit;
  EXPECT_NE(fit.find("iteration  0: f= 0.000000000000000 g=0.00000000 x=0.00000000\n"), std::string::npos) << fit;
  EXPECT_LT(max_difference_perturbation_drivers(get("ci_Voo", kO * kO), b.Foo), 1e-12);
  EXPECT_LT(max_difference_perturbation_drivers(get("ci_Vvv", kV * kV), b.Fvv), 1e-12);
  EXPECT_EQ(count_perturbation_drivers(fit, "warning"), 0);
  for (const char* made : {"ci_Tvvoo", "ci_Vvv", "ci_Voo"}) rec_free(made);
  free_blocks();
}

// The zeroth-order virtual energies enter PT4SDQ_V only through its
// operator: the diagonal of the Xvv it writes is the derivative of its
// energy with respect to them (central differences).
TEST(PerturbationDrivers, Pt4sdqVirtualPieceIsTheEnergyDerivative) {
  gradient_test::System system;
  system.load(gradient_test::water());
  system.scf(5, 5, 1);
  std::vector<double> C = get("Ca", int64_t{system.n} * system.n);
  rotate_perturbation_drivers(C, system.n, 5, 6, 0.25);  // a virtual block that is not diagonal
  put("Ca", C);
  prepare_blocks(system.n);
  const std::vector<double> fvv = get("ci_Fvv", kV * kV);
  std::vector<double> ev(kV);
  for (int a = 0; a < kNvPerturbationDrivers; ++a) ev[a] = fvv[a * (kNvPerturbationDrivers + 1)] + 0.05 * (a + 1);
  auto energy = [&](const std::vector<double>& e) {
    put("pt_ev", e);
    double value = NAN;
    printed([&] {
      gen_r_pt4sdq_v("ci_Foo", "ci_Fvo", "ci_Fvv", "ci_Roooo", "ci_Rvooo", "ci_Rvvoo", "ci_Rvovo", "ci_Rvvvo",
                     "ci_Rvvvv", "pt_ev", "ci_Doo", "ci_Dvo", "ci_Dvv", "ci_Xvv", "ci_Poooo", "ci_Pvooo", "ci_Pvvoo",
                     "ci_Pvovo", "ci_Pvvvo", "ci_Pvvvv", &value, kNoPerturbationDrivers, kNvPerturbationDrivers);
    });
    return value;
  };
  energy(ev);
  const std::vector<double> xvv = get("ci_Xvv", kV * kV);
  const double h = 1e-4;
  for (int a = 0; a < kNvPerturbationDrivers; ++a) {
    std::vector<double> plus = ev, minus = ev;
    plus[a] += h / 2;
    minus[a] -= h / 2;
    const double numerical = energy(plus) / h - energy(minus) / h;
    EXPECT_GT(std::fabs(numerical), 1e-4) << a;
    EXPECT_NEAR(numerical, xvv[a * (kNvPerturbationDrivers + 1)], 1e-7) << a;
  }
  rec_free("ci_Xvv");
  rec_free("pt_ev");
  free_blocks();
}

}  // namespace
}  // namespace kelvane
