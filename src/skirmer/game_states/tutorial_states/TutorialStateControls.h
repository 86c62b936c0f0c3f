#pragma once
// The tutorial step that explains the two halves of the virtual pad: the
// screen darkens, an instruction stands over each half, and two thumbs move
// in the bottom corners, the left one circling as on the movement stick, the
// right one tapping as on the attack button. The first touch of any kind
// moves the tutorial on.
#include "pellux/math/Interpolator.h"
#include "pellux/math/Vector2.h"
#include "skirmer/game_states/tutorial_states/TutorialState.h"
#include "zelk/base/RNG.h"

namespace ZelkExt {
class UIImage;
}

namespace Skirmer {

class TutorialStateControls : public TutorialState {
public:
    typedef Pellux::Math::Vector2<float> Point;

    // Moves one image on its own schedule.
    class ImageAnimator {
    public:
        explicit ImageAnimator(ZelkExt::UIImage* image) : m_image(image) {}
        virtual ~ImageAnimator() {}
        virtual void Update(float dtSeconds) = 0;

    protected:
        ZelkExt::UIImage* m_image; // not owned
    };

    // Glides, slowing down, between the four compass points of a circle.
    class LeftFingerAnimator : public ImageAnimator {
    public:
        LeftFingerAnimator(ZelkExt::UIImage* image, Zelk::RNG& random);
        void Update(float dtSeconds) override;
        int GetCurrentIndex() const { return m_current; }
        const Point& GetPoint(int index) const { return m_points[index]; }
        const Pellux::Math::EaseOutInterpolator<Point>& GetGlide() const { return m_glide; }

    private:
        Point m_points[4];
        int m_current;
        Pellux::Math::EaseOutInterpolator<Point> m_glide;
        Zelk::RNG* m_random;
    };

    // Rests, darts to the tap point, flashes the tap mark and slides back.
    class RightFingerAnimator : public ImageAnimator {
    public:
        RightFingerAnimator(ZelkExt::UIImage* image, ZelkExt::UIImage* tapMark, Zelk::RNG& random);
        void Update(float dtSeconds) override;
        float GetWaitTime() const { return m_wait; }
        float GetTapTime() const { return m_tap; }

    private:
        Point m_rest;
        Point m_tapPoint;
        int m_leg; // 1: the dart to the tap point is the current leg; 0: the slide back
        Pellux::Math::EaseInInterpolator<Point> m_toTap;
        Pellux::Math::EaseOutInterpolator<Point> m_back;
        float m_wait;
        float m_tap;
        ZelkExt::UIImage* m_tapMark; // not owned
        Zelk::RNG* m_random;
    };

    TutorialStateControls();
    ~TutorialStateControls() override;

    void OnEnter(ScreenHost* owner, Machine& machine, const int& previous) override;
    void Update(ScreenHost* owner, Machine& machine, int dtMs) override;
    void OnExit(ScreenHost* owner, Machine& machine, const int& next) override;
    bool OnTouch(const Io::TouchEvent& event) override;

    ZelkExt::UIImage* GetLeftFinger() const { return m_leftFinger; }
    ZelkExt::UIImage* GetRightFinger() const { return m_rightFinger; }
    ZelkExt::UIImage* GetTapMark() const { return m_tapMark; }
    LeftFingerAnimator* GetLeftAnimator() const { return m_leftAnimator; }
    RightFingerAnimator* GetRightAnimator() const { return m_rightAnimator; }
    // The generator of the glide and wait durations; tests seed it.
    Zelk::RNG& GetRandom() { return m_random; }

private:
    void CreateUi();
    void Release();

    ZelkExt::UIImage* m_leftFinger;
    ZelkExt::UIImage* m_rightFinger;
    ZelkExt::UIImage* m_tapMark;
    LeftFingerAnimator* m_leftAnimator;
    RightFingerAnimator* m_rightAnimator;
    Zelk::RNG m_random;
};

} // namespace Skirmer
