// Matrix and basis groups written for re-reading, task COMPARE that reads
// them back, and the Fock matrix rebuilt from the orbitals.
#include <cmath>
#include <string>
#include <vector>

#include "linalg/eigen.h"
#include "properties/matrix_groups.h"
#include "tests/tools/analysis_test_support.h"
#include "scf/post_scf.h"

namespace kelvane::test {
namespace {

class Groups : public AnalysisTest {};

// Below the threshold a value prints as +0 (also a negative one); first > 0
// shows the trailing triangle; columns 1 shows the first vector only; rows 0
// prints the frame alone.
TEST_F(Groups, MatrixGroupLayouts) {
  write_doubles("m", {1.5, -1e-21, 2.0, 3.0, 4.0, -5.0});
  testing::internal::CaptureStdout();
  prop_write_matrix_group("m", "matrix", "Da", "N", "dm>", nullptr, 1e-20, 0, 3, 0);
  prop_write_matrix_group("m", "matrix", "Da", "N", "dm>", "%4.1lf", 0.0, 1, 2, 0);
  prop_write_matrix_group("m", "dfit", "s", nullptr, "df>", "%4.1lf", 0.0, 0, 3, 1);
  prop_write_matrix_group("m", "dfit", "r", nullptr, "df>", "%4.1lf", 0.0, 0, 3, -2);
  prop_write_matrix_group("m", "dfit", "v", "N", "df>", nullptr, 0.0, 0, 0, 1);
  EXPECT_EQ(captured_stdout(),
            "dm>$matrix\ndm> N=3\ndm> Da=\n"
            "dm> +1.500000000000000e+00\n"
            "dm> +0.000000000000000e+00 +2.000000000000000e+00\n"
            "dm> +3.000000000000000e+00 +4.000000000000000e+00 -5.000000000000000e+00\n"
            "dm>$end\n"
            "dm>$matrix\ndm> N=2\ndm> Da=\ndm>  2.0\ndm>  4.0 -5.0\ndm>$end\n"
            "df>$dfit\ndf> s=\ndf>  1.5\ndf> -0.0\ndf>  2.0\ndf>$end\n"
            "df>$dfit\ndf> r=\ndf>  1.5 -0.0\ndf>  2.0  3.0\ndf>  4.0 -5.0\ndf>$end\n"
            "df>$dfit\ndf> N=0\ndf> v=\ndf>$end\n");
}

// The example of an oxygen atom with five s, three p and two d shells and a
// hydrogen atom with three s and one p shell, line for line.
TEST_F(Groups, BasisGroupExample) {
  std::string basis = "$basis\n8 10\n";
  for (int32_t k = 0; k < 5; ++k) basis += "0 1\n " + std::to_string(10.0 / (k + 1)) + " 1.0\n";
  for (int32_t k = 0; k < 3; ++k) basis += "1 1\n " + std::to_string(3.0 / (k + 1)) + " 1.0\n";
  for (int32_t k = 0; k < 2; ++k) basis += "2 1\n " + std::to_string(1.0 / (k + 1)) + " 1.0\n";
  basis += "1 4\n0 1\n 3.0 1.0\n0 1\n 1.0 1.0\n0 1\n 0.3 1.0\n1 1\n 0.8 1.0\n$end\n";
  set_up("$control task=none theory=hf $end\n$molecule units=b cartesian\n 8 0 0 0\n 1 0 0 1.8\n 1 0 0 -1.8\n$end\n" +
         basis);
  testing::internal::CaptureStdout();
  prop_write_basis_group("Molecule", "Basis", "ndf", "sdf", "df>");
  const std::string out = captured_stdout();
  EXPECT_EQ(out.substr(0, out.find("df>$sdf")),
            "\ndf>$ndf\ndf>q=8,1,1\ndf>L=2,1,1\ndf>n=5,3,2,\ndf>  3,1,\ndf>  3,1\ndf>o=5,5\ndf>$end\n")
      << out;
  // One moment line per (atom, l); an s shell's moment is (pi/alpha)^(3/2)
  // times its coefficient.
  EXPECT_EQ(count(out.substr(out.find("df>$sdf")), "\ndf> "), 3 + 2 + 2) << out;
  const std::string moments = cut_lines(out, "df> ");
  double first = 0.0;
  ASSERT_EQ(std::sscanf(moments.c_str(), "%lf", &first), 1) << out;
  EXPECT_GT(first, 0.0);
}

// Density groups cut from the "dm>" output of one run and read back as
// "$matrix" and "$matrix1": identical groups give three zero distances; an
// empty second group gives three equal ones for a closed shell.
TEST_F(Groups, CompareReadsDensityGroupsBack) {
  const std::string input = std::string(kWaterSto3g) + kSto3g;
  const std::string out = energy("task=energy theory=hf print=DMATRIX", input);
  const std::string groups = cut_lines(out, "dm>");
  EXPECT_EQ(count(groups, "$matrix"), 1) << out;  // closed shell: "Da" only
  std::string second = groups;
  second.replace(second.find("$matrix"), 7, "$matrix1");
  const char* step_text = "$control task=compare theory=hf $end\n";
  free_job_records();
  set_up(std::string(step_text) + input + groups + second);
  testing::internal::CaptureStdout();
  prop_task_compare();
  std::string compared = captured_stdout();
  EXPECT_EQ(compared, " raa=0.0000000000\n rbb=0.0000000000\n rab=0.0000000000\n");

  free_job_records();
  set_up(std::string(step_text) + input + groups + "$matrix1 n=7 $end\n");
  testing::internal::CaptureStdout();
  prop_task_compare();
  compared = captured_stdout();
  double raa = 0, rbb = 0, rab = 0;
  ASSERT_EQ(std::sscanf(compared.c_str(), " raa=%lf rbb=%lf rab=%lf", &raa, &rbb, &rab), 3) << compared;
  EXPECT_GT(raa, 1.0);
  EXPECT_EQ(rbb, raa);
  EXPECT_EQ(rab, raa);
  expect_pool_balanced();
}

// A group without its dimension, with a wrong one, or missing altogether
// stops before any record is read.
TEST_F(Groups, CompareStopsOnBadGroups) {
  const std::string head = std::string("$control task=compare theory=hf $end\n") + kWaterSto3g + kSto3g;
  const struct {
    const char* groups;
    const char* message;
  } cases[] = {
      {"$matrix da=1 $end\n$matrix1 n=7 $end\n", "\n $matrix: the dimension n= is missing\n"},
      {"$matrix n=7 $end\n$matrix1 n=6 da=1 $end\n", "\n $matrix1: n=6, but the basis has 7 functions\n"},
      {"$matrix n=7 $end\n", "\n $matrix1: the group is missing from the input\n"},
  };
  for (const auto& c : cases) {
    free_job_records();
    set_up(head + c.groups);
    const std::string out = stopped_run(head + c.groups, prop_task_compare);
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_EQ(rec_exists("Da_1"), 0);
  }
}

// The Fock matrix of FMATRIX has the orbital energies as eigenvalues in the
// metric S: F c_i = e_i S c_i.
TEST_F(Groups, FockMatrixFromOrbitals) {
  const std::string out = energy("task=energy theory=hf print=FMATRIX", std::string(kWaterSto3g) + kSto3g);
  EXPECT_EQ(count(out, "sf>$fmatrix"), 2) << out;
  EXPECT_NE(out.find("\nsf>$nbf\nsf>q=8,1,1\nsf>L=1,0,0\nsf>n=2,1,\nsf>  1,\nsf>  1\nsf>o=5,5\nsf>$end\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(rec_exists("F"), 0);
  const int32_t n = 7;
  scf_fock_from_orbitals("F", "S", "Ca", "ea", n);
  const std::vector<double> F = read_doubles("F", 28), S = read_doubles("S", 28), C = read_doubles("Ca", 49),
                            e = read_doubles("ea", 7);
  auto at = [](const std::vector<double>& P, int32_t i, int32_t j) {
    return i >= j ? P[i * (i + 1) / 2 + j] : P[j * (j + 1) / 2 + i];
  };
  for (int32_t k = 0; k < n; ++k)
    for (int32_t i = 0; i < n; ++i) {
      double fc = 0.0, sc = 0.0;
      for (int32_t j = 0; j < n; ++j) {
        fc += at(F, i, j) * C[k * n + j];
        sc += at(S, i, j) * C[k * n + j];
      }
      EXPECT_NEAR(fc, e[k] * sc, 1e-10) << k << " " << i;
    }
}

}  // namespace
}  // namespace kelvane::test
