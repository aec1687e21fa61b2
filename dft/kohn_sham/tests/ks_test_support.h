// Shared pieces of the fitted Kohn-Sham tests.
#pragma once

namespace kelvane::test {

// A small s and p fitting set of H and O.
inline constexpr const char* kSmallFit =
    "$basis2\n"
    "1 3\n0 1\n 4.0 1.0\n0 1\n 1.0 1.0\n1 1\n 1.0 1.0\n"
    "8 6\n0 1\n 60.0 1.0\n0 1\n 15.0 1.0\n0 1\n 4.0 1.0\n0 1\n 1.0 1.0\n1 1\n 4.0 1.0\n1 1\n 1.0 1.0\n"
    "$end\n";

}  // namespace kelvane::test
