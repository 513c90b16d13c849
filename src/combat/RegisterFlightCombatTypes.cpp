// The flight combat behaviours, private state included for the drive language.
#include "combat/EnemyDead.h"
#include "combat/GameManager.h"
#include "combat/GameUI.h"
#include "combat/Plane_AI.h"
#include "combat/Plane_Player.h"
#include "combat/PlayerController1.h"
#include "combat/PlayerDead.h"
#include "combat/PlayerManager.h"
#include "platform/Reflect.h"

namespace rw {

// C++ lets a pointer to a private member be formed only where that member is accessible, so a
// class whose private state is listed here has to name this struct as a friend.
struct FlightCombatRegistry {
  static void Register(Registry& r) {
    // The strings stand apart from the C++ names: renaming a member leaves its registered name as
    // it was until the string is edited.
    r.Add<GameManager>("GameManager")
        .Field("Score", &GameManager::Score)
        .Field("Killed", &GameManager::Killed)
        .Op("AddScore", &GameManager::AddScore)
        .Op("GameOver", &GameManager::GameOver);
    // Both death behaviours pass FlightOnDead as a second type argument; the other types here pass
    // only their own.
    r.Add<EnemyDead, FlightOnDead>("EnemyDead").Field("ScoreAdd", &EnemyDead::ScoreAdd);
    r.Add<PlayerDead, FlightOnDead>("PlayerDead");
    using U = GameUI;
    r.Add<U>("GameUI")
        .Field("killedtext", &U::killedtext)
        .Field("healthtext", &U::healthtext)
        .Field("Reloadingtext", &U::Reloadingtext)
        .Field("ammotext", &U::ammotext)
        .Field("totalenemies", &U::totalenemies)
        .Field("skin", &U::skin)
        .Field("Logo", &U::Logo)
        .Field("Mode", &U::Mode)
        .Private("game", &U::game)
        .Private("play", &U::play)
        .Private("weapon", &U::weapon)
        .Field("weaponicons", &U::weaponicons)
        .Field("buttonsound", &U::buttonsound)
        .Private("i", &U::i)
        .Op("death", &U::death);
    r.Add<PlayerManager>("PlayerManager")
        .Field("PlayerControl", &PlayerManager::PlayerControl)
        .Field("Indicate", &PlayerManager::Indicate);
    // These three are added by name alone, with no fields or operations listed.
    r.Add<Plane_AI>("Plane_AI");
    r.Add<Plane_Player>("Plane_Player");
    r.Add<PlayerController1>("PlayerController1");
  }
};

void RegisterFlightCombatTypes(Registry& r) { FlightCombatRegistry::Register(r); }

}  // namespace rw
