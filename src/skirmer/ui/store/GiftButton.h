#pragma once
// Sends one friend a gift through the social service, at most once per
// configured delay per friend and gift kind. Shows a gift icon and "SEND"
// while a gift can go, and a timer icon with an hours:minutes:seconds
// countdown while it cannot. The time of the last gift lives in the gifts
// branch of the registry, so every button for the same friend and kind
// turns to its countdown as soon as one of them sends.
#include <string>

#include "zelk/base/NarrowString.h"
#include "zelk_ext/ui/UIPanel.h"

class FaceBook;

namespace ZelkExt {
class UIImage;
class UILabel;
} // namespace ZelkExt

namespace Zelk {
class RegistryKey;
}

namespace Skirmer {
namespace Ui {

class GiftButton : public ZelkExt::UIPanel {
public:
    static const int DEFAULT_DELAY = 86400;

    // A recipient id that is not a plain account id (letters, digits, '_',
    // '.', '-'; 1 to 64 of them) gives a button that shows and sends nothing.
    GiftButton(const char* recipientId, const char* giftKind);
    ~GiftButton() override;

    // The countdown; the children get no update.
    void Update(float dt) override;
    void SetRemaining(int seconds);
    static void OnSentTimeChanged(void* user, const Zelk::NarrowString& path, Zelk::RegistryKey* key);

    bool IsUsable() const { return m_usable; }
    bool IsReady() const { return m_usable && m_remaining <= 0.0f; }
    float GetRemaining() const { return m_remaining; }
    int GetDelay() const { return m_delay; }

    // Registry path of the time a kind of gift last went to a recipient.
    static std::string SentTimePath(const std::string& giftKind, const std::string& recipientId);
    static bool IsValidId(const std::string& id);


private:
    std::string m_recipientId;
    std::string m_giftKind;
    std::string m_sentPath;
    float m_remaining;
    int m_delay;
    bool m_usable;
    ZelkExt::UIImage* m_sendImage;
    ZelkExt::UIImage* m_timerImage;
    ZelkExt::UILabel* m_label;
};

} // namespace Ui
} // namespace Skirmer
