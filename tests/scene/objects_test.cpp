// Look-ups, destroying, weak handles, re-parenting and copies.
#include "engine_fixture.h"
#include "scene/widgets.h"

namespace vantorel::scene::testing {
namespace {

// The tree is Root with children A and B, Hidden under A, and Deep under Hidden. Hidden is
// switched off, while Deep is active itself but has an inactive parent.
class Objects : public EngineTest {
 protected:
  Object *root = nullptr, *a = nullptr, *b = nullptr, *hidden = nullptr, *deep = nullptr;
  void SetUp() override {
    // Must come first: it creates the engine that the objects are made in.
    EngineTest::SetUp();
    root = engine->create_object("Root");
    a = engine->create_object("A", root);
    b = engine->create_object("B", root);
    b->set_tag("TagB");
    hidden = engine->create_object("Hidden", a);
    hidden->set_active(false);
    deep = engine->create_object("Deep", hidden);
    deep->set_tag("TagDeep");
  }
};

TEST_F(Objects, NameLookupSeesOnlyActiveObjects) {
  EXPECT_EQ(engine->find("A"), a);
  EXPECT_EQ(engine->find("B"), b);
  EXPECT_EQ(engine->find("Hidden"), nullptr);
  EXPECT_EQ(engine->find("Deep"), nullptr) << "a child of an inactive object is not active in the hierarchy";
  EXPECT_EQ(engine->find_with_tag("TagB"), b);
  EXPECT_EQ(engine->find_with_tag("TagDeep"), nullptr);
  // Switching on Hidden is enough for Deep to be found, as Deep's own flag was never cleared.
  hidden->set_active(true);
  EXPECT_EQ(engine->find("Deep"), deep);
  EXPECT_EQ(engine->find_with_tag("TagDeep"), deep);
}

TEST_F(Objects, ChildPathIncludesInactiveChildren) {
  // A path searched from an object starts at its children, while the engine's find_path starts
  // with the name of a root.
  EXPECT_EQ(root->find("A/Hidden/Deep"), deep);
  EXPECT_EQ(a->find("Hidden"), hidden);
  EXPECT_EQ(engine->find_path("Root/A/Hidden/Deep"), deep);
  EXPECT_EQ(root->find("A/Missing"), nullptr);
  EXPECT_EQ(deep->path(), "Root/A/Hidden/Deep");
}

TEST_F(Objects, DestroyedObjectLeavesEveryLookupAtOnce) {
  ObjectRef ra(a), rdeep(deep);
  // No step runs before the checks, so they hold within the same frame. With A gone, B moves from
  // index 1 to 0.
  engine->destroy(a);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rdeep) << "children go with their parent";
  EXPECT_EQ(engine->find("A"), nullptr);
  EXPECT_EQ(root->find("A"), nullptr);
  EXPECT_EQ(engine->find_path("Root/A/Hidden"), nullptr);
  EXPECT_EQ(root->child_count(), 1);
  EXPECT_EQ(b->sibling_index(), 0);
  engine->step();
  EXPECT_FALSE(ra);
}

TEST_F(Objects, ComponentHandleIsNullAfterDestroy) {
  auto* p = b->add_component<Probe>();
  ComponentRef<Probe> ref(p);
  EXPECT_EQ(ref.get(), p);
  engine->destroy(b);
  EXPECT_FALSE(ref);
  engine->step();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(journal().has("probe.destroyed"));
}

TEST_F(Objects, SiblingIndexIsDrawingOrder) {
  Object* c = engine->create_object("C", root);
  // C is added last, at index 2; moving it to 0 gives C, A, B. Index 99 then ends up as 2 and
  // gives A, B, C.
  c->set_sibling_index(0);
  ASSERT_EQ(root->child(0), c);
  EXPECT_EQ(a->sibling_index(), 1);
  c->set_sibling_index(99);
  EXPECT_EQ(root->child(2), c) << "an index past the end moves it last";
}

TEST_F(Objects, ReparentKeepingOrNotKeepingWorldPosition) {
  root->set_local_position({100, 50, 0});
  Object* other = engine->create_object("Other");
  other->set_local_position({-200, 0, 0});
  other->set_scale({2, 2, 1});
  b->set_local_position({10, 10, 3});
  // Mapping the local origin gives the object's place in the world: (100, 50) plus (10, 10) is
  // (110, 60). Under Other, at (-200, 0) with scale 2, the same place needs local (155, 30) and a
  // scale of 1/2.
  Vec2 before = b->world_transform().apply({0, 0});
  b->set_parent(other, true);
  Vec2 after = b->world_transform().apply({0, 0});
  EXPECT_NEAR(after.x, before.x, 1e-3);
  EXPECT_NEAR(after.y, before.y, 1e-3);
  EXPECT_NEAR(b->scale().x, 0.5f, 1e-4);
  EXPECT_EQ(b->local_position().z, 3) << "depth stays";

  a->set_local_position({7, 8, 0});
  // Without keeping the world position the local numbers stay (7, 8), so the object moves on
  // screen along with its new parent's transform.
  a->set_parent(other, false);
  EXPECT_EQ(a->local_position().x, 7);
  EXPECT_EQ(a->parent(), other);
  EXPECT_EQ(root->find("A"), nullptr);
  a->set_parent(nullptr, false);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(engine->find("A"), a) << "a root of the scene is still found";
}

TEST_F(Objects, AnchoredPositionIsMeasuredFromTheAnchor) {
  root->set_size({400, 200});
  a->set_anchor({0, 1});  // top-left of the parent
  a->set_anchored_position({10, -20});
  // Local positions count from the parent's centre. In a 400 by 200 parent the top-left anchor
  // lies at (-200, 100), and adding (10, -20) gives (-190, 80).
  EXPECT_EQ(a->local_position().x, -190);
  EXPECT_EQ(a->local_position().y, 80);
  EXPECT_EQ(a->anchored_position(), (Vec2{10, -20}));
}

TEST_F(Objects, CopyCarriesChildrenAndComponents) {
  // Placed on an inactive child, so the copy must reach components below the top object and under
  // a switched-off one.
  auto* p = hidden->add_component<Probe>();
  p->label = "copied";
  p->number = 42;
  auto* img = a->add_component<ImageView>();
  img->color = {1, 2, 3, 4};
  // Cleared so that "copied.created" can come only from the copy. It also shows that the label is
  // copied before on_created runs, or the line would begin with the default "probe".
  journal().lines.clear();
  Object* copy = engine->copy_object(*a, b);
  EXPECT_EQ(copy->name(), "A");
  EXPECT_EQ(copy->parent(), b);
  Object* ch = copy->find("Hidden");
  ASSERT_NE(ch, nullptr);
  EXPECT_FALSE(ch->active_self());
  ASSERT_NE(copy->find("Hidden/Deep"), nullptr);
  EXPECT_EQ(copy->find("Hidden/Deep")->tag(), "TagDeep");
  auto* pc = ch->get_component<Probe>();
  ASSERT_NE(pc, nullptr);
  EXPECT_NE(pc, p);
  EXPECT_EQ(pc->number, 42);
  // The copied component must belong to the copied child, not still point at the original's
  // object.
  EXPECT_EQ(&pc->object(), ch);
  EXPECT_TRUE(journal().has("copied.created"));
  ASSERT_NE(copy->get_component<ImageView>(), nullptr);
  EXPECT_EQ(copy->get_component<ImageView>()->color, (Color{1, 2, 3, 4}));
}

}  // namespace
}  // namespace vantorel::scene::testing
