/*
 * Settles the language at construction, from an explicit option or else the locale environment,
 * and implements the full-screen change and the seeded random draw.
 */
#include "scene/platform.h"

#include <cmath>
#include <cstdlib>

namespace vantorel::scene {

SystemLanguage Platform::parse_language(const std::string& code) {
  auto starts = [&](const char* p) { return code.rfind(p, 0) == 0; };
  if (starts("ja")) return SystemLanguage::Japanese;
  // C.UTF-8 is the plain C locale too (containers and minimal systems set it).
  if (starts("en") || code == "C" || starts("C.") || code == "POSIX" || code.empty()) return SystemLanguage::English;
  return SystemLanguage::Other;
}

static SystemLanguage language_from_locale() {
  // The first variable that is set and not empty decides, even when its language is not a known
  // one: LC_ALL=fr_FR with LANG=ja_JP gives Other.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return Platform::parse_language(v);
  }
  return SystemLanguage::English;
}

Platform::Platform(const PlatformOptions& o)
    : language_(o.language ? parse_language(*o.language) : language_from_locale()),
      dev_(o.development_environment),
      network_(o.network_reachable),
      rng_(o.seed) {}

bool Platform::set_fullscreen(bool on) {
  fullscreen_ = fullscreen_switch_ ? fullscreen_switch_(on) : on;
  return fullscreen_;
}

double Platform::random_range(double lo, double hi) {
  if (hi < lo) std::swap(lo, hi);
  // 53 random bits over [0, 2^53] inclusive, so both ends can come out.
  std::uint64_t bits = rng_() >> 11;
  const double span = 9007199254740992.0;  // 2^53
  // The largest 53-bit value is span - 1, so dividing by that instead of span makes u exactly 1
  // there and hi reachable.
  double u = double(bits) / (span - 1);
  if (u > 1) u = 1;
  return lo + (hi - lo) * u;
}

}  // namespace vantorel::scene
