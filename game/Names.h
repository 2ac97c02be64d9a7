// The names the game and its content share: physics layers, tags, sorting layers, and the scene
// objects that behaviours look up by name. Content registers and builds them; behaviours compare
// and find them. One spelling, here, so that a renamed object cannot silently go missing.
#pragma once

namespace names {

/// Physics layers.
namespace layer {
constexpr const char* Default = "Default";
constexpr const char* Floor = "Floor";
/// A character's body (tag "Player").
constexpr const char* Player = "Player";
/// Attack areas, stomp areas and attack objects (tags "AttackCollider", "TramplingCollider").
constexpr const char* PlayerAttack = "PlayerAttack";
/// The trigger box of enemies and obstacles (tags "Enemy", "Obstacle").
constexpr const char* Enemy = "Enemy";
/// The solid feet that keep enemies and obstacles on their floors.
constexpr const char* EnemyFoot = "EnemyFoot";
/// Point stars, friend crystals and the goal gate.
constexpr const char* PickUp = "PickUp";
/// Solid parts of small things that bounce on floors (stars, cartridges).
constexpr const char* PickUpFoot = "PickUpFoot";
/// Knocked-out enemies, hit characters and spent attack objects: touch nothing.
constexpr const char* UnTouchObject = "UnTouchObject";
} // namespace layer

/// Tags.
namespace tag {
constexpr const char* Player = "Player";
constexpr const char* AttackCollider = "AttackCollider";
constexpr const char* TramplingCollider = "TramplingCollider";
constexpr const char* Enemy = "Enemy";
constexpr const char* Obstacle = "Obstacle";
constexpr const char* Floor = "Floor";
constexpr const char* GoalGate = "GoalGate";
constexpr const char* MagicalStone = "MagicalStone";
constexpr const char* UnTouchObject = "UnTouchObject";
} // namespace tag

/// Sorting layers, back to front.
namespace sorting {
constexpr const char* Background = "Background";
constexpr const char* Floor = "Floor";
constexpr const char* Default = "Default";
constexpr const char* Item = "Item";
constexpr const char* Enemy = "Enemy";
constexpr const char* Player = "Player";
constexpr const char* Effect = "Effect";
constexpr const char* Front = "Front";
} // namespace sorting

/// Scene objects that behaviours find by name.
namespace object {
/// The scene's music player (BGMAudioManagerScript).
constexpr const char* BGMAudioManager = "BGMAudioManager";
/// The scene's effect player (SEAudioManagerScript).
constexpr const char* SEAudioManager = "SEAudioManager";
/// The run's party (PartyController).
constexpr const char* PartyController = "PartyController";
/// The run's referee (MainGameController).
constexpr const char* MainGameController = "MainGameController";
} // namespace object

} // namespace names
