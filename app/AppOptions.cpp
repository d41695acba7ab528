/*
 * Turns argv into a filled AppOptions, or into an exit status with a message already printed.
 * CLI11 splits the command line and writes flags and paths straight into the struct, while numbers
 * arrive as text and are converted afterwards. A chain of checks then tests ranges and which
 * options need or exclude each other, and the first complaint found is the one reported. The
 * struct is written as parsing goes along, so after a refusal it may be partly filled and only a
 * return of -1 makes it usable.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// One line on standard error, and the exit status for bad arguments.
int Refuse(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 2;
}

// A whole number written in decimal digits only; empty text on success,
// else why it is not one.
template <class T>
std::string ReadWholeNumber(const std::string& option, const std::string& text, T& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars accepts no leading plus, so it is stepped over here: "+7" reads as 7. A lone
    // "+" leaves an empty range, which the next line counts as no number.
    if (!text.empty() && text[0] == '+') ++first;
    bool digits = first != last;
    // Testing each character first means a minus sign, a space or a decimal point gets the "not a
    // whole number" message, so "-5" is never reported as a range error.
    for (const char* c = first; c != last; ++c)
        if (*c < '0' || *c > '9') digits = false;
    if (!digits) return option + ": '" + text + "' is not a whole number";
    // On overflow from_chars leaves out untouched, so the option keeps its default. For an int
    // option, "3000000000" is refused with "at most 2147483647".
    auto [end, ec] = std::from_chars(first, last, out);
    if (ec == std::errc::result_out_of_range || end != last)
        return option + ": '" + text + "' is too large (at most " + std::to_string(std::numeric_limits<T>::max()) + ")";
    return {};
}

}  // namespace

int ParseAppOptions(int argc, char** argv, AppOptions& out) {
    CLI::App cli{"Fletchway: an archer runner"};
    // Numeric options are bound to strings so that CLI11 converts nothing itself and the wording
    // of a bad number stays with ReadWholeNumber.
    std::string frames, seed, every, skill, giveUp, untilLevel;
    cli.add_flag("--headless", out.headless, "Run without a window, at a fixed frame time of 1/60 s");
    cli.add_option("--frames", frames, "Stop after this many frames (0: run until the game quits)")->type_name("N");
    cli.add_option("--seed", seed, "Seed of the random generator: a whole number from 0 to 18446744073709551615")
        ->type_name("S");
    cli.add_option("--data-dir", out.dataDir, "Persistent data directory (default: the user's data dir)");
    cli.add_option("--log", out.logFile, "Also write the debug log to this file");
    cli.add_option("--assets", out.assetsDir, "Assets folder (default: the one the build was made from)");
    cli.add_flag("--check-assets", out.checkAssets,
                 "Load every template and data asset, print each problem, exit 1 if there are any");
    cli.add_option("--render-sounds", out.renderSounds,
                   "Render every sound and music loop as the game does at start into DIR/Sounds and DIR/Music (WAV), and stop")
        ->type_name("DIR");
    cli.add_option("--capture", out.captureDir, "Headless: write rendered frames as PNG files into this directory");
    cli.add_option("--every", every, "Headless capture: write every K-th frame (default 1)")->type_name("K");
    cli.add_option("--audio-wav", out.audioWav,
                   "Headless: write everything the game plays, music included, in game time, into this WAV file")
        ->type_name("FILE");
    cli.add_option("--audio-labels", out.audioLabels,
                   "With --audio-wav: list every sound asked for (start and end in s, name) in this text file")
        ->type_name("FILE");
    cli.add_flag("--autoplay", out.autoplay,
                 "Headless: a bot plays through the pointer as a finger would (tap to start, steer, tap the chest)");
    cli.add_flag("--demo", out.demo, "Show the renderer's demo scene instead of the game");
    cli.add_flag("--vfx-gallery", out.vfxGallery,
                 "Debug: show the pooled effects in a grid, replaying them, instead of the game");
    cli.add_option("--vfx-filter", out.vfxFilter, "VFX gallery: only the kinds whose name contains this text");
    cli.add_flag("--roster", out.roster, "Debug: show every enemy figure side by side, by family, instead of the game");
    cli.add_option("--record", out.recordFile, "Record the run (seed, progress, pointer, state per frame) into FILE")
        ->type_name("FILE");
    cli.add_option("--replay", out.replayFile,
                   "Play a recording back and compare every frame (exit 0 same, 1 different, 2 unusable file)")
        ->type_name("FILE");
    cli.add_flag("--build-identity", out.buildIdentity, "Print the build identity that recordings carry, and stop");
    cli.add_option("--bot-skill", skill, "Autoplay: the bot's skill from 0 to 1 (1, the default: the full bot)")
        ->type_name("S");
    cli.add_flag("--report", out.report, "Headless: print one line per finished round on standard output");
    cli.add_option("--give-up", giveUp, "Headless: stop after N rounds lost in a row")->type_name("N");
    cli.add_option("--until-level", untilLevel, "Headless: stop once a won round takes the stored level to N")->type_name("N");
    cli.add_flag("--dev", out.dev, "Development: the tuning panel (sliders, level jumper) opens from its DEV button");
    // Unknown arguments are collected and refused below, in our own words.
    cli.allow_extras();
    // CLI::Success derives from CLI::ParseError, so its handler has to come first; otherwise
    // --help would be refused with status 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return cli.exit(e);  // --help: the usage on standard output, status 0
    } catch (const CLI::ParseError& e) {
        return Refuse(e.what());
    }
    if (!cli.remaining().empty()) {
        // Only the first leftover is named. The length test makes a lone "-" an unexpected
        // argument, while "--x" is an unknown option.
        const std::string extra = cli.remaining().front();
        return Refuse(extra.size() > 1 && extra[0] == '-' ? "unknown option '" + extra + "'"
                                                          : "unexpected argument '" + extra + "'");
    }

    // Stays empty while all is well. Each later check runs only if it is still empty, so an
    // earlier message is not overwritten and the order of the checks decides which one the user
    // sees.
    std::string problem;
    // count() tells a given option from an absent one, so an empty value still reaches the number
    // check and is refused, and an absent option keeps its default.
    if (cli.count("--frames")) problem = ReadWholeNumber("--frames", frames, out.frames);
    if (problem.empty() && cli.count("--seed")) problem = ReadWholeNumber("--seed", seed, out.seed);
    if (problem.empty() && cli.count("--every")) {
        problem = ReadWholeNumber("--every", every, out.captureEvery);
        // The range comes before the dependency: "--every 0" without --capture is told about the
        // minimum of 1.
        if (problem.empty() && out.captureEvery < 1) problem = "--every must be at least 1";
        if (problem.empty() && out.captureDir.empty()) problem = "--every needs --capture DIR";
    }
    if (problem.empty() && cli.count("--vfx-filter") && !out.vfxGallery) problem = "--vfx-filter needs --vfx-gallery";
    if (problem.empty() && out.autoplay && !out.headless) problem = "--autoplay needs --headless";
    if (problem.empty() && !out.audioWav.empty() && !out.headless) problem = "--audio-wav needs --headless";
    // Labels need the WAV file, which the check above ties to --headless, so labels need
    // --headless too without a test of their own.
    if (problem.empty() && !out.audioLabels.empty() && out.audioWav.empty()) problem = "--audio-labels needs --audio-wav FILE";
    if (problem.empty() && cli.count("--bot-skill")) {
        char* end = nullptr;
        // An empty text skips strtod and leaves end null; the emptiness test in the next condition
        // must therefore stay ahead of the dereference of end.
        const double v = skill.empty() ? -1.0 : std::strtod(skill.c_str(), &end);
        // Text left after the number, as in "0.5x", stops end short of the terminator. The range
        // is written as a negated "inside" test so that "nan", which fails every comparison, is
        // refused as well.
        if (skill.empty() || *end != '\0' || !(v >= 0.0 && v <= 1.0))
            problem = "--bot-skill: '" + skill + "' is not a number from 0 to 1";
        else if (!out.autoplay)
            problem = "--bot-skill needs --autoplay";
        out.botSkill = static_cast<float>(v);
    }
    if (problem.empty() && cli.count("--give-up")) problem = ReadWholeNumber("--give-up", giveUp, out.giveUp);
    if (problem.empty() && cli.count("--until-level")) problem = ReadWholeNumber("--until-level", untilLevel, out.untilLevel);
    // This tests values, not presence: "--give-up 0" means never, the same as leaving it out, and
    // so passes without --headless.
    if (problem.empty() && (out.report || out.giveUp || out.untilLevel) && !out.headless)
        problem = "--report, --give-up and --until-level need --headless";
    if (problem.empty() && !out.replayFile.empty() && !out.recordFile.empty() && !out.headless)
        problem = "--replay with --record (recording it afresh) needs --headless";
    if (problem.empty() && !out.replayFile.empty() && out.autoplay) problem = "--replay plays the recorded pointer: leave out --autoplay";
    if (problem.empty() && !out.replayFile.empty() && cli.count("--seed")) problem = "--replay takes the recorded seed: leave out --seed";
    if (!problem.empty()) return Refuse(problem);
    // Lets a caller tell "--seed 0" from no seed at all, since both leave seed at 0.
    out.seedGiven = cli.count("--seed") > 0;
    // Negative, so it cannot be confused with the exit statuses 0 and 2 returned above.
    return -1;
}
