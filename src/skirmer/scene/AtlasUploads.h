#pragma once
// Atlases decoded off the main thread and waiting for their textures'
// upload: loader threads add them as they finish, and the frames that show
// while loading (the logo's, the loading screen's) upload them one at a
// time, so the first frame that draws them finds them uploaded.
//
// Add may be called from any thread; the uploads run on the thread that
// holds the GL context.
#include <string>
#include <vector>

namespace Skirmer {
namespace Scene {

class AtlasUploads {
public:
    static void Add(const std::vector<std::string>& names);
    // The atlases waiting, oldest first.
    static std::vector<std::string> Waiting();
    // Uploads the textures of the oldest waiting atlas (every waiting one
    // when all is set); the number of atlases taken from the list. An atlas
    // that is not in the asset dictionary, or without a GL context, is taken
    // without upload.
    static int UploadNext(bool all);
    static void Forget();
};

} // namespace Scene
} // namespace Skirmer
