#pragma once

// Registers the pictures of the home page, the personal information card and
// the avatar panel (their resources live in a static library), and those of
// the shell kit; safe to call repeatedly.
void initHomePageResources();
