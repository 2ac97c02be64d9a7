#include "content/art/world/StagePalette.h"

namespace content::art::world {

namespace {

using eng::Color;
constexpr Color h(unsigned rgb) {
    return Color::hex(rgb);
}

// Each map's base colours. The layers' saturation climbs from 0 to 3; every floor lip is the
// brightest band of its map's lower half, so the landing edge reads against any background.
const StagePalette kPalettes[8] = {
    // Meadow: spring greens under a clear sky.
    {h(0x5cb8f0),
     h(0xa6dcf8),
     h(0xdff4ff),
     {h(0xb9dcd9), h(0x9fd69a), h(0x6cc35c), h(0x3f9e3c)},
     {h(0xd5ebe8), h(0xc3e8a8), h(0x9ad873), h(0x2f7f35)},
     h(0x72cf45),
     h(0xc4f57a),
     h(0xb57a45),
     h(0x5e3a22),
     h(0x8a5a33),
     h(0xff7fa8),
     h(0xffe25a)},
    // Swamp: teal water and moss under a misty sky.
    {h(0x6fa8a6),
     h(0xa9cdc4),
     h(0xd3e8dc),
     {h(0xa9c9bf), h(0x7fb0a3), h(0x4a8c7e), h(0x1f6a5e)},
     {h(0xc4dbd1), h(0x9cc4b6), h(0x6aa797), h(0x3b8f6e)},
     h(0x4fb58a),
     h(0xa8ecc4),
     // Warm peat, lighter than the teal water and hills behind it, so a step reads at once.
     h(0x8c7650),
     h(0x3a3226),
     h(0x6b5a3c),
     h(0xf2e36b),
     h(0xc86ad8)},
    // Cave: violet rock glowing with crystals.
    {h(0x1d1533),
     h(0x3f3170),
     h(0x6a56a3),
     {h(0x7a68b0), h(0x6550a3), h(0x53398f), h(0x3f2476)},
     {h(0x9585c8), h(0x8068c0), h(0x7a54c8), h(0x6a3cc0)},
     h(0xa58be0),
     h(0xe2d4ff),
     h(0x5a4688),
     h(0x1c1430),
     h(0x3c2e60),
     h(0x5ef0e6),
     h(0xff7ad9)},
    // Desert: ochre sand and sandstone in the heat.
    {h(0x5aaeea),
     h(0xa8d8f6),
     h(0xffe7b5),
     {h(0xf1d9ae), h(0xecc184), h(0xdda155), h(0xc2772d)},
     {h(0xf8e7c6), h(0xf3d39f), h(0xe9b874), h(0x8f5a25)},
     h(0xf4cf79),
     h(0xfff0b8),
     h(0xd49448),
     h(0x7e4a22),
     h(0xb06f35),
     h(0x4fa85a),
     h(0xe8503a)},
    // Snow: blue-white fields and ice.
    {h(0x7fbcf0),
     h(0xc4e2fb),
     h(0xf0f8ff),
     {h(0xdbe9f6), h(0xbcd6ef), h(0x86b2de), h(0x3f78b8)},
     {h(0xffffff), h(0xe6f1fb), h(0xd2e6f7), h(0xeef6ff)},
     h(0xf6fbff),
     h(0xffffff),
     h(0x8fb8e0),
     h(0x2d4f86),
     h(0x6c97c8),
     h(0xe8413c),
     h(0x45c0e8)},
    // Volcano: red-black rock under a glowing sky.
    {h(0x1a0b10),
     h(0x8a2a1c),
     h(0xe0572b),
     {h(0x7a3030), h(0x58201f), h(0x3d1616), h(0x260c0d)},
     {h(0xa04a3a), h(0xd4502a), h(0xff7a2a), h(0xffa23a)},
     // Grey basalt with a warm crust: cool and light against the red-black slopes behind.
     h(0xa0766a),
     h(0xffa04a),
     h(0x625560),
     h(0x241c22),
     h(0x463b44),
     h(0xff8a2a),
     h(0xffd84a)},
    // Forest: deep greens under the canopy.
    {h(0x7ac4a8),
     h(0xb0dcc4),
     h(0xd8efd0),
     {h(0x9ec7a6), h(0x6ea57a), h(0x3c7f4e), h(0x1c5a33)},
     {h(0xb8d8b8), h(0x8dbf8c), h(0x5a9a5c), h(0x2f7a3e)},
     h(0x3f9a52),
     h(0x8fd87a),
     h(0x5a3e2a),
     h(0x24180f),
     h(0x3e2a1c),
     h(0xf0c0ff),
     h(0xffd05a)},
    // Castle: grey-violet stone, red and gold banners, warm light.
    {h(0x3a3450),
     h(0x5c5474),
     h(0x8a829e),
     {h(0x9a93ab), h(0x7f7793), h(0x655d7a), h(0x4a4360)},
     {h(0xf7e3a6), h(0xc8413c), h(0xd63a3a), h(0xe6b83a)},
     h(0xc03a3f),
     h(0xf07a78),
     h(0x8a8399),
     h(0x2e2a3a),
     h(0x6b6480),
     h(0xd63a3a),
     h(0xf2c85a)},
};

} // namespace

const char* stageName(int stage) {
    static const char* const kNames[8] = {"Meadow", "Swamp",   "Cave",   "Desert",
                                          "Snow",   "Volcano", "Forest", "Catsle"};
    return kNames[stage];
}

const StagePalette& stagePalette(int stage) {
    return kPalettes[stage];
}

} // namespace content::art::world
