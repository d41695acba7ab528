#pragma once
#include <string>
#include <vector>

#include "engine/data/Resources.h"

/// What checking the assets folder found.
struct AssetCheckResult {
    int files = 0;
    std::vector<DataProblem> problems;
};

/// Loads every template and data asset (*.json) under the assets folder and
/// collects every problem: unknown types, fields and methods, wrong field
/// types, dangling "#id"s, unknown templates and assets, malformed files,
/// and what each data asset's own Check finds.
/// Clears the caches before and after, so that every file is read afresh.
AssetCheckResult CheckAssets();

/// "file: json-path: message".
std::string ToText(const DataProblem& problem);
