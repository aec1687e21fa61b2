// The three-index transformations, the fitted Coulomb and exchange builders
// and the gradient densities against dense references formed from the same
// (m|n n') values and inverse metric.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ri/ri_coulomb.h"
#include "ri/ri_exchange.h"
#include "integrals/drivers/ri_records.h"
#include "integrals/drivers/ri_transform.h"
#include "ri/tests/ri_test_support.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using namespace ri_test;

// Checks the fitted Coulomb, exchange, gradient-density and magnetic kernels against references
// summed over dense arrays. SetUp starts the runtime and writes integrals, metric and orbitals
// under fixed record names, so a fixture test passes data to a kernel by naming records and reads
// the result back by name. Half-transformed records such as "Vmno" have to be built from "IMNN",
// "VMNN" and "Ca" before an exchange or gradient kernel can use them. The dense side works on the
// same System object s, so both sides share their input. The packed-subblock test at the end needs
// no records and works on plain arrays.
struct RiKernels : testing::Test {
  System s;
  void SetUp() override {
    ensure_runtime();
    s.write_records("IMNN", "VMNN");
    s.write_metric("VMM");
    s.write_orbitals("Ca");
  }
};

TEST_F(RiKernels, ForwardTransformMatchesDenseOnTheFitLists) {
  // Zero orbitals is the edge case, where both dense arrays must come out empty or equal. The
  // start orbital 2 has to agree with the 2 given to s.mno, otherwise different orbitals would be
  // compared.
  for (int32_t nmo : {0, 1, 4}) {
    ri_transform_mnn_to_mno("Vmno", "IMNN", "VMNN", "Ca", 2, nmo, 1);
    const std::vector<double> X = read_mno(s, "Vmno", nmo), ref = s.mno(2, nmo);
    EXPECT_LT(max_diff(X, ref), 1e-13) << nmo;
    // The name is released here because the next pass writes a record of another size under it.
    rec_free("Vmno");
  }
}

// <Y, fwd X> = <bwd Y, X> for (m|nn) <-> (m|no) and (m|no) <-> (m|xo).
TEST_F(RiKernels, BackwardTransformsAreTheAdjointsOfTheForwardOnes) {
  const int32_t nmo = 3, nx = 5;
  // Length of "VMNN" in doubles: for each shell, its functions times the functions of its partner
  // shells times those of its listed fit shells. A shell of 3 functions with 4 partner functions
  // and 10 fitting functions adds 3 * 4 * 10 = 120.
  const int64_t nvalues = [&] {
    int64_t c = 0;
    for (size_t a = 0; a < s.shells.size(); ++a) {
      int64_t w = 0, A = 0;
      for (int32_t b : s.partners[a]) w += s.shells[b];
      for (int32_t f : s.fitlists[a]) A += s.fits[f];
      c += s.shells[a] * w * A;
    }
    return c;
  }();
  const std::vector<double> X = get("VMNN", nvalues);
  // Y: a random (m|no) record on the same pattern.
  ri_transform_mnn_to_mno("Ymno", "IMNN", "VMNN", "Ca", 1, nmo, 1);
  std::vector<double> Yd = read_mno(s, "Ymno", nmo);
  Random r(5);
  // Zeros stay zero because an unlisted (n, m) pair has no place in the record. A random number
  // there would enter the dense reference for Z below but never reach "Ymno".
  for (auto& y : Yd) y = y != 0 ? r.next() : 0.0;
  // Write the random values back through the pattern: forward transform of
  // zero values plus back-transform keeps the layout; simpler to rebuild.
  {
    const int64_t ns1 = s.shells.size(), ns2 = s.fits.size();
    // Byte position just behind the head of 2 ns1 + ns2 + 5 four-byte integers. With ns1 = 3 and
    // ns2 = 2 the head has 13 integers, so the first fit list starts at byte 52.
    int64_t at = 4 * (2 * ns1 + ns2 + 5);
    for (int32_t sh = 0; sh < ns1; ++sh) {
      // Each shell's values follow its own fit list of ns2 + 1 integers, which is stepped over so
      // that the pattern stays as the transformation wrote it. Within a shell the record runs over
      // function, orbital and fitting function, whereas Yd runs over orbital first, hence the
      // index in the write below.
      at += 4 * (ns2 + 1);
      for (int32_t n = s.offs1[sh]; n < s.offs1[sh + 1]; ++n)
        for (int64_t o = 0; o < nmo; ++o)
          for (int32_t f : s.fitlists[sh])
            for (int32_t m = s.offs2[f]; m < s.offs2[f + 1]; ++m, at += 8)
              rec_write("Ymno", at, &Yd[(o * s.N + n) * s.M + m], 8);
    }
  }
  // fwd X = ri_transform_mnn_to_mno of "VMNN".
  ri_transform_mnn_to_mno("FX", "IMNN", "VMNN", "Ca", 1, nmo, 1);
  const std::vector<double> FX = read_mno(s, "FX", nmo);
  // bwd Y into a copy of the values record (add 0).
  put("VB", X.data(), 8 * nvalues);
  // The last argument 0 makes the kernel overwrite "VB", so the X stored there must not show up in
  // BY. The later call with 1 adds a second copy to the result.
  ri_transform_mno_to_mnn("Ymno", "IMNN", "VB", "Ca", 1, nmo, 0);
  const std::vector<double> BY = get("VB", nvalues);
  // The two sums agree only if both directions use the same coefficients and the same pattern, so
  // a value that is dropped or counted twice in one direction breaks the equality.
  double lhs = 0, rhs = 0;
  for (size_t k = 0; k < FX.size(); ++k) lhs += Yd[k] * FX[k];
  for (int64_t k = 0; k < nvalues; ++k) rhs += BY[k] * X[k];
  EXPECT_NEAR(lhs, rhs, 1e-12 * (1 + std::fabs(lhs)));
  // add 1 doubles it.
  ri_transform_mno_to_mnn("Ymno", "IMNN", "VB", "Ca", 1, nmo, 1);
  const std::vector<double> BY2 = get("VB", nvalues);
  for (int64_t k = 0; k < nvalues; ++k) ASSERT_NEAR(BY2[k], 2 * BY[k], 1e-13);

  // (m|no) -> (m|xo): Z (nmo blocks of nx x M) and its back-transform.
  ri_transform_mno_to_mvo("Zd", "Ymno", "Ca", 0, nmo, nx);
  const std::vector<double> Z = get("Zd", int64_t{nmo} * nx * s.M);
  for (int64_t o = 0; o < nmo; ++o)
    for (int64_t x = 0; x < nx; ++x)
      for (int64_t m = 0; m < s.M; ++m) {
        // The sum may run over all n, listed or not, since Yd is zero wherever the record holds
        // nothing.
        double ref = 0;
        for (int64_t n = 0; n < s.N; ++n) ref += s.C[x * s.N + n] * Yd[(o * s.N + n) * s.M + m];
        ASSERT_NEAR(Z[(o * nx + x) * s.M + m], ref, 1e-13);
      }
  std::vector<double> W(Z.size());
  for (auto& w : W) w = r.next();
  put("Wd", W.data(), 8 * int64_t(W.size()));
  // "Ymno" serves as the template for the layout of "BW"; with add 0 its values do not enter the
  // result.
  ri_back_transform_mxo_to_mno("Wd", "BW", "Ymno", "Ca", 0, nmo, nx, 0);
  const std::vector<double> BW = read_mno(s, "BW", nmo);
  lhs = rhs = 0;
  for (size_t k = 0; k < W.size(); ++k) lhs += W[k] * Z[k];
  // The identity holds even though the back-transformation drops unlisted fitting functions,
  // because Yd is zero at exactly those positions.
  for (size_t k = 0; k < BW.size(); ++k) rhs += BW[k] * Yd[k];
  EXPECT_NEAR(lhs, rhs, 1e-12 * (1 + std::fabs(lhs)));
  // Only the listed fitting functions are kept.
  for (int64_t o = 0; o < nmo; ++o)
    for (int64_t n = 0; n < s.N; ++n)
      for (int64_t m = 0; m < s.M; ++m)
        if (!s.listed(n, m)) {
          ASSERT_EQ(BW[(o * s.N + n) * s.M + m], 0.0);
        }
  // With add the record is its own template and accumulates; a back
  // transformation in place without add overwrites it.
  ri_back_transform_mxo_to_mno("Wd", "BW", "BW", "Ca", 0, nmo, nx, 1);
  EXPECT_LT(max_diff(read_mno(s, "BW", nmo), [&] {
              auto v = BW;
              for (auto& x : v) x *= 2;
              return v;
            }()),
            1e-13);
  ri_back_transform_mxo_to_mno("Wd", "BW", "BW", "Ca", 0, nmo, nx, 0);
  EXPECT_LT(max_diff(read_mno(s, "BW", nmo), BW), 1e-13);
  // nocc = 0 still writes the head and every fit list (the template holds
  // as many orbitals as the back-transformation writes).
  ri_transform_mnn_to_mno("T0", "IMNN", "VMNN", "Ca", 0, 0, 1);
  ri_back_transform_mxo_to_mno("Wd", "B0", "T0", "Ca", 0, 0, nx, 0);
  std::vector<int32_t> fl(s.fits.size() + 1);
  // The offset is the head length used above, so the read starts at the first shell's fit list.
  // Its first integer is the number of listed fit shells, which must be right even though no
  // values follow.
  rec_read("B0", 4 * (2 * int64_t(s.shells.size()) + int64_t(s.fits.size()) + 5), fl.data(), 4 * int64_t(fl.size()));
  EXPECT_EQ(fl[0], int32_t(s.fitlists[0].size()));
}

TEST_F(RiKernels, CoulombMatrixEveryElementAndFitCoefficients) {
  Random r(9);
  Mat Da(s.N * s.N), Db(s.N * s.N);
  for (int64_t i = 0; i < s.N; ++i)
    for (int64_t j = 0; j <= i; ++j) {
      Da[i * s.N + j] = Da[j * s.N + i] = r.next();
      Db[i * s.N + j] = Db[j * s.N + i] = r.next();
    }
  // 4 N (N + 1) is the byte count of N (N + 1) / 2 doubles: for N = 8, 36 doubles or 288 bytes.
  put("Da", pack(Da, s.N).data(), 4 * s.N * (s.N + 1));
  put("Db", pack(Db, s.N).data(), 4 * s.N * (s.N + 1));
  // The kernel is expected to work on the sum of its two densities, so the reference is formed
  // from Da + Db.
  Mat D = Da;
  for (size_t k = 0; k < D.size(); ++k) D[k] += Db[k];
  const Mat Jref = s.coulomb(D);
  ri_coulomb_matrix("J", "Da", "Db", "IMNN", "VMNN", "VMM", "dfit");
  const Mat J = unpack(get("J", s.N * (s.N + 1) / 2), s.N);
  EXPECT_LT(max_diff(J, Jref), 1e-12);
  // J of Da alone, and Da twice gives twice that.
  ri_coulomb_matrix("J1", "Da", nullptr, "IMNN", "VMNN", "VMM", nullptr);
  ri_coulomb_matrix("J2", "Da", "Da", "IMNN", "VMNN", "VMM", nullptr);
  const Mat J1 = unpack(get("J1", s.N * (s.N + 1) / 2), s.N), J2 = unpack(get("J2", s.N * (s.N + 1) / 2), s.N);
  EXPECT_LT(max_diff(J1, s.coulomb(Da)), 1e-12);
  for (size_t k = 0; k < J1.size(); ++k) ASSERT_NEAR(J2[k], 2 * J1[k], 1e-12);
  // d reproduces J through the values.
  const std::vector<double> d = get("dfit", s.M);
  for (int64_t n = 0; n < s.N; ++n)
    for (int64_t q = 0; q < s.N; ++q) {
      // Contracting the integrals with d alone has to give J, which means the inverse metric is
      // already contained in the stored coefficients.
      double v = 0;
      for (int64_t m = 0; m < s.M; ++m) v += s.t(m, n, q) * d[m];
      ASSERT_NEAR(v, Jref[n * s.N + q], 1e-12);
    }
}

TEST_F(RiKernels, ExchangeMatrixAndColumnsAgreeWithDense) {
  const int32_t nocc = 4;
  ri_transform_mnn_to_mno("Vmno", "IMNN", "VMNN", "Ca", 0, nocc, 1);
  const Mat Kref = s.minus_exchange(nocc);
  const int64_t nn = s.N * (s.N + 1) / 2;
  // The kernel delivers the exchange with a minus sign, as minus_exchange does. The final 0
  // overwrites "K" and the 1 in the next call adds to it, so the second comparison expects twice
  // the matrix.
  ri_exchange_matrix("K", "Vmno", "VMM", nocc, 0);
  EXPECT_LT(max_diff(unpack(get("K", nn), s.N), Kref), 1e-12);
  ri_exchange_matrix("K", "Vmno", "VMM", nocc, 1);
  Mat K2 = Kref;
  for (auto& x : K2) x *= 2;
  EXPECT_LT(max_diff(unpack(get("K", nn), s.N), K2), 1e-12);
  // Two sets: A all four orbitals, B the first two.
  ri_exchange_matrix_two_sets("KA", "KB", "Vmno", "VMM", nocc, 2, 0);
  EXPECT_LT(max_diff(unpack(get("KA", nn), s.N), Kref), 1e-12);
  EXPECT_LT(max_diff(unpack(get("KB", nn), s.N), s.minus_exchange(2)), 1e-12);
  // Zero orbitals: a zero matrix.
  ri_transform_mnn_to_mno("V0", "IMNN", "VMNN", "Ca", 0, 0, 1);
  ri_exchange_matrix("K0", "V0", "VMM", 0, 0);
  for (double x : get("K0", nn)) ASSERT_EQ(x, 0.0);

  // Columns: row k = -(K C)(., k).
  const int32_t ncol = 3;
  ri_exchange_mo_columns("FK", "Ca", "Vmno", "VMM", ncol, nocc, 0);
  const std::vector<double> X = get("FK", ncol * s.N);
  for (int64_t k = 0; k < ncol; ++k)
    for (int64_t n = 0; n < s.N; ++n) {
      // Kref already carries the minus sign, so the plain product with row k of C is the expected
      // column.
      double ref = 0;
      for (int64_t q = 0; q < s.N; ++q) ref += Kref[n * s.N + q] * s.C[k * s.N + q];
      ASSERT_NEAR(X[k * s.N + n], ref, 1e-12);
    }
  ri_exchange_mo_columns_two_sets("FA", "FB", "Ca", "Vmno", "VMM", nocc, 2);
  const Mat K2set = s.minus_exchange(2);
  const std::vector<double> XA = get("FA", nocc * s.N), XB = get("FB", nocc * s.N);
  for (int64_t k = 0; k < nocc; ++k)
    for (int64_t n = 0; n < s.N; ++n) {
      double ra = 0, rb = 0;
      for (int64_t q = 0; q < s.N; ++q) {
        ra += Kref[n * s.N + q] * s.C[k * s.N + q];
        rb += K2set[n * s.N + q] * s.C[k * s.N + q];
      }
      ASSERT_NEAR(XA[k * s.N + n], ra, 1e-12);
      ASSERT_NEAR(XB[k * s.N + n], rb, 1e-12);
    }

  // The matrix rebuilt from the columns of all occupied orbitals: exact in
  // the oo and ov blocks, zero in vv (orbital basis, C^T S C = 1).
  ri_exchange_mo_columns("FKall", "Ca", "Vmno", "VMM", nocc, nocc, 0);
  put("S", pack(s.S, s.N).data(), 8 * nn);
  ri_exchange_from_mo_columns("Kc", "S", "FKall", "Ca", int32_t(s.N), nocc);
  const Mat Kc = unpack(get("Kc", nn), s.N);
  // Takes K into the orbital basis, element (p, q) being row p of C times K times row q of C.
  auto mo = [&](const Mat& K, int64_t p, int64_t q) {
    double v = 0;
    for (int64_t a = 0; a < s.N; ++a)
      for (int64_t b = 0; b < s.N; ++b) v += s.C[p * s.N + a] * K[a * s.N + b] * s.C[q * s.N + b];
    return v;
  };
  for (int64_t p = 0; p < s.N; ++p)
    for (int64_t q = 0; q < s.N; ++q) {
      // The columns hold K applied to the occupied orbitals and thus say nothing about pairs of
      // two virtual ones. With nocc = 4 the pair (1, 5) is compared with Kref, while (4, 5) must
      // be zero.
      const bool vv = p >= nocc && q >= nocc;
      ASSERT_NEAR(mo(Kc, p, q), vv ? 0.0 : mo(Kref, p, q), 1e-11) << p << " " << q;
    }
}

// Gradient densities from the dense (m|oo) blocks: the Coulomb energy, "PMM"
// and the three-index Coulomb and exchange densities against dense sums.
TEST_F(RiKernels, GradientDensitiesFromDenseBlocks) {
  const int32_t na = 3, nb = 2, M = int32_t(s.M);
  ri_transform_mnn_to_mno("Vmno", "IMNN", "VMNN", "Ca", 0, na, 1);
  ri_transform_mno_to_mvo("Vmoo", "Vmno", "Ca", 0, na, na);
  const std::vector<double> B = get("Vmoo", int64_t{na} * na * M);
  std::vector<double> gamma(M, 0.0), d(M, 0.0);
  // Orbitals below nb count twice and the rest once, giving weights 2, 2, 1 here. The diagonal
  // block of orbital o starts at (o * na + o) * M, which is block 4 for o = 1 and na = 3.
  for (int32_t o = 0; o < na; ++o)
    for (int32_t m = 0; m < M; ++m) gamma[m] += (o < nb ? 2.0 : 1.0) * B[(o * na + o) * M + m];
  for (int32_t m = 0; m < M; ++m)
    for (int32_t k = 0; k < M; ++k) d[m] += s.Vinv[m * M + k] * gamma[k];
  double ej = 0;
  for (int32_t m = 0; m < M; ++m) ej += 0.5 * gamma[m] * d[m];
  // The start value -1 shows that the kernel sets the energy: had it added to it, the result would
  // be off by one.
  double e = -1;
  ri_coulomb_gradient_densities("Vmoo", "VMM", "Pmoo", "PMM", &e, na, nb, M);
  EXPECT_NEAR(e, ej, 1e-12);
  const std::vector<double> P = get("Pmoo", int64_t{na} * na * M), pmm = get("PMM", M * (M + 1) / 2);
  for (int32_t o = 0; o < na; ++o)
    for (int32_t x = 0; x < na; ++x)
      for (int32_t m = 0; m < M; ++m)
        ASSERT_NEAR(P[(o * na + x) * M + m], x == o ? (o < nb ? 2.0 : 1.0) * d[m] : 0.0, 1e-13);
  for (int32_t r = 0, k = 0; r < M; ++r)
    for (int32_t c = 0; c <= r; ++c) ASSERT_NEAR(pmm[k++], -0.5 * d[r] * d[c], 1e-13);

  // Exchange part, form 0 and 1, nx below the stride.
  for (int32_t form : {0, 1}) {
    // Two of the three x per orbital are processed, but blocks stay na apart in "Vmoo" and the
    // output, so offsets use na and not nx.
    const int32_t nx = 2;
    // In contrast to the Coulomb kernel, this one adds to the energy it is given, and a nonzero
    // start makes that visible.
    double ex = 0.25;
    const std::string pname = "PMMx" + std::to_string(form), xname = "Px" + std::to_string(form);
    // Each form gets its own copy of the Coulomb density because the kernel accumulates into that
    // record.
    put(pname, pmm.data(), 8 * int64_t(pmm.size()));
    ri_exchange_from_three_index("Vmoo", "VMM", xname.c_str(), pname.c_str(), &ex, 0.5, 0, form, nx, na, na, M);
    std::vector<double> acc(M * M, 0.0);
    double eref = 0;
    const std::vector<double> Px = get(xname, int64_t{na} * na * M), pm = get(pname, M * (M + 1) / 2);
    for (int32_t o = 0; o < na; ++o)
      for (int32_t x = 0; x < nx; ++x) {
        const double* b = &B[(o * na + x) * M];
        std::vector<double> g(M, 0.0);
        // g is minus the inverse metric times b. Form 0 builds the two-index density from products
        // of b and form 1 from products of g, while the energy and the three-index density are the
        // same in both.
        for (int32_t m = 0; m < M; ++m)
          for (int32_t k = 0; k < M; ++k) g[m] -= b[k] * s.Vinv[k * M + m];
        for (int32_t m = 0; m < M; ++m) {
          eref += 0.5 * b[m] * g[m];
          ASSERT_NEAR(Px[(o * na + x) * M + m], 0.5 * g[m], 1e-13);
          for (int32_t k = 0; k < M; ++k) acc[m * M + k] += form == 0 ? -0.5 * b[m] * b[k] : 0.5 * g[m] * g[k];
        }
      }
    // The factor 0.5 passed to the kernel scales the exchange energy before it is added: if eref
    // were -2, ex would be 0.25 - 1 = -0.75.
    EXPECT_NEAR(ex, 0.25 + 0.5 * eref, 1e-12);
    for (int32_t r = 0, k = 0; r < M; ++r)
      for (int32_t c = 0; c <= r; ++c, ++k) ASSERT_NEAR(pm[k], pmm[k] + 0.5 * acc[r * M + c], 1e-12);
  }

  // Two spins: every orbital once.
  ri_transform_mnn_to_mno("Vmnob", "IMNN", "VMNN", "Ca", 0, nb, 1);
  // The second spin has its own blocks with stride nb instead of na. Three orbitals of one spin
  // and two of the other give the weights 2, 2, 1 again, hence the same energy.
  ri_transform_mno_to_mvo("Vmoob", "Vmnob", "Ca", 0, nb, nb);
  double e2 = 0;
  ri_coulomb_gradient_densities_two_spins("Vmoo", "Vmoob", "VMM", "PA", "PB", "PMM2", &e2, na, nb, M);
  EXPECT_NEAR(e2, ej, 1e-12);  // the same occupation: two below nb, one above
}

TEST_F(RiKernels, RankUpdateOfTheTwoIndexDensity) {
  const int32_t M = int32_t(s.M), n = 3;
  Random r(3);
  std::vector<double> u(M), v(M), w(M), p0(M * (M + 1) / 2);
  for (auto* x : {&u, &v, &w, &p0})
    for (auto& y : *x) y = r.next();
  put("u", u.data(), 8 * M);
  put("v", v.data(), 8 * M);
  put("w", w.data(), 8 * M);
  put("Pq", p0.data(), 8 * int64_t(p0.size()));
  // The factor 2.0 scales w in the diagonal blocks of "Pb" and has no part in the update of "Pq",
  // which is changed in place.
  ri_add_scaled_vector_rank_update("Pb", "Pq", "u", "v", "w", 2.0, n, n, M, 1, 0);
  const std::vector<double> P = get("Pb", int64_t{n} * n * M), A = get("Pq", int64_t(p0.size()));
  for (int32_t i = 0; i < n; ++i)
    for (int32_t x = 0; x < n; ++x)
      for (int32_t m = 0; m < M; ++m) ASSERT_EQ(P[(i * n + x) * M + m], x == i ? 2.0 * w[m] : 0.0);
  for (int32_t a = 0, k = 0; a < M; ++a)
    for (int32_t b = 0; b <= a; ++b, ++k)
      ASSERT_NEAR(A[k], p0[k] - 0.5 * u[a] * u[b] - ((w[a] - u[a]) * v[b] + v[a] * (w[b] - u[b])), 1e-14);
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

TEST(RiExtractPackedSubblock, PicksTheListedShellsInListOrder) {
  // Five shells of 1, 3, 1, 2, 1 functions; listed shells 1, 3, 4.
  const int32_t offsets[6] = {0, 1, 4, 5, 7, 8}, shells[3] = {1, 3, 4};
  const int64_t n = 8;
  std::vector<double> full(n * (n + 1) / 2);
  for (int64_t r = 0, k = 0; r < n; ++r)
    for (int64_t c = 0; c <= r; ++c) full[k++] = 100.0 * r + c;
  // The listed shells have 3 + 2 + 1 = 6 functions, hence 21 packed elements. The fill of -1
  // cannot occur in full, so an element left unwritten would fail.
  std::vector<double> sub(21, -1.0);
  EXPECT_EQ(ri_extract_packed_subblock(full.data(), sub.data(), offsets, shells, 3), 6);
  const int64_t f[6] = {1, 2, 3, 5, 6, 7};
  // Element (3, 2) of the small triangle comes from functions 5 and 3 and must be 503.
  for (int64_t r = 0, k = 0; r < 6; ++r)
    for (int64_t c = 0; c <= r; ++c, ++k) EXPECT_EQ(sub[k], 100.0 * f[r] + f[c]) << r << " " << c;
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

using namespace ri_test;

// Field-derivative integrals that are three copies of the plain ones: three
// Coulomb matrices equal to J; the exchange with sign +1 gives -2K, with
// sign -1 zero.
TEST_F(RiKernels, MagneticTermsOfThreeCopiesOfTheIntegrals) {
  const int64_t nn = s.N * (s.N + 1) / 2;
  // "VhMNN": per function the same block three times.
  std::vector<double> v3;
  const std::vector<double> v = [&] {
    int64_t count = 0;
    for (size_t a = 0; a < s.shells.size(); ++a) {
      int64_t w = 0, A = 0;
      for (int32_t b : s.partners[a]) w += s.shells[b];
      for (int32_t f : s.fitlists[a]) A += s.fits[f];
      count += s.shells[a] * w * A;
    }
    return get("VMNN", count);
  }();
  {
    int64_t at = 0;
    for (size_t a = 0; a < s.shells.size(); ++a) {
      int64_t w = 0, A = 0;
      for (int32_t b : s.partners[a]) w += s.shells[b];
      for (int32_t f : s.fitlists[a]) A += s.fits[f];
      // The three copies follow each other within every function, not as three whole arrays. With
      // w * A = 12 the second function is read from position 12 and its copies start at 36.
      for (int32_t n = 0; n < s.shells[a]; ++n, at += w * A)
        for (int c = 0; c < 3; ++c) v3.insert(v3.end(), v.begin() + at, v.begin() + at + w * A);
    }
  }
  put("VhMNN", v3.data(), 8 * int64_t(v3.size()));
  Random r(4);
  Mat D(s.N * s.N);
  for (int64_t i = 0; i < s.N; ++i)
    for (int64_t j = 0; j <= i; ++j) D[i * s.N + j] = D[j * s.N + i] = r.next();
  put("D1", pack(D, s.N).data(), 8 * nn);
  // "D1" is passed as both densities, so the reference uses 2 D. Both integral records share the
  // pattern "IMNN", as the copies have the same shell lists.
  ri_magnetic_coulomb_matrix("Fh", "D1", "D1", "IMNN", "VMNN", "IMNN", "VhMNN", "VMM");
  Mat D2 = D;
  for (auto& x : D2) x *= 2;
  const Mat J = s.coulomb(D2);
  // The three components lie one behind the other as packed matrices, component c starting at
  // element c * nn.
  for (int c = 0; c < 3; ++c) EXPECT_LT(max_diff(unpack(get("Fh", nn, c * nn), s.N), J), 1e-12) << c;

  const int32_t nocc = 3;
  ri_transform_mnn_to_mno("Vmno", "IMNN", "VMNN", "Ca", 0, nocc, 1);
  // The final 3 tells the transformation that each function carries three blocks; the plain
  // integrals above use 1.
  ri_transform_mnn_to_mno("Vhmno", "IMNN", "VhMNN", "Ca", 0, nocc, 3);
  const Mat K = s.minus_exchange(nocc);
  std::string out = testing_support::printed(
      [&] { ri_magnetic_exchange_matrix("F1p", "Vmno", "Vhmno", "VMM", nocc, 3, 1); });
  EXPECT_EQ(out.rfind("FK:\n", 0), 0u);
  // With equal copies, the two orderings of plain and derivative integrals give the same matrix.
  // They add up to twice minus_exchange for sign +1 and cancel for -1.
  Mat K2 = K;
  for (auto& x : K2) x *= 2;
  for (int c = 0; c < 3; ++c) EXPECT_LT(max_diff(unpack(get("F1p", nn, c * nn), s.N), K2), 1e-12) << c;
  testing_support::printed([&] { ri_magnetic_exchange_matrix("F1m", "Vmno", "Vhmno", "VMM", nocc, 3, -1); });
  for (double x : get("F1m", 3 * nn)) ASSERT_NEAR(x, 0.0, 1e-12);
}

}  // namespace
}  // namespace kelvane
