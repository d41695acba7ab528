#pragma once

/// Installs the desktop's stand-ins for the phone services: analytics into
/// JSON-lines files under the persistent data directory, vibrations as log
/// lines. Call after the data directory is chosen.
void InstallDesktopServices();
