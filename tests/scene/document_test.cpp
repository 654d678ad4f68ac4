// Scene and template documents: building, bindings and the errors a bad document gives.
#include "engine_fixture.h"
#include "scene/ui_system.h"
#include "scene/widgets.h"

namespace vantorel::scene::testing {
namespace {

using nlohmann::json;

// Writes JSON to scene files and loads them through the engine, so each test covers the way from
// the file to live objects or to an error message.
class Documents : public EngineTest {
 protected:
  // Loads `doc` as scene "S"; returns the error ("" when it loaded).
  std::string try_load(const json& doc) {
    // The fixed scene name is why the error tests can look for scenes/S.json.
    write_scene("S", doc);
    std::string error;
    return engine->load_scene_now("S", error) ? "" : error;
  }
};

// Makes an object with an image and a button that has a single binding. The binding goes into a
// list because on_press takes several.
json button(const std::string& name, const json& binding) {
  return {{"name", name}, {"components", {{{"type", "Image"}}, {{"type", "Button"}, {"on_press", {binding}}}}}};
}

TEST_F(Documents, BuildsLayoutFieldsAndBindings) {
  // In these nested braces the JSON library reads a list of pairs that each start with a string as
  // an object and other lists as arrays. A missing or extra pair of braces therefore changes the
  // document without a compile error.
  json doc = {{"objects",
               {{{"name", "Canvas"},
                 {"size", {1280, 720}},
                 {"children",
                  {button("NoArg", {{"target", "Manager"}, {"component", "Probe"}, {"method", "Ping"}}),
                   button("IntArg", {{"target", "Manager"}, {"component", "Probe"}, {"method", "SetNumber"}, {"int", 7}}),
                   button("StrArg", {{"target", "Manager"}, {"component", "Probe"}, {"method", "SetText"}, {"string", "ActBts1_A"}}),
                   {{"name", "Placed"}, {"position", {10, 20, 5}}, {"scale", {-1, 1}}, {"tag", "T"}, {"active", false}}}}},
                {{"name", "Manager"},
                 {"components", {{{"type", "Probe"}, {"label", "m"}, {"maybe", nullptr}, {"other", "Canvas/Placed"}}}}}}}};
  ASSERT_EQ(try_load(doc), "");
  // Found by its path although the document makes it inactive.
  Object* placed = engine->find_path("Canvas/Placed");
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->local_position(), (Vec3{10, 20, 5}));
  EXPECT_EQ(placed->scale().x, -1);
  EXPECT_FALSE(placed->active_self());
  auto* probe = engine->find("Manager")->get_component<Probe>();
  EXPECT_EQ(probe->other.get(), placed) << "object fields resolve to objects of the same document";
  // A null in the document leaves the optional field empty.
  EXPECT_FALSE(probe->maybe.has_value());

  // The three buttons cover a method without argument, one with an int and one with a string. The
  // probe writes its label and the call to the journal, so 7 bound to SetNumber shows up as
  // "m.SetNumber 7".
  for (const char* b : {"Canvas/NoArg", "Canvas/IntArg", "Canvas/StrArg"}) ASSERT_TRUE(engine->ui().click(*engine->find_path(b))) << b;
  EXPECT_TRUE(journal().has("m.Ping"));
  EXPECT_TRUE(journal().has("m.SetNumber 7"));
  EXPECT_TRUE(journal().has("m.SetText ActBts1_A"));
  EXPECT_EQ(engine->ui().selected(), engine->find_path("Canvas/StrArg")) << "the pressed button keeps the focus";
}

TEST_F(Documents, TemplatesAreInstantiatedAndOverridden) {
  // Documents refer to this file as Prefabs/Thing, without the resources directory and the
  // extension.
  dir.write("resources/Prefabs/Thing.json",
            json{{"objects", {{{"name", "Thing"}, {"size", {50, 40}}, {"children", {{{"name", "Text"}, {"components", {{{"type", "Text"}, {"text", "hi"}}}}}}}}}}}.dump());
  // The name and the position given here replace those of the template, while size and children
  // come from it.
  ASSERT_EQ(try_load({{"objects", {{{"name", "Holder"}, {"children", {{{"name", "Mine"}, {"template", "Prefabs/Thing"}, {"position", {5, 5}}}}}}}}}), "");
  Object* mine = engine->find_path("Holder/Mine");
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->size(), (Vec2{50, 40}));
  EXPECT_EQ(mine->local_position().x, 5);
  EXPECT_EQ(mine->find("Text")->get_component<TextLabel>()->text, "hi");
  // The same template can also be made at run time, under a parent that is already in the scene.
  Object* made = engine->instantiate("Prefabs/Thing", mine);
  EXPECT_EQ(made->parent(), mine);
}

// A document, the message it must give and a label that shows in the trace when the case fails.
struct BadCase {
  const char* what;
  json doc;
  const char* expect;  // part of the message
};

TEST_F(Documents, BadDocumentsNameFileObjectAndProblem) {
  // No object called X exists in this document, yet the expected message is about the method: the
  // binding is checked against the component type, whether or not the target is there.
  const json binding_to_unknown_method = button("B", {{"target", "X"}, {"component", "Probe"}, {"method", "Nope"}});
  // Most expected texts begin with the path of the object at fault, such as Root/Kid for a child.
  // The numbers lie just outside different limits: 3000000000 is above the int maximum of
  // 2147483647, 18446744073709551615 is above that of a signed 64-bit integer, and 1e20 is read as
  // a floating-point number, so it is refused as no integer at all.
  std::vector<BadCase> cases = {
      {"unknown component", {{"objects", {{{"name", "Root"}, {"children", {{{"name", "Kid"}, {"components", {{{"type", "Ghost"}}}}}}}}}}}, "Root/Kid: unknown component \"Ghost\""},
      {"unknown field", {{"objects", {{{"name", "O"}, {"components", {{{"type", "Probe"}, {"colour", 1}}}}}}}}, "O: unknown field \"colour\" of component Probe"},
      {"wrong field type", {{"objects", {{{"name", "O"}, {"components", {{{"type", "Probe"}, {"number", "seven"}}}}}}}}, "O: Probe.number"},
      {"unknown method", {{"objects", {binding_to_unknown_method}}}, "B: Button.on_press: component Probe has no method \"Nope\""},
      {"int given to a method without argument", {{"objects", {button("B", {{"target", "X"}, {"component", "Probe"}, {"method", "Ping"}, {"int", 1}})}}}, "takes no argument"},
      {"string given to an int method", {{"objects", {button("B", {{"target", "X"}, {"component", "Probe"}, {"method", "SetNumber"}, {"string", "a"}})}}}, "takes an int"},
      {"unknown object key", {{"objects", {{{"name", "O"}, {"postion", {1, 2}}}}}}, "O: unknown key \"postion\""},
      {"object without a name", {{"objects", {{{"size", {1, 2}}}}}}, "needs a \"name\""},
      {"bad object path", {{"objects", {{{"name", "O"}, {"components", {{{"type", "Probe"}, {"other", "Nowhere/At/All"}}}}}}}}, "no object at path \"Nowhere/At/All\""},
      {"missing template", {{"objects", {{{"name", "O"}, {"template", "Prefabs/None"}}}}}, "O: template:"},
      {"no objects array", {{"object", json::array()}}, "unknown key \"object\""},
      // Numbers past what the value holds are refused rather than cut (found by fuzzing).
      {"sort order that is not an integer", {{"objects", {{{"name", "O"}, {"sort_order", 1e20}}}}}, "O: expected an integer"},
      {"sort order past int", {{"objects", {{{"name", "O"}, {"sort_order", 3000000000LL}}}}}, "O: integer 3000000000 out of range"},
      {"int argument past int", {{"objects", {button("B", {{"target", "X"}, {"component", "Probe"}, {"method", "SetNumber"}, {"int", 99999999999LL}})}}}, "B: Button.on_press: integer 99999999999 out of range"},
      // Values of the wrong JSON type are refused with the object's path, not thrown past the loader.
      {"template that is not a path", {{"objects", {{{"name", "O"}, {"template", {0, 0}}}}}}, "O: \"template\" must be a resource path"},
      {"binding target that is not a string", {{"objects", {button("B", {{"target", 5}, {"component", "Probe"}, {"method", "Ping"}})}}}, "B: Button.on_press: \"target\" must be a string"},
      {"binding method that is not a string", {{"objects", {button("B", {{"target", "X"}, {"component", "Probe"}, {"method", {1}}})}}}, "B: Button.on_press: \"method\" must be a string"},
      {"integer field past long long", {{"objects", {{{"name", "O"}, {"components", {{{"type", "Probe"}, {"number", 18446744073709551615ULL}}}}}}}}, "O: Probe.number: integer 18446744073709551615 out of range"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error = try_load(c.doc);
    // File and problem are looked for separately, so the wording between them may change.
    EXPECT_NE(error.find(dir.file("scenes/S.json")), std::string::npos) << error;
    EXPECT_NE(error.find(c.expect), std::string::npos) << "got: " << error;
  }
}

TEST_F(Documents, MalformedJsonAndMissingFileAreErrors) {
  // Written as raw text, since a JSON value could not be dumped in this broken form. It ends in
  // the middle of an object.
  dir.write("scenes/Broken.json", "{\"objects\": [ {\"name\": ");
  std::string error;
  EXPECT_FALSE(engine->load_scene_now("Broken", error));
  EXPECT_NE(error.find("Broken.json: malformed JSON"), std::string::npos) << error;
  EXPECT_FALSE(engine->load_scene_now("Absent", error));
  // The message must name Absent.json, so the text left from the first failure cannot satisfy this
  // check.
  EXPECT_NE(error.find("Absent.json: cannot open"), std::string::npos) << error;
}

TEST_F(Documents, FailedLoadLeavesNothingBehindAndRunsNoHooks) {
  write_scene("Good", {{"objects", {{{"name", "Keep"}, {"components", {{{"type", "Probe"}, {"label", "keep"}}}}}}}});
  load("Good");
  // Drops the entries of the good scene, so what follows can only come from the failed load.
  journal().lines.clear();
  // The sound object comes before the bad one, so the load fails when there may already be
  // something to undo.
  std::string error = try_load({{"objects", {{{"name", "Half"}, {"components", {{{"type", "Probe"}, {"label", "half"}}}}}, {{"name", "Bad"}, {"components", {{{"type", "Ghost"}}}}}}}});
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(engine->find("Half"), nullptr);
  EXPECT_NE(engine->find("Keep"), nullptr) << "a bad document leaves the current scene";
  // A step gives hooks that were only queued the chance to run, so one left over from the failed
  // load would show in the journal.
  engine->step();
  EXPECT_FALSE(journal().has("half.created"));
  EXPECT_FALSE(journal().has("half.start"));
}

}  // namespace
}  // namespace vantorel::scene::testing

namespace vantorel::scene::testing {
namespace {

TEST_F(Documents, SceneInPartsMergesRootsAndNamesThePartFileInErrors) {
  write_scene("Split", {{"objects", {{{"name", "Main"}}}}});
  // Written before 10-a.json, so the order expected below cannot come from the order of writing.
  dir.write("scenes/Split.d/20-b.json", json{{"objects", {{{"name", "B"}}}}}.dump());
  // A refers to Main, which is in another file, so references can only be resolved across the
  // merged document.
  dir.write("scenes/Split.d/10-a.json", json{{"objects", {{{"name", "A"}, {"components", {{{"type", "Probe"}, {"other", "Main"}}}}}}}}.dump());
  load("Split");
  auto roots = engine->roots();
  // The count must be right before the roots are indexed.
  ASSERT_EQ(roots.size(), 3u);
  EXPECT_EQ(roots[0]->name(), "Main");
  EXPECT_EQ(roots[1]->name(), "A") << "parts load in file-name order";
  EXPECT_EQ(roots[2]->name(), "B");
  EXPECT_EQ(engine->find("A")->get_component<Probe>()->other.get(), engine->find("Main")) << "a part can refer to the main document";
  // One more part, with a component that does not exist, spoils a scene that loaded before.
  dir.write("scenes/Split.d/30-bad.json", json{{"objects", {{{"name", "C"}, {"components", {{{"type", "Ghost"}}}}}}}}.dump());
  std::string error;
  EXPECT_FALSE(engine->load_scene_now("Split", error));
  // The part is named rather than Split.json, so the author of a split scene knows which file to
  // open.
  EXPECT_NE(error.find("30-bad.json: C: unknown component"), std::string::npos) << error;
}

}  // namespace
}  // namespace vantorel::scene::testing
