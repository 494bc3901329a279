// waitTicks(30) on the window's clock, in real time: each wait must last 29
// to 30 tick periods. Needs a display. Prints the shortest and longest of ten, in ticks.
#include <chrono>
#include <cstdio>

#include "platform/platform.h"

int main() {
    constexpr double TickSeconds = 65536.0 / 1193182.0;
    platform::setVideoMode(platform::GraphicsMode); // the waits of the open window
    double shortest = 1e9, longest = 0;
    for (int run = 0; run < 10; ++run) {
        auto start = std::chrono::steady_clock::now();
        for (int pass = 0; pass < 30; ++pass) platform::waitForTickChange(platform::readTickCount());
        double ticks = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / TickSeconds;
        shortest = ticks < shortest ? ticks : shortest;
        longest = ticks > longest ? ticks : longest;
    }
    std::printf("%.2f %.2f\n", shortest, longest);
    return shortest >= 29.0 && longest <= 30.1 ? 0 : 1;
}
