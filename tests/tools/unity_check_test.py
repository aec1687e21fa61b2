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
