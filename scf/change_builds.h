// When the integral-direct SCFs build their two-electron matrices from the
// change of the densities (the default arithmetic): between whole builds
// (the first, every kWholeEvery-th, the last iteration's) J and K of
// D - D(previous), screened kCutoffFactor times tighter than a whole build
// (the quartets they drop would otherwise add up over the builds), are
// added to the previous matrices. The integral-direct HF screens its
// builds from the change before the refresh (below) at the whole build's
// cut-off: the refresh clears what they drop (caffeine RHF cc-pVDZ: a
// seventh fewer integrals, the same iterations). The screening weighs each quartet by the
// density it meets, so late in the iterations, where the densities barely
// move, most quartets drop out. Such builds carry the screening's noise,
// which a tight convergence can reach: where the gradient stops falling
// after one of them near that noise, the builds are whole ones to the end.
// The noise that the builds from the change add up to is what a whole
// build at the end must confirm a convergence through: once the gradient
// is below kRefresh convergence thresholds, one whole build (a refresh)
// clears it, and the few builds from the change after it add little, so
// that the last iteration's whole build confirms a convergence seen on
// them (C20H42 RHF cc-pVDZ: three whole builds in 13 iterations; whole
// builds to the end after a convergence that the last whole build did not
// confirm took six, going on from the change after it 19 iterations). A
// last iteration that does not confirm it goes on with builds from the
// change from its whole build.
// The reference arithmetic builds whole every time.
#pragma once

#include <cstdint>

namespace kelvane {

struct ScfChangeBuilds {
  static constexpr int32_t kWholeEvery = 20;
  static constexpr double kCutoffFactor = 0.1;
  // a gradient above this fraction of the previous one has stalled ...
  static constexpr double kStalled = 0.7;
  // ... when it is below this many integral cutoffs (above, the
  // quasi-Newton steps' own ups and downs are no stall)
  static constexpr double kNoise = 100.0;
  static constexpr double kRefresh = 100.0;
  static constexpr int32_t kWholeOnly = -2;
  int32_t count = -1;  // builds since the last whole one; -1: none yet; kWholeOnly
  double previous_gradient = 0;
  bool whole_next = false;  // the next build whole, the builds from the change going on from it
  bool refreshed = false;   // the refresh was made
  int32_t whole_builds = 0;  // whole builds so far
};

// Whether the next build takes the change (never where `whole` is asked).
inline bool scf_change_build_next(const ScfChangeBuilds& b, bool whole) {
  return !whole && !b.whole_next && b.count >= 0 && b.count + 1 < ScfChangeBuilds::kWholeEvery;
}

// After a build (from the change or whole); false when nothing need be
// kept for the next one (whole builds to the end).
inline bool scf_change_build_done(ScfChangeBuilds* b, bool from_change) {
  if (!from_change) {
    ++b->whole_builds;
    b->whole_next = false;
  }
  if (b->count == ScfChangeBuilds::kWholeOnly) return false;
  b->count = from_change ? b->count + 1 : 0;
  return true;
}

// The gradient g of the iteration just built, with the integral cutoff and
// (where the builds refresh, above 0) the convergence threshold.
inline void scf_change_build_gradient(ScfChangeBuilds* b, double g, double cutoff, double threshold = 0) {
  if (b->count > 0 && g < ScfChangeBuilds::kNoise * cutoff && g > ScfChangeBuilds::kStalled * b->previous_gradient)
    b->count = ScfChangeBuilds::kWholeOnly;
  b->previous_gradient = g;
  if (threshold > 0 && b->count > 0 && !b->refreshed && g < ScfChangeBuilds::kRefresh * threshold) {
    b->whole_next = true;
    b->refreshed = true;
  }
}

// The cut-off of a build from the change of the integral-direct HF: the
// whole build's before the refresh, kCutoffFactor times it after.
inline double scf_change_build_cutoff(const ScfChangeBuilds& b, double cutoff) {
  return b.refreshed ? ScfChangeBuilds::kCutoffFactor * cutoff : cutoff;
}

// Whole builds from now on (the last iteration).
inline void scf_change_build_whole_only(ScfChangeBuilds* b) { b->count = ScfChangeBuilds::kWholeOnly; }

// The next build whole (the last iteration's), kept as the start of the
// builds from the change after it.
inline void scf_change_build_whole_next(ScfChangeBuilds* b) {
  if (b->count != ScfChangeBuilds::kWholeOnly) b->whole_next = true;
}

}  // namespace kelvane
