// Mission play: each behaviour with its fields in declaration order, its operations and statics.
#include "mission/AllPlayers.h"
#include "mission/AutoplayDirector.h"
#include "mission/ChangeEnviroment.h"
#include "mission/DestroyObject.h"
#include "mission/GameDialogs.h"
#include "mission/GameManager1.h"
#include "mission/LevelIntro.h"
#include "mission/KillCounter.h"
#include "mission/LevelManger.h"
#include "mission/ObjectiveHandler.h"
#include "mission/TimeController.h"
#include "mission/envstart.h"
#include "mission/ModeText.h"
#include "mission/failchecker.h"
#include "mission/safezone.h"
#include "mission/storyend.h"
#include "mission/successout.h"
#include "mission/triggerattack.h"
#include "platform/Npc.h"
#include "platform/Reflect.h"
#include "platform/Scenes.h"
#include "platform/Shooting.h"

namespace rw {

// Registers what the mission behaviours keep private too, for the drive language to read.
struct MissionRegistry {
  // Describes the plain data behind the objective list, innermost type first, so that each record
  // follows the types its own fields use: the kind and AssociatedObject, then Objective, then
  // Level.
  static void RegisterRecords(Registry& r) {
  // The names and numbers repeat the enumeration by hand, so a kind added or renumbered there has
  // to be changed here as well.
  r.AddEnum<ObjectiveTypes>("ObjectiveTypes", {{"Secure", 0}, {"Kill", 1}, {"Rescue", 2}});
  // DisableOnNext decides whether AObject is hidden when the next objective takes over; without it
  // the object stays as it is.
  r.AddRecord<AssociatedObject>("AssociatedObject")
      .Field("DisableOnNext", &AssociatedObject::DisableOnNext)
      .Field("AObject", &AssociatedObject::AObject);
  // For a Kill objective the length of AsociatedObjects is also the number of kills needed, so a
  // list of three asks for three reports.
  r.AddRecord<Objective>("Objective").Field("type", &Objective::type).Field("AsociatedObjects", &Objective::AsociatedObjects);
  // The order of All is the order of play, since ObjectiveHandler walks it with Progress from 0.
  r.AddRecord<Level>("Level").Field("All", &Level::All);
  r.AddRecord<AllPlayers>("AllPlayers").Field("SetPlayer", &AllPlayers::SetPlayer);
}

  static void RegisterController(Registry& r) {
  using G = GameManager1;
  // OnSuccessAfter has two overloads, so each pointer needs a cast to pick its signature. Both go
  // in under the same name, one without arguments and one with an int; ObjectiveHandler uses the
  // first.
  r.Add<G>("GameManager1")
      .Field("PlayButton", &G::PlayButton)
      .Field("TimeDelay", &G::TimeDelay)
      .Field("buttonSound", &G::buttonSound)
      .Field("GamePlayed", &G::GamePlayed)
      .Field("addcall", &G::addcall)
      .Field("time", &G::time)
      .Field("restart", &G::restart)
      .Op("StratGameAfterIntro", &G::StratGameAfterIntro)
      .Op("StartGame", &G::StartGame)
      .Op("StartTheGamePlay", &G::StartTheGamePlay)
      .Op("OnTapPause", &G::OnTapPause)
      .Op("OnTapResume", &G::OnTapResume)
      .Op("OnTapRestart", &G::OnTapRestart)
      .Op("OnTapMain", &G::OnTapMain)
      .Op("OnTapNext", &G::OnTapNext)
      .Op("OnFailAfter", &G::OnFailAfter)
      .Op("OnFail", &G::OnFail)
      .Op("OnSuccessAfter", static_cast<void (G::*)()>(&G::OnSuccessAfter))
      .Op("OnSuccessAfter", static_cast<void (G::*)(int)>(&G::OnSuccessAfter))
      .Op("OnSuccess", &G::OnSuccess)
      .Op("ShowAltAddsAfter", &G::ShowAltAddsAfter)
      .Op("ShowAltAdds", &G::ShowAltAdds)
      .Op("OnSuccessRate", &G::OnSuccessRate)
      .Op("OnRated", &G::OnRated)
      .Op("OnLater", &G::OnLater)
      .Op("closeCAdds", &G::closeCAdds)
      .Static("instance", &G::instance);
}

  // Ties the dialogs' panels, buttons, texts and operations to their names. The static instance is
  // the way failchecker reaches Dia_Failed and storyend reaches skipbtn, PauseBtn and RccCanvas,
  // so those members are used from outside the class too.
  static void RegisterDialogs(Registry& r) {
  using D = GameDialogs;
  r.Add<D>("GameDialogs")
      .Private("adsCheck", &D::adsCheck)
      .Field("successPanel", &D::successPanel)
      .Field("failedPanel", &D::failedPanel)
      .Field("pausedPanel", &D::pausedPanel)
      .Field("GameControls", &D::GameControls)
      .Field("commercialpanel", &D::commercialpanel)
      .Field("PauseBtn", &D::PauseBtn)
      .Field("mobileControls", &D::mobileControls)
      .Field("skipbtn", &D::skipbtn)
      .Field("lvlComplete", &D::lvlComplete)
      .Field("lvlFail", &D::lvlFail)
      .Field("buttonSound", &D::buttonSound)
      .Field("RccCanvas", &D::RccCanvas)
      .Field("RccCar", &D::RccCar)
      .Field("effects", &D::effects)
      .Field("LevelScore", &D::LevelScore)
      .Field("TotalScore", &D::TotalScore)
      .Private("diaCalled", &D::diaCalled)
      .Private("score", &D::score)
      .Private("levelStart", &D::levelStart)
      .Op("ClearUI", &D::ClearUI)
      .Op("ShowUI", &D::ShowUI)
      .Op("Dia_Success", &D::Dia_Success)
      .Op("Dia_Failed", &D::Dia_Failed)
      .Op("Dia_Paused", &D::Dia_Paused)
      .Op("Dia_Resume", &D::Dia_Resume)
      .Op("Dia_TimesUp", &D::Dia_TimesUp)
      .Op("Dia_CommercialBreak", &D::Dia_CommercialBreak)
      .Op("Btn_Main", &D::Btn_Main)
      .Op("Btn_Restart", &D::Btn_Restart)
      .Op("Btn_Next", &D::Btn_Next)
      .Op("Btn_Resume", &D::Btn_Resume)
      .Op("resetLevel", &D::resetLevel)
      .Op("ShowAdd", &D::ShowAdd)
      .Op("HideBanner", &D::HideBanner)
      .Op("PlayGame", &D::PlayGame)
      .Static("instance", &D::instance)
      .Static("rateUsFlag", &D::rateUsFlag)
      .Static("isGameOver", &D::isGameOver)
      .Static("ads", &D::ads);
}

  // Covers the handler's state except entry, which OnStart derives from currentLevel, the size of
  // AllObjectives and, with a list per mode, the active mode. Someone reading the state by name
  // therefore sees the level within the mode, not the index in use: level 4 of mode 3 shows 4
  // while entry is 24.
  static void RegisterObjectives(Registry& r) {
  using O = ObjectiveHandler;
  // ObjectiveHandler passes setcheck, on_highlightedtext and off_highlightedtext to CallLater as
  // strings spelled like the Op names here, so keep both spellings alike when renaming.
  r.Add<O>("ObjectiveHandler")
      .Field("AllObjectives", &O::AllObjectives)
      .Field("toFade", &O::toFade)
      .Private("currentLevel", &O::currentLevel)
      .Private("Started", &O::Started)
      .Field("malestretcher", &O::malestretcher)
      .Field("Progress", &O::Progress)
      .Field("Enemies", &O::Enemies)
      .Field("enemytext", &O::enemytext)
      .Field("lastcheckpointtext", &O::lastcheckpointtext)
      .Private("fading", &O::fading)
      .Private("fadeIn", &O::fadeIn)
      .Private("fadeOut", &O::fadeOut)
      .Op("InitObjeiveMech", &O::InitObjeiveMech)
      .Op("EnemyKilled", &O::EnemyKilled)
      .Op("Progressed", &O::Progressed)
      .Op("level_caseScenerio", &O::level_caseScenerio)
      .Op("checklastobjective", &O::checklastobjective)
      .Op("settextontext", &O::settextontext)
      .Op("on_highlightedtext", &O::on_highlightedtext)
      .Op("off_highlightedtext", &O::off_highlightedtext)
      .Op("setcheck", &O::setcheck)
      .Op("FadingIn", &O::FadingIn)
      .Op("FadingOut", &O::FadingOut)
      .Op("OutOfViewProcess", &O::OutOfViewProcess)
      .Static("instance", &O::instance);
}

  // Adds the behaviours that set a level up and show its kill count. LevelManger's lastEnemies,
  // lastProgress, totalProgress and its two built objects are not registered, so the registry
  // shows the total but not the values that tell when a new total is due.
  static void RegisterLevelSetup(Registry& r) {
  using L = LevelManger;
  // The private members can be named here because LevelManger declares MissionRegistry a friend; a
  // helper outside this struct could not form these pointers.
  r.Add<L>("LevelManger")
      .Private("game", &L::game)
      .Field("ActiveLevels1", &L::ActiveLevels1)
      .Field("ActiveLevels2", &L::ActiveLevels2)
      .Field("ActiveLevels3", &L::ActiveLevels3)
      .Field("ActiveLevels4", &L::ActiveLevels4)
      .Field("textStatment", &L::textStatment)
      .Field("textScore", &L::textScore)
      .Field("texttarget", &L::texttarget)
      .Field("controls", &L::controls)
      .Field("PlayerposMode1", &L::PlayerposMode1)
      .Field("PlayerposMode2", &L::PlayerposMode2)
      .Field("PlayerposMode3", &L::PlayerposMode3)
      .Field("PlayerposMode4", &L::PlayerposMode4)
      .Field("fpsplayer", &L::fpsplayer)
      .Private("remainder", &L::remainder)
      .Private("totalenemies", &L::totalenemies)
      .Private("change", &L::change)
      .Private("totalcheck", &L::totalcheck)
      .Field("Enviroment1", &L::Enviroment1)
      .Field("Enviroment2", &L::Enviroment2)
      .Field("Enviroment3", &L::Enviroment3)
      .Field("Enviroment4", &L::Enviroment4)
      .Op("resetPosition", &L::resetPosition)
      .Static("Inatance", &L::Inatance);
  r.Add<KillCounter>("KillCounter")
      .Field("text", &KillCounter::text)
      .Private("total", &KillCounter::total)
      .Private("fresh", &KillCounter::fresh);
  r.Add<LevelIntro>("LevelIntro")
      .Field("Cam", &LevelIntro::Cam)
      .Field("ToEnable", &LevelIntro::ToEnable)
      .Field("CamDummie", &LevelIntro::CamDummie)
      .Field("DontRotate", &LevelIntro::DontRotate)
      .Field("delay", &LevelIntro::delay)
      .Op("EndIt", &LevelIntro::EndIt);
}

  // Adds the countdown with three related values: timeToCompleteLevels is the allowance list,
  // timeToCompleteLevel the running rest, and remainingTime a copy of that rest taken on frames
  // where the countdown moves. While the game is paused the copy keeps its last value.
  static void RegisterTimer(Registry& r) {
  using T = TimeController;
  // The three static flags belong to the class and not to one object, so they outlast a scene's
  // controller until the next OnStart clears them.
  r.Add<T>("TimeController")
      .Field("timecounterText", &T::timecounterText)
      .Field("TimeUptext", &T::TimeUptext)
      .Field("timeToCompleteLevels", &T::timeToCompleteLevels)
      .Private("timeToCompleteLevel", &T::timeToCompleteLevel)
      .Private("checkIt", &T::checkIt)
      .Private("remainder", &T::remainder)
      .Field("remainingTime", &T::remainingTime)
      .Op("starton_failtime", &T::starton_failtime)
      .Op("Delay", &T::Delay)
      .Static("isTimeOver", &T::isTimeOver)
      .Static("isGamePaused", &T::isGamePaused)
      .Static("isAttackMode", &T::isAttackMode)
      .Static("instance", &T::instance);
}

  // Adds the trigger zones and the remaining small behaviours. Types such as failchecker,
  // successout and safezone have no Field or Op, because their work sits in the trigger callback
  // they override.
  static void RegisterZones(Registry& r) {
  r.Add<failchecker>("failchecker");
  r.Add<successout>("successout");
  // The object that is active while the player stands in the zone and inactive once the player
  // leaves.
  r.Add<triggerattack>("triggerattack").Field("fireset", &triggerattack::fireset);
  r.Add<safezone>("safezone");
  // A value set for controls does not last: OnStart replaces it with the object found by tag.
  // Skipdelay and delay are also passed to CallLater as strings, so a rename has to cover those
  // too.
  r.Add<storyend>("storyend")
      .Field("story", &storyend::story)
      .Field("gameplay", &storyend::gameplay)
      .Field("player", &storyend::player)
      .Field("fpschar", &storyend::fpschar)
      .Field("standpos", &storyend::standpos)
      .Field("controls", &storyend::controls)
      .Op("Skipdelay", &storyend::Skipdelay)
      .Op("skipall", &storyend::skipall)
      .Op("delay", &storyend::delay);
  r.Add<envstart>("envstart").Field("env", &envstart::env);
  r.Add<ChangeEnviroment>("ChangeEnviroment");
  r.Add<DestroyObject>("DestroyObject").Private("anim", &DestroyObject::anim);
  // Index 0 is mode 1, so the wording for mode 3 stands at index 2; a list shorter than the mode
  // leaves the text unchanged.
  r.Add<ModeText>("ModeText").Field("texts", &ModeText::texts);
}
};

// Registers the mission types, then sets the callbacks through which the shooting kit and the
// autoplay switch reach mission code. The callbacks are plain assignments, so a later assignment
// to the same one replaces what is set here.
void RegisterMissionTypes(Registry& r) {
  // The records go in ahead of the behaviours whose fields use them, such as AllObjectives, a list
  // of Level.
  MissionRegistry::RegisterRecords(r);
  MissionRegistry::RegisterController(r);
  MissionRegistry::RegisterDialogs(r);
  MissionRegistry::RegisterObjectives(r);
  MissionRegistry::RegisterLevelSetup(r);
  MissionRegistry::RegisterTimer(r);
  MissionRegistry::RegisterZones(r);
  // The shooting kit's targets report their kills to this scene's objective list.
  BulletHitTarget::reportKill = [] { ObjectiveHandler::instance->EnemyKilled(); };
  // Looks the handler up at the moment of the kill instead of capturing it now, as registration
  // does not depend on a scene's handler existing yet. A report does need one, set by its
  // OnCreate.
  NpcHealth::reportKill = [] { ObjectiveHandler::instance->EnemyKilled(); };
  // Registered by this free function and not by MissionRegistry, so the members named below must
  // be accessible from here; Private sets how they are entered, not how C++ lets them be reached.
  r.Add<AutoplayDirector>("AutoplayDirector")
      .Field("tapDelay", &AutoplayDirector::tapDelay)
      .Field("nextDelay", &AutoplayDirector::nextDelay)
      .Field("giveUpAfter", &AutoplayDirector::giveUpAfter)
      .Private("outcome", &AutoplayDirector::outcome)
      .Private("deathToDialog", &AutoplayDirector::deathToDialog)
      .Private("buttonClock", &AutoplayDirector::buttonClock)
      .Private("dialogClock", &AutoplayDirector::dialogClock);
  // Turning the bot on brings its director into the running game.
  Autoplay::onSwitch = [](bool on) {
    // Switching off does nothing in this callback, so a director brought in earlier is not removed
    // here.
    if (on) AutoplayDirector::Ensure();
  };
}

}  // namespace rw
