#pragma once
#include "engine/core/Engine.h"

namespace tavrill {

// The display as the game sees it: the window's size, the render resolution
// the game asked for, and the application's frame settings. The app applies
// them; headless runs keep them as plain values.
class Screen : public EngineService {
public:
    static Screen& Current() { return Engine::Current().Service<Screen>(); }

    int Width = 540;  // pixels of the window (or of the headless screen)
    int Height = 960;
    int RenderWidth = 540;  // the resolution the game renders at
    int RenderHeight = 960;
    bool FullScreen = false;
    int TargetFrameRate = 60;
    bool NeverSleep = false;
    bool RunInBackground = true;

    void SetResolution(int width, int height, bool fullScreen) {
        RenderWidth = width;
        RenderHeight = height;
        FullScreen = fullScreen;
    }
    void SetScreenSize(int width, int height) {
        Width = RenderWidth = width;
        Height = RenderHeight = height;
    }
};

}  // namespace tavrill
