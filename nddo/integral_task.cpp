// Task "NDDO_INTEGRAL": the derivation steps over the atoms, pairs and
// triples of the atom list, shared out over the nodes, and the data-file
// groups of the results.
#include "nddo/integral_task.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "xc/functional.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "molecule/output.h"
#include "nddo/atomic_density_xc.h"
#include "nddo/nddo_data.h"
#include "nddo/one_centre_fit.h"
#include "nddo/pair_distance.h"
#include "nddo/pair_function_scan.h"
#include "nddo/three_centre_fit.h"
#include "nddo/two_centre_fit.h"
#include "nddo/two_electron_pair_fit.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int32_t kMaxAtoms = 5;
constexpr int32_t kTermBytes = 128;
constexpr int32_t kDistances = kNddoMaxAtomicNumber * (kNddoMaxAtomicNumber + 1) / 2;  // 1485
constexpr int32_t kNameBytes = 128;

// The five steps, by the keys of the option string.
struct Steps {
  bool Fii, EFVij, Fij, Viijj, Fijk;
};

// Value of the "distance" table for atomic numbers za, zb (either order).
double table_distance(const double* table, int32_t za, int32_t zb) {
  const int32_t lo = za < zb ? za : zb, hi = za < zb ? zb : za;
  return table[hi * (hi - 1) / 2 + lo - 1];
}

// Slot of atomic number z in the image; the run stops when the data file
// gave the element no species.
const NddoSpecies* species_of(const NddoData* data, int32_t z) {
  const int32_t slot = data->species_index[z];
  if (slot < 0 || data->species[slot].header.bf < 0)
    run_fatal_stop_printf("\n task NDDO_INTEGRAL: element %d of the atom list has no species in the NDDO data file\n",
                          z);
  return &data->species[slot];
}

// The species of the smaller and of the larger atomic number of two atoms.
void order_pair(const NddoData* data, int32_t za, int32_t zb, const NddoSpecies** a, const NddoSpecies** b) {
  const NddoSpecies* x = species_of(data, za);
  const NddoSpecies* y = species_of(data, zb);
  *a = za <= zb ? x : y;
  *b = za <= zb ? y : x;
}

NddoPair* pair_block(NddoData* data, const NddoSpecies* a, const NddoSpecies* b) {
  return &data->pair[nddo_pair_index(static_cast<int32_t>(a - data->species),
                                     static_cast<int32_t>(b - data->species))];
}

// Sends a block derived on node d to the master.
void gather_block(void* block, int32_t bytes, int32_t d) {
  if (d == 0) return;
  if (run_state.node == d) msg_transfer(block, bytes, 0, 0, 's');
  if (run_state.master) msg_transfer(block, bytes, 0, d, 'r');
}

// Whether atoms i, j (j <= i) are the first pair of the pair counter with
// their two elements.
bool first_position_of_pair(const int32_t* atoms, int32_t i, int32_t j) {
  for (int32_t i2 = 0; i2 <= i; ++i2)
    for (int32_t j2 = 0; j2 <= i2; ++j2) {
      if (i2 == i && j2 == j) return true;
      if ((atoms[i2] == atoms[i] && atoms[j2] == atoms[j]) || (atoms[i2] == atoms[j] && atoms[j2] == atoms[i]))
        return false;
    }
  return true;
}

// Primitive functions (with their 2l+1 components) of shells 0..L.
double primitive_functions(const NddoSpecies* s, int32_t L) {
  double n = 0.0;
  for (int32_t l = 0; l <= L && l < 4; ++l) n += double(s->nprim[l]) * (2 * l + 1);
  return n;
}

// Estimated cost of the two-centre steps of a pair: every primitive pair
// of the two atoms against the primitives of either atom.
double pair_cost(const NddoSpecies* a, const NddoSpecies* b) {
  const double na = primitive_functions(a, a->Lo > a->Lv ? a->Lo : a->Lv);
  const double nb = primitive_functions(b, b->Lo > b->Lv ? b->Lo : b->Lv);
  return 1.0 + na * nb * (na + nb) * (na + nb);
}

// Estimated cost of the three-centre step of a triple in seconds: the
// potential blocks of the four o/v classes, done together at each of the
// 50,000 points, grow about as the 0.6th power of the primitive work (every
// primitive pair of A and B against every primitive pair of the third atom;
// measured on the shipped set's species from H, H | H to O, O | O), and
// each fitted parameter adds a fixed cost.
double triple_cost(const NddoSpecies* a, const NddoSpecies* b, const NddoSpecies* c) {
  constexpr double kPointWork = 0.0152, kFitPerParameter = 0.78;
  const double na = primitive_functions(a, a->Lo > a->Lv ? a->Lo : a->Lv);
  const double nb = primitive_functions(b, b->Lo > b->Lv ? b->Lo : b->Lv);
  const double nc = primitive_functions(c, c->Lo > c->lcore ? c->Lo : c->lcore);
  double cost = kPointWork * std::pow(na * nb * nc * nc, 0.6);
  const int32_t la[4] = {a->Lo, a->Lv, a->Lo, a->Lv}, lb[4] = {b->Lo, b->Lo, b->Lv, b->Lv};
  for (int32_t k = 0; k < 4; ++k) cost += kFitPerParameter * nddo_three_centre_parameter_count(la[k], lb[k]);
  return cost;
}

int64_t free_pool_bytes() {
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  return free_bytes;
}

}  // namespace

void nddo_integral_owners(int32_t* owner, const double* cost, int32_t n, int32_t nodes) {
  constexpr int32_t kMaxItems = 128;
  if (n > kMaxItems) run_fatal_stop_printf("\n task NDDO_INTEGRAL: %d work items, at most %d\n", n, kMaxItems);
  int32_t order[kMaxItems];
  for (int32_t i = 0; i < n; ++i) order[i] = i;
  std::stable_sort(order, order + n, [&](int32_t x, int32_t y) { return cost[x] > cost[y]; });
  double load[kMaxItems] = {};
  const int32_t bins = nodes < kMaxItems ? nodes : kMaxItems;
  for (int32_t i = 0; i < n; ++i) {
    int32_t best = 0;
    for (int32_t d = 1; d < bins; ++d)
      if (load[d] < load[best]) best = d;
    owner[order[i]] = best;
    load[best] += cost[order[i]];
  }
}

int32_t nddo_integral_atom_count(const int32_t* atoms) {
  int32_t count = 0;
  while (count < kMaxAtoms && atoms[count] > 0) ++count;
  return count;
}

void nddo_integral_task() {
  char* term = mem_take<char>(kTermBytes);
  int32_t* atoms = mem_take<int32_t>(kMaxAtoms);
  double* distance = mem_take<double>(kDistances);
  std::memset(term, 0, kTermBytes);
  for (int32_t i = 0; i < kMaxAtoms; ++i) atoms[i] = -1;
  vec_fill(distance, 0.0, kDistances);
  int32_t radial = 40, angular = 10, print = 1, count = 0;
  double tolerance[2] = {0.0009765625, 0.03125};
  const int32_t nodes = run_state.nodes, node = run_state.node;
  const bool master = run_state.master != 0;

  if (master) {
    if (inp_read_group(stdin, "integral",
                       {{"atom", 1, kMaxAtoms, atoms},
                        {"term", 0, kTermBytes, term},
                        {"distance", 2, kDistances, distance},
                        {"radial", 1, 1, &radial},
                        {"angular", 1, 1, &angular},
                        {"tolerance", 2, 2, tolerance, 0, 1}}) != 0)
      run_fatal_stop_printf("\n task NDDO_INTEGRAL: group integral could not be read\n");
    count = nddo_integral_atom_count(atoms);
    for (int32_t i = 0; i < count; ++i)
      if (atoms[i] > kNddoMaxAtomicNumber)
        run_fatal_stop_printf("\n task NDDO_INTEGRAL: atomic number %d is above %d, the last element of the model\n",
                              atoms[i], kNddoMaxAtomicNumber);
  }
  msg_transfer(term, kTermBytes, 0, 0, 'b');
  msg_transfer(&count, 1, 1, 0, 'b');
  if (count > 0) msg_transfer(atoms, count, 1, 0, 'b');
  msg_transfer(&radial, 1, 1, 0, 'b');
  msg_transfer(&angular, 1, 1, 0, 'b');
  msg_transfer(&print, 1, 1, 0, 'b');
  msg_transfer(tolerance, 2, 2, 0, 'b');
  term[kTermBytes - 1] = '\0';
  const Steps on{out_find_print_option(term, "Fii") > 0, out_find_print_option(term, "EFVij") > 0,
                 out_find_print_option(term, "Fij") > 0, out_find_print_option(term, "Viijj") > 0,
                 out_find_print_option(term, "Fijk") > 0};

  if (master) {
    char bfname[kNameBytes] = {};
    rec_read("bfname", 0, bfname, kNameBytes);
    bfname[kNameBytes - 1] = '\0';
    int32_t in_use[kNddoMaxAtomicNumber + 1] = {};
    for (int32_t i = 0; i < count; ++i) in_use[atoms[i]] = 1;
    nddo_read_data_file(bfname, "nddo_data", in_use);
  }

  // The image on every node.
  int64_t free_bytes = free_pool_bytes();
  msg_transfer(&free_bytes, 1, 3, 0, '<');
  msg_transfer(&free_bytes, 1, 3, 0, 'b');
  if (free_bytes < kNddoDataBytes)
    run_fatal_stop_printf("\n task NDDO_INTEGRAL: the parameter image needs %lld bytes of memory, %lld are free\n",
                          static_cast<long long>(kNddoDataBytes), static_cast<long long>(free_bytes));
  NddoData* data = static_cast<NddoData*>(mem_hook(nullptr, kNddoDataBytes, 1));
  // The derivations write into the image: it starts from zeros, as the
  // record of the whole layout held them.
  std::memset(static_cast<void*>(data), 0, static_cast<size_t>(kNddoDataBytes));
  if (master) nddo_read_data_record_into("nddo_data", data);
  msg_transfer(data, static_cast<int32_t>(kNddoDataBytes), 0, 0, 'b');
  nddo_relocate_data(data);

  // Every listed element must have a species, with shells up to d (the
  // parameter lists hold no more), before anything is derived.
  for (int32_t i = 0; i < count; ++i) {
    const NddoSpecies* s = species_of(data, atoms[i]);
    if (s->Lo > 2 || s->Lv > 2)
      run_fatal_stop_printf(
          "\n task NDDO_INTEGRAL: element %d has shells above d (Lo=%d Lv=%d); the parameter lists hold up to d\n",
          atoms[i], s->Lo, s->Lv);
  }

  FunctionalDescriptor xc{};
  if (data->nspecies > 0 && data->species[0].header.df != 0) nddo_xc_descriptor(&xc);

  // One-centre pass.
  for (int32_t j = 0; j < count; ++j) {
    if (master) std::printf(" atom=%d\n", atoms[j]);
    const NddoSpecies* s = species_of(data, atoms[j]);
    if (j % nodes == node && on.Fii) nddo_fit_one_centre(s, &data->one_centre[s - data->species], &xc);
  }
  std::fflush(stdout);
  for (int32_t j = 1; j < count; ++j) {
    const NddoSpecies* s = species_of(data, atoms[j]);
    gather_block(&data->one_centre[s - data->species], static_cast<int32_t>(sizeof(NddoOneCentre)), j % nodes);
  }
  if (master) nddo_write_one_centre_group(data);

  // Reference distances.
  double* ro = nullptr;
  double* roo = nullptr;
  const int32_t npairs = count * (count + 1) / 2;
  if (on.EFVij) {
    ro = mem_take<double>(count + 1);
    roo = mem_take<double>(npairs + 1);
    int32_t missing = 0;
    if (master) {
      for (int32_t i = 0; i < count; ++i)
        for (int32_t j = 0; j <= i; ++j) {
          roo[i * (i + 1) / 2 + j] = table_distance(distance, atoms[j], atoms[i]);
          if (roo[i * (i + 1) / 2 + j] <= 0.0) missing = 1;
        }
      for (int32_t i = 0; i < count; ++i) ro[i] = roo[i * (i + 3) / 2];
    }
    msg_transfer(&missing, 1, 1, 0, 'b');
    if (missing == 0) {
      msg_transfer(roo, npairs, 2, 0, 'b');
    } else {
      vec_fill(ro, 0.0, count);
      for (int32_t i = 0; i < count; ++i) {
        if (master) std::printf(" atom=%d\n", atoms[i]);
        if (i % nodes == node) {
          const NddoSpecies* s = species_of(data, atoms[i]);
          nddo_find_pair_distance(&ro[i], s, s, 0.0);
        }
      }
      msg_transfer(ro, count, 2, 0, '+');
      if (master) {
        std::printf("\nro:");
        vec_print_matrix(ro, count, 1, 0);
      }
      msg_transfer(ro, count, 2, 0, 'b');
      vec_fill(roo, 0.0, npairs);
      int32_t p = 0;
      for (int32_t i = 1; i < count; ++i)
        for (int32_t j = 0; j < i; ++j, ++p) {
          if (master) std::printf(" atom=%d,%d\n", atoms[j], atoms[i]);
          if (p % nodes == node) roo[i * (i + 1) / 2 + j] = 0.5 * (ro[i] + ro[j]);
        }
      msg_transfer(roo, npairs, 2, 0, '+');
      if (master) {
        for (int32_t i = 0; i < count; ++i) roo[i * (i + 3) / 2] = ro[i];
        std::printf("\nroo:");
        vec_print_matrix(roo, count, 0, 0);
      }
      msg_transfer(roo, npairs, 2, 0, 'b');
    }
  }

  // Pair pass. Each pair's table files are written once, by the first
  // position of the pair in the list: two runs would tear them. Pairs and
  // triples go to the nodes by estimated cost, the heaviest first; the
  // owners depend only on the atom list, so every node finds the same.
  double cost[kMaxAtoms * kMaxAtoms * (kMaxAtoms + 1) / 2];
  int32_t owner[kMaxAtoms * kMaxAtoms * (kMaxAtoms + 1) / 2];
  int32_t p = 0;
  for (int32_t i = 0; i < count; ++i)
    for (int32_t j = 0; j <= i; ++j, ++p) {
      const NddoSpecies *a, *b;
      order_pair(data, atoms[i], atoms[j], &a, &b);
      cost[p] = pair_cost(a, b);
    }
  nddo_integral_owners(owner, cost, npairs, nodes);
  p = 0;
  for (int32_t i = 0; i < count; ++i)
    for (int32_t j = 0; j <= i; ++j, ++p) {
      if (master) std::printf(" atom=%d,%d\n", atoms[j], atoms[i]);
      const NddoSpecies *a, *b;
      order_pair(data, atoms[i], atoms[j], &a, &b);
      if (owner[p] != node) continue;
      NddoPair* block = pair_block(data, a, b);
      const bool first = first_position_of_pair(atoms, i, j);
      if (on.EFVij && first) nddo_fit_pair_functions(a, b, roo[i * (i + 1) / 2 + j]);
      if (on.Fij) nddo_fit_two_centre(a, b, block, &xc, tolerance[0]);
      if (on.Viijj) nddo_fit_two_electron_pairs(a, b, block, &xc, tolerance[0]);
      std::fflush(stdout);
    }
  p = 0;
  for (int32_t i = 0; i < count; ++i)
    for (int32_t j = 0; j <= i; ++j, ++p) {
      const NddoSpecies *a, *b;
      order_pair(data, atoms[i], atoms[j], &a, &b);
      gather_block(pair_block(data, a, b), static_cast<int32_t>(sizeof(NddoPair)), owner[p]);
    }
  if (master) nddo_write_two_centre_group(data);

  // Triple pass.
  if (on.Fijk) {
    const auto triple_block = [&](int32_t i, int32_t j, int32_t k) {
      const NddoSpecies *a, *b;
      order_pair(data, atoms[i], atoms[j], &a, &b);
      const NddoSpecies* c = species_of(data, atoms[k]);
      const int32_t sa = static_cast<int32_t>(a - data->species), sb = static_cast<int32_t>(b - data->species);
      return &data->triple[nddo_triple_index(data, sa, sb, static_cast<int32_t>(c - data->species))];
    };
    int32_t t = 0;
    for (int32_t i = 0; i < count; ++i)
      for (int32_t j = 0; j <= i; ++j)
        for (int32_t k = 0; k < count; ++k, ++t) {
          const NddoSpecies *a, *b;
          order_pair(data, atoms[i], atoms[j], &a, &b);
          cost[t] = triple_cost(a, b, species_of(data, atoms[k]));
        }
    nddo_integral_owners(owner, cost, t, nodes);
    t = 0;
    for (int32_t i = 0; i < count; ++i)
      for (int32_t j = 0; j <= i; ++j)
        for (int32_t k = 0; k < count; ++k, ++t) {
          if (master) std::printf(" atom=%d,%d;%d\n", atoms[j], atoms[i], atoms[k]);
          if (owner[t] != node) continue;
          const NddoSpecies *a, *b;
          order_pair(data, atoms[i], atoms[j], &a, &b);
          nddo_fit_three_centre(a, b, species_of(data, atoms[k]), triple_block(i, j, k), tolerance[1], print);
          std::fflush(stdout);
        }
    t = 0;
    for (int32_t i = 0; i < count; ++i)
      for (int32_t j = 0; j <= i; ++j)
        for (int32_t k = 0; k < count; ++k, ++t)
          gather_block(triple_block(i, j, k), static_cast<int32_t>(sizeof(NddoTriple)), owner[t]);
    if (master) nddo_write_three_centre_group(data);
  }
  std::fflush(stdout);

  if (roo != nullptr) mem_release(roo);
  if (ro != nullptr) mem_release(ro);
  mem_release(data);
  mem_release(distance);
  mem_release(atoms);
  mem_release(term);
}

}  // namespace kelvane
