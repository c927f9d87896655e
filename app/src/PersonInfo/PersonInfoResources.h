#pragma once

// Registers the pictures of the personal information card and the avatar
// panel (their resources live in a static library); safe to call repeatedly.
void initPersonInfoResources();
