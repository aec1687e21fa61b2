// The open-shell MP3 and fourth-order singles on a closed-shell molecule
// written as an open shell: energies, singles and one-particle densities
// equal the closed-shell ones (spin-summed blocks twice the alpha block).
#include "correlation/amplitudes/series.h"
#include "correlation/amplitudes/series_open.h"
#include "correlation/residuals/tests/open_test_support.h"
#include "correlation/tensor/algebra.h"

namespace kelvane {
namespace {

using namespace open_test;

// Water STO-3G (oxygen 1s frozen) with the closed and the open records.
Sizes load(double* reference) {
  const Sizes s = load_water("sto-3g.bas", 1, reference);
  declare_open_from_closed(s);
  for (const char* r : {"ci.Dooa", "ci.Doob", "ci.Doo", "ci.doa", "ci.dob"})
    ten_size_record(r, s.No, r[3] == 'D' ? s.No : 1, 0, 0, 1);
  for (const char* r : {"ci.Dvva", "ci.Dvvb", "ci.Dvv", "ci.dva", "ci.dvb"})
    ten_size_record(r, s.Nv, r[3] == 'D' ? s.Nv : 1, 0, 0, 1);
  ten_size_record("ci.Yvvoo", s.Nv, s.Nv, s.No, s.No, 1);
  ten_size_record("ci.Pvooo", s.Nv, s.No, s.No, s.No, 1);
  ten_size_record("ci.Pvvvo", s.Nv, s.Nv, s.Nv, s.No, 1);
  return s;
}

OpenSizes open_sizes(const Sizes& s) { return {s.No, s.No, s.Nv, s.Nv}; }

TEST(OpenSeries, Mp3EqualsClosedShell) {
  double reference = 0.0;
  const Sizes s = load(&reference);
  SeriesNames names;
  names.list = "VNNNN";
  double open_total = 0.0;
  printed([&] { open_total = cc_mp3_open("ci.Rvvoo", reference, open_sizes(s)); });
  // The closed-shell series last: it overwrites the closed integrals.
  SeriesEnergies e;
  printed([&] { e = cc_mp3(names, SeriesDimensions{s.N, 1, s.No, s.Nv, 0}, reference); });
  EXPECT_NEAR(open_total, e.total, 1e-12);
  EXPECT_LT(e.e3, 0.0);
  const int64_t oo = int64_t{s.No} * s.No, vv = int64_t{s.Nv} * s.Nv;
  const std::vector<double> Doo = get("ci.Doo", oo), Dvv = get("ci.Dvv", vv);
  const std::vector<double> a = get("ci.Dooa", oo), b = get("ci.Doob", oo), va = get("ci.Dvva", vv);
  for (int64_t k = 0; k < oo; ++k) {
    EXPECT_NEAR(a[k] + b[k], Doo[k], 1e-12) << k;
    EXPECT_NEAR(a[k], b[k], 1e-12) << k;
  }
  for (int64_t k = 0; k < vv; ++k) EXPECT_NEAR(2.0 * va[k], Dvv[k], 1e-12) << k;
}

TEST(OpenSeries, FourthOrderSinglesEqualClosedShell) {
  double reference = 0.0;
  const Sizes s = load(&reference);
  // Doubles: the first-order amplitudes of the closed shell.
  ten_apply_denominator_vvoo("ci.Tvvoo", "ci.Rvvoo", "ci.eo", "ci.ev", 0.0, -1.0, s.No, s.Nv, -1);
  put_open("T", get("ci.Tvvoo", s.vvoo()), s);
  double e_closed = 0.0;
  cc_singles_ccd4s("ci.eo", "ci.ev", "ci.Rvooo", "ci.Rvvvo", "ci.Tvo", "ci.Tvvoo", "ci.Yvvoo", "ci.Gvo4", &e_closed,
                   s.No, s.Nv);
  const double e_open = cc_singles_ccd4s_open(open_sizes(s));
  EXPECT_NEAR(e_open, e_closed, 1e-12);
  EXPECT_LT(e_closed, 0.0);
  const std::vector<double> t = get("ci.Tvo", s.vo()), ta = get("ci.Tvoa", s.vo()), tb = get("ci.Tvob", s.vo());
  EXPECT_LT(max_difference(ta, t), 1e-12);
  EXPECT_LT(max_difference(tb, t), 1e-12);
  // The doubles source: the mixed block is the closed one, the same-spin
  // blocks its antisymmetrised form (the spin mapping of the amplitudes).
  const std::vector<double> Y = get("ci.Yvvoo", s.vvoo());
  EXPECT_LT(max_difference(get_block("Y", "ab", s), Y), 1e-12);
  EXPECT_LT(max_difference(get_block("Y", "aa", s), same_spin(Y, s)), 1e-12);
  // Full blocks: the spin-summed closed block is twice the alpha one.
  cc_density_ccd4s_singles("ci.Doo", "ci.Dvv", "ci.Pvooo", "ci.Pvvvo", "ci.Tvo", "ci.Tvvoo", s.No, s.Nv, 1, 0);
  cc_density_ccd4s_singles_open("ci.Rvooo", "ci.Rvvvo", open_sizes(s), 1, 0);
  const int64_t oo = int64_t{s.No} * s.No;
  const std::vector<double> Doo = get("ci.Doo", oo), Da = get("ci.Dooa", oo);
  for (int64_t k = 0; k < oo; ++k) EXPECT_NEAR(2.0 * Da[k], Doo[k], 1e-12) << k;
}

}  // namespace
}  // namespace kelvane
