// The world map's frame: update passes, culling, drawing, pause and resume.
#include "skirmer/scene/AnimObject.h"
#include "skirmer/scene/RenderObject.h"
#include "skirmer/scene/RenderQueue.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/ActiveEntity.h"

namespace Skirmer {
namespace World {

namespace {
// Visible when the box overlaps the view; touching its edge is not enough.
void Cull(Scene::RenderObject* object, const Pellux::Scene::AABB2& view)
{
    Pellux::Scene::AABB2* b = object->GetBoundingArea();
    bool visible = b && view.m_min.x < b->m_max.x && view.m_min.y < b->m_max.y && view.m_max.x > b->m_min.x &&
                   view.m_max.y > b->m_min.y;
    if (visible) {
        object->m_flags |= Scene::RenderObject::IN_VIEW;
        object->m_flags &= ~static_cast<uint32_t>(Scene::RenderObject::CULLED);
    } else {
        object->m_flags |= Scene::RenderObject::CULLED;
    }
}
} // namespace

void WorldMap::Update(float dt)
{
    for (Scene::AnimObject* object : m_animObjects) object->Update(dt);

    // The next node is taken before the current object runs, so an object
    // may end or add others during its update.
    for (std::list<UpdateObject*>::iterator it = m_updateObjects.begin(); it != m_updateObjects.end();) {
        std::list<UpdateObject*>::iterator next = it;
        ++next;
        UpdateObject* object = *it;
        if (!object->IsEnabled()) {
            m_updateObjects.erase(it);
            delete object;
        } else {
            object->Update(dt);
        }
        it = next;
    }

    ++m_passDepth;
    for (EntityList::iterator it = m_entities.begin(); it != m_entities.end();) {
        EntityList::iterator next = it;
        ++next;
        ActiveEntity* entity = *it;
        if (!entity) {
            // Removed earlier in this pass.
        } else if (entity->IsEnabled()) {
            entity->Update(dt);
        } else {
            RemoveFromCollision(entity->GetCollisionObject(), true);
            *it = nullptr;
            m_emptiedNodes = true;
            ForgetNames(entity);
            EmptyQueryResults();
            delete entity;
        }
        it = next;
    }
    --m_passDepth;
    if (m_passDepth == 0) DropRemovedEntities();

    if (m_dynamic) m_dynamic->Update(true);
    // Culled once the whole pass is over: an entity that a later one moves
    // (a push, a throw) is judged where it ends the frame.
    CullToCamera();
}

void WorldMap::DropRemovedEntities()
{
    // Most frames remove nothing; the list is walked only when one did.
    if (!m_emptiedNodes) return;
    m_entities.remove(nullptr);
    m_emptiedNodes = false;
}

void WorldMap::CullToCamera()
{
    const Pellux::Scene::AABB2& view = Scene::Renderer::s_camera.m_worldView;
    for (Scene::RenderObject* object : m_sceneObjects) Cull(object, view);
    for (Scene::AnimObject* object : m_animObjects) Cull(object, view);
    for (ActiveEntity* entity : m_entities)
        if (entity && entity->GetRenderObject()) Cull(entity->GetRenderObject(), view);
}

void WorldMap::Render()
{
    Scene::RenderQueue* queue = Scene::RenderQueue::Instance();
    if (!queue) return;
    for (Scene::RenderObject* object : m_sceneObjects) queue->Add(object);
    for (Scene::AnimObject* object : m_animObjects) queue->Add(object);
    for (ActiveEntity* entity : m_entities)
        if (entity && entity->GetRenderObject()) queue->Add(entity->GetRenderObject());
    for (Entity* entity : m_statics)
        if (entity->GetRenderObject()) queue->Add(entity->GetRenderObject());
}

void WorldMap::PauseAll()
{
    for (UpdateObject* object : m_updateObjects)
        if (object->IsEnabled()) object->OnPause();
    for (ActiveEntity* entity : m_entities)
        if (entity && entity->IsEnabled()) entity->OnPause();
}

void WorldMap::ResumeAll()
{
    for (UpdateObject* object : m_updateObjects)
        if (object->IsEnabled()) object->OnResume();
    for (ActiveEntity* entity : m_entities)
        if (entity && entity->IsEnabled()) entity->OnResume();
}

} // namespace World
} // namespace Skirmer
