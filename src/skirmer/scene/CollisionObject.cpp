#include "skirmer/scene/CollisionObject.h"

#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TARNWICK_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TARNWICK_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TARNWICK_POISON(p, n) ((void)(p), (void)(n))
#define TARNWICK_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace Skirmer {
namespace Scene {

namespace {

// Slots of one size in chunks aligned to a cache line. The last freed slot
// is handed out first; chunks stay for the program's life, so the pool keeps
// the most objects a level ever held. Shared by the loader thread, which
// builds levels, and the main thread. A free slot is poisoned for the
// address sanitizer, so a use after delete is still caught.
class SlotPool {
public:
    explicit SlotPool(size_t size) : m_slot((size + LINE - 1) / LINE * LINE) {}

    size_t GetSlotSize() const { return m_slot; }

    void* Take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_free.empty()) Grow();
        void* slot = m_free.back();
        m_free.pop_back();
        TARNWICK_UNPOISON(slot, m_slot);
        return slot;
    }

    void Give(void* slot)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        TARNWICK_POISON(slot, m_slot);
        m_free.push_back(slot);
    }

private:
    static const size_t LINE = 64;
    static const size_t PER_CHUNK = 128;

    void Grow()
    {
        unsigned char* chunk =
            static_cast<unsigned char*>(::operator new(m_slot * PER_CHUNK, std::align_val_t(LINE)));
        TARNWICK_POISON(chunk, m_slot * PER_CHUNK);
        m_chunks.push_back(chunk);
        // Reversed, so that slots go out in address order.
        for (size_t i = PER_CHUNK; i-- > 0;) m_free.push_back(chunk + i * m_slot);
    }

    const size_t m_slot;
    std::mutex m_mutex;
    std::vector<void*> m_free;
    std::vector<unsigned char*> m_chunks;
};

// Never destroyed: a collision object deleted during static destruction must
// still find its pool.
SlotPool& Pool()
{
    static SlotPool* pool = new SlotPool(sizeof(CollisionObject));
    return *pool;
}

} // namespace

void* CollisionObject::operator new(size_t size)
{
    if (size > Pool().GetSlotSize()) return ::operator new(size);
    return Pool().Take();
}

void CollisionObject::operator delete(void* object, size_t size)
{
    if (!object) return;
    if (size > Pool().GetSlotSize()) {
        ::operator delete(object);
        return;
    }
    Pool().Give(object);
}

CollisionObject::CollisionObject(const Area& area) : CollisionObject(area.GetKind())
{
    if (m_hasAreas) {
        GetBoundingArea()->SetFrom(area);
        GetLocalBoundingArea()->SetFrom(area);
    }
    m_flags |= BLOCKING;
}

CollisionObject::CollisionObject(int kind)
{
    Area* world = Area::CreateIn(kind, m_worldStorage);
    Area* local = Area::CreateIn(kind, m_localStorage);
    m_hasAreas = world && local;
    if (!m_hasAreas) return;
    world->MakeEmpty();
    local->MakeEmpty();
}

CollisionObject::~CollisionObject()
{
    if (!m_hasAreas) return;
    GetBoundingArea()->~Area();
    GetLocalBoundingArea()->~Area();
}

void CollisionObject::SetBlocking(bool blocking)
{
    if (blocking) {
        m_flags |= BLOCKING;
    } else {
        m_flags &= ~static_cast<unsigned>(BLOCKING);
    }
}

void CollisionObject::FollowOwner(const Pellux::Scene::Vec2& position)
{
    if (!m_hasAreas) return;
    Area* world = GetBoundingArea();
    world->SetFrom(*GetLocalBoundingArea());
    world->Translate(position);
}

bool CollisionObject::Touch(CollisionObject* mover)
{
    if (m_callback) m_callback(mover, this);
    return IsBlocking();
}

} // namespace Scene
} // namespace Skirmer
