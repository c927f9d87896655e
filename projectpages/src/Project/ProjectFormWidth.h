#pragma once

// The width of the dialogs that show a project's information as rows of a
// label and a value (the new-project dialog, the project view): room for a
// whole location and the long names of the units with the labels beside them.
constexpr int kProjectFormWidth = 480;
