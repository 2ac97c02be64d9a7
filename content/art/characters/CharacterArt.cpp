/*
 * Gives out character art by CHARANUM and checks the range before any look is read. A skeleton is
 * drawn and rigged on its first request, then kept; the preparing function at the end simply asks
 * for the pictures early and drops the results.
 */
#include "content/art/characters/CharacterArt.h"

#include "content/art/characters/CharacterLook.h"
#include "content/art/characters/CharacterRig.h"
#include "content/art/characters/FigureParts.h"
#include "engine/core/Log.h"

#include <array>
#include <string>

namespace content::art {

namespace {

bool playable(int charanum) {
    return charanum >= 0 && charanum < kCharacterCount;
}

} // namespace

std::shared_ptr<const eng::SkeletonData> characterSkeleton(int charanum) {
    if (!playable(charanum)) {
        eng::Log::error("character art: no character number " + std::to_string(charanum) +
                        " (playable characters are 0 to 17)");
        return nullptr;
    }
    // The slots start empty and fill one by one. No lock guards the filling, hence the main-thread
    // rule.
    static std::array<std::shared_ptr<const eng::SkeletonData>, kCharacterCount> cache;
    auto& slot = cache[size_t(charanum)];
    if (!slot) {
        const CharacterLook& look = characterLook(charanum);
        slot = buildCharacterSkeleton(look, drawFigure(look));
    }
    return slot;
}

float attackDuration(int charanum) {
    return playable(charanum) ? characterLook(charanum).attackSeconds : 0.0f;
}

eng::Color characterColor(int charanum) {
    return playable(charanum) ? characterLook(charanum).theme : eng::Color::hex(0x8a8698);
}

void prepareAllCharacterArt() {
    for (int i = 0; i < kCharacterCount; ++i) {
        characterSkeleton(i);
        faceIcon(i);
    }
    // -1 is outside the playable range, so this prepares the unknown face.
    faceIcon(-1);
    // Both loops end at the last enumerator by name; one appended after it must take its place
    // here.
    for (int i = 0; i <= int(AttackObject::WistaraFlower); ++i)
        attackPicture(AttackObject(i)).sprite->mesh();
    for (int i = 0; i <= int(ParticleArt::Sparkle); ++i)
        particleArt(ParticleArt(i))->mesh();
}

} // namespace content::art
