// Constants that several subsystems share: the screen layout, the interface
// colours, the scan codes the program acts on, and its own texts.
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

// ---- Interface colours (palette registers 0 to 15) ---------------------------
constexpr int16_t Black = 0;
constexpr int16_t Red = 1;
constexpr int16_t Green = 4;
constexpr int16_t LightGrey = 7;
constexpr int16_t DarkGrey = 8;
constexpr int16_t Blue = 9;
constexpr int16_t BoardGrey = 13;   // the board background
constexpr int16_t BevelLight = 14;  // upper and left button edges, title boxes
constexpr int16_t PanelWhite = 15;  // the upper panel
constexpr int16_t FirstSlideRegister = 16; // 16..255 belong to the current slide

// ---- Scan codes (the high byte of a key word) ----------------------------------
constexpr int16_t ScanEscape = 1;
constexpr int16_t ScanReturn = 28;
constexpr int16_t ScanF1 = 59;
constexpr int16_t ScanF2 = 60;
constexpr int16_t ScanUp = 72;
constexpr int16_t ScanLeft = 75;
constexpr int16_t ScanRight = 77;
constexpr int16_t ScanDown = 80;

// ---- Selection codes beyond the 20 answers -------------------------------------
constexpr int16_t SelectInfo = 21;
constexpr int16_t SelectStart = 22;

// ---- The program's own texts ----------------------------------------------------
constexpr const char* VersionLine = "V1.1  December 2026";
