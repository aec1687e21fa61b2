// The IM model data: "$imdata" reader, writer and preparation.
#include "mm/im_data.h"

#include <cstring>
#include <string>

#include "mm/mm_data.h"
#include "mm/model_tokens.h"
#include "molecule/basis_library.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Returns the index of the first type with this name, or -1. Only 32 characters are compared
// because copy_name stores no more, so a longer name in a pair block still matches its shortened
// copy. If two types share a name, the lower index wins.
int32_t find_im_type(const ImData* d, const std::string& name) {
  for (int32_t t = 0; t < d->count; ++t)
    if (std::strncmp(d->types[t].name, name.c_str(), 32) == 0) return t;
  return -1;
}

// Copies at most 32 bytes and adds no terminator, so `out` must be zeroed beforehand; the reader's
// memset of the whole image does that. A name of 32 or more characters fills the field with no
// closing zero.
void copy_name(char* out, const std::string& name) {
  std::memcpy(out, name.c_str(), name.size() < 32 ? name.size() : 32);
}

// The bound of 32 is needed because a full field has no terminating zero to stop at.
std::string name_of(const char* field) { return std::string(field, strnlen(field, 32)); }

// One molecule type after "@"; false on a syntax error.
bool read_type(ModelTokens& in, ImMoleculeType* t) {
  std::string token;
  if (!in.next(token)) return false;
  copy_name(t->name, token);
  // Atoms: atomic number, x, y, z, type name.
  while (t->atoms < kImMaxAtoms) {
    if (!in.next(token)) return false;
    int32_t z;
    // A token that is not an integer ends the atom list and goes back for the "x" test below.
    // After sixteen atoms the loop ends without reading ahead, so one more atom fails that test
    // and counts as a syntax error.
    if (!model_parse_int(token, &z)) {
      in.push(token);
      break;
    }
    double* x = t->atom_xyz[t->atoms];
    for (int k = 0; k < 3; ++k)
      if (!in.next(token) || !model_parse_double(token, &x[k])) return false;
    if (!in.next(token)) return false;
    copy_name(t->atom_type[t->atoms], token);
    t->atomic_number[t->atoms++] = z;
  }
  if (t->atoms == 0 || !in.next(token) || token != "x") return false;
  // Sites: kind (1-based), x, y, z.
  while (t->sites < kImMaxSites) {
    if (!in.next(token)) return false;
    int32_t kind;
    if (!model_parse_int(token, &kind)) {
      in.push(token);
      break;
    }
    // Kinds index the parameter arrays and the rows and columns of the pair blocks, all sized for
    // 64 kinds, so a number outside 1..64 is rejected before it is stored.
    if (kind < 1 || kind > kImMaxSites) return false;
    double* x = t->site_xyz[t->sites];
    for (int k = 0; k < 3; ++k)
      if (!in.next(token) || !model_parse_double(token, &x[k])) return false;
    t->site_kind[t->sites++] = kind - 1;
    // `kinds` is the highest kind seen, not the number of distinct ones: sites of kinds 1 and 3
    // give 3, and the "c" section must then hold three parameter rows.
    if (kind > t->kinds) t->kinds = kind;
  }
  if (t->sites == 0) return false;
  if (!in.next(token) || token != "e" || !in.next(token) || !model_parse_double(token, &t->e)) return false;
  if (!in.next(token) || token != "h" || !in.next(token) || !model_parse_double(token, &t->h)) return false;
  if (!in.next(token) || token != "q" || !in.next(token) || !model_parse_int(token, &t->q)) return false;
  if (!in.next(token) || token != "c") return false;
  for (int32_t k = 0; k < t->kinds; ++k) {
    double* p[4] = {&t->c[k], &t->d[k], &t->a[k], &t->b[k]};
    for (double* v : p)
      if (!in.next(token) || !model_parse_double(token, v)) return false;
  }
  return true;
}

// A pair block after "&"; false on a syntax error.
bool read_pair(ModelTokens& in, ImData* d) {
  std::string first, second, token;
  if (!in.next(first) || !in.next(second)) return false;
  const int32_t t1 = find_im_type(d, first), t2 = find_im_type(d, second);
  if (t1 < 0 || t2 < 0) return false;
  // Either order of the two names reaches the same block, since the higher index picks the row of
  // the triangle: types 3 and 1 give 3*4/2 + 1 = 7. The last of the sixteen types with itself
  // gives 135, the end of the 136 blocks.
  const int32_t lo = t1 < t2 ? t1 : t2, hi = t1 < t2 ? t2 : t1;
  double* block = d->pairs[hi * (hi + 1) / 2 + lo];
  const int32_t k1 = d->types[t1].kinds, k2 = d->types[t2].kinds;
  // The text has one row per kind of the second named type, while storage has one row per kind of
  // the higher type, so naming the higher type first transposes. With k1 = 2 and k2 = 3, text row
  // 2, column 0 goes to block[4] if t2 is higher and to block[2] if t1 is.
  for (int32_t k = 0; k < k2; ++k) {
    const int32_t values = t1 == t2 ? k + 1 : k1;
    for (int32_t j = 0; j < values; ++j) {
      double v;
      if (!in.next(token) || !model_parse_double(token, &v)) return false;
      if (t1 == t2) block[k * (k + 1) / 2 + j] = v;
      else if (t2 > t1) block[k * k1 + j] = v;   // row k of the higher type
      else block[j * k2 + k] = v;                // column k of the lower type
    }
  }
  std::printf(" %-16s %-16s\n", first.c_str(), second.c_str());
  return true;
}

int32_t block_values(const ImData* d, int32_t a, int32_t b) {
  const int32_t ka = d->types[a].kinds, kb = d->types[b].kinds;
  return a == b ? ka * (ka + 1) / 2 : ka * kb;
}

}  // namespace

void mm_read_imdata_group(std::FILE* file, const char* group, ImData* d) {
  // Later steps rely on this zeroing: names get their padding, the atom, site and kind counters
  // start at 0, and a pair without a "&" block reads as all zeros.
  std::memset(d, 0, sizeof *d);
  std::rewind(file);
  if (!inp_match_group(file, group, 1)) return;
  ModelTokens in{file, {}, {}};
  std::string token;
  for (;;) {
    if (!in.next(token)) break;
    if (model_is_end(token)) return;
    if (token == "@") {
      if (d->count >= kImMaxTypes) {
        std::printf("\n imdata: more than %d molecule types\n", kImMaxTypes);
        break;
      }
      ImMoleculeType* t = &d->types[d->count];
      if (!read_type(in, t)) break;
      // Counted only after a complete read, so find_im_type sees finished types only and a pair
      // block has to follow both types it names.
      ++d->count;
      std::printf(" %-16s N=%2d M=%2d E=%14.8lf\n", name_of(t->name).c_str(), t->atoms, t->sites, t->e);
    } else if (token == "&") {
      if (!read_pair(in, d)) break;
    } else {
      break;
    }
  }
  // Reached from each break, and also when the file ends before the end token; the return at that
  // token is the one successful way out of the loop.
  d->count = -1;
}

void mm_write_imdata_group(std::FILE* f, const char* header, const ImData* d) {
  std::fprintf(f, "%s\n\n", header);
  for (int32_t i = 0; i < d->count; ++i) {
    const ImMoleculeType& t = d->types[i];
    std::fprintf(f, "@ %s\n", name_of(t.name).c_str());
    for (int32_t a = 0; a < t.atoms; ++a)
      std::fprintf(f, "%3d %14.10lf %14.10lf %14.10lf %s\n", t.atomic_number[a], t.atom_xyz[a][0],
                   t.atom_xyz[a][1], t.atom_xyz[a][2], name_of(t.atom_type[a]).c_str());
    std::fprintf(f, "x\n");
    for (int32_t s = 0; s < t.sites; ++s)
      std::fprintf(f, "%3d %14.10lf %14.10lf %14.10lf\n", t.site_kind[s] + 1, t.site_xyz[s][0],
                   t.site_xyz[s][1], t.site_xyz[s][2]);
    std::fprintf(f, "e %16.10lf\nh %12.10lf\nq %d\nc\n", t.e, t.h, t.q);
    for (int32_t k = 0; k < t.kinds; ++k)
      std::fprintf(f, " %13.10lf %12.10lf %12.10lf %13.10lf\n", t.c[k], t.d[k], t.a[k], t.b[k]);
    std::fprintf(f, "\n");
  }
  // Pairs are written with the lower type first, so the rows printed here are the storage rows and
  // read_pair takes them back without transposing.
  for (int32_t b = 0; b < d->count; ++b)
    for (int32_t a = 0; a <= b; ++a) {
      const double* block = d->pairs[b * (b + 1) / 2 + a];
      bool any = false;
      for (int32_t k = 0; k < block_values(d, a, b); ++k) any = any || block[k] != 0.0;
      // An all-zero block can be left out because the reader starts from a zeroed image.
      if (!any) continue;
      std::fprintf(f, "& %s %s\n", name_of(d->types[a].name).c_str(), name_of(d->types[b].name).c_str());
      const int32_t ka = d->types[a].kinds;
      for (int32_t k = 0; k < d->types[b].kinds; ++k) {
        const int32_t values = a == b ? k + 1 : ka;
        const double* row = a == b ? block + k * (k + 1) / 2 : block + k * ka;
        for (int32_t j = 0; j < values; ++j) std::fprintf(f, " %13.10lf", row[j]);
        std::fprintf(f, "\n");
      }
      std::fprintf(f, "\n");
    }
  std::fprintf(f, "$end\n");
}

void mm_prepare_imdata(ImData* d) {
  for (int32_t i = 0; i < d->count; ++i) {
    ImMoleculeType& t = d->types[i];
    double centre[3] = {};
    for (int32_t a = 0; a < t.atoms; ++a)
      for (int k = 0; k < 3; ++k) centre[k] += t.atom_xyz[a][k];
    for (int k = 0; k < 3; ++k) centre[k] /= t.atoms;
    for (int32_t a = 0; a < t.atoms; ++a)
      for (int k = 0; k < 3; ++k) t.atom_xyz[a][k] -= centre[k];
    for (int32_t s = 0; s < t.sites; ++s)
      for (int k = 0; k < 3; ++k) t.site_xyz[s][k] -= centre[k];
    // Worked example: q = 0, charges -1.0 and 0.4, one site of the first kind and two of the last.
    // Then f = 0.2 and g = 2, so the last kind rises by 0.1 to 0.5 and the sites sum to 0.
    double f = t.q;
    int32_t g = 0;
    for (int32_t s = 0; s < t.sites; ++s) {
      f -= t.c[t.site_kind[s]];
      g += t.site_kind[s] == t.kinds - 1;
    }
    if (g > 0) t.c[t.kinds - 1] += f / g;
  }
}

void mm_read_imdata_file(const char* path, const char* data, const char* fragments) {
  if (!run_state.master) return;
  std::FILE* f = mm_open_model_file(path, "the rigid-molecule model's group '$imdata'");
  std::printf("\n IM: '%s'\n", path);
  std::fflush(stdout);
  auto* im = mem_take<ImData>(1);
  mm_read_imdata_group(f, "imdata", im);
  if (im->count < 0) {
    std::printf("\n group '$imdata' of '%s' cannot be read\n", mm_file_label(path));
    run_fatal_stop();
  }
  mm_prepare_imdata(im);
  // The record is the raw memory image, so a change to the struct layout also changes what readers
  // of the record must expect.
  rec_write(data, 0, im, sizeof *im);
  mem_release(im);
  mm_store_fragment_library(f, fragments);
  bas_close_library(f);
}

}  // namespace kelvane
