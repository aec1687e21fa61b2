/*
 * Counts and lists the configurations of the general CI, class by class, from two fixed class
 * tables. The setup functions turn binomial counts into running offsets, and these say where each
 * class's rows start in the lists. The rows come from enumerate_sets, which steps index sets like
 * an odometer, and spell_spin, which turns the sets into orbital numbers. Offsets and rows must
 * follow the same order, as a row's position is its configuration number.
 */
#include "correlation/gci/gci_space.h"

#include "correlation/ci/layout.h"
#include "runtime/runtime.h"

namespace kelvane {

// All 36 combinations of at most two holes and at most two particles over the two spins. They are
// sorted by excitation level, the larger of holes and particles summed over the spins: {2, 0, 0,
// 1} has level 2 + 1 = 3. Each level's classes are thus a leading part of the table, and
// gci_class_count needs to give just its length.
const GciClass kGciClassTable[kGciMaxClasses] = {
    {0, 0, 0, 0, 2}, {1, 0, 0, 0, 1}, {0, 1, 0, 0, 1}, {0, 0, 1, 0, 1}, {0, 0, 0, 1, 1}, {1, 0, 1, 0, 1},
    {0, 1, 0, 1, 1}, {1, 0, 0, 1, 0}, {0, 1, 1, 0, 0}, {2, 0, 0, 0, 0}, {0, 2, 0, 0, 0}, {1, 1, 0, 0, 0},
    {0, 0, 2, 0, 0}, {0, 0, 0, 2, 0}, {0, 0, 1, 1, 0}, {2, 0, 1, 0, 0}, {0, 2, 0, 1, 0}, {1, 1, 1, 0, 0},
    {1, 1, 0, 1, 0}, {1, 0, 2, 0, 0}, {0, 1, 0, 2, 0}, {1, 0, 1, 1, 0}, {0, 1, 1, 1, 0}, {2, 0, 2, 0, 0},
    {0, 2, 0, 2, 0}, {1, 1, 1, 1, 0}, {2, 0, 0, 1, 0}, {0, 2, 1, 0, 0}, {1, 0, 0, 2, 0}, {0, 1, 2, 0, 0},
    {2, 0, 1, 1, 0}, {0, 2, 1, 1, 0}, {1, 1, 2, 0, 0}, {1, 1, 0, 2, 0}, {2, 0, 0, 2, 0}, {0, 2, 2, 0, 0},
};

// The spin-orbital sigma walk relies on this order: the one pair with two particles before one is
// {0, 2} with {2, 1}, which no two-electron term connects.
const GciSpinClass kGciSpinClassTable[kGciSpinClasses] = {
    {0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}, {0, 2}, {2, 1}, {1, 2}, {2, 2},
};

int32_t gci_class_count(int32_t level) {
  switch (level) {
    case 1: return 7;
    case 2: return 26;
    case 4: return 36;
    default: run_fatal_stop_printf("\n general CI: excitation level %d is not 1, 2 or 4\n", level);
  }
}

namespace {

// Next k-subset of {0..n-1} in colexicographic order; false (and the set
// back at {0..k-1}) after the last one.
bool colex_advance(int32_t* x, int32_t k, int32_t n) {
  // Raises the lowest element that has room and resets those below it. For k = 2, n = 4, {1, 2}
  // goes to {0, 3}: 1 would become 2 and collide, so it returns to 0, and 2 moves up to 3. With k
  // = 0 it returns false at once, so an empty set passes the step on.
  for (int32_t i = 0; i < k; ++i) {
    ++x[i];
    const int32_t limit = i + 1 < k ? x[i + 1] : n;
    if (x[i] < limit) return true;
    x[i] = i;
  }
  return false;
}

// Calls emit(sets) for every combination of `count` index sets, set 0
// outermost, the last set fastest. Set s has k[s] elements out of n[s].
// Returns the number of combinations (0 when a set cannot exist).
template <class Emit>
int64_t enumerate_sets(int32_t count, const int32_t* n, const int32_t* k, Emit&& emit) {
  int64_t total = 1, width = 0;
  for (int32_t s = 0; s < count; ++s) {
    total *= dci_binomial(n[s], k[s]);
    width += k[s];
  }
  if (total == 0) return 0;
  int32_t* block = mem_take<int32_t>(width + 1);
  int32_t* sets[8];
  int32_t* p = block;
  for (int32_t s = 0; s < count; ++s) {
    sets[s] = p;
    for (int32_t j = 0; j < k[s]; ++j) p[j] = j;
    p += k[s];
  }
  for (int64_t row = 0; row < total; ++row) {
    emit(static_cast<int32_t* const*>(sets));
    // A set that wraps is back at its first value, and the step carries to the set before it.
    for (int32_t s = count - 1; s >= 0; --s)
      if (colex_advance(sets[s], k[s], n[s])) break;
  }
  mem_release(block);
  return total;
}

// Appends the o orbitals not in the hole set, then first + j for each set
// element of `active` and of `particles`, then placeholders up to width.
int32_t* spell_spin(int32_t* row, int32_t no, const int32_t* holes, int32_t nh, int32_t active_first,
                    const int32_t* active, int32_t nactive, int32_t particle_first, const int32_t* particles,
                    int32_t np, int32_t width, int32_t placeholder) {
  int32_t* end = row + width;
  int32_t h = 0;
  // One cursor suffices because the holes are ascending. With no = 3, hole {1}, active {0} from 3,
  // particle {1} from 5, width 5 and placeholder 7, the row reads 0 2 3 6 7.
  for (int32_t i = 0; i < no; ++i) {
    if (h < nh && holes[h] == i) {
      ++h;
      continue;
    }
    *row++ = i;
  }
  for (int32_t j = 0; j < nactive; ++j) *row++ = active_first + active[j];
  for (int32_t j = 0; j < np; ++j) *row++ = particle_first + particles[j];
  while (row < end) *row++ = placeholder;
  return row;
}

}  // namespace

int64_t gci_list_configurations(int32_t* out, int32_t no, int32_t nf, int32_t nv, int32_t na, int32_t nb,
                                int32_t holes_alpha, int32_t holes_beta, int32_t particles_alpha,
                                int32_t particles_beta, int32_t wa, int32_t wb) {
  // The active strings balance the electron count: holes add to them and particles take away. With
  // na = 2, one hole and two particles, one active alpha electron is left.
  const int32_t aa = na + holes_alpha - particles_alpha, ab = nb + holes_beta - particles_beta;
  if (aa < 0 || aa > nf || ab < 0 || ab > nf || holes_alpha > no || holes_beta > no || particles_alpha > nv ||
      particles_beta > nv)
    return 0;
  if (no - holes_alpha + aa + particles_alpha > wa || no - holes_beta + ab + particles_beta > wb)
    run_fatal_stop_printf("\n general CI: configuration rows of %d+%d entries are too short\n", wa, wb);
  const int32_t placeholder = no + nf + nv;
  // Outermost to innermost: beta active, alpha active, beta holes, alpha
  // holes, beta particles, alpha particles.
  const int32_t n[6] = {nf, nf, no, no, nv, nv};
  const int32_t k[6] = {ab, aa, holes_beta, holes_alpha, particles_beta, particles_alpha};
  int32_t* row = out;
  return enumerate_sets(6, n, k, [&](int32_t* const* s) {
    // The row pointer runs on from the alpha part to the beta part and then to the next
    // configuration, which works because spell_spin fills the full width.
    row = spell_spin(row, no, s[3], holes_alpha, no, s[1], aa, no + nf, s[5], particles_alpha, wa, placeholder);
    row = spell_spin(row, no, s[2], holes_beta, no, s[0], ab, no + nf, s[4], particles_beta, wb, placeholder);
  });
}

void gci_setup_space(int32_t* kn, int32_t* ko, int64_t* nt_offset, int64_t* nto_offset, int64_t* ntf_offset,
                     GciClass* classes, int32_t* nclass_out, int32_t no, int32_t nf, int32_t na, int32_t nb,
                     int32_t nv, int32_t level) {
  const int32_t nclass = gci_class_count(level);
  *nclass_out = nclass;
  const int32_t wa = no + na, wb = no + nb;
  nt_offset[0] = nto_offset[0] = ntf_offset[0] = 0;
  for (int32_t i = 0; i < nclass; ++i) {
    const GciClass& c = kGciClassTable[i];
    classes[i] = c;
    const int32_t aa = na + c.holes_alpha - c.particles_alpha, ab = nb + c.holes_beta - c.particles_beta;
    // The counts nest: active strings, times holes, times particles. For no = nf = 2, na = nb = 1,
    // nv = 3 and class {1, 0, 1, 0}, ntf = 2 * 2 = 4, nto = 2 * 4 = 8 and nt = 3 * 8 = 24.
    const int64_t ntf = dci_binomial(nf, aa) * dci_binomial(nf, ab);
    const int64_t nto = dci_binomial(no, c.holes_alpha) * dci_binomial(no, c.holes_beta) * ntf;
    const int64_t nt = dci_binomial(nv, c.particles_alpha) * dci_binomial(nv, c.particles_beta) * nto;
    ntf_offset[i + 1] = ntf_offset[i] + ntf;
    nto_offset[i + 1] = nto_offset[i] + nto;
    nt_offset[i + 1] = nt_offset[i] + nt;
  }
  const int64_t w = wa + wb;
  for (int32_t i = 0; i < nclass; ++i) {
    const GciClass& c = classes[i];
    // Lists the internal part alone. Lowering na and nb by the particles while asking for none
    // keeps the active counts unchanged, and the missing particles become placeholders, here no +
    // nf because nv is passed as 0.
    if (ko)
      gci_list_configurations(ko + nto_offset[i] * w, no, nf, 0, na - c.particles_alpha, nb - c.particles_beta,
                              c.holes_alpha, c.holes_beta, 0, 0, wa, wb);
    if (kn)
      gci_list_configurations(kn + nt_offset[i] * w, no, nf, nv, na, nb, c.holes_alpha, c.holes_beta,
                              c.particles_alpha, c.particles_beta, wa, wb);
  }
}

int64_t gci_list_spin_orbital_configurations(int32_t* out, int32_t so, int32_t sf, int32_t sv, int32_t ne,
                                             int32_t holes, int32_t particles, int32_t width) {
  const int32_t ae = ne + holes - particles;
  if (ae < 0 || ae > sf || holes > so || particles > sv) return 0;
  if (so - holes + ae + particles > width)
    run_fatal_stop_printf("\n general CI: configuration rows of %d entries are too short\n", width);
  const int32_t placeholder = so + sf + sv;
  const int32_t n[3] = {sf, so, sv};
  const int32_t k[3] = {ae, holes, particles};
  int32_t* row = out;
  return enumerate_sets(3, n, k, [&](int32_t* const* s) {
    row = spell_spin(row, so, s[1], holes, so, s[0], ae, so + sf, s[2], particles, width, placeholder);
  });
}

void gci_setup_spin_orbital_space(int32_t* ko, int64_t* nt_offset, int64_t* nto_offset, int64_t* ntf_offset,
                                  GciSpinClass* classes, int32_t* nclass_out, int32_t so, int32_t sf, int32_t ne,
                                  int32_t sv) {
  *nclass_out = kGciSpinClasses;
  nt_offset[0] = nto_offset[0] = ntf_offset[0] = 0;
  for (int32_t i = 0; i < kGciSpinClasses; ++i) {
    const GciSpinClass& c = kGciSpinClassTable[i];
    classes[i] = c;
    const int64_t ntf = dci_binomial(sf, ne + c.holes - c.particles);
    const int64_t nto = dci_binomial(so, c.holes) * ntf;
    ntf_offset[i + 1] = ntf_offset[i] + ntf;
    nto_offset[i + 1] = nto_offset[i] + nto;
    nt_offset[i + 1] = nt_offset[i] + dci_binomial(sv, c.particles) * nto;
  }
  if (!ko) return;
  const int64_t w = so + ne;
  for (int32_t i = 0; i < kGciSpinClasses; ++i) {
    const GciSpinClass& c = classes[i];
    // As in the two-string form, ne is lowered by the particles, so these leave placeholders so +
    // sf at the row's end.
    gci_list_spin_orbital_configurations(ko + nto_offset[i] * w, so, sf, 0, ne - c.particles, c.holes, 0,
                                         static_cast<int32_t>(w));
  }
}

GciSpace gci_make_space(int32_t no, int32_t nf, int32_t na, int32_t nb, int32_t nv, int32_t level) {
  GciSpace s;
  s.no = no;
  s.nf = nf;
  s.nv = nv;
  s.na = na;
  s.nb = nb;
  // Null list pointers give counts and offsets alone, so no list storage is needed here.
  gci_setup_space(nullptr, nullptr, s.nt_offset, s.nto_offset, s.ntf_offset, s.classes, &s.nclass, no, nf, na, nb,
                  nv, level);
  return s;
}

}  // namespace kelvane
