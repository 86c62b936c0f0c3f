#pragma once
// An image looked up by asset name through the atlas manager, with the batch
// key of its texture. Without the manager, or for an empty or missing name,
// the image is null and the key 0.
#include <cstdint>
#include <string>

#include "zelk/base/RefCounter.h"

namespace Zelk {
class Surface;
}

namespace Skirmer {
namespace Scene {

struct AtlasImage {
    explicit AtlasImage(const std::string& name);
    ~AtlasImage();

    Zelk::SmartPtr<Zelk::Surface> image;
    uint32_t batchKey = 0;
};

} // namespace Scene
} // namespace Skirmer
