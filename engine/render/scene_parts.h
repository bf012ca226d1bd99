#pragma once
// The one way scene builders make what a scene is built of: parts (objects placed under a parent),
// the procedural meshes on them, and the main camera.
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/render/render_components.h"

namespace engine {

// An object named `name` under `parent` (at the top of the scene when null), at a local position.
GameObject& part(World& w, const char* name, Transform* parent = nullptr, Vec3 localPosition = Vec3(0.0f));
// The same under another object.
GameObject& part(GameObject& parent, const char* name, Vec3 localPosition = Vec3(0.0f));

// How a mesh looks beyond its shape, size and colour; each default is the MeshRenderer's own.
struct MeshLook {
  Vec3 offset{0.0f};
  const char* texture = "";  // a procedural picture's name; "" for the plain colour
  Vec2 textureScale{1.0f};
  bool castShadow = true;
  bool transparent = false;
  bool ground = false;  // a flat piece of the ground (see MeshRenderer::ground)
  bool unlit = false;
  std::shared_ptr<Material> sharedMaterial;  // drawn instead of the mesh's own material when set
};

MeshRenderer& addMesh(GameObject& g, MeshShape shape, Vec3 size, Vec4 colour, const MeshLook& look = {});

// The scene's main camera (Camera::main() finds it by its tag): an object named and tagged
// "MainCamera" at a pose.
Camera& addMainCamera(World& w, Vec3 position = Vec3(0.0f), Quat rotation = Quat(1.0f, 0.0f, 0.0f, 0.0f));

}  // namespace engine
