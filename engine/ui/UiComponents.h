#pragma once

namespace tavrill {

// Registers the interface components with ComponentRegistry, so data files can
// build screens: Canvas, RectTransform, Image (its "icon" names a picture of
// the icon atlas), Text, Button and CanvasGroup.
void RegisterUiComponents();

}  // namespace tavrill
