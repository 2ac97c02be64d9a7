// libFuzzer target for the save loader: the bytes of a save file through the unscramble,
// (optional) inflate and checksum stages, the NRBF reader and the GameData mapping, and the same
// bytes straight into the reader as a payload, since random bytes rarely pass the checksum.
//
// Besides "no crash, no sanitizer report" it checks two properties: a record that loads saves
// back and loads again unchanged, and applying it to the game state leaves a roster and a
// language that the game can index.
#include "engine/core/NrbfReader.h"
#include "engine/core/NrbfWriter.h"
#include "fuzz/FuzzSupport.h"
#include "game/state/GlobalController.h"
#include "game/state/SaveFileHooks.h"
#include "game/state/binarySaveLoad.h"

#include <cstdlib>
#include <cstring>

namespace {

using fuzzsupport::check;

using G = GlobalController;

bool sameFloat(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameRecord(const G::GameData& a, const G::GameData& b) {
    return a.GD_totalstarcnt == b.GD_totalstarcnt && a.GD_highmileage == b.GD_highmileage &&
           sameFloat(a.GD_bgmvolume, b.GD_bgmvolume) && sameFloat(a.GD_sevolume, b.GD_sevolume) &&
           a.GD_viberation == b.GD_viberation && a.GD_characterlevel == b.GD_characterlevel &&
           a.GD_langsetting == b.GD_langsetting;
}

void exerciseRecord(std::span<const uint8_t> payload) {
    std::string error;
    std::optional<G::GameData> record = G::GameData::fromNrbf(payload, &error);
    if (!record) return;

    std::vector<uint8_t> again;
    check(record->toNrbf(again, &error));
    std::optional<G::GameData> reread = G::GameData::fromNrbf(again, &error);
    check(reread && sameRecord(*reread, *record));

    G::restoreStartValues();
    G::applyGameData(*record);
    G::checkOpenCharacterNum();
    check(G::characterlevel.size() >= size_t(G::CHARANUM_COUNT));
    check(G::langsetting >= 0 && G::langsetting < G::LANG_COUNT);
    check(!G::questdetail[G::langsetting][G::PLACE_MEADOW].empty());
}

void exerciseReaderAndWriter(std::span<const uint8_t> bytes) {
    eng::NrbfDocument doc;
    std::string error;
    if (!eng::NrbfReader::read(bytes, doc, &error)) return;
    // Whatever the writer accepts of a read document, the reader must read back.
    std::vector<uint8_t> written;
    if (!eng::NrbfWriter::write(doc, written, &error)) return;
    eng::NrbfDocument back;
    check(eng::NrbfReader::read(written, back, &error));
    check(back.rootId == doc.rootId);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quietLog();
    const std::vector<uint8_t> file(data, data + size);
    std::vector<uint8_t> payload;

    // As the game loads: scramble on, compression off.
    SaveFileHooks::prepare();
    if (binarySaveLoad::decodeFile(file, payload) == binarySaveLoad::Success)
        exerciseRecord(payload);

    // With the compression stage on, the inflate path too.
    binarySaveLoad::IsZipArchive = true;
    if (binarySaveLoad::decodeFile(file, payload) == binarySaveLoad::Success)
        exerciseRecord(payload);
    binarySaveLoad::IsZipArchive = false;

    // The bytes as the payload itself.
    exerciseRecord(file);
    exerciseReaderAndWriter(file);
    return 0;
}
