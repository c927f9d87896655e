#pragma once

// Registers the pictures compiled into the program (the logo, the update tip,
// the tray icon and the title bar's pictures) and those of the shell kit.
// Every user of one calls this first (it runs once).
void initProgramResources();
