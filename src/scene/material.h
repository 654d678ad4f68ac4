#pragma once
// A material decides how an image view's picture meets what is behind it.
#include <memory>
#include <string>

#include "scene/renderer.h"

namespace vantorel::scene {

struct Material {
  std::string name;
  BlendMode blend = BlendMode::Alpha;
};

using MaterialPtr = std::shared_ptr<const Material>;

}  // namespace vantorel::scene
