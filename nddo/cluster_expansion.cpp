// Cluster loops of the expansion and the per-cluster workers.
#include "nddo/cluster_expansion.h"

#include "nddo/atomic_density_xc.h"

#include <cstring>

#include "linalg/packed.h"
#include "linalg/vector.h"
#include "nddo/fock_kernels.h"
#include "nddo/matrix_elements.h"
#include "nddo/nddo_data.h"
#include "nddo/orthonormal_basis.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {


// Approximates the energy, one-electron matrix and supermatrix of a molecule, and their gradient,
// by a weighted sum over clusters of one to four atoms. The cluster walk picks the atoms and maps
// their functions onto the molecule; a worker then computes the terms in the cluster's own
// orthonormal basis and scatters them with the cluster's weight. The gradient runs the other way:
// it gathers P and Gamma for the cluster, carries them back to the atomic functions and contracts
// them with integral derivatives. A negative mode restricts both directions to the functional's
// terms.
inline int64_t tri(int64_t n) { return n * (n + 1) / 2; }

// The layout and sizes of one cluster.
struct Cluster {
  int32_t k = 0, no = 0, nv = 0;
  // Sized for four members with two blocks each: entries 0 to k-1 are the o blocks, k to 2k-1 the
  // v blocks.
  int32_t offsets[8], counts[8];
  double xyz[12];
  const NddoSpecies* members[4];
  int32_t g() const { return no + nv; }
  // The result points into this object, so it must not outlive the Cluster.
  NddoClusterLayout layout() const { return {offsets, counts}; }
};

// Members `list` (k atoms, increasing); o starts and v starts from the
// molecule's prefix sums.
Cluster make_cluster(const int32_t* list, int32_t k, const int32_t* o_start, const int32_t* v_start, int32_t No,
                     const double* coordinates, const NddoSpecies* const* atoms) {
  Cluster c;
  c.k = k;
  for (int32_t m = 0; m < k; ++m) {
    const int32_t a = list[m];
    c.members[m] = atoms[a];
    c.offsets[m] = o_start[a];
    c.counts[m] = atoms[a]->no;
    // In the molecule all o functions precede all v functions, hence the shift by No. Atoms with
    // (no, nv) = (4, 9) and (1, 3) have No = 5, offsets {0, 4, 5, 14} and counts {4, 1, 9, 3}.
    c.offsets[k + m] = No + v_start[a];
    c.counts[k + m] = atoms[a]->nv;
    c.no += atoms[a]->no;
    c.nv += atoms[a]->nv;
    for (int32_t x = 0; x < 3; ++x) c.xyz[3 * m + x] = coordinates[3 * a + x];
  }
  return c;
}

// Visits every cluster of 1..K atoms (from `smallest` atoms up) with its
// coefficient, in the order single atoms, pairs (j < i), triples, quadruples.
template <class Visit>
void for_each_cluster(const NddoSpecies* const* atoms, const double* coordinates, int32_t natom, int32_t K,
                      int32_t smallest, Visit&& visit) {
  int32_t* o_start = mem_take<int32_t>(2 * (natom + 1));
  int32_t* v_start = o_start + natom + 1;
  o_start[0] = v_start[0] = 0;
  for (int32_t a = 0; a < natom; ++a) {
    o_start[a + 1] = o_start[a] + atoms[a]->no;
    v_start[a + 1] = v_start[a] + atoms[a]->nv;
  }
  const int32_t No = o_start[natom];
  // A K below 1 is treated as 1, so single atoms are still visited.
  const int32_t top = K < 1 ? 1 : K;
  for (int32_t m = smallest; m <= top; ++m) {
    const double c = nddo_cluster_coefficient(m, K, natom);
    int32_t list[4];
    // Lexicographic over decreasing outer index: list[m-1] > ... > list[0].
    const auto walk = [&](auto&& self, int32_t depth, int32_t below) -> void {
      if (depth < 0) {
        const Cluster cl = make_cluster(list, m, o_start, v_start, No, coordinates, atoms);
        visit(cl, c, list);
        return;
      }
      // Starting at depth leaves enough smaller indices for the slots below. For three atoms and m
      // = 2 the pairs come as (1,0), (2,0), (2,1); with m > natom the loop is empty and nothing is
      // visited.
      for (int32_t a = depth; a < below; ++a) {
        list[depth] = a;
        self(self, depth - 1, a);
      }
    };
    walk(walk, m - 1, natom);
  }
  mem_release(o_start);
}

// The members and their o and v counts (no layout).
Cluster cluster_of(const NddoSpecies* const* members, int32_t k) {
  // Offsets, counts and xyz stay unset here, so layout() must not be used on the result; the
  // workers take layout and coordinates as arguments.
  Cluster c;
  c.k = k;
  for (int32_t m = 0; m < k; ++m) {
    c.members[m] = members[m];
    c.no += members[m]->no;
    c.nv += members[m]->nv;
  }
  return c;
}

// Packed F with half the free-atom occupations on the o diagonal.
void reference_half_density(double* F, const Cluster& c) {
  const int32_t g = c.g();
  vec_fill(F, 0.0, tri(g));
  // At least one element is requested, so a cluster without o functions does not ask for an empty
  // block.
  double* occ = mem_take<double>(c.no > 0 ? c.no : 1);
  nddo_function_occupations(occ, c.members, c.k);
  for (int32_t i = 0; i < c.no; ++i) F[tri(i) + i] = 0.5 * occ[i];
  mem_release(occ);
}

}  // namespace

// Weights that make every subset of up to K atoms count exactly once in the sum, equal to
// (-1)^(K-m) times the binomial of n-m-1 over K-m where n > m. For K = 3 and n = 4 they are 1, -1
// and 1: an atom lies in three pairs and three triples, 1 - 3 + 3 = 1, and a pair in two triples,
// -1 + 2 = 1. When n <= K, only the cluster of all n atoms keeps a nonzero weight.
double nddo_cluster_coefficient(int32_t m, int32_t K, int32_t n) {
  if (K > 4) run_fatal_stop();
  if (K <= 1) return m == 1 ? 1.0 : 0.0;
  const double N = n;
  if (K == 2) return m == 1 ? 2.0 - N : m == 2 ? 1.0 : 0.0;
  if (K == 3) return m == 1 ? (2.0 - N) * (3.0 - N) * 0.5 : m == 2 ? 3.0 - N : m == 3 ? 1.0 : 0.0;
  switch (m) {
    case 1: return (2.0 - N) * (3.0 - N) * (4.0 - N) / 6.0;
    case 2: return (3.0 - N) * (4.0 - N) * 0.5;
    case 3: return 4.0 - N;
    case 4: return 1.0;
  }
  return 0.0;
}

// Adds c times the cluster's terms to whichever of E, H and G are not null. The integrals are
// built over the atomic functions, the functional's part is added, and everything is then
// transformed. A positive mode also folds the free-atom reference density into H and E.
void nddo_cluster_terms(double* E, double* H, double* G, const double* coordinates,
                        const NddoSpecies* const* members, const FunctionalDescriptor* xc, NddoClusterLayout layout,
                        double c, double accuracy, int32_t k, int32_t max_v, int32_t mode) {
  if (mode < 0) {
    nddo_cluster_xc_terms(E, H, G, coordinates, members, xc, layout, c, accuracy, k);
    return;
  }
  const Cluster cl = cluster_of(members, k);
  const int32_t no = cl.no, nv = cl.nv;
  const int32_t g = no + nv;
  const int64_t v = tri(g), f = tri(v);
  double* block = mem_take<double>(f + 4 * v + int64_t{g} * g);
  double* Gc = block;
  double* Hc = Gc + f;
  double* S = Hc + v;
  double* F = S + v;
  double* D = F + v;
  double* B = D + v;
  double e = 0.0;
  nddo_nuclear_energy(&e, coordinates, nullptr, members, k);
  nddo_kinetic_matrix(Hc, coordinates, members, k, 1);
  nddo_add_atom_potentials(Hc, coordinates, members, k, 1);
  // With max_v 0 the supermatrix covers the o sets only: its v blocks are zero.
  if (max_v == 0 && nv > 0) vec_fill(Gc, 0.0, f);
  nddo_two_electron_supermatrix(Gc, coordinates, members, k, max_v);
  // Has to precede the transformations below, since its contributions to Hc and Gc are over the
  // atomic functions.
  if (xc != nullptr) nddo_atomic_density_xc(&e, Hc, Gc, coordinates, members, xc, accuracy, k);
  nddo_overlap_matrix(S, coordinates, members, k, 1);
  // B depends on the overlap alone, and S is not needed as an overlap after this call, which lets
  // the exchange branch below overwrite it.
  nddo_orthonormal_basis_packed(B, S, no, nv);
  nddo_transform_matrix(Hc, B, g);
  nddo_transform_supermatrix(Gc, B, g);
  if (mode != 0) {
    // F is diagonal in the orthonormal basis, so the shift can be formed only after Hc and Gc have
    // been transformed.
    reference_half_density(F, cl);
    if (xc != nullptr) {
      // D = 2 J(F): the functional replaces the exchange.
      nddo_coulomb_matrix(D, F, Gc, g);
      vec_scale(D, 2.0, v);
    } else {
      // D = J(2F) - K(F); S serves as the exchange scratch.
      nddo_coulomb_exchange_matrices(D, S, S, F, F, Gc, g);
      vec_axpy(D, S, 1.0, v);
    }
    vec_axpy(Hc, D, 1.0, v);
    // The reference density is 2F, so its own repulsion is 0.5 tr(2F D) = tr(D F). The shifted H
    // counts it twice when contracted with that density; one copy is removed here.
    e -= vec_trace_product(D, F, g, 0, 0);
  }
  if (E != nullptr) *E += c * e;
  if (H != nullptr) nddo_scatter_cluster_matrix(H, Hc, layout, c, 2 * k);
  if (G != nullptr) nddo_scatter_cluster_supermatrix(G, Gc, layout, c, 2 * k);
  mem_release(block);
}

void nddo_cluster_xc_terms(double* E, double* H, double* G, const double* coordinates,
                           const NddoSpecies* const* members, const FunctionalDescriptor* xc, NddoClusterLayout layout,
                           double c, double accuracy, int32_t k) {
  if (xc == nullptr) return;
  const Cluster cl = cluster_of(members, k);
  const int32_t g = cl.g();
  const int64_t v = tri(g), f = tri(v);
  double* block = mem_take<double>(v + (G != nullptr ? f : 0));
  double* Hc = block;
  double* Gc = G != nullptr ? Hc + v : nullptr;
  // The functional's terms accumulate, so the buffers start from zero; without G the large
  // supermatrix part is neither reserved nor passed on.
  vec_fill(block, 0.0, v + (G != nullptr ? f : 0));
  double e = 0.0;
  nddo_atomic_density_xc(&e, H != nullptr ? Hc : nullptr, Gc, coordinates, members, xc, accuracy, k);
  if (E != nullptr) *E += c * e;
  if (H != nullptr) nddo_scatter_cluster_matrix(H, Hc, layout, c, 2 * k);
  if (G != nullptr) nddo_scatter_cluster_supermatrix(G, Gc, layout, c, 2 * k);
  mem_release(block);
}

// Overwrites the 3k entries of gradient with the unweighted derivative for one cluster. P and
// Gamma may each be null. It rebuilds the integrals and B, then works backwards: weights on
// transformed quantities become weights on atomic integrals, while the dependence on B collects in
// dB and finally reaches the overlap.
void nddo_cluster_gradient(const double* P, const double* Gamma, double* gradient, const double* coordinates,
                           const NddoSpecies* const* members, const FunctionalDescriptor* xc,
                           NddoClusterLayout layout, double accuracy, int32_t k, int32_t max_v, int32_t mode) {
  if (mode < 0) {
    nddo_cluster_xc_gradient(P, Gamma, gradient, coordinates, members, xc, layout, accuracy, k);
    return;
  }
  const Cluster cl = cluster_of(members, k);
  const int32_t no = cl.no, nv = cl.nv;
  const int32_t g = no + nv;
  const int64_t v = tri(g), f = tri(v), gg = int64_t{g} * g;
  double* block = mem_take<double>(2 * f + 5 * v + 2 * gg);
  double* W = block;
  double* Gc = W + f;
  double* Pc = Gc + f;
  double* Hc = Pc + v;
  double* S = Hc + v;
  double* WS = S + v;
  double* R2 = WS + v;
  double* B = R2 + v;
  double* dB = B + gg;
  // Without P the buffer is cleared rather than skipped, because a nonzero mode still forms P' -
  // R2 from it.
  if (P != nullptr)
    nddo_gather_cluster_matrix(P, Pc, layout, 2 * k);
  else
    vec_fill(Pc, 0.0, v);
  // W must hold valid numbers even without Gamma: the reference shift below is added onto it.
  if (Gamma != nullptr)
    nddo_gather_cluster_supermatrix(Gamma, W, layout, 2 * k);
  else
    vec_fill(W, 0.0, f);
  vec_fill(gradient, 0.0, 3 * int64_t{k});
  if (mode != 0) {
    reference_half_density(R2, cl);
    // R1 = P' - R2 in WS; W += the pair density of the shift, added through
    // Gc as scratch: with the functional the Coulomb pair density of 2 R2
    // and 2 R1, else the pair density of (R2, R2, R1, R1).
    vec_copy(WS, Pc, v);
    vec_axpy(WS, R2, -1.0, v);
    if (xc != nullptr) {
      vec_scale(R2, 2.0, v);
      vec_scale(WS, 2.0, v);
      nddo_coulomb_pair_density(Gc, R2, WS, g);
    } else {
      nddo_pair_density(Gc, R2, R2, WS, WS, g);
    }
    vec_axpy(W, Gc, 1.0, f);
    nddo_nuclear_multipoles_gradient(gradient, nullptr, coordinates, members, k);
  }
  nddo_kinetic_matrix(Hc, coordinates, members, k, 1);
  nddo_add_atom_potentials(Hc, coordinates, members, k, 1);
  nddo_two_electron_supermatrix(Gc, coordinates, members, k, max_v);
  if (xc != nullptr) nddo_atomic_density_xc(nullptr, Hc, Gc, coordinates, members, xc, accuracy, k);
  nddo_overlap_matrix(S, coordinates, members, k, 1);
  nddo_orthonormal_basis_packed(B, S, no, nv);
  // Both back transformations add to dB, so it has to start at zero.
  vec_fill(dB, 0.0, gg);
  if (P != nullptr) {
    // Replaces Pc by B^T P B, the weight over atomic functions that the kinetic, potential and
    // functional gradients below expect. It needs Hc untransformed, as built above.
    nddo_back_transform_matrix(Pc, Hc, B, dB, g);
    nddo_kinetic_gradient(Pc, gradient, coordinates, members, k, 1);
    nddo_atom_potentials_gradient(Pc, gradient, coordinates, members, k, 1);
  }
  // A nonzero mode puts the reference pair density into W, so the two-electron part is required
  // even when Gamma is null.
  const bool with_w = Gamma != nullptr || mode != 0;
  if (with_w) {
    nddo_back_transform_supermatrix(W, Gc, B, dB, g);
    nddo_two_electron_gradient(W, gradient, coordinates, members, k, max_v);
  }
  if (xc != nullptr)
    nddo_atomic_density_xc_gradient(P != nullptr ? Pc : nullptr, with_w ? W : nullptr, gradient, coordinates, members,
                                    xc, accuracy, k);
  // Runs after both back transformations because it needs the complete dB, which it turns into a
  // weight on the overlap. WS is reused for that weight; the shifted density it held is already
  // absorbed in W.
  nddo_orthonormal_basis_gradient(WS, S, dB, no, nv);
  nddo_overlap_gradient(WS, gradient, coordinates, members, k, 1);
  mem_release(block);
}

void nddo_cluster_xc_gradient(const double* P, const double* Gamma, double* gradient, const double* coordinates,
                              const NddoSpecies* const* members, const FunctionalDescriptor* xc,
                              NddoClusterLayout layout, double accuracy, int32_t k) {
  // Cleared before the null test, so a caller without a functional gets a zero gradient instead of
  // leftover values.
  vec_fill(gradient, 0.0, 3 * int64_t{k});
  if (xc == nullptr) return;
  const Cluster cl = cluster_of(members, k);
  const int32_t g = cl.g();
  const int64_t v = tri(g), f = tri(v);
  double* block = mem_take<double>(v + f);
  double* Pc = block;
  double* W = Pc + v;
  // A missing input leaves its buffer unfilled, and null is passed on in its place below.
  if (P != nullptr) nddo_gather_cluster_matrix(P, Pc, layout, 2 * k);
  if (Gamma != nullptr) nddo_gather_cluster_supermatrix(Gamma, W, layout, 2 * k);
  nddo_atomic_density_xc_gradient(P != nullptr ? Pc : nullptr, Gamma != nullptr ? W : nullptr, gradient, coordinates,
                                  members, xc, accuracy, k);
  mem_release(block);
}

void nddo_cluster_expansion(double* E, double* H, double* G, const double* coordinates,
                            const NddoSpecies* const* atoms, const FunctionalDescriptor* xc, double accuracy,
                            int32_t natom, int32_t K, int32_t max_v, int32_t mode) {
  if (K > 4) run_fatal_stop();
  int64_t n = 0;
  for (int32_t a = 0; a < natom; ++a) n += atoms[a]->no + atoms[a]->nv;
  // A mode of zero or more starts the sums afresh; a negative one adds the functional's terms to
  // what E, H and G already hold. Clearing comes before the natom test, so an empty molecule
  // yields zeros.
  if (mode >= 0) {
    if (E != nullptr) *E = 0.0;
    if (H != nullptr) vec_fill(H, 0.0, tri(n));
    if (G != nullptr) vec_fill(G, 0.0, tri(tri(n)));
  }
  if (natom <= 0) return;
  for_each_cluster(atoms, coordinates, natom, K, 1, [&](const Cluster& c, double w, const int32_t*) {
    // Zero weights are common for small molecules: with K = 3 and two atoms the single atoms get
    // weight 0 and only the pair is computed.
    if (w != 0.0)
      nddo_cluster_terms(E, H, G, c.xyz, c.members, xc, c.layout(), w, accuracy, c.k, max_v, mode);
  });
}

void nddo_cluster_expansion_gradient(const double* P, const double* Gamma, double* gradient,
                                     const double* coordinates, const NddoSpecies* const* atoms,
                                     const FunctionalDescriptor* xc, double accuracy, int32_t natom, int32_t K,
                                     int32_t max_v, int32_t mode) {
  if (K > 4) run_fatal_stop();
  // The walk below starts at pairs, as a lone atom's energy does not change when it moves. With no
  // pairs to visit, gradient is left as it was.
  if (K <= 1 || natom <= 1) return;
  double cg[12];
  for_each_cluster(atoms, coordinates, natom, K, 2, [&](const Cluster& c, double w, const int32_t* list) {
    if (w == 0.0) return;
    nddo_cluster_gradient(P, Gamma, cg, c.xyz, c.members, xc, c.layout(), accuracy, c.k, max_v, mode);
    // The worker overwrites cg for each cluster, while gradient accumulates and is not cleared
    // here; list[m] names the atom behind member m.
    for (int32_t m = 0; m < c.k; ++m) vec_axpy(gradient + 3 * list[m], cg + 3 * m, w, 3);
  });
}

}  // namespace kelvane
