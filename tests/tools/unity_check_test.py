#!/usr/bin/env python3
"""scripts/check_unity.py on small made-up trees, and on this tree.

    unity_check_test.py SOURCE_TREE
"""
import os
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_unity.py")

HEADER = "#pragma once\nnamespace kelvane::scf_test {\nstd::vector<double> water();\ndouble largest(int n);\n}\n"
HEADER_USER = ("#include \"scf/tests/support.h\"\nnamespace kelvane {\nnamespace {\nusing namespace scf_test;\n"
               "TEST(A, B) { EXPECT_EQ(water().size(), 9u); }\n}  // namespace\n}  // namespace kelvane\n")
OWN_WATER = ("namespace kelvane {\nnamespace {\nstd::vector<double> water() { return {}; }\n"
             "TEST(C, D) { EXPECT_TRUE(water().empty()); }\n}  // namespace\n}  // namespace kelvane\n")
SAME_CONSTANT = "namespace kelvane {\nnamespace {\nconstexpr double kStep = 1e-4;\n}\n}\n"
# an unnamed enumeration's enumerators, and a file that takes kAa from a header
SPIN_ENUM = "namespace kelvane {\nnamespace {\nenum { kAa = 0, kBb = 1,\n       kAb = 2 };\n}\n}\n"
USES_KAB = ("#include \"scf/tests/pairs.h\"\nnamespace kelvane {\nnamespace {\n"
            "TEST(E, F) { EXPECT_EQ(kAb, 3); }\n}  // namespace\n}  // namespace kelvane\n")

# Support namespaces that offer scf_test's water() again (through a
# using-directive, a using-declaration) or a water() of their own.
HEADERS = {"scf/tests/support.h": HEADER,
           "scf/tests/wide.h": "#pragma once\nnamespace kelvane::wide_test {\nusing namespace scf_test;\n}\n",
           "scf/tests/alias.h": "#pragma once\nnamespace kelvane::alias_test {\nusing scf_test::water;\n}\n",
           "scf/tests/other.h": "#pragma once\nnamespace kelvane::other_test {\nstd::vector<double> water(int n);\n}\n"}


def test_file(head, body):
    """A test source: file-scope lines, then one TEST with body."""
    return (f"namespace kelvane {{\nnamespace {{\n{head}\nTEST(G, H) {{\n{body}\n}}\n}}  // namespace\n"
            "}  // namespace kelvane\n")


def tests(**files):
    return dict(HEADERS, **{f"scf/tests/{name}.cpp": text for name, text in files.items()})


TAKES_SCF = test_file("using namespace scf_test;", "EXPECT_EQ(water().size(), 9u);")
# names that a neighbour's water() cannot answer: members, other qualifiers
MEMBER_WATERS = test_file("struct Box {\n  std::vector<double> water;\n};",
                          "Box b;\n  EXPECT_TRUE(b.water.empty() && (&b)->water.empty());\n"
                          "  EXPECT_EQ(scf_test::water().size(), 9u);\n  EXPECT_EQ(Box::water, nullptr);")
KELVANE_WATER = test_file("", "EXPECT_EQ(kelvane::water().size(), 9u);")
OWN_LOCAL = test_file("", "const double water = 2.0, largest(3.0);\n  EXPECT_LT(water, largest);")
CALLS_LARGEST = test_file("", "const double water = 2.0;\n  EXPECT_LT(water, largest(3));")
FIXTURE = ("namespace kelvane {\nnamespace {\nclass Records : public ::testing::Test {\n protected:\n"
           "  void water(const char* name) { names.push_back(name); }\n  std::vector<const char*> names;\n};\n"
           "TEST_F(Records, Put) {\n  water(\"a\");\n  EXPECT_EQ(names.size(), 1u);\n}\n}\n}\n")
MEMBER_MACRO = test_file("struct Axis {\n  std::vector<double> water;\n};\n#define ROWS(t) (&Axis::t)",
                         "EXPECT_NE(ROWS(water), nullptr);")
NESTED = ("namespace kelvane {\nnamespace {\nnamespace synthetic {\nstd::vector<double> water() { return {}; }\n"
          "}  // namespace synthetic\n}\n}\n")
USES_NESTED = test_file("", "EXPECT_TRUE(synthetic::water().empty());")
OWN_NESTED = NESTED.replace("water() { return {}; }", "water(int n) { return {}; }") + USES_NESTED

# Library sources: a folder whose CMakeLists.txt calls kelvane_library is one
# batched library.
LIB = "kelvane_library(kelvane_scf kelvane_runtime)\n"
LIB_HEADER = ("#pragma once\nnamespace kelvane {\ndouble norm(const double* x, int n);\n}\n"
              "namespace kelvane::scf_detail {\nint owner(int i);\n}\n")
CALLS_NORM = "#include \"scf/norm.h\"\nnamespace kelvane {\ndouble twice(const double* x) { return 2 * norm(x, 3); }\n}\n"
STATIC_NORM = "namespace kelvane {\nstatic double norm(const double* x) { return x[0]; }\n}\n"
ANON_NORM = "namespace kelvane {\nnamespace {\n\ndouble norm(const double* x) { return x[0]; }\n\n}  // namespace\n}\n"
EXTERN_NORM = "namespace kelvane {\ndouble norm(const double* x, int n) { return x[0] * n; }\n}\n"
MACRO = "#define NORM_OF(x) norm(x, 3)\nnamespace kelvane {\n}\n"
USES_MACRO = "namespace kelvane {\ndouble f(const double* x) { return NORM_OF(x); }\n}\n"
DIRECTIVE = "#include \"scf/norm.h\"\nnamespace kelvane {\nusing namespace scf_detail;\nint g() { return owner(1); }\n}\n"
USES_OWNER = "namespace kelvane {\nint owner(int i, int n);\nint h() { return owner(1, 2); }\n}\n"
OWN_VARIABLE = "namespace kelvane {\ndouble k(const double* x) {\n  double norm = x[0];\n  return norm;\n}\n}\n"
CONSTANTS = "namespace kelvane {\nnamespace {\nconstexpr int kRows = 2, kNorm = 3;\n}\n}\n"
# norm as a variable in one function, taken as the function itself in another
POINTS_AT_NORM = OWN_VARIABLE + "namespace kelvane {\ndouble (*pick())(const double*) { return norm; }\n}\n"
PRAGMA = "#pragma GCC optimize(\"unroll-loops\")\nnamespace kelvane {\nint p() { return 1; }\n}\n"
PUSHED = "#pragma GCC diagnostic push\nnamespace kelvane {\nint push_count() { return 1; }\n}\n#pragma GCC diagnostic pop\n"
USES_KNORM = "#include \"scf/k.h\"\nnamespace kelvane {\nint m() { return kNorm; }\n}\n"
GENERATED = "kelvane_library(kelvane_kernels kelvane_runtime)\n"


def library(**files):
    return dict({"scf/CMakeLists.txt": LIB, "scf/norm.h": LIB_HEADER}, **files)


# name, files of the tree, the alone list, whether the check passes, a text its output holds
CASES = [
    ("a neighbour's water() hides the header's", {"scf/tests/support.h": HEADER, "scf/tests/a_test.cpp": HEADER_USER,
                                                  "scf/tests/b_test.cpp": OWN_WATER}, "", False,
     "a_test.cpp uses water, which b_test.cpp"),
    ("the file alone", {"scf/tests/support.h": HEADER, "scf/tests/a_test.cpp": HEADER_USER,
                        "scf/tests/b_test.cpp": OWN_WATER}, "scf/tests/b_test.cpp\n", True, "1 batched"),
    ("other folders do not meet", {"scf/tests/support.h": HEADER, "scf/tests/a_test.cpp": HEADER_USER,
                                   "dft/tests/b_test.cpp": OWN_WATER}, "", True, "no shared helper names"),
    ("equal constants are the compiler's to refuse", {"mm/tests/a_test.cpp": SAME_CONSTANT + "// kStep\n",
                                                      "mm/tests/b_test.cpp": SAME_CONSTANT}, "", True, ""),
    ("a neighbour's enumerator hides the header's", {"scf/tests/a_test.cpp": USES_KAB,
                                                     "scf/tests/b_test.cpp": SPIN_ENUM}, "", False,
     "a_test.cpp uses kAb, which b_test.cpp"),
    ("equal enumerations are the compiler's to refuse", {"scf/tests/a_test.cpp": SPIN_ENUM + "// kAb\n",
                                                         "scf/tests/b_test.cpp": SPIN_ENUM}, "", True, ""),
    ("a library's static helper hides the header's", library(**{"scf/a.cpp": CALLS_NORM, "scf/b.cpp": STATIC_NORM}),
     "", False, "scf: a.cpp uses norm, which b.cpp"),
    ("so does an unnamed namespace's", library(**{"scf/a.cpp": CALLS_NORM, "scf/b.cpp": ANON_NORM}),
     "", False, "scf: a.cpp uses norm, which b.cpp"),
    ("a subfolder's source is the library's", library(**{"scf/a.cpp": CALLS_NORM, "scf/parts/b.cpp": STATIC_NORM}),
     "", False, "scf: a.cpp uses norm, which parts/b.cpp"),
    ("the helper's file alone", library(**{"scf/a.cpp": CALLS_NORM, "scf/b.cpp": STATIC_NORM}),
     "scf/b.cpp\n", True, "1 batched library"),
    ("a function of external linkage is the same function", library(**{"scf/a.cpp": CALLS_NORM,
                                                                       "scf/b.cpp": EXTERN_NORM}), "", True, ""),
    ("a variable of the helper's name hides it", library(**{"scf/a.cpp": OWN_VARIABLE, "scf/b.cpp": STATIC_NORM}),
     "", True, ""),
    ("but not from a call", library(**{"scf/a.cpp": OWN_VARIABLE + CALLS_NORM, "scf/b.cpp": STATIC_NORM}),
     "", False, "a.cpp uses norm, which b.cpp"),
    ("nor in a function that does not declare it", library(**{"scf/a.cpp": POINTS_AT_NORM, "scf/b.cpp": STATIC_NORM}),
     "", False, "a.cpp uses norm, which b.cpp"),
    ("an optimisation pragma would hold for the batch", library(**{"scf/a.cpp": PRAGMA, "scf/b.cpp": CALLS_NORM}),
     "", False, 'a.cpp sets "#pragma GCC optimize"'),
    ("so would a target pragma in a test", {"scf/tests/a_test.cpp": PRAGMA.replace("optimize(\"unroll-loops\")",
                                                                                  "target(\"avx2\")"),
                                            "scf/tests/b_test.cpp": OWN_WATER}, "", False,
     'a_test.cpp sets "#pragma GCC target"'),
    ("the pragma's file alone", library(**{"scf/a.cpp": PRAGMA, "scf/b.cpp": CALLS_NORM}), "scf/a.cpp\n", True,
     "1 batched library"),
    ("a diagnostic pragma's words name nothing", library(**{"scf/a.cpp": PUSHED, "scf/b.cpp": STATIC_NORM.replace(
        "norm", "push")}), "", True, ""),
    ("each constant of a declaration", library(**{"scf/a.cpp": USES_KNORM, "scf/b.cpp": CONSTANTS}),
     "", False, "a.cpp uses kNorm, which b.cpp"),
    ("a macro left defined", library(**{"scf/a.cpp": MACRO, "scf/b.cpp": USES_MACRO}), "", False,
     "b.cpp uses NORM_OF, which a.cpp"),
    ("a macro undefined again", library(**{"scf/a.cpp": MACRO + "#undef NORM_OF\n", "scf/b.cpp": USES_MACRO}),
     "", True, ""),
    ("a using-directive reaches the next file", library(**{"scf/a.cpp": DIRECTIVE, "scf/b.cpp": USES_OWNER}),
     "", False, "b.cpp uses owner, which a.cpp defines or takes in (using namespace scf_detail)"),
    ("a member or another namespace's name is no use of a neighbour's",
     tests(a_test=MEMBER_WATERS, b_test=OWN_WATER), "", True, ""),
    ("but kelvane:: reaches the unnamed namespace", tests(a_test=KELVANE_WATER, b_test=OWN_WATER), "", False,
     "a_test.cpp uses water, which b_test.cpp"),
    ("a namespace that takes in the directive's one", tests(a_test=test_file("using namespace wide_test;", "water();"),
                                                            b_test=TAKES_SCF), "", True, ""),
    ("a using-declaration of the same helper", tests(a_test=test_file("using alias_test::water;", "water();"),
                                                     b_test=TAKES_SCF), "", True, ""),
    ("the file's using-declaration hides a directive's other helper",
     tests(a_test=test_file("using scf_test::water;", "water();"), b_test=test_file("using namespace other_test;", "")),
     "", True, ""),
    ("two directives' different helpers meet", tests(a_test=TAKES_SCF, b_test=test_file("using namespace other_test;",
                                                                                         "")), "", False,
     "a_test.cpp uses water, which b_test.cpp defines or takes in (using namespace other_test)"),
    ("a using-declaration hides the next file's directive", tests(a_test=test_file("using other_test::water;", ""),
                                                                  b_test=TAKES_SCF), "", False,
     "b_test.cpp uses water, which a_test.cpp defines or takes in (using other_test::water;)"),
    ("the file's own variables hide a helper", tests(a_test=OWN_LOCAL, b_test=OWN_WATER), "", True, ""),
    ("but not where it calls it", tests(a_test=CALLS_LARGEST, b_test=test_file("double largest(int n) { return n; }",
                                                                               "")), "", False,
     "a_test.cpp uses largest, which b_test.cpp"),
    ("a fixture's members answer its TEST_F bodies", tests(a_test=FIXTURE, b_test=OWN_WATER), "", True, ""),
    ("a macro's argument that names a member", tests(a_test=MEMBER_MACRO, b_test=OWN_WATER), "", True, ""),
    ("a nested namespace's names only through it", tests(a_test=TAKES_SCF, b_test=NESTED), "", True, ""),
    ("a neighbour's nested namespace answers the name qualified by it", tests(a_test=USES_NESTED, b_test=NESTED),
     "", False, "a_test.cpp uses synthetic, which b_test.cpp defines or takes in (namespace synthetic {)"),
    ("nested namespaces of one name join", tests(a_test=OWN_NESTED, b_test=NESTED), "", False,
     "a_test.cpp uses synthetic::water, which b_test.cpp"),
    ("their equal definitions are the compiler's", tests(a_test=NESTED + USES_NESTED, b_test=NESTED), "", True, ""),
    ("the generated libraries are not batched", {"generated/k/CMakeLists.txt": GENERATED,
                                                 "generated/k/a.cpp": CALLS_NORM, "generated/k/b.cpp": STATIC_NORM},
     "", True, "0 batched library"),
]


def run(tree):
    return subprocess.run([sys.executable, SCRIPT, tree], capture_output=True, text=True)


def main():
    failures = 0
    for name, files, alone, passes, text in CASES:
        with tempfile.TemporaryDirectory() as tree:
            for rel, content in dict(files, **{"scripts/unity_alone.txt": "# list\n" + alone}).items():
                os.makedirs(os.path.dirname(os.path.join(tree, rel)), exist_ok=True)
                with open(os.path.join(tree, rel), "w") as f:
                    f.write(content)
            r = run(tree)
            if (r.returncode == 0) != passes or text not in r.stdout:
                print(f"FAILED {name}: exit {r.returncode}\n{r.stdout}{r.stderr}")
                failures += 1
    r = run(sys.argv[1])
    if r.returncode != 0:
        print(f"FAILED this tree:\n{r.stdout}{r.stderr}")
        failures += 1
    print(f"unity check: {len(CASES) + 1 - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
