// Helpers of the transformation tests: the dense AO integrals of a node's
// stored list, all integrals over a mixed basis of AO functions and
// orbitals, and the integral classes of the transformation with the rule
// that gives each stored element.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "correlation/list_stream.h"
#include "correlation/transform.h"
#include "runtime/runtime.h"

namespace kelvane::transform_test {

// f(block) for every block of a node's stored list, in order.
template <class F>
void each_block(const char* list, F f) {
  IntegralListHead head = corr_read_list_head(list);
  const int64_t W = corr_chunk_words(head.largest, 32768);
  double* chunk = mem_take(W);
  IntegralListStream st;
  corr_list_stream_open(&st, list, head, chunk, W, false);
  IntegralBlockRef q;
  while (corr_list_stream_next(&st, &q)) f(q, head.bounds);
  mem_release(head.bounds);
}

// (mu nu|lam sig) for all ordered quadruples, ((mu N + nu) N + lam) N + sig,
// from the stored values and their permutational weights.
inline std::vector<double> dense_integrals(const char* list, int32_t N) {
  std::vector<double> V(static_cast<size_t>(N) * N * N * N, 0.0);
  auto at = [&](int64_t a, int64_t b, int64_t c, int64_t d) -> double& { return V[((a * N + b) * N + c) * N + d]; };
  each_block(list, [&](const IntegralBlockRef& q, const int32_t* B) {
    double w = 1.0;
    if (q.a == q.b) w *= 0.5;
    if (q.c == q.d) w *= 0.5;
    if (q.a == q.c && q.b == q.d) w *= 0.5;
    int64_t e = 0;
    for (int32_t dl = 0; dl < q.nd; ++dl)
      for (int32_t g = 0; g < q.nc; ++g)
        for (int32_t b = 0; b < q.nb; ++b)
          for (int32_t a = 0; a < q.na; ++a, ++e) {
            const int64_t mu = B[q.b] + b, nu = B[q.a] + a, lam = B[q.d] + dl, sig = B[q.c] + g;
            const double v = q.values[e] / w;
            for (auto [p, r] : {std::pair{mu, nu}, std::pair{nu, mu}})
              for (auto [s, t] : {std::pair{lam, sig}, std::pair{sig, lam}}) {
                at(p, r, s, t) = v;
                at(s, t, p, r) = v;
              }
          }
  });
  return V;
}

// Integrals over M basis vectors (columns of the N x M matrix B, B(mu, P)
// at P N + mu): G[((P M + Q) M + R) M + S] = (PQ|RS).
inline std::vector<double> mixed_integrals(const std::vector<double>& V, const std::vector<double>& B, int32_t N,
                                           int32_t M) {
  auto step = [&](const std::vector<double>& in, int64_t n0, int64_t n1, int64_t n2) {
    // in[((x0 n1 + x1) n2 + x2) N + s] -> out[((P n0 + x0) n1 + x1) n2 + x2]: the last index
    // transformed and moved to the front.
    std::vector<double> out(static_cast<size_t>(M) * n0 * n1 * n2, 0.0);
    const int64_t rest = n0 * n1 * n2;
    for (int64_t P = 0; P < M; ++P)
      for (int64_t x = 0; x < rest; ++x) {
        double s = 0;
        for (int64_t m = 0; m < N; ++m) s += in[x * N + m] * B[P * N + m];
        out[P * rest + x] = s;
      }
    return out;
  };
  std::vector<double> a = step(V, N, N, N);  // (S, mu, nu, lam)
  std::vector<double> b = step(a, M, N, N);  // (R, S, mu, nu)
  std::vector<double> c = step(b, M, M, N);  // (Q, R, S, mu)
  return step(c, M, M, M);                   // (P, Q, R, S)
}

// A class: storage dims (a, b packed when -1, c, d), the index space of
// every storage position (0 AO, otherwise the first mixed-basis column of
// the space) and the pattern: 'P' (x0 x1|x2 x3), 'X' (x0 x2|x1 x3).
struct ClassRule {
  std::string name;
  int32_t a, b, c, d;
  int32_t base[4];
  char pattern;
  bool antisym = false;  // minus (x1 x2|x0 x3)
};

// Value of element (x0..x3) of the class (mixed indices applied).
inline double class_value(const std::vector<double>& G, int32_t M, const ClassRule& r, const int64_t* x) {
  int64_t y[4];
  for (int k = 0; k < 4; ++k) y[k] = r.base[k] + x[k];
  auto g = [&](int64_t p, int64_t q, int64_t s, int64_t t) { return G[((p * M + q) * M + s) * M + t]; };
  double v = r.pattern == 'P' ? g(y[0], y[1], y[2], y[3]) : g(y[0], y[2], y[1], y[3]);
  if (r.antisym) v -= g(y[1], y[2], y[0], y[3]);
  return v;
}

// Every stored element of a class record (one node: the whole record):
// f(storage position, x[4]).
inline void each_element(const ClassRule& r, const std::function<void(int64_t, const int64_t*)>& f) {
  int64_t pos = 0, x[4];
  for (x[3] = 0; x[3] < r.d; ++x[3])
    for (x[2] = 0; x[2] < r.c; ++x[2]) {
      if (r.b == -1) {
        for (x[0] = 0; x[0] < r.a; ++x[0])
          for (x[1] = 0; x[1] <= x[0]; ++x[1]) f(pos++, x);
      } else {
        for (x[1] = 0; x[1] < r.b; ++x[1])
          for (x[0] = 0; x[0] < r.a; ++x[0]) f(pos++, x);
      }
    }
}

inline int64_t class_size(const ClassRule& r) {
  const int64_t B = r.b == -1 ? int64_t{r.a} * (r.a + 1) / 2 : int64_t{r.a} * r.b;
  return B * r.c * r.d;
}

// Largest |stored - rule| over a class record.
inline double class_error(const std::vector<double>& G, int32_t M, const ClassRule& r) {
  const int64_t n = class_size(r);
  std::vector<double> got(n);
  if (n > 0) rec_read(r.name.c_str(), 0, got.data(), 8 * n);
  double e = 0;
  each_element(r, [&](int64_t p, const int64_t* x) { e = std::max(e, std::fabs(got[p] - class_value(G, M, r, x))); });
  return e;
}

// The seventeen closed-shell classes: N functions, mixed basis [AO | C],
// occupied from column N + Nc, virtual from N + Nc + No.
// vfirst: the first virtual column when it is not Nc + No (two spaces).
inline std::vector<ClassRule> closed_classes(int32_t N, int32_t Nc, int32_t No, int32_t Nv, int32_t vfirst = -1) {
  const int32_t n = 0, o = N + Nc, v = N + (vfirst >= 0 ? vfirst : Nc + No);
  return {
      {"ci.Rnnno", N, -1, N, No, {n, n, n, o}, 'P'}, {"ci.Rnnnv", N, -1, N, Nv, {n, n, n, v}, 'P'},
      {"ci.Rnnoo", N, N, No, No, {n, n, o, o}, 'X'}, {"ci.Rnono", N, -1, No, No, {n, n, o, o}, 'P'},
      {"ci.Rnvno", N, -1, Nv, No, {n, n, v, o}, 'P'}, {"ci.Rnvnv", N, -1, Nv, Nv, {n, n, v, v}, 'P'},
      {"ci.Rnooo", N, No, No, No, {n, o, o, o}, 'X'}, {"ci.Rnvoo", N, Nv, No, No, {n, v, o, o}, 'X'},
      {"ci.Rnovo", N, Nv, No, No, {n, v, o, o}, 'P'}, {"ci.Rnvvo", N, Nv, Nv, No, {n, v, v, o}, 'X'},
      {"ci.Rnvvv", N, Nv, Nv, Nv, {n, v, v, v}, 'X'}, {"ci.Roooo", No, No, No, No, {o, o, o, o}, 'X'},
      {"ci.Rvooo", Nv, No, No, No, {v, o, o, o}, 'X'}, {"ci.Rvvoo", Nv, Nv, No, No, {v, v, o, o}, 'X'},
      {"ci.Rvovo", Nv, Nv, No, No, {v, v, o, o}, 'P'}, {"ci.Rvvvo", Nv, Nv, Nv, No, {v, v, v, o}, 'X'},
      {"ci.Rvvvv", Nv, Nv, Nv, Nv, {v, v, v, v}, 'X'},
  };
}

// All stored values of a node's list, block after block.
inline std::vector<double> stored_values(const char* list) {
  std::vector<double> out;
  each_block(list, [&](const IntegralBlockRef& q, const int32_t*) {
    out.insert(out.end(), q.values, q.values + int64_t{q.na} * q.nb * q.nc * q.nd);
  });
  return out;
}

// The open-shell records over the mixed basis [AO | Ca | Cb] (M = 3N):
// single-spin intermediates and the blocks aa, bb, ab, ba (electron 1,
// electron 2) that the transformation writes; same-spin final blocks
// antisymmetrised.
inline std::vector<ClassRule> open_classes(int32_t N, int32_t Nc, const int32_t* No, const int32_t* Nv) {
  std::vector<ClassRule> out;
  auto make = [&](const std::string& name, const char* kinds, char pattern, bool packed, int e1, int e2,
                  bool antisym) {
    const int sp[4] = {e1, pattern == 'X' ? e2 : e1, pattern == 'X' ? e1 : e2, e2};
    ClassRule r{name, 0, 0, 0, 0, {0, 0, 0, 0}, pattern, antisym && e1 == e2};
    int32_t dims[4];
    for (int k = 0; k < 4; ++k) {
      const int32_t first = (sp[k] + 1) * N + Nc;
      if (kinds[k] == 'n') {
        dims[k] = N;
        r.base[k] = 0;
      } else if (kinds[k] == 'o') {
        dims[k] = No[sp[k]];
        r.base[k] = first;
      } else {
        dims[k] = Nv[sp[k]];
        r.base[k] = first + No[sp[k]];
      }
    }
    r.a = dims[0];
    r.b = packed ? -1 : dims[1];
    r.c = dims[2];
    r.d = dims[3];
    out.push_back(r);
  };
  const char* spin = "ab";
  for (int s = 0; s < 2; ++s) {
    const std::string x(1, spin[s]);
    make("ci.Rnnno" + x, "nnno", 'P', true, s, s, false);
    make("ci.Rnnnv" + x, "nnnv", 'P', true, s, s, false);
    make("ci.Rnono" + x, "nnoo", 'P', true, s, s, false);
    make("ci.Rnvno" + x, "nnvo", 'P', true, s, s, false);
    make("ci.Rnvnv" + x, "nnvv", 'P', true, s, s, false);
  }
  const struct {
    const char* name;
    const char* kinds;
    char pattern;
    int blocks;  // 4: aa bb ab ba, 3: aa bb ab
    bool final;
  } classes[] = {{"ci.Rnooo", "nooo", 'X', 4, false}, {"ci.Rnvoo", "nvoo", 'X', 3, false},
                 {"ci.Rnovo", "nvoo", 'P', 4, false}, {"ci.Rnvvo", "nvvo", 'X', 4, false},
                 {"ci.Rnvvv", "nvvv", 'X', 3, false}, {"ci.Roooo", "oooo", 'X', 3, true},
                 {"ci.Rvooo", "vooo", 'X', 4, true},  {"ci.Rvvoo", "vvoo", 'X', 3, true},
                 {"ci.Rvovo", "vvoo", 'P', 4, true},  {"ci.Rvvvo", "vvvo", 'X', 4, true},
                 {"ci.Rvvvv", "vvvv", 'X', 3, true}};
  const char* suffix[4] = {"aa", "bb", "ab", "ba"};
  const int e1[4] = {0, 1, 0, 1}, e2[4] = {0, 1, 1, 0};
  for (const auto& c : classes)
    for (int k = 0; k < c.blocks; ++k)
      make(std::string(c.name) + suffix[k], c.kinds, c.pattern, false, e1[k], e2[k], c.final);
  return out;
}

}  // namespace kelvane::transform_test
