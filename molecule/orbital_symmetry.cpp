#include "molecule/orbital_symmetry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "linalg/eigen.h"
#include "linalg/solve.h"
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

namespace {

// Where each basis function goes under one generator, and its sign there.
struct FunctionMap {
  std::vector<int32_t> to;
  std::vector<double> sign;
};

// The maps of the generators, or an empty list when the atoms do not carry
// them (a basis that breaks the operations).
std::vector<FunctionMap> generator_maps(const OrbitalSymmetry& sym, const Molecule* mol, const Basis* basis) {
  double centre[3];
  charge_centre(centre, mol);
  std::vector<FunctionMap> maps(sym.generators);
  for (int32_t j = 0; j < sym.generators; ++j) {
    const std::vector<int32_t> image = atom_images(mol, basis, centre, sym.flips[j], 1e-6);
    if (image.empty()) return {};
    maps[j].sign = function_signs(basis, sym.flips[j]);
    maps[j].to.resize(basis->nfunc);
    for (int32_t a = 0; a < basis->natom; ++a) {
      const int32_t f0 = basis->atom_function_offset[a], g0 = basis->atom_function_offset[image[a]];
      for (int32_t f = 0; f < basis->blocks[a]->nfunc; ++f) maps[j].to[f0 + f] = g0 + f;
    }
  }
  return maps;
}

// The image R c of the orbital c (nf coefficients) under one generator.
void apply_map(double* image, const FunctionMap& map, const double* c, int32_t nf) {
  for (int32_t f = 0; f < nf; ++f) image[map.to[f]] = map.sign[f] * c[f];
}

// 0 or 1: the orbital is symmetric or antisymmetric under the generator
// (within `tolerance` times its largest coefficient); -1: neither.
int32_t parity(const FunctionMap& map, const double* c, int32_t nf, double tolerance) {
  double largest = 0.0, even = 0.0, odd = 0.0;
  for (int32_t f = 0; f < nf; ++f) {
    const double r = map.sign[f] * c[f];
    largest = std::max(largest, std::fabs(c[f]));
    even = std::max(even, std::fabs(c[map.to[f]] - r));
    odd = std::max(odd, std::fabs(c[map.to[f]] + r));
  }
  if (even <= tolerance * largest) return 0;
  return odd <= tolerance * largest ? 1 : -1;
}

}  // namespace

int32_t mol_orbital_irreps(int32_t* irreps, const OrbitalSymmetry& sym, const Molecule* mol, const Basis* basis,
                           const double* orbitals, int32_t count, double tolerance) {
  const int32_t nf = basis->nfunc;
  std::fill(irreps, irreps + count, 0);
  const std::vector<FunctionMap> maps = generator_maps(sym, mol, basis);
  if (maps.empty()) return sym.generators > 0 ? 0 : -1;
  for (int32_t j = 0; j < sym.generators; ++j) {
    for (int32_t k = 0; k < count; ++k) {
      const int32_t p = parity(maps[j], orbitals + int64_t{k} * nf, nf, tolerance);
      if (p < 0) return k;
      irreps[k] |= p << j;
    }
  }
  return -1;
}

int32_t mol_adapt_orbital_irreps(double* orbitals, double* rotation, int32_t* irreps, const OrbitalSymmetry& sym,
                                 const Molecule* mol, const Basis* basis, int32_t count, double tolerance) {
  const int32_t nf = basis->nfunc;
  if (rotation != nullptr) {
    std::fill(rotation, rotation + int64_t{count} * count, 0.0);
    for (int32_t k = 0; k < count; ++k) rotation[int64_t{k} * count + k] = 1.0;
  }
  const int32_t first_bad = mol_orbital_irreps(irreps, sym, mol, basis, orbitals, count, tolerance);
  if (first_bad < 0) return -1;
  const std::vector<FunctionMap> maps = generator_maps(sym, mol, basis);
  if (maps.empty()) return first_bad;
  // The orbitals that some generator mixes with others.
  std::vector<int32_t> mixed;
  for (int32_t k = 0; k < count; ++k) {
    bool pure = true;
    for (int32_t j = 0; j < sym.generators && pure; ++j) pure = parity(maps[j], orbitals + int64_t{k} * nf, nf, tolerance) >= 0;
    if (!pure) mixed.push_back(k);
  }
  const int32_t m = static_cast<int32_t>(mixed.size()), g = sym.generators;
  // The generators on the span of the mixed orbitals c_k: R c_l = sum_k
  // c_k T_kl, by least squares in the coefficients (exact when the span is
  // closed under the operations, as that of a whole degenerate set is; in
  // an orthonormal set T is then symmetric and orthogonal). T[j] is m x m.
  std::vector<double> gram(static_cast<size_t>(m) * (m + 1) / 2), T(static_cast<size_t>(g) * m * m), image(nf);
  for (int32_t a = 0; a < m; ++a)
    for (int32_t b = 0; b <= a; ++b) {
      const double* ca = orbitals + int64_t{mixed[a]} * nf;
      const double* cb = orbitals + int64_t{mixed[b]} * nf;
      double s = 0.0;
      for (int32_t f = 0; f < nf; ++f) s += ca[f] * cb[f];
      gram[int64_t{a} * (a + 1) / 2 + b] = s;
    }
  // Right-hand side (j, b): c_a . R_j c_b over a; its solution column b of T_j.
  std::vector<double> rhs(static_cast<size_t>(g) * m * m);
  for (int32_t j = 0; j < g; ++j)
    for (int32_t b = 0; b < m; ++b) {
      apply_map(image.data(), maps[j], orbitals + int64_t{mixed[b]} * nf, nf);
      for (int32_t a = 0; a < m; ++a) {
        const double* ca = orbitals + int64_t{mixed[a]} * nf;
        double s = 0.0;
        for (int32_t f = 0; f < nf; ++f) s += ca[f] * image[f];
        rhs[(int64_t{j} * m + b) * m + a] = s;
      }
    }
  la_ldlt_factor(gram.data(), m);
  la_ldlt_solve(gram.data(), T.data(), rhs.data(), m, g * m);
  for (double x : T)
    if (!std::isfinite(x)) return first_bad;  // dependent orbitals
  // T_j[a][b] at T[(j m + b) m + a].
  auto t = [&](int32_t j, int32_t a, int32_t b) { return T[(int64_t{j} * m + b) * m + a]; };
  // The sets: orbitals joined when some generator carries one into the
  // other (components of the coupling graph).
  std::vector<int32_t> set(m, -1);
  int32_t sets = 0;
  for (int32_t a = 0; a < m; ++a) {
    if (set[a] >= 0) continue;
    set[a] = sets;
    std::vector<int32_t> stack = {a};
    while (!stack.empty()) {
      const int32_t u = stack.back();
      stack.pop_back();
      for (int32_t v = 0; v < m; ++v) {
        if (set[v] >= 0) continue;
        bool joined = false;
        for (int32_t j = 0; j < g && !joined; ++j)
          joined = std::fabs(t(j, u, v)) > tolerance || std::fabs(t(j, v, u)) > tolerance;
        if (joined) {
          set[v] = sets;
          stack.push_back(v);
        }
      }
    }
    ++sets;
  }
  // Within each set: the common eigenvectors of the generators, those of
  // sum_j 2^j T_j (whose eigenvalues, sums of +-2^j, tell the irreps
  // apart), each a component of one irrep.
  std::vector<double> adapted(orbitals, orbitals + int64_t{count} * nf);
  for (int32_t s = 0; s < sets; ++s) {
    std::vector<int32_t> members;
    for (int32_t a = 0; a < m; ++a)
      if (set[a] == s) members.push_back(a);
    const int32_t d = static_cast<int32_t>(members.size());
    std::vector<double> A(static_cast<size_t>(d) * (d + 1) / 2), U(static_cast<size_t>(d) * d), w(d);
    for (int32_t p = 0; p < d; ++p)
      for (int32_t q = 0; q <= p; ++q) {
        double x = 0.0;
        for (int32_t j = 0; j < g; ++j)
          x += std::ldexp(0.5 * (t(j, members[p], members[q]) + t(j, members[q], members[p])), j);
        A[int64_t{p} * (p + 1) / 2 + q] = x;
      }
    la_eigen_symmetric(A.data(), U.data(), w.data(), d);
    // The eigenvalues, (2^g - 1) - 2 irrep, ascend: the last eigenvector
    // comes first, so that the irreps ascend.
    for (int32_t q = 0; q < d; ++q) {
      const double* u_row = U.data() + int64_t{d - 1 - q} * d;
      double* out = adapted.data() + int64_t{mixed[members[q]]} * nf;
      std::fill(out, out + nf, 0.0);
      for (int32_t p = 0; p < d; ++p) {
        const double u = u_row[p];
        const double* c = orbitals + int64_t{mixed[members[p]]} * nf;
        for (int32_t f = 0; f < nf; ++f) out[f] += u * c[f];
      }
      // The sign: the first coefficient of the largest size (within
      // rounding, so that equal partners do not decide by it) positive.
      double largest = 0.0;
      for (int32_t f = 0; f < nf; ++f) largest = std::max(largest, std::fabs(out[f]));
      int32_t lead = 0;
      while (lead < nf && std::fabs(out[lead]) < (1.0 - 1e-8) * largest) ++lead;
      const double flip = lead < nf && out[lead] < 0.0 ? -1.0 : 1.0;
      if (flip < 0.0)
        for (int32_t f = 0; f < nf; ++f) out[f] = -out[f];
      if (rotation != nullptr) {
        double* row = rotation + int64_t{mixed[members[q]]} * count;
        row[mixed[members[q]]] = 0.0;
        for (int32_t p = 0; p < d; ++p) row[mixed[members[p]]] = flip * u_row[p];
      }
    }
  }
  if (mol_orbital_irreps(irreps, sym, mol, basis, adapted.data(), count, tolerance) >= 0) {
    // A set that no rotation within it makes pure: everything stays.
    if (rotation != nullptr) {
      std::fill(rotation, rotation + int64_t{count} * count, 0.0);
      for (int32_t k = 0; k < count; ++k) rotation[int64_t{k} * count + k] = 1.0;
    }
    mol_orbital_irreps(irreps, sym, mol, basis, orbitals, count, tolerance);
    return first_bad;
  }
  std::copy(adapted.begin(), adapted.end(), orbitals);
  return -1;
}

void mol_project_orbital_irreps(double* orbitals, const int32_t* irreps, const OrbitalSymmetry& sym,
                                const Molecule* mol, const Basis* basis, int32_t count) {
  const int32_t nf = basis->nfunc;
  const std::vector<FunctionMap> maps = generator_maps(sym, mol, basis);
  if (maps.empty()) return;
  std::vector<double> image(nf);
  for (int32_t k = 0; k < count; ++k) {
    double* c = orbitals + int64_t{k} * nf;
    // One generator after the other: c = (c + chi R c) / 2 projects onto
    // its character, and the projectors of the generators commute.
    for (int32_t j = 0; j < sym.generators; ++j) {
      apply_map(image.data(), maps[j], c, nf);
      const double chi = (irreps[k] >> j & 1) != 0 ? -1.0 : 1.0;
      for (int32_t f = 0; f < nf; ++f) c[f] = 0.5 * (c[f] + chi * image[f]);
    }
  }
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
