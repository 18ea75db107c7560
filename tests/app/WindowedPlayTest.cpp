#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "engine/store/PrefsStore.h"
#include "tests/support/PngImage.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

Picture Load(const std::string& path) {
    Picture p;
    tavrill::test::PngImage png(path);
    if (!png.Loaded()) return p;
    p.width = png.Width();
    p.height = png.Height();
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            tavrill::test::Rgba c = png.At(x, y);
            p.rgba.insert(p.rgba.end(), {static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g),
                                         static_cast<unsigned char>(c.b), static_cast<unsigned char>(c.a)});
        }
    return p;
}

// Pixels of a region (fractions of the picture) that match a test.
template <class Test>
int Count(const Picture& p, float x0, float y0, float x1, float y1, Test test) {
    int n = 0;
    for (int y = static_cast<int>(y0 * p.height); y < static_cast<int>(y1 * p.height); ++y)
        for (int x = static_cast<int>(x0 * p.width); x < static_cast<int>(x1 * p.width); ++x) n += test(p.At(x, y));
    return n;
}

bool Near(const unsigned char* a, const unsigned char* b, int tolerance) {
    return std::abs(a[0] - b[0]) <= tolerance && std::abs(a[1] - b[1]) <= tolerance &&
           std::abs(a[2] - b[2]) <= tolerance;
}

}  // namespace

// Walks for a second through an input script in a real window and reads the
// screenshot it asked for: the planet and the hero in the middle of the view,
// the three counters with their icons in the top-left corner.
TEST(WindowedPlayTest, AScriptedWalkShowsThePlanetTheHeroAndTheCounters) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    const auto dir = std::filesystem::temp_directory_path() / ("tavrill-windowed-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto shot = dir / "walk.png";
    {
        std::ofstream script(dir / "walk.txt");
        script << "AT 0.5 joystick 0 1\nAT 1.5 joystick 0 0\nAT 3 screenshot " << shot.string() << "\n";
    }
    const std::string command = std::string(TAVRILL_EXECUTABLE) + " --seconds 3.2 --data-dir " +
                                (dir / "data").string() + " --input-script " + (dir / "walk.txt").string() +
                                " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    const Picture p = Load(shot.string());
    ASSERT_GT(p.width, 0) << "no screenshot at " << shot;

    // Top-left panel: the coin's gold, and white digits over the dark panel.
    const int gold = Count(p, 0.0f, 0.0f, 0.35f, 0.14f,
                           [](const unsigned char* c) { return c[0] > 200 && c[1] > 140 && c[2] < 90; });
    const int white = Count(p, 0.1f, 0.0f, 0.35f, 0.14f,
                            [](const unsigned char* c) { return c[0] > 230 && c[1] > 230 && c[2] > 230; });
    EXPECT_GT(gold, 50);
    EXPECT_GT(white, 50);

    // The middle of the view is not the clear colour: the planet's ground and the hero stand there.
    const unsigned char* sky = p.At(p.width / 2, 2);
    const int scene = Count(p, 0.25f, 0.3f, 0.75f, 0.7f, [sky](const unsigned char* c) { return !Near(c, sky, 12); });
    const int region = static_cast<int>(0.5f * p.width) * static_cast<int>(0.4f * p.height);
    EXPECT_GT(scene, region / 2);
    std::filesystem::remove_all(dir);
}

// Standing still after the fly-in, the world keeps living: the sea heaves,
// trees sway, the hero breathes. Two frames two seconds apart differ in the
// view (the HUD's counters stay as they are).
TEST(WindowedPlayTest, TwoFramesTwoSecondsApartWithNoInputDiffer) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    const auto dir = std::filesystem::temp_directory_path() / ("tavrill-alive-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto first = dir / "first.png", second = dir / "second.png";
    {
        std::ofstream script(dir / "still.txt");
        script << "AT 2.5 screenshot " << first.string() << "\nAT 4.5 screenshot " << second.string() << "\n";
    }
    const std::string command = std::string(TAVRILL_EXECUTABLE) + " --seconds 4.6 --data-dir " +
                                (dir / "data").string() + " --input-script " + (dir / "still.txt").string() +
                                " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    const Picture a = Load(first.string()), b = Load(second.string());
    ASSERT_GT(a.width, 0);
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    int changed = 0, hudChanged = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (Near(a.At(x, y), b.At(x, y), 6)) continue;
            const bool hud = y < a.height * 0.14f;
            (hud ? hudChanged : changed) += 1;
        }
    EXPECT_GT(changed, a.width * a.height / 200) << "the view is frozen";
    EXPECT_LT(hudChanged, a.width * a.height / 400) << "the counters should not move while nothing happens";
    std::filesystem::remove_all(dir);
}

// Every page of the popups testbed in a real window: each is drawn over the
// dimmed planet (the centre is darker than the open planet) and no two look alike.
TEST(WindowedPlayTest, EveryPopupOfThePopupsSceneDrawsItsOwnPage) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    const auto dir = std::filesystem::temp_directory_path() / ("tavrill-popups-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::vector<std::string> names = {"PowerUp",  "Win",    "Lose",       "Pause",
                                            "Settings", "RateUs", "SkillLevel", "PiggyBank"};
    std::vector<Picture> pictures;
    for (const std::string& name : names) {
        const auto shot = dir / (name + ".png");
        const std::string command = std::string(TAVRILL_EXECUTABLE) + " --scene Popups --popup " + name +
                                    " --seconds 4 --seed 1 --data-dir " + (dir / name).string() + " --screenshot " +
                                    shot.string() + " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        pictures.push_back(Load(shot.string()));
        ASSERT_GT(pictures.back().width, 0) << "no screenshot for " << name;
    }
    for (std::size_t a = 0; a < pictures.size(); ++a)
        for (std::size_t b = a + 1; b < pictures.size(); ++b) {
            const Picture& p = pictures[a];
            const Picture& q = pictures[b];
            int differing = 0;
            for (int y = p.height / 5; y < p.height * 4 / 5; ++y)
                for (int x = 0; x < p.width; ++x) differing += !Near(p.At(x, y), q.At(x, y), 24);
            EXPECT_GT(differing, p.width * p.height / 100) << names[a] << " looks like " << names[b];
        }
    std::filesystem::remove_all(dir);
}

// A wave arena (the first of the second dungeon episode, whose second wave
// comes after a few seconds) at its second wave: the caption under the
// enemy counter, and the timer bar filling under the caption.
TEST(WindowedPlayTest, AWaveArenaAtItsSecondWaveShowsTheCaptionTheTimerBarAndTheEnemyCounter) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    const auto dir = std::filesystem::temp_directory_path() / ("tavrill-wave-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto shot = dir / "wave.png";
    const std::string command = std::string(TAVRILL_EXECUTABLE) + " --dungeon 2 --seconds 7.5 --data-dir " +
                                (dir / "data").string() + " --screenshot " + shot.string() + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    const Picture p = Load(shot.string());
    ASSERT_GT(p.width, 0) << "no screenshot at " << shot;

    const auto white = [](const unsigned char* c) { return c[0] > 230 && c[1] > 230 && c[2] > 230; };
    const auto gold = [](const unsigned char* c) { return c[0] > 200 && c[1] > 150 && c[2] < 90; };
    const auto dark = [](const unsigned char* c) { return c[0] < 110 && c[1] < 120 && c[2] < 150; };
    EXPECT_GT(Count(p, 0.42f, 0.02f, 0.55f, 0.065f, white), 30) << "the enemy counter's digits";
    EXPECT_GT(Count(p, 0.3f, 0.07f, 0.7f, 0.108f, white), 150) << "the wave caption";
    EXPECT_GT(Count(p, 0.25f, 0.112f, 0.75f, 0.135f, gold), 100) << "the timer bar's fill";
    EXPECT_GT(Count(p, 0.25f, 0.112f, 0.75f, 0.135f, dark), 100) << "the rest of the timer bar";
    std::filesystem::remove_all(dir);
}

// The player's options seen in a real window: the left-handed HUD has its
// counters top right, and Escape then the pause popup's Options button open
// the options page over the play.
TEST(WindowedPlayTest, TheLeftHandedHudAndTheOptionsPageShowInTheWindow) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    const auto dir =
        std::filesystem::temp_directory_path() / ("tavrill-windowed-options-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        tavrill::PrefsStore store;
        static_cast<void>(store.Open(dir / "data"));
        store.SetString("options", R"({"LeftHanded":true})");
        ASSERT_TRUE(store.Flush());
    }
    const auto hud = dir / "hud.png", page = dir / "page.png";
    {
        std::ofstream script(dir / "options.txt");
        script << "AT 2 screenshot " << hud.string() << "\nAT 2.2 key Escape\nAT 2.9 click 270 500\nAT 3.6 screenshot "
               << page.string() << "\n";
    }
    const std::string command = std::string(TAVRILL_EXECUTABLE) + " --seconds 3.8 --data-dir " +
                                (dir / "data").string() + " --input-script " + (dir / "options.txt").string() +
                                " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    const Picture p = Load(hud.string());
    ASSERT_GT(p.width, 0) << "no screenshot at " << hud;
    auto coinGold = [](const unsigned char* c) { return c[0] > 200 && c[1] > 140 && c[2] < 90; };
    EXPECT_GT(Count(p, 0.65f, 0.0f, 1.0f, 0.08f, coinGold), 50) << "the coin is not top right";
    EXPECT_LT(Count(p, 0.0f, 0.0f, 0.35f, 0.08f, coinGold), 10) << "the coin is still top left";

    // The page's dark panel fills the middle, and its white lines are on it.
    const Picture o = Load(page.string());
    ASSERT_GT(o.width, 0) << "no screenshot at " << page;
    const int region = static_cast<int>(0.6f * o.width) * static_cast<int>(0.5f * o.height);
    const int dark =
        Count(o, 0.2f, 0.25f, 0.8f, 0.75f, [](const unsigned char* c) { return c[0] < 60 && c[1] < 60 && c[2] < 90; });
    const int white = Count(o, 0.05f, 0.2f, 0.5f, 0.8f,
                            [](const unsigned char* c) { return c[0] > 230 && c[1] > 230 && c[2] > 230; });
    EXPECT_GT(dark, region / 3) << "no options page over the play";
    EXPECT_GT(white, 500) << "the page's lines are not written";
    std::filesystem::remove_all(dir);
}

// The test arena with wolves, three seconds in: the hero with its green bar,
// the enemies with their red bars, and the hero's arrows, brown shafts with
// cream trails (an arrow flies a tenth of a second across this arena, so the
// report of the same frame is what says one is in the air).
TEST(WindowedPlayTest, TheWolfArenaShowsTheFightUnderWay) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    const auto dir = std::filesystem::temp_directory_path() / ("tavrill-windowed-arena-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto shot = dir / "arena.png", report = dir / "r.json";
    const std::string command = std::string(TAVRILL_EXECUTABLE) +
                                " --scene Arena --arena-mob Wolf --seconds 3 --seed 5 --data-dir " +
                                (dir / "data").string() + " --screenshot " + shot.string() + " --report " +
                                report.string() + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    const Picture p = Load(shot.string());
    ASSERT_GT(p.width, 0) << "no screenshot at " << shot;

    // The world between the counters and the joystick.
    auto world = [&p](auto test) { return Count(p, 0.0f, 0.15f, 1.0f, 0.7f, test); };
    const int red = world([](const unsigned char* c) { return c[0] > 200 && c[1] < 50 && c[2] < 50; });
    const int green = world([](const unsigned char* c) { return c[1] > 170 && c[0] < 120 && c[2] < 120; });
    const int heroBlue = world([](const unsigned char* c) { return c[2] > 150 && c[0] < 90 && c[1] < 140; });
    const int trail =
        world([](const unsigned char* c) { return c[0] > 225 && c[1] > 205 && c[2] > 150 && c[2] < 215; });
    EXPECT_GT(red, 400) << "the wolves' health bars";
    EXPECT_GT(green, 150) << "the hero's health bar";
    EXPECT_GT(heroBlue, 30) << "the hero's tunic";
    const int shaft = world([](const unsigned char* c) {
        return c[0] > 90 && c[0] < 200 && c[1] > 50 && c[1] < 140 && c[2] < 90 && c[0] - c[2] > 50 && c[0] > c[1];
    });
    EXPECT_GT(trail + shaft, 150) << "the bow and the arrows' shafts and trails";
    std::ifstream in(report);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("\"arrowsInFlight\": 0,"), std::string::npos) << "arrows fly in the frame shot";
    std::filesystem::remove_all(dir);
}
