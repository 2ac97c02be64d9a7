// The game's scramble for the save file: every byte stored plus one (mod 256), read back minus
// one. The home screen installs it before its first load.
#pragma once

#include <cstdint>
#include <span>

class SaveFileHooks {
public:
    SaveFileHooks() = delete;

    /// Compression off, scramble on, with the add-one / subtract-one hooks. The hooks are made
    /// once and the same ones installed on every call.
    static void prepare();

    /// Adds 1 to every byte, modulo 256.
    static void addOne(std::span<uint8_t> data);
    /// Subtracts 1 from every byte, modulo 256.
    static void subtractOne(std::span<uint8_t> data);
};
