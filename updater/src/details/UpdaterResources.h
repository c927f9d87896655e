#pragma once

// The updater's pictures live in a static library, whose resources the linker
// would drop unless something asks for them: every window that shows one
// calls this first.
void initUpdaterResources();
