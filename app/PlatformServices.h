#pragma once

/// Installs what serves the phone services on the desktop: analytics into
/// JSON-lines files under the persistent data directory, vibrations as log
/// lines. Call after the data directory is chosen.
void InstallDesktopServices();
