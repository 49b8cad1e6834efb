// Every user-interface component type as content names it.
#include "platform/RegisterPlatformTypes.h"
#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace kestra {

// The strings are the names content uses, so a C++ member can be renamed freely while its string
// stays. Each type named in a Base call is registered above the type that names it.
void RegisterUiTypes() {
    Registry& r = Registry::Get();
    // The numbers must match the enum's values. LayoutGroup.cpp also computes with them, taking
    // the remainder by 3 as the column and the quotient as the row, so LowerCenter, 7, is column 1
    // of row 2.
    r.Enum<TextAnchor>("TextAnchor", {{"UpperLeft", 0},
                                      {"UpperCenter", 1},
                                      {"UpperRight", 2},
                                      {"MiddleLeft", 3},
                                      {"MiddleCenter", 4},
                                      {"MiddleRight", 5},
                                      {"LowerLeft", 6},
                                      {"LowerCenter", 7},
                                      {"LowerRight", 8}});
    r.Enum<FontStyle>("FontStyle", {{"Normal", 0}, {"Bold", 1}});
    r.Enum<HorizontalWrapMode>("HorizontalWrapMode", {{"Wrap", 0}, {"Overflow", 1}});
    r.Enum<ScreenMatchMode>("ScreenMatchMode", {{"Expand", 0}, {"MatchWidthOrHeight", 1}});
    // Both numbers follow the declaration order in Image.h; reordering the enumerators there means
    // changing these too.
    r.Enum<FillMethod>("FillMethod", {{"Horizontal", 0}, {"Vertical", 1}});
    r.Enum<GridConstraint>("GridConstraint",
                           {{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}});
    r.Enum<FitMode>("FitMode", {{"Unconstrained", 0}, {"PreferredSize", 1}});
    // A plain struct and not a component: it is the type of the padding field registered with
    // LayoutGroup below.
    r.Record<RectOffset>("RectOffset")
        .Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);

    // A referenceResolution with a zero or negative side is accepted by ScaleFor, which then
    // returns a scale of 1. matchWidthOrHeight has no effect while the mode is Expand.
    r.Component<Canvas>("Canvas")
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("screenMatchMode", &Canvas::screenMatchMode)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    // Only the inputs of the layout are listed. The rectangle and the last written position are
    // left out because ApplyLayout derives them.
    r.Component<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);

    // Bases: their fields and operations belong to every type built on them.
    r.Component<Graphic>("Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget);
    // Content sets interactable, not the selection state: state() reports Disabled whenever the
    // widget is not interactable, and otherwise the private state_, which has no field here.
    r.Component<Selectable>("Selectable")
        .Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("highlightedColor", &Selectable::highlightedColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Method("SetInteractable", &Selectable::SetInteractable);
    // LayoutGroup is abstract, so no object can be of exactly this type; the entry carries the
    // fields its groups share.
    r.Component<LayoutGroup>("LayoutGroup")
        .Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment);
    // Also only a carrier of shared fields, since it leaves Arrange and PreferredSize
    // unimplemented.
    r.Component<HorizontalOrVerticalLayoutGroup>("HorizontalOrVerticalLayoutGroup")
        .Base<LayoutGroup>()
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);

    // The fillAmount field is the bare member, while SetFillAmount clamps to 0..1, so 1.5 passed
    // to the method becomes 1. The colour comes from the Graphic base.
    r.Component<Image>("Image")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("backdrop", &Image::backdrop)
        .Method("SetFillAmount", &Image::SetFillAmount)
        .Method("SetSprite", &Image::SetSprite);
    // The text colour and raycastTarget are not repeated here, as they come with Graphic.
    r.Component<Text>("Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("fontStyle", &Text::fontStyle)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("outlineColor", &Text::outlineColor)
        .Field("outlineWidth", &Text::outlineWidth)
        .Method("SetText", &Text::SetText);

    // Press is offered rather than OnClick because it checks IsInteractable first, so a disabled
    // button ignores the call.
    r.Component<Button>("Button")
        .Base<Selectable>()
        .Field("onClick", &Button::onClick)
        .Method("Press", &Button::Press);
    // The string differs from the member here: "graphic" stands for graphicObject, not for the
    // graphic() method inherited from Selectable.
    r.Component<Toggle>("Toggle")
        .Base<Selectable>()
        .Field("isOn", &Toggle::isOn)
        .Field("graphic", &Toggle::graphicObject)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn)
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);

    // The registered setter takes a single float and passes the current horizontal position along
    // with it.
    r.Component<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);

    // Neither stacking group adds fields, but their defaults differ: the vertical one expands
    // children in width, and the horizontal one's constructor switches that to height.
    r.Component<VerticalLayoutGroup>("VerticalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
    r.Component<HorizontalLayoutGroup>("HorizontalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
    // Built on LayoutGroup directly because its spacing is a Vec2, one value per axis, where the
    // stacking groups have a single float.
    r.Component<GridLayoutGroup>("GridLayoutGroup")
        .Base<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
    // With neither field set, the defaults leave the width alone and fit the height.
    r.Component<ContentSizeFitter>("ContentSizeFitter")
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
    // Has no settings; its presence on an object is the whole configuration.
    r.Component<RectMask2D>("RectMask2D");
}

}  // namespace kestra
