/*
 * Renders the sound and music definitions to WAV files and measures each one. Both kinds are
 * reduced to a pointer to an AudioClip, after which the checks, the peak, the write and the report
 * line are shared. A definition that fails is counted and skipped, so the rest are still rendered.
 */
#include "app/SoundRender.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicDefinition.h"
#include "engine/audio/SoundDefinition.h"
#include "engine/data/Resources.h"
#include "engine/storage/FileSystem.h"

namespace fs = std::filesystem;

namespace {

// Names of the JSON files of one assets folder, sorted.
std::vector<std::string> Definitions(const std::string& folder) {
    // A folder that cannot be opened gives an empty list, which counts as no failure. Sorting
    // keeps the report in the same order whatever order the file system lists.
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(Resources::AssetsDir() + "/" + folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") names.push_back(it->path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool Write(const std::string& path, const AudioClip& clip) {
    const std::vector<uint8_t> bytes = clip.ToWavBytes();
    return FileSystem::ReplaceAllText(path, std::string(bytes.begin(), bytes.end()));
}

}  // namespace

int RenderSounds(const std::string& dir, std::FILE* report) {
    int failures = 0;
    for (const char* folder : {"Sounds", "Music"}) {
        const std::string out = dir + "/" + folder;
        FileSystem::CreateDirectories(out);
        for (const std::string& name : Definitions(folder)) {
            const std::string asset = std::string(folder) + "/" + name;
            // Points into sound's asset or at song, so all three are declared outside the branches
            // to last until the clip is written.
            const AudioClip* clip = nullptr;
            AudioClip song;  // a piece's first time round
            AssetRef<SoundDefinition> sound;
            AssetRef<MusicDefinition> music;
            if (std::string(folder) == "Sounds") {
                sound = Resources::LoadAsset<SoundDefinition>(asset);
                if (sound) clip = &sound->clip();
            } else {
                music = Resources::LoadAsset<MusicDefinition>(asset);
                if (music) clip = &(song = music->score().ToClip());
            }
            if (!clip || clip->empty()) {
                if (report) std::fprintf(report, "%s: renders to nothing\n", asset.c_str());
                ++failures;
                continue;
            }
            int peak = 0;
            // Widened to int first because -32768 has no positive 16-bit counterpart; its peak of
            // 32768 prints as 1.000.
            for (int16_t s : clip->samples) peak = std::max(peak, std::abs(int(s)));
            const std::string path = out + "/" + name + ".wav";
            if (!Write(path, *clip)) {
                if (report) std::fprintf(report, "%s: cannot write %s\n", asset.c_str(), path.c_str());
                ++failures;
                continue;
            }
            // Samples of all channels are counted together: 88200 samples in 2 channels at 44100
            // Hz last 1.000 s. The cast comes first to keep the fraction.
            const double seconds = static_cast<double>(clip->samples.size()) / clip->channels / clip->sampleRate;
            if (report)
                std::fprintf(report, "%s: %.3f s at %d Hz, peak %.3f -> %s\n", asset.c_str(), seconds, clip->sampleRate,
                             peak / 32767.0, path.c_str());
        }
    }
    return failures ? 1 : 0;
}
