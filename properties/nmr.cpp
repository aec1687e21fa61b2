// NMR shielding tensors of a closed-shell Kohn-Sham ground state.
#include "properties/nmr.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "input/options.h"
#include "integrals/drivers/fit_magnetic.h"
#include "integrals/drivers/magnetic_drivers.h"
#include "integrals/drivers/potential_properties.h"
#include "linalg/eigen.h"
#include "molecule/basis_record.h"
#include "molecule/elements.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "scf/denominators.h"

namespace kelvane {

namespace {

using Vec = std::vector<double>;

// Counts doubles, not points. The counting loop needs 3 * count + 2 < 10000, so at most 3333
// points are taken, and the position and exponent arrays are sized for one more than that.
constexpr int32_t kMaxExtraPoints = 10000;  // doubles of key "points"
// |x| of an extra point in angstrom: about the 1e5 bohr allowed for atoms.
constexpr double kMaxPointCoordinate = 5.0e4;
// An unset coordinate: 0xFFFFFF times 2^-280.
constexpr double kUnset = 8.636168040338686e-78;
constexpr double kBohrPerAngstrom = 1.8897259885789233;

// Record reads, printing and the dense matrix work run on this rank alone; the others hold empty
// arrays and hand null pointers to the integral drivers.
bool master() { return run_state.master != 0; }

// Length of a lower triangle with its diagonal: n = 3 gives 6.
int64_t packed(int64_t n) { return n * (n + 1) / 2; }

// Full antisymmetric n x n from the packed lower triangle.
void unpack_antisymmetric(const double* p, double* full, int64_t n) {
  // The lower triangle is copied and its mirror gets the opposite sign. For n = 3, element (2,1)
  // sits at packed index 4 and goes to full[7], its negative to full[5]. The packed diagonal is
  // never read, as an antisymmetric matrix has zeros there.
  for (int64_t r = 0; r < n; ++r) {
    full[r * n + r] = 0.0;
    for (int64_t c = 0; c < r; ++c) {
      full[r * n + c] = p[r * (r + 1) / 2 + c];
      full[c * n + r] = -p[r * (r + 1) / 2 + c];
    }
  }
}

// Y = C A: row p of Y is c_p^T A (A full n x n, C orbital after orbital).
void left_product(const double* C, const double* A, double* Y, int64_t rows, int64_t n) {
  for (int64_t p = 0; p < rows; ++p) {
    double* y = Y + p * n;
    for (int64_t v = 0; v < n; ++v) y[v] = 0.0;
    for (int64_t m = 0; m < n; ++m) {
      const double c = C[p * n + m];
      if (c == 0.0) continue;
      const double* a = A + m * n;
      for (int64_t v = 0; v < n; ++v) y[v] += c * a[v];
    }
  }
}

double dot(const double* x, const double* y, int64_t n) {
  double s = 0.0;
  for (int64_t k = 0; k < n; ++k) s += x[k] * y[k];
  return s;
}

// One point's block; returns the isotropic value.
double print_point(const double* tensor, const int32_t* atomic_numbers, double scale, int32_t natoms, int32_t k) {
  double T[9];
  for (int32_t t = 0; t < 9; ++t) T[t] = tensor[t] * scale;
  // The symmetric part, packed; the axes come back as the rows of V.
  double A[6] = {T[0], 0.5 * (T[1] + T[3]), T[4], 0.5 * (T[2] + T[6]), 0.5 * (T[5] + T[7]), T[8]};
  // Only the symmetric part is diagonalised, so the principal values say nothing about the
  // antisymmetric part, which still shows in the full tensor printed below them.
  double V[9], e[3];
  la_jacobi_eigen(A, V, e, 3, 0);
  // A third of the trace; the antisymmetric part has no diagonal and cannot change it.
  const double iso = (T[0] + T[4] + T[8]) / 3.0;
  // Points after the nuclei are numbered from 1 again: with 3 atoms, k = 3 prints as point 1.
  if (k < natoms) {
    const int32_t Z = atomic_numbers[k] < 0 ? -atomic_numbers[k] : atomic_numbers[k];
    std::printf(" Atom %3d %2s:", k + 1, mol_element_symbol(Z));
  } else {
    std::printf(" Point %4d :", k - natoms + 1);
  }
  std::printf(" isotropic=%10.4lf  principal=%10.4lf%10.4lf%10.4lf\n", iso, e[0], e[1], e[2]);
  const char axis[3] = {'X', 'Y', 'Z'};
  // The tensor is printed transposed: row r runs over the three field directions for the
  // nuclear-moment component r, since the moment index is the fast one in storage.
  for (int32_t r = 0; r < 3; ++r)
    std::printf("  %10.4lf %10.4lf %10.4lf          %c=%10.4lf%10.4lf%10.4lf\n", T[r], T[3 + r], T[6 + r], axis[r],
                V[r], V[3 + r], V[6 + r]);  // component r of the three axes
  return iso;
}

}  // namespace

void prop_print_shielding_tensors(const double* tensors, double* isotropic, const int32_t* atomic_numbers,
                                  double c, int32_t natoms, int32_t npoints) {
  // Turns atomic units into ppm; with c near 137.036 the factor is about 53.25.
  const double scale = 1.0e6 / (c * c);
  for (int32_t k = 0; k < npoints; ++k) isotropic[k] = print_point(tensors + 9 * k, atomic_numbers, scale, natoms, k);
  std::printf("\n");
}

void prop_print_shielding_tensors_with_shifts(const double* tensors, double* isotropic, const double* standard,
                                              const int32_t* atomic_numbers, double c, int32_t natoms,
                                              int32_t npoints) {
  // Must come first, because it fills the isotropic values that the shift table below reads.
  prop_print_shielding_tensors(tensors, isotropic, atomic_numbers, c, natoms, npoints);
  if (!standard) return;
  // The shift is against the shielding of each element's reference compound
  // given in $nmr standard=; without one it is the negative shielding.
  std::string bare;
  // Collects each element without a reference once, a zero entry counting as not given. The blanks
  // around the symbol make the search match whole symbols, so C is still added when Cl is already
  // listed.
  for (int32_t k = 0; k < natoms; ++k) {
    const int32_t Z = atomic_numbers[k] < 0 ? -atomic_numbers[k] : atomic_numbers[k];
    const std::string symbol = std::string(" ") + mol_element_symbol(Z);
    if ((Z < 0 || Z >= 100 || standard[Z] == 0.0) && (bare + " ").find(symbol + " ") == std::string::npos)
      bare += symbol;
  }
  std::printf(" shift = standard - isotropic (ppm); standard: the shielding of the element's reference compound,"
              " from $nmr standard(Z)=\n");
  if (!bare.empty())
    std::printf(" the shift of%s is -isotropic (no standard given), not relative to a reference compound\n",
                bare.c_str());
  for (int32_t k = 0; k < natoms; ++k) {
    const int32_t Z = atomic_numbers[k] < 0 ? -atomic_numbers[k] : atomic_numbers[k];
    // The range test guards the 100-entry table. An atomic number outside it gets reference 0, so
    // its shift is the negative shielding, as the note above the table says.
    const double ref = Z >= 0 && Z < 100 ? standard[Z] : 0.0;
    std::printf(" Atom %3d %2s: isotropic=%10.4lf  shift=%10.4lf\n", k + 1, mol_element_symbol(Z), isotropic[k],
                ref - isotropic[k]);
  }
}

void prop_nmr_first_order_density(const double* S1, const double* H1, const double* C, const double* e,
                                  int32_t n_, int32_t nocc_, double* P1) {
  const int64_t n = n_, nocc = nocc_, nvirt = n - nocc;
  // The overlap product keeps a row for every orbital, since the occupied rows are needed for the
  // t vectors and the virtual rows for U. The Hamiltonian product is used between virtual and
  // occupied orbitals only, so it has just the virtual rows.
  Vec YS(static_cast<size_t>(n * n)), YH(static_cast<size_t>(nvirt * n));
  left_product(C, S1, YS.data(), n, n);
  left_product(C + nocc * n, H1, YH.data(), nvirt, n);
  // R_ai = H1_ai - e_i S1_ai at (i nvirt + a), then U.
  Vec U(static_cast<size_t>(nocc * nvirt));
  Vec eocc(e, e + nocc), evirt(e + nocc, e + n);
  for (int64_t i = 0; i < nocc; ++i)
    for (int64_t a = 0; a < nvirt; ++a) {
      // Finishes the transformation to orbitals: the rows already hold c_a^T times the derivative
      // matrix, and the dot with c_i gives element (a, i).
      const double* ci = C + i * n;
      U[i * nvirt + a] = dot(YH.data() + a * n, ci, n) - e[i] * dot(YS.data() + (nocc + a) * n, ci, n);
    }
  // Skipped when there are no occupied or no virtual orbitals, as U is then empty. The division
  // works in place and relies on the layout with the virtual index running fastest.
  if (nocc > 0 && nvirt > 0)
    scf_divide_by_energy_gaps(U.data(), U.data(), eocc.data(), evirt.data(), 0.0, nocc_, static_cast<int32_t>(nvirt));
  // Per occupied i: t_i = -2 sum_j S1_ji c_j, g_i = 2 sum_a U_ai c_a;
  // P1 = sum_i c_i (t_i - g_i)^T + g_i c_i^T.
  Vec full(static_cast<size_t>(n * n), 0.0), t(static_cast<size_t>(n)), g(static_cast<size_t>(n));
  for (int64_t i = 0; i < nocc; ++i) {
    const double* ci = C + i * n;
    for (int64_t v = 0; v < n; ++v) t[v] = g[v] = 0.0;
    for (int64_t j = 0; j < nocc; ++j) {
      // The sum runs over all occupied j, and the antisymmetry of S1 makes the i and j terms pair
      // up. With two occupied orbitals and S1_12 = s, t_1 = 2s c_2 and t_2 = -2s c_1, which
      // together add 2s (c_1 c_2^T - c_2 c_1^T).
      const double s = -2.0 * dot(YS.data() + j * n, ci, n);
      const double* cj = C + j * n;
      for (int64_t v = 0; v < n; ++v) t[v] += s * cj[v];
    }
    for (int64_t a = 0; a < nvirt; ++a) {
      const double u = 2.0 * U[i * nvirt + a];
      const double* ca = C + (nocc + a) * n;
      for (int64_t v = 0; v < n; ++v) g[v] += u * ca[v];
    }
    // Adds the outer products of this orbital to the full matrix. The overlap part of a single i
    // is not antisymmetric; only the sum over all i is, so packing has to wait until the loop
    // ends.
    for (int64_t m = 0; m < n; ++m) {
      double* row = full.data() + m * n;
      const double cm = ci[m], gm = g[m];
      for (int64_t v = 0; v < n; ++v) row[v] += cm * (t[v] - g[v]) + gm * ci[v];
    }
  }
  // The lower triangle carries everything, and the diagonal is set to an exact zero instead of
  // keeping rounding residue.
  for (int64_t r = 0; r < n; ++r) {
    for (int64_t c = 0; c < r; ++c) P1[r * (r + 1) / 2 + c] = full[r * n + c];
    P1[r * (r + 1) / 2 + r] = 0.0;
  }
}

// Every rank has to walk through the same sequence of driver calls, so these stand outside the
// master blocks and only their array arguments differ between ranks.
void prop_nmr_shieldings(const char* molecule, const char* basis_name, const char* fit_basis, const char* orbitals,
                         const char* energies, const char* fitted, const ScfData& scf, double* isotropic_out,
                         int32_t room) {
  if (master()) {
    std::printf("\n Calculation of NMR Chemical Shifts\n");
    std::fflush(stdout);
  }
  Molecule* mol = mol_read(1, molecule);
  Basis* basis = bas_read(1, basis_name, mol);
  Basis* fit = bas_read(1, fit_basis, mol);
  const int32_t natoms = mol->natom;
  const int64_t n = basis->nfunc, np = packed(n), nfit = fit->nfunc;
  const int32_t nocc = scf.na;
  const double cut = scf.cutoff[0];

  // Points: nuclei first, then the extra points of group "nmr".
  Vec positions(3 * static_cast<size_t>(natoms + kMaxExtraPoints / 3 + 1), 0.0);
  Vec exponents(static_cast<size_t>(natoms + kMaxExtraPoints / 3 + 1), 0.0);
  // Indexed by atomic number. The input is read from entry 1 on, so entry 0 stays zero and the
  // keys cover Z = 1 to 99.
  Vec standard(100, 0.0);
  int32_t npoints = natoms;
  if (master()) {
    for (int32_t a = 0; a < natoms; ++a) {
      for (int32_t q = 0; q < 3; ++q) positions[3 * a + q] = mol->xyz[3 * a + q];
      // Only nuclei get an exponent; the additional points keep the 0.0 set at allocation.
      exponents[a] = mol->nucleus_exponent[a];
    }
    // Prefilled with the marker so that the number of points given can be found afterwards; a
    // coordinate of exactly 0 is still a valid entry.
    Vec extra(kMaxExtraPoints, kUnset);
    // The group may stand before the current read position, so the search starts again from the
    // top of the input.
    std::rewind(stdin);
    if (inp_read_group(stdin, "nmr",
                       {{"standard", 2, 99, standard.data() + 1}, {"points", 2, kMaxExtraPoints, extra.data(), -kMaxPointCoordinate, kMaxPointCoordinate}}) !=
        0) {
      mem_release(mol);
      run_fatal_stop();
    }
    // The first triple whose x is still the marker ends the list.
    int32_t count = 0;
    while (3 * count + 2 < kMaxExtraPoints && extra[3 * count] != kUnset) ++count;
    if (count > 0) {
      std::printf("\n additional points:\n");
      for (int32_t k = 0; k < count; ++k) {
        std::printf(" %12.8lf %12.8lf %12.8lf\n", extra[3 * k], extra[3 * k + 1], extra[3 * k + 2]);
        // Input and the echo above are in angstrom, the positions in bohr like the nuclei.
        for (int32_t q = 0; q < 3; ++q) positions[3 * (natoms + k) + q] = extra[3 * k + q] * kBohrPerAngstrom;
      }
    }
    npoints = natoms + count;
  }
  // Only the master read the input, so the other ranks learn the final count here, before it is
  // passed to the drivers.
  msg_transfer(&npoints, 1, 1, 0, 'b');

  // Ground state: orbitals, energies, the fitted potential coefficients and
  // the total density P = 2 sum_i c_i c_i^T.
  Vec C, e, f, P, dia, para;
  if (master()) {
    C.resize(static_cast<size_t>(n * n));
    e.resize(static_cast<size_t>(n));
    f.resize(static_cast<size_t>(nfit));
    rec_read(orbitals, 0, C.data(), 8 * n * n);
    rec_read(energies, 0, e.data(), 8 * n);
    rec_read(fitted, 0, f.data(), 8 * nfit);
    // Packed lower triangle with plain matrix elements: off-diagonal entries are not doubled, and
    // the factor 2 is the double occupation.
    P.assign(static_cast<size_t>(np), 0.0);
    for (int64_t i = 0; i < nocc; ++i) {
      const double* c = C.data() + i * n;
      for (int64_t r = 0; r < n; ++r)
        for (int64_t s = 0; s <= r; ++s) P[r * (r + 1) / 2 + s] += 2.0 * c[r] * c[s];
    }
    dia.assign(9 * static_cast<size_t>(npoints), 0.0);
    para.assign(9 * static_cast<size_t>(npoints), 0.0);
  }
  // Three consecutive runs of npoints values: diamagnetic, paramagnetic, total.
  Vec I(master() ? 3 * static_cast<size_t>(npoints) : 0, 0.0);
  intd_nuclear_moment_field_expectation(master() ? P.data() : nullptr, master() ? dia.data() : nullptr, basis,
                                        positions.data(), exponents.data(), npoints, cut);
  const double c_light = basis->speed_of_light;
  if (master()) {
    std::printf("\n Diamagnetic  Contribution:\n");
    prop_print_shielding_tensors(dia.data(), I.data(), mol->atomic_number, c_light, natoms, npoints);
  }

  // Field derivatives: S1, and H1 = T1 + V1 + J1 (the fitted potential).
  Vec S1(master() ? 3 * np : 0, 0.0), H1(master() ? 3 * np : 0, 0.0), T1(master() ? 3 * np : 0, 0.0);
  intd_overlap_magnetic(master() ? S1.data() : nullptr, basis, cut);
  // The kinetic part goes to its own array and is added on the master later, while the two
  // potential terms share H1.
  intd_kinetic_magnetic(master() ? T1.data() : nullptr, basis, cut);
  intd_nuclear_attraction_magnetic(master() ? H1.data() : nullptr, basis, mol, cut);
  intd_coulomb_from_fit_magnetic(master() ? H1.data() : nullptr, master() ? f.data() : nullptr, basis, fit, 1, cut);
  Vec P1(master() ? 3 * np : 0, 0.0);
  if (master()) {
    for (int64_t t = 0; t < 3 * np; ++t) H1[t] += T1[t];
    Vec S(static_cast<size_t>(n * n)), H(static_cast<size_t>(n * n));
    // The three field directions are independent of each other; component k occupies the packed
    // block starting at k * np in S1, H1 and P1.
    for (int32_t k = 0; k < 3; ++k) {
      unpack_antisymmetric(S1.data() + k * np, S.data(), n);
      unpack_antisymmetric(H1.data() + k * np, H.data(), n);
      prop_nmr_first_order_density(S.data(), H.data(), C.data(), e.data(), static_cast<int32_t>(n), nocc,
                                   P1.data() + k * np);
    }
  }
  intd_nuclear_moment_expectation(master() ? P1.data() : nullptr, master() ? para.data() : nullptr, basis,
                                  positions.data(), exponents.data(), npoints, cut);
  if (master()) {
    std::printf("\n Paramagnetic Contribution:\n");
    prop_print_shielding_tensors(para.data(), I.data() + npoints, mol->atomic_number, c_light, natoms, npoints);
    Vec total(9 * static_cast<size_t>(npoints));
    // The tensors are summed before diagonalising, because principal values of the two parts do
    // not add up when their axes differ.
    for (size_t t = 0; t < total.size(); ++t) total[t] = dia[t] + para[t];
    std::printf("\n NMR Shielding Tensors:\n");
    prop_print_shielding_tensors_with_shifts(total.data(), I.data() + 2 * npoints, standard.data(), mol->atomic_number, c_light,
                                             natoms, npoints);
    // The stride is room, not npoints. With room = 2 and 5 points, the total of the second point
    // lands at index 5 and points 3 to 5 are dropped; with fewer points than room, the spare
    // entries stay untouched.
    if (isotropic_out)
      for (int32_t kind = 0; kind < 3; ++kind)
        for (int32_t k = 0; k < npoints && k < room; ++k) isotropic_out[kind * room + k] = I[kind * npoints + k];
    std::fflush(stdout);
  }
  mem_release(mol);
}

}  // namespace kelvane
