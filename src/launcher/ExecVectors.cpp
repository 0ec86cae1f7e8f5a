#include "launcher/ExecVectors.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace ombrelux::launcher {
namespace {

// The names already passed on, in an open-addressing table of entries
// (each "name=value"), at most half full. Built without an allocation per
// entry: the environment is copied on every start of the host.
class NameSet {
 public:
  explicit NameSet(std::size_t entries) : slots_(std::bit_ceil(entries * 2 + 2), nullptr) {}

  // Adds the name of `entry`, which ends at its first "=" at `length`;
  // false when that name was there already.
  bool Add(char* entry, std::size_t length) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = Hash(entry, length) & mask;; slot = (slot + 1) & mask) {
      const char* present = slots_[slot];
      if (present == nullptr) {
        slots_[slot] = entry;
        return true;
      }
      if (std::strncmp(present, entry, length + 1) == 0) return false;
    }
  }

 private:
  // FNV-1a over the name's bytes.
  static std::size_t Hash(const char* name, std::size_t length) {
    std::uint64_t hash = 14695981039346656037u;
    for (std::size_t i = 0; i < length; ++i) {
      hash = (hash ^ static_cast<unsigned char>(name[i])) * 1099511628211u;
    }
    return static_cast<std::size_t>(hash);
  }

  std::vector<const char*> slots_;
};

}  // namespace

std::vector<char*> BuildArgumentVector(const std::string& path, const std::vector<std::string>& arguments) {
  std::vector<char*> vector;
  vector.reserve(arguments.size() + 2);
  // execve takes non-const pointers but never writes through them.
  vector.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& argument : arguments) vector.push_back(const_cast<char*>(argument.c_str()));
  vector.push_back(nullptr);
  return vector;
}

std::vector<char*> BuildEnvironmentVector(char* const* environment) {
  std::size_t count = 0;
  if (environment != nullptr) {
    while (environment[count] != nullptr) ++count;
  }
  std::vector<char*> vector;
  vector.reserve(count + 1);
  NameSet names(count);
  for (std::size_t i = 0; i < count; ++i) {
    char* entry = environment[i];
    const char* equals = std::strchr(entry, '=');
    // No "=", or an empty name: not a variable.
    if (equals == nullptr || equals == entry) continue;
    // The comparison in Add covers the "=" too, so "A" never matches "AB".
    if (names.Add(entry, static_cast<std::size_t>(equals - entry))) vector.push_back(entry);
  }
  vector.push_back(nullptr);
  return vector;
}

}  // namespace ombrelux::launcher
