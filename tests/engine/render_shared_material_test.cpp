// Materials shared between renderers: one change reaches every renderer and screen picture that
// wears it, with its texture region; and moving a control to the end of its siblings (drawn on
// top).
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/core/world.h"
#include "engine/render/draw_list.h"
#include "engine/render/pictures.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_draw.h"

using namespace engine;

TEST(SharedMaterial, EveryRendererWearingItDrawsItsCurrentState) {
  World world;
  GameObject& cam = world.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 5, -10});
  cam.addComponent<Camera>();
  auto kit = std::make_shared<Material>();
  kit->mainTexture = "stripes";
  kit->textureScale = {1.0f, 0.5f};
  kit->textureOffset = {0.0f, 0.5f};
  for (int i = 0; i < 2; ++i) {
    GameObject& g = world.createObject("unit");
    g.transform().setPosition({2.0f * i, 0.5f, 0});
    auto& m = g.addComponent<MeshRenderer>();
    m.material.mainTexture = "checker";  // its own material is not drawn while it wears the kit
    m.sharedMaterial = kit;
  }
  GameObject& plain = world.createObject("own");
  plain.transform().setPosition({-2, 0.5f, 0});
  plain.addComponent<MeshRenderer>().material.mainTexture = "checker";
  world.flushAwake();

  DrawListBuilder builder;
  builder.build(world, 1280, 720, 0.0f);
  ASSERT_EQ(builder.list().opaque.size(), 3u);
  int wearing = 0;
  for (const MeshDraw& d : builder.list().opaque) {
    if (d.texture == pictureId("checker")) {
      EXPECT_EQ(d.uvOffset, Vec2(0.0f));
      continue;
    }
    ++wearing;
    EXPECT_EQ(d.texture, pictureId("stripes"));
    EXPECT_EQ(d.uvScale, Vec2(1.0f, 0.5f));
    EXPECT_EQ(d.uvOffset, Vec2(0.0f, 0.5f));
  }
  EXPECT_EQ(wearing, 2);

  // One change dresses both; a see-through kit moves both to the transparent list.
  kit->mainTexture = "grass";
  kit->color.a = 0.5f;
  builder.build(world, 1280, 720, 0.0f);
  ASSERT_EQ(builder.list().transparent.size(), 2u);
  for (const MeshDraw& d : builder.list().transparent) EXPECT_EQ(d.texture, pictureId("grass"));
  ASSERT_EQ(builder.list().opaque.size(), 1u);
  EXPECT_EQ(builder.list().opaque[0].texture, pictureId("checker"));
}

TEST(SharedMaterial, AScreenPictureShowsTheMaterialsRegionTintedByBoth) {
  World world;
  GameObject& c = world.createObject("canvas");
  c.addComponent<Canvas>();
  GameObject& g = world.createObject("shirt", &c.transform());
  auto& rt = g.addComponent<RectTransform>();
  rt.setAnchor({0, 0});
  rt.pivot = {0, 0};
  rt.sizeDelta = {100, 50};
  auto& img = g.addComponent<UiImage>();
  img.picture = "round";  // replaced by the material's texture
  img.color = {1, 1, 1, 0.5f};
  auto kit = std::make_shared<Material>();
  kit->mainTexture = "panel";  // nine-sliced on its own; a material region is drawn stretched
  kit->color = {1, 0, 0, 1};
  kit->textureScale = {0.5f, 0.5f};
  kit->textureOffset = {0.25f, 0.5f};
  img.sharedMaterial = kit;
  world.flushAwake();

  UiDrawList ui;
  ui.build(world, 800, 600);
  ASSERT_EQ(ui.batches().size(), 1u);
  EXPECT_EQ(ui.batches()[0].texture, pictureId("panel"));
  ASSERT_EQ(ui.vertices().size(), 6u);
  // Bottom-left corner shows the region's bottom (v grows down the picture), top-right its top.
  EXPECT_EQ(ui.vertices()[0].uv, Vec2(0.25f, 1.0f));
  EXPECT_EQ(ui.vertices()[2].uv, Vec2(0.75f, 0.5f));
  EXPECT_EQ(ui.vertices()[0].color, Vec4(1, 0, 0, 0.5f));
}

TEST(Transform, SetAsLastSiblingMovesOnlyThatChildToTheEnd) {
  World world;
  GameObject& parent = world.createObject("row");
  GameObject& a = world.createObject("a", &parent.transform());
  GameObject& b = world.createObject("b", &parent.transform());
  GameObject& c = world.createObject("c", &parent.transform());
  a.transform().setAsLastSibling();
  const auto& kids = parent.transform().children();
  ASSERT_EQ(kids.size(), 3u);
  EXPECT_EQ(kids[0], &b.transform());
  EXPECT_EQ(kids[1], &c.transform());
  EXPECT_EQ(kids[2], &a.transform());
  a.transform().setAsLastSibling();  // already last: nothing moves
  EXPECT_EQ(kids[2], &a.transform());
  parent.transform().setAsLastSibling();  // no parent: nothing to do
}
