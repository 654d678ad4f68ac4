/*
 * Gives each test its own temporary folder and an engine that reads its assets from there. The
 * journal is static and outlives a test, so SetUp clears it before it builds the engine and
 * registers Probe. A test can then write scenes as JSON, load them, step the engine and check in
 * the journal which hooks ran and in what order.
 */
#pragma once
// A fresh engine over a temporary asset folder, with a component that records its hooks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scene/component_registry.h"
#include "scene/engine.h"

namespace vantorel::scene::testing {

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::random_device rd;
    path = std::filesystem::temp_directory_path() / ("vantorel-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    // With an error code remove_all reports failure without throwing; an exception leaving a
    // destructor would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string file(const std::string& name) const { return (path / name).string(); }
  void write(const std::string& rel, const std::string& text) const {
    auto p = path / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
};

// Records every hook call into a shared journal as "<name>.<hook>".
struct Journal {
  std::vector<std::string> lines;
  bool has(const std::string& s) const { return std::find(lines.begin(), lines.end(), s) != lines.end(); }
  // Gives the first match, or -1, which compares as earlier than any line that is present.
  int index(const std::string& s) const {
    auto it = std::find(lines.begin(), lines.end(), s);
    return it == lines.end() ? -1 : int(it - lines.begin());
  }
};

Journal& journal();

class Probe : public Component {
 public:
  std::string label = "probe";
  int number = 0;
  std::string text;
  std::optional<std::string> maybe;
  ObjectRef other;

  void on_created() override { journal().lines.push_back(label + ".created"); }
  void on_start() override { journal().lines.push_back(label + ".start"); }
  // Counted, not journalled, so stepping adds no lines of its own.
  void on_update() override { ++updates; }
  void on_destroyed() override { journal().lines.push_back(label + ".destroyed"); }
  void Ping() { journal().lines.push_back(label + ".Ping"); }
  void SetNumber(int n) {
    number = n;
    journal().lines.push_back(label + ".SetNumber " + std::to_string(n));
  }
  void SetText(const std::string& s) {
    text = s;
    journal().lines.push_back(label + ".SetText " + s);
  }
  int updates = 0;
};

void register_probe(ComponentRegistry& r);

class EngineTest : public ::testing::Test {
 protected:
  // Declared before the engine so that it is destroyed after it: the folder outlasts the engine
  // using it.
  TempDir dir;
  std::unique_ptr<Engine> engine;

  void SetUp() override {
    journal().lines.clear();
    make_engine();
  }
  void make_engine() {
    EngineOptions o;
    o.asset_dir = dir.path.string();
    engine = std::make_unique<Engine>(o);
    register_probe(engine->registry());
  }
  void write_scene(const std::string& name, const nlohmann::json& doc) { dir.write("scenes/" + name + ".json", doc.dump()); }
  void load(const std::string& name) {
    std::string error;
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(engine->load_scene_now(name, error)) << error;
  }
};

}  // namespace vantorel::scene::testing
