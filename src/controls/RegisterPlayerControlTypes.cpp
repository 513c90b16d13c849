/*
 * Registers the touch controller and the options menu under string names, after the touch zone
 * types they build on have been handed to their own function. Each entry pairs a name with an
 * address: Field and Private take data members, Op takes methods and Static takes a variable that
 * belongs to no single instance. The calls are chained on the result of Add, so a whole class
 * forms one statement.
 */
#include "controls/FPSInputControllerMobile.h"
#include "controls/MainMunu.h"
#include "controls/TouchScreenVal1.h"
#include "platform/Reflect.h"

namespace rw {

// Both classes declare this function a friend by this exact signature. Under another name or
// parameter list, the pointers to their private members would no longer compile.
void RegisterPlayerControlTypes(Registry& r) {
  // Covers TouchPosition and TouchScreenVal1, the type of the controller's five zone fields.
  RegisterTouchScreenVal1(r);
  using F = FPSInputControllerMobile;
  // OnFrame passes the string "SetFalse" to CallLater, so that spelling and the one registered
  // here should change together. The controller's bulletCount is a reference bound to
  // GunHandling::bulletCount, so the address given at the end reaches the same integer as either
  // name.
  r.Add<F>("FPSInputControllerMobile")
      .Private("gunHanddle", &F::gunHanddle)
      .Private("FPSmotor", &F::FPSmotor)
      .Field("touchMove", &F::touchMove)
      .Field("touchAim", &F::touchAim)
      .Field("touchShoot", &F::touchShoot)
      .Field("touchZoom", &F::touchZoom)
      .Field("touchJump", &F::touchJump)
      .Field("slider", &F::slider)
      .Field("zoom", &F::zoom)
      .Field("ImgButton", &F::ImgButton)
      .Field("TouchSensMult", &F::TouchSensMult)
      .Private("lastvalue", &F::lastvalue)
      .Field("bulletButton", &F::bulletButton)
      .Field("NoBullet", &F::NoBullet)
      .Field("showBullet", &F::showBullet)
      .Op("SetFalse", &F::SetFalse)
      .Op("changeZoom", &F::changeZoom)
      .Op("ActiveButton", &F::ActiveButton)
      .Static("bulletCount", &GunHandling::bulletCount);
  using M = MainMunu;
  // The strings repeat the members' spelling exactly, initSyles and npcGoupsNull included. Private
  // entries are the menu's working state, such as the cached styles and the resume flag, while
  // Field entries are its public settings.
  r.Add<M>("MainMunu")
      .Private("FPSPlayerComponent", &M::FPSPlayerComponent)
      .Field("useMainMenu", &M::useMainMenu)
      .Field("scaleWithScreenSize", &M::scaleWithScreenSize)
      .Field("NpcGroups", &M::NpcGroups)
      .Field("font", &M::font)
      .Field("GuiTint", &M::GuiTint)
      .Field("btnTextColor", &M::btnTextColor)
      .Field("btnActiveTextColor", &M::btnActiveTextColor)
      .Private("initSyles", &M::initSyles)
      .Field("fontSizeScaled", &M::fontSizeScaled)
      .Field("titleFontSizeScaled", &M::titleFontSizeScaled)
      .Field("fontSize", &M::fontSize)
      .Field("titleFontSize", &M::titleFontSize)
      .Field("menuPosV", &M::menuPosV)
      .Field("menuPosH", &M::menuPosH)
      .Field("buttonHeight", &M::buttonHeight)
      .Field("buttonWidth", &M::buttonWidth)
      .Private("buttonHeightAmt", &M::buttonHeightAmt)
      .Private("buttonWidthAmt", &M::buttonWidthAmt)
      .Field("buttonHeightScaled", &M::buttonHeightScaled)
      .Field("buttonWidthScaled", &M::buttonWidthScaled)
      .Field("buttonSpacing", &M::buttonSpacing)
      .Private("buttonV", &M::buttonV)
      .Private("buttonH", &M::buttonH)
      .Private("menuDisplayed", &M::menuDisplayed)
      .Private("resumePress", &M::resumePress)
      .Private("dzState", &M::dzState)
      .Private("dzButtonState", &M::dzButtonState)
      .Private("invulButtonState", &M::invulButtonState)
      .Private("giveAllButtonState", &M::giveAllButtonState)
      .Private("aSource", &M::aSource)
      .Field("buttonClickFx", &M::buttonClickFx)
      .Field("buttonFxVol", &M::buttonFxVol)
      .Field("invulClickFx", &M::invulClickFx)
      .Field("invulFxVol", &M::invulFxVol)
      .Field("giveAllClickFx", &M::giveAllClickFx)
      .Field("giveAllFxVol", &M::giveAllFxVol)
      .Field("beepClickFx", &M::beepClickFx)
      .Field("beepFxVol", &M::beepFxVol)
      .Private("buttonActive", &M::buttonActive)
      .Private("buttonInActive", &M::buttonInActive)
      .Private("toggleButtonStyle1", &M::toggleButtonStyle1)
      .Private("toggleButtonStyle2", &M::toggleButtonStyle2)
      .Private("toggleButtonStyle3", &M::toggleButtonStyle3)
      .Private("mainButtonSyle", &M::mainButtonSyle)
      .Private("mapButtonStyle", &M::mapButtonStyle)
      .Private("npcGoupsNull", &M::npcGoupsNull)
      .Private("titleStyle", &M::titleStyle)
      .Private("hungerThirstActive", &M::hungerThirstActive);
}

}  // namespace rw
