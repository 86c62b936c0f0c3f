/*
 * Keeps one process-wide list of atlas names behind a mutex, so that threads can add names while
 * another takes them off the front. Names leave the list under the lock, and the atlas lookup and
 * texture upload follow after it is released. A name is therefore gone from the list before its
 * upload starts.
 */
#include "skirmer/scene/AtlasUploads.h"

#include <cstddef>
#include <mutex>

#include "zelk/base/AssetDict.h"
#include "zelk/graphics/atlas/Atlas.h"
#include "zelk/graphics/batcher/OpenGLBatcher.h"

namespace Skirmer {
namespace Scene {

namespace {

struct Queue {
    std::mutex lock;
    std::vector<std::string> names;
};

Queue& List()
{
    static Queue queue;
    return queue;
}

} // namespace

void AtlasUploads::Add(const std::vector<std::string>& names)
{
    Queue& list = List();
    std::lock_guard<std::mutex> hold(list.lock);
    list.names.insert(list.names.end(), names.begin(), names.end());
}

std::vector<std::string> AtlasUploads::Waiting()
{
    Queue& list = List();
    std::lock_guard<std::mutex> hold(list.lock);
    return list.names;
}

int AtlasUploads::UploadNext(bool all)
{
    std::vector<std::string> names;
    {
        Queue& list = List();
        std::lock_guard<std::mutex> hold(list.lock);
        // The lock ends with this block, so a slow upload does not hold up a thread calling Add.
        // With 3 names waiting, all unset takes 1 and leaves 2.
        if (list.names.empty()) return 0;
        const size_t count = all ? list.names.size() : 1;
        names.assign(list.names.begin(), list.names.begin() + static_cast<std::ptrdiff_t>(count));
        list.names.erase(list.names.begin(), list.names.begin() + static_cast<std::ptrdiff_t>(count));
    }
    for (const std::string& name : names) {
        Zelk::SmartPtr<Zelk::Atlas> atlas = Zelk::g_assetDict ? Zelk::g_assetDict->GetAtlas(name) : nullptr;
        if (atlas) Zelk::OpenGLBatcher::UploadAhead(atlas->GetImage());
    }
    // Counts names taken, including those whose atlas was not found.
    return static_cast<int>(names.size());
}

void AtlasUploads::Forget()
{
    Queue& list = List();
    std::lock_guard<std::mutex> hold(list.lock);
    list.names.clear();
}

} // namespace Scene
} // namespace Skirmer
