/*
 * Keeps a molecule as one contiguous block, a head followed by its arrays, so that it can be
 * stored, read back and broadcast as plain bytes. The pointers in the head hold addresses inside
 * the block, so they are set again whenever the block has been read, received or moved. Building
 * starts from the parsed input atoms and reuses their memory for the finished image.
 */
#include <algorithm>
#include <cstring>

#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

int64_t mol_image_size(int64_t natom, int64_t nfrag) {
  // Per atom, 128 bytes are 7 doubles (56) and 18 ints (72); the connection lists and the two
  // names come on top. The 5 ints per fragment make 20, and the 392 includes 8 bytes for the extra
  // entry in each of frag_charge and frag_mult. A new array must be added both here and in
  // mol_fix_pointers.
  return 392 + natom * (128 + 8 * kMolConnLength + 2 * kMolNameWidth) + 20 * nfrag;
}

// Needs natom, nfrag, conn_length and name_width set in the head. Doubles come first, then ints,
// then characters, so no padding is needed between the arrays.
void mol_fix_pointers(Molecule* mol) {
  const int64_t n = mol->natom, f = mol->nfrag, L = mol->conn_length, W = mol->name_width;
  char* p = reinterpret_cast<char*>(mol) + sizeof(Molecule);
  auto doubles = [&p](int64_t count) {
    double* a = reinterpret_cast<double*>(p);
    p += 8 * count;
    return a;
  };
  auto ints = [&p](int64_t count) {
    int32_t* a = reinterpret_cast<int32_t*>(p);
    p += 4 * count;
    return a;
  };
  mol->xyz = doubles(3 * n);
  mol->charge = doubles(n);
  mol->nucleus_exponent = doubles(n);
  mol->nucleus_prefactor = doubles(n);
  mol->mass = doubles(n);
  mol->atomic_number = ints(n);
  mol->set_block = ints(n);
  mol->fragment = ints(n);
  mol->frag_charge = ints(f + 1);
  mol->frag_mult = ints(f + 1);
  mol->frag_atoms = ints(f);
  mol->frag_alpha = ints(f);
  mol->frag_beta = ints(f);
  mol->zmatrix = ints(15 * n);
  mol->conn_index = ints(L * n);
  mol->conn_value = ints(L * n);
  mol->set_name = p;
  p += W * n;
  mol->type_name = p;
}

void mol_write(const char* name, const Molecule* mol) { rec_write(name, 0, mol, mol->size); }

// The master reads the head alone to learn the size, then the whole record from its start. Without
// broadcast the other processes return null.
Molecule* mol_read(int32_t broadcast, const char* name) {
  void* block = nullptr;
  int32_t size = 0;
  if (run_state.master) {
    block = mem_hook(nullptr, sizeof(Molecule), 1);
    rec_read(name, 0, block, sizeof(Molecule));
    size = static_cast<Molecule*>(block)->size;
    block = mem_hook(block, size, 1);
    rec_read(name, 0, block, size);
  }
  if (broadcast) {
    // The size goes first, since the receivers must allocate before the block arrives.
    msg_transfer(&size, 1, 1, 0, 'b');
    if (!run_state.master) block = mem_hook(nullptr, size, 1);
    msg_transfer(block, size, 0, 0, 'b');
  }
  if (!block) return nullptr;
  Molecule* mol = static_cast<Molecule*>(block);
  mol_fix_pointers(mol);
  return mol;
}

// Takes over `entries`: the block is resized and overwritten, so the caller must not use the old
// pointer again. Needs c >= 1, and the last entry must carry the highest fragment number.
Molecule* mol_build_record(MoleculeInputAtom* entries, int32_t c, int32_t natom) {
  constexpr int64_t E = sizeof(MoleculeInputAtom);
  const int32_t F = entries[c - 1].fragment + 1;
  const int64_t S = mol_image_size(natom, F);
  // Park the entries behind the space the image needs, so that laying out the
  // image from the start of the block never overwrites an entry still to read.
  int64_t P = std::max<int64_t>(S, c * E);
  // Rounded up to a multiple of the entry size to keep the parked entries aligned: with E = 100,
  // 250 becomes 300.
  P = (P + E - 1) / E * E;
  char* block = static_cast<char*>(mem_hook(entries, P + c * E, 1));
  std::memmove(block + P, block, c * E);
  const MoleculeInputAtom* in = reinterpret_cast<const MoleculeInputAtom*>(block + P);
  std::memset(block, 0, S);

  Molecule* mol = reinterpret_cast<Molecule*>(block);
  mol->natom = natom;
  mol->cell_atoms = c;
  mol->conn_length = kMolConnLength;
  mol->name_width = kMolNameWidth;
  mol->nfrag = F;
  mol->size = static_cast<int32_t>(S);
  mol_fix_pointers(mol);

  const int32_t L = kMolConnLength, W = kMolNameWidth;
  for (int32_t i = 0; i < natom; ++i) {
    // Atoms beyond the first cell repeat its entries, coordinates included: with c = 3, atom 7
    // takes entry 1.
    const MoleculeInputAtom& e = in[i % c];
    for (int x = 0; x < 3; ++x) mol->xyz[3 * i + x] = e.xyz[x];
    mol->mass[i] = e.mass;
    mol->atomic_number[i] = e.atomic_number;
    mol->set_block[i] = e.set_block;
    mol->fragment[i] = e.fragment;
    // Slot 0 is left for the whole molecule's value, which the caller fills in.
    mol->frag_charge[e.fragment + 1] = e.frag_charge;
    mol->frag_mult[e.fragment + 1] = e.frag_mult;
    std::memcpy(mol->conn_index + L * i, e.conn_index, sizeof(e.conn_index));
    std::memcpy(mol->conn_value + L * i, e.conn_value, sizeof(e.conn_value));
    std::memcpy(mol->set_name + W * i, e.set_name, W);
    std::memcpy(mol->type_name + W * i, e.type_name, W);
  }

  // Packed z-matrix definitions: one for the second atom, two for the third,
  // three for every later atom.
  if (c > 1 && in[1].zmatrix[0] != 0) {
    std::memcpy(mol->zmatrix, in[1].zmatrix, 5 * sizeof(int32_t));
    if (c > 2) std::memcpy(mol->zmatrix + 5, in[2].zmatrix, 10 * sizeof(int32_t));
  }
  for (int32_t i = 3; i < c; ++i)
    std::memcpy(mol->zmatrix + mol_zmatrix_offset(i), in[i].zmatrix, 15 * sizeof(int32_t));

  // Drops the parked entries; `in` is invalid from here, and the block may have moved.
  block = static_cast<char*>(mem_hook(block, S, 1));
  mol = reinterpret_cast<Molecule*>(block);
  mol_fix_pointers(mol);
  for (int32_t k = 0; k < F; ++k) mol->frag_atoms[k] = 0;
  for (int32_t i = 0; i < natom; ++i) mol->frag_atoms[mol->fragment[i]] += 1;
  mol->first_fragment_atoms = mol->frag_atoms[0];
  return mol;
}

}  // namespace kelvane
