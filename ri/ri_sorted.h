// Three-index intermediates restricted to orbital domains: for every AO
// shell only the (usually localised) orbitals whose coefficients are
// significant near it are carried.
//
// Forward chain (once per SCF pass and spin):
//   (m|nn') --domain transform--> (m|n o) sorted by local shell
//           --sort-->             sorted by orbital, node-local
//           --gather-->           complete orbital blocks on owner nodes
//           --domain transform--> (m|a' a) over the pair domain of a.
// Reverse chain (gradients): pair densities back to the (m|nn') layout.
//
// Layout records are int32 arrays written field after field (list fields
// reserve their full width); value records are doubles read and written
// sequentially from their start, one block per function or orbital.
//
// Shell-sorted layout: o, ns1, ns2, nlocal, offs1[ns1+1], offs2[ns2+1],
//   local[ns1], ndomain[nlocal], nfitsh[nlocal], domain[nlocal][o],
//   fitlist[nlocal][ns2]; values per local shell, per function, a block of
//   ndomain rows by nfit(fitlist) columns (columns fastest).
// Orbital-sorted layout: o, ns1, ns2, offs1, offs2, offset[o+1], nshell[o],
//   nfitsh[o], shells[o][ns1], fits[o][ns2]; values per orbital a block of
//   nfun(shells) rows by nfit(fits) columns.
// Owner layout: o, nown, ns1, ns2, offs1, offs2, offset[nown+1],
//   orbital[nown], nshell[nown], nfitsh[nown], shells[nown][ns1],
//   fits[nown][ns2]; values per owned orbital its complete block.
// Pair layout: o, nown, o2, ns2, offs2, offset[nown+1], orbital[nown],
//   ndomain[nown], nfitsh[nown], domain[nown][o2], fits[nown][ns2]; values
//   per owned orbital a block of ndomain rows by nfit(fits) columns.
//
// All operations are collective: every node calls them in the same order
// with the same arguments.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvane {

// ------------------------------------------------------------ layouts

struct RiDomainLayout {
  int32_t o = 0, ns1 = 0, ns2 = 0, nlocal = 0;
  std::vector<int32_t> offs1, offs2, local, ndomain, nfitsh, domain, fitlist;
  void make(int32_t o_, int32_t ns1_, int32_t ns2_, int32_t nlocal_);
  const int32_t* domain_of(int32_t i) const { return domain.data() + int64_t{i} * o; }
  const int32_t* fits_of(int32_t i) const { return fitlist.data() + int64_t{i} * ns2; }
  int64_t words() const { return 6 + 2 * int64_t{ns1} + ns2 + int64_t{nlocal} * (o + 2 + ns2); }
  void read(const char* name);
  void write(const char* name) const;
};

struct RiOrbitalLayout {
  int32_t o = 0, ns1 = 0, ns2 = 0;
  std::vector<int32_t> offs1, offs2, offset, nshell, nfitsh, shells, fits;
  void make(int32_t o_, int32_t ns1_, int32_t ns2_);
  const int32_t* shells_of(int32_t k) const { return shells.data() + int64_t{k} * ns1; }
  const int32_t* fits_of(int32_t k) const { return fits.data() + int64_t{k} * ns2; }
  void read(const char* name);
  void write(const char* name) const;
};

struct RiOwnedOrbitalLayout {
  int32_t o = 0, nown = 0, ns1 = 0, ns2 = 0;
  std::vector<int32_t> offs1, offs2, offset, orbital, nshell, nfitsh, shells, fits;
  void make(int32_t o_, int32_t nown_, int32_t ns1_, int32_t ns2_);
  const int32_t* shells_of(int32_t a) const { return shells.data() + int64_t{a} * ns1; }
  const int32_t* fits_of(int32_t a) const { return fits.data() + int64_t{a} * ns2; }
  int64_t full_words() const { return 7 + 4 * int64_t{o} + (int64_t{ns1} + ns2) * (int64_t{o} + 1); }
  void read(const char* name);
  void write(const char* name) const;
};

struct RiPairLayout {
  int32_t o = 0, nown = 0, o2 = 0, ns2 = 0;
  std::vector<int32_t> offs2, offset, orbital, ndomain, nfitsh, domain, fits;
  void make(int32_t o_, int32_t nown_, int32_t o2_, int32_t ns2_);
  const int32_t* domain_of(int32_t a) const { return domain.data() + int64_t{a} * o2; }
  const int32_t* fits_of(int32_t a) const { return fits.data() + int64_t{a} * ns2; }
  int64_t words() const { return 6 + int64_t{ns2} + int64_t{nown} * (o2 + 4) + int64_t{nown} * ns2; }
  void read(const char* name);
  void write(const char* name) const;
};

// Functions (fitting functions) of the listed shells.
int64_t ri_list_functions(const int32_t* offsets, const int32_t* list, int32_t count);

// ------------------------------------------------------------ forward chain

// (m|n o) over the domain of each local shell from the stored (m|nn') and
// orbitals first .. first+o-1 of `orbitals` ("RmnnCno").
void ri_domain_transform_mnn(const char* out, const char* out_layout, const char* values, const char* layout,
                             const char* orbitals, int32_t first, int32_t o, double threshold);
// The same from the pair-local fit coefficients (index "ICmnn", values
// "Cmnn"): atoms take the place of the AO shells and the fit list of an
// owned atom is its partner row (columns: the fitting functions of the
// partner atoms in partner order).
void ri_domain_transform_pair_fit(const char* out, const char* out_layout, const char* coefficients,
                                  const char* index, const char* orbitals, int32_t first, int32_t o,
                                  double threshold);
// The same numbers grouped orbital by orbital ("Rmon_sort").
void ri_sort_shells_to_orbitals(const char* out, const char* out_layout, const char* in, const char* in_layout);
// Each orbital gets one owner node, which assembles its complete block
// ("Rmno_sort").
// With `owners_like` (an owner layout of the same orbitals) its owners are
// kept, so that two chains own every orbital on the same node.
void ri_gather_orbitals_on_owners(const char* out, const char* out_layout, const char* in, const char* in_layout,
                                  const char* owners_like = nullptr);
// (m|a' a) for the orbitals a' (first .. first+o2-1) of the pair domain of
// every owned orbital a ("RmnoCnv").
void ri_domain_transform_mno(const char* out, const char* out_layout, const char* in, const char* in_layout,
                             const char* orbitals, int32_t first, int32_t o2, double threshold);
// target(n, a') = [old if accumulate] + sum over a, m of R(m,n,a) P(m,a',a),
// summed over the nodes; the master writes N x o2 doubles (orbital after
// orbital) at orbital `first` of the target ("RmnoYnv").
void ri_domain_back_transform_to_columns(const char* pair_values, const char* pair_layout, const char* owner_values,
                                         const char* owner_layout, const char* target, int32_t first,
                                         int32_t accumulate);

// ------------------------------------------------------------ reverse chain

// Owner values := P(m,n,a) = sum over a' of P(m,a',a) C(n,a') ("PmvoCnv").
void ri_domain_back_transform_mvo(const char* pair_values, const char* pair_layout, const char* owner_values,
                                  const char* owner_layout, const char* orbitals, int32_t first);
// Sends each node its part of the owners' blocks back ("Pmno_sort").
void ri_scatter_orbitals_from_owners(const char* owner_values, const char* owner_layout, const char* out,
                                     const char* out_layout);
// Regroups orbital-sorted values by local shell ("Pmon_sort").
void ri_sort_orbitals_to_shells(const char* in, const char* in_layout, const char* out, const char* out_layout);
// Overwrites the stored-integral values with P(m|n n') = sum over a of
// P(m,a,n) C(n',a) ("PmonCno").
void ri_domain_back_transform_mon(const char* in, const char* in_layout, const char* values, const char* layout,
                                  const char* orbitals, int32_t first);

// Y(n', a) = sum over m, n of (m|n n') P(m|n a) for the orbitals of the
// shell-sorted values (orbital `first` + k of the domain lists), summed over
// the nodes; the master writes rows first .. first+count-1 (N values each)
// of `out` and prints "Kn:", "Km:", "Kc:", "Ko:" and "<out>:" ("RmnnCno").
void ri_contract_mnn_mno(const char* in, const char* in_layout, const char* values, const char* layout,
                         const char* out, int32_t first, int32_t count);

// ------------------------------------------------------------ kernels

// sig(s): the orbitals k with max over the functions n of s of |C(n,k)| >=
// threshold, ascending (C orbital-major, N = offs1[ns1]).
std::vector<std::vector<int32_t>> ri_orbitals_significant_per_shell(const double* C, const int32_t* offs1,
                                                                    int32_t ns1, int32_t o, double threshold);
// Owner of each of a items over b nodes: cyclic start, then pair exchanges
// that raise the size kept on its owner (value(i, node) at i + a node);
// per-node counts stay those of the cyclic start.
void ri_assign_owners_by_locality(int32_t* owner, const int32_t* value, int32_t a, int32_t b);

}  // namespace kelvane
