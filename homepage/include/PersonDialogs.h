#pragma once

// Hands the personal information card and the avatar panel to the shell's
// page registry, through which the title bar opens them and the project page
// shows a person's card.
void registerPersonDialogs();
