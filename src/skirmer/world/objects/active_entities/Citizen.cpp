/*
 * Runs a townsperson's conversation by switching the collision object between two modes. While
 * waiting, it carries an owner and a callback, so contact from the player passes through OnContact
 * to StartTalk; talking makes it solid and clears both, and the null owner is what StartTalk and
 * IsTalking test. Update carries the talk area along with the citizen, ends the conversation once
 * the player no longer touches it, and while waiting lets quest or perk news choose the marker.
 * The two marker behaviours belong to the citizen and are lent to the current marker, so they must
 * be taken back before that marker or the citizen is destroyed.
 */
#include "skirmer/world/objects/active_entities/Citizen.h"

#include "pellux/scene/Sphere2.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/common/AtlasConstants.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/common/ImageConstants.h"
#include "skirmer/common/ProgressConstants.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/logic/QuestBooks.h"
#include "skirmer/scene/AnimObject.h"
#include "skirmer/scene/CollisionObject.h"
#include "skirmer/sfx/SoundConstants.h"
#include "skirmer/sfx/SoundManager.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk/base/RNG.h"
#include "zelk/base/Registry.h"

namespace Skirmer {
namespace World {

namespace {

// Multiplied by the game scale before use: at scale 2 and marker height h, the pop-up is built
// with h - 90 and h.
const float POP_DROP = 45.0f;
const float POP_TIME = 0.6f;
const float BOB_AMPLITUDE = 10.0f;
const float BOB_PERIOD = 2.0f;
const int MARKER_LAYER = 4;

// A borrowed list of sound ids: nothing is copied, so the arrays must outlive the table. A count
// of 0 goes with null ids and means the kind stays silent.
struct Lines {
    const char* const* ids;
    int count;
};

// Takes the address of one constant, so a single line and an array have the same shape and
// GetVoiceOverId can index both.
#define SINGLE(id) Lines{&SoundConstants::id, 1}
#define ARRAY(name) Lines{SoundConstants::ID_##name, SoundConstants::NUM_##name}
const Lines NONE = {nullptr, 0};

// By kind, then situation: intro, greeting, canceled, accomplished, failed.
const Lines VOICES[Citizen::KIND_COUNT][5] = {
    {SINGLE(ID_VO_CITIZEN_CAPTAIN), ARRAY(VO_CITIZEN_CAPTAIN_GREETING), ARRAY(VO_CITIZEN_CAPTAIN_CANCELED), NONE,
     NONE},
    {SINGLE(ID_VO_CITIZEN_HERBALIST), ARRAY(VO_CITIZEN_HERBALIST_GREETING), ARRAY(VO_CITIZEN_HERBALIST_CANCELED),
     ARRAY(VO_CITIZEN_HERBALIST_ACCOMPLISHED), ARRAY(VO_CITIZEN_HERBALIST_FAILED)},
    {SINGLE(ID_VO_CITIZEN_SMITH), ARRAY(VO_CITIZEN_SMITH_GREETING), ARRAY(VO_CITIZEN_SMITH_CANCELED),
     ARRAY(VO_CITIZEN_SMITH_ACCOMPLISHED), ARRAY(VO_CITIZEN_SMITH_FAILED)},
    {ARRAY(VO_CITIZEN_TROLL_GREETING), ARRAY(VO_CITIZEN_TROLL_GREETING), NONE, NONE, NONE},
    {SINGLE(ID_VO_CITIZEN_TRAINER), ARRAY(VO_CITIZEN_TRAINER_GREETING), ARRAY(VO_CITIZEN_TRAINER_CANCELED),
     ARRAY(VO_CITIZEN_TRAINER_ACCOMPLISHED), NONE},
    {ARRAY(VO_CITIZEN_OLDHAG_INTRO), ARRAY(VO_CITIZEN_OLDHAG_GREETING), NONE, ARRAY(VO_CITIZEN_OLDHAG_ACCEPTED),
     NONE},
};
#undef SINGLE
#undef ARRAY

// Creates an area of the same kind first, because SetFrom only fills in an existing one. The
// caller owns the copy.
Pellux::Scene::BoundingArea2* CopyArea(const Pellux::Scene::BoundingArea2& area)
{
    Pellux::Scene::BoundingArea2* copy = Pellux::Scene::BoundingArea2::Create(area.GetKind());
    if (copy) copy->SetFrom(area);
    return copy;
}

// Changes just the one flag bit, so the visual's other flags survive. A null marker or one without
// a visual is left alone.
void SetHidden(Marker* marker, bool hidden)
{
    Scene::RenderObject* visual = marker ? marker->GetRenderObject() : nullptr;
    if (!visual) return;
    if (hidden) {
        visual->m_flags |= Scene::RenderObject::HIDDEN;
    } else {
        visual->m_flags &= ~static_cast<uint32_t>(Scene::RenderObject::HIDDEN);
    }
}

} // namespace

const char* const Citizen::NAME_CAPTAIN = "Captain";
const char* const Citizen::NAME_HERBALIST = "Herbalist";
const char* const Citizen::NAME_SMITH = "Smith";
const char* const Citizen::NAME_TROLL = "Troll";
const char* const Citizen::NAME_TRAINER = "Trainer";
const char* const Citizen::NAME_OLDHAG = "OldHag";
// Smaller than the talk scale on purpose: with a body radius of 20 the talk starts at 44 but lasts
// out to 50, so a player at the edge does not start and stop it over and over.
const float Citizen::INTERACTION_SCALE = 2.2f;
const float Citizen::TALK_SCALE = 2.5f;

// For a factor of 2.2 a box receives about 0.4545 and another shape receives 2.2, so callers can
// pass the same growth for both.
void GrowArea(Pellux::Scene::BoundingArea2& area, float factor)
{
    if (area.GetKind() == Pellux::Scene::BoundingArea2::KIND_OBB) {
        area.Scale(1.0f / factor);
    } else {
        area.Scale(factor);
    }
}

// Runs as the owning marker goes. The marker's behaviour set must still exist here, because
// OnMarkerGone takes the citizen's behaviours out of it. After Forget this does nothing.
CitizenMarkerObserver::~CitizenMarkerObserver()
{
    if (m_citizen) m_citizen->OnMarkerGone(m_marker);
}

void CitizenMarkerObserver::OnMarkerTouched(const Entity::Vec2&)
{
    if (m_citizen) m_citizen->NotifyVisited();
}

// The names stand in enum order. Kind is unsigned, so a negative value turns into a huge one and
// gives the empty string as well.
const char* Citizen::GetKindName(Kind kind)
{
    static const char* const names[KIND_COUNT] = {NAME_CAPTAIN, NAME_HERBALIST, NAME_SMITH,
                                                   NAME_TROLL,   NAME_TRAINER,   NAME_OLDHAG};
    return kind < KIND_COUNT ? names[kind] : "";
}

std::string Citizen::GetVoiceOverId(int kind, int situation)
{
    // Both indices are checked before the table is read, since they arrive as plain ints.
    if (kind < 0 || kind >= KIND_COUNT || situation < 0 || situation > VOICE_FAILED) return std::string();
    const Lines& lines = VOICES[kind][situation];
    if (lines.count <= 0) return std::string();
    if (lines.count == 1) return lines.ids[0];
    // Seeded by the whole second: requests within one second agree (under a
    // run seed every request draws from that seed).
    Zelk::RNG rng;
    // The unsigned count keeps the remainder between 0 and count - 1: a draw of 7 over 3 lines
    // picks index 1.
    return lines.ids[rng.GetInt() % static_cast<uint32_t>(lines.count)];
}

Citizen::Citizen(Kind kind, const Vec2& position, float radius, const char* const files[4], const char* atlas)
    : BoidsHumanoid(position, files, atlas, 0, radius, GetKindName(kind), nullptr), m_kind(kind), m_markerKind(kind)
{
    Scene::CollisionObject* collision = GetCollisionObject();
    // Must be copied before SetWaiting overwrites the local area; SetSolid later restores the
    // body's size from this copy.
    m_bodyArea = CopyArea(*collision->GetLocalBoundingArea());
    m_interactionArea = CopyArea(*m_bodyArea);
    // Taken from the placed area rather than the local one, so it holds a world position and
    // Update has to move it by hand.
    m_talkArea = CopyArea(*collision->GetBoundingArea());
    GrowArea(*m_interactionArea, INTERACTION_SCALE);
    GrowArea(*m_talkArea, TALK_SCALE);
    SetWaiting();
    SetCollideWithStatic(false);
    SetCollideWithMovers(false);

    // The cloud exists from the start but stays hidden until StartTalk reveals it.
    InteractiveMarker* cloud = NewMarker(ImageConstants::GAME_MARKER_CITIZEN_PATH);
    AttachMarker(cloud);
    SetHidden(cloud, true);

    const float scale = ApplicationSettings::s_gameScale;
    const float h = cloud->GetHeight();
    // Both behaviours are made once and reused for each conversation. Markers merely borrow them,
    // which is why they are removed with false.
    m_popUp = new MarkerBehaviors::PopUp(h - POP_DROP * scale, h, POP_TIME, 0);
    m_bobbing = new MarkerBehaviors::Buoyant(BOB_AMPLITUDE * scale, BOB_PERIOD);

    if (AtlasManager* atlases = AtlasManager::Instance()) {
        m_padButton = atlases->GetSurface(ImageConstants::GAME_VPAD_CITIZEN_PAD_BTN);
        m_padBackground = atlases->GetSurface(ImageConstants::GAME_VPAD_CITIZEN_PAD_BG);
    }
}

Citizen::~Citizen()
{
    // A marker that outlives the citizen in the world map gives the
    // behaviours back, takes no taps and is removed.
    if (m_observer) m_observer->Forget();
    // The base may still hold a pointer to a marker that has been deleted, so the flag is tested
    // before the marker is touched.
    if (!m_markerGone && GetMarker()) {
        InteractiveMarker* marker = GetCitizenMarker();
        marker->GetBehavior().Remove("PopUp", false);
        marker->GetBehavior().Remove("Idle", false);
        marker->SetTouchEnabled(false);
        DetachMarker();
    }
    // Deleted after the marker has given them back; the other way round it would be left holding
    // freed behaviours.
    delete m_popUp;
    delete m_bobbing;
    delete m_bodyArea;
    delete m_interactionArea;
    delete m_talkArea;
}

// Goes through the flag because the stored pointer is not cleared when the marker is deleted. The
// cast relies on the markers attached here coming from NewMarker.
InteractiveMarker* Citizen::GetCitizenMarker() const
{
    return m_markerGone ? nullptr : static_cast<InteractiveMarker*>(GetMarker());
}

// Called from the observer's destructor, so m_observer is cleared here and the citizen's
// destructor will not call Forget on it. Nothing resets m_markerGone: from then on the two Show
// methods return at once and no new marker is made.
void Citizen::OnMarkerGone(InteractiveMarker* marker)
{
    marker->GetBehavior().Remove("PopUp", false);
    marker->GetBehavior().Remove("Idle", false);
    if (marker == GetMarker()) m_markerGone = true;
    m_observer = nullptr;
}

InteractiveMarker* Citizen::NewMarker(const char* image)
{
    InteractiveMarker* marker =
        new InteractiveMarker(image, Vec2(0, 0), MARKER_LAYER, true, AtlasConstants::GAME_CHARACTER_CITIZEN_PATH);
    // The old observer is silenced before it is replaced. Otherwise the old marker's deletion
    // would reach OnMarkerGone and clear the pointer to the new observer.
    if (m_observer) m_observer->Forget();
    m_observer = new CitizenMarkerObserver(this, marker);
    marker->SetObserver(m_observer, false);
    return marker;
}

// Overwrites the collision object's own local area in place, then has it follow the owner so that
// the new size applies at the current position straight away.
void Citizen::UseArea(const Pellux::Scene::BoundingArea2& area)
{
    Scene::CollisionObject* collision = GetCollisionObject();
    collision->GetLocalBoundingArea()->SetFrom(area);
    collision->FollowOwner(m_position);
}

// Non-blocking, so the player can step inside the enlarged area. Setting the owner also marks the
// citizen as ready to talk.
void Citizen::SetWaiting()
{
    Scene::CollisionObject* collision = GetCollisionObject();
    UseArea(*m_interactionArea);
    collision->SetBlocking(false);
    collision->m_owner = this;
    collision->m_callback = &Citizen::OnContact;
}

// Serves both a running conversation and a disabled citizen; clearing the owner stops OnContact
// from starting another talk.
void Citizen::SetSolid()
{
    Scene::CollisionObject* collision = GetCollisionObject();
    UseArea(*m_bodyArea);
    collision->SetBlocking(true);
    collision->m_owner = nullptr;
    collision->m_callback = nullptr;
}

// A null owner alone would also describe a disabled citizen, so the enabled flag has to tell the
// two apart.
bool Citizen::IsTalking() const
{
    return m_interactionEnabled && const_cast<Citizen*>(this)->GetCollisionObject()->m_owner == nullptr;
}

// Contacts from movers other than the player are ignored. The cast holds because SetWaiting sets
// this callback together with the citizen as owner.
void Citizen::OnContact(Scene::CollisionObject* mover, Scene::CollisionObject* own)
{
    WorldMap* world = WorldMap::Instance();
    if (!mover || !own || !mover->m_owner || !own->m_owner || !world) return;
    if (mover->m_owner != world->GetPlayer()) return;
    static_cast<Citizen*>(own->m_owner)->StartTalk();
}

void Citizen::HideMarker()
{
    InteractiveMarker* marker = GetCitizenMarker();
    if (!marker) return;
    SetHidden(marker, true);
    marker->GetBehavior().Remove("PopUp", false);
    marker->GetBehavior().Remove("Idle", false);
    marker->SetTouchEnabled(false);
}

void Citizen::StartTalk()
{
    // Already talking or disabled, so repeated contacts do not restart the animation, voice or
    // event.
    if (!GetCollisionObject()->m_owner) return;
    SetSolid();
    PlayAnimation("talk", true);
    const float scale = ApplicationSettings::s_gameScale;
    // The behaviours still hold the state of the last conversation and are rewound before they are
    // lent out again.
    m_popUp->Restart(POP_TIME, 0);
    m_bobbing->Reset(BOB_AMPLITUDE * scale, BOB_PERIOD);
    // Must come before the marker is fetched below, because it replaces the current marker.
    if (m_exclamationShown) ShowCloudMarker();
    if (InteractiveMarker* marker = GetCitizenMarker()) {
        // Set to the pop-up's starting height before the marker is revealed, so it does not show
        // for a moment at its old one.
        marker->SetHeight(m_popUp->m_height);
        marker->GetBehavior().Add(m_popUp, "PopUp");
        marker->GetBehavior().Add(m_bobbing, "Idle");
        SetHidden(marker, false);
        marker->SetTouchEnabled(true);
    }
    PlayVoice(VOICE_INTRO);
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::CITIZEN_TALKS, static_cast<float>(m_kind), GetKindName(m_kind));
}

// The area grows back to the interaction size and the behaviours are returned, which leaves the
// citizen ready for the next contact.
void Citizen::EndTalk()
{
    SetWaiting();
    HideMarker();
    if (m_exclamationShown) ShowExclamationMarker();
    PlayAnimation(GetDefaultAnimationId(), true);
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::CITIZEN_STOPS, static_cast<float>(m_kind), GetKindName(m_kind));
}

void Citizen::NotifyVisited()
{
    if (!m_interactionEnabled) return;
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::CITIZEN_VISITED, static_cast<float>(m_kind),
                                       GetKindName(m_kind));
}

void Citizen::ShowExclamationMarker()
{
    if (m_markerGone) return;
    // The bobbing is shared, so the old marker must let go of it before the new one takes it.
    if (Marker* old = GetCitizenMarker()) {
        old->GetBehavior().Remove("Idle", false);
        old->GetBehavior().Remove("PopUp", false);
    }
    InteractiveMarker* marker = NewMarker(ImageConstants::GAME_MARKER_CITIZEN_WARNING_PATH);
    marker->GetBehavior().Add(m_bobbing, "Idle");
    AttachMarker(marker);
    m_exclamationShown = true;
}

void Citizen::ShowCloudMarker()
{
    if (m_markerGone) return;
    if (Marker* old = GetCitizenMarker()) {
        old->GetBehavior().Remove("Idle", false);
        old->GetBehavior().Remove("PopUp", false);
    }
    AttachMarker(NewMarker(ImageConstants::GAME_MARKER_CITIZEN_PATH));
    m_exclamationShown = false;
}

// Swaps the marker only when the news and the shown mark disagree, so it can run on each update
// without building new markers. For the trainer, 5 unlocked perks against 3 viewed shows the mark;
// once 5 are viewed the cloud returns.
void Citizen::ApplyMarkerRule()
{
    bool condition;
    switch (m_markerKind) {
    case KIND_CAPTAIN:
        condition = Logic::QuestWaiting();
        break;
    case KIND_TRAINER: {
        // Stays 0 without a registry, so one unlocked perk is then enough for news.
        int32_t viewed = 0;
        if (Zelk::g_registry) Zelk::g_registry->GetInt(ProgressConstants::BRANCH_PERKS_VIEWED, &viewed);
        condition = Logic::UnlockedPerks() > viewed;
        break;
    }
    case KIND_OLDHAG:
        if (!m_interactionEnabled) return;
        condition = Logic::CollectibleQuestReady();
        break;
    default:
        return;
    }
    if (m_exclamationShown && !condition) {
        ShowCloudMarker();
    } else if (!m_exclamationShown && condition) {
        ShowExclamationMarker();
    }
}

void Citizen::Update(float dt)
{
    const Vec2 before = m_position;
    BoidsHumanoid::Update(dt);
    // Moves by the distance the base update really covered, so the area keeps its place around the
    // citizen.
    m_talkArea->Translate(m_position - before);

    if (IsTalking()) {
        Player* player = WorldMap::CurrentPlayer();
        bool touching = false;
        if (player) {
            Scene::CollisionObject* body = player->GetCollisionObject();
            const Pellux::Scene::BoundingArea2* area = body ? body->GetBoundingArea() : nullptr;
            // A player without a bounding area is tested by position alone.
            touching = area ? m_talkArea->Intersects(*area) : m_talkArea->Contains(player->m_position);
        }
        // A missing player counts as not touching, so the talk ends then too.
        if (!touching) EndTalk();
    }
    // Not an else branch: after EndTalk the owner is set again, and waiting news shows in the same
    // update.
    if (GetCollisionObject()->m_owner) ApplyMarkerRule();
}

void Citizen::PlayVoice(int situation)
{
    Sfx::SoundManager::PlayNow(GetVoiceOverId(static_cast<int>(m_kind), situation), true);
}

void Citizen::PlayGreetingVoice()
{
    // Starts a new question. PlayCanceledVoice speaks only if no outcome has come in since this
    // greeting.
    m_answered = false;
    PlayVoice(VOICE_GREETING);
}

void Citizen::PlayCanceledVoice()
{
    if (!m_answered) PlayVoice(VOICE_CANCELED);
}

void Citizen::PlayOutcomeVoice(int result)
{
    // Set for results that have no line as well, so a result of 1 is silent yet still suppresses
    // the canceled voice.
    m_answered = true;
    if (result == 0) {
        PlayVoice(VOICE_ACCOMPLISHED);
    } else if (result == 2) {
        PlayVoice(VOICE_FAILED);
    }
}

void Citizen::SetInteractionEnabled(bool enabled)
{
    if (enabled) {
        SetWaiting();
    } else {
        SetSolid();
        // Hides the marker only on the change from enabled to disabled, which is why the flag is
        // updated last.
        if (m_interactionEnabled) HideMarker();
    }
    m_interactionEnabled = enabled;
}

} // namespace World
} // namespace Skirmer
