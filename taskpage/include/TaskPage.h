#pragma once

// Hands the task page to the shell's page registry, from which the project
// page makes its tasks tab.
void registerTaskPage();
