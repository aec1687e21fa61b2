// Four-index angular tensors of two centres on the z axis: the axial
// (Fourier channel) and the coupled parametrisation of a block, and whole
// tensors through the walk of the one-centre tensors.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "integrals/angular/coupling.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "nddo/axial_blocks.h"
#include "nddo/four_l_tensors.h"
#include "nddo/four_l_walk.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

int32_t ncomp(int32_t l) { return 2 * l + 1; }
// Components of a shell are stored as 0, +1, -1, +2, -2, so m = 2 has its plus part at 3 and its
// minus part at 4.
int32_t plus(int32_t m) { return m == 0 ? 0 : 2 * m - 1; }
// For m = 0 there is no minus component and this returns the index of the plus one. Callers test m
// > 0 first, otherwise they would read or overwrite the wrong element.
int32_t minus(int32_t m) { return m == 0 ? 0 : 2 * m; }
int32_t sgn(int32_t x) { return (x > 0) - (x < 0); }

// Element of the block at the components (c1, c2, c3, c4), first fastest.
struct BlockIndex {
  // The fourth dimension is not needed for the offset. With three components in each shell, (1, 2,
  // 0, 1) maps to 1 + 3 * (2 + 3 * (0 + 3 * 1)) = 34.
  int32_t n1, n2, n3;
  int64_t operator()(int32_t c1, int32_t c2, int32_t c3, int32_t c4) const {
    return c1 + int64_t{n1} * (c2 + int64_t{n2} * (c3 + int64_t{n3} * c4));
  }
};

// Channels of one magnitude tuple: bit k set when channel k+1 has a value.
int32_t axial_channels(int32_t m1, int32_t m2, int32_t m3, int32_t m4) {
  // A product of two angular functions about the axis contains the frequencies m1 + m2 and |m1 -
  // m2|. The element survives integration over the axial angle only where a frequency of the first
  // pair equals one of the second.
  const int32_t S12 = m1 + m2, D12 = std::abs(m1 - m2), S34 = m3 + m4, D34 = std::abs(m3 - m4);
  // When one magnitude of a pair is 0, its sum and difference coincide. These guards keep that
  // single frequency from being counted twice: (1, 0, 1, 0) has channel 1 alone, while (1, 1, 1,
  // 1) has bits 1 and 8, two values.
  const bool p12 = m1 > 0 && m2 > 0, p34 = m3 > 0 && m4 > 0;
  return (S12 == S34 ? 1 : 0) | (p12 && D12 == S34 ? 2 : 0) | (p34 && S12 == D34 ? 4 : 0) |
         (p12 && p34 && D12 == D34 ? 8 : 0);
}

int32_t popcount4(int32_t bits) { return (bits & 1) + ((bits >> 1) & 1) + ((bits >> 2) & 1) + ((bits >> 3) & 1); }

template <class Visit>
void for_each_magnitude(int32_t l1, int32_t l2, int32_t l3, int32_t l4, Visit&& visit) {
  // m1 runs fastest. Counting, extraction and rebuilding share this walk, and the value list
  // carries no indices, so changing the order changes the meaning of stored values.
  for (int32_t m4 = 0; m4 <= l4; ++m4)
    for (int32_t m3 = 0; m3 <= l3; ++m3)
      for (int32_t m2 = 0; m2 <= l2; ++m2)
        for (int32_t m1 = 0; m1 <= l1; ++m1) visit(m1, m2, m3, m4);
}

// Coupled pairs (Ka, Kb) of a block in listing order, up to the order.
template <class Visit>
void for_each_coupled_pair(int32_t l1, int32_t l2, int32_t l3, int32_t l4, int32_t order, Visit&& visit) {
  // Ka and Kb start at the lowest allowed coupling and move in steps of 2, which keeps the parity
  // of l1 + l2 and of l3 + l4.
  const int32_t a0 = std::abs(l1 - l2), b0 = std::abs(l3 - l4);
  const int32_t top = order < l1 + l2 + l3 + l4 ? order : l1 + l2 + l3 + l4;
  // Pairs are listed by rising Ka + Kb, so a lower order gives a prefix of the list for a higher
  // one. For four p shells, order 2 gives (0,0), (0,2), (2,0) and order 4 adds (2,2). An order
  // below a0 + b0 gives no pair.
  for (int32_t total = a0 + b0; total <= top; total += 2)
    for (int32_t Ka = a0; Ka <= l1 + l2; Ka += 2) {
      const int32_t Kb = total - Ka;
      if (Kb < b0 || Kb > l3 + l4) continue;
      visit(Ka, Kb);
    }
}

// The form flag has to be the same here and in axial_matrix_of, since the two directions read and
// write the same value list.
int32_t axial_values_of(double* values, const double* M, int32_t Ka, int32_t Kb, int32_t interaction_form) {
  return interaction_form ? nddo_axial_interaction_values(values, M, Ka, Kb)
                          : nddo_axial_coupling_values(values, M, Ka, Kb);
}

int32_t axial_matrix_of(double* M, const double* values, int32_t Ka, int32_t Kb, int32_t interaction_form) {
  return interaction_form ? nddo_axial_interaction_matrix(M, values, Ka, Kb)
                          : nddo_axial_coupling_matrix(M, values, Ka, Kb);
}

// Scratch of the coupled forms: the patterns C12, C34, the axial matrix and
// one intermediate product, sized for the largest Ka and Kb.
struct CoupledScratch {
  // C12 owns the whole buffer and the other three point into it, so the destructor releases just
  // that one. Use it as a local and do not copy it, or the buffer would be released twice.
  double *C12, *A, *C34, *T;
  CoupledScratch(int32_t l1, int32_t l2, int32_t l3, int32_t l4) {
    const int64_t n12 = ncomp(l1) * ncomp(l2), n34 = ncomp(l3) * ncomp(l4);
    const int64_t na = ncomp(l1 + l2), nb = ncomp(l3 + l4);
    // The sum covers C12 (na * n12), A (na * nb), C34 (nb * n34) and T (nb * n12). Smaller Ka and
    // Kb use the front of each part. Four p shells need 45 + 25 + 45 + 45 = 160 doubles.
    C12 = mem_take<double>(na * (n12 + nb) + nb * (n34 + n12));
    A = C12 + na * n12;
    C34 = A + na * nb;
    T = C34 + nb * n34;
  }
  ~CoupledScratch() { mem_release(C12); }
};

}  // namespace

// A negative order selects the axial form, any other the coupled one. The result has to equal what
// the matching extraction writes, because callers size their value buffers from it.
int32_t nddo_two_centre_block_count(int32_t l1, int32_t l2, int32_t l3, int32_t l4, int32_t order) {
  if (l1 < 0 || l2 < 0 || l3 < 0 || l4 < 0) return 0;
  int32_t n = 0;
  if (order < 0) {
    for_each_magnitude(l1, l2, l3, l4, [&](int32_t m1, int32_t m2, int32_t m3, int32_t m4) {
      n += popcount4(axial_channels(m1, m2, m3, m4));
    });
  } else {
    // A pair contributes one value per |M| from 0 to the smaller of Ka and Kb. For shells (1, 0,
    // 1, 0) at order 2 the one pair (1,1) gives 2, the same number the axial form finds.
    for_each_coupled_pair(l1, l2, l3, l4, order, [&](int32_t Ka, int32_t Kb) { n += (Ka < Kb ? Ka : Kb) + 1; });
  }
  return n;
}

int32_t nddo_two_centre_axial_block_values(double* values, const double* block, int32_t l1, int32_t l2, int32_t l3,
                                           int32_t l4) {
  if (l1 < 0 || l2 < 0 || l3 < 0 || l4 < 0) return 0;
  const BlockIndex at{ncomp(l1), ncomp(l2), ncomp(l3)};
  int32_t n = 0;
  for_each_magnitude(l1, l2, l3, l4, [&](int32_t m1, int32_t m2, int32_t m3, int32_t m4) {
    const int32_t ch = axial_channels(m1, m2, m3, m4);
    if (ch == 0) return;
    const bool p12 = m1 > 0 && m2 > 0, p34 = m3 > 0 && m4 > 0;
    // Only elements with equal kinds inside each pair are read, all plus or all minus. The mixed
    // ones follow from the same channels and are recreated by nddo_two_centre_axial_block.
    const double P = block[at(plus(m1), plus(m2), plus(m3), plus(m4))];
    const double Q = p12 ? block[at(minus(m1), minus(m2), plus(m3), plus(m4))] : 0.0;
    const double R = p34 ? block[at(plus(m1), plus(m2), minus(m3), minus(m4))] : 0.0;
    const double T = p12 && p34 ? block[at(minus(m1), minus(m2), minus(m3), minus(m4))] : 0.0;
    // These four combinations invert the sums B + D + F + H, -B + D - F + H, -B - D + F + H and B
    // - D - F + H that the rebuild writes for P, Q, R and T. The order of the four lines is the
    // storage order of the channels.
    if (ch & 1) values[n++] = (P - Q - R + T) / 4;
    if (ch & 2) values[n++] = (P + Q - R - T) / 4;
    if (ch & 4) values[n++] = (P - Q + R - T) / 4;
    if (ch & 8) values[n++] = (P + Q + R + T) / 4;
  });
  return n;
}

int32_t nddo_two_centre_axial_block(double* block, const double* values, int32_t l1, int32_t l2, int32_t l3,
                                    int32_t l4) {
  if (l1 < 0 || l2 < 0 || l3 < 0 || l4 < 0) return 0;
  const BlockIndex at{ncomp(l1), ncomp(l2), ncomp(l3)};
  // Elements with an odd number of minus components, and magnitude tuples without a channel, are
  // zero by axial symmetry. The first are not written below, so the fill supplies them.
  vec_fill(block, 0.0, int64_t{ncomp(l1)} * ncomp(l2) * ncomp(l3) * ncomp(l4));
  int32_t n = 0;
  for_each_magnitude(l1, l2, l3, l4, [&](int32_t m1, int32_t m2, int32_t m3, int32_t m4) {
    const int32_t ch = axial_channels(m1, m2, m3, m4);
    const int32_t S12 = m1 + m2, D12 = std::abs(m1 - m2), S34 = m3 + m4, D34 = std::abs(m3 - m4);
    const bool p12 = m1 > 0 && m2 > 0, p34 = m3 > 0 && m4 > 0;
    const double B = (ch & 1) ? values[n++] : 0.0;
    // If the channel has no value of its own although the frequencies match, one magnitude of the
    // first pair is 0 and the channel is the same as B. Example: P = 0.8 at (1, 0, 1, 0) is stored
    // as B = 0.2, and D, F and H all fall back to it, giving 0.8 again.
    const double D = (ch & 2) ? values[n++] : (D12 == S34 ? B : 0.0);
    const double F = (ch & 4) ? values[n++] : (S12 == D34 ? B : 0.0);
    // The same fallback for the fourth channel. With only the first pair nonzero it coincides with
    // D, with only the second pair nonzero it coincides with F, and with neither it is B.
    double H = 0.0;
    if (ch & 8)
      H = values[n++];
    else if (D12 == D34)
      H = p12 ? D : (!p34 ? B : F);
    // A sine changes sign with its frequency, so mixed elements need the sign of the difference
    // that the magnitudes D12 and D34 dropped. Equal magnitudes give 0, as the sine of frequency 0
    // vanishes.
    const double s12 = sgn(m1 - m2), s34 = sgn(m3 - m4);
    const double E = s12 * D, G = s34 * F, I = s12 * s34 * H;
    block[at(plus(m1), plus(m2), plus(m3), plus(m4))] = B + D + F + H;
    if (p34) block[at(plus(m1), plus(m2), minus(m3), minus(m4))] = -B - D + F + H;
    if (p12) {
      block[at(minus(m1), minus(m2), plus(m3), plus(m4))] = -B + D - F + H;
      if (p34) block[at(minus(m1), minus(m2), minus(m3), minus(m4))] = B - D - F + H;
    }
    // The mixed elements have one minus component in each pair. The tests on m > 0 keep minus(0) =
    // 0 from overwriting a plus element set above.
    if (m3 > 0 && m1 > 0) block[at(minus(m1), plus(m2), minus(m3), plus(m4))] = B + E + G + I;
    if (m3 > 0 && m2 > 0) block[at(plus(m1), minus(m2), minus(m3), plus(m4))] = B - E + G - I;
    if (m4 > 0 && m1 > 0) block[at(minus(m1), plus(m2), plus(m3), minus(m4))] = B + E - G - I;
    if (m4 > 0 && m2 > 0) block[at(plus(m1), minus(m2), plus(m3), minus(m4))] = B - E - G + I;
  });
  return n;
}

int32_t nddo_two_centre_l4_block(double* block, const double* values, int32_t l1, int32_t l2, int32_t l3, int32_t l4,
                                 int32_t order, int32_t interaction_form) {
  const int32_t n12 = ncomp(l1) * ncomp(l2), n34 = ncomp(l3) * ncomp(l4);
  // The pairs are summed into the block, so it must start from zero.
  vec_fill(block, 0.0, int64_t{n12} * n34);
  CoupledScratch s(l1, l2, l3, l4);
  double *C12 = s.C12, *A = s.A, *C34 = s.C34, *T = s.T;
  int32_t n = 0;
  for_each_coupled_pair(l1, l2, l3, l4, order, [&](int32_t Ka, int32_t Kb) {
    const int32_t na = ncomp(Ka), nb = ncomp(Kb);
    // n moves on by what this pair consumed, which ties the values to the walk order of
    // for_each_coupled_pair.
    n += axial_matrix_of(A, values + n, Ka, Kb, interaction_form);
    ang_coupling_block(C12, Ka, l1, l2);
    ang_coupling_block(C34, Kb, l3, l4);
    // T (Mb x ab) = A (Mb x Ma) C12^T; block (cd x ab) += C34 (cd x Mb) T.
    la_multiply_blocked(A, C12, T, nb, na, n12, -1, 1, -1, 1.0, 0.0);
    // The last factor 1.0 adds to the block, whereas the product into T above uses 0.0 and
    // replaces the previous pair's content.
    la_multiply_blocked(C34, T, block, n34, nb, n12, -1, -1, -1, 1.0, 1.0);
  });
  return n;
}

int32_t nddo_two_centre_l4_block_values(double* values, const double* block, int32_t l1, int32_t l2, int32_t l3,
                                        int32_t l4, int32_t order, int32_t interaction_form) {
  const int32_t n12 = ncomp(l1) * ncomp(l2), n34 = ncomp(l3) * ncomp(l4);
  CoupledScratch s(l1, l2, l3, l4);
  double *C12 = s.C12, *M = s.A, *C34 = s.C34, *T = s.T;
  int32_t n = 0;
  for_each_coupled_pair(l1, l2, l3, l4, order, [&](int32_t Ka, int32_t Kb) {
    const int32_t na = ncomp(Ka), nb = ncomp(Kb);
    ang_coupling_block(C12, Ka, l1, l2);
    ang_coupling_block(C34, Kb, l3, l4);
    // N12 / na is the mean squared norm of one column of C12. Dividing by it undoes the rebuild as
    // long as the columns are orthogonal with equal norms: with na = 5 and N12 = 10 the factor is
    // 0.5. The same holds for C34.
    const double N12 = vec_dot(C12, C12, int64_t{na} * n12), N34 = vec_dot(C34, C34, int64_t{nb} * n34);
    // T (Mb x ab) = C34^T block; M (Mb x Ma) = T C12, scaled by each norm in turn.
    la_multiply_blocked(C34, block, T, nb, n34, n12, 1, -1, -1, na / N12, 0.0);
    la_multiply_blocked(T, C12, M, nb, n12, na, -1, -1, -1, nb / N34, 0.0);
    // Pairs above the order are never projected, so a block that contains them does not come back
    // unchanged from nddo_two_centre_l4_block.
    n += axial_values_of(values + n, M, Ka, Kb, interaction_form);
  });
  return n;
}

int32_t nddo_four_l_tensor_two_centre_count(int32_t l1max, int32_t l2max, int32_t l3max, int32_t l4max,
                                            int32_t order, int32_t full1, int32_t full3, int32_t pairs) {
  int32_t n = 0;
  four_l::for_each_quadruple(l1max, l2max, l3max, l4max, full1, full3, pairs,
                             [&](int32_t l1, int32_t l2, int32_t l3, int32_t l4) {
                               // The same block count serves both forms, so the total agrees with
                               // the choice made per block in the decomposition and the assembly.
                               n += nddo_two_centre_block_count(l1, l2, l3, l4, order);
                             });
  return n;
}

int32_t nddo_decompose_four_l_tensor_two_centre(double* values, const double* tensor, int32_t l1max, int32_t l2max,
                                                int32_t l3max, int32_t l4max, int32_t order, int32_t full1,
                                                int32_t full3, int32_t pairs) {
  return four_l::decompose(values, tensor, l1max, l2max, l3max, l4max, full1, full3, pairs,
                           [order](double* v, const double* B, int32_t l1, int32_t l2, int32_t l3, int32_t l4) {
                             // The sign of the order picks the form here exactly as in the
                             // assembly below; the interaction form is fixed to 0 in both.
                             return order < 0 ? nddo_two_centre_axial_block_values(v, B, l1, l2, l3, l4)
                                              : nddo_two_centre_l4_block_values(v, B, l1, l2, l3, l4, order, 0);
                           });
}

int32_t nddo_assemble_four_l_tensor_two_centre(double* tensor, const double* values, int32_t l1max, int32_t l2max,
                                               int32_t l3max, int32_t l4max, int32_t order, int32_t full1,
                                               int32_t full3, int32_t pairs) {
  return four_l::assemble(tensor, values, l1max, l2max, l3max, l4max, full1, full3, pairs,
                          [order](double* B, const double* v, int32_t l1, int32_t l2, int32_t l3, int32_t l4) {
                            return order < 0 ? nddo_two_centre_axial_block(B, v, l1, l2, l3, l4)
                                             : nddo_two_centre_l4_block(B, v, l1, l2, l3, l4, order, 0);
                          });
}

void nddo_check_four_l_tensor_two_centre(const double* tensor, int32_t l1max, int32_t l2max, int32_t l3max,
                                         int32_t l4max, int32_t order, int32_t full1, int32_t full3, int32_t pairs) {
  // The count sizes the value buffer of the round trip, so it gets the same limits, order and
  // flags as the two callbacks.
  four_l::print_round_trip(
      tensor, l1max, l2max, l3max, l4max,
      nddo_four_l_tensor_two_centre_count(l1max, l2max, l3max, l4max, order, full1, full3, pairs),
      [&](double* v, const double* t) {
        return nddo_decompose_four_l_tensor_two_centre(v, t, l1max, l2max, l3max, l4max, order, full1, full3,
                                                       pairs);
      },
      [&](double* t, const double* v) {
        return nddo_assemble_four_l_tensor_two_centre(t, v, l1max, l2max, l3max, l4max, order, full1, full3,
                                                      pairs);
      });
}

// Expects an order of at least 0, because both calls below use the coupled form. With an order
// under l1 + l2 + l3 + l4, rmax also contains the part of the block that the dropped pairs
// carried.
void nddo_check_two_centre_l4_block(const double* block, int32_t l1, int32_t l2, int32_t l3, int32_t l4,
                                    int32_t order, int32_t interaction_form) {
  const int64_t size = four_l::block_size(l1, l2, l3, l4);
  const int32_t count = nddo_two_centre_block_count(l1, l2, l3, l4, order);
  double* values = mem_take<double>(count + 1 + size);
  // The rebuilt block shares the allocation with the values and starts behind them, so one release
  // frees both.
  double* back = values + count + 1;
  const int32_t nu = nddo_two_centre_l4_block_values(values, block, l1, l2, l3, l4, order, interaction_form);
  nddo_two_centre_l4_block(back, values, l1, l2, l3, l4, order, interaction_form);
  double rmax = 0.0;
  for (int64_t i = 0; i < size; ++i) rmax = std::fmax(rmax, std::fabs(back[i] - block[i]));
  std::printf("L=%d,%d,%d,%d nu=%d rmax=%17.15lf\n", l1, l2, l3, l4, nu, rmax);
  std::fflush(stdout);
  mem_release(values);
}

}  // namespace kelvane
