#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

int ParseAppOptions(int argc, char** argv, AppOptions& out) {
    CLI::App cli{"Fletchway: an archer runner"};
    cli.add_flag("--headless", out.headless, "Run without a window, at a fixed frame time of 1/60 s");
    cli.add_option("--frames", out.frames, "Stop after this many frames (0: run until the game quits)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", out.seed, "Seed of the random generator");
    cli.add_option("--data-dir", out.dataDir, "Persistent data directory (default: the user's data dir)");
    cli.add_option("--log", out.logFile, "Also write the debug log to this file");
    cli.add_option("--assets", out.assetsDir, "Assets folder (default: the one the build was made from)");
    cli.add_flag("--check-assets", out.checkAssets,
                 "Load every template and data asset, print each problem, exit 1 if there are any");
    cli.add_option("--capture", out.captureDir, "Headless: write rendered frames as PNG files into this directory");
    cli.add_option("--every", out.captureEvery, "Headless capture: write every K-th frame (default 1)")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--demo", out.demo, "Show the renderer's demo scene instead of the game");
    cli.add_flag("--vfx-gallery", out.vfxGallery,
                 "Debug: show the pooled effects in a grid, replaying them, instead of the game");
    cli.add_option("--vfx-filter", out.vfxFilter, "VFX gallery: only the kinds whose name contains this text");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    out.seedGiven = cli.count("--seed") > 0;
    return -1;
}
