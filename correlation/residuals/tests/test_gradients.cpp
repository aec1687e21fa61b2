// Analytic CID, CISD, CCD, CCSD and CCSD(T) gradients of water STO-3G
// through the whole density road: converged amplitudes (and response
// amplitudes for coupled cluster), the triples with their derivative
// records, the densities over the integral records, the back-transformation
// to the orbital Lagrangian, the orbital relaxation and the AO two-particle
// density, against central differences of the energy (h = 1e-4 bohr; the
// two agree to a few 1e-9 Eh/bohr, the test asks 1e-7).
#include "correlation/residuals/densities.h"
#include "correlation/residuals/relaxation.h"
#include "correlation/residuals/tests/triples_test_support.h"
#include "correlation/tensor/algebra.h"
#include "correlation/tensor/kernels/kernels.h"
#include "integrals/fock/one_electron_gradient.h"
#include "integrals/fock/two_electron_gradient.h"

namespace kelvane {
namespace {

using namespace residual_test;

// Water in STO-3G at the given geometry, converged RHF orbitals and the
// transformed integral classes (as load_water of the test support).
Sizes load(const std::vector<basis_test::TestAtom>& atoms, double* reference) {
  // Water in this basis has 7 functions, so the sizes below come to 5 occupied and 2 virtual
  // orbitals with no frozen core.
  double nuclear = 0.0;
  const int n = scf_test::load_hf_system(atoms, "sto-3g.bas", &nuclear);
  double total = 0, e1, ej, ek;
  printed([&] {
    scf_hf_stored("S", "H", "VNNNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ", "scfG", "scfX",
                  "scfZ", &total, &e1, &ej, &ek, &nuclear, 5, 5, n, 0, 1, 1e-12, 200);
  });
  *reference = total;
  Sizes s{n, 0, 5, n - 5};
  // Without a core the classes with a core index are declared with length 0, so that every name
  // handed to the transformation still exists.
  for (const auto& f : {std::pair<const char*, int64_t>{"ci.Fnc", 0}, {"ci.Fno", int64_t{n} * s.No},
                        {"ci.Fnv", int64_t{n} * s.Nv}, {"ci.Fcc", 0}, {"ci.Foc", 0}, {"ci.Fvc", 0},
                        {"ci.Foo", int64_t{s.No} * s.No}, {"ci.Fvo", s.vo()}, {"ci.Fvv", int64_t{s.Nv} * s.Nv},
                        {"ci.ec", 0}, {"ci.eo", s.No}, {"ci.ev", s.Nv}})
    scf_test::declare(f.first, f.second);
  for (const transform_test::ClassRule& r : transform_test::closed_classes(n, 0, s.No, s.Nv))
    ten_size_record(r.name.c_str(), r.a, r.b, r.c, r.d, 1);
  // Needs the converged Ca and Fa from the SCF above and the class records sized just before.
  printed([&] { ten_transform_integrals("VNNNN", "Fa", "Ca", ClosedTransformNames{}, n, 0, s.No, s.Nv, 1, 4, 0); });
  declare_amplitude_records(s);
  return s;
}

enum class Method { kCid, kCisd, kCcd, kCcsd, kCcsdT };

// Fills ci.Tvvoo, and ci.Tvo for methods with singles, and returns the correlation energy. CCSD(T)
// iterates plain CCSD here; its triples are added by the callers.
double amplitudes(const Sizes& s, Method m) {
  double norm = 0;
  const double E = iterate(
      s, m == Method::kCisd || m == Method::kCcsd || m == Method::kCcsdT,
      [&] {
        if (m == Method::kCcsd || m == Method::kCcsdT)
          cc_residual_ccsd("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo",
                           "ci.Rvvvv", "ci.Tvo", "ci.Tvvoo", "ci.Gvo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qvo",
                           "ci.Qoooo", "ci.Qvooo", "ci.Qvvoo", "ci.Avvoo", s.No, s.Nv);
        else if (m == Method::kCcd)
          cc_residual_ccd("ci.eo", "ci.ev", "ci.Roooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvv", "ci.Tvvoo", "ci.Gvvoo",
                          "ci.Qoo", "ci.Qvv", "ci.Qoooo", "ci.Qvvoo", s.No, s.Nv, 0);
        else if (m == Method::kCid)
          cc_residual_cid("ci.eo", "ci.ev", "ci.Roooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvv", "ci.Tvvoo", "ci.Gvvoo",
                          s.No, s.Nv);
        else
          cc_residual_cisd("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo",
                           "ci.Rvvvv", "ci.Tvo", "ci.Tvvoo", "ci.Gvo", "ci.Gvvoo", 1.0, s.No, s.Nv);
      },
      1e-11, 300, &norm);
  EXPECT_LT(norm, 1e-10);
  return E;
}

// The CCD response Z: K + A(T) Z - E_c Z = 0 (the builder adds A(T) Z),
// E_c = <T|K~>, by steps Z -= G / D with DIIS-free Jacobi updates.
void ccd_response(const Sizes& s) {
  const int64_t n2 = s.vvoo();
  const std::vector<double> eo = get("ci.eo", s.No), ev = get("ci.ev", s.Nv), K = get("ci.Rvvoo", n2);
  const std::vector<double> T = get("ci.Tvvoo", n2);
  // Taken from the integrals still in ci.Rvvoo, so the response has to run before a density
  // builder writes its pieces into that record.
  const double Ec = dot_sa(T, K, s);
  std::vector<double> D(n2), Z(n2);
  for (int64_t j = 0; j < s.No; ++j)
    for (int64_t i = 0; i < s.No; ++i)
      for (int64_t b = 0; b < s.Nv; ++b)
        for (int64_t a = 0; a < s.Nv; ++a)
          D[a + s.Nv * (b + s.Nv * (i + s.No * j))] = ev[a] + ev[b] - eo[i] - eo[j];
  // The starting guess solves the equation with only the orbital energy differences kept, as if Z
  // were zero in all couplings.
  for (int64_t k = 0; k < n2; ++k) Z[k] = -K[k] / D[k];
  double g = 1.0;
  for (int pass = 0; pass < 300 && g > 1e-11; ++pass) {
    put("ci.Zvvoo", Z);
    // The builder adds to ci.Gvvoo, so the constant term K is put back before every pass;
    // otherwise the residuals of earlier passes would pile up.
    put("ci.Gvvoo", K);
    cc_residual_ccd_response("ci.eo", "ci.ev", "ci.Roooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvv", "ci.Tvvoo",
                             "ci.Zvvoo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qoooo", "ci.Qvvoo", s.No, s.Nv, 0);
    std::vector<double> G = get("ci.Gvvoo", n2);
    // The builder does not include the energy shift, so it is subtracted here with the same Z that
    // was put into the store.
    for (int64_t k = 0; k < n2; ++k) G[k] -= Ec * Z[k];
    g = std::sqrt(dot(G, G));
    for (int64_t k = 0; k < n2; ++k) Z[k] -= G[k] / D[k];
  }
  EXPECT_LT(g, 1e-10);
  // The loop updates Z once more after its last put, so the store is one step behind until this
  // write.
  put("ci.Zvvoo", Z);
}

// The CCSD response (Z1, Z2): (F, K) + A(T) Z - E_Z Z = 0, E_Z = <T2|K~>.
void ccsd_response(const Sizes& s, const char* Y1 = "ci.Fvo", const char* Y2 = "ci.Rvvoo") {
  // Y1 and Y2 replace the constant terms (F, K) when the triples add their own derivatives. The
  // energy shift is taken from ci.Rvvoo in either case, not from Y2.
  const int64_t n1 = s.vo(), n2 = s.vvoo();
  const std::vector<double> eo = get("ci.eo", s.No), ev = get("ci.ev", s.Nv), K = get(Y2, n2);
  const std::vector<double> F = get(Y1, n1), T = get("ci.Tvvoo", n2), R = get("ci.Rvvoo", n2);
  const double Ez = dot_sa(T, R, s);
  std::vector<double> D1(n1), D2(n2), Z1(n1), Z2(n2);
  for (int64_t i = 0; i < s.No; ++i)
    for (int64_t a = 0; a < s.Nv; ++a) D1[a + s.Nv * i] = ev[a] - eo[i];
  for (int64_t j = 0; j < s.No; ++j)
    for (int64_t i = 0; i < s.No; ++i)
      for (int64_t b = 0; b < s.Nv; ++b)
        for (int64_t a = 0; a < s.Nv; ++a)
          D2[a + s.Nv * (b + s.Nv * (i + s.No * j))] = ev[a] + ev[b] - eo[i] - eo[j];
  for (int64_t k = 0; k < n1; ++k) Z1[k] = -F[k] / D1[k];
  for (int64_t k = 0; k < n2; ++k) Z2[k] = -K[k] / D2[k];
  double g = 1.0;
  for (int pass = 0; pass < 400 && g > 1e-11; ++pass) {
    put("ci.Zvo", Z1);
    put("ci.Zvvoo", Z2);
    put("ci.Gvo", F);
    put("ci.Gvvoo", K);
    cc_residual_ccsd_response("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo",
                              "ci.Rvvvo", "ci.Rvvvv", "ci.Tvo", "ci.Tvvoo", "ci.Zvo", "ci.Zvvoo", "ci.Gvo",
                              "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qvo", "ci.Qoooo", "ci.Qvooo", "ci.Qvvoo",
                              "ci.Avvoo", "ci.Bvvoo", s.No, s.Nv);
    std::vector<double> G1 = get("ci.Gvo", n1), G2 = get("ci.Gvvoo", n2);
    for (int64_t k = 0; k < n1; ++k) G1[k] -= Ez * Z1[k];
    for (int64_t k = 0; k < n2; ++k) G2[k] -= Ez * Z2[k];
    // One norm over singles and doubles together, so neither can end the loop while the other is
    // still unconverged.
    g = std::sqrt(dot(G1, G1) + dot(G2, G2));
    for (int64_t k = 0; k < n1; ++k) Z1[k] -= G1[k] / D1[k];
    for (int64_t k = 0; k < n2; ++k) Z2[k] -= G2[k] / D2[k];
  }
  EXPECT_LT(g, 1e-10);
  put("ci.Zvo", Z1);
  put("ci.Zvvoo", Z2);
}

// Every call rebuilds the store from the SCF on, so energies at different geometries share no
// state.
double energy(const std::vector<basis_test::TestAtom>& atoms, Method m) {
  double reference = 0;
  const Sizes s = load(atoms, &reference);
  const double E = amplitudes(s, m);
  return reference + E + (m == Method::kCcsdT ? ccsd_triples(s) : 0.0);
}

// Runs the whole chain at one geometry. The density builders write their pieces over the integral
// records ci.R*, so everything that needs those integrals, such as amplitudes, triples and
// response, must come first.
std::vector<double> gradient(const std::vector<basis_test::TestAtom>& atoms, Method m) {
  double reference = 0;
  const Sizes s = load(atoms, &reference);
  amplitudes(s, m);
  const int32_t N = s.N, No = s.No, Nv = s.Nv;
  const int64_t NN = int64_t{N} * N, np = NN / 2 + N / 2 + (N % 2 ? 1 : 0);
  scf_test::declare("ci.Doo", int64_t{No} * No);
  scf_test::declare("ci.Dvv", int64_t{Nv} * Nv);
  scf_test::declare("ci.Wno", NN);
  scf_test::declare("ci.Wvo", 3 * NN);
  scf_test::declare("ci.Xvo", 2 * NN);
  // Packed lower triangles of symmetric AO matrices, 7 * 8 / 2 = 28 values for this molecule.
  for (const char* name : {"ci.D0nn", "ci.D1nn", "ci.F1nn"}) scf_test::declare(name, int64_t{N} * (N + 1) / 2);
  (void)np;
  if (m == Method::kCid) {
    // CID and CISD need no response step: their energy is stationary in the amplitudes, so T alone
    // gives the density.
    cc_density_cid("ci.Doo", "ci.Dvv", "ci.Roooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvv", "ci.Tvvoo", No, Nv, 1);
    // No singles pieces for CID.
    put("ci.Rvooo", std::vector<double>(int64_t{Nv} * No * No * No, 0.0));
    put("ci.Rvvvo", std::vector<double>(int64_t{Nv} * Nv * Nv * No, 0.0));
  } else if (m == Method::kCcd) {
    ccd_response(s);
    cc_density_ccd("ci.Doo", "ci.Dvv", "ci.Roooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvv", "ci.Tvvoo", "ci.Zvvoo",
                   "dm.Avvoo", "dm.Qoooo", "dm.Qvvoo", "dm.Qoo", "dm.Qvv", No, Nv, 1, 0);
    put("ci.Rvooo", std::vector<double>(int64_t{Nv} * No * No * No, 0.0));
    put("ci.Rvvvo", std::vector<double>(int64_t{Nv} * Nv * Nv * No, 0.0));
  } else if (m == Method::kCcsdT) {
    ccsd_triples(s);
    // The contraction with the singles comes before ci.Rvvoo is combined into ci.Yvvoo, so that
    // ci.Yvo receives the triples part alone. After the combination ci.Yvvoo serves as the full
    // constant term of the doubles response.
    ten_symmetrize_vvoo_baji("ci.Yvvoo", No, Nv, 0);
    ten_contract_vvoo_abij_bj("ci.Yvvoo", "ci.Tvo", "ci.Yvo", -1.0, 1.0, No, Nv, -2);
    double one = 1.0;
    ten_combine_vvoo_slots("ci.Yvvoo", "ci.Rvvoo", &one, 1.0, 0, 0, 1, No, Nv, 0);
    ccsd_response(s, "ci.Yvo", "ci.Yvvoo");
    scf_test::declare("ci.Dvo", s.vo());
    // The density call below accumulates, so its targets must be cleared first; ci.Roooo, ci.Rvovo
    // and ci.Rvvvv would otherwise keep their integrals. The response has already used them at
    // this point.
    put("ci.Dvo", std::vector<double>(s.vo(), 0.0));
    put("ci.Roooo", std::vector<double>(int64_t{No} * No * No * No, 0.0));
    put("ci.Rvovo", std::vector<double>(s.vvoo(), 0.0));
    put("ci.Rvvvv", std::vector<double>(int64_t{Nv} * Nv * Nv * Nv, 0.0));
    // An accumulating CCSD call leaves out the reference part T~ of G_vvoo, so the doubles are
    // combined into the triples piece beforehand.
    ten_combine_vvoo_slots("ci.Pvvoo", "ci.Tvvoo", &one, 1.0, 0, 0, 1, No, Nv, 1);
    // Diagonal and accumulating: only the diagonals ci.do and ci.dv are built here, on top of the
    // triples contributions. The full blocks follow from the Lagrangian after the
    // back-transformation.
    cc_density_ccsd("ci.do", "ci.dv", "ci.Dvo", "ci.Roooo", "ci.Pvooo", "ci.Pvvoo", "ci.Rvovo", "ci.Pvvvo",
                    "ci.Rvvvv", "ci.Tvo", "ci.Tvvoo", "ci.Zvo", "ci.Zvvoo", "dm.Avvoo", "dm.Qoooo", "dm.Qvooo",
                    "dm.Qvvoo", "dm.Qoo", "dm.Qvo", "dm.Qvv", No, Nv, 0, 1);
  } else if (m == Method::kCcsd) {
    // Must precede the density call, which overwrites the integrals the response contracts with.
    ccsd_response(s);
    scf_test::declare("ci.Dvo", s.vo());
    cc_density_ccsd("ci.Doo", "ci.Dvv", "ci.Dvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo",
                    "ci.Rvvvv", "ci.Tvo", "ci.Tvvoo", "ci.Zvo", "ci.Zvvoo", "dm.Avvoo", "dm.Qoooo", "dm.Qvooo",
                    "dm.Qvvoo", "dm.Qoo", "dm.Qvo", "dm.Qvv", No, Nv, 1, 0);
  } else {
    scf_test::declare("ci.Dvo", s.vo());
    cc_density_cisd("ci.Doo", "ci.Dvo", "ci.Dvv", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo",
                    "ci.Rvvvv", "ci.Tvo", "ci.Tvvoo", No, Nv);
  }
  printed([&] {
    ClosedDensityPieces pieces;
    // The triples variant collected vooo, vvoo and vvvo in ci.P* records, so these three names are
    // redirected; the other pieces keep the default names.
    if (m == Method::kCcsdT) {
      pieces.vooo = "ci.Pvooo";
      pieces.vvoo = "ci.Pvvoo";
      pieces.vvvo = "ci.Pvvvo";
    }
    ten_backtransform_density("VNNNN", "Ca", "ci.Wno", ClosedTransformNames{}, nullptr, nullptr, nullptr, pieces,
                              N, 0, No, Nv, 1, 4);
    if (m == Method::kCcsdT) {
      // Needs ci.Wno from the back-transformation and must finish before the relaxation reads
      // ci.Doo and ci.Dvv. The last argument is the first orbital of the block: 0 for the
      // occupied, No for the virtual ones.
      cc_density_block_from_lagrangian("ci.Doo", "ci.Wno", "Ca", "ci.do", "ci.eo", 1.0, 1e-8, N, No, 0);
      cc_density_block_from_lagrangian("ci.Dvv", "ci.Wno", "Ca", "ci.dv", "ci.ev", 1.0, 1e-8, N, Nv, No);
    }
    // Takes the Lagrangian and both density blocks and yields D and W for the one-electron
    // gradient, along with the AO matrices that the two-particle density below needs.
    cc_orbital_relaxation("D", "W", "ci.Doo", "ci.Dvv", "ea", "ci.Xvo", "ci.Wvo", "ci.Wno", "Ca", "ci.D0nn",
                          "ci.D1nn", "ci.F1nn", "VNNNN", N, 0, No, Nv, 1, 100, 1e-11);
    ten_density_ao_direct_terms("VNNNN", "Ca", "ci.D0nn", "ci.D1nn", "ci.Rnnno", "ci.Rnnnv", nullptr, nullptr,
                                nullptr, nullptr, N, 0, No, Nv, 4, 0, 0);
    const double field[3] = {0, 0, 0};
    jk_one_electron_gradient("Molecule", "Basis", nullptr, "D", "W", "Gradient", field, 1, 1, 0, 1e-12);
    // Both gradient calls work on the record Gradient, whose final content has to be the sum of
    // the one- and two-electron parts.
    jk_stored_two_electron_gradient("Molecule", "Basis", "VNNNN", "Gradient", 0, 1, 1e-12);
  });
  return get("Gradient", 3 * int64_t(atoms.size()));
}

class CorrelatedGradient : public ::testing::TestWithParam<Method> {};

TEST_P(CorrelatedGradient, EqualsCentralDifferences) {
  const Method m = GetParam();
  const std::vector<basis_test::TestAtom> atoms = water();
  const std::vector<double> g = gradient(atoms, m);
  // An error e in each energy enters the quotient as up to e / h, so 1e-11 Eh would already give
  // 1e-7, the size of the tolerance. This is why the SCF and the amplitudes are converged so
  // tightly.
  const double h = 1e-4;
  for (size_t a = 0; a < atoms.size(); ++a)
    for (int k = 0; k < 3; ++k) {
      // A fresh copy for each coordinate, so displacements never add up. The pointers refer to
      // this copy: it goes to +h first, and the step of -2h then takes it to -h.
      auto moved = atoms;
      double* c[3] = {&moved[a].x, &moved[a].y, &moved[a].z_coord};
      *c[k] += h;
      // Each coordinate costs two complete energy calculations, 18 per method for the three atoms.
      const double plus = energy(moved, m);
      *c[k] -= 2 * h;
      const double minus = energy(moved, m);
      EXPECT_NEAR(g[3 * a + k], (plus - minus) / (2 * h), 1e-7) << "atom " << a << " coordinate " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Water, CorrelatedGradient, ::testing::Values(Method::kCid, Method::kCisd, Method::kCcd, Method::kCcsd,
                                                              Method::kCcsdT));

}  // namespace
}  // namespace kelvane
