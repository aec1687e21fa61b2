// Angular index lists of the QM model parameters: 17 families of tuples over
// 500 list positions. The order of the tuples is part of the stored format.
#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "qmmodel/params/qm_params.h"

namespace kelvane {
namespace {

// Appends one tuple when writing; counts always.
struct Emitter {
  // Null means count only. Otherwise it moves forward one byte per field, and the caller must have
  // provided room for count times width bytes.
  int8_t* out;
  int32_t count = 0;
  void emit(std::initializer_list<int32_t> fields) {
    if (out)
      for (int32_t f : fields) *out++ = static_cast<int8_t>(f);
    ++count;
  }
};

// Clears the lowest bit, so 5 becomes 4 and even numbers stay.
int32_t even_floor(int32_t x) { return x & ~1; }

}  // namespace

// Runs over pairs of shell pairs, (i, k) with k <= i and (l, m) with m <= l. When l equals i, m
// stops at k, so each combination appears once and not again with the pairs exchanged. For a = 1
// this gives 5 tuples.
int32_t qm_list_ga_tuples(int8_t* out, int32_t a) {
  Emitter e{out};
  for (int32_t i = 0; i <= a; ++i)
    for (int32_t k = 0; k <= i; ++k) {
      const int32_t j = i + k;
      for (int32_t l = 0; l <= i; ++l)
        for (int32_t m = 0; m <= (l == i ? k : l); ++m) {
          // With an even sum, i + k and l + m have the same parity, so t in steps of 2 from the
          // larger lower bound fits both pairs.
          if ((j + l + m) & 1) continue;
          const int32_t hi = std::min(l + m, j);
          for (int32_t t = std::max(l - m, i - k); t <= hi; t += 2) e.emit({m, l, k, i, t});
        }
    }
  return e.count;
}

// Here the second pair has its own limit b, so the two pairs are not interchangeable and l runs up
// to b without regard to i.
int32_t qm_list_g20a_tuples(int8_t* out, int32_t a, int32_t b) {
  Emitter e{out};
  for (int32_t i = 0; i <= a; ++i)
    for (int32_t k = 0; k <= i; ++k) {
      const int32_t j = i + k;
      for (int32_t l = 0; l <= b; ++l)
        for (int32_t m = 0; m <= l; ++m) {
          if ((j + l + m) & 1) continue;
          const int32_t hi = std::min(l + m, j);
          for (int32_t t = std::max(l - m, i - k); t <= hi; t += 2) e.emit({m, l, k, i, t});
        }
    }
  return e.count;
}

namespace {
// The g10a and g12a families differ only in the range of their first shell.
int32_t mixed_pair_tuples(int8_t* out, int32_t first, int32_t a, int32_t b) {
  Emitter e{out};
  for (int32_t i = 0; i <= first; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      const int32_t k = i + j;
      for (int32_t l = 0; l <= a; ++l)
        for (int32_t m = 0; m <= b; ++m) {
          // l and m have separate limits and are not ordered, so the lower bound below needs the
          // absolute difference, unlike that of the ordered pair i, j.
          if ((l + k + m) & 1) continue;
          const int32_t hi = std::min(l + m, k);
          for (int32_t t = std::max(std::abs(m - l), i - j); t <= hi; t += 2)
            e.emit({m, l, j, i, t});
        }
    }
  return e.count;
}
}  // namespace

int32_t qm_list_g10a_tuples(int8_t* out, int32_t a, int32_t b) {
  if (b < 0) return 0;
  return mixed_pair_tuples(out, a, a, b);
}

// The ordered first pair runs up to b here and up to a in g10a. The second pair is the same in
// both, l up to a and m up to b.
int32_t qm_list_g12a_tuples(int8_t* out, int32_t a, int32_t b) {
  if (a < 0) return 0;
  return mixed_pair_tuples(out, b, a, b);
}

// Both pairs take one shell up to a and one up to b. The bound on m when l equals i keeps only one
// of two exchanged combinations; for smaller l, m covers its full range up to b.
int32_t qm_list_g11a_tuples(int8_t* out, int32_t a, int32_t b) {
  Emitter e{out};
  for (int32_t i = 0; i <= a; ++i)
    for (int32_t j = 0; j <= b; ++j) {
      const int32_t k = i + j;
      for (int32_t l = 0; l <= i; ++l)
        for (int32_t m = 0; m <= (l == i ? j : b); ++m) {
          if ((k + l + m) & 1) continue;
          const int32_t hi = std::min(l + m, k);
          for (int32_t t = std::max(std::abs(j - i), std::abs(m - l)); t <= hi; t += 2)
            e.emit({m, l, j, i, t});
        }
    }
  return e.count;
}

// Three shell pairs in descending order, (i, k), (m, p), (q, r), each bounded by the one before,
// so a set of three is listed once. Then d, ee and f run over the couplings of the pairs.
int32_t qm_list_ha_tuples(int8_t* out, int32_t a) {
  Emitter e{out};
  for (int32_t i = 0; i <= a; ++i)
    for (int32_t k = 0; k <= i; ++k) {
      const int32_t l = i + k;
      for (int32_t m = 0; m <= i; ++m)
        for (int32_t p = 0; p <= (m == i ? k : m); ++p)
          for (int32_t q = 0; q <= m; ++q)
            for (int32_t r = 0; r <= (q == m ? p : q); ++r) {
              // An odd sum of the six shells is dropped, which leaves d + ee + f even.
              if ((m + l + p + q + r) & 1) continue;
              for (int32_t d = i - k; d <= l; d += 2)
                for (int32_t ee = m - p; ee <= m + p; ee += 2)
                  for (int32_t f = q - r; f <= q + r; f += 2)
                    if (d + ee >= f && ee <= d + f && ee + f >= d)
                      e.emit({r, q, p, m, k, i, f, ee, d});
            }
    }
  return e.count;
}

// k goes up to the smaller shell. For a = b = 1 the four shell pairs give 1, 1, 1 and 2 tuples, 5
// in all.
int32_t qm_list_fb_tuples(int8_t* out, int32_t a, int32_t b) {
  Emitter e{out};
  for (int32_t i = 0; i <= a; ++i)
    for (int32_t j = 0; j <= b; ++j)
      for (int32_t k = 0; k <= std::min(i, j); ++k) e.emit({j, i, k});
  return e.count;
}

// For a = 1 the tuples are those with k = 0 for (0, 0), k = 1 for (1, 0), and k = 0 and 2 for (1,
// 1): 4 in all.
int32_t qm_list_qa_tuples(int8_t* out, int32_t a) {
  Emitter e{out};
  for (int32_t i = 0; i <= a; ++i)
    for (int32_t j = 0; j <= i; ++j)
      for (int32_t k = i - j; k <= i + j; k += 2) e.emit({j, i, k});
  return e.count;
}

// The shells have separate limits, so both orders of i and j occur and the lower bound is the
// absolute difference.
int32_t qm_list_q1a_tuples(int8_t* out, int32_t a, int32_t b) {
  Emitter e{out};
  for (int32_t i = 0; i <= a; ++i)
    for (int32_t j = 0; j <= b; ++j)
      for (int32_t t = std::abs(j - i); t <= i + j; t += 2) e.emit({j, i, t});
  return e.count;
}

// Two ordered pairs, each combination taken once, with couplings m and c. d then couples those
// two, so one pair of pairs may give several tuples.
int32_t qm_list_vb_tuples(int8_t* out, int32_t a) {
  Emitter e{out};
  for (int32_t i = 0; i <= a; ++i)
    for (int32_t j = 0; j <= i; ++j)
      for (int32_t k = 0; k <= i; ++k)
        for (int32_t l = 0; l <= (k == i ? j : k); ++l)
          for (int32_t m = i - j; m <= i + j; m += 2)
            for (int32_t c = k - l; c <= k + l; c += 2)
              for (int32_t d = std::abs(c - m); d <= c + m; d += 2) e.emit({l, k, j, i, c, m, d});
  return e.count;
}

// bb fixes the sum of c and d, so tuples come out by rising sum and, within a sum, by rising d.
// Looping over c and d directly would give the same set in another order.
int32_t qm_list_gb_tuples(int8_t* out, int32_t a, int32_t b) {
  Emitter e{out};
  for (int32_t i = 0; i <= a; ++i)
    for (int32_t k = 0; k <= i; ++k) {
      const int32_t j = i - k, l = i + k;
      for (int32_t m = 0; m <= b; ++m)
        for (int32_t p = 0; p <= m; ++p)
          for (int32_t bb = j; bb <= j + 2 * k + 2 * p; bb += 2)
            for (int32_t d = m - p; d <= m + p; d += 2) {
              // c is what remains of bb after d's excess over its minimum m - p. With i = k = m =
              // p = 1 and bb = 2, d = 0 gives c = 2 and d = 2 gives c = 0. Values outside j to l
              // are skipped.
              const int32_t c = bb - (d - m + p);
              if (c < j || c > l) continue;
              for (int32_t ee = 0; ee <= std::min(d, c); ++ee) e.emit({p, m, k, i, d, c, ee});
            }
    }
  return e.count;
}

// Uses the same ordering by sum as gb. Here l and m are not ordered, so the coupling ee starts at
// their absolute difference h and has min(l, m) + 1 values.
int32_t qm_list_g10b_tuples(int8_t* out, int32_t a, int32_t b, int32_t c) {
  Emitter e{out};
  for (int32_t i = 0; i <= a; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      const int32_t k = i + j, g = i - j;
      for (int32_t l = 0; l <= b; ++l)
        for (int32_t m = 0; m <= c; ++m) {
          const int32_t h = std::abs(m - l);
          for (int32_t cc = g; cc <= g + 2 * j + 2 * std::min(l, m); cc += 2)
            for (int32_t ee = h; ee <= l + m; ee += 2) {
              const int32_t d = cc - (ee - h);
              if (d < g || d > k) continue;
              for (int32_t f = 0; f <= std::min(ee, d); ++f) e.emit({m, l, j, i, ee, d, f});
            }
        }
    }
  return e.count;
}

// As in g10b, with the first pair unordered as well, so both couplings start at absolute
// differences. dd runs up to the value at which ee and f both reach their maxima.
int32_t qm_list_g11b_tuples(int8_t* out, int32_t a, int32_t b, int32_t c, int32_t d) {
  Emitter e{out};
  for (int32_t i = 0; i <= a; ++i)
    for (int32_t j = 0; j <= b; ++j) {
      const int32_t k = i + j, g = std::abs(j - i);
      for (int32_t l = 0; l <= c; ++l)
        for (int32_t m = 0; m <= d; ++m) {
          const int32_t h = std::abs(m - l);
          if (k + l + m < g + h) continue;
          const int32_t top = g + even_floor(k + l + m - g - h);
          for (int32_t dd = g; dd <= top; dd += 2)
            for (int32_t f = h; f <= l + m; f += 2) {
              const int32_t ee = dd - (f - h);
              if (ee < g || ee > k) continue;
              for (int32_t t = 0; t <= std::min(f, ee); ++t) e.emit({m, l, j, i, f, ee, t});
            }
        }
    }
  return e.count;
}

// k is a single shell up to a that is independent of the pair (i, j). It couples with mm to t, and
// c is then limited by the smaller of t and l.
int32_t qm_list_yb_tuples(int8_t* out, int32_t a, int32_t b) {
  Emitter e{out};
  for (int32_t i = 0; i <= a; ++i)
    for (int32_t j = 0; j <= i; ++j)
      for (int32_t k = 0; k <= a; ++k)
        for (int32_t l = 0; l <= b; ++l)
          for (int32_t mm = i - j; mm <= i + j; mm += 2)
            for (int32_t t = std::abs(k - mm); t <= k + mm; t += 2)
              for (int32_t c = 0; c <= std::min(t, l); ++c) e.emit({l, k, j, i, mm, t, c});
  return e.count;
}

int32_t qm_list_wb_tuples(int8_t* out, int32_t a, int32_t b) {
  Emitter e{out};
  for (int32_t i = 0; i <= a; ++i)
    for (int32_t j = 0; j <= b; ++j)
      for (int32_t k = 0; k <= i; ++k)
        for (int32_t m = 0; m <= (k < i ? b : j); ++m) {
          // The couplings go across the two pairs: c belongs to i and k, d to j and m. The sum
          // ordering is that of gb.
          const int32_t g = i - k, h = std::abs(m - j);
          if (i + j + k + m < g + h) continue;
          const int32_t top = g + even_floor(j + 2 * k + m - h);
          for (int32_t bb = g; bb <= top; bb += 2)
            for (int32_t d = h; d <= j + m; d += 2) {
              const int32_t c = bb - (d - h);
              if (c < g || c > i + k) continue;
              for (int32_t ee = 0; ee <= std::min(d, c); ++ee) e.emit({m, k, j, i, d, c, ee});
            }
        }
  return e.count;
}

int32_t qm_list_fc_tuples(int8_t* out, int32_t a, int32_t b) {
  Emitter e{out};
  for (int32_t i = 0; i <= a; ++i)
    for (int32_t j = 0; j <= b; ++j)
      for (int32_t k = 0; k <= i; ++k)
        for (int32_t l = 0; l <= j; ++l) {
          e.emit({j, i, l, k});
          // When both k and l are nonzero, the tuple with -l follows directly after the one with
          // l. For i = j = 1 this makes 5 tuples where the loops alone make 4. It is the reason a
          // field has to be signed.
          if (k > 0 && l > 0) e.emit({j, i, -l, k});
        }
  return e.count;
}

// For a = 1 the values k = 0, 1, 0, 2 give 1, 2, 1 and 3 tuples, 8 together with the one of (0, 0)
// counted among them: 1 + 2 + 1 + 3 is 7.
int32_t qm_list_uc_tuples(int8_t* out, int32_t a) {
  Emitter e{out};
  for (int32_t i = 0; i <= a; ++i)
    for (int32_t j = 0; j <= i; ++j)
      for (int32_t k = i - j; k <= i + j; k += 2)
        for (int32_t ee = 0; ee <= k; ++ee) e.emit({j, i, k, ee});
  return e.count;
}

namespace {

enum Family { kGa, kG20a, kG10a, kG12a, kG11a, kHa, kFb, kQa, kQ1a, kVb, kGb, kG10b, kG11b, kYb,
              kWb, kFc, kUc };

struct Decoded {
  Family family;
  int32_t args[4];
  int32_t nargs;
};

// Family and l-arguments of a list position.
Decoded decode(int32_t p) {
  // Splits a row and column apart again, undoing base + 4 a + b of block.cpp. Position 78 lies in
  // the family starting at 72, the remainder is 6, and the arguments are 1 and 2.
  auto two = [](Family f, int32_t r) { return Decoded{f, {r / 4, r % 4, 0, 0}, 2}; };
  auto one = [](Family f, int32_t r) { return Decoded{f, {r, 0, 0, 0}, 1}; };
  // Ranges are tested in rising order, so the upper bound is enough. Families with one, two, three
  // and four arguments take 4, 16, 64 and 256 positions. The starts must match those used in
  // block.cpp.
  if (p < 4) return one(kGa, p);
  if (p < 20) return two(kG20a, p - 4);
  if (p < 36) return two(kG10a, p - 20);
  if (p < 52) return two(kG12a, p - 36);
  if (p < 68) return two(kG11a, p - 52);
  if (p < 72) return one(kHa, p - 68);
  if (p < 88) return two(kFb, p - 72);
  if (p < 92) return one(kQa, p - 88);
  if (p < 108) return two(kQ1a, p - 92);
  if (p < 112) return one(kVb, p - 108);
  if (p < 128) return two(kGb, p - 112);
  if (p < 192) {
    // Position 152 leaves 24, which splits into 1, 2 and 0.
    const int32_t r = p - 128;
    return Decoded{kG10b, {r / 16, (r / 4) % 4, r % 4, 0}, 3};
  }
  if (p < 448) {
    const int32_t r = p - 192;
    return Decoded{kG11b, {r / 64, (r / 16) % 4, (r / 4) % 4, r % 4}, 4};
  }
  if (p < 464) return two(kYb, p - 448);
  if (p < 480) return two(kWb, p - 464);
  if (p < 496) return two(kFc, p - 480);
  return one(kUc, p - 496);
}

}  // namespace

// Must equal the number of fields the family emits, because the layout reserves count times this
// many bytes and qm_list_find steps by it.
int32_t qm_list_width(int32_t position) {
  switch (decode(position).family) {
    case kGa: case kG20a: case kG10a: case kG12a: case kG11a: return 5;
    case kHa: return 9;
    case kFb: case kQa: case kQ1a: return 3;
    case kFc: case kUc: return 4;
    default: return 7;
  }
}

// The builder compares this with the largest l-limit, so that lists no element can need stay
// empty.
int32_t qm_list_max_argument(int32_t position) {
  const Decoded d = decode(position);
  int32_t m = 0;
  for (int32_t i = 0; i < d.nargs; ++i) m = std::max(m, d.args[i]);
  return m;
}

// Called twice for a list: first with null for the count, then with a buffer of count times
// qm_list_width bytes. Both calls run the same loops, so the count fits the tuples written.
int32_t qm_list_generate(int8_t* out, int32_t position) {
  const Decoded d = decode(position);
  const int32_t* x = d.args;
  switch (d.family) {
    case kGa: return qm_list_ga_tuples(out, x[0]);
    case kG20a: return qm_list_g20a_tuples(out, x[0], x[1]);
    case kG10a: return qm_list_g10a_tuples(out, x[0], x[1]);
    case kG12a: return qm_list_g12a_tuples(out, x[0], x[1]);
    case kG11a: return qm_list_g11a_tuples(out, x[0], x[1]);
    case kHa: return qm_list_ha_tuples(out, x[0]);
    case kFb: return qm_list_fb_tuples(out, x[0], x[1]);
    case kQa: return qm_list_qa_tuples(out, x[0]);
    case kQ1a: return qm_list_q1a_tuples(out, x[0], x[1]);
    case kVb: return qm_list_vb_tuples(out, x[0]);
    case kGb: return qm_list_gb_tuples(out, x[0], x[1]);
    case kG10b: return qm_list_g10b_tuples(out, x[0], x[1], x[2]);
    case kG11b: return qm_list_g11b_tuples(out, x[0], x[1], x[2], x[3]);
    case kYb: return qm_list_yb_tuples(out, x[0], x[1]);
    case kWb: return qm_list_wb_tuples(out, x[0], x[1]);
    case kFc: return qm_list_fc_tuples(out, x[0], x[1]);
    case kUc: return qm_list_uc_tuples(out, x[0]);
  }
  return 0;
}

}  // namespace kelvane
