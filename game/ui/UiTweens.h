#pragma once
#include "engine/tween/Tween.h"

namespace tavrill {

class CanvasGroup;
class RectTransform;

// The two motions of the short popups over the game: a fade of a whole group
// and a rise of an element's anchored position.
Tween FadeGroup(CanvasGroup* group, float to, float duration);
Tween MoveY(RectTransform* rect, float to, float duration);

}  // namespace tavrill
