// Finite-difference check of the alpha/beta-block density records.
#include "generated/setup/density_check_unrestricted.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "generated/setup/front_internal.h"
#include "generated/setup/mo_block_prepare.h"
#include "generated/setup/solver_limits.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

// Tests density blocks by central differences of the energy, with the index symmetry of each block
// taken into account. gen_check_densities_unrestricted walks kEntries and passes each entry whose
// group is switched on to gen_density_check_block. There the entry's visit function decides which
// elements are displaced, which partners move with them and how the quotient is scaled. The last
// switch, index 7, belongs to no entry: it starts gen_density_check_coefficients, which displaces
// orbital coefficients, rebuilds the integral blocks and contracts them with the density records
// without running the method again.
bool gen_density_check_groups[8] = {false, false, false, false, false, false, false, false};

namespace {

// An element and its partners with their signs; `factor` scales the
// difference quotient.
struct Visit {
  // False for an element that is reached as the partner of another one; the loops then skip it, so
  // each symmetric set is handled once.
  bool independent;
  int32_t count;
  // Index tuples of the partners, of which the first `count` are valid. A partner's value is its
  // sign times the value of the visited element.
  int64_t partner[3][4];
  double sign[3];
  double factor;
};

// Index extents: 'a' alpha occupied, 'b' beta occupied, 'A' alpha virtual,
// 'B' beta virtual.
struct Entry {
  const char* label;
  int32_t group;
  const char* density;
  const char* perturbed;
  const char* shape;  // two or four letters
  Visit (*visit)(const int64_t x[4]);
};

Visit none_of(bool independent, double factor) { return {independent, 0, {}, {}, factor}; }

// Appends the partners in the order given. The arrays hold three partners of four indices and
// nothing checks the bounds, so longer lists must not be passed.
Visit with(double factor, std::initializer_list<std::pair<std::initializer_list<int64_t>, double>> partners) {
  Visit v = none_of(true, factor);
  for (const auto& p : partners) {
    int k = 0;
    for (int64_t i : p.first) v.partner[v.count][k++] = i;
    v.sign[v.count++] = p.second;
  }
  return v;
}

// Two distinct elements moved together give twice the single derivative, hence 0.5. An element
// that is its own partner moves alone and keeps 1.
double half_unless(bool same) { return same ? 1.0 : 0.5; }

// (i, j), i <= j, with (j, i).
Visit fock_pair(const int64_t x[4]) {
  if (x[0] > x[1]) return none_of(false, 0.0);
  return with(half_unless(x[0] == x[1]), {{{x[1], x[0], 0, 0}, 1.0}});
}
Visit every(const int64_t[4]) { return none_of(true, 1.0); }
// Used for Pvvooab: the energy sum in gen_two_particle_energy_unrestricted weighs vvoo ab by 4,
// and the quarter takes that weight out of the quotient.
Visit every_quarter(const int64_t[4]) { return none_of(true, 0.25); }
// Pvoooaa (a,k,j,i), j <= i, with (a,k,i,j) of opposite sign.
Visit vooo_aa(const int64_t x[4]) {
  if (x[2] > x[3]) return none_of(false, 0.0);
  // With equal last indices the element is its own partner of opposite sign, so the signed mean of
  // the analytic block becomes zero there.
  return with(half_unless(x[2] == x[3]), {{{x[0], x[1], x[3], x[2]}, -1.0}});
}
// Pvoooab (a,k,j,i), k <= i, with (a,i,j,k).
Visit vooo_ab(const int64_t x[4]) {
  if (x[1] > x[3]) return none_of(false, 0.0);
  return with(half_unless(x[1] == x[3]), {{{x[0], x[3], x[2], x[1]}, 1.0}});
}
// Pvovoaa (a,j,b,i), j < i or j = i and a <= b, with (b,i,a,j).
Visit vovo_aa(const int64_t x[4]) {
  if (!(x[1] < x[3] || (x[1] == x[3] && x[0] <= x[2]))) return none_of(false, 0.0);
  return with(half_unless(x[1] == x[3] && x[0] == x[2]), {{{x[2], x[3], x[0], x[1]}, 1.0}});
}
// Pvovoab (a,j,b,i), j <= i, a <= b, with (b,j,a,i), (a,i,b,j), (b,i,a,j).
Visit vovo_ab(const int64_t x[4]) {
  if (x[1] > x[3] || x[0] > x[2]) return none_of(false, 0.0);
  // The product counts the distinct elements that move: 0.25 for four, 0.5 when one index pair
  // coincides, 1 when both do. Partners that coincide are listed twice, which leaves the mean over
  // the set unchanged.
  return with(half_unless(x[1] == x[3]) * half_unless(x[0] == x[2]),
              {{{x[2], x[1], x[0], x[3]}, 1.0}, {{x[0], x[3], x[2], x[1]}, 1.0}, {{x[2], x[3], x[0], x[1]}, 1.0}});
}
// Pvvooaa (a,b,j,i), j <= i, a <= b, with (b,a,i,j), then (b,a,j,i) and
// (a,b,i,j) of opposite sign.
Visit vvoo_aa(const int64_t x[4]) {
  if (x[2] > x[3] || x[0] > x[1]) return none_of(false, 0.0);
  const bool same = x[0] == x[1] && x[2] == x[3];
  // For a < b and j < i four elements move, and the factor is 0.5 * 0.5 = 0.25.
  return with(0.5 * half_unless(same), {{{x[1], x[0], x[3], x[2]}, 1.0},
                                        {{x[1], x[0], x[2], x[3]}, -1.0},
                                        {{x[0], x[1], x[3], x[2]}, -1.0}});
}
// Pvvvoaa (a,b,c,i), a <= b, with (b,a,c,i) of opposite sign.
Visit vvvo_aa(const int64_t x[4]) {
  if (x[0] > x[1]) return none_of(false, 0.0);
  return with(half_unless(x[0] == x[1]), {{{x[1], x[0], x[2], x[3]}, -1.0}});
}
// Pvvvoab (a,b,c,i), a <= c, with (c,b,a,i).
Visit vvvo_ab(const int64_t x[4]) {
  if (x[0] > x[2]) return none_of(false, 0.0);
  return with(half_unless(x[0] == x[2]), {{{x[2], x[1], x[0], x[3]}, 1.0}});
}

// The position in this table is the block number k of gen_density_check_block, and kBlocks and
// `differences` follow the same order. Dooa has to stay first, because block 0 is read without a
// fresh run of the method.
const Entry kEntries[] = {
    {"Dooa", 0, "ci_Dooa", "ci_Fooa", "aa", fock_pair},
    {"Dvva", 1, "ci_Dvva", "ci_Fvva", "AA", fock_pair},
    {"Dvoa", 2, "ci_Dvoa", "ci_Fvoa", "Aa", every},
    {"Pvoooaa", 3, "ci_Pvoooaa", "ci_Rvoooaa", "Aaaa", vooo_aa},
    {"Pvoooab", 3, "ci_Pvoooab", "ci_Rvoooab", "Abab", vooo_ab},
    {"Pvovoaa", 4, "ci_Pvovoaa", "ci_Rvovoaa", "AaAa", vovo_aa},
    {"Pvovoab", 4, "ci_Pvovoab", "ci_Rvovoab", "AbAb", vovo_ab},
    {"Pvvooaa", 5, "ci_Pvvooaa", "ci_Rvvooaa", "AAaa", vvoo_aa},
    {"Pvvooab", 5, "ci_Pvvooab", "ci_Rvvooab", "ABab", every_quarter},
    {"Pvvvoaa", 6, "ci_Pvvvoaa", "ci_Rvvvoaa", "AAAa", vvvo_aa},
    {"Pvvvoab", 6, "ci_Pvvvoab", "ci_Rvvvoab", "ABAb", vvvo_ab},
};
constexpr int32_t kEntryCount = sizeof kEntries / sizeof kEntries[0];

double differences[kEntryCount];

const GenDensityCheckBlock kBlocks[kEntryCount] = {
    {"Dooa", 0},    {"Dvva", 1},    {"Dvoa", 2},    {"Pvoooaa", 3}, {"Pvoooab", 3}, {"Pvovoaa", 4},
    {"Pvovoab", 4}, {"Pvvooaa", 5}, {"Pvvooab", 5}, {"Pvvvoaa", 6}, {"Pvvvoab", 6}};

// Unused trailing extents stay 1, so two-index blocks pass through the same four loops and the
// same offset formula as four-index ones.
struct Extents {
  int64_t e[4] = {1, 1, 1, 1};
  int32_t rank = 0;
  int64_t size() const { return e[0] * e[1] * e[2] * e[3]; }
  int64_t at(const int64_t x[4]) const { return x[0] + e[0] * (x[1] + e[1] * (x[2] + e[2] * x[3])); }
};

Extents extents_of(const Entry& entry, const GenUnrestrictedArgs& a) {
  Extents x;
  for (const char* c = entry.shape; *c != '\0'; ++c) {
    // Letters other than 'a', 'b' and 'A' fall through to the beta virtual count.
    const int32_t n = *c == 'a' ? a.noa : *c == 'b' ? a.nob : *c == 'A' ? a.nva : a.nvb;
    x.e[x.rank++] = n;
  }
  return x;
}

// Every element position of the block in storage order, as index tuples.
template <class F>
void for_each_element(const Extents& x, F&& f) {
  int64_t i[4];
  // The nesting matches Extents::at, with the first index fastest. A zero extent in any position
  // means that `f` is never called.
  for (i[3] = 0; i[3] < x.e[3]; ++i[3])
    for (i[2] = 0; i[2] < x.e[2]; ++i[2])
      for (i[1] = 0; i[1] < x.e[1]; ++i[1])
        for (i[0] = 0; i[0] < x.e[0]; ++i[0]) f(i);
}

double run_method(const GenUnrestrictedArgs& args, const char* method, double* cell) {
  const GenLimitWarnsOnly displaced;
  // The copy redirects only the energy, so displaced runs can report into a local cell while the
  // caller's cell keeps the undisplaced result.
  GenUnrestrictedArgs a = args;
  a.energy = cell;
  gen_dispatch_unrestricted(a, method);
  return *cell;
}

void print_block(const char* label, const char* suffix, const std::vector<double>& b, const Extents& x) {
  std::printf("%s%s\n", label, suffix);
  const int64_t rows = x.rank == 2 ? x.e[0] : x.e[0] * x.e[1];
  // An empty block has zero rows, and the guard keeps the division defined.
  vec_print_matrix(b.data(), static_cast<int32_t>(rows), static_cast<int32_t>(x.size() / (rows > 0 ? rows : 1)),
                   0);
}

}  // namespace

const GenDensityCheckBlock* gen_density_check_blocks(int32_t* count) {
  *count = kEntryCount;
  return kBlocks;
}

void gen_density_check_block(const GenUnrestrictedArgs& args, const char* method, int32_t k,
                             std::vector<double>* analytic, std::vector<double>* numerical) {
  const Entry& entry = kEntries[k];
  const Extents x = extents_of(entry, args);
  const int64_t n = x.size();
  // The previous block's check ended with a run on displaced input, so its densities are stale.
  // For k = 0 the caller must have just run the method on the undisplaced input.
  if (k != 0) run_method(args, method, args.energy);
  analytic->assign(n, 0.0);
  if (n > 0) rec_read(entry.density, 0, analytic->data(), 8 * n);
  print_block(entry.label, ":", *analytic, x);
  // The partner rule: each independent set replaced by its signed mean.
  bool partners = false;
  for_each_element(x, [&](const int64_t i[4]) {
    const Visit v = entry.visit(i);
    if (!v.independent || v.count == 0) return;
    partners = true;
    double sum = (*analytic)[x.at(i)];
    for (int p = 0; p < v.count; ++p) sum += v.sign[p] * (*analytic)[x.at(v.partner[p])];
    // For Pvvooaa, the values 0.4, 0.4, -0.4, -0.2 with signs +, +, -, - sum to 1.4. The mean 0.35
    // is written back as 0.35, 0.35, -0.35, -0.35.
    const double mean = sum / (1 + v.count);
    (*analytic)[x.at(i)] = mean;
    for (int p = 0; p < v.count; ++p) (*analytic)[x.at(v.partner[p])] = v.sign[p] * mean;
  });
  // Blocks without partners, such as Dvoa and Pvvooab, were not changed and are printed once.
  if (partners) print_block(entry.label, ":", *analytic, x);

  constexpr double h = 0.001;
  std::vector<double> record(n);
  if (n > 0) rec_read(entry.perturbed, 0, record.data(), 8 * n);
  numerical->assign(n, 0.0);
  double cell = 0.0;
  for_each_element(x, [&](const int64_t i[4]) {
    const Visit v = entry.visit(i);
    if (!v.independent) return;
    const int64_t at = x.at(i);
    const double x0 = record[at];
    double E[2];
    for (int side = 0; side < 2; ++side) {
      const double value = x0 + (side == 0 ? 0.5 : -0.5) * h;
      record[at] = value;
      // Partners move with their signs, so the displaced input keeps the symmetry of the block.
      for (int p = 0; p < v.count; ++p) record[x.at(v.partner[p])] = v.sign[p] * value;
      rec_write(entry.perturbed, 0, record.data(), 8 * n);
      E[side] = run_method(args, method, &cell);
    }
    record[at] = x0;
    // The restore derives the partners from x0 instead of saved values, so it returns the original
    // record only if the input already obeys the partner signs.
    for (int p = 0; p < v.count; ++p) record[x.at(v.partner[p])] = v.sign[p] * x0;
    rec_write(entry.perturbed, 0, record.data(), 8 * n);
    // Scales the quotient from the whole set to one element: if four elements each have derivative
    // 0.2, the quotient is 0.8 and a factor of 0.25 gives 0.2.
    const double d = (E[0] - E[1]) / h * v.factor;
    (*numerical)[at] = d;
    for (int p = 0; p < v.count; ++p) (*numerical)[x.at(v.partner[p])] = v.sign[p] * d;
  });
  print_block(entry.label, "(num):", *numerical, x);
}

// Adds up the products of density and integral records over all 21 blocks. The ab blocks of oooo,
// vvoo and vvvv count four times and the others once; the one-particle lists do not contribute.
void gen_two_particle_energy_unrestricted(const char* const f6[6], const char* const r21[21],
                                          const char* const d6[6], const char* const p21[21], double* E,
                                          int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  (void)f6;
  (void)d6;
  // Positions in the 21-name lists: oooo aa bb ab, vooo aa bb ab ba, vvoo aa
  // bb ab, vovo aa bb ab ba, vvvo aa bb ab ba, vvvv aa bb ab.
  enum { aa, bb, ab, ba };
  // Each class starts where the one before it ends, with three or four records per class. Only
  // vooo, vovo and vvvo have a ba record: kVvooAt + ba would be 10, which is already vovo aa.
  constexpr int kOoooAt = 0, kVoooAt = 3, kVvooAt = 7, kVovoAt = 10, kVvvoAt = 14, kVvvvAt = 18;
  struct Term {
    int at;
    double w;
  };
  const Term terms[21] = {
      {kOoooAt + aa, 1}, {kOoooAt + bb, 1}, {kOoooAt + ab, 4}, {kVvvvAt + aa, 1}, {kVvvvAt + bb, 1},
      {kVvvvAt + ab, 4}, {kVvooAt + aa, 1}, {kVvooAt + bb, 1}, {kVvooAt + ab, 4}, {kVovoAt + ab, 1},
      {kVovoAt + ba, 1}, {kVovoAt + aa, 1}, {kVovoAt + bb, 1}, {kVoooAt + ab, 1}, {kVoooAt + ba, 1},
      {kVoooAt + aa, 1}, {kVoooAt + bb, 1}, {kVvvoAt + ab, 1}, {kVvvoAt + ba, 1}, {kVvvoAt + aa, 1},
      {kVvvoAt + bb, 1}};
  // The largest of the four extents bounds every index, so buffers of n^4 doubles hold any of the
  // blocks.
  const int64_t n = std::max(std::max(Noa, Nob), std::max(Nva, Nvb));
  double* P = mem_take(n * n * n * n + n * n);
  double* R = mem_take(n * n * n * n + n * n);
  *E = 0.0;
  for (const Term& t : terms) {
    const int64_t count = gen_unrestricted_record_doubles(r21[t.at], Noa, Nob, Nva, Nvb);
    if (count == 0) continue;
    rec_read(p21[t.at], 0, P, 8 * count);
    rec_read(r21[t.at], 0, R, 8 * count);
    *E += t.w * vec_dot(P, R, count);
  }
  mem_release(P);
}

// Fills `ya` and `yb` with twice the derivative of the two-particle energy in each alpha and beta
// coefficient, the densities held fixed. Each element takes two rebuilds, 4 * N * N for both
// spins, which is 2304 for N = 24.
void gen_density_check_coefficients(const GenUnrestrictedArgs& args, const GenUnrestrictedSource& source,
                                    std::vector<double>* ya, std::vector<double>* yb) {
  constexpr double h = 0.001;
  const int64_t N = source.n;
  // The energy below reads args.r21, so source.blocks has to name those same records for a
  // displaced coefficient to have an effect.
  auto rebuild = [&] {
    gen_prepare_blocks_unrestricted(source.blocks, source.calpha, source.cbeta, source.falpha, source.fbeta,
                                    source.integrals, source.n, source.nf, args.noa, args.nob);
  };
  auto energy = [&] {
    double E = 0.0;
    gen_two_particle_energy_unrestricted(args.f6, args.r21, args.d6, args.p21, &E, args.noa, args.nob, args.nva,
                                         args.nvb);
    return E;
  };
  const char* records[2] = {source.calpha, source.cbeta};
  const char* labels[2] = {"Ya:", "Yb:"};
  std::vector<double>* outputs[2] = {ya, yb};
  std::vector<double> C(N * N);
  for (int spin = 0; spin < 2; ++spin) {
    std::vector<double>& Y = *outputs[spin];
    Y.assign(N * N, 0.0);
    rec_read(records[spin], 0, C.data(), 8 * N * N);
    for (int64_t p = 0; p < N; ++p)
      for (int64_t q = 0; q < N; ++q) {
        const int64_t at = q + N * p;
        // C is read once per spin and never modified, so x0 is the exact value to put back after
        // the two displacements.
        const double x0 = C[at];
        for (int side = 0; side < 2; ++side) {
          const double value = x0 + (side == 0 ? 0.5 : -0.5) * h;
          rec_write(records[spin], 8 * at, &value, 8);
          rebuild();
          // The two sides accumulate to (E(+h/2) - E(-h/2)) / h, which relies on Y starting at
          // zero.
          Y[at] += (side == 0 ? 1.0 : -1.0) * energy() / h;
        }
        rec_write(records[spin], 8 * at, &x0, 8);
      }
    std::printf("%s\n", labels[spin]);
    vec_scale(Y.data(), 2.0, N * N);
    vec_print_matrix(Y.data(), static_cast<int32_t>(N), static_cast<int32_t>(N), 0);
  }
  // The last rebuild saw the last element at x0 - h/2: build the blocks of
  // the restored coefficients, as the methods after the check expect.
  rebuild();
}

void gen_check_densities_unrestricted(const GenUnrestrictedArgs& args, const char* method,
                                      const GenUnrestrictedSource* source) {
  std::vector<double> analytic, numerical;
  for (int32_t k = 0; k < kEntryCount; ++k) {
    // Set before the switch is tested, so a block left out reads -1 and not the result of an
    // earlier call.
    differences[k] = -1.0;
    if (!gen_density_check_groups[kEntries[k].group]) continue;
    gen_density_check_block(args, method, k, &analytic, &numerical);
    double worst = 0.0;
    for (size_t i = 0; i < analytic.size(); ++i) worst = std::fmax(worst, std::fabs(numerical[i] - analytic[i]));
    differences[k] = worst;
  }
  // Without a source there are no coefficients to displace and the step is skipped. Its results
  // are only printed, with no entry in `differences`.
  if (gen_density_check_groups[7] && source != nullptr) {
    std::vector<double> ya, yb;
    gen_density_check_coefficients(args, *source, &ya, &yb);
  }
  std::fflush(stdout);
}

const double* gen_density_check_differences(int32_t* count) {
  *count = kEntryCount;
  // Points at the static array, which the next check overwrites; entry k belongs to block k of
  // gen_density_check_blocks.
  return differences;
}

}  // namespace kelvane
