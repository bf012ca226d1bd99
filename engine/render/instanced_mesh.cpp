#include <algorithm>
#include <atomic>

#include "engine/render/render_components.h"

namespace engine {

void InstancedMeshRenderer::setInstances(std::vector<MeshInstance> instances) {
  static std::atomic<uint64_t> next{1};
  instances_ = std::move(instances);
  serial_ = next++;
  boundsMin_ = boundsMax_ = Vec3(0.0f);
  bool first = true;
  for (const MeshInstance& i : instances_) {
    // Every shape fits the unit cube around its centre, so half the scaled size bounds a copy.
    Vec3 half = 0.5f * size * i.scale;
    boundsMin_ = first ? i.position - half : glm::min(boundsMin_, i.position - half);
    boundsMax_ = first ? i.position + half : glm::max(boundsMax_, i.position + half);
    first = false;
  }
}

}  // namespace engine
