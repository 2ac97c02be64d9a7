/*
 * Chooses how save files are encoded by setting the static options of binarySaveLoad: no
 * compression, and a byte shift whose two halves undo each other, so 255 is stored as 0 and read
 * back as 255.
 */
#include "game/state/SaveFileHooks.h"

#include "game/state/binarySaveLoad.h"

void SaveFileHooks::addOne(std::span<uint8_t> data) {
    for (auto& b : data)
        b = uint8_t(b + 1);
}

void SaveFileHooks::subtractOne(std::span<uint8_t> data) {
    for (auto& b : data)
        b = uint8_t(b - 1);
}

void SaveFileHooks::prepare() {
    static const binarySaveLoad::Hook encryptHook = &SaveFileHooks::addOne;
    static const binarySaveLoad::Hook decryptHook = &SaveFileHooks::subtractOne;
    binarySaveLoad::IsZipArchive = false;
    binarySaveLoad::IsSimpleEncryption = true;
    binarySaveLoad::UserEncrypt = encryptHook;
    binarySaveLoad::UserDecrypt = decryptHook;
}
