#pragma once
// A visit to the village smith's store played by the real program from
// scripted input: the lines that walk a hero standing in the village (the
// tutorial done) to the smith, open his store, buy a piece with coins, equip
// it and close the store. The lines follow the trace ("after" lines: the
// store writes where its tabs, its cards' buttons and its close button are)
// and count frames from there ("+N" lines), so the run should step the game
// by a fixed time a frame (--frame-ms 25) and fix the draws (--seed 7).
// Coordinates are those of a 1024 x 600 display.
#include <string>

namespace TestSupport {

// What the run buys: the second boots, on the boots tab, for 90 coins and no
// gems from level 2 (data/characters/player_armor_boots.xml), a step up from
// the boots every hero starts with (the tutorial buys the gem-free sword and
// helmet). The saved progress lists owned boots under the kind "3" and
// wears them in the armour slot "2".
const char* const STORE_RUN_TAB = "boots";
const char* const STORE_RUN_ITEM = "ArmorBoots_002";
const int STORE_RUN_PRICE = 90;
const char* const STORE_RUN_KIND = "3";
const char* const STORE_RUN_SLOT = "2";

// The screens of the popups that report a purchase bought and failed.
const int STORE_RUN_BOUGHT = 27;
const int STORE_RUN_FAILED = 32;

// Appends the run's lines to script. From the next "play enter village":
// the pad's stick walks the hero right along the village's path until the
// smith starts talking ("play citizen-talks Smith"), then the attack button
// (the smith's while he talks) opens his store; there a finger taps the
// tab, the card's Buy, its Confirm, the button of the popup that reports
// the purchase (bought: its Equip), and the display's close button once the
// page shows again. The item must be for sale on the tab's first page.
void AppendStoreRun(std::string& script, const std::string& tab = STORE_RUN_TAB,
                    const std::string& item = STORE_RUN_ITEM, int popup = STORE_RUN_BOUGHT);

} // namespace TestSupport
