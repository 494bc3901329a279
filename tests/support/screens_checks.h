// Running the program to a moment and looking at regions of its snaps.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "support/replay.h"
#include "support/slide_fixture.h"
#include "support/snap.h"

// Runs `script` on QUIZ.LUM in `dir`; every `snap NAME` of the script is then
// read back with snapOf(dir, NAME).
inline RunResult replayQuiz(const std::string& dir, const std::string& script,
                            const std::vector<std::string>& options = {}) {
    return runReplay(script, {"QUIZ.LUM"}, dir, options);
}

struct Box {
    int x1, y1, x2, y2; // inclusive
};

// Columns inside `box` that hold at least one pixel of `colour`.
inline std::vector<int> columnsWith(const Snap& snap, int colour, Box box) {
    std::vector<int> columns;
    for (int x = box.x1; x <= box.x2; ++x) {
        for (int y = box.y1; y <= box.y2; ++y) {
            if (snap.at(x, y) == colour) {
                columns.push_back(x);
                break;
            }
        }
    }
    return columns;
}

inline bool hasColour(const Snap& snap, int colour, Box box) { return !columnsWith(snap, colour, box).empty(); }

// True when every pixel of `box` is one of `colours`; names the first that is not.
inline ::testing::AssertionResult onlyColours(const Snap& snap, Box box, std::initializer_list<int> colours) {
    for (int y = box.y1; y <= box.y2; ++y) {
        for (int x = box.x1; x <= box.x2; ++x) {
            bool found = false;
            for (int c : colours) found = found || snap.at(x, y) == c;
            if (!found)
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << int(snap.at(x, y));
        }
    }
    return ::testing::AssertionSuccess();
}

inline std::vector<int> dacOf(const Snap& snap, int index) {
    return {snap.dac(index, 0), snap.dac(index, 1), snap.dac(index, 2)};
}
