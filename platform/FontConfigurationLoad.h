#pragma once

// Fontconfig reads its configuration and its caches of every installed font
// when first asked for a font, and the window asks it for its first text
// only as it lays itself out. Read on a thread once Qt has started (whose
// start changes the environment that fontconfig reads), while the rest
// loads, the configuration is in place by then.
// Fontconfig installs it once, whichever thread gets there first.
void BeginLoadingFontConfiguration();
