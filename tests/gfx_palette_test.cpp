// The graphics mode and the colour registers: clamping, the block range rule,
// grey services, and the fades' pass counts and accumulation.
#include "machine/video.h"
#include "support/gfx_screen.h"

#include <array>

namespace {

using namespace gfxtest;

using Registers = std::array<uint8_t, 768>;

// Reads the machine's registers directly, not through the graphics calls under test, and returns a
// copy that later writes leave alone.
Registers registers() {
    Registers all;
    std::copy(machine::dacRegisters(), machine::dacRegisters() + 768, all.begin());
    return all;
}

// Registers first..last of `from`, the rest of `rest`.
Registers spliced(const Registers& rest, const Registers& from, int first, int last) {
    // Both ends are included and a register takes three bytes, so registers 10 to 12 cover bytes
    // 30 to 38. The caller must pass first no greater than last.
    Registers out = rest;
    std::copy(from.begin() + 3 * first, from.begin() + 3 * (last + 1), out.begin() + 3 * first);
    return out;
}

Registers ramp() {
    Registers table;
    // The values stay within the 0 to 63 a component can hold. As 5 and 64 share no factor, the
    // pattern repeats only after 64 bytes, so data landing a few registers off does not match.
    for (int i = 0; i < 768; ++i) table[i] = static_cast<uint8_t>((i * 5 + 1) % 64);
    return table;
}

class Palette : public GraphicsTest {};

TEST_F(Palette, InitGraphicsClearsTheScreenAndLoadsTheDefaults) {
    std::memset(screen(), 9, platform::FramebufferBytes);
    initGraphics();
    EXPECT_TRUE(inked().empty());
    const Registers dac = registers();
    // Bytes 21 to 23 are register 7 and bytes 24 to 26 register 8.
    EXPECT_EQ((std::array{dac[0], dac[1], dac[2]}), (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ((std::array{dac[21], dac[22], dac[23]}), (std::array<uint8_t, 3>{42, 42, 42}));
    EXPECT_EQ((std::array{dac[24], dac[25], dac[26]}), (std::array<uint8_t, 3>{21, 21, 21}));
}

TEST_F(Palette, SingleRegistersClampEachComponent) {
    const struct {
        int16_t index, red, green, blue;
        uint8_t want[3];
    } cases[] = {{4, 0, 61, 0, {0, 61, 0}}, {1, 70, -5, 63, {63, 0, 63}}, {255, -32768, 32767, 64, {0, 63, 63}}};
    for (const auto& c : cases) {
        setDacRegister(c.index, c.red, c.green, c.blue);
        uint8_t palette[768] = {};
        // The reader gets the start of a whole 768-byte table and writes at three times the index,
        // so register 255 fills bytes 765 to 767. A buffer of three bytes would be too small.
        getDacRegister(c.index, palette);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(machine::dacRegisters()[3 * c.index + k], c.want[k]) << c.index;
            EXPECT_EQ(palette[3 * c.index + k], c.want[k]) << c.index; // read back into its own entry
        }
    }
}

TEST_F(Palette, BlocksFollowTheRangeRule) {
    const Registers table = ramp();
    // The ends may come in either order, but they must differ and both lie within 0 to 255.
    // Otherwise the call returns -1 and changes nothing.
    const struct {
        int16_t first, last;
        int16_t result;
        int setFirst, setLast; // registers changed, or -1
    } cases[] = {
        {16, 255, 0, 16, 255}, {255, 16, 0, 16, 255}, {0, 1, 0, 0, 1},     {7, 7, -1, -1, -1},
        {-1, 10, -1, -1, -1},  {0, 256, -1, -1, -1},  {256, 0, -1, -1, -1}, {0, 255, 0, 0, 255},
    };
    for (const auto& c : cases) {
        // Starting again from the defaults keeps a block written by the previous case from passing
        // as this one's.
        initGraphics();
        const Registers before = registers();
        // setDacBlock expects its data to begin with the lowest register of the range. The outer
        // max keeps the pointer inside the table for the case that starts at -1.
        const uint8_t* start = table.data() + 3 * std::max<int>(0, std::min(c.first, c.last));
        EXPECT_EQ(setDacBlock(c.first, c.last, start), c.result) << c.first << ".." << c.last;
        const Registers want = c.setFirst < 0 ? before : spliced(before, table, c.setFirst, c.setLast);
        EXPECT_EQ(registers(), want) << c.first << ".." << c.last;

        Registers read;
        // 0xEE is above 63, so it cannot be mistaken for a component. Unlike the setter,
        // getDacBlock takes the start of a whole table and fills each register's own place in it.
        read.fill(0xEE);
        EXPECT_EQ(getDacBlock(c.first, c.last, read.data()), c.result);
        Registers untouched;
        untouched.fill(0xEE);
        EXPECT_EQ(read, c.setFirst < 0 ? untouched : spliced(untouched, want, c.setFirst, c.setLast));
    }
}

TEST_F(Palette, GetDacBlockFillsOnlyItsOwnEntries) {
    setDacBlock(10, 12, ramp().data() + 30);
    Registers read;
    read.fill(0xEE);
    getDacBlock(10, 12, read.data());
    for (int i = 0; i < 768; ++i) {
        if (i >= 30 && i <= 38) EXPECT_EQ(read[i], ramp()[i]) << i;
        else EXPECT_EQ(read[i], 0xEE) << i;
    }
}

TEST_F(Palette, GreyServices) {
    setDacRegister(20, 63, 0, 0);
    setDacRegister(21, 0, 63, 0);
    setDacRegister(22, 0, 0, 63);
    EXPECT_EQ(sumDacToGrey(22, 22), -1);
    EXPECT_EQ(sumDacToGrey(-1, 22), -1);
    const Registers before = registers();
    EXPECT_EQ(sumDacToGrey(21, 20), 0);
    // This pointer shows the live registers, so the checks below see each later change without
    // fetching it again.
    const uint8_t* dac = machine::dacRegisters();
    for (int r : {20, 21}) {
        EXPECT_EQ(dac[3 * r], dac[3 * r + 1]) << r;
        EXPECT_EQ(dac[3 * r + 1], dac[3 * r + 2]) << r;
    }
    EXPECT_LT(dac[60], dac[63]); // green weighs more than red
    // Byte 66 is the red of register 22, just outside the range 20 to 21, and must keep its value.
    EXPECT_EQ(registers()[66], before[66]);

    // 0 switches summing on and 1 switches it off: after 0 a pure red is stored as grey, after 1
    // it is stored as given.
    setGreySumming(0);
    setDacRegister(30, 63, 0, 0);
    EXPECT_EQ(dac[90], dac[91]);
    setGreySumming(1);
    setDacRegister(30, 63, 0, 0);
    EXPECT_EQ(dac[90], 63);
    EXPECT_EQ(dac[91], 0);
}

TEST_F(Palette, FadesDarkenInWholePassesThatAccumulate) {
    Registers bright;
    bright.fill(63);
    bright[3 * 40] = 25; // lowered past 0: stops at 0
    // The passes come to 64 / step rounded down, but at least one. Step 10 makes 6 passes and
    // leaves 63 - 60 = 3, step 8 makes 8 and stops at 0, and step 100 still makes one. The delay
    // changes neither count nor colours, and a refused range makes no pass.
    const struct {
        bool wholePalette;
        int16_t first, last, step, delay;
        int16_t result;
        uint32_t passes;
        uint8_t left; // what a component of 63 comes down to in the range
    } cases[] = {
        {false, 16, 255, 63, 0, 0, 1, 0},   {false, 20, 60, 10, 0, 0, 6, 3},   {false, 60, 20, 10, 5, 0, 6, 3},
        {false, 20, 60, 100, -4, 0, 1, 0},  {false, 20, 60, 1, 0, 0, 64, 0},   {false, 20, 60, 5, 2000, 0, 12, 3},
        {false, 30, 30, 8, 0, -1, 0, 63},   {false, 0, 256, 8, 0, -1, 0, 63},  {true, 0, 255, 8, 0, 0, 8, 0},
        {true, 0, 255, 10, 0, 0, 6, 3},     {true, 0, 255, 63, 0, 0, 1, 0},
    };
    for (const auto& c : cases) {
        setDacBlock(0, 255, bright.data());
        // Taken after the bright colours are loaded, so that only the fade's own updates are
        // counted, one for each pass.
        const uint32_t version = machine::dacVersion();
        if (c.wholePalette) {
            fadePalette(c.step, c.delay);
        } else {
            EXPECT_EQ(fadePaletteRange(c.first, c.last, c.step, c.delay), c.result);
        }
        EXPECT_EQ(machine::dacVersion() - version, c.passes) << c.first << ".." << c.last << " step " << c.step;
        const int first = c.wholePalette ? 0 : std::min(c.first, c.last);
        const int last = c.wholePalette ? 255 : std::max(c.first, c.last);
        const Registers now = registers();
        for (int r = 0; r < 256; ++r) {
            const bool faded = c.result == 0 && r >= first && r <= last;
            for (int k = 0; k < 3; ++k) {
                uint8_t want = faded ? c.left : 63;
                // The red of register 40 starts at 25, so even the fades that leave 3 elsewhere
                // take it to 0: 25 - 60 must not wrap round.
                if (r == 40 && k == 0) want = faded ? 0 : 25;
                EXPECT_EQ(now[3 * r + k], want) << "register " << r << " step " << c.step;
            }
        }
    }
}

} // namespace
