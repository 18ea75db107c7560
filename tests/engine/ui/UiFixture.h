/*
 * Sets up a screen-space interface for tests and turns one drawn frame back into plain triangles.
 * Elements are built on the canvas or under another element, then a frame is run and the shared
 * batch is read as positions, three indices at a time. The resulting list can be checked corner by
 * corner or by its summed area.
 */
#pragma once
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBatch.h"
#include "engine/ui/UiSystem.h"

namespace tavrill::test {

struct ScreenTriangle {
    glm::vec2 a, b, c;
    // Half the absolute cross product of two edges, so winding does not matter: (0,0), (4,0),
    // (0,3) gives 12 / 2 = 6.
    float Area() const { return 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)); }
};

// An engine with a screen-space canvas whose units are screen pixels.
class UiFixture : public ::testing::Test {
protected:
    // The engine member is already constructed when this body runs, so the current UiSystem is
    // used only after it exists.
    UiFixture() {
        UiSystem::Current().SetScreenSize({1080.0f, 1920.0f});
        canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    }

    RectTransform* Element(const char* name, RectTransform* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                           glm::vec2 pivot, glm::vec2 position, glm::vec2 sizeDelta) {
        RectTransform* rect = CreateUiElement(name, parent ? &parent->GetTransform() : &canvas->GetTransform());
        rect->SetAnchors(anchorMin, anchorMax);
        rect->SetPivot(pivot);
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta(sizeDelta);
        return rect;
    }
    // A centred box of the given size at a canvas position (bottom-left origin).
    Image* Box(const char* name, glm::vec2 center, glm::vec2 size, RectTransform* parent = nullptr) {
        auto* rect = Element(name, parent, {0, 0}, {0, 0}, {0.5f, 0.5f}, center, size);
        if (parent) rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        return rect->GetGameObject()->AddComponent<Image>();
    }

    // Draws a frame and returns what the interface submitted.
    std::vector<ScreenTriangle> Draw() {
        UiBatch& batch = UiBatch::Current();
        // Cleared before the frame, so triangles left by an earlier one are not returned again.
        batch.Clear();
        engine.RunFrame(1.0 / 60.0);
        std::vector<ScreenTriangle> out;
        auto v = batch.Vertices();
        auto idx = batch.Indices();
        // An incomplete last triple is dropped: 7 indices give two triangles, and an empty list
        // gives none.
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
            out.push_back({v[idx[i]].position, v[idx[i + 1]].position, v[idx[i + 2]].position});
        return out;
    }
    // Overlapping triangles each count in full.
    static float TotalArea(const std::vector<ScreenTriangle>& triangles) {
        float area = 0.0f;
        for (auto& t : triangles) area += t.Area();
        return area;
    }

    Engine engine;
    Canvas* canvas = nullptr;
};

}  // namespace tavrill::test
