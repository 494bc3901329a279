// The mouse driver's services and the one record of their results. Positions
// are in driver units: x twice the pixel column, y the pixel row.
#pragma once

#include <cstdint>

struct MouseState {
    int16_t pressButtons, pressCount, pressX, pressY;
    int16_t releaseButtons, releaseCount, releaseX, releaseY;
    int16_t speedX, speedY, doubleSpeedThreshold;
    int16_t motionX, motionY;
    int16_t resetStatus, buttonCount;
    int16_t x, y;
};

extern MouseState mouseState;

void mouseReset(MouseState& state);
int16_t mouseGetButtons();
void mouseGetPosition(MouseState& state);
void mouseSetPosition(int16_t x, int16_t y);
void mouseSetRange(int16_t minX, int16_t maxX, int16_t minY, int16_t maxY);
void mouseReadMotion(MouseState& state);
void mouseShowPointer();
void mouseHidePointer();
void mouseGetPressInfo(int16_t buttonBit, MouseState& state);
void mouseGetReleaseInfo(int16_t buttonBit, MouseState& state);
void mouseSetGraphicsPointer(const uint16_t* masks, int16_t hotX, int16_t hotY);
void mouseSetHardwareTextPointer(int16_t firstLine, int16_t lastLine);
void mouseSetSoftwareTextPointer(int16_t screenMask, int16_t pointerMask);
void mouseSetSpeed(int16_t speedX, int16_t speedY, int16_t threshold);
void mouseGetSpeed(MouseState& state);
void mouseSetPage(int16_t page);
int16_t mouseGetPage();
void mouseSoftwareReset();
