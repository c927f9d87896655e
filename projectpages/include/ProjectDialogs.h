#pragma once

// Hands the new-project, join and project-view dialogs to the shell's page
// registry, through which the main window and the home page open them.
void registerProjectDialogs();
