// The density and Lagrangian record kernels of the closed-shell CI doubles
// gradient on random basis-function integrals, orbitals and amplitudes (one
// node, every block local): the density blocks against the in-memory CI
// doubles densities, the Lagrangian rows against central differences of
// the density-weighted integral energy in the orbital coefficients, and the
// three-index density against the in-memory one and that energy; the
// back-transformation of the vovo block alone (no (nn|oo) record named).
// One correlated occupied orbital is the smallest case.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "correlation/doubles.h"
#include "correlation/doubles_records.h"
#include "correlation/doubles_records_density.h"
#include "correlation/tests/doubles_test_support.h"
#include "correlation/transform.h"
#include "scf/tests/scf_test_support.h"

namespace kelvane {
namespace {

using Vec = std::vector<double>;

struct Shape {
  int32_t nc, no, nv;
};

// (pq|rs) over all n orbitals of the coefficient rows C (orbital p at p n).
Vec orbital_integrals(const Vec& eri, const Vec& C, int n) {
  const int64_t N = n, n2 = N * N, n3 = n2 * N;
  Vec a(n2 * n2, 0.0), b(n2 * n2, 0.0);
  // one index at a time, the transformed index moved to the front
  const Vec* in = &eri;
  Vec* out = &a;
  for (int step = 0; step < 4; ++step) {
    std::fill(out->begin(), out->end(), 0.0);
    for (int64_t p = 0; p < N; ++p)
      for (int64_t s = 0; s < N; ++s) {
        const double c = C[p * N + s];
        if (c == 0.0) continue;
        for (int64_t x = 0; x < n3; ++x) (*out)[p * n3 + x] += c * (*in)[x * N + s];
      }
    in = out;
    out = out == &a ? &b : &a;
  }
  return *in;
}

struct DensityModel {
  int32_t nc, no, nv, n;
  Vec eri, C, t;
  double c0sq = 0.85;
  DensityModel(Shape s, unsigned seed) : nc(s.nc), no(s.no), nv(s.nv), n(s.nc + s.no + s.nv) {
    eri = doubles_random_eri(n, seed);
    std::mt19937 rng(seed + 1);
    std::uniform_real_distribution<double> u(-0.5, 0.5);
    C.resize(int64_t{n} * n);
    for (int p = 0; p < n; ++p)
      for (int mu = 0; mu < n; ++mu) C[p * n + mu] = (p == mu ? 1.0 : 0.0) + u(rng);
    const int64_t nt = int64_t{no} * no * nv * nv;
    Vec r(nt);
    for (double& x : r) x = 0.2 * u(rng);
    t.resize(nt);
    auto at = [&](int i, int j, int a, int b) { return ((int64_t{i} * no + j) * nv + a) * nv + b; };
    for (int i = 0; i < no; ++i)
      for (int j = 0; j < no; ++j)
        for (int a = 0; a < nv; ++a)
          for (int b = 0; b < nv; ++b) t[at(i, j, a, b)] = r[at(i, j, a, b)] + r[at(j, i, b, a)];
  }
  // (mu nu|lam i) of the correlated occupied i, block i [lam][packed (mu, nu)]
  Vec half_transformed(const Vec& coef) const {
    const int64_t N = n, d = N * (N + 1) / 2;
    Vec h(int64_t{no} * N * d, 0.0);
    for (int i = 0; i < no; ++i)
      for (int64_t lam = 0; lam < N; ++lam)
        for (int64_t mu = 0; mu < N; ++mu)
          for (int64_t nu = 0; nu <= mu; ++nu) {
            double v = 0;
            for (int64_t s = 0; s < N; ++s) v += eri[((mu * N + nu) * N + lam) * N + s] * coef[(nc + i) * N + s];
            h[(i * N + lam) * d + mu * (mu + 1) / 2 + nu] = v;
          }
    return h;
  }
  // sum of the density blocks times the orbital integrals of `coef`
  double energy(const Vec& Pv, const Vec& Pj, const Vec& Po, const Vec& coef) const {
    const Vec g = orbital_integrals(eri, coef, n);
    auto mo = [&](int p, int q, int r, int s) { return g[((int64_t{p} * n + q) * n + r) * n + s]; };
    const int o = nc, v = nc + no;
    double e = 0;
    for (int i = 0; i < no; ++i)
      for (int j = 0; j < no; ++j) {
        for (int b = 0; b < nv; ++b)
          for (int a = 0; a < nv; ++a) {
            const int64_t x = ((int64_t{i} * no + j) * nv + b) * nv + a;
            e += Pv[x] * mo(v + a, o + j, v + b, o + i) + Pj[x] * mo(v + a, v + b, o + j, o + i);
          }
        for (int l = 0; l < no; ++l)
          for (int k = 0; k < no; ++k)
            e += Po[((int64_t{i} * no + j) * no + l) * no + k] * mo(o + k, o + j, o + l, o + i);
      }
    return e;
  }
};

// The records of one model, freed newest first on leaving.
struct Records {
  std::vector<const char*> names;
  void add(const char* name) { names.push_back(name); }
  ~Records() {
    for (auto it = names.rbegin(); it != names.rend(); ++it) rec_free(*it);
  }
};

TEST(DoublesRecordsDensity, BlocksLagrangianAndThreeIndexDensity) {
  for (const Shape s : {Shape{1, 3, 4}, Shape{0, 1, 3}, Shape{2, 2, 3}}) {
    SCOPED_TRACE(testing::Message() << "nc=" << s.nc << " no=" << s.no << " nv=" << s.nv);
    scf_test::fresh_store();
    const DensityModel m(s, 71 + s.no);
    const int32_t nc = m.nc, no = m.no, nv = m.nv, n = m.n;
    const int64_t N = n, NN = N * N, d = N * (N + 1) / 2, nt = int64_t{no} * no * nv * nv,
                  no4 = int64_t{no} * no * no * no;
    Records rec;
    scf_test::declare("Ctest", NN);
    rec.add("Ctest");
    scf_test::put("Ctest", m.C);
    scf_test::declare("Ytest", NN);
    rec.add("Ytest");
    scf_test::put("Ytest", Vec(NN, 5.0));
    for (const char* name : {"Ttest", "Stest", "Pvovotest", "Pvvootest"}) {
      corr_doubles_size_record(name, no, nv, 1);
      rec.add(name);
    }
    scf_test::put("Ttest", m.t);
    corr_doubles_record_axpby("Stest", "Ttest", 0.0, m.c0sq, 0, 0, no, nv, 0);
    corr_doubles_density_occupied("Stest", "Ttest", "Pooootest", no, nv);
    rec.add("Pooootest");
    corr_doubles_record_axpby("Pvovotest", "Stest", 0.0, 2.0, 0, 0, no, nv, 1);
    corr_doubles_record_axpby("Pvvootest", "Pvvootest", 0.0, 0.0, 0, 0, no, nv, 0);
    corr_doubles_density_ring("Stest", "Ttest", "Pvvootest", "Pvovotest", no, nv);
    const Vec Pv = scf_test::get("Pvovotest", nt), Pj = scf_test::get("Pvvootest", nt),
              Po = scf_test::get("Pooootest", no4);

    // element by element against the in-memory densities: P(aj|bi) =
    // dK[(j a),(i b)], P(ab|ji) = dJ[(j a),(i b)] symmetrised in a, b,
    // P(kj|li) = dO(k, j, l, i)
    ClosedDoublesDensities dens;
    corr_cid_closed_densities(&dens, m.t.data(), m.c0sq, no, nv);
    const int64_t ov = int64_t{no} * nv;
    double size = 0;
    for (int i = 0; i < no; ++i)
      for (int j = 0; j < no; ++j) {
        for (int b = 0; b < nv; ++b)
          for (int a = 0; a < nv; ++a) {
            const int64_t x = ((int64_t{i} * no + j) * nv + b) * nv + a;
            EXPECT_NEAR(Pv[x], dens.dK[(j * nv + a) * ov + i * nv + b], 1e-13);
            const double dj = 0.5 * (dens.dJ[(j * nv + a) * ov + i * nv + b] + dens.dJ[(j * nv + b) * ov + i * nv + a]);
            EXPECT_NEAR(Pj[x], dj, 1e-13);
            EXPECT_NEAR(Pj[x], Pj[((int64_t{i} * no + j) * nv + a) * nv + b], 1e-15);
            size += std::fabs(Pv[x]) + std::fabs(Pj[x]);
          }
        for (int l = 0; l < no; ++l)
          for (int k = 0; k < no; ++k)
            EXPECT_NEAR(Po[((int64_t{i} * no + j) * no + l) * no + k],
                        dens.dO[((int64_t{k} * no + j) * no + l) * no + i], 1e-13);
      }
    EXPECT_GT(size, 1e-2);

    // back-transformation and Lagrangian: Y = 1/2 dE/dC over the correlated
    // rows, zero core rows, the rows beyond the orbitals untouched
    const Vec h = m.half_transformed(m.C);
    scf_test::declare("Rnnnotest", static_cast<int64_t>(h.size()));
    rec.add("Rnnnotest");
    scf_test::put("Rnnnotest", h);
    corr_transform_second_index("Rnonotest", "Rnnootest", "Rnnnotest", "Ctest", n, nc, no);
    rec.add("Rnonotest");
    rec.add("Rnnootest");
    corr_doubles_density_back_transform("Pvovotest", "Pvvootest", "Pooootest", "Pnonotest", "Pnnootest",
                                        "Rnonotest", "Rnnootest", "Ctest", "Ytest", n, nc, no, nv);
    rec.add("Pnonotest");
    rec.add("Pnnootest");
    corr_doubles_lagrangian_occupied("Pnonotest", "Pnnootest", "Rnnnotest", "Ytest", n, nc, no);
    const Vec Y = scf_test::get("Ytest", NN);
    const double step = 1e-4;
    for (int p = 0; p < n; ++p)
      for (int mu = 0; mu < n; ++mu) {
        Vec cp = m.C, cm = m.C;
        cp[p * N + mu] += step;
        cm[p * N + mu] -= step;
        const double fd = p < nc ? 0.0 : (m.energy(Pv, Pj, Po, cp) - m.energy(Pv, Pj, Po, cm)) / (4 * step);
        EXPECT_NEAR(Y[p * N + mu], fd, 1e-8) << "orbital " << p << " function " << mu;
      }

    // the vovo block alone (the second-order form): no (nn|oo) record read
    if (s.no > 1) {
      corr_doubles_density_back_transform("Pvovotest", nullptr, nullptr, "Pnonotest2", nullptr, "Rnonotest",
                                          "Rnnoonone", "Ctest", "Ytest", n, nc, no, nv);
      const Vec Yv = scf_test::get("Ytest", NN);
      rec_free("Pnonotest2");
      const Vec zero(nt, 0.0), zero4(no4, 0.0);
      // the back-transformation alone gives the third position: with the
      // pair symmetry of Pvovo half the virtual rows' derivative
      for (int p = nc + no; p < n; ++p)
        for (int mu = 0; mu < n; ++mu) {
          Vec cp = m.C, cm = m.C;
          cp[p * N + mu] += step;
          cm[p * N + mu] -= step;
          const double fd = (m.energy(Pv, zero, zero4, cp) - m.energy(Pv, zero, zero4, cm)) / (4 * step);
          EXPECT_NEAR(Yv[p * N + mu], fd, 1e-8) << "orbital " << p << " function " << mu;
        }
    }

    // the three-index density: symmetric triangles whose contraction with
    // the half-transformed integrals is the energy, equal to the in-memory
    // density of the same blocks
    corr_doubles_pair_density_half_transformed("Pnonotest", "Pnnootest", "Rnnnotest", "Ctest", n, nc, no);
    const Vec G = scf_test::get("Rnnnotest", static_cast<int64_t>(h.size()));
    double e3 = 0;
    for (int64_t x = 0; x < static_cast<int64_t>(h.size()); ++x) {
      const int64_t k = x % d;
      const int64_t mu = static_cast<int64_t>((std::sqrt(8.0 * k + 1) - 1) / 2);
      e3 += (k - mu * (mu + 1) / 2 == mu ? 1.0 : 2.0) * G[x] * h[x];
    }
    EXPECT_NEAR(e3, m.energy(Pv, Pj, Po, m.C), 1e-11);
    scf_test::put("Rnnnotest", h);
    scf_test::declare("Yoldtest", NN);
    rec.add("Yoldtest");
    corr_cid_closed_lagrangian("Rnnnotest", "Yoldtest", dens, m.C.data(), nc, no, n);
    const Vec Gold = scf_test::get("Rnnnotest", static_cast<int64_t>(h.size()));
    for (size_t x = 0; x < G.size(); ++x) EXPECT_NEAR(G[x], Gold[x], 1e-12) << x;
  }
}

}  // namespace
}  // namespace kelvane
