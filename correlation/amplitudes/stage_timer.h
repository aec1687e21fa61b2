// The timing section of one stage of an amplitude run (the amplitude
// iterations, the triples, the response, the density): reset and started
// when made, stopped and its " time:" line printed when it ends, so that a
// user sees each stage's processor and wall seconds as it finishes (and
// again among the sections at the end of the run).  pause() and resume()
// leave out a nested stage that has a line of its own.  Collective, as the
// timer sections are.
#pragma once

#include "runtime/runtime.h"

namespace kelvane {

class StageTimer {
 public:
  explicit StageTimer(const char* label) : label_(label) {
    tim_section(label_, '0');
    tim_section(label_, '-');
  }
  ~StageTimer() {
    if (running_) tim_section(label_, '+');
    tim_section(label_, 'r');
  }
  StageTimer(const StageTimer&) = delete;
  StageTimer& operator=(const StageTimer&) = delete;
  void pause() {
    if (running_) tim_section(label_, '+');
    running_ = false;
  }
  void resume() {
    if (!running_) tim_section(label_, '-');
    running_ = true;
  }

 private:
  const char* label_;
  bool running_ = true;
};

// The section of the perturbative triples: CCSD(T) (with the singles
// terms), CCSD[T] (the doubles alone) or the triples of tau.
inline const char* triples_stage_label(bool parenthesised, bool bracketed) {
  return parenthesised ? "(T) correction" : bracketed ? "[T] correction" : "triples correction";
}

}  // namespace kelvane
