// Task NUMERIC: numeric radial functions of the occupied orbitals.
#include "properties/numeric_radial.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "grid/grid_sphere.h"
#include "integrals/angular/solid_harmonics.h"
#include "linalg/print.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Makes a radial grid for each atom, sums the Gaussian shells of the occupied orbitals into a
// table of radial values on those radii, and interpolates the orbitals back from the table to form
// overlap matrices on spheres. The master makes the grid and the table; every node gets its copy
// by broadcast, so all nodes must reach the transfers in the same order. Each centre points into
// storage shared by all centres, and an atom's place in the table follows from the parameter
// counts and the number of orbitals.
constexpr int32_t kChannels = 16;  // (lmax + 1)^2 for lmax 3

// Points the centres' slots into the storage.
void rebuild_slots(NumericRadialGrids* g) {
  // Must run again whenever radii or reserved is reassigned, because the slots are raw pointers
  // into those vectors. The parameter sum starts from zero, so a repeated call does not count
  // twice.
  int64_t at = 0;
  g->parameters = 0;
  for (NumericRadialCentre& c : g->centres) {
    c.radii = g->radii.data() + at;
    c.reserved = g->reserved.data() + at;
    at += c.n + 1;
    g->parameters += c.parameters;
  }
}

// First table entry of every atom.
std::vector<int64_t> table_offsets(const NumericRadialGrids& g, int32_t Na) {
  // The extra last entry is the length of the whole table. An atom with 81 radii and 16 channels
  // has 1296 parameters, so with Na = 5 the next atom starts 6480 places further on.
  std::vector<int64_t> offsets(g.centres.size() + 1, 0);
  for (size_t a = 0; a < g.centres.size(); ++a) offsets[a + 1] = offsets[a] + int64_t{g.centres[a].parameters} * Na;
  return offsets;
}

}  // namespace

void prop_numeric_radial_grid(NumericRadialGrids* grids, const int32_t* atomic_numbers, double d, double R, double q,
                              int32_t lmax, int32_t h, int32_t N) {
  grids->centres.assign(N, NumericRadialCentre{});
  int64_t total = 0;
  for (int32_t a = 0; a < N; ++a) {
    NumericRadialCentre& c = grids->centres[a];
    const int32_t Z = atomic_numbers[a];
    // The smallest n for which the first interval, R (q - 1) / (q^n - 1), is no longer than d / Z.
    // With d = 0.001, R = 20, q = 1.1 and Z = 1 the quotient of logarithms is 79.75, hence n = 80
    // and a first interval of about 0.00098.
    c.n = Z < 1 ? 0 : static_cast<int32_t>(std::ceil(std::log((q - 1.0) * R * Z / d + 1.0) / std::log(q)));
    c.h = h;
    c.lmax = lmax;
    c.parameters = Z < 1 ? 0 : (lmax + 1) * (lmax + 1) * (c.n + 1);
    // Counted as n + 1 even for n = 0, so an atom without functions still owns one radius and all
    // centres share one layout in the record and the slots.
    total += c.n + 1;
  }
  grids->radii.assign(total, 0.0);
  grids->reserved.assign(total, 0);
  rebuild_slots(grids);
  for (NumericRadialCentre& c : grids->centres) {
    if (c.n == 0) continue;
    const double lq = std::log(q), scale = R / std::expm1(c.n * lq);
    for (int32_t k = 0; k <= c.n; ++k) c.radii[k] = scale * std::expm1(k * lq);
    c.radii[c.n] = R;
  }
}

void prop_numeric_write_radial(const char* name, const NumericRadialGrids& grids, int32_t N) {
  const int64_t S = static_cast<int64_t>(grids.radii.size());
  // 32 bytes of header per atom, then 8 per radius and 4 per reserved value. The buffer starts at
  // zero and only 16 bytes of each header are filled, so no pointer reaches the record.
  std::vector<char> bytes(32 * static_cast<size_t>(N) + 12 * S, 0);
  for (int32_t a = 0; a < N; ++a) {
    const int32_t head[4] = {grids.centres[a].n, grids.centres[a].h, grids.centres[a].lmax,
                             grids.centres[a].parameters};
    std::memcpy(bytes.data() + 32 * a, head, sizeof head);
  }
  std::memcpy(bytes.data() + 32 * N, grids.radii.data(), 8 * S);
  std::memcpy(bytes.data() + 32 * N + 8 * S, grids.reserved.data(), 4 * S);
  rec_allocate(name, static_cast<int64_t>(bytes.size()));
  rec_write(name, 0, bytes.data(), static_cast<int64_t>(bytes.size()));
}

void prop_numeric_read_radial(const char* name, NumericRadialGrids* grids, int32_t N) {
  std::vector<int32_t> heads(8 * static_cast<size_t>(N), 0);
  if (run_state.master) rec_read(name, 0, heads.data(), 32 * static_cast<int64_t>(N));
  msg_transfer(heads.data(), 32 * N, 0, 0, 'b');
  grids->centres.assign(N, NumericRadialCentre{});
  // Every node works out S from the broadcast headers, so all agree on the array lengths before
  // the two transfers that need them.
  int64_t S = 0;
  for (int32_t a = 0; a < N; ++a) {
    NumericRadialCentre& c = grids->centres[a];
    c.n = heads[8 * a], c.h = heads[8 * a + 1], c.lmax = heads[8 * a + 2], c.parameters = heads[8 * a + 3];
    S += c.n + 1;
  }
  grids->radii.assign(S, 0.0);
  grids->reserved.assign(S, 0);
  if (run_state.master) {
    rec_read(name, 32 * static_cast<int64_t>(N), grids->radii.data(), 8 * S);
    rec_read(name, 32 * static_cast<int64_t>(N) + 8 * S, grids->reserved.data(), 4 * S);
  }
  msg_transfer(grids->radii.data(), static_cast<int32_t>(S), 2, 0, 'b');
  msg_transfer(grids->reserved.data(), static_cast<int32_t>(S), 1, 0, 'b');
  rebuild_slots(grids);
}

void prop_numeric_radial_table(const NumericRadialGrids& grids, const Basis* basis, std::vector<double>* table,
                               const double* C, int32_t Na, int32_t N) {
  const int32_t nbf = basis->nfunc;
  // C[o nbf + f] -> rows of functions, Na values each.
  std::vector<double> rows(static_cast<size_t>(nbf) * Na);
  for (int32_t f = 0; f < nbf; ++f)
    for (int32_t o = 0; o < Na; ++o) rows[static_cast<size_t>(f) * Na + o] = C[static_cast<size_t>(o) * nbf + f];
  std::printf("C:\n");
  vec_print_matrix(rows.data(), nbf, -Na, 0);
  const std::vector<int64_t> offsets = table_offsets(grids, Na);
  table->assign(offsets.back(), 0.0);
  for (int32_t a = 0; a < N; ++a) {
    const AtomBasis* b = basis->blocks[a];
    const int32_t first = basis->atom_function_offset[a], nf = b->nfunc;
    std::vector<double> block(static_cast<size_t>(nf) * Na);
    for (int32_t o = 0; o < Na; ++o)
      for (int32_t f = 0; f < nf; ++f) block[static_cast<size_t>(o) * nf + f] = C[static_cast<size_t>(o) * nbf + first + f];
    std::printf("C(%d):\n", a + 1);
    vec_print_matrix(block.data(), Na, -nf, 0);
    for (int32_t s = 0; s < b->nshell; ++s)
      if (b->shell_l[s] > 3)
        std::printf(" atom %d: shell %d (l=%d) has no channel of the table and is left out\n", a + 1, s + 1,
                    b->shell_l[s]);
    const NumericRadialCentre& c = grids.centres[a];
    if (c.parameters == 0) {
      std::printf(" atom %d: no radial functions (atomic number below 1)\n", a + 1);
      continue;
    }
    for (int32_t k = 0; k <= c.n; ++k) {
      const double r = c.radii[k];
      // The stride of 16 channels agrees with table_offsets only for grids made with lmax 3, where
      // parameters is 16 (n + 1).
      double* point = table->data() + offsets[a] + static_cast<int64_t>(k) * kChannels * Na;
      for (int32_t s = 0; s < b->nshell; ++s) {
        const int32_t l = b->shell_l[s];
        if (l > 3) continue;
        double radial = 0.0;
        for (int32_t p = 0; p < b->nprim; ++p) radial += b->coef1[p * b->nshell + s] * std::exp(-b->exponents[p] * r * r);
        radial *= l == 0 ? 1.0 : std::pow(r, l);
        for (int32_t m = 0; m < 2 * l + 1; ++m) {
          const int32_t f = b->shell_offset[s] + m;
          // Channel l * l + m counts the components of lower l first: l = 2, m = 0 goes to channel
          // 4, after one s and three p channels. Shells of equal l add into the same channel. At r
          // = 0 the factor r^l leaves only the s channel nonzero.
          for (int32_t o = 0; o < Na; ++o) point[(l * l + m) * Na + o] += radial * block[static_cast<size_t>(o) * nf + f];
        }
      }
      std::printf("%12.8lf      ", r);
      vec_print_matrix(point, 1, -kChannels * Na, 0);
    }
  }
}

void prop_numeric_orbital_values(const NumericRadialGrids& grids, const double* coordinates, const double* point,
                                 const double* table, double* values, int32_t Na, int32_t N) {
  const std::vector<int64_t> offsets = table_offsets(grids, Na);
  for (int32_t o = 0; o < Na; ++o) values[o] = 0.0;
  double monomials[kPointMonomialsSize], Y[kChannels];
  for (int32_t a = 0; a < N; ++a) {
    const NumericRadialCentre& c = grids.centres[a];
    const int32_t h = c.h, width = 2 * h + 2;
    // An atom with fewer radii than the stencil needs is passed over, as the clamping below would
    // give it a negative start.
    if (c.parameters == 0 || c.n + 1 < width) continue;
    const double u[3] = {point[0] - coordinates[3 * a], point[1] - coordinates[3 * a + 1],
                         point[2] - coordinates[3 * a + 2]};
    const double rho = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    // From the last radius outwards the atom contributes nothing. This also keeps i at n - 1 or
    // less, so that r_(i+1) exists.
    if (rho >= c.radii[c.n]) continue;
    // At the nucleus any unit vector will do, since the channels above l = 0 are zero in the table
    // at r = 0; the test avoids 0 / 0.
    monomials[1] = rho > 0.0 ? u[0] / rho : 1.0;
    monomials[2] = rho > 0.0 ? u[1] / rho : 0.0;
    monomials[3] = rho > 0.0 ? u[2] / rho : 0.0;
    ang_solid_harmonics(Y, monomials, 3);
    // r_i <= rho < r_(i+1)
    const int32_t i = static_cast<int32_t>(std::upper_bound(c.radii, c.radii + c.n + 1, rho) - c.radii) - 1;
    // The stencil runs from i - h to i + h + 1 and is shifted inwards at both ends. With n = 80
    // and h = 1, i = 0 uses radii 0 to 3 and i = 79 uses radii 77 to 80.
    int32_t s = std::max(i - h, 0);
    s = std::min(s, c.n - (2 * h + 1));
    for (int32_t j = s; j < s + width; ++j) {
      // Lagrange weight of radius j: 1 at r_j and 0 at the other stencil radii, so a distance
      // equal to a grid radius gives back the table value there.
      double L = 1.0;
      for (int32_t k = s; k < s + width; ++k)
        if (k != j) L *= (rho - c.radii[k]) / (c.radii[j] - c.radii[k]);
      const double* t = table + offsets[a] + static_cast<int64_t>(j) * kChannels * Na;
      for (int32_t ch = 0; ch < kChannels; ++ch) {
        const double f = L * Y[ch];
        for (int32_t o = 0; o < Na; ++o) values[o] += f * t[ch * Na + o];
      }
    }
  }
}

void prop_numeric_sphere_overlaps(const NumericRadialGrids& grids, const double* coordinates,
                                  std::vector<double>* table, int32_t Na, int32_t N) {
  // Only the master comes with a filled table; the other nodes need its length before they can
  // receive it.
  int64_t size = static_cast<int64_t>(table->size());
  msg_transfer(&size, 1, 3, 0, 'b');
  table->resize(size);
  msg_transfer(table->data(), static_cast<int32_t>(size), 2, 0, 'b');
  const int32_t sphere = 26;
  std::vector<double> points(3 * sphere), weights(sphere), v(Na), M(static_cast<size_t>(Na) * (Na + 1) / 2);
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int32_t a = run_state.node; a < N; a += run_state.nodes) {
    const NumericRadialCentre& c = grids.centres[a];
    for (int32_t k = 1; k < c.n; ++k) {
      const double r = c.radii[k];
      grid_place_sphere(points.data(), weights.data(), coordinates + 3 * a, identity, r, r * r, sphere);
      std::fill(M.begin(), M.end(), 0.0);
      for (int32_t p = 0; p < sphere; ++p) {
        prop_numeric_orbital_values(grids, coordinates, points.data() + 3 * p, table->data(), v.data(), Na, N);
        // Lower triangle by rows, element (i, j) at i (i + 1) / 2 + j. The values v hold the
        // contributions of all atoms in reach, not only of atom a.
        for (int32_t i = 0; i < Na; ++i)
          for (int32_t j = 0; j <= i; ++j) M[static_cast<size_t>(i) * (i + 1) / 2 + j] += weights[p] * v[i] * v[j];
      }
      std::printf("r=%12.8lf\n", r);
      vec_print_matrix(M.data(), Na, 0, 0);
    }
  }
}

void prop_numeric_radial_functions() {
  Molecule* mol = mol_read(1, "Molecule");
  const int32_t N = mol->natom;
  if (run_state.master) {
    NumericRadialGrids made;
    prop_numeric_radial_grid(&made, mol->atomic_number, 0.001, 20.0, 1.1, 3, 1, N);
    prop_numeric_write_radial("Radial", made, N);
  }
  NumericRadialGrids grids;
  prop_numeric_read_radial("Radial", &grids, N);
  if (run_state.master) {
    std::printf("\n Numeric Parameters: %6d\n", static_cast<int32_t>(grids.parameters));
    std::printf("\n Numeric Functions:");
    for (int32_t a = 0; a < N; ++a) {
      const NumericRadialCentre& c = grids.centres[a];
      std::printf(" center %2d: atom = %3d, origin = %10.6lf,%10.6lf,%10.6lf\n", a + 1, mol->atomic_number[a],
                  mol->xyz[3 * a], mol->xyz[3 * a + 1], mol->xyz[3 * a + 2]);
      for (int32_t k = 0; k <= c.n; ++k) std::printf(" r=%10.6lf\n", c.radii[k]);
    }
  }
  int32_t Na = 0;
  if (run_state.master) rec_read("Na", 0, &Na, 4);
  msg_transfer(&Na, 1, 1, 0, 'b');
  Basis* basis = bas_read(1, "Basis", mol);
  std::vector<double> table;
  if (run_state.master) {
    std::vector<double> C(static_cast<size_t>(basis->nfunc) * Na);
    rec_read("Ca", 0, C.data(), 8 * static_cast<int64_t>(C.size()));
    prop_numeric_radial_table(grids, basis, &table, C.data(), Na, N);
  }
  prop_numeric_sphere_overlaps(grids, mol->xyz, &table, Na, N);
  std::fflush(stdout);
  mem_release(mol);
}

}  // namespace kelvane
