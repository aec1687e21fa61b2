// The record store: named byte records stacked in one linear scratch space,
// either one memory buffer or a set of scratch files.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "runtime/runtime.h"
#include "runtime/record_query.h"

namespace kelvane {

namespace {

constexpr int32_t kMaxRecords = 4096;  // table entries; at most 4095 records are used
constexpr int32_t kCacheSlots = 16;
constexpr int32_t kNameBytes = 16;
constexpr int32_t kFileNameBytes = 128;
constexpr int64_t kScratchFileSize = 1073741824;
constexpr int64_t kMegabyte = 1048576;
constexpr int64_t kAlign = 8;

using Key = char[kNameBytes];

struct RecordStore {
  bool open = false;
  int32_t count = 0;
  int32_t cache[kCacheSlots] = {};
  Key names[kMaxRecords] = {};
  // record r holds the bytes [starts[r], ends[r]); every record starts on a
  // boundary of kAlign bytes, so that views of its doubles need no copy
  int64_t starts[kMaxRecords] = {};
  int64_t ends[kMaxRecords] = {};
  int64_t positions[kMaxRecords] = {};
  bool in_memory = true;
  char* memory = nullptr;
  int64_t file_size = 0;
  int64_t capacity = 0;
  int32_t files = 0;
  char (*file_names)[kFileNameBytes] = nullptr;
  int32_t* descriptors = nullptr;  // followed by an end marker -1
  int64_t* file_positions = nullptr;
  int64_t peak = 0;
  int64_t bytes_written = 0;
  int64_t bytes_read = 0;
  Key later_name = {};     // the record that later records follow
  int64_t later_bytes = 0;  // their bytes
};
RecordStore store;
int64_t scratch_file_size = kScratchFileSize;

// Scratch file names as the signal handler sees them: published after the
// files exist, withdrawn before the names are freed.
char (*volatile signal_file_names)[kFileNameBytes] = nullptr;
volatile sig_atomic_t signal_file_count = 0;

void make_key(const char* name, Key key) {
  std::memset(key, 0, kNameBytes);
  for (int32_t i = 0; i < kNameBytes && name[i]; ++i) key[i] = name[i];
}

bool same_key(const Key a, const Key b) { return std::memcmp(a, b, kNameBytes) == 0; }

// Record number of `name`, or -1. Recent look-ups are kept in a
// move-to-front cache; every hit is confirmed by the name.
int32_t find(const char* name) {
  Key key;
  make_key(name, key);
  for (int32_t k = 0; k < kCacheSlots; ++k) {
    int32_t r = store.cache[k];
    if (r < store.count && same_key(store.names[r], key)) {
      if (k > 0) {
        std::memmove(&store.cache[1], &store.cache[0], sizeof(int32_t) * k);
        store.cache[0] = r;
      }
      return r;
    }
  }
  for (int32_t r = 0; r < store.count; ++r) {
    if (same_key(store.names[r], key)) {
      std::memmove(&store.cache[1], &store.cache[0], sizeof(int32_t) * (kCacheSlots - 1));
      store.cache[0] = r;
      return r;
    }
  }
  return -1;
}

// The end of the newest record (0 for an empty store).
int64_t store_end() { return store.count > 0 ? store.ends[store.count - 1] : 0; }
// Where a new record starts: the store end rounded up to the alignment.
int64_t next_start() { return (store_end() + kAlign - 1) / kAlign * kAlign; }

// A new, empty newest record at the store end.
int32_t create(const char* name) {
  const int64_t start = next_start();
  int32_t r = store.count++;
  make_key(name, store.names[r]);
  store.starts[r] = store.ends[r] = start;
  store.positions[r] = 0;
  return r;
}

// What the user gives to make a record that only an input group or the
// set-up of a theory writes: the line after the stop for a missing record.
const char* missing_record_hint(const char* name) {
  static const char* const kOrbitalTheory =
      "the task needs an electronic-structure theory: choose one such as theory=HF in group '$control'";
  static const struct {
    const char* name;
    const char* hint;
  } kHints[] = {
      {"Natom", "the job has no molecule: give a group '$molecule' (one atom a line: atomic number, x, y, z)"},
      {"Molecule", "the job has no molecule: give a group '$molecule' (one atom a line: atomic number, x, y, z)"},
      {"Basis", "the task needs an electronic-structure theory with a basis set: choose one such as theory=HF "
                "and basis= (a library file) in group '$control', or give a group '$basis'"},
      {"Basis2", "the task needs a fitting basis, read for a fitted theory or with fit= (such as fit=v) in group "
                 "'$control': give it a group '$basis2' (in the input or the basis library)"},
      {"scf_data", kOrbitalTheory},
      {"ns_n", kOrbitalTheory},
      {"esp_n", kOrbitalTheory},
      {"fitxc", kOrbitalTheory},
      {"mm0data", "the task needs the MM0 model: choose theory=MM0 in group '$control' and give its group "
                  "'$mm0data'"},
      {"confine.p", "the task needs a confining restraint: give a group '$confine'"},
  };
  for (const auto& h : kHints)
    if (std::strncmp(name, h.name, kNameBytes) == 0) return h.hint;
  return nullptr;
}

// The line after "out of disk space": how large the store is, how much the
// run needed with the record of `bytes` that ends at `end`, and what to set.
void print_space_advice(const char* name, int64_t bytes, int64_t end) {
  // The records that follow a noted record while it stands: from its end
  // (the failing record's own end when it is the one noted).
  if (store.later_bytes > 0) {
    Key key;
    make_key(name, key);
    char noted[kNameBytes + 1] = {};
    std::memcpy(noted, store.later_name, kNameBytes);
    const int32_t r = same_key(key, store.later_name) ? -2 : find(noted);
    if (r != -1) end = std::max(end, (r == -2 ? end : store.ends[r]) + store.later_bytes);
  }
  const auto megabytes = [](int64_t b) { return static_cast<long long>((b + kMegabyte - 1) / kMegabyte); };
  const bool integrals = std::strncmp(name, "VNNNN", 5) == 0;
  const char* direct = integrals ? ", or direct=1 in group '$integral' (integrals computed when needed)" : "";
  const char* what = integrals ? "the four-index integral list" : "the record";
  if (store.in_memory) {
    std::printf(" the record store holds %lld MB in memory, %s needs %lld MB and the run %lld MB: set disk=-%lld "
                "(MB in memory) or disk=%lld (scratch files of 1 GiB) in group '$system'%s\n",
                megabytes(store.capacity), what, megabytes(bytes), megabytes(end), megabytes(end),
                static_cast<long long>((end + kScratchFileSize - 1) / kScratchFileSize), direct);
  } else {
    const int64_t file = store.file_size > 0 ? store.file_size : kScratchFileSize;
    std::printf(" the record store holds %lld MB in %d scratch files, %s needs %lld MB and the run %lld MB: set "
                "disk=%lld (scratch files) or disk=-%lld (MB in memory) in group '$system'%s\n",
                megabytes(store.capacity), store.files, what, megabytes(bytes), megabytes(end),
                static_cast<long long>((end + file - 1) / file), megabytes(end), direct);
  }
}

[[noreturn]] void stop_missing_record(const char* name) {
  std::printf("\n%d: read '%s'\n", run_state.node, name);
  if (const char* hint = missing_record_hint(name)) std::printf(" %s\n", hint);
  run_fatal_stop();
}

void raise_peak() {
  if (store_end() > store.peak) store.peak = store_end();
}

[[noreturn]] void fail_range(const char* format, const char* name, int64_t offset, int64_t length) {
  std::printf(format, run_state.node, name, static_cast<long long>(offset),
              static_cast<long long>(offset + length));
  // The core orbitals of the atoms, of which the frozen core takes the first.
  if (std::strncmp(name, "C_core", kNameBytes) == 0)
    std::printf(" core= in group '$scf' (or '$mcscf') freezes more orbitals than the atoms have core orbitals: "
                "give a smaller core=\n");
  run_fatal_stop();
}

// The line after a failed scratch write: what went wrong and where the
// scratch files can go instead.
void print_write_failure(const char* file, int error) {
  const char* slash = std::strrchr(file, '/');
  const int folder = slash ? static_cast<int>(slash - file) : 1;
  const char* where = slash ? file : ".";
  if (error == ENOSPC || error == EDQUOT)
    std::printf(" the disk holding the folder '%.*s' is full (%s): free space there, or move the scratch "
                "files with path= in group '$system' (or TMPDIR)\n",
                folder, where, std::strerror(error));
  else
    std::printf(" the scratch file could not be written (%s): move the scratch files with path= in group "
                "'$system' (or TMPDIR)\n",
                error != 0 ? std::strerror(error) : "the write stopped short");
}

// Moves `length` bytes between `buffer` and the global position `global`
// of the scratch space; `writing` selects the direction.
void transfer(const char* name, int64_t global, void* buffer, int64_t length, bool writing) {
  if (store.in_memory) {
    if (length <= 0) return;
    if (writing) std::memcpy(store.memory + global, buffer, static_cast<size_t>(length));
    else std::memcpy(buffer, store.memory + global, static_cast<size_t>(length));
    return;
  }
  auto* data = static_cast<char*>(buffer);
  int32_t f = static_cast<int32_t>(global / store.file_size);
  int64_t local = global - static_cast<int64_t>(f) * store.file_size;
  while (length > 0) {
    int64_t asked = store.file_size - local < length ? store.file_size - local : length;
    int fd = store.descriptors[f];
    store.file_positions[f] = local;
    int64_t done = 0;
    int error = 0;
    while (done < asked) {
      ssize_t n = writing ? pwrite(fd, data + done, static_cast<size_t>(asked - done), local + done)
                          : pread(fd, data + done, static_cast<size_t>(asked - done), local + done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) error = errno;
      if (n <= 0) break;
      done += n;
    }
    store.file_positions[f] = local + done;
    if (done < asked) {
      std::printf(writing ? "\n%d: write file %s (%s): fd=%d buf=%p siz=%lld,%lld lpos=%lld\n"
                          : "\n%d: read file %s (%s): fd=%d buf=%p siz=%lld,%lld lpos=%lld\n",
                  run_state.node, store.file_names[f], name, fd, static_cast<void*>(data),
                  static_cast<long long>(asked), static_cast<long long>(done),
                  static_cast<long long>(local));
      if (writing) print_write_failure(store.file_names[f], error);
      run_fatal_stop();
    }
    data += asked;
    length -= asked;
    ++f;
    local = 0;
  }
}

// Steps shared by read and write once the record is known: resolve a
// negative offset, check the range, move the position and the bytes.
void access(int32_t r, const char* name, int64_t offset, void* buffer, int64_t length, bool writing) {
  if (offset < 0) offset = store.positions[r];
  store.positions[r] = offset + length;
  int64_t end = store.ends[r];
  if (offset < 0 || length < 0 || offset > end - store.starts[r] - length)
    fail_range(writing ? "\n%d: write %s(%lld:%lld)?\n" : "\n%d: read  %s(%lld:%lld)\n", name,
               offset, length);
  transfer(name, store.starts[r] + offset, buffer, length, writing);
  (writing ? store.bytes_written : store.bytes_read) += length;
}

void free_file_tables() {
  signal_file_count = 0;
  signal_file_names = nullptr;
  std::free(store.file_names);
  std::free(store.descriptors);
  std::free(store.file_positions);
  store.file_names = nullptr;
  store.descriptors = nullptr;
  store.file_positions = nullptr;
  store.files = 0;
}

// Directory of node `node` in a ':'-separated list, into `out`; false when
// the list has too few entries.
bool node_directory(const char* path, int32_t node, char* out, size_t out_size) {
  const char* p = path;
  if (std::strchr(path, ':')) {
    for (int32_t k = 0; k < node; ++k) {
      p = std::strchr(p, ':');
      if (!p) return false;
      ++p;
    }
  }
  size_t n = std::strcspn(p, ":");
  if (n >= out_size) n = out_size - 1;
  std::memcpy(out, p, n);
  out[n] = 0;
  return true;
}

void open_files(const char* path, int32_t count) {
  char directory[1024];
  if (!node_directory(path, run_state.node, directory, sizeof directory)) {
    std::printf("%d: path?\n", run_state.node);
    std::printf(" path= in group '$system' names no scratch folder for process %d (one folder a process, "
                "separated by ':')\n", run_state.node);
    run_fatal_stop();
  }
  store.file_names = static_cast<char(*)[kFileNameBytes]>(std::calloc(count, kFileNameBytes));
  store.descriptors = static_cast<int32_t*>(std::calloc(count + 1, sizeof(int32_t)));
  store.file_positions = static_cast<int64_t*>(std::calloc(count, sizeof(int64_t)));
  if (!store.file_names || !store.descriptors || !store.file_positions) {
    std::printf("%d: malloc(%lld) failed\n", run_state.node,
                static_cast<long long>(count) * (kFileNameBytes + 12));
    run_fatal_stop();
  }
  store.descriptors[0] = -1;
  signal_file_names = store.file_names;
  int pid = static_cast<int>(getpid());
  for (int32_t i = 0; i < count; ++i) {
    char* file = store.file_names[i];
    int n = std::snprintf(file, kFileNameBytes, "%s/tmp%d.%04d", directory, pid, i);
    // A new file only: never truncate or follow what someone else put under
    // the name, and keep the descriptor from programs started later. Signals
    // wait while the file is made and published, so that a signal in between
    // cannot leave it behind.
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    int fd = n < kFileNameBytes
                 ? open(file, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)
                 : (errno = ENAMETOOLONG, -1);
    int error = errno;
    if (fd >= 0) signal_file_count = i + 1;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    if (fd < 0) {
      int error = errno;
      std::printf("\n%d: opening file %s\n", run_state.node, file);
      std::printf("%d: %s\n", run_state.node, std::strerror(error));
      std::printf(" the scratch files cannot be made in the folder '%s' (%s): name a writable folder with path= in "
                  "group '$system' (or TMPDIR)\n", directory, std::strerror(error));
      run_fatal_stop();
    }
    store.descriptors[i] = fd;
    store.descriptors[i + 1] = -1;
    store.files = i + 1;
  }
}

// The memory store: anonymous pages, asked for as huge pages where the
// system offers them. Pages are made on first touch, and every record is
// written before it is read, so a fault per 4 KB page on the first writes
// is most of the cost of writing a large record; with 2 MB pages it is a
// fault per 512 such pages.
constexpr int64_t kHugePage = 2 * kMegabyte;

char* map_memory(int64_t bytes) {
  const int64_t size = bytes > 0 ? (bytes + kHugePage - 1) / kHugePage * kHugePage : kHugePage;
  void* memory = mmap(nullptr, static_cast<size_t>(size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
  madvise(memory, static_cast<size_t>(size), MADV_HUGEPAGE);  // advice only: small pages serve as well
#endif
  return static_cast<char*>(memory);
}

void unmap_memory(char* memory, int64_t bytes) {
  if (!memory) return;
  const int64_t size = bytes > 0 ? (bytes + kHugePage - 1) / kHugePage * kHugePage : kHugePage;
  munmap(memory, static_cast<size_t>(size));
}

}  // namespace

void rec_set_scratch_file_size(int64_t bytes) {
  scratch_file_size = bytes > 0 ? bytes : kScratchFileSize;
}

void rec_open_store(const char* path, int32_t disk) {
  if (store.open) rec_close_store();
  store.in_memory = disk <= 0;
  if (store.in_memory) {
    int64_t bytes = -static_cast<int64_t>(disk) * kMegabyte;
    store.memory = map_memory(bytes);
    if (!store.memory) {
      std::printf("%d: malloc(%lld) failed\n", run_state.node, static_cast<long long>(bytes));
      // The master's store is the first value of disk=, the other nodes' the
      // second.
      mem_explain_refusal(bytes, "record store in memory", "store",
                          run_state.master ? "$system disk=-MB, or disk=N for N scratch files of 1 GiB"
                                           : "$system disk=-MB0,-MB (the second value, for the other nodes), or "
                                             "disk=N for N scratch files of 1 GiB");
      run_fatal_stop();
    }
    store.file_size = bytes;
    store.capacity = bytes;
  } else {
    store.file_size = scratch_file_size;
    open_files(path, disk);
    store.capacity = static_cast<int64_t>(disk) * store.file_size;
  }
  store.open = true;
  store.count = 0;
  store.peak = store.bytes_written = store.bytes_read = 0;
  std::memset(store.cache, 0, sizeof store.cache);
}

void rec_close_store() {
  if (store.in_memory) {
    unmap_memory(store.memory, store.file_size);
    store.memory = nullptr;
  } else if (store.descriptors) {
    for (int32_t i = 0; store.descriptors[i] != -1; ++i) {
      close(store.descriptors[i]);
      unlink(store.file_names[i]);
    }
  }
  free_file_tables();
  store.count = 0;
  store.capacity = 0;
  store.open = false;
}

void rec_remove_scratch_files_on_signal() {
  char(*names)[kFileNameBytes] = signal_file_names;
  int count = signal_file_count;
  if (!names) return;
  for (int i = 0; i < count; ++i) unlink(names[i]);
}

void rec_write(const char* name, int64_t offset, const void* buffer, int64_t length) {
  int32_t r = find(name);
  if (r < 0) {
    if (offset != 0) {
      std::printf("%d: write '%s'?\n", run_state.node, name);
      run_fatal_stop();
    }
    if (length < 0) fail_range("\n%d: write %s(%lld:%lld)?\n", name, offset, length);
    if (store.count >= kMaxRecords - 1) {
      std::printf("\n max rec?");
      run_fatal_stop();
    }
    int64_t end = next_start() + length;
    if (end > store.capacity) {
      std::printf("\n%d: out of disk space (%s), %lldMB\n", run_state.node, name,
                  static_cast<long long>(end / kMegabyte));
      print_space_advice(name, length, end);
      run_fatal_stop();
    }
    r = create(name);
    store.ends[r] = end;
    raise_peak();
  }
  access(r, name, offset, const_cast<void*>(buffer), length, true);
}

void rec_read(const char* name, int64_t offset, void* buffer, int64_t length) {
  int32_t r = find(name);
  if (r < 0) stop_missing_record(name);
  access(r, name, offset, buffer, length, false);
}

namespace {

// The bytes of record `name` from `offset` (negative: its position) in a
// store held in memory, range-checked like a read; nullptr in a file store.
// *r and *start receive the record and the resolved offset.
const char* view_at(const char* name, int64_t offset, int64_t length, int32_t* r, int64_t* start) {
  *r = find(name);
  if (*r < 0) stop_missing_record(name);
  if (offset < 0) offset = store.positions[*r];
  int64_t end = store.ends[*r];
  if (offset < 0 || length < 0 || offset > end - store.starts[*r] - length)
    fail_range("\n%d: read  %s(%lld:%lld)\n", name, offset, length);
  *start = offset;
  return store.in_memory ? store.memory + store.starts[*r] + offset : nullptr;
}

const char* counted_view(const char* at, int32_t r, int64_t offset, int64_t length) {
  store.positions[r] = offset + length;
  store.bytes_read += length;
  return at;
}

}  // namespace

const void* rec_view(const char* name, int64_t offset, int64_t length) {
  int32_t r = 0;
  const char* at = view_at(name, offset, length, &r, &offset);
  return at ? counted_view(at, r, offset, length) : nullptr;
}

const double* rec_view_doubles(const char* name, int64_t offset, int64_t length) {
  int32_t r = 0;
  const char* at = view_at(name, offset, length, &r, &offset);
  if (at == nullptr || reinterpret_cast<uintptr_t>(at) % alignof(double) != 0) return nullptr;
  return reinterpret_cast<const double*>(counted_view(at, r, offset, length));
}

void rec_allocate(const char* name, int64_t bytes) {
  int32_t r = find(name);
  if (store.count >= kMaxRecords - 1) {
    std::printf("\n%d: max rec?\n", run_state.node);
    run_fatal_stop();
  }
  if (r < 0) r = create(name);
  if (r == store.count - 1) {
    int64_t end = store.starts[r] + bytes;
    if (bytes < 0 || end > store.capacity) {
      std::printf("\n%d: out of disk space (%s), %lld\n", run_state.node, name,
                  static_cast<long long>(end));
      if (bytes >= 0) print_space_advice(name, bytes, end);
      run_fatal_stop();
    }
    store.ends[r] = end;
    raise_peak();
    return;
  }
  int64_t size = store.ends[r] - store.starts[r];
  if (bytes != size) {
    std::printf("\n%d: size('%s')=%lld (%lld)\n", run_state.node, name, static_cast<long long>(bytes),
                static_cast<long long>(size));
    run_fatal_stop();
  }
}

void rec_free(const char* name) {
  int32_t r = find(name);
  if (r >= 0 && r == store.count - 1) {
    --store.count;
    return;
  }
  std::printf("\n%d: free '%s' ?\n", run_state.node, name);
  for (int32_t i = r < 0 ? 0 : r; i < store.count; ++i) {
    char text[kNameBytes + 1] = {};
    std::memcpy(text, store.names[i], kNameBytes);
    std::printf(" %d %16s\n", i, text);
  }
  run_fatal_stop();
}

int64_t rec_free_space() { return store.capacity - next_start(); }

void rec_note_later_records(const char* name, int64_t bytes) {
  make_key(name, store.later_name);
  store.later_bytes = bytes > 0 ? bytes : 0;
}

int32_t rec_exists(const char* name) {
  if (!name) return 1;
  return find(name) >= 0 ? 1 : 0;
}

int64_t rec_length(const char* name, int32_t* newest) {
  const int32_t r = find(name);
  if (newest) *newest = r >= 0 && r == store.count - 1 ? 1 : 0;
  return r < 0 ? -1 : store.ends[r] - store.starts[r];
}

void rec_skip(const char* name, int64_t offset, int64_t length) {
  int32_t r = find(name);
  if (r < 0) stop_missing_record(name);
  store.positions[r] = (offset < 0 ? store.positions[r] : offset) + length;
}

void rec_copy(const char* destination, const char* source, int64_t destination_offset,
              int64_t source_offset, int64_t length) {
  void* block = mem_hook(nullptr, length, 1);
  rec_read(source, source_offset, block, length);
  rec_write(destination, destination_offset, block, length);
  mem_hook(block, 0, -1);
}

void rec_print_usage() {
  int64_t own[3] = {store.peak, store.bytes_written, store.bytes_read};
  auto print = [](const int64_t* c) {
    std::printf("  Disk  used = %8lld KB,  %12lld KB written, %12lld KB read\n",
                static_cast<long long>(c[0] / 1024), static_cast<long long>(c[1] / 1024),
                static_cast<long long>(c[2] / 1024));
  };
  if (!run_state.master) {
    msg_transfer(own, 3, 3, 0, 's');
    return;
  }
  print(own);
  for (int32_t node = 1; node < run_state.nodes; ++node) {
    int64_t other[3] = {};
    msg_transfer(other, 3, 3, node, 'r');
    print(other);
  }
}

void rec_operate(const char* name, int64_t offset, void* buffer, int64_t length, int32_t op) {
  switch (op) {
    case 'a': rec_allocate(name, length); break;
    case 'c': rec_close_store(); break;
    case 'f': rec_free(name); break;
    case 'i': {
      int32_t found = rec_exists(name);
      if (buffer) std::memcpy(buffer, &found, sizeof found);
      break;
    }
    case 'o': rec_open_store(name, static_cast<int32_t>(length)); break;
    case 'r': rec_read(name, offset, buffer, length); break;
    case 's': rec_skip(name, offset, length); break;
    case 'u': rec_print_usage(); break;
    case 'w': rec_write(name, offset, buffer, length); break;
    default: std::printf("%d: op=%d?\n", run_state.node, op); break;
  }
}

}  // namespace kelvane
