// Basis record: block layout, normalisation, assembly, record round trip,
// truncation and the per-function descriptors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "molecule/basis_record.h"
#include "molecule/elements.h"
#include "molecule/tests/basis_test_support.h"

namespace kelvane {
namespace {

using namespace basis_test;

class BasisRecord : public ::testing::Test {
 protected:
  void SetUp() override { ensure_runtime(); }
};

TEST_F(BasisRecord, BlockLayoutSharesExponentsAndClassifiesPrimitives) {
  // s shell {4, 1}, d shell {1, 0.3}, p shell {0.5}: exponent 1 is shared by
  // the s and the d shell, 0.5 belongs to the p shell only.  The d shell is
  // given first: shells are regrouped by l, file order kept within one l.
  RawShell shells[3] = {raw(2, {{1.0, 1.0}, {0.3, 0.5}}), raw(0, {{4.0, 0.7}, {1.0, 0.4}}),
                        raw(1, {{0.5, 1.0}})};
  AtomBasis* a = bas_build_atom_block(shells, 3, 0);
  EXPECT_EQ(a->nprim, 4);
  EXPECT_EQ(a->nshell, 3);
  EXPECT_EQ(a->lmax, 2);
  EXPECT_EQ(a->nfunc, 9);
  EXPECT_EQ(a->length, bas_block_length(4, 3, 2, 9, 0));
  EXPECT_EQ(a->length % 8, 0);
  const double want_exp[4] = {0.3, 0.5, 1.0, 4.0};
  for (int p = 0; p < 4; ++p) EXPECT_EQ(a->exponents[p], want_exp[p]);
  const int want_l[3] = {0, 1, 2}, want_offset[4] = {0, 1, 4, 9};
  for (int s = 0; s < 3; ++s) EXPECT_EQ(a->shell_l[s], want_l[s]);
  for (int s = 0; s < 4; ++s) EXPECT_EQ(a->shell_offset[s], want_offset[s]);
  // exponent 1.0 (p = 2): used by the s shell (0) and the d shell (2)
  EXPECT_EQ(a->prim_shell_count[2], 2);
  EXPECT_EQ(a->prim_shell_list[2 * 3 + 0], 0);
  EXPECT_EQ(a->prim_shell_list[2 * 3 + 1], 2);
  EXPECT_EQ(a->prim_lmin[2], 0);
  EXPECT_EQ(a->prim_lmax[2], 2);
  EXPECT_EQ(a->prim_lmin[1], 1);  // 0.5: the p shell only
  EXPECT_EQ(a->prim_lmax[1], 1);
  EXPECT_EQ(a->nuses, 5);
  EXPECT_EQ(a->coef1[2 * 3 + 0], 0.4);
  EXPECT_EQ(a->coef1[2 * 3 + 2], 1.0);
  EXPECT_EQ(a->first_shell_of_l[3], 3);
  // the pointer slots follow the layout: the int arrays end at the block end
  EXPECT_LE(reinterpret_cast<char*>(a->spare + 3), reinterpret_cast<char*>(a) + a->length);
  EXPECT_EQ(reinterpret_cast<char*>(a->exponents), reinterpret_cast<char*>(a) + 240);
  EXPECT_EQ(a->coef1_alias, a->coef1);
  EXPECT_EQ(a->coef2 - a->coef1, 12);
  mem_release(a);
}

TEST_F(BasisRecord, EmptyBlockAndDiracLevelSizes) {
  AtomBasis* empty = bas_build_atom_block(nullptr, 0, 0);
  EXPECT_EQ(empty->length, 272);
  EXPECT_EQ(empty->nprim, 0);
  EXPECT_EQ(empty->nfunc, 0);
  mem_release(empty);
  // level 2 doubles D: only the 2D^2 and 4D terms grow
  int64_t b0 = bas_block_length(5, 3, 1, 5, 1), b2 = bas_block_length(5, 3, 1, 5, 2);
  EXPECT_EQ(b2 - b0, 4 * (2 * 100 + 4 * 10 - 2 * 25 - 4 * 5) / 8 * 8);
}

TEST_F(BasisRecord, NormalisedShellsHaveUnitNormInTheirMetric) {
  RawShell shells[3] = {raw(0, {{71.6, 0.15}, {13.0, 0.53}, {3.5, 0.44}}),
                        raw(1, {{2.9, 0.16}, {0.67, 0.6}, {0.19, 0.4}}),
                        raw(2, {{0.8, 1.0}})};
  for (int metric = 0; metric < 2; ++metric) {
    AtomBasis* a = bas_build_atom_block(shells, 3, 0);
    bas_normalize_shells(a, metric);
    for (int s = 0; s < 3; ++s) {
      double norm = metric == 0 ? shell_overlap_norm(a, s) : shell_coulomb_norm(a, s);
      EXPECT_NEAR(norm, 1.0, metric == 0 ? 1e-13 : 1e-6) << "metric " << metric << " shell " << s;
    }
    mem_release(a);
  }
}

TEST_F(BasisRecord, AssembleWriteReadFollowsTheMolecule) {
  // three atoms (odd N: no table slot left over) of two kinds
  RawShell h[1] = {raw(0, {{3.4, 0.15}, {0.62, 0.53}, {0.17, 0.44}})};
  RawShell c[3] = {raw(0, {{71.6, 0.15}, {13.0, 0.53}}), raw(0, {{2.9, -0.1}, {0.67, 0.4}}),
                   raw(1, {{2.9, 0.16}, {0.67, 0.6}})};
  write_molecule({{1, 0, 0, 1.0}, {6, 0, 0, 0}, {1, 0, 0, -1.0}});
  Molecule* mol = mol_read(0, "Molecule");
  AtomBasis* kinds[2] = {bas_build_atom_block(h, 1, 0), bas_build_atom_block(c, 3, 0)};
  bas_normalize_shells(kinds[0], 0);
  bas_normalize_shells(kinds[1], 0);
  int32_t map[3] = {0, 1, 0};
  Basis* b = bas_assemble(3, map, kinds, mol->xyz);
  EXPECT_EQ(b->length, 4 * (5 + 7 * 3 + 2 * 4 + 38) + 2 * kinds[0]->length + kinds[1]->length);
  EXPECT_EQ(b->nshell, 5);
  EXPECT_EQ(b->nfunc, 1 + 5 + 1);
  EXPECT_EQ(b->lmax, 1);
  EXPECT_EQ(b->max_atom_functions, 5);
  const int want_fo[4] = {0, 1, 6, 7}, want_sq[4] = {0, 1, 26, 27}, want_so[4] = {0, 1, 4, 5};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(b->atom_function_offset[i], want_fo[i]);
    EXPECT_EQ(b->atom_square_offset[i], want_sq[i]);
    EXPECT_EQ(b->atom_shell_offset[i], want_so[i]);
  }
  const int want_sf[6] = {0, 1, 2, 3, 6, 7};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(b->shell_function_offset[i], want_sf[i]);
  EXPECT_NEAR(bas_compute_extents(b, 1e-14), std::sqrt(-std::log(1e-14) / 0.17), 1e-12);
  EXPECT_EQ(b->atom_extent[1], -std::log(1e-14) / 0.67);
  double smallest[3];
  bas_smallest_exponents(smallest, b);
  EXPECT_EQ(smallest[1], 0.67);
  bas_write("Basis", b);
  int32_t stored = 0;
  rec_read("Basis", 0, &stored, 4);
  EXPECT_EQ(stored, b->length);

  // another molecule of the same atoms: the read basis takes its coordinates
  write_molecule({{1, 1, 2, 3}, {6, 4, 5, 6}, {1, 7, 8, 9}}, "Moved");
  Molecule* moved = mol_read(0, "Moved");
  Basis* r = bas_read(0, "Basis", moved);
  EXPECT_EQ(r->xyz, moved->xyz);
  EXPECT_EQ(r->xyz[3], 4.0);
  ASSERT_EQ(r->length, b->length);
  EXPECT_EQ(reinterpret_cast<char*>(r->blocks[0]), reinterpret_cast<char*>(r) + 128 + 8 * 4);
  EXPECT_EQ(reinterpret_cast<char*>(r->blocks[3]) - reinterpret_cast<char*>(r->blocks[0]),
            2 * kinds[0]->length + kinds[1]->length);
  for (int i = 0; i < 3; ++i) {
    const AtomBasis* x = r->blocks[i];
    const AtomBasis* y = b->blocks[i];
    ASSERT_EQ(x->length, y->length);
    // block data (behind the pointer slots) identical, pointers rebuilt
    EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(x) + 240,
                          reinterpret_cast<const char*>(y) + 240, x->length - 240),
              0);
    EXPECT_EQ(x->coef1, reinterpret_cast<const double*>(reinterpret_cast<const char*>(x) + 240) +
                            x->nprim);
  }
  for (int i = 0; i < 6; ++i) EXPECT_EQ(r->shell_function_offset[i], want_sf[i]);
  EXPECT_EQ(r->atom_extent[1], b->atom_extent[1]);
  mem_release(mol);
}

TEST_F(BasisRecord, TableSlotsAndClassOffsets) {
  EXPECT_EQ(bas_table_slots(1), 2);  // one atom: slot 1 is the end of the block
  EXPECT_EQ(bas_table_slots(2), 4);  // even N: one slot left over
  EXPECT_EQ(bas_table_slots(3), 4);
  RawShell c[3] = {raw(0, {{7.0, 1.0}}), raw(0, {{2.0, 1.0}}), raw(1, {{2.0, 1.0}})};
  RawShell h[1] = {raw(0, {{1.0, 1.0}})};
  AtomBasis* kinds[2] = {bas_build_atom_block(c, 3, 0), bas_build_atom_block(h, 1, 0)};
  int32_t map[2] = {0, 1};
  double xyz[6] = {};
  Basis* b = bas_assemble(2, map, kinds, xyz);
  EXPECT_EQ(bas_shell_class_offsets(nullptr, b->blocks, 2), 3);
  int32_t out[4] = {-1, -1, -1, -1};
  EXPECT_EQ(bas_shell_class_offsets(out, b->blocks, 2), 3);
  EXPECT_EQ(out[1], 2);
  EXPECT_EQ(out[2], 3);
  EXPECT_EQ(out[3], 4);
  int32_t none = -1;
  EXPECT_EQ(bas_shell_class_offsets(&none, b->blocks, 0), 0);
  EXPECT_EQ(none, 0);
  mem_release(kinds[0]);
}

TEST_F(BasisRecord, TruncationDescriptorsAndFreeParameters) {
  RawShell c[3] = {raw(0, {{7.0, 0.5}, {2.0, 0.5}}), raw(1, {{2.0, 1.0}}), raw(2, {{1.0, 1.0}})};
  AtomBasis* kinds[1] = {bas_build_atom_block(c, 3, 0)};
  bas_normalize_shells(kinds[0], 0);
  int32_t map[2] = {0, 0};
  double xyz[6] = {};
  Basis* b = bas_assemble(2, map, kinds, xyz);
  // descriptors and moments: F = 1 + 3 + 5 per atom
  int32_t desc[4 * 18];
  double moments[18];
  bas_function_descriptors(desc, moments, b);
  EXPECT_EQ(desc[4 * 9 + 0], 1);  // first function of atom 1
  EXPECT_EQ(desc[4 * 1 + 1], 1);  // second function: the p shell
  EXPECT_EQ(desc[4 * 3 + 3], 2);  // its third component
  EXPECT_EQ(desc[4 * 8 + 3], 4);
  // s moment: sum c_p G(2, a_p)
  const AtomBasis* a = b->blocks[0];
  double want = 0;
  for (int p = 0; p < a->nprim; ++p)
    want += a->coef1[p * 3] * bas_gaussian_radial_integral(2, a->exponents[p]);
  EXPECT_DOUBLE_EQ(moments[0], want);
  EXPECT_EQ(moments[1], moments[3]);
  // free parameters: 3 exponents and 1 + 0 + 0 coefficients per atom
  int32_t ne = 0, nc = 0, nf = 0;
  EXPECT_EQ(bas_list_free_parameters(b, nullptr, nullptr, nullptr, nullptr, &ne, &nc, &nf), 8);
  EXPECT_EQ(ne, 6);
  EXPECT_EQ(nc, 18);
  double eshape[6], cshape[18];
  double* params[8];
  double* parallel[8];
  bas_list_free_parameters(b, eshape, cshape, params, parallel, &ne, &nc, &nf);
  EXPECT_EQ(params[3], &b->blocks[1]->exponents[0]);
  EXPECT_EQ(parallel[3], &eshape[3]);
  EXPECT_EQ(params[6], &b->blocks[0]->coef1[2 * 3 + 0]);  // the s shell's second primitive
  EXPECT_EQ(parallel[6], &cshape[6]);
  // truncation to p: the d shell goes, the coefficient rows shrink to 2
  double p_coef = b->blocks[1]->coef1[1 * 3 + 1];
  testing::internal::CaptureStdout();
  bas_truncate_basis(b, 1);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" Lmax = 2, na =  3, nc =  3, nL =  1, 1, 1\n"), std::string::npos);
  EXPECT_NE(out.find(" Lmax = 1, na =  3, nc =  2, nL =  1, 1\n"), std::string::npos);
  a = b->blocks[1];
  EXPECT_EQ(a->nshell, 2);
  EXPECT_EQ(a->nfunc, 4);
  EXPECT_EQ(b->nfunc, 8);
  EXPECT_EQ(b->nshell, 4);
  EXPECT_EQ(b->lmax, 1);
  EXPECT_EQ(a->prim_shell_count[0], 0);  // exponent 1.0 belonged to the d shell only
  EXPECT_EQ(a->prim_lmin[0], 1);
  EXPECT_EQ(a->coef1[1 * 2 + 1], p_coef);
  mem_release(kinds[0]);
}

TEST_F(BasisRecord, ShellWithoutCoefficientsStopsTheParameterList) {
  RawShell c[1] = {raw(0, {{7.0, 0.0}})};
  AtomBasis* kinds[1] = {bas_build_atom_block(c, 1, 0)};
  int32_t map[1] = {0};
  double xyz[3] = {};
  Basis* b = bas_assemble(1, map, kinds, xyz);
  std::string out = fatal_output([&] {
    bas_list_free_parameters(b, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  });
  EXPECT_EQ(out, " zero c");
  mem_release(kinds[0]);
}

}  // namespace
}  // namespace kelvane
