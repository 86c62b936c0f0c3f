#pragma once
// The content-unit service as a screen test sees it: the monetization
// manager's service while the log lives, writing down every request as
// "placement NAME" (ShowPlacement) or "content NAME" (ShowContent).
#include <string>
#include <vector>

#include "skirmer/io/MonetizationManager.h"
#include "zelk_ext/monetization/Playhaven.h"

namespace UiTest {

class PlacementLog : public ZelkExt::Playhaven {
public:
    PlacementLog()
    {
        Skirmer::Io::MonetizationManager::Services services;
        services.content = this;
        new Skirmer::Io::MonetizationManager(services);
    }
    ~PlacementLog() override { Skirmer::Io::MonetizationManager::DeleteInstance(); }

    void Start(const char*, const char*) override {}
    void PreloadContent() override {}
    void CancelContent() override {}
    void ShowContent(const char* placement) override { asked.push_back(std::string("content ") + placement); }
    void ShowPlacement(const char* placement) override { asked.push_back(std::string("placement ") + placement); }
    int GetContentState() override { return 0; }
    void ReportPurchaseResolution(int) override {}

    std::vector<std::string> asked;
};

} // namespace UiTest
