#pragma once

// Registers the pictures and data files compiled into the shell library. A
// static library's resources are only linked in when something refers to
// them; every user of a resource calls this first (it runs once).
void initShellResources();
