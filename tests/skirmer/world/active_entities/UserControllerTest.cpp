// The pad to the hero: the stick every frame, one attack per press.
#include <gtest/gtest.h>

#include <vector>

#include "skirmer/world/objects/active_entities/UserController.h"

namespace {

using Skirmer::World::UserController;
typedef Pellux::Math::Vector2<float> Vec2;

// Records what the controller asks of its owner.
class Puppet : public Skirmer::World::Humanoid {
public:
    Puppet() : Humanoid(Vec2(0, 0), nullptr, nullptr, 0, 10, nullptr, nullptr) {}
    void Move(const Vec2& stick) override { moves.push_back(stick); }
    void Attack() override { ++attacks; }
    std::vector<Vec2> moves;
    int attacks = 0;
};

enum { HIT = 0, STICK = 1 };

TEST(UserControllerPresses, OneAttackPerPress)
{
    struct Case {
        const char* name;
        // Per frame: button events before the frame's update ('d' down,
        // 'u' up, 'h' pad hidden, 's' shown with the button down, '.' none).
        const char* frames;
        int attacks;
    } cases[] = {
        {"held for many frames", "d....", 1},
        {"released and pressed again", "d..u.d.", 2},
        {"pressed and released between two frames", "x...", 0},
        {"hidden while held, shown still held", "d.hs.", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Puppet owner;
        UserController controller;
        for (const char* f = c.frames; *f; ++f) {
            switch (*f) {
            case 'd': controller.OnPadMoved(HIT, Vec2(0, 0), true); break;
            case 'u': controller.OnPadMoved(HIT, Vec2(0, 0), false); break;
            case 'x':
                controller.OnPadMoved(HIT, Vec2(0, 0), true);
                controller.OnPadMoved(HIT, Vec2(0, 0), false);
                break;
            case 'h': controller.OnPadHidden(HIT, Vec2(0, 0), true); break;
            case 's': controller.OnPadShown(HIT, Vec2(0, 0), true); break;
            default: break;
            }
            controller.Update(&owner, 0.02f);
        }
        EXPECT_EQ(owner.attacks, c.attacks);
    }
}

TEST(UserControllerStick, EveryFrameAndAtRestWhenHidden)
{
    Puppet owner;
    UserController controller;
    controller.Update(&owner, 0.02f);
    controller.OnPadMoved(STICK, Vec2(0.2f, -0.1f), true);
    controller.OnPadMoved(7, Vec2(1, 1), true); // other pads change nothing
    controller.Update(&owner, 0.02f);
    controller.OnPadHidden(STICK, Vec2(0.2f, -0.1f), true);
    controller.Update(&owner, 0.02f);
    ASSERT_EQ(owner.moves.size(), 3u);
    EXPECT_EQ(owner.moves[0], Vec2(0, 0));
    EXPECT_EQ(owner.moves[1], Vec2(0.2f, -0.1f));
    EXPECT_EQ(owner.moves[2], Vec2(0, 0));
    EXPECT_EQ(owner.attacks, 0) << "the stick's pressed flag is not the button";
}

} // namespace
