// Reactions and soft constraint functions of the fit.
#include "fitting/reactions.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fitting/training_set.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// A whole word that is a number.
bool word_number(const char* word, double* x) {
  char* end = nullptr;
  double v = std::strtod(word, &end);
  // The whole word must be consumed, so "2x" is no number. The finite test also turns away "inf",
  // "nan" and overflowing values such as 1e999.
  if (end == word || *end != '\0' || !std::isfinite(v)) return false;
  *x = v;
  return true;
}

[[noreturn]] void wrong_word(const char* word) {
  std::printf("'%s'!\n", word);
  run_fatal_stop();
}

int32_t find_name(const char* names, int32_t m, const char* word) {
  // Names sit at a fixed stride of kFitTextWidth, and the first match wins if a name occurs twice.
  for (int32_t i = 0; i < m; ++i)
    if (std::strcmp(names + static_cast<int64_t>(i) * kFitTextWidth, word) == 0) return i;
  return -1;
}

}  // namespace

int32_t par_read_reactions(double* coefficients, double* weights, const char* names, int32_t m, int32_t limit) {
  return par_read_reactions_from(stdin, coefficients, weights, names, m, limit);
}

// Reads reactions such as "( 2 A - B ) * 10", which gives the row A = 2, B = -1 and the weight 10.
// Words are split at blanks, so brackets and signs must stand alone. Both output arrays may be
// null to obtain the count first, and the rewind makes a second pass possible. A missing group
// gives 0, while a malformed term stops the run.
int32_t par_read_reactions_from(std::FILE* in, double* coefficients, double* weights, const char* names,
                                int32_t m, int32_t limit) {
  std::rewind(in);
  if (!inp_match_group(in, "reaction", 1)) return 0;
  std::vector<double> storage(m > 0 ? m : 1);
  double* row = storage.data();
  int32_t count = 0;
  char mark_word[64];
  int32_t mark = 0;
  // The limit is tested before the next mark is read, so reaching it leaves mark at 0 and the
  // check after the loop does not fire.
  while (count < limit && (mark = par_next_group_mark(in, mark_word)) == 0) {
    for (int32_t i = 0; i < m; ++i) row[i] = 0.0;
    enum { kStart, kTerm, kName, kAfterName, kDone } state = kStart;
    double coefficient = 1.0;
    char word[kFitTextWidth + 1];
    // The width 128 in the format has to fit word, whose size follows kFitTextWidth, so the two
    // must change together.
    while (state != kDone && std::fscanf(in, " %128s", word) == 1) {
      double x = 0;
      int32_t at = -1;
      if (std::strcmp(word, "(") == 0) {
        if (state != kStart) wrong_word(word);
        coefficient = 1.0;
        state = kTerm;
      } else if (std::strcmp(word, ")") == 0) {
        if (state != kAfterName) {
          std::printf(")!\n");
          run_fatal_stop();
        }
        state = kDone;
      } else if ((std::strcmp(word, "+") == 0 || std::strcmp(word, "-") == 0) && state == kAfterName) {
        coefficient = word[0] == '+' ? 1.0 : -1.0;
        // After a sign, either a number or a name may follow. The name lookup comes before the
        // number test, so a molecule called "2" is taken as a name.
        state = kTerm;
      } else if ((state == kTerm || state == kName) && (at = find_name(names, m, word)) >= 0) {
        row[at] = coefficient;
        state = kAfterName;
      } else if (state == kTerm && word_number(word, &x)) {
        // Multiplying keeps the sign read before: "- 2 B" goes from -1 to -2. The next word must
        // then be a name, as a second number is refused.
        coefficient *= x;
        state = kName;
      } else {
        wrong_word(word);
      }
    }
    if (state == kStart) break;  // the input ended before another reaction
    double w = 1.0;
    // The weight is optional. A failed match may already have consumed input, so the position is
    // restored for the next reaction, which needs a seekable stream.
    long at = std::ftell(in);
    if (std::fscanf(in, " * %lf", &w) != 1) {
      std::fseek(in, at, SEEK_SET);
      w = 1.0;
    }
    if (weights) weights[count] = w;
    if (coefficients) {
      std::memcpy(coefficients + static_cast<int64_t>(count) * m, row, sizeof(double) * m);
      std::printf(" react. %4d w=%9.2lf ", count + 1, w);
      par_print_reaction_formula(names, row, m);
      std::printf("\n");
    }
    ++count;
    if (state != kDone) break;  // the end of the input ended the terms
  }
  if (mark < 0) {
    std::printf("'$%s'!\n", mark_word);
    run_fatal_stop();
  }
  return count;
}

void par_print_reaction_formula(const char* names, const double* c, int32_t m) {
  std::printf("(");
  for (int32_t i = 0; i < m; ++i) {
    if (c[i] == 0.0) continue;
    std::printf(c[i] < 0 ? " - " : " + ");
    // A coefficient of size 1 is replaced by five blanks, the width of a printed number, to keep
    // the names aligned.
    if (std::fabs(c[i]) == 1.0) std::printf("     ");
    else std::printf("%4.1lf ", std::fabs(c[i]));
    std::printf("%-24s", names + static_cast<int64_t>(i) * kFitTextWidth);
  }
  std::printf(" )");
}

int32_t par_read_constraint_functions(double* coefficients, double* bounds, const ParameterEntry* entries,
                                      const int32_t* indices, int32_t n, int32_t e) {
  return par_read_constraint_functions_from(stdin, coefficients, bounds, entries, indices, n, e);
}

// Reads functions such as "a - 2 b @ 0 1 10 0", a linear combination of parameters followed by
// four penalty numbers. Unlike the reaction reader it returns -1 on malformed input instead of
// stopping, so the caller must tell that apart from 0 for a missing group. Null arrays give the
// count alone.
int32_t par_read_constraint_functions_from(std::FILE* in, double* coefficients, double* bounds,
                                           const ParameterEntry* entries, const int32_t* indices, int32_t n,
                                           int32_t e) {
  std::rewind(in);
  if (!inp_match_group(in, "function", 1)) return 0;
  int32_t count = 0;
  char mark_word[64];
  int32_t mark = 0;
  while ((mark = par_next_group_mark(in, mark_word)) == 0) {
    double* row = coefficients ? coefficients + static_cast<int64_t>(count) * n : nullptr;
    if (row)
      for (int32_t j = 0; j < n; ++j) row[j] = 0.0;
    enum { kStart, kAfterName, kAfterSign, kAfterNumber } state = kStart;
    double coefficient = 1.0;
    char word[64];
    bool ended = false;
    while (!ended) {
      if (std::fscanf(in, " %63s", word) != 1) {
        std::printf("'%s'!\n", "$end");
        return -1;
      }
      double x = 0;
      int32_t k = -1;
      if (std::strcmp(word, "@") == 0) {
        // "@" closes the expression, and the numbers after it are read outside the word loop.
        ended = true;
      } else if ((std::strcmp(word, "+") == 0 || std::strcmp(word, "-") == 0) &&
                 (state == kStart || state == kAfterName)) {
        coefficient = word[0] == '+' ? 1.0 : -1.0;
        state = kAfterSign;
      } else if (state == kAfterSign && word_number(word, &x)) {
        coefficient *= x;
        // A number is accepted only directly after a sign, so a leading factor is written "+ 2 a".
        // Without a sign the first word is looked up as a name.
        state = kAfterNumber;
      } else if (state != kAfterName) {
        for (int32_t i = 0; i < e && k < 0; ++i)
          if (std::strcmp(entries[i].name, word) == 0) k = i;
        if (k < 0) {
          std::printf("'%s'!\n", word);
          return -1;
        }
        if (row) row[std::abs(indices[k]) - 1] += coefficient;
        state = kAfterName;
      } else {
        std::printf("'%s'!\n", word);
        return -1;
      }
    }
    double b[4];
    if (std::fscanf(in, "%lf%lf%lf%lf", &b[0], &b[1], &b[2], &b[3]) != 4) {
      std::printf("'%s'!\n", "@");
      return -1;
    }
    if (bounds) std::memcpy(bounds + 4 * static_cast<int64_t>(count), b, sizeof b);
    ++count;
  }
  if (mark < 0) {
    std::printf("'$%s'!\n", mark_word);
    return -1;
  }
  return count;
}

// Penalizes z outside the interval b[0] to b[1] with strength b[2]. With b[3] at zero or below it
// is a plain parabola: bounds 0 and 1, strength 10 and z = 1.5 give x = 0.5, value 1.25, slope 5
// and curvature 10. A positive b[3] bends it so that far from the box it grows only linearly,
// towards 0.5 b[2] |x| / sqrt(b[3]).
void par_soft_box_penalty(double* value, double* first, double* second, const double* b, double z) {
  double x = 0.0;
  if (z < b[0]) x = z - b[0];
  else if (z > b[1]) x = z - b[1];
  double c = (b[3] > 0.0 ? b[3] : 0.0) * x * x;
  double s = 1.0 / (1.0 + c);
  double t = std::sqrt(s);
  *value = 0.5 * b[2] * x * x * t;
  if (first) *first = 0.5 * b[2] * x * (2.0 + c) * t * s;
  // The curvature changes sign at c = 2, so for a positive b[2] a point far outside a flattened
  // box adds a negative term to the Hessian.
  if (second) *second = 0.5 * b[2] * (2.0 - c) * t * s * s;
  // x = 0 inside the box: every derivative is zero there.
  if (x == 0.0 && second) *second = 0.0;
}

// Adds to whatever the outputs already hold, so they must be initialized before. residuals holds
// one value per molecule and jacobian one row of n per molecule. jk is scratch space of length n,
// overwritten for each reaction.
void par_add_reaction_terms(double* objective, double* gradient, double* hessian, const double* coefficients,
                            const double* weights, const double* residuals, const double* jacobian,
                            double* jk, int32_t r, int32_t m, int32_t n) {
  for (int32_t k = 0; k < r; ++k) {
    const double* c = coefficients + static_cast<int64_t>(k) * m;
    double rk = 0.0;
    for (int32_t i = 0; i < m; ++i) rk += c[i] * residuals[i];
    *objective += 0.5 * weights[k] * rk * rk;
    // Without a jacobian only the objective is updated, and gradient, hessian and jk are not
    // touched.
    if (!jacobian) continue;
    for (int32_t j = 0; j < n; ++j) jk[j] = 0.0;
    for (int32_t i = 0; i < m; ++i) {
      if (c[i] == 0.0) continue;
      const double* row = jacobian + static_cast<int64_t>(i) * n;
      for (int32_t j = 0; j < n; ++j) jk[j] += c[i] * row[j];
    }
    for (int32_t a = 0; a < n; ++a) {
      gradient[a] += weights[k] * rk * jk[a];
      double wa = weights[k] * jk[a];
      // The Hessian is a packed lower triangle whose row a starts at a(a+1)/2, so row 2 starts at
      // element 3. Only b up to a is stored.
      double* h = hessian + static_cast<int64_t>(a) * (a + 1) / 2;
      for (int32_t b = 0; b <= a; ++b) h[b] += wa * jk[b];
    }
  }
}

void par_add_constraint_terms(double* objective, double* gradient, double* hessian, const double* coefficients,
                              const double* bounds, const double* p, int32_t f, int32_t n) {
  for (int32_t k = 0; k < f; ++k) {
    const double* a = coefficients + static_cast<int64_t>(k) * n;
    double z = 0.0;
    for (int32_t j = 0; j < n; ++j) z += a[j] * p[j];
    double v = 0, d1 = 0, d2 = 0;
    par_soft_box_penalty(&v, &d1, &d2, bounds + 4 * static_cast<int64_t>(k), z);
    *objective += v;
    // A null gradient asks for the objective alone. When gradient is given, hessian must be given
    // too.
    if (!gradient) continue;
    for (int32_t i = 0; i < n; ++i) {
      gradient[i] += d1 * a[i];
      double* h = hessian + static_cast<int64_t>(i) * (i + 1) / 2;
      // z is linear in p, so the chain rule leaves only d2 times the product of coefficients, with
      // no further second-order term.
      for (int32_t j = 0; j <= i; ++j) h[j] += d2 * a[i] * a[j];
    }
  }
}

}  // namespace kelvane
