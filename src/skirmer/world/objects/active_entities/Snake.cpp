/*
 * Moves a thin poly-line body about inside a rectangle in straight runs. Update spends the time
 * left of the run, then of the pause, and then calls ChooseRun, which sets both timers and the
 * next velocity. The body's last point is the head and moves with the snake; its first point is
 * the end of the tail. All snakes draw from one random generator, so their order of creation and
 * update decides which numbers each gets.
 */
#include "skirmer/world/objects/active_entities/Snake.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>

#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/scene/GfxPolyLine.h"

namespace Skirmer {
namespace World {

namespace {

std::mt19937& Generator()
{
    // Created on first use with the clock as seed; SeedRandom replaces that state to make a
    // sequence repeatable.
    static std::mt19937 generator(static_cast<unsigned>(std::time(nullptr)));
    return generator;
}

float R()
{
    // Uniform from 0 up to 1, so min + R() * (max - min) covers a range; 24 bits fill a float's
    // mantissa.
    return std::generate_canonical<float, 24>(Generator());
}

const float PI = 3.14159265f;

} // namespace

// The turn of 0.1 * PI to PI / 6 is 18 to 30 degrees; ChooseRun picks its side.
const Snake::RunRanges Snake::LIZARD_RUNS = {0.5f, 1.5f, 0.0f, 0.5f, 12.0f, 16.0f, 0.1f * PI, PI / 6, true};

void Snake::SeedRandom(unsigned seed)
{
    Generator().seed(seed);
}

Snake::Snake(const Pellux::Scene::AABB2& area) : ActiveEntity(area.GetCenter(), "Snake"), m_area(area)
{
    m_position.x = area.m_min.x + R() * (area.m_max.x - area.m_min.x);
    m_position.y = area.m_min.y + R() * (area.m_max.y - area.m_min.y);
    Build();
}

Snake::Snake(const Vec2& centre, const Vec2& halfSize) : ActiveEntity(centre, "Snake"), m_area(centre, halfSize)
{
    Build();
}

void Snake::Build()
{
    // A copy, so that the game scale is applied to this snake's speeds and not to the shared
    // table.
    m_runs = LIZARD_RUNS;
    m_runs.speedMin *= ApplicationSettings::s_gameScale;
    m_runs.speedMax *= ApplicationSettings::s_gameScale;
    m_body = new Scene::GfxPolyLine(Zelk::Color(79, 77, 84, 255), 2, false);
    m_body->SetPosition(m_position);
}

Snake::~Snake()
{
    delete m_body;
}

Scene::RenderObject* Snake::GetRenderObject()
{
    return m_body;
}

void Snake::Draw(Zelk::Surface& target)
{
    m_body->Draw(target);
}

void Snake::Update(float dt)
{
    if (m_body->m_flags & Scene::RenderObject::CULLED) {
        m_hidden += dt;
        if (m_hidden > 5.0f) return;
    } else {
        m_hidden = 0;
    }
    if (dt > m_runLeft) {
        m_runLeft = 0;
        // Both timers start at zero, so the first frame with a positive dt already chooses a run.
        if (dt > m_pauseLeft) ChooseRun();
        else m_pauseLeft -= dt;
    } else {
        m_position += m_runVelocity * dt;
        m_runLeft -= dt;
        m_body->SetPoint(static_cast<int>(m_body->GetPoints().size()) - 1, m_position);
    }
    // The tail follows: segment 0 shrinks by the distance covered.
    if (m_body->GetSegments().size() > 4 && (m_runVelocity.x != 0 || m_runVelocity.y != 0)) {
        const float travelled = m_runVelocity.Length() * dt;
        if (travelled > 0) {
            const float rest = m_body->GetSegmentLength(0) - travelled;
            if (rest > 0) m_body->ConstrainSegment(0, rest, false);
            else m_body->RemoveFirstPoint();
        }
    }
}

void Snake::ChooseRun()
{
    const RunRanges& b = m_runs;
    m_runLeft = b.runMin + R() * (b.runMax - b.runMin);
    m_pauseLeft = b.pauseMin + R() * (b.pauseMax - b.pauseMin);
    const float speed = b.speedMin + R() * (b.speedMax - b.speedMin);
    Vec2 direction;
    if (b.relativeTurn) {
        const float side = 2 * R() > 1 ? 1.0f : -1.0f;
        const float a = (b.angleMin + R() * (b.angleMax - b.angleMin)) * side;
        const Vec2 v = m_runVelocity;
        direction = Vec2(std::cos(a) * v.x - std::sin(a) * v.y, std::sin(a) * v.x + std::cos(a) * v.y);
        const float length = direction.Length();
        // The rotated vector still has the last run's speed; unless reduced to length 1, speeds
        // would multiply from run to run.
        if (length > 0) direction = direction * (1.0f / length);
    } else {
        const float a = b.angleMin + R() * (b.angleMax - b.angleMin);
        direction = Vec2(std::sin(a), std::cos(a));
    }
    m_runVelocity = direction * speed;
    const Vec2 end = m_position + m_runVelocity * m_runLeft;
    const Vec2 clamped(std::min(std::max(end.x, m_area.m_min.x), m_area.m_max.x),
                       std::min(std::max(end.y, m_area.m_min.y), m_area.m_max.y));
    if (clamped.x != end.x || clamped.y != end.y) {
        // The run ends on the border, at the same speed.
        const Vec2 d = clamped - m_position;
        const float d2 = d.x * d.x + d.y * d.y;
        if (d2 <= 0 || speed <= 0) {
            m_runVelocity = Vec2(0, 0);
            return;
        }
        const float length = std::sqrt(d2);
        // At x = 90 with the border at 100, a speed of 12 and a run of 1 s would end at 102; the
        // run is cut to 10 / 12 = 0.83 s.
        m_runLeft = length / speed;
        m_runVelocity = d * (speed / length);
    }
    // The new point becomes the moving head, and the former head stays behind as the bend.
    if (m_runVelocity.x != 0 || m_runVelocity.y != 0) m_body->AddPoint(m_position);
}

} // namespace World
} // namespace Skirmer
