/*
 * Registers the options applier and the options page with the component registry, together with
 * the row struct the page's list is made of. Only the authored fields are named; run-time state
 * such as the focus or the mirrored flag is not.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/options/OptionsApplier.h"
#include "game/options/OptionsPage.h"
#include "game/ui/GameplayUI.h"
#include "game/ui/JoystickArea.h"

namespace tavrill {

void RegisterOptionsComponents() {
    ComponentRegistry::Register<OptionsApplier>("OptionsApplier")
        .TAVRILL_FIELD(OptionsApplier, GameplayUI)
        .TAVRILL_FIELD(OptionsApplier, JoystickArea);
    // Registered as a struct, not a component: rows exist only as elements of OptionsPage's Rows.
    ComponentRegistry::RegisterStruct<OptionsRow>("OptionsRow")
        .TAVRILL_FIELD(OptionsRow, Option)
        .TAVRILL_FIELD(OptionsRow, Label);
    ComponentRegistry::Register<OptionsPage>("OptionsPage")
        .TAVRILL_FIELD(OptionsPage, Canvas)
        .TAVRILL_FIELD(OptionsPage, RowsParent)
        .TAVRILL_FIELD(OptionsPage, RowTemplate)
        .TAVRILL_FIELD(OptionsPage, Rows)
        .TAVRILL_FIELD(OptionsPage, RowHeight);
}

}  // namespace tavrill
