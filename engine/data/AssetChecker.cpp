/*
 * Walks the assets folder for .json files, turns each path into an asset name and loads the names
 * one by one through Resources, gathering what goes wrong in one list. While it runs, that list is
 * also the problem collector of Resources, so loader messages and the checks made here land
 * together in load order. The order is fixed: clear caches, set the collector, load, reset it,
 * clear again.
 */
#include "engine/data/AssetChecker.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/data/FieldJson.h"
#include "engine/data/JsonText.h"

namespace fs = std::filesystem;

std::string ToText(const DataProblem& p) { return p.file + ": " + p.path + ": " + p.message; }

AssetCheckResult CheckAssets() {
    AssetCheckResult result;
    const std::string root = Resources::AssetsDir();
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        result.problems.push_back({root, "$", "the assets folder does not exist"});
        return result;
    }
    std::vector<std::string> names;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        // the name as it stands in the folder, links not followed
        std::string rel = it->path().lexically_relative(root).generic_string();
        // Drops the five characters of ".json": "Data/Effects/Fire.json" becomes
        // "Data/Effects/Fire", the form in which assets are named.
        names.push_back(rel.substr(0, rel.size() - 5));
    }
    // Directory order is unspecified; sorting makes the report repeatable.
    std::sort(names.begin(), names.end());

    Resources::UnloadAll();
    Resources::SetProblemCollector(&result.problems);
    for (const std::string& name : names) {
        ++result.files;
        if (!Resources::IsSafeName(name)) {
            result.problems.push_back({name + ".json", "$", "the file name cannot be used as an asset name"});
            continue;
        }
        if (std::optional<std::string> real = Resources::RealPathOutside(name)) {
            result.problems.push_back(
                {name + ".json", "$",
                 Format("the file is a link that leads outside the assets folder (to {0}); the game refuses it",
                        Quote(*real))});
            continue;
        }
        // a file with a "type" is a data asset; any other is a template
        std::ifstream in(root + "/" + name + ".json", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        Json j = ParseJsonText(text.str());
        // Text that does not parse, or whose root is not an object, also goes to Resources::Load.
        if (!j.is_discarded() && j.is_object() && j.contains("type")) {
            if (std::shared_ptr<DataAsset> asset = Resources::LoadAsset(name))
                for (const std::string& problem : asset->Check()) result.problems.push_back({name + ".json", "$", problem});
        } else
            Resources::Load(name);
    }
    // The collector points into the local result, so it must be reset before the function returns.
    Resources::SetProblemCollector(nullptr);
    Resources::UnloadAll();
    return result;
}
