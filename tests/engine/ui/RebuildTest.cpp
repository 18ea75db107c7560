/*
 * Checks that the UI redoes just the work a change calls for, and that what it keeps still draws
 * the same as a full rebuild. The counters cover five kinds of work: tree walks, layouts, group
 * states, meshes and projections. A test draws once to build everything, makes a change, resets
 * the counters, draws again and reads them. The resulting vertices, and in two tests the triangle
 * indices, are then compared with those of a fresh interface or of one forced to rebuild whole.
 */
#include <functional>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace tavrill;
using namespace tavrill::test;

namespace {

// A HUD in small: a fading panel holding a caption and an icon, and a
// counter beside it that changes every frame.
struct Hud {
    RectTransform* panel = nullptr;
    CanvasGroup* panelGroup = nullptr;
    Text* caption = nullptr;
    Image* icon = nullptr;
    Text* counter = nullptr;

    // Makes four graphics: the panel's image, the caption, the icon and the counter. The first
    // three sit under the panel's group, which is where the threes in the expected counts come
    // from; the counter hangs on the canvas, so the panel never affects it.
    explicit Hud(Canvas& canvas) {
        panel = CreateUiElement("Panel", &canvas.GetTransform());
        panel->SetAnchors({0, 0}, {0, 0});
        panel->SetAnchoredPosition({300, 1500});
        panel->SetSizeDelta({400, 200});
        panel->GetGameObject()->AddComponent<Image>();
        panelGroup = panel->GetGameObject()->AddComponent<CanvasGroup>();
        caption = Label(panel->GetTransform(), {0, 40}, "Chop trees");
        RectTransform* iconRect = CreateUiElement("Icon", &panel->GetTransform());
        iconRect->SetSizeDelta({64, 64});
        icon = iconRect->GetGameObject()->AddComponent<Image>();
        counter = Label(canvas.GetTransform(), {800, 1500}, "12");
        counter->GetRectTransform()->SetAnchors({0, 0}, {0, 0});
    }
    // Leaves the anchors as CreateUiElement sets them; a caller wanting others sets them
    // afterwards, as the counter does.
    static Text* Label(Transform& parent, glm::vec2 position, const char* content) {
        RectTransform* rect = CreateUiElement("Label", &parent);
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta({300, 80});
        Text* text = rect->GetGameObject()->AddComponent<Text>();
        text->SetFontSize(40);
        text->SetContent(content);
        return text;
    }
};

class RebuildTest : public UiFixture {
protected:
    // Returns a copy, since the batch is filled again by later frames and a view into it could not
    // be compared with them.
    std::vector<UiVertex> DrawnVertices() {
        Draw();
        auto v = UiBatch::Current().Vertices();
        return {v.begin(), v.end()};
    }
    // Compares exactly, with no tolerance, because kept vertices should be the very same numbers.
    // The fatal size check leaves this helper before the loop could read past the shorter list,
    // but the calling test goes on.
    static void ExpectSameVertices(const std::vector<UiVertex>& a, const std::vector<UiVertex>& b, const char* what) {
        ASSERT_EQ(a.size(), b.size()) << what;
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].position, b[i].position) << what << " vertex " << i;
            EXPECT_EQ(a[i].uv, b[i].uv) << what << " vertex " << i;
            EXPECT_EQ(a[i].color, b[i].color) << what << " vertex " << i;
        }
    }
};

// The cases build on one another: each starts from the state the one before left behind, so their
// order matters. Setting the counter to "13" a second time, for example, costs nothing only
// because it already shows it.
TEST_F(RebuildTest, AChangeRebuildsOnlyWhatItTouchesAndAnUnchangedFrameNothing) {
    Hud hud(*canvas);
    UiSystem& ui = UiSystem::Current();
    const std::vector<UiVertex> first = DrawnVertices();
    ui.ResetRebuildStats();
    ExpectSameVertices(DrawnVertices(), first, "an unchanged frame");
    // A reference, not a copy, so the loop below reads the current counters after every reset.
    const UiRebuildStats& stats = ui.RebuildStats();
    EXPECT_EQ(stats.structureWalks + stats.layouts + stats.groupStates + stats.meshes + stats.projections, 0);

    struct Case {
        const char* change;
        std::function<void(Hud&)> apply;
        UiRebuildStats expected;  // walks, layouts, groups, meshes, projections
    } cases[] = {
        {"the counter counts", [](Hud& h) { h.counter->SetContent("13"); }, {0, 0, 0, 1, 1}},
        {"the counter is set to what it shows", [](Hud& h) { h.counter->SetContent("13"); }, {0, 0, 0, 0, 0}},
        {"the panel slides",
         [](Hud& h) {
             // The move is passed down to the caption and the icon: three layouts and three
             // projections. No size changes, so the meshes are kept.
             h.panel->SetAnchoredPosition({320, 1500});
         },
         {0, 3, 0, 0, 3}},
        {"the panel moves away and back in a frame",
         [](Hud& h) {
             h.panel->SetAnchoredPosition({0, 0});
             // Ends where the last frame drew it, so the result is compared and not merely the
             // fact that a setter ran.
             h.panel->SetAnchoredPosition({320, 1500});
         },
         {0, 0, 0, 0, 0}},
        {"the panel fades", [](Hud& h) { h.panelGroup->SetAlpha(0.5f); }, {0, 0, 1, 0, 3}},
        {"the icon grows",
         [](Hud& h) {
             // A new size changes the icon's own shape, so its mesh is made again; a move or a
             // tint leaves it alone.
             h.icon->GetRectTransform()->SetSizeDelta({80, 80});
         },
         {0, 1, 0, 1, 1}},
        {"the icon is tinted",
         [](Hud& h) {
             // Colour is applied when vertices are projected, so a tint costs one projection and
             // no mesh.
             h.icon->SetTint({0.5f, 0.5f, 0.5f, 1});
         },
         {0, 0, 0, 0, 1}},
        {"the panel fades out", [](Hud& h) { h.panelGroup->SetAlpha(0.0f); }, {0, 0, 1, 0, 3}},
        {"the panel fades in while sliding",
         [](Hud& h) {
             // The panel was at alpha 0 before this, and its meshes were kept all the while:
             // fading in asks for none.
             h.panelGroup->SetAlpha(0.8f);
             h.panel->SetAnchoredPosition({330, 1500});
         },
         {0, 3, 1, 0, 3}},
        {"the counter gains a digit while it moves",
         [](Hud& h) {
             // Two changes to one element are still one layout, one mesh and one projection in the
             // next frame.
             h.counter->SetContent("130");
             h.counter->GetRectTransform()->SetAnchoredPosition({810, 1500});
         },
         {0, 1, 0, 1, 1}},
        {"the caption hides", [](Hud& h) { h.caption->GetGameObject()->SetActive(false); }, {1, 0, 0, 0, 0}},
        {"the caption shows again", [](Hud& h) { h.caption->GetGameObject()->SetActive(true); }, {1, 1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        c.apply(hud);
        // Reset after the change and before the frame, so the counts are those of the frame alone.
        ui.ResetRebuildStats();
        Draw();
        EXPECT_EQ(stats.structureWalks, c.expected.structureWalks) << c.change;
        EXPECT_EQ(stats.layouts, c.expected.layouts) << c.change;
        EXPECT_EQ(stats.groupStates, c.expected.groupStates) << c.change;
        EXPECT_EQ(stats.meshes, c.expected.meshes) << c.change;
        EXPECT_EQ(stats.projections, c.expected.projections) << c.change;
    }
    const std::vector<UiVertex> kept = DrawnVertices();
    const auto keptIndices = UiBatch::Current().Indices();
    const std::vector<std::uint32_t> keptTriangles(keptIndices.begin(), keptIndices.end());

    // The kept triangles are the ones a fresh interface in the same state draws.
    std::vector<UiVertex> fresh;
    std::vector<std::uint32_t> freshTriangles;
    {
        // Built while the fixture's engine is still alive, so UiSystem and UiBatch are asked for
        // through Current() again here; the earlier reference belongs to the first engine. The
        // kept vertices and indices were copied out beforehand.
        Engine other;
        UiSystem::Current().SetScreenSize({1080.0f, 1920.0f});
        Canvas* otherCanvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        Hud same(*otherCanvas);
        // All changes go in with no frame between, so this interface never holds anything from the
        // states in the middle.
        for (const Case& c : cases) c.apply(same);
        other.RunFrame(1.0 / 60.0);
        auto v = UiBatch::Current().Vertices();
        // Copied before the block ends, as the second engine and its batch go away with it.
        fresh.assign(v.begin(), v.end());
        auto i = UiBatch::Current().Indices();
        freshTriangles.assign(i.begin(), i.end());
    }
    ExpectSameVertices(kept, fresh, "kept against fresh");
    EXPECT_EQ(keptTriangles, freshTriangles);
}

// Elements coming and going among many others (numbers popping up over a
// crowd): the tree walked again only where it changed draws what a walk of the
// whole tree draws.
TEST_F(RebuildTest, APartlyChangedTreeDrawsAsTheWholeTreeWalkedAgain) {
    std::vector<RectTransform*> panels;
    for (int i = 0; i < 6; ++i) {
        RectTransform* panel = Box("Panel", {150.0f + 130.0f * i, 400}, {120, 120})->GetRectTransform();
        // The icon is added first and the label second; the cases below reach them as children 0
        // and 1.
        Box("Icon", {0, 20}, {40, 40}, panel);
        Hud::Label(panel->GetTransform(), {0, -30}, "7");
        panels.push_back(panel);
    }
    Draw();
    // These run in order on one tree: the second panel can come back at the end only because an
    // earlier case took it off the canvas.
    struct Case {
        const char* change;
        std::function<void()> apply;
    } cases[] = {
        {"a number pops up",
         [&] {
             Hud::Label(canvas->GetTransform(), {500, 900}, "-12");
         }},
        {"a panel leaves the canvas", [&] { panels[1]->GetTransform().SetParent(nullptr); }},
        {"an icon deep in a panel hides",
         [&] { panels[2]->GetTransform().GetChild(0)->GetGameObject()->SetActive(false); }},
        {"a label joins a panel",
         [&] {
             Hud::Label(panels[3]->GetTransform(), {0, 50}, "new");
         }},
        {"a panel moves into another", [&] { panels[4]->GetTransform().SetParent(&panels[0]->GetTransform(), false); }},
        {"a label's text is switched off",
         [&] { panels[5]->GetTransform().GetChild(1)->GetGameObject()->GetComponent<Text>()->SetEnabled(false); }},
        {"the panel comes back", [&] { panels[1]->GetTransform().SetParent(&canvas->GetTransform(), false); }},
    };
    UiSystem& ui = UiSystem::Current();
    for (const Case& c : cases) {
        c.apply();
        // Everything moves as well, so every graphic is drawn from what its element is now.
        for (RectTransform* panel : panels) panel->SetAnchoredPosition(panel->AnchoredPosition() + glm::vec2(1, 0));
        ui.ResetRebuildStats();
        const std::vector<UiVertex> partly = DrawnVertices();
        const auto indices = UiBatch::Current().Indices();
        const std::vector<std::uint32_t> partlyTriangles(indices.begin(), indices.end());
        // One walk is expected for each kind of change, whether an element joins, leaves, moves,
        // hides or is switched off.
        EXPECT_EQ(ui.RebuildStats().structureWalks, 1) << c.change;
        // The whole tree walked and every graphic projected again, through another scale and back.
        ui.SetInterfaceScale(2.0f);
        // This frame at the other scale is needed. Without it the scale would be back at 1 before
        // anything was drawn, and there would be no change to react to.
        Draw();
        ui.SetInterfaceScale(1.0f);
        const std::vector<UiVertex> whole = DrawnVertices();
        const auto wholeIndices = UiBatch::Current().Indices();
        ExpectSameVertices(partly, whole, c.change);
        // Indices are compared as well, since equal vertices could still be joined or ordered
        // differently.
        EXPECT_EQ(partlyTriangles, std::vector<std::uint32_t>(wholeIndices.begin(), wholeIndices.end())) << c.change;
    }
}

// A crowd's numbers: a burst of old ones goes back to the pool from the front
// of the canvas while new ones join at its end. The rest are found past the
// gap and keep their triangles; the tree draws as it does walked whole.
TEST_F(RebuildTest, ABurstOfNumbersGoingAndComingKeepsWhatTheOthersKnew) {
    // Numbers 10 to 129 leave, so 10 stay before the gap and 170 after it, and 40 new ones follow
    // at the end.
    constexpr int kCrowd = 300, kFirstGone = 10, kGone = 120, kNew = 40;
    std::vector<Text*> numbers;
    for (int i = 0; i < kCrowd; ++i)
        numbers.push_back(Hud::Label(canvas->GetTransform(), {100.0f + 3.0f * i, 300.0f + 4.0f * i}, "-7"));
    Draw();
    for (int i = kFirstGone; i < kFirstGone + kGone; ++i) numbers[i]->GetTransform().SetParent(nullptr);
    for (int i = 0; i < kNew; ++i) Hud::Label(canvas->GetTransform(), {200.0f + 5.0f * i, 900}, "-12");
    UiSystem& ui = UiSystem::Current();
    ui.ResetRebuildStats();
    const std::vector<UiVertex> partly = DrawnVertices();
    EXPECT_EQ(ui.RebuildStats().structureWalks, 1);
    // Just the new numbers are projected. The 170 behind the gap have moved up 120 places among
    // their siblings, so matching old and new by index alone would project them again.
    EXPECT_EQ(ui.RebuildStats().projections, kNew);
    ui.SetInterfaceScale(2.0f);
    Draw();
    ui.SetInterfaceScale(1.0f);
    ExpectSameVertices(partly, DrawnVertices(), "a burst of numbers went and came");
}

TEST_F(RebuildTest, AWorldSpaceCanvasFollowingTheCameraIsOnlyProjectedAgain) {
    Hud hud(*canvas);
    canvas->SetRenderMode(CanvasRenderMode::WorldSpace);
    UiSystem& ui = UiSystem::Current();
    UiCamera camera;
    camera.viewport = {1080, 1920};
    camera.viewProjection = glm::mat4(0.001f);
    // The matrix is 0.001 all along its diagonal; putting the last entry back to 1 keeps w at 1,
    // so a point at x = 500 lands at 0.5 in clip space.
    camera.viewProjection[3][3] = 1.0f;
    ui.SetCamera(camera);
    Draw();
    // Shifts everything by 0.1 in clip space, which is 54 pixels on a viewport 1080 wide.
    camera.viewProjection[3][0] = 0.1f;  // the camera pans
    ui.SetCamera(camera);
    ui.ResetRebuildStats();
    Draw();
    const UiRebuildStats& stats = ui.RebuildStats();
    // The panel, its caption, the icon and the counter: every graphic moves on the screen while
    // its place on the canvas stays the same.
    EXPECT_EQ(stats.projections, 4);
    EXPECT_EQ(stats.layouts + stats.meshes + stats.groupStates + stats.structureWalks, 0);
}

}  // namespace
