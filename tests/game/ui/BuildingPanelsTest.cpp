/*
 * Checks two price panels, CostUI and BuildingSkillUI, on a bare canvas without starting the game.
 * Each test builds a panel, hands it row objects through its public fields and then calls Init or
 * Show. What follows is read back from the rows: which are active, where they sit, and what their
 * text and colour are. Costs are written in the order gold, stone, wood, key, and a resource
 * priced at zero gets no row. The animation test also steps the engine, since growing and
 * shrinking take time.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/BuildingSkillUI.h"
#include "game/ui/CostUI.h"

using namespace tavrill;

namespace {

// Holds the two parts of one row that the panels ask for separately. Both belong to the same game
// object, which the scene owns, so the pointers are plain.
struct Row {
    RectTransform* rect = nullptr;
    Text* text = nullptr;
};

Row MakeRow(Transform* parent, const char* name) {
    RectTransform* rect = CreateUiElement(name, parent);
    return {rect, rect->GetGameObject()->AddComponent<Text>()};
}

// The engine is declared first so that it exists before the canvas object is created, and outlives
// the canvas pointer's use in a test.
struct PanelFixture {
    Engine engine;
    GameObject* canvas = GameObject::Create("Canvas");
    PanelFixture() { canvas->AddComponent<Canvas>(); }
    Transform* Root() { return &canvas->GetTransform(); }
};

glm::vec2 At(const Row& row) { return row.rect->AnchoredPosition(); }
bool Shown(const Row& row) { return row.rect->GetGameObject()->ActiveSelf(); }

}  // namespace

// Rows are 40 apart and centred on zero, so the top one is at 20 x (rows - 1): 0 for one row, 20
// for two, 40 for three. A lone row is centred at x 0, while several rows are shifted to x 26.8.
TEST(CostUITest, ListsOnlyPricedRowsAndLaysThemOutByCount) {
    PanelFixture f;
    auto* cost = CreateUiElement("CostUI", f.Root())->GetGameObject()->AddComponent<CostUI>();
    Row gold = MakeRow(&cost->GetTransform(), "Gold"), stone = MakeRow(&cost->GetTransform(), "Stone"),
        wood = MakeRow(&cost->GetTransform(), "Wood"), key = MakeRow(&cost->GetTransform(), "Key");
    cost->GoldRectTransform = gold.rect, cost->GoldText = gold.text;
    cost->StoneRectTransform = stone.rect, cost->StoneText = stone.text;
    cost->WoodRectTransform = wood.rect, cost->WoodText = wood.text;
    cost->KeyRectTransform = key.rect, cost->KeyText = key.text;

    // 10 gold, 5 stone, no wood and 1 key: three rows, gold at 40, stone at 0, key at -40.
    cost->Init(Cost{4, 5, 0, 0}, Cost{10, 5, 0, 1});
    EXPECT_FALSE(Shown(wood));
    EXPECT_EQ(At(gold), glm::vec2(26.8f, 40.0f));
    EXPECT_EQ(At(stone), glm::vec2(26.8f, 0.0f));
    EXPECT_EQ(At(key), glm::vec2(26.8f, -40.0f));
    // The first cost is what has been paid and the second the total, so 4 of 10 gold reads "4/10".
    EXPECT_EQ(gold.text->Content(), "4/10");
    EXPECT_EQ(stone.text->Content(), "5/5");

    struct Case {
        Cost total;
        std::vector<std::pair<const Row*, glm::vec2>> expected;
    };
    // With three rows the key came last, at -40. With four it goes on top at 60, leaving gold,
    // stone and wood at 20, -20 and -60.
    const Case cases[] = {
        {Cost{0, 0, 300, 0}, {{&wood, {0.0f, 0.0f}}}},
        {Cost{0, 20, 12000, 0}, {{&stone, {26.8f, 20.0f}}, {&wood, {26.8f, -20.0f}}}},
        {Cost{1, 2, 3, 4},
         {{&gold, {26.8f, 20.0f}}, {&stone, {26.8f, -20.0f}}, {&wood, {26.8f, -60.0f}}, {&key, {26.8f, 60.0f}}}},
    };
    // The same panel is reused, so a case must also bring back rows that an earlier one hid: wood
    // was hidden above and is the one row of the first case.
    for (const Case& c : cases) {
        cost->Init(Cost{}, c.total);
        // The count catches a row left visible by mistake, because the loop below looks at the
        // expected rows alone. Stopping here also avoids comparing positions for the wrong set.
        ASSERT_EQ(cost->VisibleRows().size(), c.expected.size());
        for (auto [row, position] : c.expected) {
            EXPECT_TRUE(Shown(*row));
            EXPECT_EQ(At(*row), position);
        }
    }
    // Paid amounts are plain numbers, never shortened.
    cost->Refresh(Cost{0, 0, 10500, 0}, Cost{0, 20, 12000, 0});
    EXPECT_EQ(wood.text->Content(), "10500/12000");
}

TEST(CostUITest, ShowGrowsInAndHideCallsBackAfterShrinking) {
    PanelFixture f;
    auto* cost = CreateUiElement("CostUI", f.Root())->GetGameObject()->AddComponent<CostUI>();
    GameObject* anchor = GameObject::Create("Anchor");
    // Lies straight up from the centre, so moving one unit outwards changes y alone, from 10 to
    // 11.
    anchor->GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
    cost->Show(&anchor->GetTransform());
    EXPECT_TRUE(cost->IsShowing());
    EXPECT_EQ(cost->UiPosition(), glm::vec3(0.0f, 11.0f, 0.0f));  // one unit further out from the centre
    // Checked before any step: the panel starts at zero scale and grows to full size within 0.3 s.
    EXPECT_EQ(cost->GetTransform().LocalScale(), glm::vec3(0.0f));
    f.engine.Step(0.3);
    EXPECT_NEAR(cost->GetTransform().LocalScale().x, 1.0f, 1e-4f);

    int called = 0;
    // The callback captures the counter by reference, so the counter must live until the shrink
    // has ended.
    cost->Hide([&] { ++called; });
    // This turns false at the call itself, while the panel is still shrinking. The callback and
    // the deactivation come later, between 0.1 and 0.3 s.
    EXPECT_FALSE(cost->IsShowing());
    f.engine.Step(0.1);
    EXPECT_EQ(called, 0);
    f.engine.Step(0.2);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(cost->GetGameObject()->ActiveSelf());
}

// Here rows are 30 apart and centred on y 8, so the top one is at 8 + 15 x (rows - 1): 8 for one
// row, 23 for two, 38 for three. In Init the first cost is what the player holds and the second is
// the price.
TEST(BuildingSkillUITest, TitleRowsAndRedLabelsFollowThePrice) {
    PanelFixture f;
    auto* panel = CreateUiElement("Panel", f.Root())->GetGameObject()->AddComponent<BuildingSkillUI>();
    Row gold = MakeRow(&panel->GetTransform(), "Gold"), stone = MakeRow(&panel->GetTransform(), "Stone"),
        wood = MakeRow(&panel->GetTransform(), "Wood");
    panel->GoldRectTransform = gold.rect, panel->GoldText = gold.text;
    panel->StoneRectTransform = stone.rect, panel->StoneText = stone.text;
    panel->WoodRectTransform = wood.rect, panel->WoodText = wood.text;
    panel->TitleText = MakeRow(&panel->GetTransform(), "Title").text;
    GameObject* building = GameObject::Create("Building");

    // 300 gold only: one row at y 8.
    panel->Init(&building->GetTransform(), OfferType::Heal, Cost{500, 0, 0, 0}, Cost{300, 0, 0, 0});
    EXPECT_EQ(panel->TitleText->Content(), "Heal");
    ASSERT_EQ(panel->VisibleRows().size(), 1u);
    EXPECT_EQ(At(gold), glm::vec2(0.0f, 8.0f));
    EXPECT_FALSE(Shown(stone));
    // Opened several times because a reward pick could change between openings; with one priced
    // resource the result must stay the same.
    for (int i = 0; i < 5; ++i) {  // the only priced resource is the only reward
        panel->OpenUI();
        EXPECT_EQ(panel->RewardCost(), (Cost{300, 0, 0, 0}));
    }

    const glm::vec4 white(1.0f), red(1.0f, 0.0f, 0.0f, 1.0f);
    // Holding 120 wood against a price of 150 turns the wood label red. Holding exactly 100 gold
    // for a price of 100 is enough, so gold stays white.
    panel->Init(&building->GetTransform(), OfferType::Strength, Cost{100, 0, 120, 0}, Cost{100, 0, 150, 0});
    EXPECT_EQ(panel->TitleText->Content(), "Strength +1");
    EXPECT_EQ(At(gold), glm::vec2(0.0f, 23.0f));
    EXPECT_EQ(At(wood), glm::vec2(0.0f, -7.0f));
    EXPECT_EQ(wood.text->Color(), red);
    EXPECT_EQ(gold.text->Color(), white);
    // The label shows the price alone, not the held amount over the price as CostUI does.
    EXPECT_EQ(wood.text->Content(), "150");

    panel->Init(&building->GetTransform(), OfferType::Power, Cost{}, Cost{140, 12345, 7, 0});
    EXPECT_EQ(panel->TitleText->Content(), "Power +1");
    EXPECT_EQ(At(gold), glm::vec2(0.0f, 38.0f));
    EXPECT_EQ(At(stone), glm::vec2(0.0f, 8.0f));
    EXPECT_EQ(At(wood), glm::vec2(0.0f, -22.0f));
    EXPECT_EQ(stone.text->Content(), "12345");  // the full price, no "K"
}
