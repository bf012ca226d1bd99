/*
 * Creates objects in a World, fits them with a mesh or camera, and returns references so the
 * caller can go on adjusting them.
 */
#include "engine/render/scene_parts.h"

namespace engine {

GameObject& part(World& w, const char* name, Transform* parent, Vec3 localPosition) {
  GameObject& g = w.createObject(name, parent);
  g.transform().setLocalPosition(localPosition);
  return g;
}

GameObject& part(GameObject& parent, const char* name, Vec3 localPosition) {
  return part(parent.world(), name, &parent.transform(), localPosition);
}

MeshRenderer& addMesh(GameObject& g, MeshShape shape, Vec3 size, Vec4 colour, const MeshLook& look) {
  auto& m = g.addComponent<MeshRenderer>();
  m.shape = shape;
  m.size = size;
  m.offset = look.offset;
  m.material.color = colour;
  m.material.mainTexture = look.texture;
  m.material.textureScale = look.textureScale;
  m.material.transparent = look.transparent;
  m.material.unlit = look.unlit;
  // Copies the pointer, not the material: while it is set, the colour and texture stored above are
  // not drawn.
  m.sharedMaterial = look.sharedMaterial;
  m.castShadow = look.castShadow;
  m.ground = look.ground;
  return m;
}

Camera& addMainCamera(World& w, Vec3 position, Quat rotation) {
  GameObject& g = w.createObject("MainCamera");
  // Camera::main() prefers a shown camera with this tag; the object's name plays no part in that.
  g.setTag("MainCamera");
  g.transform().setPosition(position);
  g.transform().setRotation(rotation);
  return g.addComponent<Camera>();
}

}  // namespace engine
