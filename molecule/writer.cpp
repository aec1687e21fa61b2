// The "$molecule" writer: a structure printed as an input group that reads
// back into the same structure.
#include <cstring>

#include "molecule/icoord_kernels.h"
#include "molecule/molecule.h"

namespace kelvane {

namespace {

// Lengths are held in bohr and angles in radians; these factors turn them into the printed
// angstrom and degrees.
constexpr double kAngstromPerBohr = 0.529177249;
constexpr double kDegreesPerRadian = 57.29577951308232;

// Prints a set line where the name differs from that of the atom before, so a name holds until the
// next such line. Names A A B B give lines before atoms 0 and 2. The first atom is compared with
// the empty name, and a change back to the empty name prints "set=" with nothing after it. Names
// sit in slots of W characters and need a terminating zero for %s.
void write_set_line(std::FILE* file, const Molecule* mol, const char* prefix, int32_t i) {
  const int32_t W = mol->name_width;
  const char* name = mol->set_name + static_cast<int64_t>(W) * i;
  bool changed = i == 0 ? name[0] != '\0'
                        : std::strncmp(name, mol->set_name + static_cast<int64_t>(W) * (i - 1),
                                       W) != 0;
  if (changed) std::fprintf(file, "%s set=%s\n", prefix, name);
}

// Type and connection list of atom i, then the end of its line.  pad > 0
// aligns " type=" on the first three z-matrix lines.
void write_atom_tail(std::FILE* file, const Molecule* mol, int32_t i, int32_t pad) {
  const char* type = mol->type_name + static_cast<int64_t>(mol->name_width) * i;
  if (type[0] != '\0') {
    if (pad > 0)
      std::fprintf(file, "%*s type=%s", pad, "", type);
    else
      std::fprintf(file, " type=%s", type);
  }
  // The index is widened to 64 bits so that L * i cannot overflow for large structures.
  const int64_t L = mol->conn_length;
  mol_write_connections(file, mol->conn_index + L * i, mol->conn_value + L * i, mol->conn_length,
                        i);
  std::fprintf(file, "\n");
}

void write_cartesian(std::FILE* file, const Molecule* mol, const char* prefix, int32_t atoms,
                     double unit) {
  std::fprintf(file, "%s cartesian\n", prefix);
  for (int32_t i = 0; i < atoms; ++i) {
    // A slash separates fragments. It is written before the set line, so that a new name stands
    // with the atom it belongs to.
    if (i > 0 && mol->fragment[i] != mol->fragment[i - 1]) std::fprintf(file, "%s /\n", prefix);
    write_set_line(file, mol, prefix, i);
    const double* p = mol->xyz + 3 * i;
    std::fprintf(file, "%s %3d   %12.8lf %12.8lf %12.8lf", prefix, mol->atomic_number[i],
                 p[0] * unit, p[1] * unit, p[2] * unit);
    write_atom_tail(file, mol, i, 0);
  }
}

// Prints internal coordinates instead of positions. The stored definitions say just which atoms
// are involved; the values are computed afresh from xyz, so they agree with the current geometry.
void write_zmatrix(std::FILE* file, const Molecule* mol, const char* prefix, int32_t atoms,
                   double unit) {
  std::fprintf(file, "%s z-matrix\n", prefix);
  const double* xyz = mol->xyz;
  // A reference and its value take 2 + 3 + 2 + 12 = 19 characters. The first three lines lack
  // three, two and one of these pairs, hence 57, 38 and 19.
  static const int32_t kPad[3] = {57, 38, 19};
  for (int32_t n = 0; n < atoms; ++n) {
    write_set_line(file, mol, prefix, n);
    const double* P = xyz + 3 * n;
    const int32_t Z = mol->atomic_number[n];
    if (n == 0) {
      std::fprintf(file, "%s %3d", prefix, Z);
      write_atom_tail(file, mol, n, kPad[0]);
      continue;
    }
    // A definition is five integers: type (1 stretch, 2 bend, 3 torsion), then up to four atoms.
    // Those of atom n follow one another from this offset, so the second starts at def + 5 and the
    // third at def + 10.
    const int32_t* def = mol->zmatrix + mol_zmatrix_offset(n);
    const int32_t b = def[2];
    const double r = icoord_stretch_value(P, xyz + 3 * b) * unit;
    if (n == 1) {
      std::fprintf(file, "%s %3d  %3d  %12.8lf", prefix, Z, 1, r);
      write_atom_tail(file, mol, n, kPad[1]);
      continue;
    }
    // Second definition: a bend to a, or a stretch to a.
    const int32_t* second = def + 5;
    const bool bend = second[0] == 2;
    // The new reference is the last atom of its definition: slot 3 for a bend, slot 2 for a
    // stretch.
    const int32_t a = bend ? second[3] : second[2];
    if (n == 2) {
      if (bend)
        std::fprintf(file, "%s %3d  %3d  %12.8lf  %3d  %12.6lf", prefix, Z, b + 1, r, a + 1,
                     icoord_bend_value(P, xyz + 3 * b, xyz + 3 * a) * kDegreesPerRadian);
      else
        std::fprintf(file, "%s %3d  %3d  %12.8lf  %3d  %12.8lf", prefix, Z, b + 1, r, -(a + 1),
                     icoord_stretch_value(P, xyz + 3 * a) * unit);
      write_atom_tail(file, mol, n, kPad[2]);
      continue;
    }
    const int32_t* third = def + 10;
    // As for a, the reference is the last atom in use: slot 4 of a torsion, 3 of a bend, 2 of a
    // stretch.
    const int32_t d = third[0] == 3 ? third[4] : (third[0] == 2 ? third[3] : third[2]);
    const double* B = xyz + 3 * b;
    const double* A = xyz + 3 * a;
    const double* D = xyz + 3 * d;
    // Field 2: angle (positive reference) or distance (negative reference).
    std::fprintf(file, "%s %3d  %3d  %12.8lf", prefix, Z, b + 1, r);
    if (bend)
      std::fprintf(file, "  %3d  %12.6lf", a + 1, icoord_bend_value(P, B, A) * kDegreesPerRadian);
    else
      std::fprintf(file, "  %3d  %12.8lf", -(a + 1), icoord_stretch_value(P, A) * unit);
    if (third[0] == 3)
      std::fprintf(file, "  %3d  %12.6lf", d + 1,
                   icoord_torsion_value(P, B, A, D) * kDegreesPerRadian);
    else if (third[0] == 2)
      std::fprintf(file, "  %3d  %12.6lf", -(d + 1),
                   icoord_bend_value(P, B, D) * kDegreesPerRadian);
    else
      std::fprintf(file, "  %3d  %12.8lf", -(d + 1), icoord_stretch_value(P, D) * unit);
    write_atom_tail(file, mol, n, 0);
  }
}

}  // namespace

void mol_write_connections(std::FILE* file, const int32_t* index, const int32_t* value,
                           int32_t L, int32_t atom) {
  (void)atom;
  // The list ends at -1 or after L entries, and the bound is tested first so that a full list is
  // not read past its end. Indices {1, 3, -1} with values {1, 2} print as "k=2,4(2)": atoms count
  // from one, and a value of 1 is left out.
  for (int32_t s = 0; s < L && index[s] != -1; ++s) {
    std::fprintf(file, s == 0 ? "  k=%d" : ",%d", index[s] + 1);
    if (value[s] != 1) std::fprintf(file, "(%d)", value[s]);
  }
}

void mol_write_input_group(std::FILE* file, const Molecule* mol, const char* prefix,
                           int32_t cartesian) {
  const double unit = mol->print_bohr ? 1.0 : kAngstromPerBohr;
  std::fprintf(file, "%s$molecule\n", prefix);
  const int32_t charge = mol->frag_charge[0], mult = mol->frag_mult[0];
  // Charge 0 and multiplicity 1 are left out, and with both at these values the whole line goes.
  if (charge != 0 || mult != 1) {
    std::fprintf(file, "%s", prefix);
    if (charge != 0) std::fprintf(file, " charge=%d", charge);
    if (mult != 1) std::fprintf(file, " mult=%d", mult);
    std::fprintf(file, "\n");
  }
  // Tells the reader of the group that lengths are in bohr; it has to agree with the unit chosen
  // above.
  if (mol->print_bohr) std::fprintf(file, "%s unit=b\n", prefix);
  if (mol->cells != 1) {
    std::fprintf(file, "%s periodic\n", prefix);
    std::fprintf(file, "%s %12.8lf %12.8lf %12.8lf\n", prefix, mol->cell[0] * unit,
                 mol->cell[1] * unit, mol->cell[2] * unit);
    std::fprintf(file, "%s %12.8lf %12.8lf %12.8lf\n", prefix, mol->cell[3] * kDegreesPerRadian,
                 mol->cell[4] * kDegreesPerRadian, mol->cell[5] * kDegreesPerRadian);
    std::fprintf(file, "%s %3d %3d %3d\n", prefix, mol->replicate[0], mol->replicate[1],
                 mol->replicate[2]);
  }
  // The atoms of one cell are written; the replication counts printed above stand for the rest.
  const int32_t atoms = mol->cell_atoms;
  // A first type of 0 means that no z-matrix is stored. Cartesian output is then used whatever the
  // caller asked for.
  if (mol->zmatrix[0] == 0 || cartesian)
    write_cartesian(file, mol, prefix, atoms, unit);
  else
    write_zmatrix(file, mol, prefix, atoms, unit);
  std::fprintf(file, "%s$end\n", prefix);
}

}  // namespace kelvane
