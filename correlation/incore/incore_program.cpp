// Entry of the in-core program: all integrals of one energy evaluation in
// memory, the SCF, the orbitals and the energy written, then the method of
// the theory name.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "correlation/incore/incore.h"
#include "correlation/incore/spin_orbital/spin_orbital_ci.h"
#include "correlation/incore/uci/uci.h"
#include "input/theory_class.h"
#include "integrals/drivers/fit_metric_driver.h"
#include "integrals/drivers/incore_three_centre.h"
#include "integrals/drivers/nuclear_attraction.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/fock/incore_integrals.h"
#include "integrals/fock/nuclear_repulsion.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "molecule/output.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Reads the job's records, checks that the named theory fits the reference and the orbital counts,
// and only then allocates and computes. Data moves one way: the records and integrals feed the
// SCF, its orbitals feed at most one correlated branch, and the resulting energy goes into the
// Energy record. The gradient drives that whole run from outside, rewriting the Molecule and
// orbital records and reading Energy back, so the records are the state shared between runs.
// Symmetric matrices are packed lower triangles of n(n+1)/2 elements, and orbital arrays hold one
// orbital per row.
constexpr int32_t kNameBytes = 64;

// Takes the first four bytes of the record, which must therefore begin with a 32-bit integer.
int32_t read_first_int(const char* name) {
  int32_t v = 0;
  rec_read(name, 0, &v, 4);
  return v;
}

// "CI(" is tested as a prefix because the level follows it, while the other names must match
// whole. CISD is thus not taken for CIS, and UCI(2) fails the prefix test because it begins with
// U.
bool is_spin_orbital_name(const char* t) {
  if (std::strncmp(t, "CI(", 3) == 0) return true;
  for (const char* name : {"CIS", "CID", "CCD", "CISD", "CISDT"})
    if (std::strcmp(t, name) == 0) return true;
  return false;
}

// The SCF moments about the origin, nuclear less electronic, in the layout
// of the other SCF codes: dipole x, y, z, then xx, yy, zz, xy, xz, yz.
void scf_moments(double* moments, const Molecule* mol, const Basis* basis, const double* Ca, const double* Cb,
                 int32_t Na, int32_t Nb) {
  const int32_t n = basis->nfunc;
  const int64_t m = static_cast<int64_t>(n) * (n + 1) / 2;
  // One block holds the total density, the beta density and nine packed property matrices, hence
  // 11 m elements. With n = 3, m is 6 and the block has 66 doubles, the second moments starting at
  // X + 18.
  double* D = mem_take(11 * m);
  double* Db = D + m;
  double* X = Db + m;
  icci_density(D, Ca, n, Na);
  icci_density(Db, Cb, n, Nb);
  // D becomes the sum of both spin densities. In a closed shell the caller passes the same
  // coefficients twice, so the sum is twice the alpha density and needs no case of its own.
  vec_axpy(D, Db, 1.0, m);
  intd_dipole(X, basis, 1e-20);
  intd_second_moments(basis, X + 3 * m, 1e-20);
  jk_point_charge_moments(moments, mol->xyz, mol->charge, mol->natom);
  // The nuclear moments must already be in place here, since each electronic trace is subtracted
  // from them.
  for (int k = 0; k < 9; ++k) moments[k] -= icci_trace_packed(D, X + k * m, n);
  mem_release(D);
}

// One-electron part shared by both set-ups.
void one_electron(const Molecule* mol, const Basis* basis, double* enuc, double* S, double* T, double* H) {
  icci_require_single_process();
  *enuc = jk_nuclear_repulsion(nullptr, nullptr, mol->xyz, mol->charge, mol->natom);
  const int64_t m = static_cast<int64_t>(basis->nfunc) * (basis->nfunc + 1) / 2;
  tim_section("One-Electron Integrals", '0');
  intd_overlap(S, basis, 1e-20);
  intd_kinetic(T, basis, 1e-20);
  // H starts as a copy of the kinetic matrix and the nuclear attraction goes on top, so the copy
  // must come first. T stays as it is for the caller.
  vec_copy(H, T, m);
  intd_nuclear_attraction(H, basis, mol, 1e-20);
  tim_section("One-Electron Integrals", 'r');
}

}  // namespace

// Called by both entry points, and again before the one-electron integrals and the SCF, so a
// caller that enters at one of those is stopped too.
void icci_require_single_process() {
  if (run_state.nodes > 1)
    run_fatal_stop_printf("\n the in-core program (integral direct=-1) runs on one process only, not on %d\n",
                          run_state.nodes);
}

// G is a packed triangle over packed pairs, m(m+1)/2 elements with m = n(n+1)/2. For n = 10 that
// is m = 55 and 1540 elements, which the caller must have allocated.
void icci_integrals(const Molecule* mol, const Basis* basis, double* enuc, double* S, double* T, double* H,
                    double* G) {
  one_electron(mol, basis, enuc, S, T, H);
  tim_section("Two-Electron Integrals", '0');
  jk_two_electron_incore(basis, G, 1e-20);
  tim_section("Two-Electron Integrals", 'r');
}

// Works from the eigenvalues q and eigenvectors u of V: the inverse is the sum of u u^T / q. U
// holds one eigenvector per row, and the nfit eigenvalues sit directly behind it in the same
// block.
void icci_invert_fit_metric(double* V, double* Vinv, int32_t nfit, double* vmin, double* vmax, int32_t jacobi) {
  double* U = mem_take(static_cast<int64_t>(nfit) * (nfit + 1));
  double* q = U + static_cast<int64_t>(nfit) * nfit;
  if (jacobi)
    la_jacobi_eigen(V, U, q, nfit, 0);
  else
    la_eigen_symmetric(V, U, q, nfit);
  *vmin = nfit > 0 ? q[0] : 0.0;
  *vmax = nfit > 0 ? q[nfit - 1] : 0.0;
  // The negated comparison also stops on a NaN, which a plain q[0] <= 0 would let through to the
  // square root. Testing q[0] alone relies on the eigenvalues being in ascending order. An empty
  // fitting basis skips the test.
  if (nfit > 0 && !(q[0] > 0.0))
    run_fatal_stop_printf("\n the fitting metric is not positive definite: vmin=%8.1e, vmax=%8.1e\n", q[0],
                          q[nfit - 1]);
  // Row k becomes u / sqrt(q), so that the product of the rows with themselves carries 1 / q. An
  // eigenvalue of 4 scales its row by 0.5 and contributes with weight 0.25.
  for (int32_t k = 0; k < nfit; ++k) vec_scale(U + static_cast<int64_t>(k) * nfit, 1.0 / std::sqrt(q[k]), nfit);
  // The first factor is taken transposed and the result is stored packed, giving U^T U over the
  // scaled rows.
  la_multiply_blocked(U, U, Vinv, nfit, nfit, nfit, 1, -1, 0, 1.0, 0.0);
  mem_release(U);
}

// Vinv is used twice: it first receives the fitting metric itself and is then overwritten by the
// inverse. B needs nfit values for each packed pair of basis functions.
void icci_ri_integrals(const Molecule* mol, const Basis* basis, const Basis* fit, double* enuc, double* S,
                       double* T, double* H, double* Vinv, double* B) {
  one_electron(mol, basis, enuc, S, T, H);
  const int32_t nfit = fit->nfunc;
  tim_section("Coulomb-type Integrals", '0');
  intd_fit_metric(Vinv, fit, 0.0);
  intd_coulomb_integrals_in_core(basis, fit, B, 1e-20);
  tim_section("Coulomb-type Integrals", 'r');
  tim_section("Diagonalization of V-Matrix", '0');
  tim_section("Diagonalization of V-Matrix", '-');
  const int64_t mf = static_cast<int64_t>(nfit) * (nfit + 1) / 2;
  double* V = mem_take(mf);
  // The metric moves to scratch because Vinv is the output of the inversion and cannot also be its
  // input.
  vec_copy(V, Vinv, mf);
  double vmin = 0, vmax = 0;
  icci_invert_fit_metric(V, Vinv, nfit, &vmin, &vmax, 0);
  mem_release(V);
  std::printf(" vmin=%8.1e, vmax=%8.1e, vmin/vmax=%8.1e\n", vmin, vmax, vmin / vmax);
  tim_section("Diagonalization of V-Matrix", '+');
  tim_section("Diagonalization of V-Matrix", 'r');
}

// Element counts of the nine arrays, in the order in which the transformation and the solvers take
// them. Pairs within one space are strictly ordered, so noo and nvv leave out equal indices;
// blocks symmetric in their two sides are packed, mixed ones are full. No = 4 and Nv = 6 give 10,
// 21, 24, 21, 90, 300, 120, 144 and 360.
void icci_spin_orbital_sizes(int64_t* sizes, int32_t No, int32_t Nv) {
  const int64_t noo = static_cast<int64_t>(No) * (No - 1) / 2, nvv = static_cast<int64_t>(Nv) * (Nv - 1) / 2;
  const int64_t nov = static_cast<int64_t>(No) * Nv;
  sizes[0] = static_cast<int64_t>(No) * (No + 1) / 2;
  sizes[1] = static_cast<int64_t>(Nv) * (Nv + 1) / 2;
  sizes[2] = nov;
  sizes[3] = noo * (noo + 1) / 2;
  sizes[4] = noo * nvv;
  sizes[5] = nov * (nov + 1) / 2;
  sizes[6] = nvv * (nvv + 1) / 2;
  sizes[7] = nov * noo;
  sizes[8] = nov * nvv;
}

// A theory the in-core program does not have stops before any work rather
// than ending with the SCF energy alone.
void icci_check_theory_name(const char* theory) {
  const bool known = std::strcmp(theory, "HF") == 0 || std::strcmp(theory, "RIHF") == 0 ||
                     std::strcmp(theory, "RIMP2") == 0 || std::strncmp(theory, "UCI(", 4) == 0 ||
                     is_spin_orbital_name(theory);
  if (!known)
    run_fatal_stop_printf("\n theory %s is not available in the in-core program (integral direct=-1), which runs "
                          "HF, RIHF, RIMP2, CIS, CID, CCD, CISD, CISDT, CI(n) and UCI(n)\n", theory);
}

// Returns true when the energy is a plain SCF energy, the one case in which the Dipole record is
// written. The orbital records supply the starting guess and are overwritten with the final
// orbitals, so a second call starts where the first one ended.
bool icci_run_methods(double scf_threshold) {
  icci_require_single_process();
  char theory[kNameBytes] = {};
  rec_read("theory", 0, theory, kNameBytes);
  // A name that fills all 64 bytes carries no terminator, and the string comparisons below need
  // one.
  theory[kNameBytes - 1] = '\0';
  const int32_t state = read_first_int("state");
  const int32_t closed = read_first_int("closed");
  const int32_t Na = read_first_int("Na");
  const int32_t Nb = read_first_int("Nb");
  const int32_t Nc = read_first_int("Ncore");
  const bool rimp2 = std::strcmp(theory, "RIMP2") == 0;
  const bool fitted = std::strcmp(theory, "RIHF") == 0 || rimp2;
  const bool uci = std::strncmp(theory, "UCI(", 4) == 0;
  const bool spin_orbital = is_spin_orbital_name(theory);

  icci_check_theory_name(theory);
  // Methods that cannot run on this reference stop before any work.
  if (rimp2 && closed == 0)
    run_fatal_stop_printf("\n theory RIMP2: the in-core RI-MP2 energy needs a restricted closed-shell reference\n");
  if (spin_orbital && closed == 1)
    run_fatal_stop_printf(
        "\n theory %s: the in-core spin-orbital methods need an unrestricted reference (group scf, restrict=0)\n",
        theory);

  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  Basis* fit = fitted ? bas_read(1, "Basis2", mol) : nullptr;
  const int32_t n = basis->nfunc;
  const int32_t nfit = fitted ? fit->nfunc : 0;
  const int64_t m = static_cast<int64_t>(n) * (n + 1) / 2;
  // The core is taken out of both spins, so Nc may exceed neither electron count. HF and RIHF do
  // not use Nc and are left out of the test.
  if ((uci || spin_orbital || rimp2) && (Nc < 0 || Nc > Na || Nc > Nb))
    run_fatal_stop_printf("\n theory %s: %d frozen core orbitals do not fit %d alpha and %d beta electrons\n", theory,
                          Nc, Na, Nb);
  if (Na > n || Nb > n)
    run_fatal_stop_printf("\n %d alpha and %d beta electrons do not fit %d basis functions\n", Na, Nb, n);
  // The arguments are active electrons and virtual spin orbitals: n = 10, Na = 5, Nb = 4 and Nc =
  // 1 give 7 and 11. A method that does not fit is thus found before the integrals are computed.
  if (spin_orbital) icci_check_spin_orbital_method(theory, Na + Nb - 2 * Nc, 2 * n - Na - Nb, state);
  if (uci) icci_uci_check(theory, Na - Nc, Nb - Nc, n - Na, n - Nb, state + 1);

  // The tail behind S, T and H holds either the packed inverse metric followed by B, or the whole
  // two-electron array. With n = 10 and nfit = 40 the first needs 820 + 2200 = 3020 elements, the
  // second 1540.
  const int64_t second = fitted ? static_cast<int64_t>(nfit) * (nfit + 1) / 2 + m * nfit : m * (m + 1) / 2;
  double* S = mem_take(3 * m + second);
  double* T = S + m;
  double* H = T + m;
  double* G = H + m;
  double enuc = 0.0;
  if (fitted)
    icci_ri_integrals(mol, basis, fit, &enuc, S, T, H, G, G + static_cast<int64_t>(nfit) * (nfit + 1) / 2);
  else
    icci_integrals(mol, basis, &enuc, S, T, H, G);
  // Without a fitting basis nfit is 0 and both pointers equal G; they are read only in the fitted
  // SCF and in RIMP2.
  const double* Vinv = G;
  const double* B = G + static_cast<int64_t>(nfit) * (nfit + 1) / 2;

  const int64_t nn = static_cast<int64_t>(n) * n;
  const int32_t spins = closed ? 1 : 2;
  double* Ca = mem_take(spins * (nn + n));
  // In a closed shell the beta names alias the alpha arrays, so later calls can pass both spins
  // without a separate case.
  double* Cb = closed ? Ca : Ca + nn;
  double* ea = Ca + spins * nn;
  double* eb = closed ? ea : ea + n;
  rec_read("Ca", 0, Ca, 8 * nn);
  if (!closed) rec_read("Cb", 0, Cb, 8 * nn);

  double E = 0.0;
  if (fitted)
    icci_ri_scf_solve(S, H, Vinv, B, Ca, Cb, ea, eb, &E, n, Na, Nb, closed, nfit, scf_threshold);
  else
    icci_scf_solve(S, H, G, Ca, Cb, ea, eb, &E, n, Na, Nb, closed, scf_threshold);
  const double total = enuc + E;
  std::printf(" E = %16.8lf\n", total);
  out_print_matrix_columns(Ca, ea, n, n);
  if (!closed) out_print_matrix_columns(Cb, eb, n, n);
  rec_write("Ca", 0, Ca, 8 * nn);
  rec_write("ea", 0, ea, 8 * n);
  if (!closed) {
    rec_write("Cb", 0, Cb, 8 * nn);
    rec_write("eb", 0, eb, 8 * n);
  }
  // The energy of the evaluation is that of the method the theory names:
  // the SCF total, with the SCF moments, when the SCF is all there is; a
  // correlated method replaces the energy and leaves no moments.
  double energy = total;
  const bool correlated = rimp2 || uci || spin_orbital;
  if (!correlated) {
    double moments[9];
    scf_moments(moments, mol, basis, Ca, Cb, Na, Nb);
    rec_write("Dipole", 0, moments, sizeof moments);
  }

  if (rimp2) {
    // E stops being the SCF electronic energy here: it is reused for the correction that is added
    // to the total.
    icci_ri_mp2_energy(B, Vinv, Ca, ea, &E, n, Na, nfit, Nc);
    energy = total + E;
  }

  if (uci) {
    const int32_t nact = n - Nc;
    const int64_t P = static_cast<int64_t>(nact) * (nact + 1) / 2;
    // P counts the packed pairs of active orbitals. The like-spin arrays are triangles over pairs,
    // while the alpha-beta array is a full P x P square, since swapping its two pairs also swaps
    // the spins. With nact = 4, P is 10 and the sizes are 55, 55 and 100.
    double* Ha = mem_take(2 * P + P * (P + 1) + P * P + state + 1);
    double* Hb = Ha + P;
    double* Raa = Hb + P;
    double* Rbb = Raa + P * (P + 1) / 2;
    double* Rab = Rbb + P * (P + 1) / 2;
    // E goes in as the nuclear repulsion, not the SCF total, which already contains the electronic
    // energy that the transformed integrals describe.
    E = enuc;
    icci_transform_alpha_beta(&E, Ha, Hb, Raa, Rbb, Rab, Ca + static_cast<int64_t>(Nc) * n,
                              Cb + static_cast<int64_t>(Nc) * n, H, G, Nc, nact, Na - Nc, Nb - Nc, n);
    double* Estates = Rab + P * P;
    icci_solve_uci(&E, Ha, Hb, Raa, Rbb, Rab, Estates, Na - Nc, Nb - Nc, nact - (Na - Nc), nact - (Nb - Nc),
                   icci_uci_level(theory), state + 1);
    // The state the "state" record names: 0 the ground state.
    energy = E + Estates[state];
    std::fflush(stdout);
    mem_release(Ha);
  }
  if (spin_orbital) {
    const int32_t No = Na + Nb - 2 * Nc, Nv = 2 * n - Na - Nb;
    int64_t sizes[9];
    icci_spin_orbital_sizes(sizes, No, Nv);
    int64_t total_size = 0;
    for (int64_t s : sizes) total_size += s;
    double* arrays[9];
    arrays[0] = mem_take(total_size);
    // Each array begins where the previous one ends, so the order of sizes fixes which block a
    // solver sees.
    for (int k = 1; k < 9; ++k) arrays[k] = arrays[k - 1] + sizes[k - 1];
    E = enuc;
    icci_transform_spin_orbital(&E, arrays[0], arrays[1], arrays[2], arrays[3], arrays[4], arrays[5], arrays[6],
                                arrays[7], arrays[8], Ca + static_cast<int64_t>(Nc) * n,
                                Cb + static_cast<int64_t>(Nc) * n, H, G, Nc, Na - Nc, Nb - Nc, n);
    const double* a[9] = {arrays[0], arrays[1], arrays[2], arrays[3], arrays[4],
                          arrays[5], arrays[6], arrays[7], arrays[8]};
    // CIS leaves the ground state at the reference energy E.
    energy = E;
    if (std::strncmp(theory, "CI(", 3) == 0) {
      int32_t level = 0;
      job_theory_level(theory, "CI(", &level);  // its form was checked before the SCF
      energy = icci_solve_ci(&E, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], No, Nv, level, state);
    }
    // CISDT runs CIS as well, ahead of its own solver. This call does not set the energy, so a
    // plain CIS job records E.
    if (std::strcmp(theory, "CIS") == 0 || std::strcmp(theory, "CISDT") == 0)
      icci_solve_cis(&E, a[0], a[1], a[5], No, Nv);
    if (std::strcmp(theory, "CID") == 0) energy = icci_solve_cid(&E, a[0], a[1], a[3], a[4], a[5], a[6], No, Nv);
    if (std::strcmp(theory, "CCD") == 0) energy = icci_solve_ccd(&E, a[0], a[1], a[3], a[4], a[5], a[6], No, Nv);
    if (std::strcmp(theory, "CISD") == 0)
      energy = icci_solve_cisd(&E, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], No, Nv);
    if (std::strcmp(theory, "CISDT") == 0)
      energy = icci_solve_cisdt(&E, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], No, Nv);
    std::fflush(stdout);
  }
  rec_write("Energy", 0, &energy, 8);
  mem_release(mol);
  return !correlated;
}

// The first run is at the reference geometry, and its energy, orbitals and any moments are copied
// to memory before the displaced runs overwrite the records. The flag returned is that of the
// reference run.
bool icci_run_methods_with_gradient() {
  icci_require_single_process();
  char theory[kNameBytes] = {};
  rec_read("theory", 0, theory, kNameBytes);
  theory[kNameBytes - 1] = '\0';
  // The differences magnify noise in the energies: an error of 1e-10 in one energy, divided by 2h
  // = 2e-3, becomes 5e-8 in the slope.
  constexpr double kScfThreshold = 1e-10;
  const bool dipole = icci_run_methods(kScfThreshold);

  // The reference results, put back after the displaced evaluations; each
  // of those starts from the reference orbitals.
  Molecule* mol = mol_read(0, "Molecule");
  Basis* basis = bas_read(0, "Basis", mol);
  const int32_t natom = mol->natom, n = basis->nfunc;
  const int64_t n3 = 3 * static_cast<int64_t>(natom), nn = static_cast<int64_t>(n) * n;
  const int32_t spins = read_first_int("closed") ? 1 : 2;
  // Holds the coordinates, the gradient, one energy, nine moments and the orbital records, in that
  // order. Three atoms and n = 10 in a closed shell take 18 + 1 + 9 + 110 = 138 doubles.
  double* keep = mem_take(2 * n3 + 1 + 9 + spins * (nn + n));
  double* x0 = keep;
  double* g = x0 + n3;
  double* E0 = g + n3;
  double* moments = E0 + 1;
  double* orbitals = moments + 9;
  const char* names[4] = {"Ca", "ea", "Cb", "eb"};
  const int64_t sizes[4] = {nn, n, nn, n};
  // Two records per spin: a closed shell stops after Ca and ea, which is why the beta names come
  // last in the list.
  auto orbital_records = [&](bool write) {
    double* at = orbitals;
    for (int k = 0; k < 2 * spins; ++k) {
      if (write)
        rec_write(names[k], 0, at, 8 * sizes[k]);
      else
        rec_read(names[k], 0, at, 8 * sizes[k]);
      at += sizes[k];
    }
  };
  vec_copy(x0, mol->xyz, n3);
  rec_read("Energy", 0, E0, 8);
  if (dipole) rec_read("Dipole", 0, moments, 72);
  orbital_records(false);

  // Richardson-extrapolated central differences: (4 D(h) - D(2h)) / 3 with
  // D(h) = (E(x + h) - E(x - h)) / 2h, exact to order h^4.
  constexpr double kStep = 1e-3;
  std::printf("\n theory %s: gradient by central differences of the in-core energy (steps %.0e and %.0e bohr, "
              "%lld evaluations)\n",
              theory, kStep, 2 * kStep, static_cast<long long>(4 * n3));
  std::fflush(stdout);
  for (int64_t k = 0; k < n3; ++k) {
    double D[2];
    for (int r = 0; r < 2; ++r) {
      const double h = (r + 1) * kStep;
      double e[2];
      for (int side = 0; side < 2; ++side) {
        // Copying the reference each time, rather than undoing the last step, leaves coordinate k
        // as the only one displaced and keeps rounding from building up.
        vec_copy(mol->xyz, x0, n3);
        mol->xyz[k] += side == 0 ? h : -h;
        // The run reads the molecule from its record, so the displacement has no effect until it
        // is written.
        mol_write("Molecule", mol);
        orbital_records(true);
        icci_run_methods(kScfThreshold);
        rec_read("Energy", 0, &e[side], 8);
      }
      D[r] = (e[0] - e[1]) / (2 * h);
    }
    // The weights cancel the h^2 error. For E = x^3 at x = 0, D(h) = h^2 and D(2h) = 4 h^2, so the
    // result is 0, the true slope.
    g[k] = (4 * D[0] - D[1]) / 3;
  }
  // The molecule still carries the last displacement, so the coordinates are reset in memory
  // before they are written back.
  vec_copy(mol->xyz, x0, n3);
  mol_write("Molecule", mol);
  orbital_records(true);
  rec_write("Energy", 0, E0, 8);
  if (dipole) rec_write("Dipole", 0, moments, 72);
  rec_write("Gradient", 0, g, 8 * n3);
  mem_release(keep);
  mem_release(mol);
  return dipole;
}

}  // namespace kelvane
