// Helpers of the open-shell builder tests: a closed-shell molecule seen as
// an open shell with equal alpha and beta orbitals.  The open-shell
// integral blocks are formed from the closed-shell classes, and closed
// doubles X map onto the spin blocks Xab = X, Xaa = Xbb = X - X(b,a,i,j).
#pragma once

#include <string>
#include <vector>

#include "correlation/residuals/tests/residual_test_support.h"

namespace kelvane::open_test {

using namespace residual_test;

// Element (p,q,r,s) of an (n1, n2, n3, n4) record.
inline int64_t at(int64_t n1, int64_t n2, int64_t n3, int64_t p, int64_t q, int64_t r, int64_t s) {
  return p + n1 * (q + n2 * (r + n3 * s));
}

// X(p,q,r,s) - X(p,q,s,r) on (n1, n1, n2, n2) records, or with `swap12` on
// the first pair: X(p,q,r,s) - Y(p,q,s,r) with Y given.
inline std::vector<double> minus_swapped(const std::vector<double>& X, const std::vector<double>& Y,
                                         int64_t n1, int64_t n2, bool last_pair) {
  std::vector<double> out(X.size());
  for (int64_t s = 0; s < n2; ++s)
    for (int64_t r = 0; r < n2; ++r)
      for (int64_t q = 0; q < n1; ++q)
        for (int64_t p = 0; p < n1; ++p)
          out[at(n1, n1, n2, p, q, r, s)] =
              X[at(n1, n1, n2, p, q, r, s)] -
              (last_pair ? Y[at(n1, n1, n2, p, q, s, r)] : Y[at(n1, n1, n2, q, p, r, s)]);
  return out;
}

// X(p,q,r,s) - X(q,p,r,s) (first pair) or X(p,q,r,s) - X(p,q,s,r) on an
// (n1, n2, n3, n4) record whose swapped indices have equal ranges.
inline std::vector<double> antisymmetrized(const std::vector<double>& X, int64_t n1, int64_t n2, int64_t n3,
                                           int64_t n4, bool first_pair) {
  std::vector<double> out(X.size());
  for (int64_t s = 0; s < n4; ++s)
    for (int64_t r = 0; r < n3; ++r)
      for (int64_t q = 0; q < n2; ++q)
        for (int64_t p = 0; p < n1; ++p)
          out[at(n1, n2, n3, p, q, r, s)] =
              X[at(n1, n2, n3, p, q, r, s)] - (first_pair ? X[at(n1, n2, n3, q, p, r, s)] : X[at(n1, n2, n3, p, q, s, r)]);
  return out;
}

// Same-spin block of closed doubles: X(a,b,i,j) - X(b,a,i,j).
inline std::vector<double> same_spin(const std::vector<double>& X, const Sizes& s) {
  return minus_swapped(X, X, s.Nv, s.No, false);
}

// Declares and fills every open-shell record the doubles builders read,
// from the closed-shell classes of load_molecule; the amplitude, residual,
// response and scratch records of the three blocks are declared.
inline void declare_open_from_closed(const Sizes& s) {
  const int32_t No = s.No, Nv = s.Nv, N = s.N;
  const int64_t o4 = int64_t{No} * No * No * No, v4 = int64_t{Nv} * Nv * Nv * Nv;
  for (const char* x : {"a", "b"}) {
    scf_test::declare(("ci.eo" + std::string(x)).c_str(), No);
    scf_test::declare(("ci.ev" + std::string(x)).c_str(), Nv);
    put(("ci.eo" + std::string(x)).c_str(), get("ci.eo", No));
    put(("ci.ev" + std::string(x)).c_str(), get("ci.ev", Nv));
  }
  const std::vector<double> Roooo = get("ci.Roooo", o4), Rvvoo = get("ci.Rvvoo", s.vvoo()),
                            Rvovo = get("ci.Rvovo", s.vvoo()), Rvvvv = get("ci.Rvvvv", v4);
  const std::vector<double> oooo_s = minus_swapped(Roooo, Roooo, No, No, true),
                            vvoo_s = minus_swapped(Rvvoo, Rvvoo, Nv, No, true),
                            vovo_s = minus_swapped(Rvovo, Rvvoo, Nv, No, true),
                            vvvv_s = minus_swapped(Rvvvv, Rvvvv, Nv, Nv, true);
  const struct {
    const char* name;
    int32_t a, b, c, d;
    const std::vector<double>* v;
  } recs[] = {{"ci.Rooooaa", No, No, No, No, &oooo_s}, {"ci.Roooobb", No, No, No, No, &oooo_s},
              {"ci.Rooooab", No, No, No, No, &Roooo},  {"ci.Rvvooaa", Nv, Nv, No, No, &vvoo_s},
              {"ci.Rvvoobb", Nv, Nv, No, No, &vvoo_s}, {"ci.Rvvooab", Nv, Nv, No, No, &Rvvoo},
              {"ci.Rvovoaa", Nv, Nv, No, No, &vovo_s}, {"ci.Rvovobb", Nv, Nv, No, No, &vovo_s},
              {"ci.Rvovoab", Nv, Nv, No, No, &Rvovo},  {"ci.Rvovoba", Nv, Nv, No, No, &Rvovo},
              {"ci.Rvvvvaa", Nv, Nv, Nv, Nv, &vvvv_s}, {"ci.Rvvvvbb", Nv, Nv, Nv, Nv, &vvvv_s},
              {"ci.Rvvvvab", Nv, Nv, Nv, Nv, &Rvvvv}};
  for (const auto& r : recs) {
    ten_size_record(r.name, r.a, r.b, r.c, r.d, 1);
    put(r.name, *r.v);
  }
  ten_size_record("ci.Rvvooba", Nv, Nv, No, No, 1);
  // The singles classes: (vo|oo) antisymmetrised in its last pair, (vv|vo)
  // in its first.
  const std::vector<double> Rvooo = get("ci.Rvooo", int64_t{Nv} * No * No * No),
                            Rvvvo = get("ci.Rvvvo", int64_t{Nv} * Nv * Nv * No);
  const std::vector<double> vooo_s = antisymmetrized(Rvooo, Nv, No, No, No, false),
                            vvvo_s = antisymmetrized(Rvvvo, Nv, Nv, Nv, No, true);
  for (const char* b : {"aa", "bb", "ab", "ba"}) {
    const bool same = b[0] == b[1];
    const std::string x(b);
    ten_size_record(("ci.Rvooo" + x).c_str(), Nv, No, No, No, 1);
    put(("ci.Rvooo" + x).c_str(), same ? vooo_s : Rvooo);
    ten_size_record(("ci.Rvvvo" + x).c_str(), Nv, Nv, Nv, No, 1);
    put(("ci.Rvvvo" + x).c_str(), same ? vvvo_s : Rvvvo);
    ten_size_record(("ci.Avvoo" + x).c_str(), Nv, Nv, No, No, 1);
    ten_size_record(("ci.Qvooo" + x).c_str(), Nv, No, No, No, 1);
  }
  for (const char* x : {"a", "b"}) {
    for (const char* r : {"ci.Fvo", "ci.Tvo", "ci.Gvo", "ci.Qvo", "ci.Zvo"})
      ten_size_record((r + std::string(x)).c_str(), Nv, No, 0, 0, 1);
    put(("ci.Fvo" + std::string(x)).c_str(), get("ci.Fvo", s.vo()));
  }
  for (const char* x : {"T", "G", "Z", "Q", "Y", "U"})
    for (const char* b : {"aa", "bb", "ab", "ba"})
      ten_size_record(("ci." + std::string(x) + "vvoo" + b).c_str(), Nv, Nv, No, No, 1);
  for (const char* q : {"ci.Qvovoaaaa", "ci.Qvovobbbb", "ci.Qvovoaabb", "ci.Qvovobbaa", "ci.Qvovoabab",
                        "ci.Qvovobaba"})
    ten_size_record(q, Nv, Nv, No, No, 1);
  for (const char* q : {"ci.Qooooaa", "ci.Qoooobb", "ci.Qooooab"}) ten_size_record(q, No, No, No, No, 1);
  for (const char* q : {"ci.Qooa", "ci.Qoob"}) ten_size_record(q, No, No, 0, 0, 1);
  for (const char* q : {"ci.Qvva", "ci.Qvvb"}) ten_size_record(q, Nv, Nv, 0, 0, 1);
  for (const char* q : {"ci.Tnnooaa", "ci.Tnnoobb", "ci.Tnnooab", "ci.Gnnooaa", "ci.Gnnoobb", "ci.Gnnooab"})
    ten_size_record(q, N, N, No, No, 1);
}

// Closed doubles X written as the three open blocks of `x` ("T", "Z", "G").
inline void put_open(const char* x, const std::vector<double>& X, const Sizes& s) {
  const std::vector<double> S = same_spin(X, s);
  put(("ci." + std::string(x) + "vvooaa").c_str(), S);
  put(("ci." + std::string(x) + "vvoobb").c_str(), S);
  put(("ci." + std::string(x) + "vvooab").c_str(), X);
}
inline std::vector<double> get_block(const char* x, const char* b, const Sizes& s) {
  return get(("ci." + std::string(x) + "vvoo" + b).c_str(), s.vvoo());
}

}  // namespace kelvane::open_test
