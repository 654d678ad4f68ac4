// Arbitrary bytes as a scene or template document, built into a fresh engine with every
// component type of the app registered. A document is either built or refused with a message
// that names the file; nothing may crash or hang.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz_app.h"
#include "register_components.h"
#include "scene/engine.h"
#include "scene/scene_document.h"

using namespace vantorel;

namespace {

// Objects merged in from a scene part carry the part's file name; a message may name that one.
bool names_a_file(const std::string& error, const std::string& file, const nlohmann::json& doc) {
  if (error.rfind(file + ": ", 0) == 0) return true;
  bool found = false;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
    if (found) return;
    if (j.is_object()) {
      auto it = j.find("__file");
      if (it != j.end() && it->is_string() && error.rfind(it->get<std::string>() + ": ", 0) == 0) found = true;
    }
    if (j.is_structured())
      for (auto& v : j) walk(v);
  };
  walk(doc);
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
  if (doc.is_discarded()) return 0;  // not JSON: read_document_file refuses it before building

  const std::string file = "fuzz/document.json";
  scene::EngineOptions options;
  options.asset_dir = VANTOREL_ASSET_DIR;
  scene::Engine engine(options);
  app::register_components(engine, fuzz::catalogue());
  engine.registry().reset_statics();

  std::string error;
  std::vector<scene::Object*> roots;
  bool ok = scene::build_document(engine, doc, file, nullptr, &roots, error);
  if (!ok) {
    fuzz::check(!error.empty(), "a refused document has no message");
    fuzz::check(names_a_file(error, file, doc), "the message does not start with the file name: " + error);
    std::size_t left = 0;
    engine.for_each_object([&](scene::Object&) { ++left; });
    fuzz::check(left == 0, "a refused document left " + std::to_string(left) + " objects behind");
    return 0;
  }
  // A built document also runs: start hooks, a few frames, then everything is destroyed.
  for (int i = 0; i < 3; ++i) engine.step();
  return 0;
}
