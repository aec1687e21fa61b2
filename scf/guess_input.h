// Input of the initial guess: group "guess" (and group "ce" of given
// vectors) into the records "guess.type", "guess.mix", "guess.loc",
// "guess.g", "guess_a", "guess_na", "guess_nb" and "guess_Ca", "guess_ea",
// "guess_Cb", "guess_eb".
#pragma once

#include <cstdint>

namespace kelvane {

constexpr int32_t kGuessElements = 102;  // model density exponents for Z = 1 .. 102

// Guess types of record "guess.type".
enum GuessType : int32_t {
  kGuessModelHamiltonian = 2,  // "NEW" or no type
  kGuessAtomicMinimal = 1,     // "OLD"
  kGuessSkip = 0,              // "SKIP"
  kGuessFromFile = -1,         // "read" > 0
  kGuessFromGroupCe = -2,      // "read" < 0
};

// Default exponents of the one-electron model density, a[Z-1] for Z = 1 .. 102.
void guess_default_density_exponents(double* a);

// Master: reads "Nbasis" and "restrict", group "guess" and, with a negative
// "read", group "ce", and writes the guess records. Other nodes return at
// once. An unknown type word prints "typ=%s\n" and stops the run.
void guess_read_guess_group();

}  // namespace kelvane
