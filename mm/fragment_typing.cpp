// Fragment library reader and atom typing by fragment matching.
#include "mm/fragment_typing.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mm/mm0_topology.h"
#include "molecule/elements.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

// A result of 0 marks an element without a listed valence. par_classify_bond_orders subtracts the
// number of bonds from this value, so such an atom never has a valence left to place and counts as
// saturated.
int32_t par_atom_valence(int32_t z) {
  switch (z) {
    case 1: case 3: case 9: case 11: case 17: case 35: case 53: return 1;
    case 8: case 16: case 34: return 2;
    case 5: case 7: case 15: case 33: return 3;
    case 6: case 14: case 32: return 4;
    default: return 0;
  }
}

namespace {

// Lengths marked "A" in the library are divided by this, which puts the tables in the unit of the
// coordinates (printed as unit=b), since bonds_from_distances compares the two directly.
constexpr double kAngstrom = 0.529177249;

// Index into a lower triangle stored row by row, diagonal included. The larger number picks the
// row, so both orders of a pair reach one slot: elements 1 and 6 give 6*7/2 + 1 = 22. Both numbers
// must have passed valid_element, as nothing is checked here.
int64_t pair_index(int32_t z1, int32_t z2) {
  if (z1 < z2) std::swap(z1, z2);
  return static_cast<int64_t>(z1) * (z1 + 1) / 2 + z2;
}

// Element 0 is accepted, so a dummy atom may stand in a library line; the tables have
// kFragElements rows for that reason.
bool valid_element(int32_t z) { return z >= 0 && z < kFragElements; }

// Reads one item at the current position; restores the position when the
// format does not give at least `need` conversions.
template <class... Args>
int scan_or_restore(std::FILE* f, int need, const char* format, Args... args) {
  // The position is taken before the attempt because fscanf may consume a letter or a number
  // before it fails. Arguments converted before the failure keep their new values, so a caller may
  // trust them just when enough conversions came back.
  long at = std::ftell(f);
  int got = std::fscanf(f, format, args...);
  if (got < need) {
    std::fseek(f, at, SEEK_SET);
    // End of file comes back from fscanf as a negative number and is reported as 0, like a line
    // that does not fit.
    return got < 0 ? 0 : got;
  }
  return got;
}

// One fragment after its "@" line; false after printing the fault.
bool read_fragment(std::FILE* f, MmFragEntry* e) {
  // The atom count, link capacity and stereo count were set from the fragment's head. The caller
  // has zeroed the whole library, so an atom without a ":" part keeps an empty type name and the
  // value 0 on its links, which later means a bond that is dropped.
  const int32_t n = e->atoms;
  int32_t links = 0;
  for (int32_t a = 0; a < n; ++a) {
    e->first_link[a] = links;
    if (std::fscanf(f, "%d", &e->element[a]) != 1) {
      std::printf("fragment '%s': atom %d of its %d has no element number (the fragment's head gives its atom "
                  "count)\n", e->name, a + 1, n);
      return false;
    }
    int32_t value = 0, listed = 0;
    for (;;) {
      if (std::fscanf(f, "%d", &value) != 1) {
        std::printf("fragment '%s': the neighbour list of atom %d does not end (a list ends with 0, or with -k for "
                    "k further bonds outside the fragment)\n", e->name, a + 1);
        return false;
      }
      // The number that ends the list is 0 or negative and still holds information, so it stays in
      // `value` for the degree bounds below.
      if (value < 1) break;
      if (value > n) {
        std::printf("%s: neighbour %d of atom %d is not an atom of the fragment (1..%d)\n", e->name, value, a + 1,
                    n);
        return false;
      }
      if (links >= e->link_capacity) {
        std::printf("fragment '%s': atom %d lists more neighbours than the fragment holds links (%d)\n", e->name,
                    a + 1, e->link_capacity);
        return false;
      }
      // The file counts atoms from 1, the stored links from 0.
      e->link[links++] = value - 1;
      ++listed;
    }
    if (value == 0) {
      e->degree[a][0] = e->degree[a][1] = listed;
    } else {
      // Since `value` is negative, subtracting it adds the outside bonds: the list "2 3 -2" has
      // two listed neighbours and gives the degree 4. An optional "_" number resets the lower
      // bound with the same sign rule, so "_-1" after that list accepts 3 to 4 and "_0" accepts 2
      // to 4.
      e->degree[a][1] = listed - value;
      e->degree[a][0] = listed - value;
      int32_t k = 0;
      if (scan_or_restore(f, 1, " _%d", &k) == 1) e->degree[a][0] = listed - k;
    }
    char mark[2];
    // A "*" makes a context atom: it must be present for a match but is not claimed by it. The
    // order of the optional parts is fixed: "_" first, then "*", then ":".
    e->claims[a] = scan_or_restore(f, 1, " %1[*]", mark) == 1 ? 0 : 1;
    if (scan_or_restore(f, 1, " %1[:]", mark) == 1) {
      char name[64];
      if (std::fscanf(f, " %63s", name) != 1) {
        std::printf("%s: a\n", e->name);
        return false;
      }
      // The read above is bounded by the local buffer, which is larger than the field, so the
      // length has to be checked before the copy.
      if (std::strlen(name) >= sizeof e->type_name[a]) {
        std::printf("%s: the type name '%s' has 32 characters or more\n", e->name, name);
        return false;
      }
      std::strcpy(e->type_name[a], name);
      // One value follows per link of this atom, in the order in which its neighbours were listed.
      // The two directions of a bond therefore get their values from the two atoms' own lines.
      for (int32_t l = e->first_link[a]; l < links; ++l)
        if (std::fscanf(f, "%d", &e->link_value[l]) != 1) {
          std::printf("%s: b\n", e->name);
          return false;
        }
    }
  }
  // The entry after the last atom closes its link range; loops over first_link[a] to first_link[a
  // + 1] depend on it.
  e->first_link[n] = links;
  for (int32_t s = 0; s < e->stereo_count; ++s) {
    int32_t v[5];
    if (std::fscanf(f, "%d%d%d%d%d", &v[0], &v[1], &v[2], &v[3], &v[4]) != 5) {
      std::printf("%s: +\n", e->name);
      return false;
    }
    for (int32_t k = 1; k < 5; ++k)
      if (v[k] < 1 || v[k] > n) {
        std::printf("%s: stereo atom %d is not an atom of the fragment (1..%d)\n", e->name, v[k], n);
        return false;
      }
    // The file gives the sign value first and then four atoms counted from 1. Stored are the four
    // atoms from 0, with the sign value last, as stereo_violated reads them.
    for (int32_t k = 0; k < 4; ++k) e->stereo[s][k] = v[k + 1] - 1;
    e->stereo[s][4] = v[0];
  }
  return true;
}

// A fragment of the conjugated kind: four context atoms linked 1-2, 2-3, 3-4
// and no other way.
bool conjugated_chain(const MmFragEntry& e) {
  // The naming step looks up the bonds 1-2, 2-3 and 3-4 of a match without testing that they
  // exist. This check, together with the bond test of the matching, is what guarantees them.
  if (e.atoms != 4) return false;
  const int32_t expect[4][2] = {{1, -1}, {0, 2}, {1, 3}, {2, -1}};
  for (int32_t a = 0; a < 4; ++a) {
    if (e.claims[a]) return false;
    std::vector<int32_t> got(e.link + e.first_link[a], e.link + e.first_link[a + 1]), want;
    for (int32_t b : expect[a])
      if (b >= 0) want.push_back(b);
    // Neighbours may be listed in either order, so they are sorted before the comparison. A link
    // listed from one end alone or listed twice fails.
    std::sort(got.begin(), got.end());
    if (got != want) return false;
  }
  return true;
}

// A fragment of a fused kind: two context atoms linked to each other.
bool context_pair(const MmFragEntry& e) {
  if (e.atoms != 2 || e.claims[0] || e.claims[1]) return false;
  // The offsets 1 and 2 say that each atom has exactly one link, and the link entries say that it
  // leads to the other atom.
  return e.first_link[1] == 1 && e.link[0] == 1 && e.first_link[2] == 2 && e.link[1] == 0;
}

// ---------------------------------------------------------------- bond orders


// Placement of multiple bonds: extra order (0..2) per undirected bond so
// that every unsaturated atom of the component takes its missing valence.
// Depth-first, always at the atom with the fewest open bonds; a search
// stops unsolved after kStepLimit steps (a conjugated system that large
// keeps the values the fragments gave).
struct OrderPlacement {
  static constexpr int64_t kStepLimit = 200000;
  const std::vector<int32_t>* offsets;
  const std::vector<int32_t>* partners;
  const std::vector<int32_t>* edge;  // undirected bond of each directed entry
  std::vector<int32_t> component;    // atoms
  std::vector<int32_t> missing;      // per atom, still to place
  std::vector<int8_t> extra;         // per undirected bond
  int64_t steps = 0;

  // Upper bound on the order that atom a can still receive. A neighbour offers no more than it
  // misses itself, and a bond no more than is left up to two extra orders (a triple bond). An atom
  // that misses 2 beside a single open neighbour missing 1 gets the bound 1 and cannot be
  // satisfied.
  int32_t open_capacity(int32_t a) const {
    int32_t c = 0;
    for (int32_t e = (*offsets)[a]; e < (*offsets)[a + 1]; ++e) {
      const int32_t b = (*partners)[e];
      if (missing[b] > 0) c += std::min(missing[b], 2 - extra[(*edge)[e]]);
    }
    return c;
  }
  // Returns true with `missing` at zero over the component and the placement left in `extra`. On
  // failure both are restored, but `steps` is not: a false result with steps above the limit means
  // undecided, not impossible. The caller must reset `steps` before a new search.
  bool solve() {
    if (++steps > kStepLimit) return false;
    int32_t best = -1, best_capacity = 0;
    for (int32_t a : component) {
      if (missing[a] <= 0) continue;
      const int32_t c = open_capacity(a);
      // An atom whose open bonds cannot cover what it misses rules out the whole branch, whatever
      // is placed elsewhere.
      if (c < missing[a]) return false;
      if (best < 0 || c < best_capacity) {
        best = a;
        best_capacity = c;
      }
    }
    if (best < 0) return true;
    // The chosen atom must be served by one of its own bonds, so trying those covers all
    // solutions. In a chain of four atoms missing 1 each, an end atom has the bound 1 and an inner
    // one 2; the end is taken first, its bond is forced, and the other end's bond follows.
    for (int32_t e = (*offsets)[best]; e < (*offsets)[best + 1]; ++e) {
      const int32_t b = (*partners)[e], u = (*edge)[e];
      if (missing[b] <= 0 || extra[u] >= 2) continue;
      ++extra[u];
      --missing[best];
      --missing[b];
      if (solve()) return true;
      --extra[u];
      ++missing[best];
      ++missing[b];
    }
    return false;
  }
};

// ---------------------------------------------------------------- typing

struct Connectivity {
  // Bonds in compressed rows: the partners of atom a stand at offsets[a] up to offsets[a + 1],
  // with `values` parallel to `partners`. An index into these arrays names a bond in one
  // direction, so a property of the bond itself has to be written at two entries.
  std::vector<int32_t> offsets, partners, values, degrees;
};

// Compares every ordered pair of atoms with the library's length limit, so a bond enters the rows
// of both its atoms and the partners of a row come out ascending. The cost grows with the square
// of the atom count.
void bonds_from_distances(Connectivity* c, const Molecule* m, const MmFrag* lib) {
  const int32_t n = m->natom;
  c->offsets.assign(n + 1, 0);
  c->degrees.assign(n, 0);
  auto bonded = [&](int32_t j, int32_t k) {
    double d = par_bond_length(lib, std::abs(m->atomic_number[j]), std::abs(m->atomic_number[k]));
    // A limit of zero means that the library has neither a length nor two radii for the pair, or
    // that an element lies outside the table; such atoms are never bonded, however close.
    if (d <= 0.0) return false;
    double r2 = 0;
    for (int x = 0; x < 3; ++x) {
      double t = m->xyz[3 * j + x] - m->xyz[3 * k + x];
      r2 += t * t;
    }
    return r2 <= d * d;
  };
  for (int32_t j = 0; j < n; ++j) {
    c->offsets[j] = static_cast<int32_t>(c->partners.size());
    for (int32_t k = 0; k < n; ++k)
      if (k != j && bonded(j, k)) c->partners.push_back(k);
    c->degrees[j] = static_cast<int32_t>(c->partners.size()) - c->offsets[j];
  }
  c->offsets[n] = static_cast<int32_t>(c->partners.size());
  // Distances say nothing about bond values, so 1 is a placeholder; the typing builds its own
  // values from the fragments.
  c->values.assign(c->partners.size(), 1);
}

// Builds the same rows from the molecule's own bond table. The return value of the first call
// sizes the arrays that the second call fills.
void bonds_from_table(Connectivity* c, const Molecule* m) {
  const int32_t n = m->natom, k = m->conn_length;
  int32_t total = mm0_build_bond_csr(nullptr, nullptr, nullptr, nullptr, m->conn_index, m->conn_value, k, n);
  c->offsets.assign(n + 1, 0);
  c->degrees.assign(n, 0);
  c->partners.assign(total, 0);
  c->values.assign(total, 0);
  mm0_build_bond_csr(c->partners.data(), c->values.data(), c->offsets.data(), c->degrees.data(), m->conn_index,
                     m->conn_value, k, n);
}

bool is_bond(const Connectivity& c, int32_t a, int32_t b) {
  for (int32_t e = c.offsets[a]; e < c.offsets[a + 1]; ++e)
    if (c.partners[e] == b) return true;
  return false;
}

// Breadth-first order of the fragment atoms from atom 0 along the links with
// the order position each was reached from; false when not all are reached.
bool fragment_bfs_order(const MmFragEntry& f, int32_t* order, int32_t* parent) {
  // `parent` holds positions in `order`, not atom numbers. For an atom 0 linked to 2 and 1 in that
  // order, `order` is 0, 2, 1 and `parent` is -1, 0, 0. A parent stands before its children, so
  // the search has always mapped it already.
  bool seen[kFragMaxAtoms] = {};
  int32_t count = 1;
  order[0] = 0;
  parent[0] = -1;
  seen[0] = true;
  for (int32_t head = 0; head < count; ++head) {
    int32_t a = order[head];
    for (int32_t l = f.first_link[a]; l < f.first_link[a + 1]; ++l) {
      int32_t b = f.link[l];
      if (seen[b]) continue;
      seen[b] = true;
      order[count] = b;
      parent[count++] = head;
    }
  }
  return count == f.atoms;
}

// Backtracking search for the places where one fragment fits the molecule. The molecule, the rows
// and the result vector are borrowed and must outlive the search. Matches are appended flat,
// f->atoms molecule atoms per match, indexed by fragment atom and not by search order.
struct Enumeration {
  const MmFragEntry* f;
  const Molecule* m;
  const Connectivity* c;
  int32_t order[kFragMaxAtoms], parent[kFragMaxAtoms];
  int32_t map[kFragMaxAtoms];  // molecule atom of each fragment atom
  std::vector<char> used;
  std::vector<int32_t>* matches;

  // Cheap tests made before an atom is placed: not used yet, same element (the sign of the
  // molecule's atomic number is ignored), and a number of bonds within the fragment atom's bounds.
  bool candidate(int32_t depth, int32_t atom) const {
    int32_t a = order[depth];
    if (used[atom]) return false;
    if (std::abs(m->atomic_number[atom]) != f->element[a]) return false;
    int32_t deg = c->degrees[atom];
    return deg >= f->degree[a][0] && deg <= f->degree[a][1];
  }
  // The search follows just the link by which an atom was first reached. Links that close a ring
  // are tested here, once all atoms are placed. Further bonds between matched atoms do not rule a
  // match out.
  void complete() {
    for (int32_t a = 0; a < f->atoms; ++a)
      for (int32_t l = f->first_link[a]; l < f->first_link[a + 1]; ++l)
        if (!is_bond(*c, map[a], map[f->link[l]])) return;
    // A symmetric fragment yields one row per way of mapping it: a centre with three equal
    // neighbours matches the same four atoms in 3*2*1 = 6 rows.
    matches->insert(matches->end(), map, map + f->atoms);
  }
  void search(int32_t depth) {
    if (depth == f->atoms) {
      complete();
      return;
    }
    auto take = [&](int32_t atom) {
      if (!candidate(depth, atom)) return;
      used[atom] = 1;
      map[order[depth]] = atom;
      search(depth + 1);
      used[atom] = 0;
    };
    if (depth == 0) {
      for (int32_t atom = 0; atom < m->natom; ++atom) take(atom);
    } else {
      // After the first atom, candidates come from the bond row of the mapped parent instead of
      // the whole molecule, which keeps the search local.
      int32_t from = map[order[parent[depth]]];
      for (int32_t e = c->offsets[from]; e < c->offsets[from + 1]; ++e) take(c->partners[e]);
    }
  }
};

bool stereo_violated(const MmFragEntry& f, const int32_t* row, const double* xyz) {
  for (int32_t s = 0; s < f.stereo_count; ++s) {
    const int32_t* k = f.stereo[s];
    const double *a = xyz + 3 * row[k[0]], *b = xyz + 3 * row[k[1]], *c = xyz + 3 * row[k[2]],
                 *d = xyz + 3 * row[k[3]];
    int32_t v = k[4];
    double value = std::abs(v) == 1 ? par_signed_volume(a, b, c, d) : par_dihedral_product(a, b, c, d);
    // The sign value fixes the sign the geometry must have: with -1 a positive volume is a
    // violation. A product of exactly zero, as for four atoms in a plane under a volume test,
    // passes.
    if (value * v < 0) return true;
  }
  return false;
}

void print_atom_line(const char* prefix, const Molecule* m, int32_t i) {
  std::printf("%s%3d %12.8lf %12.8lf %12.8lf", prefix, m->atomic_number[i], m->xyz[3 * i], m->xyz[3 * i + 1],
              m->xyz[3 * i + 2]);
}

// Writes the molecule as an input group in two parts, typed atoms first and the untyped ones after
// the "/" line. The atoms therefore do not keep their numbers from the molecule.
void print_untyped_atoms(const Molecule* m, const std::vector<int32_t>& owner) {
  std::printf("0>$molecule unit=b cart\n");
  for (int32_t pass = 0; pass < 2; ++pass) {
    if (pass == 1) std::printf("0>/\n");
    for (int32_t i = 0; i < m->natom; ++i)
      if ((owner[i] < 0) == (pass == 1)) {
        print_atom_line("0>", m, i);
        std::printf("\n");
      }
  }
  std::printf("0>$end\n");
}

// "1", "1 or 2", "1 to 4", "0, 2 to 4" for a sorted list of degrees.
std::string degree_list(const std::vector<int32_t>& d) {
  std::vector<std::string> parts;
  for (size_t k = 0; k < d.size();) {
    size_t e = k;
    while (e + 1 < d.size() && d[e + 1] == d[e] + 1) ++e;
    if (e == k) parts.push_back(std::to_string(d[k]));
    else if (e == k + 1) parts.push_back(std::to_string(d[k]) + " or " + std::to_string(d[e]));
    else parts.push_back(std::to_string(d[k]) + " to " + std::to_string(d[e]));
    k = e + 1;
  }
  std::string text;
  // The last part is joined by "or", the earlier ones by commas: 0, 2, 3, 4 gives "0 or 2 to 4",
  // and 0, 2, 4, 5, 6 gives "0, 2 or 4 to 6".
  for (size_t k = 0; k < parts.size(); ++k) text += (k == 0 ? "" : k + 1 == parts.size() ? " or " : ", ") + parts[k];
  return text;
}

// An element for messages: its symbol, or its atomic number where it has
// none (a dummy atom).
std::string element_label(int32_t z) {
  const char* symbol = mol_element_symbol(z);
  if (!symbol || !*symbol || symbol[0] == '?') return "atomic number " + std::to_string(z);
  return symbol;
}

// Context atoms do not count, since a fragment that merely needs an element nearby gives it no
// type.
bool library_types_element(const MmFrag* lib, int32_t z) {
  for (int32_t fi = 0; fi < lib->count; ++fi)
    for (int32_t a = 0; a < lib->entries[fi].atoms; ++a)
      if (lib->entries[fi].claims[a] && lib->entries[fi].element[a] == z) return true;
  return false;
}

// The sentence on the first untyped atom (see par_assign_atom_types).
std::string describe_untyped(const Molecule* m, const Connectivity& c, const std::vector<int32_t>& owner,
                             const MmFrag* lib) {
  // Names the first untyped atom, counted from 1, with its bonded neighbours, and tells an element
  // the library never types from an environment it does not match. The total is added when more
  // than one atom is untyped; the text is empty when there is none.
  int32_t first = -1, count = 0;
  for (int32_t i = 0; i < m->natom; ++i)
    if (owner[i] < 0 && count++ == 0) first = i;
  if (first < 0) return "";
  const int32_t z = std::abs(m->atomic_number[first]);
  std::string text = "atom " + std::to_string(first + 1) + " (" + element_label(z) + ") with ";
  const int32_t degree = c.degrees[first];
  if (degree == 0) {
    text += "no bonded neighbours";
  } else {
    text += std::to_string(degree) + (degree == 1 ? " bonded neighbour (" : " bonded neighbours (");
    for (int32_t e = c.offsets[first]; e < c.offsets[first + 1]; ++e)
      text += (e == c.offsets[first] ? "" : ", ") + element_label(std::abs(m->atomic_number[c.partners[e]])) + " " +
              std::to_string(c.partners[e] + 1);
    text += ")";
  }
  text += library_types_element(lib, z) ? " matches no fragment of the set's typing"
                                         : " is of an element that the set's typing does not type";
  text += ", which types " + par_describe_typed_elements(lib);
  if (count > 1) text += "; " + std::to_string(count) + " atoms are untyped";
  return text;
}

// The type name of atom a, cut at "#".
std::string type_of(const std::vector<char>& names, int32_t width, int32_t a) {
  // A name field may fill its width without a terminator, so its length is bounded. The part from
  // "#" on is the match number that modes above 3 append; without a "#" the whole name is
  // returned.
  const char* at = &names[static_cast<size_t>(a) * width];
  std::string t(at, strnlen(at, width));
  return t.substr(0, t.find('#'));
}

// The environment of the conjugated single bond i-j: the types of the atoms
// each end may be multiply bonded to, as "O1=C3-C3=O1" (type names cut at
// "#"; of the two directions the one that sorts first).
std::string conjugated_environment(const Connectivity& c, const std::vector<int8_t>& order_kind,
                                   const std::vector<char>& names, int32_t width, int32_t i, int32_t j) {
  auto name = [&](int32_t a) { return type_of(names, width, a); };
  auto half = [&](int32_t a, int32_t b) {
    std::vector<std::string> ends;
    // Just entries of kind 2 count, so neighbours joined by plain single bonds stay out of the
    // text. An end with several such neighbours lists them sorted and joined by commas, which
    // makes the text independent of the atom numbering.
    for (int32_t e = c.offsets[a]; e < c.offsets[a + 1]; ++e)
      if (c.partners[e] != b && order_kind[e] == 2) ends.push_back(name(c.partners[e]));
    std::sort(ends.begin(), ends.end());
    std::string text;
    for (const std::string& t : ends) text += (text.empty() ? "" : ",") + t;
    return text;
  };
  const std::string forward = half(i, j) + "=" + name(i) + "-" + name(j) + "=" + half(j, i);
  const std::string backward = half(j, i) + "=" + name(j) + "-" + name(i) + "=" + half(i, j);
  return std::min(forward, backward);
}

// Ring sizes of a bond i-j over the bonds the fragments leave (kept):
// 10 a + b for the two smallest rings of at most six atoms through it (a <=
// b), 0 when fewer than two such rings hold it. A ring through i-j is a
// simple path from j back to i of 2 to 5 further bonds.
int32_t fusion_kind(const Connectivity& c, const std::vector<int32_t>& kept, int32_t i, int32_t j) {
  // Seven is larger than any ring the walk accepts and stands for "none yet". Example: the shared
  // bond of naphthalene lies in two six-rings and gives 66, that of indole gives 56, and an outer
  // bond of naphthalene has one ring within the limit and gives 0.
  int32_t smallest[2] = {7, 7};
  int32_t found = 0;
  std::vector<int32_t> path{j};
  auto walk = [&](auto&& self, int32_t a) -> void {
    for (int32_t e = c.offsets[a]; e < c.offsets[a + 1]; ++e) {
      const int32_t b = c.partners[e];
      if (kept[e] == 0) continue;
      if (b == i) {
        if (path.size() < 2) continue;  // the bond j-i itself
        // The path holds the ring atoms from j on without i, hence the one added. With at most
        // five atoms on the path no ring exceeds six.
        const int32_t size = static_cast<int32_t>(path.size()) + 1;
        ++found;
        if (size < smallest[0]) {
          smallest[1] = smallest[0];
          smallest[0] = size;
        } else if (size < smallest[1]) {
          // Also reached by a second ring as large as the smallest, which is how 66 comes about.
          smallest[1] = size;
        }
        continue;
      }
      if (path.size() >= 5 || std::find(path.begin(), path.end(), b) != path.end()) continue;
      path.push_back(b);
      self(self, b);
      path.pop_back();
    }
  };
  walk(walk, j);
  return found >= 2 ? 10 * smallest[0] + smallest[1] : 0;
}

const char* ring_word(int32_t size) {
  static const char* const words[] = {"three", "four", "five", "six"};
  return size >= 3 && size <= 6 ? words[size - 3] : "larger";
}

}  // namespace

// Accepts exactly the numbers whose two digits lie in 3 to 6 with the smaller first, the form
// fusion_kind returns: 56 is a fused kind, 65 and 37 are not.
bool par_fused_kind(int32_t kind) {
  const int32_t a = kind / 10, b = kind % 10;
  return kind >= 33 && kind <= 66 && a >= 3 && a <= b && b <= 6;
}

// Sets 2 for a bond that is multiple in some placement of the missing valences, 1 for one that is
// single in all of them, and 0 where an end is saturated or the component has no placement.
// Returns the number of bonds of kind 1, counted once per bond. The rows must hold each bond from
// both atoms.
int32_t par_classify_bond_orders(int8_t* kinds, const int32_t* partners_in, const int32_t* offsets_in,
                                 const int32_t* atomic_numbers, int32_t n) {
  const int32_t entries = offsets_in[n];
  std::fill(kinds, kinds + entries, int8_t{0});
  std::vector<int32_t> missing(n, 0);
  // A carbon with three bonds misses 1, an oxygen with one bond misses 1, a nitrogen with four
  // bonds gets -1 and drops out of the subgraph.
  for (int32_t a = 0; a < n; ++a)
    missing[a] = par_atom_valence(std::abs(atomic_numbers[a])) - (offsets_in[a + 1] - offsets_in[a]);
  // The subgraph of the unsaturated atoms (hypervalent atoms, missing < 0,
  // count as saturated), with one number per undirected bond.
  std::vector<int32_t> offsets(n + 1, 0), partners, edge, ends;
  std::vector<int32_t> entry_of;  // directed entry of the input per subgraph entry
  for (int32_t a = 0; a < n; ++a) {
    offsets[a] = static_cast<int32_t>(partners.size());
    if (missing[a] > 0)
      for (int32_t e = offsets_in[a]; e < offsets_in[a + 1]; ++e) {
        const int32_t b = partners_in[e];
        if (b < 0 || b >= n || b == a || missing[b] <= 0) continue;
        partners.push_back(b);
        entry_of.push_back(e);
        edge.push_back(-1);
      }
  }
  offsets[n] = static_cast<int32_t>(partners.size());
  int32_t bonds = 0;
  for (int32_t a = 0; a < n; ++a)
    for (int32_t e = offsets[a]; e < offsets[a + 1]; ++e) {
      const int32_t b = partners[e];
      // Bonds are numbered from their lower atom, and the reverse entry gets the same number.
      // Testing that the reverse entry is still unnumbered keeps a bond listed twice apart as two
      // bonds. A reverse entry without its partner would stay at -1, which is no valid index
      // further on.
      if (b < a) continue;
      edge[e] = bonds;
      for (int32_t f = offsets[b]; f < offsets[b + 1]; ++f)
        if (partners[f] == a && edge[f] < 0) {
          edge[f] = bonds;
          break;
        }
      ends.push_back(e);
      ++bonds;
    }
  // Components of the subgraph, each placed on its own.
  std::vector<int32_t> component_of(n, -1);
  int32_t conjugated = 0;
  for (int32_t start = 0; start < n; ++start) {
    if (missing[start] <= 0 || component_of[start] >= 0) continue;
    OrderPlacement p{&offsets, &partners, &edge, {start}, {}, std::vector<int8_t>(bonds, 0)};
    component_of[start] = start;
    // The component grows while it is walked, so this loop is a breadth-first search without a
    // separate queue.
    for (size_t k = 0; k < p.component.size(); ++k)
      for (int32_t e = offsets[p.component[k]]; e < offsets[p.component[k] + 1]; ++e)
        if (component_of[partners[e]] < 0) {
          component_of[partners[e]] = start;
          p.component.push_back(partners[e]);
        }
    std::vector<int32_t> local_bonds;
    for (int32_t a : p.component)
      for (int32_t e = offsets[a]; e < offsets[a + 1]; ++e)
        if (partners[e] > a) local_bonds.push_back(edge[e]);
    p.missing = missing;
    // Taken when the valences cannot be met, such as three atoms in a chain missing 1 each, and
    // also when the step limit is hit. The kinds of these bonds remain 0, so neither the
    // conjugated nor the fused rules touch them.
    if (!p.solve()) continue;  // no placement meets the valences: leave the component
    std::vector<char> multiple(bonds, 0);
    // Marks add up over the placements found. One placement often settles several bonds, which
    // spares their own searches in the loop below.
    auto note = [&] {
      for (int32_t u : local_bonds)
        if (p.extra[u] > 0) multiple[u] = 1;
    };
    note();
    // A bond single in the first placement is conjugated single when no
    // placement with it multiple exists.
    for (int32_t u : local_bonds) {
      if (multiple[u]) continue;
      const int32_t e = ends[u], a = partners[e];
      int32_t from = 0;
      while (offsets[from + 1] <= e) ++from;
      p.missing = missing;
      std::fill(p.extra.begin(), p.extra.end(), int8_t{0});
      p.steps = 0;
      // Forces one extra order on this bond and solves for the rest. In butadiene the middle bond
      // leaves both end carbons without an open partner, so it is conjugated single. In benzene
      // the forced bond leads to the other alternating placement, and no bond stays single.
      p.extra[u] = 1;
      --p.missing[from];
      --p.missing[a];
      if (p.missing[from] >= 0 && p.missing[a] >= 0 && p.solve()) note();
      else if (p.steps > OrderPlacement::kStepLimit) multiple[u] = 1;  // undecided: not taken as single
    }
    for (int32_t a : p.component)
      for (int32_t e = offsets[a]; e < offsets[a + 1]; ++e) {
        const int32_t u = edge[e];
        kinds[entry_of[e]] = multiple[u] ? 2 : 1;
        if (!multiple[u] && partners[e] > a) ++conjugated;
      }
  }
  return conjugated;
}

// Joins the degree bounds of the claiming atoms over all fragments, by element, into a text such
// as "H with 1 neighbour; C with 3 or 4 neighbours". Degrees above kMaxDegree are left out, and a
// library without claiming atoms gives "nothing".
std::string par_describe_typed_elements(const MmFrag* lib) {
  constexpr int32_t kMaxDegree = 12;
  std::vector<std::vector<bool>> accepted(kFragElements, std::vector<bool>(kMaxDegree + 1, false));
  for (int32_t fi = 0; fi < lib->count; ++fi) {
    const MmFragEntry& f = lib->entries[fi];
    for (int32_t a = 0; a < f.atoms; ++a) {
      if (!f.claims[a] || !valid_element(f.element[a])) continue;
      for (int32_t d = std::max(f.degree[a][0], 0); d <= std::min(f.degree[a][1], kMaxDegree); ++d)
        accepted[f.element[a]][d] = true;
    }
  }
  std::string text;
  for (int32_t z = 0; z < kFragElements; ++z) {
    std::vector<int32_t> degrees;
    for (int32_t d = 0; d <= kMaxDegree; ++d)
      if (accepted[z][d]) degrees.push_back(d);
    if (degrees.empty()) continue;
    const bool one = degrees.size() == 1 && degrees[0] == 1;
    text += (text.empty() ? "" : "; ") + element_label(z) + " with " + degree_list(degrees) +
            (one ? " neighbour" : " neighbours");
  }
  return text.empty() ? "nothing" : text;
}

// The limit up to which two elements count as bonded, in either order; 0 stands for a pair that
// never bonds.
double par_bond_length(const MmFrag* lib, int32_t z1, int32_t z2) {
  if (!valid_element(z1) || !valid_element(z2)) return 0.0;
  return lib->bondlength[pair_index(z1, z2)];
}

// Triple product of the edges from a to b, c and d, six times the signed volume of the
// tetrahedron. With a at the origin and b, c, d on the x, y and z axes at distance 1 it is +1;
// exchanging two atoms flips the sign.
double par_signed_volume(const double* a, const double* b, const double* c, const double* d) {
  double u[3], v[3], w[3];
  for (int x = 0; x < 3; ++x) {
    u[x] = b[x] - a[x];
    v[x] = c[x] - a[x];
    w[x] = d[x] - a[x];
  }
  return u[0] * (v[1] * w[2] - v[2] * w[1]) + u[1] * (v[2] * w[0] - v[0] * w[2]) + u[2] * (v[0] * w[1] - v[1] * w[0]);
}

// Scalar product of the normals of the planes a-b-c and b-c-d. It has the sign of the cosine of
// the dihedral angle: positive with a and d on the same side of b-c, negative on opposite sides.
// It is not normalised, so just the sign is meaningful as an angle test.
double par_dihedral_product(const double* a, const double* b, const double* c, const double* d) {
  double ab[3], bc[3], cd[3];
  for (int x = 0; x < 3; ++x) {
    ab[x] = a[x] - b[x];
    bc[x] = b[x] - c[x];
    cd[x] = c[x] - d[x];
  }
  double p[3] = {ab[1] * bc[2] - ab[2] * bc[1], ab[2] * bc[0] - ab[0] * bc[2], ab[0] * bc[1] - ab[1] * bc[0]};
  double q[3] = {bc[1] * cd[2] - bc[2] * cd[1], bc[2] * cd[0] - bc[0] * cd[2], bc[0] * cd[1] - bc[1] * cd[0]};
  return p[0] * q[0] + p[1] * q[1] + p[2] * q[2];
}

// The outcome is told through lib->count: 0 when the file has no such group, -1 when a fault was
// printed, otherwise the number of fragments. Clearing the structure first also gives the defaults
// that read_fragment relies on.
void par_read_fragment_library(std::FILE* f, const char* group, MmFrag* lib) {
  std::memset(lib, 0, sizeof *lib);
  std::rewind(f);
  if (!inp_match_group(f, group, 1)) return;
  for (double& b : lib->bondlength) b = -1.0;
  // Stays -1 through every early return below; the true count is set after the group has been read
  // to its end.
  lib->count = -1;
  int32_t read = 0;
  for (;;) {
    if (inp_match_group(f, "end", 0)) break;
    int32_t z1 = 0, z2 = 0;
    double r = 0;
    char unit[2] = {};
    // The line kinds are tried in turn, and a failed try puts the position back for the next. The
    // unit letter is optional: two conversions mean a length without "A", three a length to be
    // converted.
    int got = scan_or_restore(f, 2, " a %d %lf %1[A]", &z1, &r, unit);
    if (got >= 2) {
      if (!valid_element(z1)) {
        std::printf("fragment library: element %d of an 'a' line is outside 0..102\n", z1);
        return;
      }
      lib->radius[z1] = got == 3 ? r / kAngstrom : r;
      continue;
    }
    unit[0] = '\0';
    got = scan_or_restore(f, 3, " b %d %d %lf %1[A]", &z1, &z2, &r, unit);
    if (got >= 3) {
      if (!valid_element(z1) || !valid_element(z2)) {
        std::printf("fragment library: elements %d, %d of a 'b' line are outside 0..102\n", z1, z2);
        return;
      }
      lib->bondlength[pair_index(z1, z2)] = got == 4 ? r / kAngstrom : r;
      continue;
    }
    int32_t value = 0;
    if (scan_or_restore(f, 1, " o %d", &value) == 1) {
      if (value < 1 || value > 63) {
        std::printf("fragment library: the value %d of the 'o' line (the bond value of a conjugated single bond) "
                    "is outside 1..63\n",
                    value);
        return;
      }
      lib->single_bond_value = value;
      continue;
    }
    if (scan_or_restore(f, 1, " f %d", &value) == 1) {
      if (value < 1 || value > 63) {
        std::printf("fragment library: the value %d of the 'f' line (the bond value of a fused bond) is outside "
                    "1..63\n",
                    value);
        return;
      }
      lib->fused_bond_value = value;
      continue;
    }
    char name[64];
    int32_t kind = 0, n = 0, l = 0, nx = 0;
    if (std::fscanf(f, " @ %63s%d%d%d%d", name, &kind, &n, &l, &nx) != 5) {
      std::printf("fragment library: a line that is no 'a', 'b', 'o' or 'f' line must begin a fragment: "
                  "'@ NAME KIND ATOMS LINKS STEREO'\n");
      return;
    }
    if (std::strlen(name) >= sizeof lib->entries[0].name) {
      std::printf("fragment library: the name '%s' has 32 characters or more\n", name);
      return;
    }
    if (n > kFragMaxAtoms || l > kFragMaxLinks || nx > kFragMaxStereo || n < 1 || l < 0 || nx < 0) {
      std::printf("fragment library: '%s' has %d atoms, %d links and %d stereo entries: at most %d, %d and %d, "
                  "and at least one atom\n", name, n, l, nx, kFragMaxAtoms, kFragMaxLinks, kFragMaxStereo);
      return;
    }
    if (read == kFragMaxFragments) {
      std::printf("fragment library: '%s' is fragment %d; at most %d are allowed\n", name, read + 1,
                  kFragMaxFragments);
      return;
    }
    MmFragEntry* e = &lib->entries[read];
    std::strcpy(e->name, name);
    e->kind = kind;
    e->atoms = n;
    // The head's link number is an upper limit, checked against the array size above; a fragment
    // may list fewer links than it announces.
    e->link_capacity = l;
    e->stereo_count = nx;
    if (!read_fragment(f, e)) return;
    if (kind == kFragConjugatedKind && !conjugated_chain(*e)) {
      std::printf("fragment library: '%s' is of kind %d (a conjugated single bond) and must be a chain 1-2-3-4 of "
                  "four context atoms (*)\n",
                  name, kFragConjugatedKind);
      return;
    }
    if (par_fused_kind(kind) && !context_pair(*e)) {
      std::printf("fragment library: '%s' is of kind %d (a bond shared by a %d-ring and a %d-ring) and must be two "
                  "context atoms (*) linked 1-2\n",
                  name, kind, kind / 10, kind % 10);
      return;
    }
    ++read;
  }
  lib->count = read;
  for (int32_t z1 = 0; z1 < kFragElements; ++z1)
    for (int32_t z2 = 0; z2 <= z1; ++z2) {
      double& b = lib->bondlength[pair_index(z1, z2)];
      // A pair given by its own "b" line keeps that length; the mark -1 was set for all pairs
      // before reading. This runs after the whole group is read, so "a" lines may follow "b" lines
      // and fragments.
      if (b != -1.0) continue;
      double r1 = lib->radius[z1], r2 = lib->radius[z2];
      // The radii are summed with a margin added: 0.6 and 1.4 give 2.0 + 0.84/2.0 = 2.42. If
      // either radius is missing, the pair gets 0 and is never bonded.
      b = (r1 > 0 && r2 > 0) ? r1 + r2 + r1 * r2 / (r1 + r2) : 0.0;
    }
}

// Mode 1 or -1 takes the bonds from the molecule's table, other modes from distances. A positive
// mode writes the typed bonds back, above 2 the type names too, above 3 with match numbers; a
// negative mode compares with the table instead. Returns 0, 1 for untyped atoms, or 2 when the
// comparison finds differences. The three text pointers may be null.
int32_t par_assign_atom_types(Molecule* m, const MmFrag* lib, int32_t mode, int32_t verbose, std::string* why,
                              std::vector<std::string>* unnamed, std::vector<std::string>* unfused) {
  const int32_t n = m->natom, width = m->name_width;
  Connectivity c;
  if (std::abs(mode) == 1) bonds_from_table(&c, m);
  else bonds_from_distances(&c, m, lib);

  // Matching, fragments in library order.
  std::vector<int32_t> owner(n, -1);
  std::vector<std::vector<int32_t>> kept(lib->count > 0 ? lib->count : 0);
  // first_match[fi] is the number of matches kept before fragment fi. The extra last entry holds
  // the total, so a match number can be traced back to its fragment at the end.
  std::vector<int32_t> first_match(kept.size() + 1, 0);
  int32_t total = 0;
  for (int32_t fi = 0; fi < lib->count; ++fi) {
    const MmFragEntry& f = lib->entries[fi];
    first_match[fi] = total;
    std::vector<int32_t> all;
    Enumeration en{&f, m, &c, {}, {}, {}, std::vector<char>(n, 0), &all};
    // A fragment whose atoms cannot all be reached from its first atom is never matched; its entry
    // in first_match is already set, so the numbering holds.
    if (!fragment_bfs_order(f, en.order, en.parent)) continue;
    en.search(0);
    bool claiming = false;
    for (int32_t a = 0; a < f.atoms; ++a) claiming |= f.claims[a] != 0;
    std::string trace;
    const size_t count = all.size() / f.atoms;
    for (size_t k = 0; k < count; ++k) {
      const int32_t* row = &all[k * f.atoms];
      if (stereo_violated(f, row, m->xyz)) continue;
      if (!claiming) {
        // A fragment of context atoms alone takes no ownership, so its matches are all kept,
        // symmetric ones included, and may overlap others.
        kept[fi].insert(kept[fi].end(), row, row + f.atoms);
        continue;
      }
      int32_t first = -2;
      bool none = true, same = true;
      for (int32_t a = 0; a < f.atoms; ++a) {
        if (!f.claims[a]) continue;
        int32_t o = owner[row[a]];
        if (o >= 0) none = false;
        if (first == -2) first = o;
        else if (o != first) same = false;
      }
      // A match is taken when none of its claimed atoms has an owner, so earlier fragments win and
      // the library order decides. In the trace "+" is a match taken, "." one whose claimed atoms
      // belong to a single earlier match, and "?" one that cuts across owners or unowned atoms.
      if (none) {
        int32_t number = total + static_cast<int32_t>(kept[fi].size() / f.atoms);
        for (int32_t a = 0; a < f.atoms; ++a)
          if (f.claims[a]) owner[row[a]] = number;
        kept[fi].insert(kept[fi].end(), row, row + f.atoms);
        trace.push_back('+');
      } else {
        trace.push_back(same && first >= 0 ? '.' : '?');
      }
    }
    const int32_t nk = static_cast<int32_t>(kept[fi].size() / f.atoms);
    if (verbose && !trace.empty()) std::printf("%s\n", trace.c_str());
    if (verbose && nk > 0) std::printf("frag: %s %d\n", f.name, nk);
    total += nk;
  }
  first_match[kept.size()] = total;

  // New names and link values, fragments in library order. Fragments of the
  // conjugated kind need the bond orders, which follow from the bonds that
  // the other fragments leave (value not 0).
  bool orders_asked = lib->single_bond_value > 0 || lib->fused_bond_value > 0;
  for (int32_t fi = 0; fi < lib->count; ++fi)
    orders_asked |= lib->entries[fi].kind == kFragConjugatedKind || par_fused_kind(lib->entries[fi].kind);
  std::vector<char> names(static_cast<size_t>(n) * width, 0);
  std::vector<int32_t> values(c.partners.size(), 0);
  std::vector<int8_t> order_kind;  // per directed entry, see par_classify_bond_orders
  std::vector<char> named(c.partners.size(), 0), fused_named(c.partners.size(), 0);
  std::vector<int32_t> fusion;  // per directed entry: its ring sizes (fusion_kind) between unsaturated atoms
  // Index of the directed bond i to j, or -1 when there is none. The later steps use it to reach
  // the reverse entry of a bond.
  auto entry = [&](int32_t i, int32_t j) {
    for (int32_t e = c.offsets[i]; e < c.offsets[i + 1]; ++e)
      if (c.partners[e] == j) return e;
    return -1;
  };
  // Rebuilds names and values from zero, so it can run twice: first without the conjugated and
  // fused kinds, then with them. Matches are written in library order and a later one overwrites
  // names and values, also on context atoms; this order of writing is separate from who owns an
  // atom.
  auto apply = [&](bool conjugated_fragments) {
    std::fill(names.begin(), names.end(), 0);
    std::fill(values.begin(), values.end(), 0);
    int32_t number = 0;
    for (int32_t fi = 0; fi < lib->count; ++fi) {
      const MmFragEntry& f = lib->entries[fi];
      const bool conjugated = f.kind == kFragConjugatedKind, fused = par_fused_kind(f.kind);
      const size_t count = kept[fi].size() / f.atoms;
      for (size_t k = 0; k < count; ++k) {
        // Counted before any match is skipped, so a match has the same number in both runs.
        ++number;
        const int32_t* row = &kept[fi][k * f.atoms];
        if (conjugated) {
          if (!conjugated_fragments) continue;
          const int32_t e01 = entry(row[0], row[1]), e12 = entry(row[1], row[2]), e23 = entry(row[2], row[3]);
          // The pattern must be multiple, single, multiple. A chain that fits by elements and
          // degrees but not by bond orders is passed over and changes nothing.
          if (order_kind[e12] != 1 || order_kind[e01] != 2 || order_kind[e23] != 2) continue;
          named[e12] = named[entry(row[2], row[1])] = 1;
        }
        if (fused) {
          if (!conjugated_fragments) continue;
          const int32_t e01 = entry(row[0], row[1]);
          if (fusion[e01] != f.kind) continue;
          fused_named[e01] = fused_named[entry(row[1], row[0])] = 1;
        }
        for (int32_t a = 0; a < f.atoms; ++a) {
          char* out = &names[static_cast<size_t>(row[a]) * width];
          if (mode > 3) std::snprintf(out, width, "%s#%d", f.type_name[a], number);
          else std::snprintf(out, width, "%s", f.type_name[a]);
        }
        for (int32_t a = 0; a < f.atoms; ++a)
          for (int32_t l = f.first_link[a]; l < f.first_link[a + 1]; ++l) {
            // The value goes to one direction, from row[a] to its neighbour; the reverse entry is
            // filled by the neighbour's own link.
            const int32_t e = entry(row[a], row[f.link[l]]);
            if (e >= 0) values[e] = f.link_value[l];
          }
      }
    }
  };
  apply(false);
  // Order matters here: the first run gives the bonds that remain, the orders and ring sizes are
  // computed on those, and the second run needs both to decide on the special fragments.
  if (orders_asked) {
    // The connectivity the fragments leave, then the orders on it.
    std::vector<int32_t> offsets(n + 1, 0), partners, kept_entry;
    for (int32_t i = 0; i < n; ++i) {
      offsets[i] = static_cast<int32_t>(partners.size());
      for (int32_t e = c.offsets[i]; e < c.offsets[i + 1]; ++e)
        if (values[e] != 0) {
          partners.push_back(c.partners[e]);
          kept_entry.push_back(e);
        }
    }
    offsets[n] = static_cast<int32_t>(partners.size());
    std::vector<int8_t> kinds(partners.size() > 0 ? partners.size() : 1, 0);
    par_classify_bond_orders(kinds.data(), partners.data(), offsets.data(), m->atomic_number, n);
    order_kind.assign(c.partners.size(), 0);
    // The classification worked on the reduced rows; kept_entry carries its result back to the
    // full ones. Bonds that were dropped keep 0.
    for (size_t k = 0; k < kept_entry.size(); ++k) order_kind[kept_entry[k]] = kinds[k];
    fusion.assign(c.partners.size(), 0);
    for (int32_t i = 0; i < n; ++i)
      for (int32_t e = c.offsets[i]; e < c.offsets[i + 1]; ++e)
        if (order_kind[e] != 0 && c.partners[e] > i) fusion[e] = fusion_kind(c, values, i, c.partners[e]);
    for (int32_t i = 0; i < n; ++i)
      for (int32_t e = c.offsets[i]; e < c.offsets[i + 1]; ++e)
        if (c.partners[e] < i) fusion[e] = fusion[entry(c.partners[e], i)];
    apply(true);
    // A conjugated single bond that no fragment of the conjugated kind named
    // and that the other fragments gave the value 1 takes the library's value.
    const int32_t v = lib->single_bond_value;
    for (int32_t i = 0; i < n && v > 0; ++i)
      for (int32_t e = c.offsets[i]; e < c.offsets[i + 1]; ++e) {
        // A value other than 1 was chosen by a fragment and is respected.
        if (order_kind[e] != 1 || named[e] || values[e] != 1) continue;
        values[e] = v;
        const int32_t j = c.partners[e];
        // The value is already set for this direction; the skip just keeps the bond from being
        // reported twice.
        if (!unnamed || j < i) continue;
        unnamed->push_back("atoms " + std::to_string(i + 1) + " and " + std::to_string(j + 1) + " (" +
                           conjugated_environment(c, order_kind, names, width, i, j) + ")");
      }
    // A fused bond that no fragment of a fused kind named takes the
    // library's fused value (after a conjugated single bond's: the fusion
    // is the environment that sets it apart).
    const int32_t f = lib->fused_bond_value;
    for (int32_t i = 0; i < n && f > 0; ++i)
      for (int32_t e = c.offsets[i]; e < c.offsets[i + 1]; ++e) {
        // Unlike the rule above, this replaces any value but 0, including the conjugated single
        // value just given. For that reason it has to come second.
        if (fusion[e] == 0 || fused_named[e] || values[e] == 0) continue;
        values[e] = f;
        const int32_t j = c.partners[e];
        if (!unfused || j < i) continue;
        unfused->push_back("atoms " + std::to_string(i + 1) + " and " + std::to_string(j + 1) + " (" +
                           type_of(names, width, i) + "-" + type_of(names, width, j) + ", shared by a " + ring_word(fusion[e] / 10) + "-ring and a " +
                           ring_word(fusion[e] % 10) + "-ring)");
      }
  }

  int32_t result = 0;
  bool untyped = false;
  for (int32_t i = 0; i < n; ++i) untyped |= owner[i] < 0;
  if (untyped) {
    // The molecule's bonds and names stay as they were when any atom is untyped. A negative mode
    // still goes on to the comparison, whose result 2 then replaces the 1 set here.
    print_untyped_atoms(m, owner);
    if (why) *why = describe_untyped(m, c, owner, lib);
    result = 1;
  } else if (mode > 0) {
    std::vector<int32_t> partners(static_cast<size_t>(n) * m->conn_length), table(partners.size());
    // The typed bonds go into temporary tables first; a nonzero return means that an atom has more
    // bonds than conn_length places.
    if (mm0_csr_to_bond_table(partners.data(), table.data(), c.partners.data(), values.data(), c.offsets.data(),
                              m->conn_length, n) != 0) {
      std::printf("\n typing: an atom has more than %d typed bonds\n", m->conn_length);
      run_fatal_stop();
    }
    if (mode > 2) {
      for (int32_t i = 0; i < n; ++i) {
        char* old = m->type_name + static_cast<size_t>(i) * width;
        const char* fresh = &names[static_cast<size_t>(i) * width];
        std::string merged;
        // An empty name takes the new type, a name that begins with ":" is kept as a suffix (":A"
        // on type "C4" becomes "C4:A"), and any other name was given beforehand and stays.
        if (old[0] == '\0') merged = fresh;
        else if (old[0] == ':') merged = std::string(fresh) + std::string(old, strnlen(old, 8));
        else continue;
        // The length must stay below the width so that the cleared field keeps a terminating zero.
        if (merged.size() >= static_cast<size_t>(width)) {
          std::printf("\n typing: the type name '%s' of atom %d is longer than %d characters\n", merged.c_str(),
                      i + 1, width - 1);
          run_fatal_stop();
        }
        std::memset(old, 0, width);
        std::memcpy(old, merged.c_str(), merged.size());
      }
    }
    std::memcpy(m->conn_index, partners.data(), partners.size() * sizeof(int32_t));
    std::memcpy(m->conn_value, table.data(), table.size() * sizeof(int32_t));
  }
  if (mode < 0) {
    Connectivity given;
    bonds_from_table(&given, m);
    // Both the partners and the values are handed over, with the table's rows first and the
    // typing's second.
    int32_t differences = mm0_compare_bond_lists(given.partners.data(), c.partners.data(), given.values.data(),
                                                 values.data(), given.offsets.data(), c.offsets.data(), n);
    if (differences > 0) {
      std::printf("1>$molecule unit=b cart\n");
      for (int32_t i = 0; i < n; ++i) {
        print_atom_line("1>", m, i);
        int32_t o = owner[i], fi = 0;
        if (o < 0) {
          std::printf(" type=?:0\n");
          continue;
        }
        while (first_match[fi + 1] <= o) ++fi;
        std::printf(" type=%s:%d\n", lib->entries[fi].name, o - first_match[fi] + 1);
      }
      std::printf("1>/\n1>$end\n");
      result = 2;
    }
  }
  return result;
}

}  // namespace kelvane
