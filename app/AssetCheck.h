#pragma once

/// `fletchway --check-assets`: checks the assets folder (a folder without
/// the main scene is a problem too: the game cannot start from it), prints
/// each problem as "file: json-path: message" and returns 1 if there were
/// any, else prints a one-line summary and returns 0.
int RunAssetCheck();
