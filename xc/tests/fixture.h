// Shared set-up of the density-functional, initial-guess and job option
// tests: pool and record store, fatal stops that throw, captured output,
// and small molecules written as record "Molecule".
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane::fixture {

using testing_support::fatal_output;
using testing_support::FatalStop;
using testing_support::printed;

// A pool for the whole test program (created once) and a fresh in-memory
// record store for every call.
inline void fresh_store() {
  static bool pool = false;
  if (!pool) {
    mem_hook(nullptr, int64_t{256} << 20, 0);
    pool = true;
  }
  testing_support::install_fatal_hook();
  rec_open_store("", -64);
}

// Base of the tests: a fresh record store for every test, and every pool
// block taken during the test given back at its end, also after a test that
// ended in a fatal stop.
class StoreTest : public testing::Test {
 protected:
  StoreTest() : hook_(run_fatal_stop_hook) {
    fresh_store();
    mark_ = mem_hook(nullptr, 8, 1);
  }
  ~StoreTest() override {
    mem_release(mark_);
    run_fatal_stop_hook = hook_;  // other suites of the program may throw their own type
  }

 private:
  FatalStopHook hook_;
  void* mark_;
};

struct Atom {
  int32_t z;
  double x, y, zc;
  int32_t fragment = 0;
};

// Writes the atoms as a molecule record with the given charge and
// multiplicity of the whole structure; fragment k takes `fragment_charge`
// and `fragment_multiplicity` for k = 0 and charge 0, multiplicity 1 else.
inline void write_molecule(const std::vector<Atom>& atoms, int32_t charge = 0,
                           int32_t multiplicity = 1, int32_t fragment_charge = 0,
                           int32_t fragment_multiplicity = 1, const char* name = "Molecule") {
  const int32_t n = static_cast<int32_t>(atoms.size());
  auto* entries = mem_take<MoleculeInputAtom>(n);
  std::memset(entries, 0, sizeof(MoleculeInputAtom) * n);
  for (int32_t i = 0; i < n; ++i) {
    MoleculeInputAtom& e = entries[i];
    e.xyz[0] = atoms[i].x;
    e.xyz[1] = atoms[i].y;
    e.xyz[2] = atoms[i].zc;
    e.atomic_number = atoms[i].z;
    e.fragment = atoms[i].fragment;
    e.frag_charge = atoms[i].fragment == 0 ? fragment_charge : 0;
    e.frag_mult = atoms[i].fragment == 0 ? fragment_multiplicity : 1;
    for (int32_t& k : e.conn_index) k = -1;
  }
  Molecule* mol = mol_build_record(entries, n, n);
  mol->frag_charge[0] = charge;
  mol->frag_mult[0] = multiplicity;
  for (int32_t i = 0; i < n; ++i) mol->charge[i] = atoms[i].z > 0 ? atoms[i].z : 0;
  mol_write(name, mol);
  mem_release(mol);
}

// Water in bohr: O, H, H.
inline std::vector<Atom> water() {
  return {{8, 0.0, 0.0, -0.1294}, {1, 0.0, -1.4941, 1.0274}, {1, 0.0, 1.4941, 1.0274}};
}

// Points standard input at a file holding `text`.
inline void set_input(const std::string& text) {
  ASSERT_TRUE(testing_support::input_from_text("kelvane_fixture_input", text));
}

template <class T>
T read_value(const char* name, int64_t offset = 0) {
  T value{};
  rec_read(name, offset, &value, sizeof value);
  return value;
}

template <class T>
std::vector<T> read_values(const char* name, int64_t count, int64_t offset = 0) {
  std::vector<T> values(static_cast<size_t>(count));
  rec_read(name, offset, values.data(), static_cast<int64_t>(sizeof(T)) * count);
  return values;
}

// Size of a record in bytes: the largest end of a one-byte read that the
// store accepts.
inline int64_t record_bytes(const char* name) {
  auto readable = [name](int64_t end) {
    if (end == 0) return true;
    char byte;
    try {
      rec_read(name, end - 1, &byte, 1);
    } catch (const FatalStop&) {
      return false;
    }
    return true;
  };
  testing::internal::CaptureStdout();
  int64_t lo = 0, hi = 1;
  while (readable(hi)) {
    lo = hi;
    hi *= 2;
  }
  while (hi - lo > 1) {
    const int64_t mid = lo + (hi - lo) / 2;
    (readable(mid) ? lo : hi) = mid;
  }
  testing::internal::GetCapturedStdout();
  return lo;
}

}  // namespace kelvane::fixture
