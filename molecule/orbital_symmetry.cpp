#include "molecule/orbital_symmetry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "molecule/basis_record.h"

namespace kelvane {

namespace {

// The image of every atom under the operation reversing the axes `flip`
// about `centre`, or an empty list when some atom has no partner of the
// same kind and basis.
std::vector<int32_t> atom_images(const Molecule* mol, const Basis* basis, const double* centre, int32_t flip,
                                 double tolerance) {
  const int32_t n = mol->natom;
  std::vector<int32_t> image(n, -1);
  for (int32_t i = 0; i < n; ++i) {
    double x[3];
    for (int32_t k = 0; k < 3; ++k) {
      const double d = mol->xyz[3 * i + k] - centre[k];
      x[k] = centre[k] + ((flip >> k) & 1 ? -d : d);
    }
    for (int32_t j = 0; j < n && image[i] < 0; ++j) {
      if (mol->atomic_number[j] != mol->atomic_number[i] || mol->charge[j] != mol->charge[i]) continue;
      double r2 = 0.0;
      for (int32_t k = 0; k < 3; ++k) r2 += (x[k] - mol->xyz[3 * j + k]) * (x[k] - mol->xyz[3 * j + k]);
      if (r2 > tolerance * tolerance) continue;
      const AtomBasis* a = basis->blocks[i];
      const AtomBasis* b = basis->blocks[j];
      bool same = a->nshell == b->nshell && a->nprim == b->nprim && a->nfunc == b->nfunc;
      for (int32_t s = 0; same && s < a->nshell; ++s) same = a->shell_l[s] == b->shell_l[s];
      for (int32_t p = 0; same && p < a->nprim; ++p) same = a->exponents[p] == b->exponents[p];
      for (int64_t p = 0; same && p < int64_t{a->nprim} * a->nshell; ++p) same = a->coef1[p] == b->coef1[p];
      if (same) image[i] = j;
    }
    if (image[i] < 0) return {};
  }
  return image;
}

void charge_centre(double* centre, const Molecule* mol) {
  double total = 0.0;
  centre[0] = centre[1] = centre[2] = 0.0;
  for (int32_t i = 0; i < mol->natom; ++i) {
    const double q = mol->charge[i];
    total += q;
    for (int32_t k = 0; k < 3; ++k) centre[k] += q * mol->xyz[3 * i + k];
  }
  if (total != 0.0)
    for (int32_t k = 0; k < 3; ++k) centre[k] /= total;
}

// The sign of each basis function under the operation reversing `flip`.
std::vector<double> function_signs(const Basis* basis, int32_t flip) {
  std::vector<double> sign(basis->nfunc, 1.0);
  int32_t f = 0;
  for (int32_t a = 0; a < basis->natom; ++a) {
    const AtomBasis* block = basis->blocks[a];
    for (int32_t s = 0; s < block->nshell; ++s) {
      const int32_t l = block->shell_l[s];
      for (int32_t c = 0; c < 2 * l + 1; ++c, ++f) {
        // Component 0 is m = 0, 2|m| - 1 the cosine and 2|m| the sine type.
        const int32_t m = (c + 1) / 2;
        const bool sine = c > 0 && c % 2 == 0;
        const int32_t px = sine ? m - 1 : m, py = sine ? 1 : 0, pz = l - m;
        const int32_t odd = ((flip & 1) ? px : 0) + ((flip & 2) ? py : 0) + ((flip & 4) ? pz : 0);
        sign[f] = odd % 2 ? -1.0 : 1.0;
      }
    }
  }
  return sign;
}

}  // namespace

OrbitalSymmetry mol_orbital_symmetry(const Molecule* mol, const Basis* basis, double tolerance) {
  OrbitalSymmetry sym;
  double centre[3];
  charge_centre(centre, mol);
  // The group: the operations (as sets of reversed axes) that hold; their
  // products hold too, so the set is closed, and a basis of it over the
  // exclusive or gives the generators.
  bool in[8] = {true};
  int32_t order = 1;
  for (int32_t flip = 1; flip < 8; ++flip) {
    in[flip] = !atom_images(mol, basis, centre, flip, tolerance).empty();
    order += in[flip] ? 1 : 0;
  }
  int32_t span = 1;  // bit e: element e is generated
  for (int32_t flip = 1; flip < 8; ++flip) {
    if (!in[flip] || (span >> flip) & 1) continue;
    sym.flips[sym.generators++] = flip;
    int32_t next = span;
    for (int32_t e = 0; e < 8; ++e)
      if ((span >> e) & 1) next |= 1 << (e ^ flip);
    span = next;
  }
  const bool rotations_only = !in[1] && !in[2] && !in[4] && !in[7];
  const char* name = "C1";
  if (order == 8) {
    name = "D2h";
  } else if (order == 4) {
    name = in[7] ? "C2h" : rotations_only ? "D2" : "C2v";
  } else if (order == 2) {
    name = in[7] ? "Ci" : (in[3] || in[5] || in[6]) ? "C2" : "Cs";
  }
  std::strcpy(sym.group, name);
  return sym;
}

int32_t mol_orbital_irreps(int32_t* irreps, const OrbitalSymmetry& sym, const Molecule* mol, const Basis* basis,
                           const double* orbitals, int32_t count, double tolerance) {
  const int32_t nf = basis->nfunc;
  std::fill(irreps, irreps + count, 0);
  double centre[3];
  charge_centre(centre, mol);
  for (int32_t j = 0; j < sym.generators; ++j) {
    const std::vector<int32_t> image = atom_images(mol, basis, centre, sym.flips[j], 1e-6);
    if (image.empty()) return 0;
    const std::vector<double> sign = function_signs(basis, sym.flips[j]);
    // The function that each function goes over into.
    std::vector<int32_t> to(nf);
    for (int32_t a = 0; a < basis->natom; ++a) {
      const int32_t f0 = basis->atom_function_offset[a], g0 = basis->atom_function_offset[image[a]];
      for (int32_t f = 0; f < basis->blocks[a]->nfunc; ++f) to[f0 + f] = g0 + f;
    }
    for (int32_t k = 0; k < count; ++k) {
      const double* c = orbitals + int64_t{k} * nf;
      double largest = 0.0, even = 0.0, odd = 0.0;
      for (int32_t f = 0; f < nf; ++f) {
        const double r = sign[f] * c[f];
        largest = std::max(largest, std::fabs(c[f]));
        even = std::max(even, std::fabs(c[to[f]] - r));
        odd = std::max(odd, std::fabs(c[to[f]] + r));
      }
      if (even <= tolerance * largest) continue;
      if (odd > tolerance * largest) return k;
      irreps[k] |= 1 << j;
    }
  }
  return -1;
}

const char* mol_irrep_name(const OrbitalSymmetry& sym, int32_t irrep) {
  // The character of every element (by reversed axes), 0 outside the group.
  int32_t chi[8] = {};
  for (int32_t m = 0; m < (1 << sym.generators); ++m) {
    int32_t e = 0;
    for (int32_t j = 0; j < sym.generators; ++j)
      if ((m >> j) & 1) e ^= sym.flips[j];
    chi[e] = __builtin_popcount(static_cast<uint32_t>(m & irrep)) % 2 ? -1 : 1;
  }
  // Elements: C2(z) 3, C2(y) 5, C2(x) 6, inversion 7, sigma(xy) 4,
  // sigma(xz) 2, sigma(yz) 1.
  const std::string group(sym.group);
  static thread_local char name[8];
  const char* parity = chi[7] > 0 ? "g" : "u";
  if (group == "C1") return "A";
  if (group == "Ci") return chi[7] > 0 ? "Ag" : "Au";
  if (group == "Cs") return chi[sym.flips[0]] > 0 ? "A'" : "A\"";
  if (group == "C2") return chi[sym.flips[0]] > 0 ? "A" : "B";
  if (group == "C2h") {
    const int32_t axis = chi[3] != 0 ? 3 : chi[5] != 0 ? 5 : 6;
    std::snprintf(name, sizeof name, "%c%s", chi[axis] > 0 ? 'A' : 'B', parity);
    return name;
  }
  if (group == "C2v") {
    const int32_t axis = chi[3] != 0 ? 3 : chi[5] != 0 ? 5 : 6;
    // The planes hold the axis: the first is the one that holds the lower
    // of the two other axes (sigma(xz) about z).
    const int32_t first_plane = axis == 3 ? 2 : 1;
    if (chi[axis] > 0) return chi[first_plane] > 0 ? "A1" : "A2";
    return chi[first_plane] > 0 ? "B1" : "B2";
  }
  // D2 and D2h: B1 symmetric under C2(z), B2 under C2(y), B3 under C2(x).
  const char* base = chi[3] > 0 && chi[5] > 0 ? "A" : chi[3] > 0 ? "B1" : chi[5] > 0 ? "B2" : "B3";
  std::snprintf(name, sizeof name, "%s%s", base, group == "D2h" ? parity : "");
  return name;
}

}  // namespace kelvane
