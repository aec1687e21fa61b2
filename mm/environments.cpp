// What the training molecules of a force-field set held (see environments.h).
#include "mm/environments.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "mm/fragment_typing.h"
#include "mm/model_tokens.h"
#include "molecule/elements.h"
#include "molecule/molecule.h"
#include "molecule/output.h"
#include "runtime/record_query.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Neighbours of these two elements are left out of the environment of a carbon or hydrogen end in
// mm_bond_environments.
constexpr int32_t kCarbon = 6, kHydrogen = 1;

// The bonds of the graph that lie on no ring (bridges), by a depth-first
// walk without recursion: a bond is a bridge when nothing below its lower
// end reaches above it.
std::vector<char> bridges(const MmBondGraph& g, int32_t n) {
  // The graph holds each bond as two directed entries, one at either atom, and the marks are per
  // entry. Both atoms must list the bond, since the walk finds its way back up through the lower
  // atom's own entry.
  std::vector<char> bridge(g.partners.size(), 0);
  // order is the number an atom got when first met, low the smallest such number its subtree
  // reaches by a bond that closes a ring, and next the entry at which the walk resumes when it
  // comes back to the atom.
  std::vector<int32_t> order(n, -1), low(n, 0), parent_entry(n, -1), next(n, 0);
  int32_t counter = 0;
  for (int32_t root = 0; root < n; ++root) {
    if (order[root] >= 0) continue;
    std::vector<int32_t> stack{root};
    order[root] = low[root] = counter++;
    next[root] = g.offsets[root];
    while (!stack.empty()) {
      const int32_t a = stack.back();
      if (next[a] < g.offsets[a + 1]) {
        const int32_t e = next[a]++;
        const int32_t b = g.partners[e];
        // The test compares atoms, not entries, so a bond listed twice still counts as one bond
        // and does not pass for a two-membered ring.
        if (parent_entry[a] >= 0 && g.partners[parent_entry[a]] == b) continue;  // the bond back up
        if (order[b] < 0) {
          order[b] = low[b] = counter++;
          next[b] = g.offsets[b];
          // The entry b -> a, so that the walk from b skips the bond it came by.
          for (int32_t f = g.offsets[b]; f < g.offsets[b + 1]; ++f)
            if (g.partners[f] == a) parent_entry[b] = f;
          stack.push_back(b);
        } else {
          // An atom met earlier closes a ring, so low drops to its number. In a three-ring 0-1-2
          // with atom 3 hanging on 2, atom 2 sees atom 0 and gets low 0, which later passes up to
          // atom 1.
          low[a] = std::min(low[a], order[b]);
        }
        continue;
      }
      // An atom is popped once all its entries are used, so its low is final before it is handed
      // to the atom above.
      stack.pop_back();
      if (parent_entry[a] < 0) continue;
      const int32_t up = g.partners[parent_entry[a]];
      low[up] = std::min(low[up], low[a]);
      // In the example of the three-ring with a tail, atom 3 has low 3 and atom 2 has order 2, so
      // 2-3 is a bridge; atom 2 has low 0 against order 1 of atom 1, so 1-2 is not.
      if (low[a] > order[up]) {
        // Both directions are marked because mm_find_rings tests whichever entry it happens to be
        // at.
        bridge[parent_entry[a]] = 1;
        for (int32_t f = g.offsets[up]; f < g.offsets[up + 1]; ++f)
          if (g.partners[f] == a) bridge[f] = 1;
      }
    }
  }
  return bridge;
}

// The least of the rotations and reflections of a ring's pattern, with its
// atoms in that order.
void canonical_ring(MmRing* ring, const std::vector<char>& saturated) {
  // Two molecules may number the same ring from different atoms and in opposite directions. Trying
  // all 2 * size readings gives one text for both, which is what makes the kind usable as a key of
  // the record.
  const size_t size = ring->atoms.size();
  std::string best;
  std::vector<int32_t> best_atoms;
  for (int32_t direction = 0; direction < 2; ++direction)
    for (size_t start = 0; start < size; ++start) {
      std::string pattern;
      std::vector<int32_t> atoms;
      for (size_t k = 0; k < size; ++k) {
        // Adding size before taking k away keeps the unsigned index from wrapping below zero. With
        // size 5 and start 1 the backward reading visits 1, 0, 4, 3, 2.
        const size_t at = direction == 0 ? (start + k) % size : (start + size - k) % size;
        atoms.push_back(ring->atoms[at]);
        pattern.push_back(saturated[ring->atoms[at]] ? 's' : 'u');
      }
      // As 's' sorts before 'u', the saturated atoms move to the front: a five-ring read as usssu
      // becomes "5 sssuu". Of equal patterns the first one found stays.
      if (best.empty() || pattern < best) {
        best = pattern;
        best_atoms = atoms;
      }
    }
  ring->kind = std::to_string(size) + " " + best;
  // The atoms are stored in the order of the chosen pattern, so a report can list them letter by
  // letter beside the kind.
  ring->atoms = best_atoms;
}

std::string element_of(const int32_t* z, int32_t a) { return mol_element_symbol(z[a]); }

std::string ring_word(size_t size) {
  static const char* const words[] = {"three", "four", "five", "six", "seven", "eight", "nine", "ten"};
  // Sizes without a word are written as digits, 12 giving "12-ring".
  return (size >= 3 && size <= 10 ? words[size - 3] : std::to_string(size)) + "-ring";
}

// "a five-ring", "an eight-ring", "an 18-ring".
std::string a_ring(size_t size) {
  const std::string word = ring_word(size);
  // The hyphen belongs to the prefixes "11-" and "18-": without it a 110-ring would get "an". The
  // test on '8' covers the digit forms such as 80.
  const bool vowel = word[0] == 'e' || word.rfind("11-", 0) == 0 || word.rfind("18-", 0) == 0 || word[0] == '8';
  return (vowel ? "an " : "a ") + word;
}

// The type names of the atoms as the typing wrote them (a ":" charge suffix
// dropped; an untyped atom by its element).
std::vector<std::string> type_names(const Molecule* mol) {
  std::vector<std::string> names(mol->natom);
  for (int32_t i = 0; i < mol->natom; ++i) {
    // Names lie in slots of 32 characters. strnlen bounds the read because a name that fills its
    // slot has no terminator, and the 64-bit product keeps the offset from overflowing.
    const char* t = mol->type_name ? mol->type_name + 32 * static_cast<int64_t>(i) : "";
    std::string name(t, strnlen(t, 32));
    name = name.substr(0, name.find(':'));
    // The suffix is cut first, so a name that consists of a suffix alone also falls back to the
    // element.
    names[i] = name.empty() ? element_of(mol->atomic_number, i) : name;
  }
  return names;
}

// Reads back the text that mm_store_environment_records writes, one "key, tab, count, newline" per
// entry. A length of zero or less gives an empty record.
MmEnvironmentRecord load_record(const char* name) {
  MmEnvironmentRecord record;
  const int64_t length = rec_length(name, nullptr);
  std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) rec_read(name, 0, text.data(), length);
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at), tab = text.find('\t', at);
    record[text.substr(at, tab - at)] = std::atoi(text.substr(tab + 1, end - tab - 1).c_str());
    // The step relies on the newline that the writer puts after every entry, the last one
    // included; a change to the stored format must keep it.
    at = end + 1;
  }
  return record;
}

// The count of an angle "x vx c vy y" read either way round (-1 when the
// record has no line for it).
int32_t angle_count(const MmEnvironmentRecord& record, const std::string& x, int32_t vx, const std::string& c,
                    int32_t vy, const std::string& y) {
  // The record may hold an angle from either end: "H 1 O 1 C" is also found when asked for as "C 1
  // O 1 H". A count of 0 is a line that names no training molecule, which callers keep apart from
  // the -1 of a missing line.
  for (int32_t way = 0; way < 2; ++way) {
    const std::string key = way == 0 ? x + " " + std::to_string(vx) + " " + c + " " + std::to_string(vy) + " " + y
                                     : y + " " + std::to_string(vy) + " " + c + " " + std::to_string(vx) + " " + x;
    const auto found = record.find(key);
    if (found != record.end()) return found->second;
  }
  return -1;
}

// How a report of a kind outside the set ends, by theory.
struct Wording {
  // When set, report stops the run after printing, so of several findings the first checked is the
  // one the user sees.
  bool stop;
  const char* head;       // "MM" or "MM0 warning"
  const char* made;       // "fitted on" or "made from"
  const char* verdict;    // what follows
};

void report(const Wording& w, const std::string& what, int32_t count, const char* noun, const char* which = "which") {
  // The pieces form one sentence, for example "MM: (what), which no molecule the set was fitted on
  // had; the set does not describe this molecule (2 such rings)". The noun is passed in the
  // singular and gets its s here.
  std::printf("\n %s: %s, %s no molecule the set was %s had%s (%d such %s%s)\n", w.head, what.c_str(), which, w.made,
              w.verdict, count, noun, count == 1 ? "" : "s");
  if (w.stop) run_fatal_stop();
}

}  // namespace

// Packs the slot table into one run of entries per atom: those of atom i go from offsets[i] up to,
// not including, offsets[i + 1]. A null partner table gives a graph without bonds whose offsets
// are still valid.
MmBondGraph mm_bond_graph(const int32_t* bond_partners, const int32_t* bond_values, int32_t bond_slots, int32_t n) {
  MmBondGraph g;
  g.offsets.assign(n + 1, 0);
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t s = 0; bond_partners && s < bond_slots; ++s) {
      const int64_t at = static_cast<int64_t>(bond_slots) * i + s;
      const int32_t j = bond_partners[at];
      // A negative partner ends the atom's list, so filled slots must come before empty ones.
      if (j < 0) break;
      // Entries that point to the atom itself, past the last atom or carry a bond value of 0 or
      // less are skipped, and the slots behind them are still read.
      if (j == i || j >= n || bond_values[at] <= 0) continue;
      g.partners.push_back(j);
      g.values.push_back(bond_values[at]);
    }
    // Set for atoms without bonds too, which gives them an empty range instead of a stale one.
    g.offsets[i + 1] = static_cast<int32_t>(g.partners.size());
  }
  return g;
}

// Finds one shortest ring through each ring bond and keeps the distinct ones. Naphthalene gives
// its two six-rings; the ten-ring round the outside is not reported, because every bond on it
// already lies on a six-ring.
std::vector<MmRing> mm_find_rings(const MmBondGraph& g, const int32_t* atomic_numbers, int32_t n) {
  std::vector<MmRing> rings;
  const std::vector<char> bridge = bridges(g, n);
  std::vector<char> saturated(n);
  for (int32_t a = 0; a < n; ++a) {
    const int32_t v = par_atom_valence(std::abs(atomic_numbers[a]));
    // Neighbours are counted, not bond values, so an atom with a multiple bond falls short of its
    // valence and reads as unsaturated.
    saturated[a] = g.offsets[a + 1] - g.offsets[a] >= v;
  }
  // Rings are compared by their sorted atoms, since the same ring turns up from several of its
  // bonds with a different start and direction.
  std::set<std::vector<int32_t>> seen_rings;
  std::vector<int32_t> stamp(n, -1), parent(n, -1), queue;
  for (int32_t u = 0; u < n; ++u)
    for (int32_t e = g.offsets[u]; e < g.offsets[u + 1]; ++e) {
      const int32_t v = g.partners[e];
      // Each bond is searched from its lower atom, and a bridge has no second way round to find.
      if (v < u || bridge[e]) continue;
      // Breadth first from u to v over the ring bonds, the bond u-v left out.
      queue.assign(1, u);
      // The entry number serves as the visit mark. It differs for every search, so stamp needs no
      // clearing between them.
      stamp[u] = e;
      parent[u] = -1;
      bool reached = false;
      for (size_t q = 0; q < queue.size() && !reached; ++q) {
        const int32_t a = queue[q];
        for (int32_t f = g.offsets[a]; f < g.offsets[a + 1]; ++f) {
          const int32_t b = g.partners[f];
          // Leaving out the direct step from u to v forces a way round, so a ring found here has
          // at least three atoms.
          if (bridge[f] || (a == u && b == v) || stamp[b] == e) continue;
          stamp[b] = e;
          parent[b] = a;
          if (b == v) {
            // Breadth-first order reaches v by a shortest way first, so the search can end here.
            // Of equally short ways the one met first in the bond lists is taken.
            reached = true;
            break;
          }
          queue.push_back(b);
        }
      }
      if (!reached) continue;
      MmRing ring;
      // The parents lead from v back to u, whose parent is -1. Neighbours in the list are bonded,
      // and the bond u-v closes the ring from the last atom to the first.
      for (int32_t a = v; a >= 0; a = parent[a]) ring.atoms.push_back(a);
      // A copy is sorted because ring.atoms must keep the order round the ring for canonical_ring
      // and mm_ring_fusions.
      std::vector<int32_t> sorted = ring.atoms;
      std::sort(sorted.begin(), sorted.end());
      if (!seen_rings.insert(sorted).second) continue;
      canonical_ring(&ring, saturated);
      rings.push_back(ring);
    }
  return rings;
}

std::vector<MmRingFusion> mm_ring_fusions(const std::vector<MmRing>& rings) {
  // The rings of every bond (its atoms in order), then the pairs of rings
  // of one bond, each pair once at its first shared bond.
  std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> of_bond;
  // The index wraps so that the closing bond counts too, and minmax gives a bond the same key in
  // whichever direction a ring runs through it. Rings that share just one atom have no common key
  // and make no fusion.
  for (size_t r = 0; r < rings.size(); ++r) {
    const std::vector<int32_t>& a = rings[r].atoms;
    for (size_t k = 0; k < a.size(); ++k)
      of_bond[std::minmax(a[k], a[(k + 1) % a.size()])].push_back(static_cast<int32_t>(r));
  }
  std::vector<MmRingFusion> found;
  std::set<std::pair<int32_t, int32_t>> seen;
  for (const auto& [bond, held] : of_bond)
    for (size_t p = 0; p < held.size(); ++p)
      for (size_t q = p + 1; q < held.size(); ++q) {
        // Rings enter each list in rising index, so a pair has one form in seen. Two rings with
        // several common bonds, as in a bridged bicycle, are therefore reported once.
        if (!seen.insert({held[p], held[q]}).second) continue;
        std::string a = rings[held[p]].kind, b = rings[held[q]].kind;
        // Ordering the kinds as text makes the result independent of which ring was found first.
        // The ring indices stored with it are not swapped along.
        if (b < a) std::swap(a, b);
        const size_t sa = a.find(' '), sb = b.find(' ');
        // "5 sssuu" and "6 uuuuuu" give "5+6 sssuu+uuuuuu". Like a single ring's kind this is two
        // words, so both fit the same three-word lines of the record.
        found.push_back({a.substr(0, sa) + "+" + b.substr(0, sb) + " " + a.substr(sa + 1) + "+" + b.substr(sb + 1),
                         held[p], held[q], bond.first, bond.second});
      }
  return found;
}

std::vector<MmBondEnvironment> mm_bond_environments(const MmBondGraph& g, const int32_t* atomic_numbers,
                                                    const std::vector<std::string>& types, int32_t n) {
  // A neighbour c of end a that is bonded to the other end b too closes a
  // three-ring with the bond (the oxygen of an oxirane beside its C-C),
  // which sets it apart from a neighbour outside the ring (a hydroxyl of a
  // three-ring diol).
  auto closes_three_ring = [&](int32_t c, int32_t b) {
    for (int32_t e = g.offsets[b]; e < g.offsets[b + 1]; ++e)
      if (g.partners[e] == c) return true;
    return false;
  };
  // The neighbours of end a (other than b) that set the bond apart.
  auto end_of = [&](int32_t a, int32_t b) {
    const int32_t za = std::abs(atomic_numbers[a]);
    std::vector<std::string> near;
    for (int32_t e = g.offsets[a]; e < g.offsets[a + 1]; ++e) {
      const int32_t c = g.partners[e];
      const int32_t zc = std::abs(atomic_numbers[c]);
      if (c == b) continue;
      // At a carbon or hydrogen end, carbon and hydrogen neighbours are passed over; at an end of
      // another element every other neighbour is listed.
      if ((za == kCarbon || za == kHydrogen) && (zc == kCarbon || zc == kHydrogen)) continue;
      near.push_back(closes_three_ring(c, b) ? types[c] + "*" : types[c]);
    }
    // Sorting keeps the text independent of the order in which the atoms or bonds are listed.
    std::sort(near.begin(), near.end());
    std::string text;
    for (const std::string& t : near) text += (text.empty() ? "" : ",") + t;
    // The dash holds the place of an empty list, so a key keeps its five words and matches the
    // six-word lines of group "mmbonds".
    return text.empty() ? std::string("-") : text;
  };
  std::vector<MmBondEnvironment> found;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t e = g.offsets[i]; e < g.offsets[i + 1]; ++e) {
      const int32_t j = g.partners[e];
      if (j < i) continue;
      std::string a = types[i], b = types[j], ea = end_of(i, j), eb = end_of(j, i);
      // The end with the smaller text goes first, so a bond reads the same from both sides. With
      // types named C, O and H, the C-O bond of methanol gives "C 1 O - H" even when the oxygen
      // has the lower number.
      if (b + " " + eb < a + " " + ea) {
        std::swap(a, b);
        std::swap(ea, eb);
      }
      found.push_back({a + " " + std::to_string(g.values[e]) + " " + b + " " + ea + " " + eb, i, j});
    }
  return found;
}

// Each line is words - 1 words of key and a count. Returns 1 when the group was read, 0 when the
// file has none and -1 after printing what is wrong; the file position is put back in all three
// cases.
int32_t mm_read_environment_group(std::FILE* file, const char* group, int32_t words, MmEnvironmentRecord* record) {
  record->clear();
  const long at = std::ftell(file);
  std::rewind(file);
  int32_t status = inp_match_group(file, group, 1) != 0 ? 1 : 0;
  ModelTokens in{file, {}, {}};
  std::string token;
  // Without the group there is nothing to end, which skips both the loop and the message about a
  // missing end.
  bool ended = status != 1;
  while (status == 1 && !ended) {
    if (!in.next(token) || in.at_group_head()) break;
    if (model_is_end(token)) {
      ended = true;
      continue;
    }
    if (token[0] == '#' || token[0] == '$') {
      if (token[0] == '#') in.skip_comment();
      continue;  // a "$word" behind a comment
    }
    std::string key = token, word;
    int32_t count = -1;
    bool read = true;
    for (int32_t w = 1; w < words && read; ++w) {
      // A group head or end mark inside a line means the line is cut short, so it is not taken as
      // a word of the key.
      read = in.next(word) && !in.at_group_head() && !model_is_end(word);
      if (!read) break;
      // Key words are joined by single spaces, the form the checks build, whatever spacing the
      // file uses. With three words, "6 ssssss 12" gives the key "6 ssssss" and the count 12.
      if (w + 1 < words) key += " " + word;
      else read = model_parse_int(word, &count) && count >= 0;
    }
    // A key that occurs twice keeps its last count.
    if (read) {
      (*record)[key] = count;
      continue;
    }
    // If the line broke off because the group has no end, that is the fault to name: leaving with
    // ended still false hands it to the message after the loop.
    if (!model_missing_end(in, group).empty()) break;
    std::printf("\n the set's record (group '$%s') cannot be read at '%s %s': each line holds %d words, the last "
                "the number of training molecules (at least 0)\n",
                group, key.c_str(), word.c_str(), words);
    // This ends the loop and also keeps the message below from being printed as a second one.
    status = -1;
  }
  if (status == 1 && !ended) {
    std::printf("\n the set's record cannot be read: %s\n", model_missing_end(in, group).c_str());
    status = -1;
  }
  std::fseek(file, at, SEEK_SET);
  return status;
}

void mm_store_environment_records(std::FILE* file, bool angles) {
  struct Group {
    const char* group;
    const char* record;
    int32_t words;
  };
  // words counts the key and the count: two and one for rings, five and one for bonds and angles.
  // It must match the keys that mm_find_rings, mm_ring_fusions, mm_bond_environments and
  // angle_count build.
  const Group groups[] = {{"mmrings", "cov.rings", 3}, {"mmbonds", "cov.bonds", 6}, {"mmangles", "cov.angles", 6}};
  for (const Group& g : groups) {
    if (!angles && std::strcmp(g.group, "mmangles") == 0) continue;
    MmEnvironmentRecord record;
    const int32_t status = mm_read_environment_group(file, g.group, g.words, &record);
    if (status < 0) run_fatal_stop();
    // Writing nothing lets mm_check_environments tell a set without the group, which gets a
    // warning, from one whose record lacks a kind.
    if (status == 0) continue;
    std::string text;
    for (const auto& [key, count] : record) text += key + "\t" + std::to_string(count) + "\n";
    rec_write(g.record, 0, text.data(), static_cast<int64_t>(text.size()));
  }
}

void mm_check_environments(const Molecule* mol, const char* label, bool angles_unrecorded) {
  const int32_t n = mol->natom;
  const bool mm = std::strcmp(label, "MM") == 0;
  const Wording wording = mm ? Wording{true, "MM", "fitted on", "; the set does not describe this molecule"}
                             : Wording{false, "MM0 warning", "made from", ": its results do not hold for this molecule"};
  const MmBondGraph g = mm_bond_graph(mol->conn_index, mol->conn_value, mol->conn_length, n);
  // Without bonds there are no rings, bond environments or angles to look up, so not even a
  // missing record is mentioned.
  if (g.partners.empty()) return;
  const std::vector<std::string> types = type_names(mol);
  const std::vector<MmRing> rings = mm_find_rings(g, mol->atomic_number, n);
  const std::vector<MmRingFusion> fusions = mm_ring_fusions(rings);
  const std::vector<MmBondEnvironment> bonds = mm_bond_environments(g, mol->atomic_number, types, n);
  // The buffer starts as zeros and the read leaves its last byte alone, so the options end in a
  // terminator.
  char options[64] = {};
  if (rec_exists("PRINT")) rec_read("PRINT", 0, options, sizeof options - 1);
  // The lines show the keys as they are looked up in the record.
  if (out_find_print_option(options, "ENVIRONMENT") == 1) {
    for (const MmRing& r : rings) std::printf("env> ring %s\n", r.kind.c_str());
    for (const MmRingFusion& f : fusions) std::printf("env> ring %s\n", f.kind.c_str());
    for (const MmBondEnvironment& b : bonds) std::printf("env> bond %s\n", b.key.c_str());
  }
  const int32_t* z = mol->atomic_number;
  std::vector<std::string> unrecorded;
  if (angles_unrecorded) unrecorded.push_back("angles (group '$mmangles')");

  // A missing ring record matters just to a molecule that has rings.
  if (!rings.empty() && !rec_exists("cov.rings")) unrecorded.push_back("rings (group '$mmrings')");
  if (!rings.empty() && rec_exists("cov.rings")) {
    const MmEnvironmentRecord record = load_record("cov.rings");
    const MmRing* first = nullptr;
    int32_t count = 0;
    for (const MmRing& r : rings)
      if (record.find(r.kind) == record.end() && count++ == 0) first = &r;
    // The loop above counts every unknown ring and keeps the first, so the report can name one and
    // give the number of all.
    if (first) {
      std::string atoms, elements;
      for (int32_t a : first->atoms) {
        atoms += (atoms.empty() ? "" : "-") + std::to_string(a + 1);
        elements += (elements.empty() ? "" : "-") + element_of(z, a);
      }
      report(wording,
             "the " + ring_word(first->atoms.size()) + " of atoms " + atoms + " (" + elements + ") is of the kind " +
                 first->kind +
                 " (its size, then s for a saturated and u for an unsaturated ring atom, round the ring)",
             count, "ring");
    }
    // Fusions are looked up in the ring record as well: two known rings can still be joined in a
    // way the record does not hold.
    const MmRingFusion* fused = nullptr;
    count = 0;
    for (const MmRingFusion& f : fusions)
      if (record.find(f.kind) == record.end() && count++ == 0) fused = &f;
    if (fused)
      report(wording,
             "the bond of atoms " + std::to_string(fused->i + 1) + " and " + std::to_string(fused->j + 1) + " (" +
                 element_of(z, fused->i) + "-" + element_of(z, fused->j) + ") is shared by " +
                 a_ring(rings[fused->ring_a].atoms.size()) + " and " + a_ring(rings[fused->ring_b].atoms.size()) +
                 ", a ring fusion of the kind " + fused->kind +
                 " (the two rings' kinds)",
             count, "fusion");
  }

  if (!rec_exists("cov.bonds")) {
    unrecorded.push_back("bond environments (group '$mmbonds')");
  } else {
    const MmEnvironmentRecord record = load_record("cov.bonds");
    const MmBondEnvironment* first = nullptr;
    int32_t count = 0;
    for (const MmBondEnvironment& b : bonds)
      if (record.find(b.key) == record.end() && count++ == 0) first = &b;
    if (first)
      report(wording,
             "the bond of atoms " + std::to_string(first->i + 1) + " and " + std::to_string(first->j + 1) + " (" +
                 element_of(z, first->i) + "-" + element_of(z, first->j) + ") has the environment " + first->key +
                 " (its types and bond value, then for each end the neighbours that set it apart: the other "
                 "neighbours of a nitrogen or oxygen, the nitrogens and oxygens beside a carbon, * on one that "
                 "closes a three-ring with the bond; - for none)",
             count, "bond");
  }

  // MM0: angles by the classes of the MM set (MM checks its own angle rows).
  if (!mm && !rec_exists("cov.angles")) unrecorded.push_back("angles (group '$mmangles')");
  if (!mm && rec_exists("cov.angles")) {
    const MmEnvironmentRecord record = load_record("cov.angles");
    int32_t count[2] = {0, 0};  // angles of a class no training molecule had; angles without a line
    std::string first[2];
    for (int32_t c = 0; c < n; ++c)
      for (int32_t e = g.offsets[c]; e < g.offsets[c + 1]; ++e)
        for (int32_t f = g.offsets[c]; f < e; ++f) {
          const int32_t x = g.partners[f], y = g.partners[e];
          // With f < e each pair of bonds at a centre is taken once, so four bonds give six
          // angles.
          const int32_t trained = angle_count(record, types[x], g.values[f], types[c], g.values[e], types[y]);
          if (trained > 0) continue;
          const int32_t k = trained < 0 ? 1 : 0;
          // The text is built for the first angle of each sort; later ones just raise the count.
          if (count[k]++ > 0) continue;
          first[k] = "the angle of atoms " + std::to_string(x + 1) + ", " + std::to_string(c + 1) + " and " +
                     std::to_string(y + 1) + " (" + element_of(z, x) + "-" + element_of(z, c) + "-" +
                     element_of(z, y) + ", at atom " + std::to_string(c + 1) + ") has the environment " + types[x] +
                     " " + std::to_string(g.values[f]) + " " + types[c] + " " + std::to_string(g.values[e]) + " " +
                     types[y] + " (types and bond values of its angle row in the classes of the MM set)";
        }
    // A line with count 0 shows that no training molecule had the class, which is a finding. A
    // missing line shows nothing either way, so it gets a warning of its own that leaves the
    // question open.
    if (count[0] > 0) report(wording, first[0], count[0], "angle", "whose class");
    if (count[1] > 0)
      std::printf("\n %s warning: %s, for which the set's angle record (group '$mmangles') has no line: whether the "
                  "molecule's angles lie inside what the set was %s cannot be checked (%d such angle%s)\n",
                  label, first[1].c_str(), wording.made, count[1], count[1] == 1 ? "" : "s");
  }

  if (unrecorded.empty()) return;
  // Joined as a spoken list: three entries read "a, b and c", two read "a and b".
  std::string kinds;
  for (size_t k = 0; k < unrecorded.size(); ++k)
    kinds += (k == 0 ? "" : k + 1 == unrecorded.size() ? " and " : ", ") + unrecorded[k];
  std::printf("\n %s warning: the set has no record of what its training molecules held for the molecule's %s: "
              "whether the molecule lies inside what the set was %s cannot be checked there\n",
              label, kinds.c_str(), wording.made);
}

}  // namespace kelvane
