// The fuzz targets' iconv descriptors, reused.
//
// The sandbox converts every script property and every world text with a conversion of its own
// (iconv_open, iconv, iconv_close). Under the sanitizers, opening a conversion costs more than the
// rest of a script's loading, so the fuzzers give these two functions their own definitions: a
// closed descriptor goes back to a pool, reset to its initial state, and the next open of the same
// pair of encodings takes it from there. The conversions themselves are glibc's, unchanged.
#include <dlfcn.h>
#include <iconv.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Pooled {
  std::string to;
  std::string from;
  iconv_t descriptor;
  bool inUse;
};

std::vector<Pooled>& Pool() {
  static std::vector<Pooled>* pool = new std::vector<Pooled>();  // lives to the end of the process
  return *pool;
}

using OpenFunction = iconv_t (*)(const char*, const char*);

OpenFunction RealOpen() {
  static const OpenFunction real = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "iconv_open"));
  return real;
}

}  // namespace

extern "C" iconv_t iconv_open(const char* to, const char* from) {
  for (Pooled& p : Pool()) {
    if (!p.inUse && p.to == to && p.from == from) {
      p.inUse = true;
      return p.descriptor;
    }
  }
  const OpenFunction real = RealOpen();
  if (!real) return reinterpret_cast<iconv_t>(-1);
  const iconv_t descriptor = real(to, from);
  if (descriptor != reinterpret_cast<iconv_t>(-1)) Pool().push_back({to, from, descriptor, true});
  return descriptor;
}

extern "C" int iconv_close(iconv_t descriptor) {
  for (Pooled& p : Pool()) {
    if (p.descriptor == descriptor && p.inUse) {
      iconv(descriptor, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
      p.inUse = false;
      return 0;
    }
  }
  return -1;
}
