/*
 * Holds the one journal that every Probe writes to, and ties Probe's members to the names that
 * scene JSON and by-name calls use.
 */
#include "engine_fixture.h"

namespace vantorel::scene::testing {

Journal& journal() {
  static Journal j;
  return j;
}

void register_probe(ComponentRegistry& r) {
  r.add<Probe>("Probe")
      .method("Ping", &Probe::Ping)
      .method_int("SetNumber", &Probe::SetNumber)
      .method_string("SetText", &Probe::SetText)
      .field("label", &Probe::label)
      .field("number", &Probe::number)
      .field("text", &Probe::text)
      .field("maybe", &Probe::maybe)
      .field("other", &Probe::other, false);
}

}  // namespace vantorel::scene::testing
