// Every generated kernel with an empty occupied or virtual space: it reads
// and writes none of its arrays (an energy is stored as zero) and leaves the
// pool as it found it, its peak the kernel's scratch.
#include <functional>
#include <string>

#include "generated/quad_kernels/quad_kernels.h"
#include "generated/term_kernels/mp4_t3_energy_mm.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/term_kernels/tests/test_generated_support.h"
#include "runtime/tests/test_support.h"

namespace kelvane::gen_test {
namespace {

// One row of the table: a label for failure messages, an adapter that gives kernels with different
// signatures a common call, and the expected scratch size.
struct Call {
  const char* name;
  // p(): a fresh sentinel buffer; counts (no, nv) with one of them zero.
  std::function<void(std::function<double*()> p, double* e, int no, int nv)> run;
  // The size is multiplied by nv cubed, so with nv = 0 it is always zero. With no = 0 and nv = 3 a
  // value of 4 stands for 108 doubles: scratch is expected even though there is no occupied
  // orbital.
  int64_t scratch_per_nv3;  // doubles of scratch per Nv^3
};

TEST(GeneratedHygiene, EmptySpacesTouchNothing) {
  // Each p() stands for one array argument, so a row must hold as many as its kernel takes arrays.
  // Rows whose kernel returns no energy leave the double* parameter unnamed. A kernel missing from
  // this table is not checked here.
  const Call calls[] = {
      {"gk_s_ci_r1_t1", [](auto p, double*, int no, int nv) { gk_s_ci_r1_t1(p(), p(), p(), p(), p(), no, nv); }, 0},
      {"gk_u_ci_r1_t1", [](auto p, double*, int no, int nv) {
         // Unrestricted kernels get the same pair of counts for both spins, so the chosen space is
         // empty in alpha and beta together.
         gk_u_ci_r1_t1(p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), no, no, nv, nv); }, 0},
      {"gk_r_ci_r1_t1", [](auto p, double*, int no, int nv) { gk_r_ci_r1_t1(p(), p(), p(), p(), p(), p(), no, nv); }, 0},
      {"gk_r_ci_r1_fock", [](auto p, double*, int no, int nv) { gk_r_ci_r1_fock(p(), p(), p(), p(), no, nv); }, 0},
      {"gk_s_ci_r2_t1", [](auto p, double*, int no, int nv) { gk_s_ci_r2_t1(p(), p(), p(), p(), p(), no, nv); }, 0},
      {"gk_u_ci_r2_t1", [](auto p, double*, int no, int nv) {
         gk_u_ci_r2_t1(p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), no, no, nv, nv); }, 0},
      {"gk_r_ci_r2_t1", [](auto p, double*, int no, int nv) { gk_r_ci_r2_t1(p(), p(), p(), p(), p(), no, nv); }, 0},
      {"gk_r_ci_r2_t1_nofock", [](auto p, double*, int no, int nv) { gk_r_ci_r2_t1_nofock(p(), p(), p(), p(), no, nv); }, 0},
      {"gk_s_ci_r1_t2", [](auto p, double*, int no, int nv) { gk_s_ci_r1_t2(p(), p(), p(), p(), p(), no, nv); }, 0},
      {"gk_u_ci_r1_t2", [](auto p, double*, int no, int nv) {
         gk_u_ci_r1_t2(p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), no, no, nv, nv); }, 0},
      {"gk_r_ci_r1_t2", [](auto p, double*, int no, int nv) { gk_r_ci_r1_t2(p(), p(), p(), p(), p(), no, nv); }, 0},
      {"gk_r_ci_r1_t2_nofock", [](auto p, double*, int no, int nv) { gk_r_ci_r1_t2_nofock(p(), p(), p(), p(), no, nv); }, 0},
      {"gk_s_cis_matrix", [](auto p, double*, int no, int nv) { gk_s_cis_matrix(p(), p(), p(), p(), no, nv); }, 0},
      {"gk_u_cis_matrix", [](auto p, double*, int no, int nv) {
         gk_u_cis_matrix(p(), p(), p(), p(), p(), p(), p(), p(), no, no, nv, nv); }, 0},
      {"gk_r_cis_matrix", [](auto p, double*, int no, int nv) { gk_r_cis_matrix(p(), p(), p(), p(), p(), no, nv, 0); }, 0},
      {"gk_u_cis_flip_matrix", [](auto p, double*, int no, int nv) { gk_u_cis_flip_matrix(p(), p(), p(), p(), no, nv); }, 0},
      {"gk_r_cis_open_fock", [](auto p, double*, int no, int nv) {
         // The three counts are closed, open and virtual. The open count stays 0 in both rounds,
         // so with no = 0 there are no occupied orbitals of either kind, and with nv = 0 only the
         // closed ones remain.
         gk_r_cis_open_fock(p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), no, 0, nv); }, 0},
      {"gk_s_ci_r2_t2", [](auto p, double*, int no, int nv) { gk_s_ci_r2_t2(p(), p(), p(), p(), p(), p(), p(), no, nv); }, 0},
      {"gk_u_ci_r2_t2", [](auto p, double*, int no, int nv) {
         gk_u_ci_r2_t2(p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(),
                       no, no, nv, nv); }, 0},
      {"gk_r_ci_r2_t2", [](auto p, double*, int no, int nv) { gk_r_ci_r2_t2(p(), p(), p(), p(), p(), p(), p(), p(), no, nv); }, 0},
      {"gk_u_ci_r2ab_t2ab", [](auto p, double*, int no, int nv) {
         gk_u_ci_r2ab_t2ab(p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), no, no, nv, nv); }, 0},
      {"gk_s_ci_r2_fock", [](auto p, double*, int no, int nv) { gk_s_ci_r2_fock(p(), p(), p(), p(), no, nv); }, 0},
      {"gk_r_ci_r2_fock", [](auto p, double*, int no, int nv) { gk_r_ci_r2_fock(p(), p(), p(), p(), 2.0, no, nv); }, 0},
      {"gk_s_mp4_t3_energy", [](auto p, double* e, int no, int nv) {
         // The energy kernels get `e` as their output. It is an ordinary double rather than a
         // sentinel buffer, because storing zero in it is the one write allowed.
         gk_s_mp4_t3_energy(p(), p(), p(), p(), p(), p(), p(), p(), e, no, nv); }, 0},
      {"gk_u_mp4_t3_energy", [](auto p, double* e, int no, int nv) {
         gk_u_mp4_t3_energy(p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(),
                            p(), p(), e, no, no, nv, nv); }, 0},
      {"gk_r_mp4_t3_energy", [](auto p, double* e, int no, int nv) {
         // The trailing 1 expects one block of nv cubed doubles from the pool, 27 for nv = 3,
         // where the spin-orbital and unrestricted kernels above expect none.
         gk_r_mp4_t3_energy(p(), p(), p(), p(), p(), p(), p(), p(), e, no, nv); }, 1},
      {"gk_s_mp4_t3_energy_mm", [](auto p, double* e, int no, int nv) {
         gk_s_mp4_t3_energy_mm(p(), p(), p(), p(), p(), p(), p(), p(), e, no, nv); }, 2},
      {"gk_u_mp4_t3_energy_mm", [](auto p, double* e, int no, int nv) {
         gk_u_mp4_t3_energy_mm(p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(),
                               p(), p(), p(), p(), e, no, no, nv, nv); }, 4},
      {"gk_s_quad_energy", [](auto p, double* e, int no, int nv) { gk_s_quad_energy(p(), p(), p(), p(), e, no, nv); }, 0},
  };
  for (const Call& call : calls) {
    // Both ways of being empty are run: no occupied orbitals with three virtuals, and three
    // occupied with no virtuals. A kernel that tested only one of the counts could still touch its
    // arrays in the other round.
    for (auto [no, nv] : {std::pair{0, 3}, std::pair{3, 0}}) {
      // A new set for each call keeps the buffers of one kernel out of the check on the next. It
      // lives outside the lambda so that the buffers are still there when they are inspected.
      Sentinels s;
      // The value 7.0 marks an energy that was not written, which tells a kernel without an energy
      // output from one that stored a result.
      double e = 7.0;
      // Whatever the kernel prints is captured here, so that the check below can look at the text.
      const std::string out = testing_support::printed([&] {
        expect_pool_use([&] { call.run([&] { return s.make(); }, &e, no, nv); },
                        call.scratch_per_nv3 * nv * nv * nv);
      });
      EXPECT_TRUE(s.untouched()) << call.name << " No " << no << " Nv " << nv;
      // A changed value must be exactly zero; no tolerance applies, since there is nothing to sum.
      if (e != 7.0) {
        EXPECT_EQ(e, 0.0) << call.name;
      }
      // Printing is optional, but any text must contain the label of an energy line, so other
      // output fails the test.
      if (!out.empty()) {
        EXPECT_NE(out.find("Eaaa="), std::string::npos) << call.name << out;
      }
    }
  }
}

}  // namespace
}  // namespace kelvane::gen_test
