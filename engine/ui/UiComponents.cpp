/*
 * Describes the interface components to ComponentRegistry by name, each property as a string with
 * a getter and a setter. Enum name tables go in first, then the components whose properties use
 * those enums. Image and Text share a helper for the properties they have in common and chain
 * their own onto its result. The strings are independent of the C++ names, so a method can be
 * renamed without changing the registered name, while changing a string changes what data has to
 * say.
 */
#include "engine/ui/UiComponents.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IconAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tavrill {

namespace {

// Gives enum values their text names. The tables other than the icons' are written by hand, so a
// new enumerator has no name here until it is added to its list.
void RegisterEnums() {
    std::vector<std::pair<std::string, UiIcon>> icons;
    // Icon names come from IconName instead of a list, so a new icon needs no edit here. The loop
    // casts 0 to kUiIconCount - 1, which requires the UiIcon values to run from 0 without gaps.
    for (std::size_t i = 0; i < kUiIconCount; ++i)
        icons.emplace_back(std::string(IconName(static_cast<UiIcon>(i))), static_cast<UiIcon>(i));
    ComponentRegistry::RegisterEnum<UiIcon>(std::move(icons));
    ComponentRegistry::RegisterEnum<CanvasRenderMode>(
        {{"ScreenSpace", CanvasRenderMode::ScreenSpace}, {"WorldSpace", CanvasRenderMode::WorldSpace}});
    ComponentRegistry::RegisterEnum<ImageType>(
        {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    // Method and origin are separate enums and separate properties; nothing in the registration
    // checks that a given pair fits together.
    ComponentRegistry::RegisterEnum<FillMethod>({{"Horizontal", FillMethod::Horizontal},
                                                 {"Vertical", FillMethod::Vertical},
                                                 {"Radial360", FillMethod::Radial360}});
    ComponentRegistry::RegisterEnum<FillOrigin>({{"Left", FillOrigin::Left},
                                                 {"Right", FillOrigin::Right},
                                                 {"Bottom", FillOrigin::Bottom},
                                                 {"Top", FillOrigin::Top}});
    ComponentRegistry::RegisterEnum<FontStyle>({{"Regular", FontStyle::Regular}, {"Bold", FontStyle::Bold}});
    // The names are matched to enumerators one by one, so this table does not depend on their
    // order, though the text layout's row and column arithmetic does.
    ComponentRegistry::RegisterEnum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                                                 {"UpperCenter", TextAnchor::UpperCenter},
                                                 {"UpperRight", TextAnchor::UpperRight},
                                                 {"MiddleLeft", TextAnchor::MiddleLeft},
                                                 {"MiddleCenter", TextAnchor::MiddleCenter},
                                                 {"MiddleRight", TextAnchor::MiddleRight},
                                                 {"LowerLeft", TextAnchor::LowerLeft},
                                                 {"LowerCenter", TextAnchor::LowerCenter},
                                                 {"LowerRight", TextAnchor::LowerRight}});
}

// The icon of an image, by its atlas name; an unknown name logs and keeps the sprite.
std::string IconOf(const Image&) { return {}; }
// Goes from name to UiIcon to sprite, and only the sprite is passed to the image. The atlas is
// asked for nothing until the name is known to be valid, so a misspelt name costs a warning and
// leaves the image as it was.
void SetIcon(Image& image, const std::string& name) {
    if (auto icon = IconByName(name))
        image.SetSprite(UiIcons::Current().Sprite(*icon));
    else
        Log::Warning("Image: no icon named '", name, "'");
}

// Registers G with the properties shared by things that draw, and returns the registration so that
// the caller can go on adding its own. G has to offer Color, RaycastTarget and their setters; a
// type without them fails to compile.
template <class G>
TypeRegistration<G> RegisterGraphic(const char* name) {
    return ComponentRegistry::Register<G>(name)
        .Property("color", &G::Color, &G::SetColor)
        .Property("raycastTarget", &G::RaycastTarget, &G::SetRaycastTarget);
}

}  // namespace

void RegisterUiComponents() {
    RegisterEnums();
    // Every property here is a getter and setter pair, so a value set from data passes through the
    // same setter that code calls instead of being written into a field.
    ComponentRegistry::Register<Canvas>("Canvas")
        .Property("renderMode", &Canvas::RenderMode, &Canvas::SetRenderMode)
        .Property("sortOrder", &Canvas::SortOrder, &Canvas::SetSortOrder)
        .Property("referenceResolution", &Canvas::ReferenceResolution, &Canvas::SetReferenceResolution)
        .Property("matchWidthOrHeight", &Canvas::MatchWidthOrHeight, &Canvas::SetMatchWidthOrHeight)
        .Property("textPixelsPerUnit", &Canvas::TextPixelsPerUnit, &Canvas::SetTextPixelsPerUnit);
    using R = RectTransform;
    ComponentRegistry::Register<R>("RectTransform")
        .Property("anchorMin", &R::AnchorMin, &R::SetAnchorMin)
        .Property("anchorMax", &R::AnchorMax, &R::SetAnchorMax)
        .Property("pivot", &R::Pivot, &R::SetPivot)
        .Property("anchoredPosition", &R::AnchoredPosition, &R::SetAnchoredPosition)
        .Property("sizeDelta", &R::SizeDelta, &R::SetSizeDelta);
    // The registered names differ from the methods in places: imageType is served by Type and
    // SetType, fillMethod by Method, fillOrigin by Origin. The icon property uses free functions
    // taking the image, because its value is a name and not something the image is set to
    // directly.
    RegisterGraphic<Image>("Image")
        .Property("icon", &IconOf, &SetIcon)
        .Property("imageType", &Image::Type, &Image::SetType)
        .Property("fillMethod", &Image::Method, &Image::SetFillMethod)
        .Property("fillOrigin", &Image::Origin, &Image::SetFillOrigin)
        .Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount)
        .Property("preserveAspect", &Image::PreserveAspect, &Image::SetPreserveAspect)
        .Property("borderScale", &Image::BorderScale, &Image::SetBorderScale);
    // The text property maps to Content and SetContent. The font and alignment properties use the
    // FontStyle and TextAnchor names registered above.
    RegisterGraphic<Text>("Text")
        .Property("text", &Text::Content, &Text::SetContent)
        .Property("font", &Text::Font, &Text::SetFont)
        .Property("fontSize", &Text::FontSize, &Text::SetFontSize)
        .Property("alignment", &Text::Alignment, &Text::SetAlignment)
        .Property("wrap", &Text::Wrap, &Text::SetWrap)
        .Property("outlineColor", &Text::OutlineColor, &Text::SetOutlineColor)
        .Property("outlineWidth", &Text::OutlineWidth, &Text::SetOutlineWidth);
    // Button and InputField are registered directly and not through RegisterGraphic, so they get
    // no color or raycastTarget property here; those are set on the Image or Text that is drawn.
    ComponentRegistry::Register<Button>("Button").Property("interactable", &Button::Interactable,
                                                           &Button::SetInteractable);
    ComponentRegistry::Register<InputField>("InputField")
        .Property("characterLimit", &InputField::CharacterLimit, &InputField::SetCharacterLimit);
    using G = CanvasGroup;
    // These are the group's own settings. The interactable here is a separate property from the
    // one on Button, registered under the same name on another component.
    ComponentRegistry::Register<G>("CanvasGroup")
        .Property("alpha", &G::Alpha, &G::SetAlpha)
        .Property("interactable", &G::Interactable, &G::SetInteractable)
        .Property("blocksRaycasts", &G::BlocksRaycasts, &G::SetBlocksRaycasts)
        .Property("ignoreParentGroups", &G::IgnoreParentGroups, &G::SetIgnoreParentGroups);
}

}  // namespace tavrill
