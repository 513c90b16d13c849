// The front-end screens: each behaviour with its fields in declaration order, its operations
// and its statics.
#include "screens/RegisterScreenTypes.h"

#include "screens/ChoiceMarks.h"
#include "screens/HorseSelection.h"
#include "screens/MainMenu.h"
#include "screens/MissionFourSelection.h"
#include "screens/MissionOneSelection.h"
#include "screens/MissionSelection.h"
#include "screens/MissionThreeSelection.h"
#include "screens/MissionTwoSelection.h"
#include "screens/PortraitCamera.h"
#include "screens/SettingsScreen.h"
#include "screens/SliderMenu.h"
#include "screens/StoreNotice.h"
#include "screens/WeaponSlection.h"
#include "screens/changeValueScroll.h"
#include "screens/levelstarter.h"
#include "screens/loadingscreen1.h"
#include "screens/player_selection.h"
#include "screens/privacypolicy.h"
#include "screens/weapontoggler.h"
#include "screens/weapontoggler1.h"

namespace rw {

namespace {

// The shared members are declared on the base; each grid registers them as its own.
template <class T>
void AddSingleModeGrid(Registry& r, const char* name) {
  using Op = void (T::*)();
  using GO = Ref<GameObject>;
  // The members are inherited from SingleModeLevelGrid, so &T::loading has the type of a pointer
  // into the base, not into T. Spelling out each field's type and casting each method to Op
  // converts it to a pointer to a member of T. The template keyword is needed because the result
  // of Add<T> depends on T. OnLoading hands the text "NextScene" to CallLater, so that text and
  // the operation's name must stay alike.
  r.Add<T>(name)
      .template Field<GO>("loading", &T::loading)
      .template Field<GO>("back", &T::back)
      .template Field<GO>("backBtn", &T::backBtn)
      .template Field<Ref<AudioClip>>("buttonSound", &T::buttonSound)
      .template Field<int>("levelOpen", &T::levelOpen)
      .template Field<List<GO>>("levelsContent", &T::levelsContent)
      .Op("OnBtnBack", static_cast<Op>(&T::OnBtnBack))
      .Op("OnBtnLevel1", static_cast<Op>(&T::OnBtnLevel1))
      .Op("OnBtnLevel2", static_cast<Op>(&T::OnBtnLevel2))
      .Op("OnBtnLevel3", static_cast<Op>(&T::OnBtnLevel3))
      .Op("OnBtnLevel4", static_cast<Op>(&T::OnBtnLevel4))
      .Op("OnBtnLevel5", static_cast<Op>(&T::OnBtnLevel5))
      .Op("OnBtnLevel6", static_cast<Op>(&T::OnBtnLevel6))
      .Op("OnBtnLevel7", static_cast<Op>(&T::OnBtnLevel7))
      .Op("OnBtnLevel8", static_cast<Op>(&T::OnBtnLevel8))
      .Op("OnBtnLevel9", static_cast<Op>(&T::OnBtnLevel9))
      .Op("OnBtnLevel10", static_cast<Op>(&T::OnBtnLevel10))
      .Op("OnLoading", static_cast<Op>(&T::OnLoading))
      .Op("NextScene", static_cast<Op>(&T::NextScene));
}

// The explicit field types and Op casts accept members T declares itself as well as inherited
// ones, since a pointer to a base member converts to a pointer to a member of the derived class.
template <class T>
void AddIconCycler(Registry& r, const char* name) {
  using Op = void (T::*)();
  r.Add<T>(name)
      .template Field<List<Ref<GameObject>>>("icons", &T::icons)
      .template Field<int>("i", &T::i)
      .Op("arrowforward", static_cast<Op>(&T::arrowforward))
      .Op("arrowbackward", static_cast<Op>(&T::arrowbackward))
      .Op("changer", static_cast<Op>(&T::changer));
}

}  // namespace

// Each chain starts with Add, which ties a class to its name, and goes on with its members. The
// compiler checks the member pointers but not the strings beside them, so a misspelt string still
// builds; the strings repeat the C++ identifiers exactly, including spellings such as
// "WeaponSlection" and "ButtonNexLevel". A private member can be named here only if its class
// makes this function a friend, as SliderMenu and WeaponSlection do. Overrides such as OnStart and
// OnFrame are not listed.
void RegisterScreenTypes(Registry& r) {
  // Seven of the operations each wrap one call of the private Change, which stays unlisted
  // together with Refresh. Refresh skips labels that are not set, while Open relies on both
  // settings and settingsPanel being filled in.
  r.Add<SettingsScreen>("SettingsScreen")
      .Field("settingsPanel", &SettingsScreen::settingsPanel)
      .Field("settings", &SettingsScreen::settings)
      .Field("sensitivityText", &SettingsScreen::sensitivityText)
      .Field("invertText", &SettingsScreen::invertText)
      .Field("volumeText", &SettingsScreen::volumeText)
      .Field("touchText", &SettingsScreen::touchText)
      .Field("frameRateText", &SettingsScreen::frameRateText)
      .Field("buttonSound", &SettingsScreen::buttonSound)
      .Op("Open", &SettingsScreen::Open)
      .Op("Close", &SettingsScreen::Close)
      .Op("SensitivityUp", &SettingsScreen::SensitivityUp)
      .Op("SensitivityDown", &SettingsScreen::SensitivityDown)
      .Op("ToggleInvertY", &SettingsScreen::ToggleInvertY)
      .Op("VolumeUp", &SettingsScreen::VolumeUp)
      .Op("VolumeDown", &SettingsScreen::VolumeDown)
      .Op("ToggleTouchControls", &SettingsScreen::ToggleTouchControls)
      .Op("ToggleFrameRate", &SettingsScreen::ToggleFrameRate);
  // The three statics hold one value for the whole program, not one per menu, so they outlive a
  // scene change that replaces the MainMenu object. Exitadd belongs to the object.
  r.Add<MainMenu>("MainMenu")
      .Field("mainMenu", &MainMenu::mainMenu)
      .Field("dialogexit", &MainMenu::dialogexit)
      .Field("play", &MainMenu::play)
      .Field("ContinueBtn", &MainMenu::ContinueBtn)
      .Field("feedback", &MainMenu::feedback)
      .Field("exitbt", &MainMenu::exitbt)
      .Field("playerobj1", &MainMenu::playerobj1)
      .Field("buttonSound", &MainMenu::buttonSound)
      .Field("zombie1", &MainMenu::zombie1)
      .Field("gamename", &MainMenu::gamename)
      .Field("modePanel", &MainMenu::modePanel)
      .Private("Exitadd", &MainMenu::Exitadd)
      .Op("Play", &MainMenu::Play)
      .Op("Continue", &MainMenu::Continue)
      .Op("FeedBack", &MainMenu::FeedBack)
      .Op("moreapps", &MainMenu::moreapps)
      .Op("Exit", &MainMenu::Exit)
      .Op("ButtonYes", &MainMenu::ButtonYes)
      .Op("ButtonNo", &MainMenu::ButtonNo)
      .Op("mode1", &MainMenu::mode1)
      .Op("mode2", &MainMenu::mode2)
      .Op("mode3", &MainMenu::mode3)
      .Op("mode4", &MainMenu::mode4)
      .Op("modePlay", &MainMenu::modePlay)
      .Op("modeBack", &MainMenu::modeBack)
      .Static("ads", &MainMenu::ads)
      .Static("mainmenufirst", &MainMenu::mainmenufirst)
      .Static("adsalternative", &MainMenu::adsalternative);

  r.Add<PortraitCamera>("PortraitCamera")
      .Field("portraitPosition", &PortraitCamera::portraitPosition)
      .Field("portraitRotation", &PortraitCamera::portraitRotation)
      .Field("narrowPose", &PortraitCamera::narrowPose)
      .Field("narrowPosition", &PortraitCamera::narrowPosition)
      .Field("narrowRotation", &PortraitCamera::narrowRotation)
      .Op("Place", &PortraitCamera::Place);
  // Every StoreNotice of a run reads the same static flag. Putting it back to false lets the next
  // OnStart show the notice again, as long as Store::MovedAsideName still returns a name.
  r.Add<StoreNotice>("StoreNotice")
      .Field("panel", &StoreNotice::panel)
      .Field("message", &StoreNotice::message)
      .Field("buttonSound", &StoreNotice::buttonSound)
      .Op("OnOk", &StoreNotice::OnOk)
      .Static("shown", &StoreNotice::shown);

  // NextScene is also entered for the level grids, each time with a pointer to that class's own
  // method. The loading operation is OnLoading1 here but OnLoading there.
  r.Add<MissionSelection>("MissionSelection")
      .Field("buttonSound", &MissionSelection::buttonSound)
      .Field("loading", &MissionSelection::loading)
      .Field("bg", &MissionSelection::bg)
      .Field("scroll", &MissionSelection::scroll)
      .Field("btns", &MissionSelection::btns)
      .Field("missions", &MissionSelection::missions)
      .Field("freebattle", &MissionSelection::freebattle)
      .Field("levelsContent", &MissionSelection::levelsContent)
      .Field("levelOpen", &MissionSelection::levelOpen)
      .Op("OnBtnBack", &MissionSelection::OnBtnBack)
      .Op("ChangeScene", &MissionSelection::ChangeScene)
      .Op("SelectWeather", &MissionSelection::SelectWeather)
      .Op("Missions", &MissionSelection::Missions)
      .Op("FreeBattle", &MissionSelection::FreeBattle)
      .Op("OnLoading1", &MissionSelection::OnLoading1)
      .Op("NextScene", &MissionSelection::NextScene)
      .Static("levelLoaded", &MissionSelection::levelLoaded)
      .Static("levelloadedNo", &MissionSelection::levelloadedNo);

  // This class cannot go through AddSingleModeGrid, which expects backBtn, one levelOpen and one
  // levelsContent; here there are button_back and four numbered canvases, content lists and
  // open-level counters. The operation names match the template's, so an operation added to all
  // the grids has to be entered in both places.
  r.Add<MissionOneSelection>("MissionOneSelection")
      .Field("back", &MissionOneSelection::back)
      .Field("loading", &MissionOneSelection::loading)
      .Field("button_back", &MissionOneSelection::button_back)
      .Field("buttonSound", &MissionOneSelection::buttonSound)
      .Field("levelSelectionCanvas1", &MissionOneSelection::levelSelectionCanvas1)
      .Field("levelSelectionCanvas2", &MissionOneSelection::levelSelectionCanvas2)
      .Field("levelSelectionCanvas3", &MissionOneSelection::levelSelectionCanvas3)
      .Field("levelSelectionCanvas4", &MissionOneSelection::levelSelectionCanvas4)
      .Field("levelsContent1", &MissionOneSelection::levelsContent1)
      .Field("levelsContent2", &MissionOneSelection::levelsContent2)
      .Field("levelsContent3", &MissionOneSelection::levelsContent3)
      .Field("levelsContent4", &MissionOneSelection::levelsContent4)
      .Private("levelOpenMode1", &MissionOneSelection::levelOpenMode1)
      .Private("levelOpenMode2", &MissionOneSelection::levelOpenMode2)
      .Private("levelOpenMode3", &MissionOneSelection::levelOpenMode3)
      .Private("levelOpenMode4", &MissionOneSelection::levelOpenMode4)
      .Op("OnBtnBack", &MissionOneSelection::OnBtnBack)
      .Op("OnBtnLevel1", &MissionOneSelection::OnBtnLevel1)
      .Op("OnBtnLevel2", &MissionOneSelection::OnBtnLevel2)
      .Op("OnBtnLevel3", &MissionOneSelection::OnBtnLevel3)
      .Op("OnBtnLevel4", &MissionOneSelection::OnBtnLevel4)
      .Op("OnBtnLevel5", &MissionOneSelection::OnBtnLevel5)
      .Op("OnBtnLevel6", &MissionOneSelection::OnBtnLevel6)
      .Op("OnBtnLevel7", &MissionOneSelection::OnBtnLevel7)
      .Op("OnBtnLevel8", &MissionOneSelection::OnBtnLevel8)
      .Op("OnBtnLevel9", &MissionOneSelection::OnBtnLevel9)
      .Op("OnBtnLevel10", &MissionOneSelection::OnBtnLevel10)
      .Op("OnLoading", &MissionOneSelection::OnLoading)
      .Op("NextScene", &MissionOneSelection::NextScene);

  // The mode number is not a registered field: SingleModeLevelGrid has no default constructor, so
  // a derived grid passes the number from its own constructor. In mode 2, for instance,
  // OnBtnLevel3 calls PressLevel(2), which stores (2 - 1) * 10 + 2 = 12 in
  // GlobalScripts::CurrLevelIndex.
  AddSingleModeGrid<MissionTwoSelection>(r, "MissionTwoSelection");
  // Mode 2 stores 10 to 19, mode 3 stores 20 to 29 and mode 4 stores 30 to 39, so their level
  // indices do not overlap.
  AddSingleModeGrid<MissionThreeSelection>(r, "MissionThreeSelection");
  AddSingleModeGrid<MissionFourSelection>(r, "MissionFourSelection");

  // Weapons and specs need four entries each, in the same order, because ShowPage applies index,
  // which stays within 0 to 3, to both lists and runs through all four. nextOrprevious is the one
  // operation here that takes a number; a value other than 0 or 1 leaves the page where it is but
  // still shows it again. once carries a request from Buy to the next OnFrame.
  r.Add<WeaponSlection>("WeaponSlection")
      .Field("Weapons", &WeaponSlection::Weapons)
      .Field("specs", &WeaponSlection::specs)
      .Field("SelectButton", &WeaponSlection::SelectButton)
      .Field("BuyButton", &WeaponSlection::BuyButton)
      .Field("WeaponPrice", &WeaponSlection::WeaponPrice)
      .Field("cash", &WeaponSlection::cash)
      .Field("Message", &WeaponSlection::Message)
      .Field("buttonSound", &WeaponSlection::buttonSound)
      .Field("priceCaption", &WeaponSlection::priceCaption)
      .Private("index", &WeaponSlection::index)
      .Private("wprice", &WeaponSlection::wprice)
      .Private("tCash", &WeaponSlection::tCash)
      .Private("once", &WeaponSlection::once)
      .Op("nextOrprevious", &WeaponSlection::nextOrprevious)
      .Op("Select", &WeaponSlection::Select)
      .Op("Back", &WeaponSlection::Back)
      .Op("Buy", &WeaponSlection::Buy);

  r.Add<HorseSelection>("HorseSelection")
      .Field("buttonSound", &HorseSelection::buttonSound)
      .Field("GOList", &HorseSelection::GOList)
      .Private("_currentID", &HorseSelection::_currentID)
      .Field("nextbtn", &HorseSelection::nextbtn)
      .Field("levelOpen", &HorseSelection::levelOpen)
      .Field("Selectbtn", &HorseSelection::Selectbtn)
      .Field("textselect", &HorseSelection::textselect)
      .Field("GOLocationSpot", &HorseSelection::GOLocationSpot)
      .Op("ShowNext", &HorseSelection::ShowNext)
      .Op("ShowPrevious", &HorseSelection::ShowPrevious)
      .Op("ShowID", &HorseSelection::ShowID)
      .Op("ButtonBack", &HorseSelection::ButtonBack)
      .Op("ButtonNexLevel", &HorseSelection::ButtonNexLevel);

  // Only operations are entered. nextbtn is a method here but a field of HorseSelection, so the
  // name alone does not tell the kind of member.
  r.Add<player_selection>("player_selection")
      .Op("backtbtn", &player_selection::backtbtn)
      .Op("nextbtn", &player_selection::nextbtn);

  // AddIconCycler must compile for both of these classes, so a member that only one of them has
  // cannot be entered through it.
  AddIconCycler<weapontoggler>(r, "weapontoggler");
  AddIconCycler<weapontoggler1>(r, "weapontoggler1");

  r.Add<ChoiceMarks>("ChoiceMarks")
      .Field("key", &ChoiceMarks::key)
      .Field("marks", &ChoiceMarks::marks)
      .Field("normal", &ChoiceMarks::normal)
      .Field("selected", &ChoiceMarks::selected)
      .Op("Mark", &ChoiceMarks::Mark);

  // OnStart writes Element_Margin, n and ScrollSteps, so values given to them earlier do not last:
  // the margin becomes 36 and the other two follow from the number of thumbnails. Element_Width
  // and Element_Height are read only in OnStart, and changing them later resizes nothing.
  // Transition_In and Transition_Out are the share of the remaining distance covered per frame,
  // limited to 0 to 1. k is the bar position the buttons aim for.
  r.Add<SliderMenu>("SliderMenu")
      .Field("YourCanvas", &SliderMenu::YourCanvas)
      .Field("SlidesInView", &SliderMenu::SlidesInView)
      .Field("buttonSound", &SliderMenu::buttonSound)
      .Field("Enable_Show_ScrollBar", &SliderMenu::Enable_Show_ScrollBar)
      .Field("HorizontalScrollBar", &SliderMenu::HorizontalScrollBar)
      .Field("ShowButtons", &SliderMenu::ShowButtons)
      .Field("ButtonSprite", &SliderMenu::ButtonSprite)
      .Private("k", &SliderMenu::k)
      .Private("ButtonClicked", &SliderMenu::ButtonClicked)
      .Field("Background", &SliderMenu::Background)
      .Field("ScrollContent", &SliderMenu::ScrollContent)
      .Field("LevelThumbnails", &SliderMenu::LevelThumbnails)
      .Field("SlidesNamePrefix", &SliderMenu::SlidesNamePrefix)
      .Field("Element_Width", &SliderMenu::Element_Width)
      .Field("Element_Height", &SliderMenu::Element_Height)
      .Field("Element_Margin", &SliderMenu::Element_Margin)
      .Field("Element_Scale", &SliderMenu::Element_Scale)
      .Field("Transition_In", &SliderMenu::Transition_In)
      .Field("Transition_Out", &SliderMenu::Transition_Out)
      .Field("PreviousSlideColor", &SliderMenu::PreviousSlideColor)
      .Field("ActiveSlideColor", &SliderMenu::ActiveSlideColor)
      .Field("NextSlideColor", &SliderMenu::NextSlideColor)
      .Field("DesktopPlatform", &SliderMenu::DesktopPlatform)
      .Private("n", &SliderMenu::n)
      .Private("ScrollSteps", &SliderMenu::ScrollSteps)
      .Op("NextButton", &SliderMenu::NextButton)
      .Op("PreviousButton", &SliderMenu::PreviousButton)
      .Op("ContentDrag", &SliderMenu::ContentDrag);

  // There are no members to enter, as the class only overrides OnStart; the entry just makes its
  // name known.
  r.Add<changeValueScroll>("changeValueScroll");

  // The class sets both numbers itself: OnEnable puts waitTime at 10, and Countdown starts
  // currCountdownValue at 10 and takes off 1 every half second while it is above 2. That makes
  // eight waits, about 4 seconds of real time, before coolingDown turns false.
  r.Add<loadingscreen1>("loadingscreen1")
      .Field("loadingBar", &loadingscreen1::loadingBar)
      .Private("currCountdownValue", &loadingscreen1::currCountdownValue)
      .Field("coolingDown", &loadingscreen1::coolingDown)
      .Field("waitTime", &loadingscreen1::waitTime);

  // OnStart schedules Gameplayload by this exact name. Running it sooner makes the switch at once,
  // and the scheduled call then sets the same states again.
  r.Add<levelstarter>("levelstarter")
      .Field("startstory", &levelstarter::startstory)
      .Field("gameplay", &levelstarter::gameplay)
      .Field("controls", &levelstarter::controls)
      .Op("Gameplayload", &levelstarter::Gameplayload);

  r.Add<privacypolicy>("privacypolicy")
      .Field("scrollview", &privacypolicy::scrollview)
      .Field("crossbt", &privacypolicy::crossbt)
      .Field("privacyButton", &privacypolicy::privacyButton)
      .Op("OnPrivacyButtonClicked", &privacypolicy::OnPrivacyButtonClicked)
      .Op("OnExitButtonClicked", &privacypolicy::OnExitButtonClicked);
}

}  // namespace rw
