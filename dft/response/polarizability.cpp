// Dynamic polarisabilities of a closed-shell Kohn-Sham reference.
#include "dft/response/polarizability.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "correlation/solvers.h"
#include "xc/functional.h"
#include "grid/grid_record.h"
#include "dft/response/response_support.h"
#include "input/options.h"
#include "integrals/drivers/fit_magnetic.h"
#include "integrals/drivers/magnetic_drivers.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/drivers/potential_properties.h"
#include "linalg/eigen.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

using Vec = std::vector<double>;

// Solves the linear response of a closed shell to the three electric field directions at each
// requested frequency and contracts it with dipole, magnetic and second-moment vectors. The master
// reads the orbitals, projects the integrals into occupied-virtual vectors and keeps the trial
// vectors in scratch records, while every node joins the integral, Fock and subspace-step calls.
// Each vector has two halves of length e, which the frequency shifts in opposite directions. For
// one frequency, control alternates between a subspace step that proposes new vectors and a Fock
// build that supplies their images, until no vector is proposed or the subspace is full.
bool master() { return run_state.master != 0; }

// The subspace holds at most this many vectors; a step may append up to
// three more, for which the records keep room.
constexpr int64_t kMaxVectors = 120;
// The solver loop starts a pass with nsub at most 116 and up to three new vectors; the pass brings
// nsub to at most 119, and three more appended vectors end at 122, within the 123 slots.
constexpr int64_t kSlots = kMaxVectors + 3;

// Listed in the order of allocation, because the cleanup loop walks this table backwards; a
// scratch record added to the setup needs an entry here to be freed.
const char* const kRecords[] = {"pol.XK", "pol.YK", "pol.H", "pol.XY", "pol.Avo", "pol.Yvo", "pol.Xvo"};

// out[q nx + k] = 2 (x1_k . y1_q + sign x2_k . y2_q).
void tensor(const Vec& X, const Vec& Y, double* out, int64_t e, double sign, int32_t nx, int32_t ny) {
  // Vector k starts at 2 e k, with its second half e further on. The result is stored with the
  // response index k running fastest, so element (k, q) is out[q nx + k], the order the printing
  // and packing code relies on.
  for (int32_t q = 0; q < ny; ++q)
    for (int32_t k = 0; k < nx; ++k) {
      const double* x = X.data() + 2 * e * k;
      const double* y = Y.data() + 2 * e * q;
      out[q * nx + k] = 2.0 * (vec_dot(x, y, e) + sign * vec_dot(x + e, y + e, e));
    }
}

// The magnetic vectors h^c_ia = c_a (F1^c - e_i S1^c) c_i of the three
// field directions over London orbitals (gauge origin at the coordinate
// origin), the same values in both halves: S1 is the field derivative of the
// overlap, F1 that of the one-electron operator plus the Coulomb potential
// of the fitted density "fa". Collective; H (3 L2) on the master.
void magnetic_vectors(const Basis* basis, const Molecule* mol, const Basis* fit, const RespOrbitals& orb,
                      const RespSpins& S, int32_t nfit, double cutoff, Vec& H) {
  const int64_t n = S.n, np = scf_packed_size(n), o = S.o[0], v = S.v[0], e = S.L;
  // Only the master holds buffers; the other nodes pass null pointers but still have to enter each
  // integral call below, so the early return comes after the last of them.
  Vec S1(master() ? 3 * np : 0, 0.0), F1(master() ? 3 * np : 0, 0.0), T1(master() ? 3 * np : 0, 0.0);
  Vec f(master() ? static_cast<size_t>(std::max(nfit, 1)) : 0, 0.0);
  if (master() && nfit > 0) scf_read_doubles("fa", 0, f.data(), nfit);
  intd_overlap_magnetic(master() ? S1.data() : nullptr, basis, cutoff);
  intd_kinetic_magnetic(master() ? T1.data() : nullptr, basis, cutoff);
  intd_nuclear_attraction_magnetic(master() ? F1.data() : nullptr, basis, mol, cutoff);
  // Nuclear attraction and fitted Coulomb contributions share F1, while the kinetic part is
  // collected in T1 and added per direction further down.
  intd_coulomb_from_fit_magnetic(master() ? F1.data() : nullptr, master() ? f.data() : nullptr, basis, fit, 1,
                                 cutoff);
  if (!master()) return;
  H.assign(3 * 2 * e, 0.0);
  Vec Sf(n * n), Ff(n * n), Sc(n), Fc(n);
  const double* C = orb.C[0].data();
  for (int32_t k = 0; k < 3; ++k) {
    for (int64_t t = 0; t < np; ++t) F1[k * np + t] += T1[k * np + t];
    // Packed antisymmetric (element (r, c), r > c; (c, r) its negative) to full.
    const int32_t m = static_cast<int32_t>(n);
    vec_block_copy(S1.data() + k * np, Sf.data(), m, m, 2, 0, 0, m, m, 1);
    vec_block_copy(F1.data() + k * np, Ff.data(), m, m, 2, 0, 0, m, m, 1);
    double* h = H.data() + k * 2 * e;
    for (int64_t i = 0; i < o; ++i) {
      const double* ci = C + i * n;
      // Transforming the occupied index first leaves just two dot products of length n for each
      // virtual orbital.
      for (int64_t r = 0; r < n; ++r) {
        Sc[r] = vec_dot(Sf.data() + r * n, ci, n);
        Fc[r] = vec_dot(Ff.data() + r * n, ci, n);
      }
      const double ei = orb.e[0][i];
      for (int64_t a = 0; a < v; ++a) {
        const double* ca = C + (o + a) * n;
        h[i * v + a] = vec_dot(ca, Fc.data(), n) - ei * vec_dot(ca, Sc.data(), n);
      }
    }
    // Equal halves are correct only together with the sign -1 that the caller passes to tensor for
    // G, which turns the contraction into (x1 - x2) . h.
    vec_copy(h + e, h, e);
  }
}

// Rows run over the response index k and columns over the field index j, hence the transposed
// access t[j * 3 + k]; the minus turns a second derivative into a polarisability.
void print_square(const char* title, const double* t) {
  std::printf("\n %s:\n", title);
  const char axis[3] = {'x', 'y', 'z'};
  for (int32_t k = 0; k < 3; ++k) {
    for (int32_t j = 0; j < 3; ++j) std::printf("%s a%c%c=%14.8lf", j == 0 ? "" : "", axis[k], axis[j], -t[j * 3 + k]);
    std::printf("\n");
  }
}

}  // namespace

void resp_dynamic_polarizabilities(const ScfData& scf, const FunctionalDescriptor& functional,
                                   const double* frequencies, int32_t count) {
  // Returns before any timer, record or collective call is touched, so an empty request leaves no
  // trace.
  if (count < 1) return;
  const RespSpins S = resp_spins(scf);
  const int64_t n = S.n, e = S.L, L2 = 2 * e, np = scf_packed_size(n);
  if (master()) {
    std::printf("\n Analytic Evaluation of Dynamic Polarizabilities\n");
    std::fflush(stdout);
  }
  tim_section("Dynamic Polarizabilities", '0');
  tim_section("Dynamic Polarizabilities", '-');
  RespImages im(true);
  Molecule* mol = im.mol;
  Basis* basis = im.basis;
  Basis* fit = im.fit;
  Grid* grid = im.grid;
  // The exchange-correlation kernel is integrated here on the grid, so this path does not need the
  // "faa" record that resp_fock_context reads.
  const RespFockContext ctx = resp_fock_context_on_grid(S, scf, functional, mol, fit, grid);

  // Dipole and second-moment vectors (both halves alike).
  Vec dipole(master() ? 3 * np : 0), moments(master() ? 6 * np : 0);
  intd_dipole(master() ? dipole.data() : nullptr, basis, scf.cutoff[0]);
  intd_second_moments(basis, master() ? moments.data() : nullptr, scf.cutoff[0]);
  RespOrbitals orb;
  Vec Y, Q, H, delta;
  if (master()) orb = resp_read_orbitals(S);
  // On nodes other than the master orb is still empty; that is harmless because the callee uses it
  // only after those nodes have returned.
  magnetic_vectors(basis, mol, fit, orb, S, scf.nfit, scf.cutoff[0], H);
  if (master()) {
    // The projection adds to its output, so Y and Q must be zeroed before this is called.
    auto property = [&](const double* M, double* out) {
      resp_project_fock(M, orb, S, 0, out, nullptr, 1.0, 0.0);
      vec_copy(out + e, out, e);
    };
    Y.assign(3 * L2, 0.0);
    Q.assign(6 * L2, 0.0);
    for (int32_t c = 0; c < 3; ++c) property(dipole.data() + c * np, Y.data() + c * L2);
    // xx, yy, zz, xy, xz, yz as produced; stored as xx, xy, yy, xz, yz, zz.
    const int32_t slot[6] = {0, 2, 5, 1, 3, 4};
    for (int32_t c = 0; c < 6; ++c) property(moments.data() + c * np, Q.data() + slot[c] * L2);
    delta.resize(e);
    for (int32_t i = 0; i < S.o[0]; ++i)
      for (int32_t a = 0; a < S.v[0]; ++a) delta[i * S.v[0] + a] = orb.e[0][S.o[0] + a] - orb.e[0][i];
    const double low = e > 0 ? *std::min_element(delta.begin(), delta.end()) : 0.0;
    // Keeps each denominator of the approximate inverse at 0.01 or above: a lowest gap of -0.002
    // gives a shift of 0.012, a lowest gap of 0.3 gives none. The shift enters only "pol.Avo"; the
    // images below use the unshifted gaps. The frequency is left out, so one record serves the
    // whole list.
    const double shift = std::max(0.0, 0.01 - low);
    Vec A(L2);
    for (int64_t t = 0; t < e; ++t) A[t] = A[e + t] = 1.0 / (delta[t] + shift);
    rec_allocate("pol.XK", 8 * kSlots * L2);
    rec_allocate("pol.YK", 8 * kSlots * L2);
    rec_allocate("pol.H", 8 * kSlots * (kSlots + 1) / 2);
    rec_allocate("pol.XY", 8 * 3 * kSlots);
    rec_allocate("pol.Avo", 8 * L2);
    rec_allocate("pol.Yvo", 8 * 3 * L2);
    rec_allocate("pol.Xvo", 8 * 3 * L2);
    scf_write_doubles("pol.Avo", 0, A.data(), L2);
    scf_write_doubles("pol.Yvo", 0, Y.data(), 3 * L2);
  }
  const double tau = scf.convergence[0];
  for (int32_t f = 0; f < count; ++f) {
    const double omega = frequencies[f];
    if (master()) std::printf("\n Polarizabilities for frequency=%10.8lf au:\n", omega);
    // Each frequency has its own matrix, so the subspace restarts from nothing and the scratch
    // records are overwritten.
    int32_t nsub = 0, nnew = 0;
    double g[3] = {0, 0, 0};
    // A right-hand side too small to give a first direction has the zero
    // solution.
    if (master()) {
      // The record is reused between frequencies; without this reset the previous solution could
      // be read back as the present one.
      const Vec zero(3 * L2, 0.0);
      scf_write_doubles("pol.Xvo", 0, zero.data(), 3 * L2);
    }
    corr_subspace_linear_step("pol.Xvo", "pol.Yvo", "pol.XK", "pol.YK", "pol.Avo", "pol.H", "pol.XY", nullptr, g, &tau,
                              nullptr, &nsub, &nnew, 3, static_cast<int32_t>(L2));
    // Every node evaluates this test and then enters a collective Fock build, so nsub and nnew
    // have to agree on all nodes. The new vectors sit behind the nsub finished ones.
    while (nnew != 0 && nsub <= kMaxVectors - 4) {
      // The response of D = 1/2 sum_ia (x1 + x2)_ia (c_a c_i^T + c_i c_a^T).
      Vec X, C1;
      if (master()) {
        X.resize(nnew * L2);
        scf_read_doubles("pol.XK", nsub * L2, X.data(), nnew * L2);
        C1.assign(static_cast<size_t>(nnew) * S.o[0] * n, 0.0);
        Vec half(e);
        for (int32_t j = 0; j < nnew; ++j) {
          const double* x = X.data() + j * L2;
          // Only the mean of the halves enters the density, so one Fock build per vector serves
          // both halves.
          for (int64_t t = 0; t < e; ++t) half[t] = 0.5 * (x[t] + x[e + t]);
          resp_vector_orbitals(half.data(), orb, S, C1.data() + static_cast<int64_t>(j) * S.o[0] * n);
        }
      }
      Vec KC;
      resp_response_fock(ctx, basis, fit, orb, C1, KC, nnew);
      if (master()) {
        Vec sigma(nnew * L2, 0.0), K(e);
        for (int32_t j = 0; j < nnew; ++j) {
          std::fill(K.begin(), K.end(), 0.0);
          resp_project_occupied_block(KC.data() + static_cast<int64_t>(j) * S.o[0] * n, orb, S, 0, K.data(), nullptr,
                                      1.0, 0.0);
          const double* x = X.data() + j * L2;
          double* s = sigma.data() + j * L2;
          // K is common to both halves and only the diagonal differs: a gap of 0.5 at frequency
          // 0.1 gives factors 0.6 and 0.4. At zero frequency the halves obey the same equations,
          // so x1 = x2 and G vanishes.
          for (int64_t t = 0; t < e; ++t) {
            s[t] = K[t] + (delta[t] + omega) * x[t];
            s[e + t] = K[t] + (delta[t] - omega) * x[e + t];
          }
        }
        scf_write_doubles("pol.YK", nsub * L2, sigma.data(), nnew * L2);
      }
      corr_subspace_linear_step("pol.Xvo", "pol.Yvo", "pol.XK", "pol.YK", "pol.Avo", "pol.H", "pol.XY", nullptr, g,
                                &tau, nullptr, &nsub, &nnew, 3, static_cast<int32_t>(L2));
      if (master()) {
        std::printf(" K=%2d: g=%12.10lf,%12.10lf,%12.10lf\n", nsub, g[0], g[1], g[2]);
        std::fflush(stdout);
      }
    }
    // The other nodes skip the output but stay in the loop for the collective calls of the next
    // frequency.
    if (!master()) continue;
    if (nnew != 0)
      std::printf("\n warning: the response equations reached the subspace limit of %lld vectors before every"
                  " residual fell below %g; the tensors below are not converged\n",
                  static_cast<long long>(kMaxVectors), tau);
    Vec X(3 * L2);
    scf_read_doubles("pol.Xvo", 0, X.data(), 3 * L2);
    double a[9], G[9], q[18], record[33];
    tensor(X, Y, a, e, 1.0, 3, 3);
    tensor(X, H, G, e, -1.0, 3, 3);
    tensor(X, Q, q, e, 1.0, 3, 6);
    // The packed alpha: rows j (field), columns k (response), k <= j.
    for (int32_t j = 0, at = 0; j < 3; ++j)
      for (int32_t k = 0; k <= j; ++k) record[at++] = a[j * 3 + k];
    // The record is laid out as alpha at 0 to 5, G at 6 to 14 and Q at 15 to 32, with the sign of
    // the second derivatives.
    vec_copy(record + 6, G, 9);
    vec_copy(record + 15, q, 18);
    // One record of 33 doubles takes 264 bytes, so frequency index 2 starts at byte 528.
    rec_write("Polariz", 8 * 33 * static_cast<int64_t>(f), record, sizeof record);
    // Printed as polarisabilities, minus the second derivatives.
    print_square("Electric Dipole - Electric Dipole", a);
    double packed[6], V[9], ev[3];
    // The sign is changed before diagonalisation so that the eigenvalues belong to the printed
    // polarisability; only the lower triangle of alpha is used.
    for (int32_t i = 0; i < 6; ++i) packed[i] = -record[i];
    la_jacobi_eigen(packed, V, ev, 3, 0);
    std::printf(" eigenvalues:\n     %14.8lf     %14.8lf     %14.8lf\n", ev[0], ev[1], ev[2]);
    print_square("Electric Dipole - Magnetic Dipole", G);
    std::printf("\n Electric Dipole - Electric Quadrupole:\n");
    const char axis[3] = {'x', 'y', 'z'};
    const char* const comp[6] = {"xx", "xy", "yy", "xz", "yz", "zz"};
    for (int32_t k = 0; k < 3; ++k)
      for (int32_t c = 0; c < 6; ++c)
        std::printf("%s a%c%s=%14.8lf%s", c == 1 || c == 3 ? "" : "", axis[k], comp[c], -q[c * 3 + k],
                    c == 0 || c == 2 || c == 5 ? "\n" : "");
    std::fflush(stdout);
  }
  if (master())
    for (int32_t k = static_cast<int32_t>(std::size(kRecords)) - 1; k >= 0; --k) rec_free(kRecords[k]);
  tim_section("Dynamic Polarizabilities", '+');
  tim_section("Dynamic Polarizabilities", 'r');
}

}  // namespace kelvane
