/*
 * Describes the UI, audio, animation and render types to the registry: their fields, operations,
 * computed properties and enum names. RegisterIoTypes is the way in; it installs the asset hooks,
 * then runs one function for each group. Fields are mostly bound by member pointer. Operations go
 * in either as methods or through AddOp, which wraps a plain function, records its parameter types
 * and checks the argument count at the call. Computed members come last because they extend types
 * that the earlier groups have registered.
 */
#include "engine/io/RegisterIoTypes.h"

#include <utility>

#include "engine/render/RenderAssets.h"
#include "engine/ui/UiArgField.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Gui.h"
#include "platform/Render.h"
#include "platform/UI.h"

namespace rw {

// Both are declared here because RegisterIoTypes passes their addresses to the asset library; a
// change of signature has to be made at the definitions too.
std::unique_ptr<Asset> MakeAudioClip(std::string_view name);
std::string MissingAudioClip(std::string_view name);

namespace {

template <class C, class... A, std::size_t... I>
void CallWith(void (*call)(C&, A...), C& self, [[maybe_unused]] std::span<const Value> args, const std::string& name,
              std::index_sequence<I...>) {
  call(self, detail::ArgAs<A>(args[I], name.c_str())...);
}

// An operation whose parameters are given as types, for members that take names as views.
template <class C, class... A>
void AddOp(TypeInfo& info, std::string name, void (*call)(C&, A...)) {
  OpDesc op;
  op.name = name;
  // The descriptions stand in parameter order, so CrossFade lists string and then float.
  op.params = {&TypeDescOf<A>...};
  // The lambda outlives this call inside the type's info, so it captures the function pointer and
  // the name by value.
  op.invoke = [call, name](Component& self, std::span<const Value> args) {
    // The count must match exactly, because CallWith indexes args unchecked. CrossFade invoked
    // with one argument throws with the text "CrossFade takes 2 arguments".
    if (args.size() != sizeof...(A)) throw EngineError(name + " takes " + std::to_string(sizeof...(A)) + " arguments");
    // The static_cast does no test at run time, so self must be a C or a type derived from it.
    CallWith(call, static_cast<C&>(self), args, name, std::index_sequence_for<A...>{});
  };
  // Appended without looking for an operation of the same name, which lets Animation hold two
  // called Play.
  info.ops.push_back(std::move(op));
}

// Members computed from a component's state, beside its fields; none is set from a scene file.
void RegisterComputedMembers(Registry& r) {
  // The builder is opened on the info the type already has, so this adds to its description
  // instead of registering the type anew. The slot must therefore be filled before this function
  // runs.
  TypeBuilder<Text>(TypeSlot<Text>::info)
      .Property("bold", [](const Text& t) { return t.Bold(); }, [](Text& t, bool b) { t.SetBold(b); }, false);
  TypeBuilder<Image>(TypeSlot<Image>::info)
      .Property("alpha", [](const Image& i) { return i.Alpha(); }, [](Image& i, float a) { i.SetAlpha(a); }, false);
  // Put on Graphic, the base that Text is registered with, and given a getter but no setter, since
  // the value is worked out from the component's state.
  TypeBuilder<Graphic>(TypeSlot<Graphic>::info).Property("shown", [](const Graphic& g) { return g.IsShown(); });
  TypeBuilder<Selectable>(TypeSlot<Selectable>::info).Property("shown", [](const Selectable& s) { return s.IsShown(); });
  TypeBuilder<RectTransform>(TypeSlot<RectTransform>::info)
      .Property("rect", [](const RectTransform& t) { return t.ScreenRect(); });
  TypeBuilder<ScrollView>(TypeSlot<ScrollView>::info)
      .Property("normalizedPosition", [](const ScrollView& v) { return v.NormalizedPosition(); });
  TypeBuilder<AudioSource>(TypeSlot<AudioSource>::info)
      .Property("isPlaying", [](const AudioSource& a) { return a.IsPlaying(); })
      .Property("time", [](const AudioSource& a) { return a.Time(); });
  // playing and isPlaying call two different methods, so do not fold them into one without
  // comparing what those return.
  TypeBuilder<Animation>(TypeSlot<Animation>::info)
      .Property("playing", [](const Animation& a) { return a.Playing(); })
      .Property("isPlaying", [](const Animation& a) { return a.IsPlaying(); });
  TypeBuilder<Animator>(TypeSlot<Animator>::info).Property("state", [](const Animator& a) { return a.CurrentState(); });
  // Unlike the types above, AudioClip is registered right here, as an object type under Asset, so
  // its two members can be chained onto the new builder.
  r.AddObjectType<AudioClip>("AudioClip", TypeSlot<Asset>::info)
      .Property("plays", [](const AudioClip& c) { return c.Plays(); })
      .Property("length", [](const AudioClip& c) { return c.length; });
}

// The numbers are written out by hand and must agree with the C++ enumerators. Reordering an enum
// still compiles, but its names would then stand for the wrong values here.
void RegisterEnums(Registry& r) {
  // Row times three plus column: MiddleRight is row 1, column 2, so 1 * 3 + 2 = 5.
  r.AddEnum<TextAnchor>("TextAnchor", {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
                                       {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7},
                                       {"LowerRight", 8}});
  // The values add up like flags: Bold 1 and Italic 2 make BoldAndItalic 3.
  r.AddEnum<FontStyle>("FontStyle", {{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldAndItalic", 3}});
  r.AddEnum<ImageType>("ImageType", {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}});
  r.AddEnum<FillMethod>("FillMethod",
                        {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}});
  r.AddEnum<SliderDirection>("SliderDirection",
                             {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
  // The names and numbers equal SliderDirection's, but this is a separate C++ type and needs its
  // own entry.
  r.AddEnum<ScrollbarDirection>("ScrollbarDirection",
                                {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
  r.AddEnum<CanvasScaleMode>("CanvasScaleMode", {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}, {"MatchShorterSide", 2}});
  r.AddEnum<MovementType>("MovementType", {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}});
  // Box and Cube are two names for value 1, so a scene may use either, and the number alone does
  // not tell which was written.
  r.AddEnum<MeshPrimitive>("MeshPrimitive", {{"None", 0}, {"Box", 1}, {"Cube", 1}, {"Sphere", 2}, {"Capsule", 3},
                                             {"Cylinder", 4}, {"Plane", 5}, {"Quad", 6}});
  r.AddEnum<LightType>("LightType", {{"Directional", 0}, {"Point", 1}, {"Spot", 2}});
  r.AddEnum<CameraClear>("CameraClear", {{"Skybox", 0}, {"SolidColor", 1}, {"Depth", 2}, {"Nothing", 3}});
  r.AddEnum<AnimProperty>("AnimProperty", {{"Position", 0}, {"Rotation", 1}, {"Scale", 2}});
  r.AddEnum<WrapMode>("WrapMode", {{"Default", 0}, {"Once", 1}, {"Loop", 2}, {"PingPong", 3}, {"ClampForever", 4}});
  r.AddEnum<AnimParamType>("AnimParamType", {{"Int", 0}, {"Float", 1}, {"Bool", 2}, {"Trigger", 3}});
  r.AddEnum<AnimCondition>("AnimCondition",
                           {{"Equals", 0}, {"NotEqual", 1}, {"Greater", 2}, {"Less", 3}, {"If", 4}, {"IfNot", 5}});
}

// A RectTransform and the shapes' rectangles carry the same layout fields.
template <class R>
TypeBuilder<R>& LayoutFields(TypeBuilder<R>& b) {
  // For a member inherited from a base, &R::anchorMin has the base's member pointer type; the cast
  // turns it into one of R, so the same lines serve types that declare the fields and types that
  // inherit them. The builder comes back by reference for further chaining.
  return b.Field("anchorMin", static_cast<Vec2 R::*>(&R::anchorMin))
      .Field("anchorMax", static_cast<Vec2 R::*>(&R::anchorMax))
      .Field("anchoredPosition", static_cast<Vec2 R::*>(&R::anchoredPosition))
      .Field("sizeDelta", static_cast<Vec2 R::*>(&R::sizeDelta))
      .Field("pivot", static_cast<Vec2 R::*>(&R::pivot));
}
// Takes an rvalue so that the temporary from r.Add can be passed straight in. Inside, b has a name
// and is an lvalue, which is what LayoutFields asks for. The shapes get a scale on top of the
// shared fields; RectTransform does not get one here.
template <class R>
void ShapeRectFields(TypeBuilder<R>&& b) {
  LayoutFields(b).Field("scale", static_cast<Vec2 R::*>(&R::scale));
}

void RegisterUi(Registry& r) {
  r.AddRecord<UiCall>("UiCall")
      .Field("target", &UiCall::target)
      .Field("type", &UiCall::type)
      .Field("op", &UiCall::op)
      .Field("arg", &UiCall::arg);
  r.Add<Canvas>("Canvas")
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("uiScaleMode", &Canvas::uiScaleMode)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("portraitReferenceResolution", &Canvas::portraitReferenceResolution)
      .Field("narrowReferenceResolution", &Canvas::narrowReferenceResolution);
  {
    // LayoutFields needs an lvalue, so the builder gets a name first; the block keeps that name
    // out of the rest of the function.
    auto b = r.Add<RectTransform>("RectTransform");
    LayoutFields(b);
  }
  ShapeRectFields(r.Add<PortraitRect>("PortraitRect"));
  ShapeRectFields(r.Add<NarrowRect>("NarrowRect"));
  // Info returns the stored description by reference, so clearing create changes the registered
  // type: a bare Graphic has no factory and serves as a base. It is added before Text, which names
  // it as its base.
  r.Add<Graphic>("Graphic").Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget).Info().create =
      nullptr;
  r.Add<Text, Graphic>("Text")
      .Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("shadowColor", &Text::shadowColor)
      .Field("shadowOffset", &Text::shadowOffset)
      .Field("outlineColor", &Text::outlineColor)
      .Field("outlineWidth", &Text::outlineWidth)
      .Field("fontSize", &Text::fontSize)
      .Field("fontStyle", &Text::fontStyle)
      .Field("alignment", &Text::alignment)
      .Field("lineSpacing", &Text::lineSpacing);
  // Image lists its members in its own Register function, as Slider and Scrollbar do below; a new
  // field of theirs belongs there.
  Image::Register(r);
  // Handled like Graphic: the shared state and colours are described once, and the cleared factory
  // keeps a bare Selectable from being created through its info.
  r.Add<Selectable>("Selectable")
      .Field("interactable", &Selectable::interactable)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("normalColor", &Selectable::normalColor)
      .Field("highlightedColor", &Selectable::highlightedColor)
      .Field("pressedColor", &Selectable::pressedColor)
      .Field("disabledColor", &Selectable::disabledColor)
      .Info()
      .create = nullptr;
  // Adds just the button's own two members; interactable, the target graphic and the colours stay
  // with Selectable, its registered base.
  r.Add<Button, Selectable>("Button").Field("onClick", &Button::onClick).Field("back", &Button::back);
  Slider::Register(r);
  Scrollbar::Register(r);
  r.Add<ScrollView>("ScrollView")
      .Field("content", &ScrollView::content)
      .Field("viewport", &ScrollView::viewport)
      .Field("horizontal", &ScrollView::horizontal)
      .Field("vertical", &ScrollView::vertical)
      .Field("movementType", &ScrollView::movementType)
      .Field("elasticity", &ScrollView::elasticity)
      .Field("inertia", &ScrollView::inertia)
      .Field("decelerationRate", &ScrollView::decelerationRate)
      .Field("scrollSensitivity", &ScrollView::scrollSensitivity)
      .Field("horizontalScrollbar", &ScrollView::horizontalScrollbar)
      .Field("verticalScrollbar", &ScrollView::verticalScrollbar)
      .Field("onValueChanged", &ScrollView::onValueChanged)
      .Field("onContentDrag", &ScrollView::onContentDrag);
  r.AddRecord<GuiStyleState>("GUIStyleState")
      .Field("textColor", &GuiStyleState::textColor)
      .Field("background", &GuiStyleState::background);
  r.AddRecord<GuiStyle>("GUIStyle")
      .Field("normal", &GuiStyle::normal)
      .Field("hover", &GuiStyle::hover)
      .Field("active", &GuiStyle::active)
      .Field("alignment", &GuiStyle::alignment)
      .Field("fontSize", &GuiStyle::fontSize)
      .Field("fontStyle", &GuiStyle::fontStyle)
      .Field("font", &GuiStyle::font)
      .Field("wordWrap", &GuiStyle::wordWrap);
}

void RegisterAudio(Registry& r) {
  // The four methods can be bound directly with Op. Animation and Animator below go through AddOp
  // instead, since their methods take names as views.
  r.Add<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnStart", &AudioSource::playOnStart)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("mute", &AudioSource::mute)
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop)
      .Op("Pause", &AudioSource::Pause)
      .Op("UnPause", &AudioSource::UnPause);
}

void RegisterAnimation(Registry& r) {
  r.AddRecord<AnimKey>("AnimKey").Field("time", &AnimKey::time).Field("value", &AnimKey::value);
  r.AddRecord<AnimCurve>("AnimCurve")
      .Field("path", &AnimCurve::path)
      .Field("property", &AnimCurve::property)
      .Field("keys", &AnimCurve::keys);
  r.AddRecord<AnimClip>("AnimClip")
      .Field("name", &AnimClip::name)
      .Field("length", &AnimClip::length)
      .Field("wrapMode", &AnimClip::wrapMode)
      .Field("curves", &AnimClip::curves);
  // The reference is kept because AddOp appends to the info itself. It is used up before the next
  // type is registered, so nothing depends on it staying valid after that.
  TypeInfo& animation = r.Add<Animation>("Animation")
                             .Field("clip", &Animation::clip)
                             .Field("clips", &Animation::clips)
                             .Field("playAutomatically", &Animation::playAutomatically)
                             .Field("wrapMode", &Animation::wrapMode)
                             .Info();
  // The unary plus turns the lambda into a plain function pointer; without it the compiler could
  // not match the argument to AddOp's parameter, because the pack A is still open to deduction.
  AddOp<Animation>(animation, "Play", +[](Animation& a) { a.Play(); });
  // A second Play, told apart by its parameter list alone. Each checks its own count, so the one
  // above refuses a name and this one refuses an empty list. The name is taken as a std::string,
  // which owns its text for the length of the call.
  AddOp<Animation, std::string>(animation, "Play", +[](Animation& a, std::string n) { a.Play(n); });
  AddOp<Animation, std::string, float>(animation, "CrossFade", +[](Animation& a, std::string n, float t) { a.CrossFade(n, t); });
  AddOp<Animation, std::string>(animation, "PlayQueued", +[](Animation& a, std::string n) { a.PlayQueued(n); });
  AddOp<Animation>(animation, "Stop", +[](Animation& a) { a.Stop(); });
  r.AddRecord<AnimParam>("AnimParam")
      .Field("name", &AnimParam::name)
      .Field("type", &AnimParam::type)
      .Field("value", &AnimParam::value);
  // The registered name is AnimState while the C++ type is AnimStateDef, so search for both when
  // renaming.
  r.AddRecord<AnimStateDef>("AnimState")
      .Field("name", &AnimStateDef::name)
      .Field("clip", &AnimStateDef::clip)
      .Field("speed", &AnimStateDef::speed);
  r.AddRecord<AnimTransition>("AnimTransition")
      .Field("from", &AnimTransition::from)
      .Field("to", &AnimTransition::to)
      .Field("parameter", &AnimTransition::parameter)
      .Field("condition", &AnimTransition::condition)
      .Field("threshold", &AnimTransition::threshold)
      .Field("duration", &AnimTransition::duration);
  TypeInfo& animator = r.Add<Animator>("Animator")
                            .Field("parameters", &Animator::parameters)
                            .Field("states", &Animator::states)
                            .Field("transitions", &Animator::transitions)
                            .Field("clips", &Animator::clips)
                            .Field("defaultState", &Animator::defaultState)
                            .Field("speed", &Animator::speed)
                            .Info();
  // The types given to AddOp choose the conversions: the first argument becomes the parameter's
  // name, the second an int. They have to agree with the lambda's own parameters or the line does
  // not compile.
  AddOp<Animator, std::string, int>(animator, "SetInteger", +[](Animator& a, std::string n, int v) { a.SetInteger(n, v); });
  AddOp<Animator, std::string>(animator, "SetTrigger", +[](Animator& a, std::string n) { a.SetTrigger(n); });
  AddOp<Animator, std::string>(animator, "Play", +[](Animator& a, std::string n) { a.Play(n); });
}

void RegisterRender(Registry& r) {
  r.Add<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("depth", &Camera::depth)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("viewport", &Camera::viewport)
      .Field("control", &Camera::control);
  r.Add<Light>("Light")
      .Field("type", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle);
  // The mesh field also matters to taps: the pointer picker's bounds test passes over a renderer
  // whose mesh is None.
  r.Add<Renderer>("Renderer")
      .Field("mesh", &Renderer::mesh)
      .Field("material", &Renderer::material)
      .Field("castShadows", &Renderer::castShadows);
}

}  // namespace

void RegisterIoTypes(Registry& r) {
  RenderAssets::Install();
  // Gives the asset library two functions for the audio clip kind: one builds a clip from a name,
  // the other returns a string for a name.
  AssetLibrary::SetLenient(AudioClip::kAssetKind, &MakeAudioClip, &MissingAudioClip);
  // Enums go first, so their names are known before the types with enum fields, such as Text's
  // alignment or Camera's clearFlags, are described.
  RegisterEnums(r);
  RegisterUi(r);
  RegisterAudio(r);
  RegisterAnimation(r);
  RegisterRender(r);
  // Has to stay after the groups above: it opens builders on the infos of Text, AudioSource,
  // Animation and others, which those groups register.
  RegisterComputedMembers(r);
}

}  // namespace rw
