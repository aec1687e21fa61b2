// Functional names and the descriptor they fill.
#include "xc/functional.h"

#include <cstdio>
#include <cstring>

namespace kelvane {

namespace {

using Descriptor = FunctionalDescriptor;

// One functional name. `bare` matches the whole name; `prefix` (text up to
// and including the parenthesis) matches names that begin with it. After the
// kinds and fractions are set, `extra` applies the other settings and reads
// the parenthesised values of the name.
struct NameEntry {
  const char* bare;
  const char* prefix;
  int32_t exchange_kind;
  int32_t correlation_kind;
  int32_t functional_type;
  double exact_exchange;
  double exchange_scale;
  void (*extra)(Descriptor& d, const char* name);
};

void none(Descriptor&, const char*) {}
void expansion_1(Descriptor& d, const char*) { d.expansion_order = 1; }
void expansion_2(Descriptor& d, const char*) { d.expansion_order = 2; }

void becke_parameters(Descriptor& d, double p0, double p1, double p2) {
  d.p[0] = p0;
  d.p[1] = p1;
  d.p[2] = p2;
}

// "PBE1_1" and "PBE1_2": the exact-exchange fraction comes from p[0] of the
// input when it is given.
void pbe1_expansion(Descriptor& d, int32_t order) {
  if (d.p[0] != 0) {
    d.exact_exchange = d.p[0];
    d.exchange_scale = 1 - d.p[0];
  }
  d.expansion_order = order;
}

void vgga(Descriptor& d, int32_t kind) {
  d.vgga_flag = 1;
  d.n[4] = kind;
  // 64-bit products: "n" comes from the input and may be large.
  const int64_t n0 = d.n[0], n1 = d.n[1], n2 = d.n[2];
  int64_t terms = 0;
  if (kind == 0) terms = n0 * n1 * n2 + 2;
  if (kind == 1) terms = n2 * (n0 * n1 + 1) + 2;
  if (kind == 2) terms = n0 * n1;
  d.vgga_terms = static_cast<int32_t>(terms);
}

// The names in the order in which they are compared.
const NameEntry kNames[] = {
    {"HF", nullptr, 0, 0, 0, 1.0, 0.0, none},
    {"S", nullptr, 1, 0, 0, 0.0, 1.0, none},
    {"S_1", nullptr, 1, 0, 0, 0.0, 1.0, expansion_1},
    {"S_2", nullptr, 1, 0, 0, 0.0, 1.0, expansion_2},
    {"LSD", nullptr, 1, 1, 0, 0.0, 1.0, none},
    {"VWN", nullptr, 1, 2, 0, 0.0, 1.0, none},
    {"VWN5", nullptr, 1, 8, 0, 0.0, 1.0, none},
    {"B", nullptr, 3, 0, 1, 0.0, 1.0, none},
    {"A", nullptr, 7, 0, 1, 0.0, 1.0, none},
    {"BLYP", nullptr, 3, 4, 1, 0.0, 1.0, none},
    {"SLYP0", nullptr, 1, 9, 0, 0.0, 1.0, none},
    {"OLYP", nullptr, 6, 4, 1, 0.0, 1.0, none},
    {"PBEX0C", nullptr, 2, 0, 1, 0.0, 1.0, none},
    {"PBE", nullptr, 2, 3, 1, 0.0, 1.0, none},
    {"PBE_1", nullptr, 2, 3, 1, 0.0, 1.0, expansion_1},
    {"PBE_2", nullptr, 2, 3, 1, 0.0, 1.0, expansion_2},
    {"MPBE", nullptr, 4, 3, 1, 0.0, 1.0, none},
    {"BPBE", nullptr, 5, 3, 1, 0.0, 1.0, none},
    {"PBE1", "PBE1(", 12, 3, 1, 0.25, 1.0,
     [](Descriptor& d, const char* name) {
       d.p[0] = 0.804;
       std::sscanf(name, "PBE1(%lf ,%lf)", &d.exact_exchange, &d.p[0]);
       d.exchange_scale = 1 - d.exact_exchange;
     }},
    {"PBE1_1", nullptr, 2, 3, 1, 0.25, 0.75, [](Descriptor& d, const char*) { pbe1_expansion(d, 1); }},
    {"PBE1_2", nullptr, 2, 3, 1, 0.25, 0.75, [](Descriptor& d, const char*) { pbe1_expansion(d, 2); }},
    {"A2S", "A2S(", 19, 0, 0, 1.0, 1.0,
     [](Descriptor& d, const char* name) {
       d.two_spin_flag = 1;
       d.attenuation_length = 1;
       std::sscanf(name, "A2S(%lf ,%lf)", &d.attenuation_length, &d.exchange_scale);
     }},
    {nullptr, "AS(", 9, 0, 0, 1.0, 1.0,
     [](Descriptor& d, const char* name) {
       d.attenuation_length = 3;
       std::sscanf(name, "AS(%lf)", &d.attenuation_length);
     }},
    {"ASPBE", "ASPBE(", 9, 3, 1, 1.0, 1.0,
     [](Descriptor& d, const char* name) {
       d.attenuation_length = 3;
       std::sscanf(name, "ASPBE(%lf)", &d.attenuation_length);
     }},
    {"APBE", "APBE(", 10, 3, 1, 1.0, 1.0,
     [](Descriptor& d, const char* name) {
       d.attenuation_length = 3;
       d.p[0] = 0.804;
       std::sscanf(name, "APBE(%lf ,%lf)", &d.attenuation_length, &d.p[0]);
     }},
    {"A1PBE", "A1PBE(", 11, 3, 1, 1.0, 1.0,
     [](Descriptor& d, const char* name) {
       d.attenuation_length = 3;
       d.p[0] = 0.804;
       std::sscanf(name, "A1PBE(%lf ,%lf)", &d.attenuation_length, &d.p[0]);
     }},
    {"APBE6", "APBE6(", 11, 3, 1, 1.0, 1.0,
     [](Descriptor& d, const char* name) {
       d.attenuation_length = 3;
       d.p[0] = 0.804;
       d.c6_flag = 1;
       d.c6_params[0] = 1;
       d.c6_params[1] = 1;
       d.c6_params[2] = 4;
       d.c6_params[3] = 1;
       std::sscanf(name, "APBE6(%lf ,%lf ,%lf ,%lf ,%lf)", &d.attenuation_length, &d.c6_params[0],
                   &d.c6_params[1], &d.c6_params[2], &d.c6_params[3]);
     }},
    {"HF6", "HF6(", 0, 0, 0, 1.0, 0.0,
     [](Descriptor& d, const char* name) {
       d.c6_flag = 1;
       d.c6_params[0] = 1;
       d.c6_params[1] = 1;
       d.c6_params[3] = 1;
       std::sscanf(name, "HF6(%lf ,%lf ,%lf)", &d.c6_params[0], &d.c6_params[1], &d.c6_params[3]);
     }},
    {"A2PBE", "A2PBE(", 20, 3, 1, 1.0, 1.0,
     [](Descriptor& d, const char* name) {
       d.two_spin_flag = 1;
       d.attenuation_length = 1;
       d.p[0] = 0.804;
       std::sscanf(name, "A2PBE(%lf ,%lf)", &d.attenuation_length, &d.p[0]);
     }},
    {"HFLSD", nullptr, 0, 1, 0, 1.0, 0.0, none},
    {"HFPBE", nullptr, 0, 3, 1, 1.0, 0.0, none},
    {"B2PBE", nullptr, 3, 5, 1, 0.2, 0.8,
     [](Descriptor& d, const char*) { becke_parameters(d, 0.00378, 0.0042, 1); }},
    {"B3PBE", nullptr, 3, 5, 1, 0.2, 0.8,
     [](Descriptor& d, const char*) { becke_parameters(d, 0.00378, 0.0042, 0.81); }},
    {"HFLYP", nullptr, 0, 4, 1, 1.0, 0.0, none},
    {"B1LYP", nullptr, 3, 6, 1, 0.2, 0.8,
     [](Descriptor& d, const char*) { becke_parameters(d, 0.0042, 0.0042, 1); }},
    {"B2LYP", nullptr, 3, 6, 1, 0.2, 0.8,
     [](Descriptor& d, const char*) { becke_parameters(d, 0.00378, 0.0042, 1); }},
    {"B3LYP", nullptr, 3, 6, 1, 0.2, 0.8,
     [](Descriptor& d, const char*) { becke_parameters(d, 0.00378, 0.0042, 0.81); }},
    {"B3LYP_PW", nullptr, 3, 7, 1, 0.2, 0.8,
     [](Descriptor& d, const char*) { becke_parameters(d, 0.00378, 0.0042, 0.81); }},
    {"VGGA", nullptr, 16, 0, 1, 0.0, 1.0, [](Descriptor& d, const char*) { vgga(d, 0); }},
    {"VGGA#1", nullptr, 16, 0, 1, 0.0, 1.0, [](Descriptor& d, const char*) { vgga(d, 1); }},
    {"VT2", nullptr, 16, 0, 2, 0.0, 1.0, [](Descriptor& d, const char*) { vgga(d, 2); }},
};

bool matches(const NameEntry& entry, const char* name) {
  if (entry.bare != nullptr && std::strcmp(name, entry.bare) == 0) return true;
  return entry.prefix != nullptr && std::strncmp(name, entry.prefix, std::strlen(entry.prefix)) == 0;
}

}  // namespace

int32_t xc_parse_functional(FunctionalDescriptor* descriptor, const char* name) {
  Descriptor& d = *descriptor;
  d.exact_exchange = 0;
  d.exchange_scale = 1;
  d.attenuation_length = 0;
  d.c6_flag = 0;
  d.two_spin_flag = 0;
  d.functional_type = -1;
  d.vgga_flag = 0;
  d.expansion_order = 0;
  for (const NameEntry& entry : kNames) {
    if (!matches(entry, name)) continue;
    d.exchange_kind = entry.exchange_kind;
    d.correlation_kind = entry.correlation_kind;
    d.functional_type = entry.functional_type;
    d.exact_exchange = entry.exact_exchange;
    d.exchange_scale = entry.exchange_scale;
    entry.extra(d, name);
    break;
  }
  return d.functional_type != -1 ? 0 : -1;
}

}  // namespace kelvane
