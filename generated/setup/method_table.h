// Method tables of the generated correlation engines: for each theory-name
// prefix ("S_" spin orbitals, "U_" alpha and beta blocks, "R_" closed-shell
// orbitals) the fixed list of method names, the drivers each name runs and
// the record names it hands them.
//
// Every row is marked, before any work is done, as storing an energy (its
// last energy-setting driver writes the front end's energy cell) or as an
// analysis (no driver stores one: the run prints its results and ends
// without an energy). A row whose drivers are not part of this build has no
// runner; the front ends refuse it before the SCF.
//
// Names are compared exactly (case-sensitive, whole string); a name no row
// holds runs nothing here (the front ends refuse it before the SCF).
#pragma once

#include <cstdint>

namespace kelvane {

enum class GenRowKind : int32_t { kStoresEnergy, kAnalysis };

// Which value of the state count selects a row ("CISD" of the spin-orbital
// table has two rows).
enum class GenRowCondition : int32_t { kAlways, kOneState, kSeveralStates };

// Records of the spin-orbital front end, in its order of creation.
enum GenSpinOrbitalRecord : int32_t {
  kSFoo, kSFvo, kSFvv, kSRoooo, kSRvooo, kSRvvoo, kSRvovo, kSRvvvo, kSRvvvv,
  kSTvo, kSTvvoo, kSZvo, kSZvvoo, kSDoo, kSDvo, kSDvv,
  kSPoooo, kSPvooo, kSPvvoo, kSPvovo, kSPvvvo, kSPvvvv, kSRecordCount
};

struct GenSpinOrbitalArgs {
  const char* rec[kSRecordCount];
  double* energy;         // the front end's energy cell
  int32_t no, nv;         // spin-orbital counts
  int32_t noa, nva;       // their alpha parts (each class alpha first)
  int32_t ie, ne;         // selected state (from 0) and number of states
};

// The name lists of the unrestricted front end (each name "ci_" + ...):
// F6 Fooa, Foob, Fvoa, Fvob, Fvva, Fvvb; R21 and P21 the 21 integral and
// two-particle records oooo (aa, bb, ab), vooo (aa, bb, ab, ba), vvoo (aa,
// bb, ab), vovo, vvvo (aa, bb, ab, ba), vvvv (aa, bb, ab); T5 Tvoa, Tvob,
// Tvvooaa, Tvvoobb, Tvvooab; D6 Dooa, Doob, Dvoa, Dvob, Dvva, Dvvb.
struct GenUnrestrictedArgs {
  const char* f6[6];
  const char* r21[21];
  const char* t5[5];
  const char* d6[6];
  const char* p21[21];
  double* energy;
  int32_t noa, nob, nva, nvb;
  int32_t state, nstates;  // wanted state (from 0), number of states
};

// Records of the restricted front end in the order the table receives them.
enum GenRestrictedRecord : int32_t {
  kRFoo, kRFvo, kRFvv, kRSvv, kREv, kRRoooo, kRRvooo, kRRvvoo, kRRvovo, kRRvvvo, kRRvvvv,
  kRVoo, kRVvv, kRTvo, kRTvvoo, kRDoo, kRDvo, kRDvv, kRPoooo, kRPvooo, kRPvvoo, kRPvovo,
  kRPvvvo, kRPvvvv, kRXoo, kRXvv, kRYvo, kRYvvoo, kRRecordCount
};

struct GenRestrictedArgs {
  const char* rec[kRRecordCount];
  double* energy;  // E[0 .. nstates]; element 0 receives the method's energy
  int32_t natoms, no, nv;
  int32_t istate, nstates;
};

template <class Args>
struct GenMethodRow {
  const char* method;
  GenRowCondition condition;
  GenRowKind kind;
  void (*run)(const Args&);  // null: the drivers are not in this build
};

using GenSpinOrbitalRow = GenMethodRow<GenSpinOrbitalArgs>;
using GenUnrestrictedRow = GenMethodRow<GenUnrestrictedArgs>;
using GenRestrictedRow = GenMethodRow<GenRestrictedArgs>;

// The row that runs for the method name (and state count where a row asks
// for one), null when no row holds the name.
const GenSpinOrbitalRow* gen_find_spin_orbital_row(const char* method, int32_t ne);
const GenUnrestrictedRow* gen_find_unrestricted_row(const char* method);
const GenRestrictedRow* gen_find_restricted_row(const char* method);

// The whole tables, for listing and tests.
const GenSpinOrbitalRow* gen_spin_orbital_rows(int32_t* count);
const GenUnrestrictedRow* gen_unrestricted_rows(int32_t* count);
const GenRestrictedRow* gen_restricted_rows(int32_t* count);

// Run the row of the method name; nothing for a name no row holds. A row
// without a runner stops the run with a message (the front ends refuse it
// before the SCF, so this is a guard only).
void gen_dispatch_spin_orbital(const GenSpinOrbitalArgs& args, const char* method);
void gen_dispatch_unrestricted(const GenUnrestrictedArgs& args, const char* method);
void gen_dispatch_restricted(const GenRestrictedArgs& args, const char* method);

}  // namespace kelvane
