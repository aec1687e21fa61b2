// The three method tables: every row present, exact matching, the state
// condition of the spin-orbital "CISD", the energy marks, and the refusal of
// a row whose drivers are not built.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "generated/setup/method_table.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

template <class Row>
std::set<std::string> names_method_table(const Row* rows, int32_t n) {
  std::set<std::string> s;
  for (int32_t i = 0; i < n; ++i) s.insert(rows[i].method);
  return s;
}

TEST(MethodTable, EveryRowIsPresentOnce) {
  int32_t ns = 0, nu = 0, nr = 0;
  const GenSpinOrbitalRow* s = gen_spin_orbital_rows(&ns);
  const GenUnrestrictedRow* u = gen_unrestricted_rows(&nu);
  const GenRestrictedRow* r = gen_restricted_rows(&nr);
  // 44 spin-orbital rows ("CISD" twice, told apart by the state count), the
  // 15 unrestricted rows plus "MP2" and "MP2_DIAG" of the front end, and 39
  // restricted entries of which three hold two names each.
  EXPECT_EQ(ns, 44);
  EXPECT_EQ(names_method_table(s, ns).size(), 43u);
  EXPECT_EQ(nu, 17);
  EXPECT_EQ(names_method_table(u, nu).size(), 17u);
  EXPECT_EQ(nr, 42);
  EXPECT_EQ(names_method_table(r, nr).size(), 42u);
}

TEST(MethodTable, NamesMatchExactlyAndMarksFollowTheDrivers) {
  struct Case {
    char flavour;
    const char* method;
    int32_t ne;
    bool found;
    GenRowKind kind;
  };
  const GenRowKind E = GenRowKind::kStoresEnergy, A = GenRowKind::kAnalysis;
  const Case cases[] = {
      {'S', "MP2", 1, true, A},        {'S', "CIS", 1, true, E},       {'S', "CISD", 1, true, E},
      // Several CISD states store the selected root, as the CI ladder and
      // CCSDT rows store their energies.
      {'S', "CISD", 2, true, E},       {'S', "CISS", 1, true, A},      {'S', "CCSDSDI", 1, true, E},
      {'S', "CISDTQ", 1, true, E},     {'S', "CCSDT", 1, true, E},     {'S', "CISDT1", 1, true, E},
      // The ionised-state CI stores root IE as well.
      {'S', "CISDI", 1, true, E},      {'S', "CISDTQI", 2, true, E},   {'U', "CISDI", 1, true, E},
      {'U', "CISDT", 1, true, E},
      {'S', "mp2", 1, false, E},       {'S', "MP2 ", 1, false, E},     {'S', "CCSDT_N10", 1, false, E},
      {'U', "MP2", 1, true, A},        {'U', "MP2_DIAG", 1, true, A},  {'U', "CIS2DT", 1, true, A},
      {'U', "CISM", 1, true, E},       {'U', "ccsd", 1, false, E},     {'U', "CCSD_1", 1, false, E},
      {'R', "MP2", 1, true, E},        {'R', "CIS", 1, true, E},       {'R', "HCIS", 1, true, A},
      // The closed-shell CISDSD_T stores its selected state, as the
      // spin-orbital excited-state rows do; LMP2 stores its final energy.
      {'R', "LMP2", 1, true, E},       {'R', "POOOO_L", 1, true, A},   {'R', "CISDSD_T", 1, true, E},
      {'R', "MP2_DIAG_L", 1, true, E}, {'R', "MMP2(CCD)", 1, true, E}, {'R', "PT4SDQ", 1, false, E},
      {'R', "CCSDT", 1, false, E},
  };
  for (const Case& c : cases) {
    const void* row = nullptr;
    GenRowKind kind = E;
    if (c.flavour == 'S') {
      const GenSpinOrbitalRow* x = gen_find_spin_orbital_row(c.method, c.ne);
      row = x;
      if (x) kind = x->kind;
    } else if (c.flavour == 'U') {
      const GenUnrestrictedRow* x = gen_find_unrestricted_row(c.method);
      row = x;
      if (x) kind = x->kind;
    } else {
      const GenRestrictedRow* x = gen_find_restricted_row(c.method);
      row = x;
      if (x) kind = x->kind;
    }
    EXPECT_EQ(row != nullptr, c.found) << c.flavour << "_" << c.method << " ne=" << c.ne;
    if (row && c.found) {
      EXPECT_EQ(kind, c.kind) << c.flavour << "_" << c.method;
    }
  }
  EXPECT_NE(gen_find_spin_orbital_row("CISD", 1), gen_find_spin_orbital_row("CISD", 3));
}

TEST(MethodTable, ARowWithoutDriversStopsWithAMessageAndAnUnknownNameRunsNothing) {
  GenRestrictedArgs a{};
  double e = 1.5;
  a.energy = &e;
  const std::string out = testing_support::fatal_output([&] { gen_dispatch_restricted(a, "MMP2J"); });
  EXPECT_NE(out.find("theory R_MMP2J: the generated method \"MMP2J\" is not available in this build"),
            std::string::npos)
      << out;
  const std::string none = testing_support::printed([&] { gen_dispatch_restricted(a, "NOSUCH"); });
  EXPECT_EQ(none, "");
  EXPECT_EQ(e, 1.5);
}

}  // namespace
}  // namespace kelvane
