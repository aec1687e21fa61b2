// Parameter list, ties, the key test, reactions and the soft box.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fitting/parameters.h"
#include "fitting/reactions.h"
#include "fitting/training_set.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Exercises the readers of the parameter, reaction and function groups, and the numerical routines
// that use their results. Each case writes its text to a temporary file through input, which
// returns it rewound for the caller to close. Readers are called with null output arrays where
// only counts or refusals matter, and with real arrays where the contents are checked. Tests that
// expect a fatal stop install a throwing hook first and clear it at the end, because the hook is
// shared by the whole process.
std::FILE* input(const std::string& text) {
  std::FILE* f = std::tmpfile();
  std::fputs(text.c_str(), f);
  std::rewind(f);
  return f;
}

[[noreturn]] void throw_stop() { throw std::runtime_error("stop"); }

TEST(ParameterList, TiesIndicesListsAndStart) {
  // "=" ties an entry to the one before it and "=-" ties it with the opposite sign. The six names
  // thus form three parameters: a with b, then c, d and e, then f. An index is the parameter
  // number from 1, negative for b.
  std::FILE* f = input("$parameter\n a =- b c = d = e f\n$end\n");
  ParameterEntry entries[8];
  int32_t indices[8], e = 0, n = 0;
  par_read_parameter_list_from(f, entries, indices, &e, &n);
  std::fclose(f);
  ASSERT_EQ(e, 6);
  ASSERT_EQ(n, 3);
  const int32_t expect[6] = {1, -1, 2, 2, 2, 3};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(indices[k], expect[k]) << k;
  EXPECT_STREQ(entries[1].name, "b");
  // An entry written without elements has -1 in its first element slot.
  EXPECT_EQ(entries[5].elements[0], -1);
  int32_t offsets[4], members[6];
  // List j is members[offsets[j]] up to members[offsets[j + 1]], so n + 1 offsets are needed. The
  // sign of an index plays no part: b, with index -1, is in the first list.
  par_build_parameter_lists(offsets, members, indices, e, n);
  const int32_t eo[4] = {0, 2, 5, 6}, em[6] = {0, 1, 2, 3, 4, 5};
  for (int j = 0; j < 4; ++j) EXPECT_EQ(offsets[j], eo[j]);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(members[k], em[k]);

  // a = 0.5, b given 9 in the model: b starts at -0.5 and stays -a.
  double model[6] = {0.5, 9.0, 1.0, 2.0, 3.0, 4.0};
  for (int k = 0; k < 6; ++k) entries[k].address = &model[k];
  double p[3];
  // The first entry of a tie supplies the start value and the others are overwritten in the model,
  // so e goes from 3.0 to 1.0.
  par_start_parameters(p, entries, indices, e);
  EXPECT_EQ(p[0], 0.5);
  EXPECT_EQ(model[1], -0.5);
  EXPECT_EQ(model[4], 1.0);
  for (double step : {0.25, -3.0, 7.5}) {
    // The three values differ, so a mix-up of parameters shows. For step 0.25, a is 0.25 and b is
    // -0.25, c, d and e are 0.5, and f is 0.75.
    double q[3] = {step, step * 2, step * 3};
    par_write_parameters(entries, indices, q, e);
    EXPECT_EQ(model[1], -model[0]);
    EXPECT_EQ(model[3], model[2]);
    EXPECT_EQ(model[5], q[2]);
  }
}

TEST(ParameterList, RefusedGroups) {
  run_fatal_stop_hook = throw_stop;
  // In order: a tie and a negative tie with nothing before them, a group without "$end", a name of
  // 32 characters, and input without a $parameter group.
  const char* bad[] = {"$parameter\n = a\n$end\n", "$parameter\n =- a\n$end\n", "$parameter\n a b\n",
                       "$parameter\n abcdefghijabcdefghijabcdefghij12\n$end\n", "$other\n$end\n"};
  for (const char* text : bad) {
    std::FILE* f = input(text);
    int32_t e = 0, n = 0;
    testing::internal::CaptureStdout();
    EXPECT_THROW(par_read_parameter_list_from(f, nullptr, nullptr, &e, &n), std::runtime_error) << text;
    testing::internal::GetCapturedStdout();
    std::fclose(f);
  }
  std::FILE* f = input("$parameter\n$end\n");
  // An empty group is valid. Starting from 5 shows that the reader itself sets both counts to
  // zero.
  int32_t e = 5, n = 5;
  par_read_parameter_list_from(f, nullptr, nullptr, &e, &n);
  std::fclose(f);
  EXPECT_EQ(e, 0);
  EXPECT_EQ(n, 0);
  run_fatal_stop_hook = nullptr;
}

TEST(ParameterList, KeyTest) {
  const int32_t one_c[] = {6, 8, 1, 1}, two_c[] = {6, 1, 6, 1};
  // A key lists the elements a molecule must contain, with -1 in unused slots. A repeated element
  // needs as many atoms: {6, 6} fails with one carbon and passes with two, which need not be
  // adjacent. A key of only -1 applies even to zero atoms.
  const int32_t cc[4] = {6, 6, -1, -1}, co[4] = {6, 8, -1, -1}, any[4] = {-1, -1, -1, -1};
  EXPECT_EQ(par_entry_applies_to_molecule(one_c, cc, 4), 0);
  EXPECT_EQ(par_entry_applies_to_molecule(two_c, cc, 4), 1);
  EXPECT_EQ(par_entry_applies_to_molecule(one_c, co, 4), 1);
  EXPECT_EQ(par_entry_applies_to_molecule(two_c, co, 4), 0);
  EXPECT_EQ(par_entry_applies_to_molecule(one_c, any, 0), 1);
}

TEST(Reactions, ReadPrintAndTerms) {
  std::vector<char> names(3 * kFitTextWidth, 0);
  std::strcpy(&names[0], "a");
  std::strcpy(&names[kFitTextWidth], "b");
  std::strcpy(&names[2 * kFitTextWidth], "c");
  // A repeated name keeps its last coefficient, so "a + 3 a" gives 3 and not 4. A reaction without
  // "* w" gets the weight 1.
  std::FILE* f = input("$reaction\n ( 2 a + b - c ) * 10\n ( a + 3 a ) * 0\n ( c )\n$end\n");
  testing::internal::CaptureStdout();
  // The first call only counts, the second fills c and w. There is no rewind between them, so the
  // reader has to find its group again by itself.
  EXPECT_EQ(par_read_reactions_from(f, nullptr, nullptr, names.data(), 3, 3), 3);
  double c[9], w[3];
  par_read_reactions_from(f, c, w, names.data(), 3, 3);
  std::string out = testing::internal::GetCapturedStdout();
  std::fclose(f);
  const double ec[9] = {2, 1, -1, 3, 0, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(c[i], ec[i]) << i;
  EXPECT_EQ(w[0], 10.0);
  EXPECT_EQ(w[1], 0.0);
  EXPECT_EQ(w[2], 1.0);
  // A coefficient of one is printed as blanks, as seen before b.
  EXPECT_NE(out.find(" react.    1 w=    10.00 ( +  2.0 a                        +      b"), std::string::npos) << out;

  // Objective and derivatives: one reaction over 3 molecules, 2 parameters.
  const double res[3] = {0.1, -0.2, 0.3}, jac[6] = {1, 2, 3, 4, 5, 6};
  double obj = 0, g[2] = {0, 0}, h[3] = {0, 0, 0}, scratch[2];
  par_add_reaction_terms(&obj, g, h, c, w, res, jac, scratch, 1, 3, 2);
  // Here rk = -0.3, j0 = 0 and j1 = 2. The term is half the weight times rk squared, so obj = 5 *
  // 0.09 = 0.45, g[1] = -6 and h[2] = 40. h is a packed triangle, and h[2] is the diagonal element
  // of the second parameter.
  double rk = 2 * 0.1 - 0.2 - 0.3, j0 = 2 + 3 - 5, j1 = 4 + 4 - 6;
  EXPECT_DOUBLE_EQ(obj, 5 * rk * rk);
  EXPECT_DOUBLE_EQ(g[0], 10 * rk * j0);
  EXPECT_DOUBLE_EQ(g[1], 10 * rk * j1);
  EXPECT_DOUBLE_EQ(h[2], 10 * j1 * j1);
}

TEST(Reactions, ConstraintFunctionsAndSoftBox) {
  ParameterEntry entries[3] = {};
  std::strcpy(entries[0].name, "a");
  std::strcpy(entries[1].name, "b");
  std::strcpy(entries[2].name, "c");
  // c is tied to b with the opposite sign, so three entries share two parameters.
  const int32_t indices[3] = {1, 2, -2};
  std::FILE* f = input("$function\n a + 2 b - c @ -1.0 1.0 100 0\n c @ 0 1 1 2\n$end\n");
  double coef[4], bounds[8];
  EXPECT_EQ(par_read_constraint_functions_from(f, coef, bounds, entries, indices, 2, 3), 2);
  std::fclose(f);
  EXPECT_EQ(coef[0], 1.0);
  EXPECT_EQ(coef[1], 1.0);  // 2 b - c, the sign of a tie not applied
  // The second function starts at coef[2], with one coefficient per parameter. Its c lands in the
  // column of b.
  EXPECT_EQ(coef[3], 1.0);
  EXPECT_EQ(bounds[2], 100.0);
  testing::internal::CaptureStdout();
  // In order: two names without an operator, too few numbers after "@", an unknown name, and input
  // that ends inside an expression. This reader reports failure by returning -1, so no stop hook
  // is needed.
  for (const char* bad : {"$function\n a b @ 0 1 1 0\n$end\n", "$function\n a @ 0 1\n$end\n",
                          "$function\n x @ 0 1 1 0\n$end\n", "$function\n a + \n"}) {
    std::FILE* g = input(bad);
    EXPECT_EQ(par_read_constraint_functions_from(g, nullptr, nullptr, entries, indices, 2, 3), -1) << bad;
    std::fclose(g);
  }
  testing::internal::GetCapturedStdout();

  // Central differences, kappa = 0 quadratic, zero at a bound.
  for (double kappa : {0.0, 0.7, -1.0}) {
    // The four numbers are the lower bound, the upper bound, the weight and kappa.
    const double b[4] = {-1.0, 2.0, 3.0, kappa};
    // The points lie on both sides of the box and inside it, all much farther than h from a bound,
    // so no difference straddles a change of formula.
    for (double z : {-4.0, -1.5, 0.3, 2.5, 9.0}) {
      double v, d1, d2, vp, vm, d1p, d1m;
      const double h = 1e-5;
      par_soft_box_penalty(&v, &d1, &d2, b, z);
      par_soft_box_penalty(&vp, &d1p, nullptr, b, z + h);
      par_soft_box_penalty(&vm, &d1m, nullptr, b, z - h);
      EXPECT_NEAR(d1, (vp - vm) / (2 * h), 1e-7) << kappa << " " << z;
      EXPECT_NEAR(d2, (d1p - d1m) / (2 * h), 1e-6) << kappa << " " << z;
      if (kappa <= 0) {
        // x is the distance beyond the nearer bound and zero inside. At z = 9 it is 7, and the
        // penalty is 1.5 * 49 = 73.5. A negative kappa gives the same as zero.
        double x = z < -1 ? z + 1 : (z > 2 ? z - 2 : 0);
        EXPECT_DOUBLE_EQ(v, 1.5 * x * x);
      }
    }
    double v, d1, d2;
    // The bound itself counts as inside, so even the second derivative is zero there.
    par_soft_box_penalty(&v, &d1, &d2, b, 2.0);
    EXPECT_EQ(v, 0.0);
    EXPECT_EQ(d1, 0.0);
    EXPECT_EQ(d2, 0.0);
  }
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// A group that runs into the next group without "$end" is refused naming
// the fault, and the end of the input does not make an empty reaction.
TEST(ParameterList, GroupsWithoutEnd) {
  run_fatal_stop_hook = [] { throw std::runtime_error("stop"); };
  // The only "$end" belongs to $optimize, and the reader must not take it as the end of
  // $parameter.
  std::FILE* f = input("$parameter\n a b\n$optimize iter=3 $end\n");
  int32_t e = 0, n = 0;
  testing::internal::CaptureStdout();
  EXPECT_THROW(par_read_parameter_list_from(f, nullptr, nullptr, &e, &n), std::runtime_error);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("no '$end' found before the next group"), std::string::npos) << out;
  std::fclose(f);
  std::vector<char> names(2 * kFitTextWidth, 0);
  std::strcpy(&names[0], "a");
  std::strcpy(&names[kFitTextWidth], "b");
  // For reactions the end of the input may close the group. The count must be 1, with no extra
  // reaction for the empty rest.
  f = input("$reaction\n ( a - b ) * 2\n");
  EXPECT_EQ(par_read_reactions_from(f, nullptr, nullptr, names.data(), 2, 2), 1);
  std::fclose(f);
  // Another group starting before "$end" is still refused, and the message has to name that group.
  f = input("$reaction\n ( a - b )\n$file\n a\n$end\n");
  testing::internal::CaptureStdout();
  EXPECT_THROW(par_read_reactions_from(f, nullptr, nullptr, names.data(), 2, 2), std::runtime_error);
  out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("'$file'!"), std::string::npos) << out;
  std::fclose(f);
  run_fatal_stop_hook = nullptr;
}

}  // namespace
}  // namespace kelvane
