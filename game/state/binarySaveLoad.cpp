/*
 * Wraps a payload into a checked save file and unwraps it again. saveBytes has encodeFile put a
 * four-byte checksum in front, then optionally compress and scramble, and writes the result;
 * loadBytes reads the file and decodeFile undoes those steps in reverse. The static options and
 * hooks must be the same in both directions, and set before the first load, because a file that
 * fails to decode is moved aside. If even that fails, its name joins the blocked set and saveBytes
 * refuses it.
 */
#include "game/state/binarySaveLoad.h"

#include "engine/core/Log.h"
#include "engine/platform/Deflate.h"
#include "engine/platform/FileArea.h"

#include <set>

namespace {

// A save file is a few hundred bytes; a file far larger is not ours, and reading it whole could
// exhaust memory.
constexpr size_t kMaxFileBytes = size_t(16) << 20;

// Files that could not be read and could not be moved aside either: saving over them would
// destroy bytes nobody has looked at.
std::set<std::string>& blocked() {
    // Lives in memory only, so a block does not outlast the process.
    static std::set<std::string> names;
    return names;
}

} // namespace

void binarySaveLoad::keepAside(const std::string& filename) {
    const std::string path = eng::FileArea::path(filename);
    std::string aside, error;
    if (eng::FileArea::keepAside(path, &aside, &error)) {
        blocked().erase(filename);
        eng::Log::error("'" + path + "' could not be used; it is kept as '" + aside +
                        "' and the game goes on without it");
        return;
    }
    // The block stays until a load succeeds or finds no file, the file is moved aside after all,
    // Delete removes it, or restoreStartValues clears the set.
    blocked().insert(filename);
    eng::Log::error("'" + path + "' could not be used and " + error +
                    ": it will not be overwritten, saving is refused until it can be read");
}

bool binarySaveLoad::isBlocked(const std::string& filename) {
    return blocked().count(filename) != 0;
}

binarySaveLoad::eResult binarySaveLoad::refuseBlocked(const std::string& filename) {
    return failed("not saved: '" + eng::FileArea::path(filename) +
                  "' could not be read earlier and is kept as it is");
}

binarySaveLoad::eResult binarySaveLoad::failed(const std::string& message) {
    eng::Log::error(message);
    return Error;
}

void binarySaveLoad::addCheckSum(std::span<uint8_t> data) {
    if (data.size() < 4) return;
    uint32_t sum = uint32_t(caculateCheckSum(data));
    // Highest byte first, the order collateCheckSum reads: a sum of 6 is stored as 0, 0, 0, 6.
    data[0] = uint8_t(sum >> 24);
    data[1] = uint8_t(sum >> 16);
    data[2] = uint8_t(sum >> 8);
    data[3] = uint8_t(sum);
}

void binarySaveLoad::encrypt(std::span<uint8_t> data) {
    if (UserEncrypt)
        UserEncrypt(data);
    else
        sampleEncrypt(data);
}

void binarySaveLoad::decrypt(std::span<uint8_t> data) {
    // Without a hook this falls back on sampleEncrypt too, since inverting the bits twice gives
    // the byte back: 0x0F, 0xF0, 0x0F.
    if (UserDecrypt)
        UserDecrypt(data);
    else
        sampleEncrypt(data);
}

void binarySaveLoad::sampleEncrypt(std::span<uint8_t> data) {
    for (auto& b : data)
        b = uint8_t(~b);
}

// Starts after the four checksum bytes, so the result is the same before and after addCheckSum
// fills them. Payload bytes 1, 1 give (0 ^ 1) << 1 = 2, then (2 ^ 1) << 1 = 6.
int32_t binarySaveLoad::caculateCheckSum(std::span<const uint8_t> data) {
    uint32_t sum = 0;
    for (size_t i = 4; i < data.size(); ++i)
        sum = (sum ^ data[i]) << 1;
    return int32_t(sum);
}

bool binarySaveLoad::collateCheckSum(std::span<const uint8_t> data) {
    if (data.size() < 4) return false;
    uint32_t stored = uint32_t(data[0]) << 24 | uint32_t(data[1]) << 16 | uint32_t(data[2]) << 8 |
                      uint32_t(data[3]);
    return stored == uint32_t(caculateCheckSum(data));
}

binarySaveLoad::eResult binarySaveLoad::encodeFile(std::span<const uint8_t> payload,
                                                   std::vector<uint8_t>& file) {
    // Four placeholder bytes; addCheckSum must fill them before compression and scrambling,
    // because decodeFile checks the sum only after undoing both.
    file.assign(4, 0);
    file.insert(file.end(), payload.begin(), payload.end());
    addCheckSum(file);
    if (IsZipArchive) {
        std::vector<uint8_t> packed;
        std::string error;
        if (!eng::Deflate::compress(file, packed, &error)) {
            file.clear();
            return failed(error);
        }
        file = std::move(packed);
    }
    if (IsSimpleEncryption) encrypt(file);
    return Success;
}

binarySaveLoad::eResult binarySaveLoad::decodeFile(std::vector<uint8_t> file,
                                                   std::vector<uint8_t>& payload) {
    payload.clear();
    // Unscrambles first because encodeFile scrambles last; file is this function's own copy, so it
    // can be changed in place.
    if (IsSimpleEncryption) decrypt(file);
    if (IsZipArchive) {
        std::vector<uint8_t> unpacked;
        std::string error;
        if (!eng::Deflate::decompress(file, unpacked, &error)) return failed(error);
        file = std::move(unpacked);
    }
    if (!collateCheckSum(file)) {
        eng::Log::error("illegal check sum");
        return IllegalCheckSum;
    }
    // collateCheckSum has refused anything under four bytes, so begin() + 4 is within range.
    payload.assign(file.begin() + 4, file.end());
    return Success;
}

binarySaveLoad::eResult binarySaveLoad::saveBytes(const std::string& filename,
                                                  std::span<const uint8_t> payload) {
    if (isBlocked(filename)) return refuseBlocked(filename);
    const std::string path = eng::FileArea::path(filename);
    std::vector<uint8_t> file;
    if (eResult r = encodeFile(payload, file); r != Success) return r;
    // The result screen saves every frame once a reward has paid, always the same values: a
    // file that already holds exactly these bytes is left alone rather than rewritten and
    // flushed to disk sixty times a second.
    std::vector<uint8_t> current;
    // The new file's size serves as the read limit, and no error text is asked for: a read that
    // fails just leads on to the write.
    if (eng::FileArea::exists(path) &&
        eng::FileArea::readAll(path, current, nullptr, file.size()) && current == file)
        return Success;
    std::string error;
    if (!eng::FileArea::writeAtomic(path, file, &error)) return failed(error);
    return Success;
}

binarySaveLoad::eResult binarySaveLoad::loadBytes(const std::string& filename,
                                                  std::vector<uint8_t>& payload) {
    payload.clear();
    const std::string path = eng::FileArea::path(filename);
    if (!eng::FileArea::exists(path)) {
        // With no file there, a block has nothing left to protect and saving may start afresh.
        blocked().erase(filename);
        return FileNotFound;
    }
    std::vector<uint8_t> file;
    std::string error;
    if (!eng::FileArea::readAll(path, file, &error, kMaxFileBytes)) {
        eResult r = failed(error);
        keepAside(filename);
        return r;
    }
    eResult r = decodeFile(std::move(file), payload);
    if (r != Success)
        keepAside(filename);
    else
        blocked().erase(filename);
    return r;
}

void binarySaveLoad::Delete(const std::string& filename) {
    std::string error;
    if (!eng::FileArea::remove(eng::FileArea::path(filename), &error)) {
        // A failed removal leaves any block in place, as the file may still be there.
        eng::Log::error(error);
        return;
    }
    // The player asked for the file to go: nothing is left to protect.
    blocked().erase(filename);
}

void binarySaveLoad::restoreStartValues() {
    blocked().clear();
    IsZipArchive = false;
    IsSimpleEncryption = false;
    UserEncrypt = nullptr;
    UserDecrypt = nullptr;
}
