#pragma once

// Hands the project page to the shell's page registry, through which the main
// window makes it the first time the user enters a project.
void registerProjectPage();
