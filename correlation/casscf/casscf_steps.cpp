// The CAS-SCF spaces and records, the CI step with its active-space
// integrals and Fock matrices, and the orbital step.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "correlation/casscf/active_integrals.h"
#include "correlation/casscf/active_symmetry.h"
#include "correlation/casscf/casscf.h"
#include "correlation/ci/cas_kernels.h"
#include "correlation/casscf/casscf_support.h"
#include "correlation/ci/cas_solvers.h"
#include "correlation/ci/dci_solver.h"
#include "correlation/ci/layout.h"
#include "linalg/eigen.h"
#include "linalg/ortho.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "molecule/orbital_symmetry.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

using casscf::get;
using casscf::put;
using casscf::rows;
using casscf::sym;
using casscf::tri;
using casscf::Vec;

namespace {

// Sizes are matched to these names by position in casscf_create_records, so a name added or moved
// here needs the same change in the size list there.
constexpr const char* kRecordNames[] = {
    "mc.Dnnc", "mc.Dnno", "mc.Fnnc",  "mc.Fnno",  "mc.F0nno", "mc.C1",    "mc.D1nn", "mc.F1nn",  "mc.Fnn1",
    "mc.Rnnoo", "mc.Pnnoo", "mc.Rnono", "mc.Rnooo", "mc.R1nooo", "mc.Hoo", "mc.Roooo", "mc.Doo",  "mc.Poooo",
    "mc.H1oo",  "mc.R1oooo", "mc.D0oo", "mc.P0oooo", "mc.D1oo", "mc.P1oooo", "mc.TCI", "mc.ECI",  "mc.Gno",
    "mc.G0no",  "mc.G1no",  "mc.Gvo",   "mc.Xvo",   "mc.Avo",   "mc.XK",   "mc.YK",    "mc.XY",   "mc.XG"};
constexpr int32_t kRecordCount = sizeof kRecordNames / sizeof kRecordNames[0];

}  // namespace

// ================================================================ spaces

CasscfSpaces casscf_spaces(int32_t n, int32_t Nc, int32_t No, int32_t Na, int32_t Nb, int32_t S, int32_t level,
                           int32_t program, int32_t explicit_ci) {
  CasscfSpaces s{};
  s.n = n;
  s.Nc = Nc;
  s.No = No;
  s.Nv = n - Nc - No;
  s.Na = Na;
  s.Nb = Nb;
  s.v = int64_t{n} * (n + 1) / 2;
  s.K = int64_t{No} * (No + 1) / 2;
  s.P = s.K * (s.K + 1) / 2;
  s.NT = dci_binomial(No, Na) * dci_binomial(No, Nb);
  if (program != 0 && No >= 1 && Na >= 0 && Nb >= 0 && Na <= No && Nb <= No) {
    // The excitation-limited program holds the determinants within the level.
    int64_t largest = 0;
    // Called with null arrays for its counts alone. NT is replaced by the number of determinants
    // within the level, with a negative level counting as 0.
    dci_setup_string_blocks(nullptr, nullptr, nullptr, nullptr, &s.NT, &largest, Na, Nb, No, std::max(level, 0));
  }
  // Highest excitation level the electrons allow: No = 4, Na = 3, Nb = 1 gives min(3, 1) + min(1,
  // 3) = 2. A level below it makes the CI truncated. Its energy then depends on rotations among
  // the active orbitals, which therefore become parameters.
  s.Lmax = std::min(Na, No - Na) + std::min(Nb, No - Nb);
  s.truncated = program != 0 && level < s.Lmax ? 1 : 0;
  // Has to agree with the NX of blocks(), which lays out the same vector. For n = 10, Nc = 2, No =
  // 4 and Nv = 4 the terms are 8 + 6 + 8 + 16 = 38, or 32 without the active pairs.
  s.NX = int64_t{Nc} * No + (s.truncated != 0 ? int64_t{No} * (No - 1) / 2 : 0) + int64_t{Nc} * s.Nv +
         int64_t{No} * s.Nv;
  s.NXS = std::min<int64_t>(s.NX, 48);
  s.S = S;
  s.explicit_ci = explicit_ci;
  return s;
}

void casscf_create_records(const CasscfSpaces& s) {
  if (!run_state.master) return;
  const int64_t n = s.n, v = s.v, K = s.K, P = s.P, No = s.No, S = s.S, m = s.Nc + s.No;
  // The explicit CI reserves room for NT vectors and NT energies, the other solvers for the S
  // requested states. NT * NT grows quickly: 400 determinants already need 160000 doubles.
  const int64_t tci = s.explicit_ci != 0 ? s.NT * s.NT : S * s.NT, eci = s.explicit_ci != 0 ? s.NT : S;
  const int64_t sizes[kRecordCount] = {2 * v,      2 * v,        v,        v,          v,      n * n,  2 * v,
                                       2 * v,      2 * v,        K * v,    K * v,      K * n * n,
                                       K * No * n, K * No * n,   K,        P,          K * S,  P * S,  K,
                                       P,          K,            P,        K,          P,      tci,    eci,
                                       m * n,      m * n,        m * n,    s.NX,       s.NX,   s.NX,
                                       (s.NXS + 1) * s.NX,       (s.NXS + 1) * s.NX,   (s.NXS + 1) * (s.NXS + 1),
                                       s.NXS + 1};
  // Eight bytes per double and at least one element, so that a record exists even where its size
  // is 0, as for the rotation vectors when NX = 0.
  for (int32_t k = 0; k < kRecordCount; ++k) rec_allocate(kRecordNames[k], 8 * std::max<int64_t>(sizes[k], 1));
}

void casscf_remove_records() {
  if (!run_state.master) return;
  for (int32_t k = kRecordCount - 1; k >= 0; --k) rec_free(kRecordNames[k]);
}

// ================================================================ CI step

void casscf_active_hamiltonian(const char* h_active, const char* hamiltonian, const char* core_fock,
                               const char* core_density, const char* orbitals, double* E0, int32_t n, int32_t Nc,
                               int32_t No) {
  // On entry core_fock is the two-electron part G(Dc) alone; on exit it is FI = H + G(Dc), which
  // the later steps read. A second call on the same record would add H again. E0 grows on the
  // master only.
  if (!run_state.master) return;
  const int64_t v = int64_t{n} * (n + 1) / 2;
  const Vec C = rows(orbitals, n, Nc, No);
  const Vec H = get(hamiltonian, v), Dc = get(core_density, v);
  Vec F = get(core_fock, v);
  *E0 += vec_trace_product(H.data(), Dc.data(), n, 0, 0);
  // H has to be in F before the second trace. The first trace uses H, the second H + G, so E0
  // gains 2 tr(H Dc) + tr(G Dc), the closed-shell energy for a density that counts a doubly
  // occupied orbital once.
  for (int64_t k = 0; k < v; ++k) F[k] += H[k];
  *E0 += vec_trace_product(F.data(), Dc.data(), n, 0, 0);
  put(core_fock, F);
  Vec h(static_cast<size_t>(No) * (No + 1) / 2 + 1), FC(static_cast<size_t>(n));
  for (int32_t u = 0; u < No; ++u) {
    casscf::packed_times(F.data(), C.data() + int64_t{u} * n, FC.data(), n);
    for (int32_t t = u; t < No; ++t) h[tri(t, u)] = vec_dot(C.data() + int64_t{t} * n, FC.data(), n);
  }
  h.resize(static_cast<size_t>(No) * (No + 1) / 2);
  put(h_active, h);
}

void casscf_transform_third_index(const char* third, const char* coulomb, const char* orbitals, int32_t n,
                                  int32_t Nc, int32_t No) {
  // For each active pair p the Coulomb matrix turns into rows R_p(w, mu) = sum_nu J_p(mu, nu)
  // C_w(nu), stored at (p No + w) n + mu. One block of v elements is read at a time, not the whole
  // record.
  if (!run_state.master) return;
  const int64_t v = int64_t{n} * (n + 1) / 2, K = int64_t{No} * (No + 1) / 2;
  const Vec C = rows(orbitals, n, Nc, No);
  Vec R(static_cast<size_t>(No) * n);
  for (int64_t p = 0; p < K; ++p) {
    const Vec M = get(coulomb, v, p * v);
    for (int32_t w = 0; w < No; ++w) casscf::packed_times(M.data(), C.data() + int64_t{w} * n, R.data() + int64_t{w} * n, n);
    put(third, R, p * No * n);
  }
}

void casscf_transform_fourth_index(const char* v_active, const char* third, const char* orbitals, int32_t n,
                                   int32_t Nc, int32_t No) {
  if (!run_state.master) return;
  const int64_t K = int64_t{No} * (No + 1) / 2;
  const Vec C = rows(orbitals, n, Nc, No);
  const Vec R = get(third, K * No * n);
  Vec V(static_cast<size_t>(K * (K + 1) / 2));
  // Contracts the last basis function index of R_tu(b, mu) with orbital a. Only M <= L is kept, as
  // (tu|ab) = (ab|tu), and L (L + 1) / 2 + M is its packed place: L = 2, M = 1 goes to 4.
  for (int32_t t = 0; t < No; ++t)
    for (int32_t u = 0; u <= t; ++u) {
      const int64_t L = tri(t, u);
      const double* Rtu = R.data() + L * No * n;
      for (int32_t a = 0; a < No; ++a)
        for (int32_t b = 0; b <= a; ++b) {
          const int64_t M = tri(a, b);
          if (M > L) continue;
          V[L * (L + 1) / 2 + M] = vec_dot(C.data() + int64_t{a} * n, Rtu + int64_t{b} * n, n);
        }
    }
  put(v_active, V);
}

void casscf_active_fock(const char* active_fock, const char* coulomb, const char* exchange, const char* density,
                        int32_t n, int32_t No) {
  if (!run_state.master) return;
  const int64_t v = int64_t{n} * (n + 1) / 2, nn = int64_t{n} * n;
  const Vec D = get(density, int64_t{No} * (No + 1) / 2);
  Vec FA(static_cast<size_t>(v), 0.0), X(static_cast<size_t>(nn), 0.0);
  for (int32_t t = 0; t < No; ++t)
    for (int32_t u = 0; u <= t; ++u) {
      const int64_t p = tri(t, u);
      // Only u <= t is visited, so an off-diagonal element counts for (t, u) and (u, t): D = 0.3
      // enters as 0.6. The transposed exchange block that (u, t) would bring is supplied by the
      // symmetrisation at the end.
      const double x = t == u ? D[p] : 2.0 * D[p];
      // A zero element saves reading both blocks; for a first-order density of zeros none is read.
      if (x == 0.0) continue;
      const Vec J = get(coulomb, v, p * v), Kx = get(exchange, nn, p * nn);
      vec_axpy(FA.data(), J.data(), x, v);
      vec_axpy(X.data(), Kx.data(), -0.5 * x, nn);
    }
  // The exchange square enters symmetrised: packed (r, c) += (X(r,c) + X(c,r))/2.
  for (int64_t r = 0; r < n; ++r)
    for (int64_t c = 0; c <= r; ++c) FA[tri(r, c)] += 0.5 * (X[r * n + c] + X[c * n + r]);
  put(active_fock, FA);
}

void casscf_generalized_fock(const char* gfock, const char* active_fock, const char* core_fock,
                             const char* orbitals, const char* density, int32_t n, int32_t Nc, int32_t No,
                             int32_t same_state) {
  if (!run_state.master) return;
  const int64_t v = int64_t{n} * (n + 1) / 2;
  const Vec D = get(density, int64_t{No} * (No + 1) / 2);
  const Vec C = rows(orbitals, n, 0, Nc + No);
  Vec F = get(active_fock, v);
  const Vec FI = get(core_fock, v);
  // For one state F becomes FI + FA and is written back to active_fock, which changes what that
  // record means to later readers. For a transition density FI is left out of the core rows, since
  // that part carries the overlap of two orthogonal states.
  if (same_state != 0) vec_axpy(F.data(), FI.data(), 1.0, v);
  put(active_fock, F);
  Vec G(static_cast<size_t>(Nc + No) * n, 0.0), FC(static_cast<size_t>(No) * n + 1);
  for (int32_t i = 0; i < Nc; ++i) casscf::packed_times(F.data(), C.data() + int64_t{i} * n, G.data() + int64_t{i} * n, n);
  for (int32_t t = 0; t < No; ++t)
    casscf::packed_times(FI.data(), C.data() + int64_t{Nc + t} * n, FC.data() + int64_t{t} * n, n);
  // One-electron part of the active rows, G_u = 1/2 sum_t D_tu FI C_t. The two-electron part is
  // missing until casscf_add_two_particle_fock has run on the same record.
  for (int32_t u = 0; u < No; ++u) {
    double* g = G.data() + int64_t{Nc + u} * n;
    for (int32_t t = 0; t < No; ++t) vec_axpy(g, FC.data() + int64_t{t} * n, 0.5 * sym(D, t, u), n);
  }
  put(gfock, G);
}

// Reads only the active rows of gfock, from offset Nc n, adds to them and writes them back, so the
// record must already hold a matrix. Calls with different integrals and densities add up, which
// casscf_response_step uses.
void casscf_add_two_particle_fock(const char* gfock, const char* third, const char* pair_density, int32_t n,
                                  int32_t Nc, int32_t No) {
  if (!run_state.master) return;
  const int64_t K = int64_t{No} * (No + 1) / 2;
  const Vec R = get(third, K * No * n);
  const Vec Gam = get(pair_density, K * (K + 1) / 2);
  Vec G = get(gfock, int64_t{No} * n, int64_t{Nc} * n);
  for (int32_t t = 0; t < No; ++t)
    for (int32_t u = 0; u <= t; ++u) {
      const int64_t L = tri(t, u);
      const double f = t == u ? 1.0 : 2.0;
      for (int32_t w = 0; w < No; ++w)
        for (int32_t vv = 0; vv < No; ++vv) {
          // G_w gains f Gamma(tu, vw) R_tu(v), with f = 2 for t > u standing for the (u, t) term
          // that is not visited. v and w run freely, so tri is given its arguments in either
          // order.
          const double g = f * Gam[tri(L, tri(vv, w))];
          if (g != 0.0) vec_axpy(G.data() + int64_t{w} * n, R.data() + (L * No + vv) * n, g, n);
        }
    }
  put(gfock, G, int64_t{Nc} * n);
}

namespace {

// The abelian point group of the molecule under which every active orbital
// is symmetric or antisymmetric, for the iterative CI (default arithmetic);
// irreps == 0 when there is none. `report` (the first CI step of a run): a
// line on what the CI uses, or why not the molecule's symmetry; a later
// step whose orbitals lost the symmetry runs the whole-space CI.
struct ActiveSymmetry {
  // Holds bare pointers into `orbital` and `names`. The object has to outlive the CI that receives
  // it, and neither vector may be resized once the pointers are set.
  CasCiSymmetry ci;
  std::vector<int32_t> orbital;
  std::vector<std::string> names;
};

void find_active_symmetry(ActiveSymmetry& out, const char* orbitals, int32_t n, int32_t Nc, int32_t No,
                          bool report) {
  out.orbital.assign(No, 0);
  // Stays 0 when no usable symmetry is found: no Molecule or Basis record, a group without
  // generators, a basis of another size than n, or an active orbital that fits no irrep.
  int32_t generators = 0;
  if (run_state.master && rec_exists("Molecule") && rec_exists("Basis")) {
    Molecule* mol = mol_read(0, "Molecule");
    Basis* basis = bas_read(0, "Basis", mol);
    const OrbitalSymmetry sym = mol_orbital_symmetry(mol, basis);
    if (sym.generators > 0 && basis->nfunc == n) {
      const Vec C = casscf::rows(orbitals, n, Nc, No);
      // A negative answer means that all No orbitals were assigned, otherwise it is the index of
      // one that fits no irrep. The message counts from 1 over all orbitals: Nc = 2, bad = 1 is
      // printed as 4.
      const int32_t bad = mol_orbital_irreps(out.orbital.data(), sym, mol, basis, C.data(), No);
      if (bad < 0) {
        generators = sym.generators;
        out.names.clear();
        for (int32_t r = 0; r < (1 << generators); ++r) out.names.emplace_back(mol_irrep_name(sym, r));
        if (report) {
          std::printf(" The CI uses the point group %s of the active orbitals:", sym.group);
          for (int32_t k = 0; k < No; ++k) std::printf(" %s", out.names[out.orbital[k]].c_str());
          std::printf("\n");
        }
      } else if (report) {
        std::printf(" The CI does not use the point group %s: active orbital %d is neither symmetric nor"
                    " antisymmetric under its operations\n", sym.group, Nc + bad + 1);
      }
      std::fflush(stdout);
    }
    mem_release(mol);
  }
  // The count goes out first so that the other ranks take the same early return as the master. The
  // irreps of the orbitals follow only when there is a symmetry, and then every rank has to take
  // part.
  msg_transfer(&generators, 1, 1, 0, 'b');
  out.ci = CasCiSymmetry{};
  if (generators == 0) return;
  msg_transfer(out.orbital.data(), No, 1, 0, 'b');
  out.names.resize(1 << generators);
  // Each generator doubles the number of irreps, so three give 1 << 3 = 8. The name pointers are
  // taken after names has its final size, because resizing could move the strings.
  out.ci.irreps = 1 << generators;
  out.ci.orbital = out.orbital.data();
  for (int32_t r = 0; r < out.ci.irreps; ++r) out.ci.names[r] = out.names[r].c_str();
}

// Master: the parts of the active densities that the point group of the
// active orbitals (irrep[t] of each) forbids, set to zero: D_tu between
// orbitals of different irreps, Gamma_tuvw whose four irreps do not
// multiply to the totally symmetric one.
void keep_density_symmetry(const char* density, const char* pair_density, const int32_t* irrep, int32_t No) {
  if (!run_state.master) return;
  const int64_t K = int64_t{No} * (No + 1) / 2;
  Vec D = get(density, K), P = get(pair_density, K * (K + 1) / 2);
  std::vector<int32_t> pair(static_cast<size_t>(K));
  // Irreps are bit patterns and their product is the exclusive or, with 0 the totally symmetric
  // one: 1 and 3 give 2.
  for (int32_t t = 0; t < No; ++t)
    for (int32_t u = 0; u <= t; ++u) pair[tri(t, u)] = irrep[t] ^ irrep[u];
  for (int64_t L = 0; L < K; ++L) {
    if (pair[L] != 0) D[L] = 0.0;
    // The four irreps multiply to the symmetric one exactly when both pairs have the same product.
    // Gamma between two pairs of product 2 therefore stays, although D is cleared for each of
    // those pairs.
    for (int64_t M = 0; M <= L; ++M)
      if (pair[L] != pair[M]) P[tri(L, M)] = 0.0;
  }
  put(density, D);
  put(pair_density, P);
}

}  // namespace

// The stages keep their order, as each reads records written before it: adapted orbitals, core
// density, transformation to the active space, FI, third and fourth index, CI, then the Fock
// matrices of the new density. Every rank enters; the master-only helpers return at once on the
// others.
void casscf_ci_step(const char* hamiltonian, const char* list, const char* orbitals, const char* gfock,
                    const char* h_active, const char* v_active, const char* density, const char* pair_density,
                    const char* vectors, const char* energies, const char* core_fock, const char* active_fock,
                    const char* core_density, const char* coulomb, const char* exchange, const char* third,
                    const double* weights, double nuclear, double threshold, int32_t n, int32_t Nc, int32_t No,
                    int32_t Na, int32_t Nb, int32_t level, int32_t S, int32_t first, int32_t second,
                    int32_t program, int32_t explicit_ci, int32_t restart, int32_t print) {
  double E0 = nuclear;
  // The CI by symmetry below (iterative full CAS, every orbital active,
  // default arithmetic) takes degenerate active orbitals rotated into
  // components of one symmetry each, before their integrals.
  const bool every_orbital_active = int64_t{Nc} * No + int64_t{Nc + No} * (n - Nc - No) == 0;
  if (explicit_ci == 0 && program == 0 && !rt_reference_kernels() && every_orbital_active)
    casscf_adapt_active_symmetry(orbitals, vectors, S, n, Nc, No, Na, Nb, restart, restart == 0 ? 1 : 0);
  scf_density_from_orbitals(core_density, nullptr, orbitals, n, Nc);
  tim_section("Integral Transformation", '-');
  ten_ao_active_transform(core_fock, coulomb, exchange, core_density, orbitals, list, n, Nc, No);
  tim_section("Integral Transformation", '+');
  casscf_active_hamiltonian(h_active, hamiltonian, core_fock, core_density, orbitals, &E0, n, Nc, No);
  casscf_transform_third_index(third, coulomb, orbitals, n, Nc, No);
  casscf_transform_fourth_index(v_active, third, orbitals, n, Nc, No);
  tim_section("Configuration Interaction", '-');
  if (explicit_ci != 0) {
    dci_solve_explicit(h_active, v_active, density, pair_density, energies, vectors, &E0, weights, Na, Nb, No,
                       program != 0 ? level : -1, S, first, second, print);
  } else if (program != 0) {
    // The Davidson CI of the excitation-limited space; its spin densities
    // are scratch records of this step.
    const int64_t l = int64_t{No} * (No + 1) / 2;
    if (run_state.master) {
      rec_allocate("ci.Daw", 8 * l);
      rec_allocate("ci.Dbw", 8 * l);
    }
    dci_solve_davidson(h_active, v_active, "ci.Daw", "ci.Dbw", density, pair_density, vectors, energies, &E0,
                       weights, Na, Nb, No, level, S, first, second, restart, threshold, print);
    if (run_state.master) {
      rec_free("ci.Dbw");
      rec_free("ci.Daw");
    }
  } else {
    // Outside the reference arithmetic, and when there are no orbital
    // parameters (every orbital active: the energy does not depend on the
    // orbitals), the CI works within the irreps of the molecule's point
    // group when the active orbitals carry them. With orbital steps the
    // whole-space CI stays: its rounding lets the orbitals leave a
    // symmetric saddle point along a symmetry-breaking rotation, which an
    // exactly symmetric CI would not do.
    ActiveSymmetry symmetry;
    if (!rt_reference_kernels() && every_orbital_active) find_active_symmetry(symmetry, orbitals, n, Nc, No, restart == 0);
    dci_cas_solve_iterative(h_active, v_active, density, pair_density, energies, vectors, &E0, weights, Na, Nb, No,
                            S, first, second, restart, threshold, print,
                            symmetry.ci.irreps > 1 ? &symmetry.ci : nullptr);
    // With orbital steps and a weight on an excited state the densities
    // keep the symmetry of the orbitals exactly, as the explicit CI's do:
    // the whole-space vectors are of one irrep only to within their
    // residual, and that, through the gradient, the Hessian products and
    // the re-canonicalisation, lets the orbitals leave the excited state's
    // symmetric solution, which the explicit CI converges to, for another
    // one within a few iterations. The ground state alone may still leave
    // a symmetric saddle point, as it does with the explicit CI. (A
    // transition density of two states may be of any irrep.)
    int32_t excited = 0;
    // Weights are looked at on the master and may be null. The flag is then sent out, since
    // find_active_symmetry has transfers of its own that all ranks must enter together. State 0
    // does not count, and weights up to 1e-12 are taken as zero.
    if (run_state.master && weights != nullptr)
      for (int32_t k = 1; k < S; ++k) excited |= std::fabs(weights[k]) > 1e-12 ? 1 : 0;
    msg_transfer(&excited, 1, 1, 0, 'b');
    if (!every_orbital_active && first == second && excited != 0) {
      find_active_symmetry(symmetry, orbitals, n, Nc, No, false);
      if (symmetry.ci.irreps > 1) keep_density_symmetry(density, pair_density, symmetry.orbital.data(), No);
    }
  }
  tim_section("Configuration Interaction", '+');
  // casscf_generalized_fock adds FI to the matrix made here, and casscf_add_two_particle_fock adds
  // to the rows that one writes, so these three calls keep their order.
  casscf_active_fock(active_fock, coulomb, exchange, density, n, No);
  casscf_generalized_fock(gfock, active_fock, core_fock, orbitals, density, n, Nc, No, first == second ? 1 : 0);
  casscf_add_two_particle_fock(gfock, third, pair_density, n, Nc, No);
}

// ================================================================ orbital step

void casscf_pack_antisymmetric(double* M, double* x, int32_t m, int32_t mode) {
  // Pair i > j sits at i (i - 1) / 2 + j: (1, 0), (2, 0), (2, 1) take 0, 1, 2. Mode <= 0 unpacks x
  // into M with +x above the diagonal and -x below; mode > 0 packs half of lower minus upper.
  // Unpacking and packing again therefore gives -x, which a caller has to allow for in the sign of
  // M.
  for (int32_t i = 0; i < m; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      if (mode <= 0) {
        if (i == j) {
          M[i * m + i] = 0.0;
          continue;
        }
        const double a = x[i * (i - 1) / 2 + j];
        M[j * m + i] = a;
        M[i * m + j] = -a;
      } else if (i != j) {
        x[i * (i - 1) / 2 + j] = 0.5 * (M[i * m + j] - M[j * m + i]);
      }
    }
}

namespace {

// Offsets of the blocks of a rotation vector.
struct Blocks {
  // The order is core-active, active-active, core-virtual, active-virtual, and the rectangular
  // blocks have the earlier class as row. The active-active block ends where cv begins; without
  // active pairs aa equals cv and the block is empty.
  int64_t ca, aa, cv, av, NX;
};

Blocks blocks(int32_t Nc, int32_t No, int32_t Nv, int32_t truncated) {
  Blocks b;
  b.ca = 0;
  b.aa = int64_t{Nc} * No;
  b.cv = b.aa + (truncated != 0 ? int64_t{No} * (No - 1) / 2 : 0);
  b.av = b.cv + int64_t{Nc} * Nv;
  b.NX = b.av + int64_t{No} * Nv;
  return b;
}

// The dense F(p, q) = G_p . C_q for p < m (zero rows beyond), q < n.
Vec fock_matrix(const Vec& G, const Vec& C, int32_t n, int32_t m) {
  // Virtual rows stay zero because an empty orbital has no generalized Fock vector. The difference
  // F(p, q) - F(q, p) thus reduces to F(p, a) for a virtual a, which the gradient and the Hessian
  // product use.
  Vec F(static_cast<size_t>(n) * n, 0.0);
  for (int32_t p = 0; p < m; ++p)
    for (int32_t q = 0; q < n; ++q) F[int64_t{p} * n + q] = vec_dot(G.data() + int64_t{p} * n, C.data() + int64_t{q} * n, n);
  return F;
}

}  // namespace

// The element for a pair (p, q), p the earlier orbital, is F(p, q) - F(q, p), so it vanishes where
// F is symmetric. norm gets the largest magnitude, not the Euclidean length, and is set on the
// master only.
void casscf_orbital_gradient(const char* gradient, const char* gfock, const char* orbitals, double* norm,
                             int32_t n, int32_t Nc, int32_t No, int32_t truncated) {
  if (!run_state.master) return;
  const int32_t Nv = n - Nc - No, m = Nc + No;
  const Blocks b = blocks(Nc, No, Nv, truncated);
  const Vec C = rows(orbitals, n, 0, n), G = get(gfock, int64_t{m} * n);
  const Vec F = fock_matrix(G, C, n, m);
  auto f = [&](int32_t p, int32_t q) { return F[int64_t{p} * n + q]; };
  Vec g(static_cast<size_t>(b.NX));
  for (int32_t i = 0; i < Nc; ++i)
    for (int32_t u = 0; u < No; ++u) g[b.ca + int64_t{i} * No + u] = f(i, Nc + u) - f(Nc + u, i);
  if (truncated != 0) {
    // g_(u,w) = F(w,u) - F(u,w) for u > w, the sign of every other pair
    // (p, q) with p the earlier orbital: the packing of the matrix F(w,u) -
    // F(u,w).
    Vec M(static_cast<size_t>(No) * No);
    for (int32_t u = 0; u < No; ++u)
      for (int32_t w = 0; w < No; ++w) M[u * No + w] = f(Nc + w, Nc + u) - f(Nc + u, Nc + w);
    casscf_pack_antisymmetric(M.data(), g.data() + b.aa, No, 1);
  }
  for (int32_t i = 0; i < Nc; ++i)
    for (int32_t a = 0; a < Nv; ++a) g[b.cv + int64_t{i} * Nv + a] = f(i, m + a);
  for (int32_t u = 0; u < No; ++u)
    for (int32_t a = 0; a < Nv; ++a) g[b.av + int64_t{u} * Nv + a] = f(Nc + u, m + a);
  *norm = b.NX > 0 ? vec_max_abs(g.data(), b.NX) : 0.0;
  put(gradient, g);
}

void casscf_diagonal_preconditioner(const char* preconditioner, const char* orbital_energies, int32_t n,
                                    int32_t Nc, int32_t No, int32_t truncated) {
  if (!run_state.master) return;
  const int32_t Nv = n - Nc - No, m = Nc + No;
  const Blocks b = blocks(Nc, No, Nv, truncated);
  const Vec e = get(orbital_energies, n);
  Vec d(static_cast<size_t>(b.NX));
  // Approximates the Hessian diagonal by orbital energy differences, later orbital minus earlier,
  // in the block order of the gradient so that the two match element by element.
  for (int32_t i = 0; i < Nc; ++i)
    for (int32_t u = 0; u < No; ++u) d[b.ca + int64_t{i} * No + u] = e[Nc + u] - e[i];
  if (truncated != 0)
    for (int32_t u = 1; u < No; ++u)
      for (int32_t w = 0; w < u; ++w) d[b.aa + int64_t{u} * (u - 1) / 2 + w] = e[Nc + u] - e[Nc + w];
  for (int32_t i = 0; i < Nc; ++i)
    for (int32_t a = 0; a < Nv; ++a) d[b.cv + int64_t{i} * Nv + a] = e[m + a] - e[i];
  for (int32_t u = 0; u < No; ++u)
    for (int32_t a = 0; a < Nv; ++a) d[b.av + int64_t{u} * Nv + a] = e[m + a] - e[Nc + u];
  // The shift lifts the smallest difference to 0.125 and leaves larger ones unshifted: low = -0.3
  // gives s = 0.425 and a factor 1 / 0.125 = 8, low = 0.5 gives s = 0. The denominators thus stay
  // positive even where orbital energies cross or coincide.
  double low = 0.0;
  for (int64_t k = 0; k < b.NX; ++k) low = k == 0 ? d[k] : std::min(low, d[k]);
  const double s = 0.125 - low >= 0.0 ? 0.125 - low : 0.0;
  for (double& x : d) x = 1.0 / (x + s);
  put(preconditioner, d);
}

void casscf_first_order_orbitals(const char* vectors, const char* first_order, const char* orbitals, int32_t row,
                                 int32_t n, int32_t Nc, int32_t No, int32_t truncated) {
  if (!run_state.master) return;
  const int32_t Nv = n - Nc - No, m = Nc + No;
  const Blocks b = blocks(Nc, No, Nv, truncated);
  const Vec x = get(vectors, b.NX, int64_t{row} * b.NX), C = rows(orbitals, n, 0, n);
  Vec C1(static_cast<size_t>(n) * n, 0.0);
  // First order of an orbital rotation: p gains a C_q and q loses a C_p, which keeps the orbitals
  // orthonormal to first order. p has to be the earlier orbital, as in the gradient, or the
  // parameter changes sign.
  auto pair = [&](int32_t p, int32_t q, double a) {
    if (a == 0.0) return;
    vec_axpy(C1.data() + int64_t{p} * n, C.data() + int64_t{q} * n, a, n);
    vec_axpy(C1.data() + int64_t{q} * n, C.data() + int64_t{p} * n, -a, n);
  };
  for (int32_t i = 0; i < Nc; ++i)
    for (int32_t u = 0; u < No; ++u) pair(i, Nc + u, x[b.ca + int64_t{i} * No + u]);
  if (truncated != 0)
    for (int32_t u = 1; u < No; ++u)
      for (int32_t w = 0; w < u; ++w) pair(Nc + w, Nc + u, x[b.aa + int64_t{u} * (u - 1) / 2 + w]);
  for (int32_t i = 0; i < Nc; ++i)
    for (int32_t a = 0; a < Nv; ++a) pair(i, m + a, x[b.cv + int64_t{i} * Nv + a]);
  for (int32_t u = 0; u < No; ++u)
    for (int32_t a = 0; a < Nv; ++a) pair(Nc + u, m + a, x[b.av + int64_t{u} * Nv + a]);
  put(first_order, C1);
}

// The product is the antisymmetric part of the response matrix F1 plus terms in which the trial
// rotation mixes the rows and columns of F0. gfock1 must be the result of the response step for
// this same row of `vectors`.
void casscf_hessian_product(const char* products, const char* vectors, const char* gfock0, const char* gfock1,
                            const char* orbitals, int32_t row, int32_t n, int32_t Nc, int32_t No,
                            int32_t truncated) {
  if (!run_state.master) return;
  const int32_t Nv = n - Nc - No, m = Nc + No;
  const Blocks b = blocks(Nc, No, Nv, truncated);
  Vec x = get(vectors, b.NX, int64_t{row} * b.NX);
  const Vec C = rows(orbitals, n, 0, n);
  const Vec F0 = fock_matrix(get(gfock0, int64_t{m} * n), C, n, m);
  const Vec F1 = fock_matrix(get(gfock1, int64_t{m} * n), C, n, m);
  auto f0 = [&](int32_t p, int32_t q) { return F0[int64_t{p} * n + q]; };
  auto f1 = [&](int32_t p, int32_t q) { return F1[int64_t{p} * n + q]; };
  // Away from a stationary point F0 is not symmetric in the occupied orbitals, so these take the
  // mean of both triangles. Virtual rows of F0 are zero, and occupied-virtual elements are read
  // directly with the occupied index first.
  auto Scc = [&](int32_t i, int32_t j) { return 0.5 * (f0(i, j) + f0(j, i)); };
  auto Saa = [&](int32_t u, int32_t w) { return 0.5 * (f0(Nc + u, Nc + w) + f0(Nc + w, Nc + u)); };
  auto Sca = [&](int32_t i, int32_t u) { return 0.5 * (f0(i, Nc + u) + f0(Nc + u, i)); };
  auto xca = [&](int32_t i, int32_t u) { return x[b.ca + int64_t{i} * No + u]; };
  auto xcv = [&](int32_t i, int32_t a) { return x[b.cv + int64_t{i} * Nv + a]; };
  auto xav = [&](int32_t u, int32_t a) { return x[b.av + int64_t{u} * Nv + a]; };
  // The active-active rotations of a truncated CI as the dense antisymmetric
  // A (zero without them).
  Vec A(static_cast<size_t>(No) * No, 0.0);
  // Unpacks with +x above the diagonal, so aa(w, u) for w < u is the stored parameter and aa(u, w)
  // its negative.
  if (truncated != 0) casscf_pack_antisymmetric(A.data(), x.data() + b.aa, No, 0);
  auto aa = [&](int32_t u, int32_t w) { return A[int64_t{u} * No + w]; };
  Vec y(static_cast<size_t>(b.NX), 0.0);
  for (int32_t i = 0; i < Nc; ++i)
    for (int32_t u = 0; u < No; ++u) {
      double s = f1(i, Nc + u) - f1(Nc + u, i);
      for (int32_t j = 0; j < Nc; ++j) s -= xca(j, u) * Scc(j, i);
      for (int32_t w = 0; w < No; ++w) s -= Saa(u, w) * xca(i, w) + aa(w, u) * Sca(i, w);
      for (int32_t a = 0; a < Nv; ++a) s += xav(u, a) * f0(i, m + a) - xcv(i, a) * f0(Nc + u, m + a);
      y[b.ca + int64_t{i} * No + u] = s;
    }
  if (truncated != 0) {
    Vec M(static_cast<size_t>(No) * No);
    for (int32_t u = 0; u < No; ++u)
      for (int32_t w = 0; w < No; ++w) {
        // Each term changes sign when u and w are swapped, so the halved difference in the packing
        // gives back the element at full size.
        double s = f1(Nc + u, Nc + w) - f1(Nc + w, Nc + u);
        for (int32_t t = 0; t < No; ++t) s += Saa(u, t) * aa(w, t) + aa(t, u) * Saa(t, w);
        for (int32_t i = 0; i < Nc; ++i) s += xca(i, u) * Sca(i, w) - Sca(i, u) * xca(i, w);
        for (int32_t a = 0; a < Nv; ++a) s += xav(u, a) * f0(Nc + w, m + a) - f0(Nc + u, m + a) * xav(w, a);
        M[int64_t{u} * No + w] = s;
      }
    // y_(u,w) = [M(w,u) - M(u,w)]/2: the packing of -M.
    for (double& e : M) e = -e;
    casscf_pack_antisymmetric(M.data(), y.data() + b.aa, No, 1);
  }
  for (int32_t i = 0; i < Nc; ++i)
    for (int32_t a = 0; a < Nv; ++a) {
      double s = f1(i, m + a);
      for (int32_t j = 0; j < Nc; ++j) s -= xcv(j, a) * Scc(j, i);
      for (int32_t u = 0; u < No; ++u) s -= xca(i, u) * f0(Nc + u, m + a) + xav(u, a) * Sca(i, u);
      y[b.cv + int64_t{i} * Nv + a] = s;
    }
  for (int32_t u = 0; u < No; ++u)
    for (int32_t a = 0; a < Nv; ++a) {
      double s = f1(Nc + u, m + a);
      for (int32_t w = 0; w < No; ++w) s += aa(u, w) * f0(Nc + w, m + a) - xav(w, a) * Saa(w, u);
      for (int32_t i = 0; i < Nc; ++i) s += xca(i, u) * f0(i, m + a) - xcv(i, a) * Sca(i, u);
      y[b.av + int64_t{u} * Nv + a] = s;
    }
  put(products, y, int64_t{row} * b.NX);
}

// All ranks must call this, because la_rotate_vectors is entered everywhere. The others bring zero
// arrays of the right size, and the master alone reads and writes the records.
void casscf_rotate_orbitals(const char* rotation, const char* orbitals, int32_t n, int32_t Nc, int32_t No,
                            int32_t active_pairs) {
  const int32_t Nv = n - Nc - No, m = Nc + No;
  const Blocks b = blocks(Nc, No, Nv, active_pairs);
  Vec C, x;
  if (run_state.master) {
    C = rows(orbitals, n, 0, n);
    x = get(rotation, b.NX);
    // The active pairs go to la_rotate_vectors with reversed sign. Only the copy in memory
    // changes, and the loop bounds rely on the active-active block lying directly before cv.
    if (active_pairs != 0)
      for (int64_t k = b.aa; k < b.cv; ++k) x[k] = -x[k];
  } else {
    C.assign(static_cast<size_t>(n) * n, 0.0);
    x.assign(static_cast<size_t>(b.NX), 0.0);
  }
  double* Cc = C.data();
  double* Ca = C.data() + int64_t{Nc} * n;
  double* Cv = C.data() + int64_t{m} * n;
  // The rotations act one after another on orbitals already rotated, so together they match a
  // single joint rotation only to first order, and another order of calls gives different
  // orbitals. Empty classes are skipped, as is an active space of one orbital, which has no pair.
  if (Nc > 0 && No > 0) la_rotate_vectors(Ca, Cc, x.data() + b.ca, n, No, Nc);
  if (active_pairs != 0 && No > 1) la_rotate_vectors(Ca, Ca, x.data() + b.aa, n, No, No);
  if (Nc > 0 && Nv > 0) la_rotate_vectors(Cv, Cc, x.data() + b.cv, n, Nv, Nc);
  if (No > 0 && Nv > 0) la_rotate_vectors(Cv, Ca, x.data() + b.av, n, Nv, No);
  if (run_state.master) put(orbitals, C);
}

namespace {

// The eigenpairs of the packed block A (size orbitals of the irreps
// irrep[0..size)) within each irrep alone, so that no eigenvector mixes
// irreps (not even where an eigenvalue of one irrep equals one of another,
// as those of degenerate orbitals do): rows of U over the block's orbitals,
// w ascending (equal values in the order of the irreps); irrep[] follows.
void by_irrep(const Vec& A, Vec& U, Vec& w, int32_t* irrep, int32_t size) {
  std::vector<int32_t> order(static_cast<size_t>(size)), label;
  Vec rows, values;
  // Walks the irreps upward until every orbital has been met. The labels must be 0 or greater,
  // since a negative one is never matched and `left` would not reach 0.
  for (int32_t r = 0, left = size; left > 0; ++r) {
    std::vector<int32_t> members;
    for (int32_t p = 0; p < size; ++p)
      if (irrep[p] == r) members.push_back(p);
    const int32_t m = static_cast<int32_t>(members.size());
    if (m == 0) continue;
    left -= m;
    Vec B(static_cast<size_t>(m) * (m + 1) / 2), V(static_cast<size_t>(m) * m), x(static_cast<size_t>(m));
    for (int32_t p = 0; p < m; ++p)
      for (int32_t q = 0; q <= p; ++q) B[tri(p, q)] = A[tri(members[p], members[q])];
    la_eigen_symmetric(B.data(), V.data(), x.data(), m);
    for (int32_t q = 0; q < m; ++q) {
      values.push_back(x[q]);
      label.push_back(r);
      const size_t at = rows.size();
      rows.resize(at + static_cast<size_t>(size), 0.0);
      // Spreads the short eigenvector over the whole block with zeros at the orbitals of other
      // irreps: members 1 and 3 of a block of four give (0, a, 0, b).
      for (int32_t p = 0; p < m; ++p) rows[at + members[p]] = V[int64_t{q} * m + p];
    }
  }
  for (int32_t q = 0; q < size; ++q) order[q] = q;
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return values[a] < values[b]; });
  for (int32_t q = 0; q < size; ++q) {
    const int32_t k = order[q];
    w[q] = values[k];
    irrep[q] = label[k];
    std::copy(rows.begin() + int64_t{k} * size, rows.begin() + int64_t{k + 1} * size, U.begin() + int64_t{q} * size);
  }
}

}  // namespace

void casscf_canonicalize_orbitals(const char* fock, const char* orbitals, const char* orbital_energies,
                                  const char* density, int32_t n, int32_t Nc, int32_t No, int32_t Na, int32_t Nb,
                                  int32_t truncated, int32_t mode, int32_t* irrep) {
  (void)density;
  if (!run_state.master) return;
  const int32_t Nv = n - Nc - No;
  const Vec F = get(fock, int64_t{n} * (n + 1) / 2);
  Vec C = rows(orbitals, n, 0, n), e(static_cast<size_t>(n)), FC(static_cast<size_t>(n) * n);
  // FC and fmo use the old orbitals and the new ones go to the copy Cn, so no block sees orbitals
  // already changed by another.
  for (int32_t q = 0; q < n; ++q) casscf::packed_times(F.data(), C.data() + int64_t{q} * n, FC.data() + int64_t{q} * n, n);
  auto fmo = [&](int32_t p, int32_t q) { return vec_dot(C.data() + int64_t{p} * n, FC.data() + int64_t{q} * n, n); };
  Vec Cn(C);
  // One diagonal block [first, first + size): diagonalised or kept.
  auto block = [&](int32_t first, int32_t size, bool diagonalise) {
    if (size <= 0) return;
    Vec A(static_cast<size_t>(size) * (size + 1) / 2), U(static_cast<size_t>(size) * size), w(static_cast<size_t>(size));
    for (int32_t p = 0; p < size; ++p)
      for (int32_t q = 0; q <= p; ++q) A[tri(p, q)] = fmo(first + p, first + q);
    if (!diagonalise) {
      for (int32_t p = 0; p < size; ++p) e[first + p] = A[tri(p, p)];
      return;
    }
    if (irrep != nullptr) {
      by_irrep(A, U, w, irrep + first, size);
    } else {
      la_eigen_symmetric(A.data(), U.data(), w.data(), size);
    }
    for (int32_t q = 0; q < size; ++q) {
      e[first + q] = w[q];
      double* out = Cn.data() + int64_t{first + q} * n;
      vec_fill(out, 0.0, n);
      for (int32_t p = 0; p < size; ++p) vec_axpy(out, C.data() + int64_t{first + p} * n, U[int64_t{q} * size + p], n);
      // Orbitals of the molecule's symmetry take the sign of their own
      // coefficients (the first of the largest size, within rounding,
      // positive), not that of the path that led to them: the CI vectors
      // then come out with the same signs whatever the arithmetic.
      if (irrep != nullptr) {
        // Sizes within 1e-8 of the largest, relative to it, count as equal and the first of them
        // decides. With 0.7 and -0.7 equal up to rounding, a plain search for the maximum could
        // pick either and flip the sign.
        double largest = 0.0;
        for (int32_t m = 0; m < n; ++m) largest = std::max(largest, std::fabs(out[m]));
        int32_t lead = 0;
        while (lead < n && std::fabs(out[lead]) < (1.0 - 1e-8) * largest) ++lead;
        if (lead < n && out[lead] < 0.0) vec_scale(out, -1.0, n);
      }
    }
  };
  // Core and active orbitals are diagonalised for mode -1 alone, the virtual ones for any mode, as
  // mixing empty orbitals among themselves changes neither the energy nor the CI vectors.
  block(0, Nc, mode == -1);
  if (truncated != 0 && mode == -1) {
    // The couplings between the doubly, singly and un-occupied orbitals of
    // the reference are left out: each occupation block keeps its orbitals.
    const int32_t lo = std::min(Na, Nb), hi = std::max(Na, Nb);
    block(Nc, lo, true);
    block(Nc + lo, hi - lo, true);
    block(Nc + hi, No - hi, true);
  } else {
    block(Nc, No, mode == -1);
  }
  block(Nc + No, Nv, true);
  put(orbitals, Cn);
  put(orbital_energies, e);
}

bool casscf_same_occupied_spaces(const char* overlap, const double* before, const char* orbitals, int32_t n,
                                 int32_t Nc, int32_t No) {
  const Vec S = get(overlap, int64_t{n} * (n + 1) / 2), C = rows(orbitals, n, 0, Nc + No);
  Vec SC(static_cast<size_t>(n));
  auto same = [&](int32_t first, int32_t count) {
    // A class without orbitals counts as unchanged, which also keeps e[0] from being read out of
    // an empty vector.
    if (count == 0) return true;
    // M = C_before S C^T of the class; the squared singular values are the
    // eigenvalues of M M^T.
    Vec M(static_cast<size_t>(count) * count), MM(static_cast<size_t>(count) * (count + 1) / 2),
        V(static_cast<size_t>(count) * count), e(static_cast<size_t>(count));
    for (int32_t q = 0; q < count; ++q) {
      casscf::packed_times(S.data(), C.data() + int64_t{first + q} * n, SC.data(), n);
      for (int32_t p = 0; p < count; ++p) M[int64_t{p} * count + q] = vec_dot(before + int64_t{first + p} * n, SC.data(), n);
    }
    for (int32_t a = 0; a < count; ++a)
      for (int32_t b = 0; b <= a; ++b) MM[tri(a, b)] = vec_dot(M.data() + int64_t{a} * count, M.data() + int64_t{b} * count, count);
    la_eigen_symmetric(MM.data(), V.data(), e.data(), count);
    // The test takes e[0] as the smallest eigenvalue, the squared cosine of the largest angle
    // between the old and new space. The limit 0.25 means a cosine of 0.5: 0.6 gives 0.36 and
    // passes, 0.4 gives 0.16 and fails. Rotations within the class do not change it.
    return e[0] > 0.25;
  };
  return same(0, Nc) && same(Nc, No);
}

// old_active holds the active orbitals, No rows of n, from before they were changed, so the caller
// must copy them first. Until this has run, the CI vectors in the record still refer to those old
// orbitals.
void casscf_follow_ci_vectors(const char* overlap, const char* orbitals, const double* old_active,
                              const char* vectors, int32_t states, int32_t n, int32_t Nc, int32_t No, int32_t Na,
                              int32_t Nb) {
  if (!run_state.master) return;
  const Vec S = get(overlap, int64_t{n} * (n + 1) / 2), C = rows(orbitals, n, Nc, No);
  Vec SC(static_cast<size_t>(n) * No), U(static_cast<size_t>(No) * No);
  for (int32_t t = 0; t < No; ++t) casscf::packed_times(S.data(), old_active + int64_t{t} * n, SC.data() + int64_t{t} * n, n);
  // U(q, p) is the overlap of new orbital q with old orbital p. It is orthogonal only when both
  // sets span the same space.
  for (int32_t q = 0; q < No; ++q)
    for (int32_t p = 0; p < No; ++p) U[int64_t{q} * No + p] = vec_dot(C.data() + int64_t{q} * n, SC.data() + int64_t{p} * n, n);
  const int64_t g = dci_cas_size(Na, Nb, No);
  Vec x = get(vectors, g * states);
  dci_cas_rotate_vectors(x.data(), states, U.data(), Na, Nb, No);
  put(vectors, x);
}

}  // namespace kelvane
