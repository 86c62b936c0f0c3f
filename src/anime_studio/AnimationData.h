#pragma once
// One animation file read into shared, read-only data: the header values, the
// tree of layers with their skeletons and key tracks, and the markers (frame
// ranges stored under the hash of their name). Every playing instance of the
// animation reads it; only the image-name replacements change it afterwards,
// for every instance at once.
#include <cstdint>
#include <map>
#include <vector>

#include "anime_studio/Keys.h"
#include "anime_studio/LayerData.h"
#include "zelk/base/IOStream.h"
#include "zelk/base/NarrowString.h"

namespace AnimeStudio {

class Loader;

class AnimationData {
public:
    AnimationData();

    // Reads the whole file at path (through the file system). A file that is
    // missing, ends early or holds impossible counts loads as nothing: the
    // data is left empty and the result is false.
    bool Load(const Zelk::NarrowString& path);
    // The same from the loader's input.
    bool Load(Loader& loader);
    // Back to no layers, no markers and zero header values.
    void Clear();

    // Layer image names "<base><suffix>.<ext>" become
    // "<base><replacement>.<ext>" when the base is longer than the suffix; a
    // layer whose new image cannot be found keeps its old name and image.
    void ReplaceImageSuffix(const Zelk::NarrowString& suffix, const Zelk::NarrowString& replacement);
    // Layer image names that begin with prefix get replacement in its place,
    // with the same rule for images that cannot be found.
    void ReplaceImagePrefix(const Zelk::NarrowString& prefix, const Zelk::NarrowString& replacement);

    // The marker of that name hash; null when there is none.
    const MarkerRange* FindMarker(uint32_t hash) const;

    std::vector<Zelk::SmartPtr<LayerData>> m_layers; // top-level layers, file order
    uint32_t m_frameCount = 0;
    int32_t m_fps = 0;
    int32_t m_canvasWidth = 0;
    int32_t m_canvasHeight = 0;
    float m_frameTime = 0.0f; // 1 / fps
    std::map<uint32_t, MarkerRange> m_markers;

private:
    bool Read(Loader& loader);
};

} // namespace AnimeStudio
