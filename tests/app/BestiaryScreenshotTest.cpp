#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "tests/support/PngImage.h"

namespace {

using tavrill::test::PngImage;
using tavrill::test::Rgba;

bool Near(const Rgba& a, const Rgba& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Rows of the picture (fractions of its height) in which something other than the sky is drawn.
int FilledBands(const PngImage& png, int bands) {
    const Rgba sky = png.At(png.Width() / 2, 1);
    int filled = 0;
    for (int band = 0; band < bands; ++band) {
        int drawn = 0, total = 0;
        for (int y = png.Height() * band / bands; y < png.Height() * (band + 1) / bands; y += 2)
            for (int x = 0; x < png.Width(); x += 2, ++total) drawn += !Near(png.At(x, y), sky, 10);
        filled += drawn * 20 > total;  // more than 5 % of the band
    }
    return filled;
}

}  // namespace

// The gallery opened on its own in a window: its shelves of enemies fill the
// middle of the picture, row under row, with white names under them, and it
// has nothing to complain about.
TEST(BestiaryScreenshotTest, TheGalleryShowsShelvesOfEnemiesWithTheirNames) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    const auto dir = std::filesystem::temp_directory_path() / ("tavrill-bestiary-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto shot = dir / "cast.png";
    const auto log = dir / "log.txt";
    const std::string command = std::string(TAVRILL_EXECUTABLE) + " --scene Bestiary --seconds 1 --log --data-dir " +
                                (dir / "data").string() + " --screenshot " + shot.string() + " >" + log.string() +
                                " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::ifstream lines(log);
    for (std::string line; std::getline(lines, line);) EXPECT_EQ(line.find("Bestiary"), std::string::npos) << line;

    const PngImage png(shot.string());
    ASSERT_TRUE(png.Loaded()) << "no screenshot at " << shot;
    EXPECT_GE(FilledBands(png, 10), 4) << "rows of shelves down the middle of the view";
    int white = 0;
    for (int y = 0; y < png.Height(); ++y)
        for (int x = 0; x < png.Width(); ++x) {
            const Rgba c = png.At(x, y);
            white += c.r > 235 && c.g > 235 && c.b > 235;
        }
    EXPECT_GT(white, 2000) << "the names";
    std::filesystem::remove_all(dir);
}
