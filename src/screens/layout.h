// Where things stand on the 320 by 200 screen: the upper panel with the slide
// window and the side panel, the answer board and its buttons, the title
// boxes, and the places texts are drawn. The screens draw with these, and
// lumora-slides measures a quiz's texts against them.
#pragma once

#include <cstdint>

// ---- Screen ----------------------------------------------------------------
constexpr int16_t ScreenWidth = 320;
constexpr int16_t ScreenHeight = 200;
constexpr int16_t ScreenRight = ScreenWidth - 1;
constexpr int16_t ScreenBottom = ScreenHeight - 1;

// ---- Upper panel and its parts ----------------------------------------------
constexpr int16_t UpperPanelLeft = 5, UpperPanelTop = 5, UpperPanelRight = 310, UpperPanelBottom = 110;
constexpr int16_t SlideLeft = 10, SlideTop = 9;             // the slide window's first pixel
constexpr int16_t SlideWidth = 160, SlideHeight = 100;
constexpr int16_t SidePanelLeft = 171, SidePanelCentre = 234; // texts centre on x = 234

// ---- Answer board: 3 columns by 7 rows of buttons from (5, 118) ---------------
constexpr int16_t BoardLeft = 5, BoardTop = 118;
constexpr int16_t ButtonWidth = 103, ButtonHeight = 11; // pitch; a button spans 103 by 11 pixels
constexpr int16_t BoardColumns = 3, BoardRows = 7;
constexpr int16_t ButtonCount = 21;
constexpr int16_t StartButtonSplit = 262; // under the mouse: Info up to 262, Start from 263

// ---- Title boxes: the title screen's, and the title panel's of the menu and the score
constexpr int16_t TitleBoxLeft = 45, TitleBoxTop = 10, TitleBoxRight = 270, TitleBoxBottom = 100;
constexpr int16_t TitlePanelBoxLeft = 8, TitlePanelBoxTop = 10, TitlePanelBoxRight = 170, TitlePanelBoxBottom = 100;
// Their frames: one pixel outside the title screen's box on every side; the
// title panel's takes the box's last column on the right.
constexpr int16_t TitleFrameLeft = TitleBoxLeft - 1, TitleFrameTop = TitleBoxTop - 1;
constexpr int16_t TitleFrameRight = TitleBoxRight + 1, TitleFrameBottom = TitleBoxBottom + 1;
constexpr int16_t TitlePanelFrameLeft = TitlePanelBoxLeft - 1, TitlePanelFrameTop = TitlePanelBoxTop - 1;
constexpr int16_t TitlePanelFrameRight = TitlePanelBoxRight, TitlePanelFrameBottom = TitlePanelBoxBottom + 1;

// ---- Texts a quiz brings ---------------------------------------------------------
// The quiz title, centred in the 8 by 14 set on these columns.
constexpr int16_t TitleScreenTitleX = 152, TitleScreenTitleY = 80;
constexpr int16_t TitlePanelTitleX = 81, TitlePanelTitleY = 82;
// Answer name k in SMALL.FNT from (ButtonWidth * (k % 3), AnswerNameTop + ButtonHeight * (k / 3)).
constexpr int16_t AnswerNameTop = 120;
// Info line k centred in SMALL.FNT on SidePanelCentre at InfoLineTop + InfoLinePitch * k.
constexpr int16_t InfoLineTop = 35, InfoLinePitch = 10;
// What the info panel says instead when the quiz has no info file, centred there too.
constexpr const char* NoInfoNotice = "Sorry No Info Available";
constexpr int16_t NoInfoNoticeTop = 60;
