// The abelian symmetry of orbitals in the input frame: the operations
// x, y, z -> +-x, +-y, +-z about the centre of nuclear charge that map every
// atom onto an atom of the same kind with the same basis, and the
// irreducible representation of each orbital under them.
//
// An operation is named by the axes it reverses (bit 0 x, bit 1 y, bit 2 z).
// A basis function of the real solid harmonic S_lm on atom A goes over into
// the same function on the image atom times sx^a sy^b sz^c, (a, b, c) the
// powers of any monomial of S_lm: (m, 0, l - m) for the m = 0 and cosine
// types, (|m| - 1, 1, l - |m|) for the sine types.
#pragma once

#include <cstdint>

#include "molecule/basis_record.h"
#include "molecule/molecule.h"

namespace kelvane {

struct OrbitalSymmetry {
  int32_t generators = 0;     // 0..3
  int32_t flips[3] = {};      // the axes each generator reverses
  char group[4] = "C1";       // the Schoenflies symbol of the group
};

// The symmetry operations of the molecule and its basis in the input frame:
// their generators and the group's name. `tolerance` (bohr) is the largest
// distance of an atom's image from its partner.
OrbitalSymmetry mol_orbital_symmetry(const Molecule* mol, const Basis* basis, double tolerance = 1e-6);

// irreps[k] (bit j: the character of generator j is -1) of the `count`
// orbitals (rows of basis->nfunc coefficients). Returns -1 when every
// orbital is pure, else the first orbital whose image under some generator
// differs from +-itself by more than `tolerance` times its largest
// coefficient (irreps then undefined).
int32_t mol_orbital_irreps(int32_t* irreps, const OrbitalSymmetry& sym, const Molecule* mol, const Basis* basis,
                           const double* orbitals, int32_t count, double tolerance = 1e-6);

// The same, after rotating each set of orbitals that the operations carry
// into one another (the components of degenerate orbitals, pi or delta
// of a linear molecule, e or t of a higher group, as an SCF leaves them
// mixed) into orbitals that are each symmetric or antisymmetric under
// every generator. The sets are found from the operations themselves: an
// orbital goes into the set of every orbital that its image under a
// generator has a part along (beyond `tolerance`); their span must be
// closed under the operations, as that of whole degenerate sets is.
// Within a set the rotation is orthogonal, so orthonormal orbitals stay
// orthonormal and span the same space; the components come in the order of
// their irreps (ascending), each with its first largest coefficient positive.
// `rotation` (count x count, row q the new orbital q over the old ones; may
// be null) receives the rotation, the identity when nothing changed.
// Returns -1 when the orbitals (rotated) are all pure, with their irreps;
// else, when some set cannot be made pure, the orbitals stay as given
// and the result is that of mol_orbital_irreps on them.
int32_t mol_adapt_orbital_irreps(double* orbitals, double* rotation, int32_t* irreps, const OrbitalSymmetry& sym,
                                 const Molecule* mol, const Basis* basis, int32_t count, double tolerance = 1e-6);

// Each of the `count` orbitals replaced by its part of the irrep irreps[k]:
// the mean of the orbital and its images under the group's operations, each
// weighted by its character (orbitals pure to within a tolerance become pure
// to rounding). The orbitals need orthonormalising afterwards.
void mol_project_orbital_irreps(double* orbitals, const int32_t* irreps, const OrbitalSymmetry& sym,
                                const Molecule* mol, const Basis* basis, int32_t count);

// The name of irreducible representation `irrep` of the group (its bits as
// in mol_orbital_irreps): "A1", "B2", "Ag", "B3u", ...
const char* mol_irrep_name(const OrbitalSymmetry& sym, int32_t irrep);

}  // namespace kelvane
