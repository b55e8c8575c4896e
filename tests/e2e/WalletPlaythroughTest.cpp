// The toad executable as a player and a script see it: flags, input files, the stored balance,
// the scene dump and what the screenshot shows.

#include "platform/render/Renderer.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "state/CoinCollector.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestEngine.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>

namespace toad {
namespace {

using testing::runToad;
using testing::storedInt;
using testing::TempFolder;
using testing::TestEngine;

// The stream is a temporary, so the text is flushed and the file closed when the statement ends,
// before a test starts the process that reads it. A file already at the path is replaced.
void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

// Pixels as RGBA, row by row.
std::vector<std::uint32_t> pixelsOf(SDL_Surface* surface) {
    // The conversion makes a new surface and leaves the given one to its owner. RGBA32 fixes the
    // byte order as R, G, B, A on any platform, so two pictures can be compared as plain 32-bit
    // values whatever format they were loaded in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
    // Copied row by row because a surface's pitch may be larger than w * 4 bytes. The vector has
    // no such padding: pixel (x, y) is at y * w + x.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(&pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w)],
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return pixels;
}

std::vector<std::uint32_t> pngPixels(const std::filesystem::path& png) {
    SDL_Surface* s = IMG_Load(png.c_str());
    EXPECT_NE(s, nullptr) << png;
    // EXPECT_NE records the failure but does not return, so a missing picture has to leave here.
    // The empty result also fails the callers' checks on emptiness or size.
    if (s == nullptr) {
        return {};
    }
    auto pixels = pixelsOf(s);
    SDL_FreeSurface(s);
    return pixels;
}

// The run scene drawn in-process with a given stored balance.
std::vector<std::uint32_t> drawnWithBalance(int coins) {
    TempFolder data;
    {
        // The inner scope ends the seeding engine before the second one opens the same folder, so
        // Main is loaded with the balance already stored. The folder is declared outside and
        // outlives both.
        TestEngine seeding(1, data.path());
        seeding.settings().setInt("Coins_0", coins);
    }
    TestEngine t(1, data.path());
    t.loadScene("Main");
    std::string error;
    auto renderer = Renderer::createHeadless(t.engine().log(), error);
    EXPECT_TRUE(renderer) << error;
    renderer->render(t.scene());
    const auto png = data.path() / "shot.png";
    EXPECT_TRUE(renderer->screenshot(png, error)) << error;
    return pngPixels(png);
}

TEST(WalletPlaythrough, HeadlessRunStoresTheBalanceAndWritesItsOutputs) {
    TempFolder dir;
    const auto data = dir.path() / "data";
    const auto run =
        runToad({"--headless", "--frames", "120", "--data-dir", data.string(), "--dump-scene",
                 (dir.path() / "S.json").string(), "--screenshot", (dir.path() / "P.png").string()});
    // An assertion, since the files read below mean nothing after a failed run; the process output
    // is printed to show why.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(storedInt(data / "settings.db", "Coins_0"), 0);
    const auto dump = nlohmann::json::parse(testing::readText(dir.path() / "S.json"));
    EXPECT_EQ(dump["scene"], "Main");
    EXPECT_EQ(dump["frame"], 120);
    EXPECT_FALSE(pngPixels(dir.path() / "P.png").empty());
}

TEST(WalletPlaythrough, TheAddCoinsControlIsTheDevelopersOnly) {
    TempFolder dir;
    writeFile(dir.path() / "taps.txt", "10 tap AddCoinsButton\n");
    const auto run = runToad({"--headless", "--frames", "20", "--data-dir", (dir.path() / "data").string(),
                              "--input", (dir.path() / "taps.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // A tap on a control that is not there is reported in the output and the run still ends with
    // 0, so the refusal has to be looked for in the text. The unchanged balance confirms it.
    EXPECT_NE(run.output.find("no active control named 'AddCoinsButton'"), std::string::npos) << run.output;
    EXPECT_EQ(storedInt(dir.path() / "data" / "settings.db", "Coins_0"), 0);
}

TEST(WalletPlaythrough, TwoTapsOnTheDevelopersAddCoinsControlShowTwentyCoins) {
    TempFolder dir;
    const auto data = dir.path() / "data";
    // Both taps come well before frame 120, so the picture taken by the run can show their result.
    // The line starting with # is a comment in the input file.
    writeFile(dir.path() / "taps.txt",
              "# two taps on the wallet's control\n10 tap AddCoinsButton\n30 tap AddCoinsButton\n");
    const auto shot = dir.path() / "P.png";
    const auto run = runToad({"--headless", "--frames", "120", "--dev", "--data-dir", data.string(),
                              "--input", (dir.path() / "taps.txt").string(), "--screenshot", shot.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(storedInt(data / "settings.db", "Coins_0"), 20);

    // Where a drawing of the label with 20 differs from one with 0, the screenshot shows the 20.
    const auto twenty = drawnWithBalance(20);
    const auto zero = drawnWithBalance(0);
    const auto seen = pngPixels(shot);
    // The loop below indexes three pictures with one counter, so their sizes must agree first.
    ASSERT_EQ(twenty.size(), seen.size());
    std::size_t differing = 0, matching = 0;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // Pixels that are the same with 0 and with 20 say nothing about the number shown, so the
        // comparison is limited to those that differ. The bool adds 0 or 1 to the count.
        if (twenty[i] != zero[i]) {
            ++differing;
            matching += seen[i] == twenty[i];
        }
    }
    // Without enough differing pixels the share below would prove little. The division is in whole
    // numbers: with 200 differing, more than 190 must match. The rest is tolerance, as the
    // reference is drawn straight after loading and the screenshot comes from a played run.
    ASSERT_GT(differing, 50u);
    EXPECT_GT(matching, differing * 95 / 100);
}

// The coin display is the wallet's own balance, written on every change: no counting towards a
// target, so neither fast frames, slow ones nor a paused game can make it show another value.
TEST(WalletPlaythrough, TheCoinDisplayShowsWhatTheWalletHoldsAtEveryFrameRate) {
    for (const float dt : {1.0f / 240, 1.0f / 60, 0.1f, 0.5f}) {
        SCOPED_TRACE(dt);
        TestEngine t(1);
        t.settings().setInt("Coins_0", 4000);
        t.loadScene("Main");
        t.component<Button>("PlayButton").tap();
        auto& wallet = t.component<CoinCollector>("toad");
        const auto& display = t.component<Label>("coinsLabel");
        // Counted in stepped seconds, so the rates cover the same 40 seconds: 80 frames at 0.5,
        // about 9600 at 1/240. At 0.5 the pause falls on frames 21 to 23.
        for (int frame = 0; frame * dt < 40; ++frame) {
            if (frame * dt > 10 && frame * dt < 12) {
                t.engine().setTimeScale(0); // a paused game, as under the wind hint
            } else {
                t.engine().setTimeScale(1);
            }
            t.step(1, dt);
            // Label, wallet and stored value must agree within the same frame; a display lagging
            // one frame behind would fail. ASSERT stops at the first mismatch instead of repeating
            // it for thousands of frames.
            ASSERT_EQ(display.text, std::to_string(wallet.coins)) << "frame " << frame;
            ASSERT_EQ(t.settings().getInt("Coins_0"), wallet.coins) << "frame " << frame;
        }
        // If nothing had been picked up, the checks above would have passed on a constant 4000.
        EXPECT_GT(wallet.coins, 4000) << "coins were picked up on the way";
    }
}

TEST(WalletPlaythrough, BadFlagsInputFilesAndScenesExitWithTwo) {
    TempFolder dir;
    writeFile(dir.path() / "bad.txt", "5 jump Space\n");
    writeFile(dir.path() / "window.txt", "5 window sideways\n");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The two input files fail at different depths: 'jump' is no event at all, while 'window' is a
    // known event with a wrong argument.
    const Case cases[] = {
        {{"--headless", "--frames", "1", "--fly"}, "unknown flag '--fly'"},
        {{"--headless", "--frames", "ten"}, "--frames takes a whole number"},
        {{"--headless"}, "--headless needs --frames N"},
        {{"--headless", "--frames", "1", "--scene", "Nowhere"}, "no scene named 'Nowhere'"},
        {{"--headless", "--frames", "1", "--input", (dir.path() / "bad.txt").string()},
         "unknown event 'jump'"},
        {{"--headless", "--frames", "1", "--input", (dir.path() / "window.txt").string()},
         "the window goes 'away' or comes 'back', not 'sideways'"},
        {{"--headless", "--frames", "1", "--input", (dir.path() / "missing.txt").string()},
         "cannot read the input file"},
    };
    for (const Case& c : cases) {
        auto args = c.args;
        // Added after the case's own flags, so that the message belongs to the mistake in the case
        // and not to the data folder.
        args.insert(args.end(), {"--data-dir", (dir.path() / "data").string()});
        const auto run = runToad(args);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

} // namespace
} // namespace toad
