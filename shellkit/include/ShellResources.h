#pragma once

// Registers the pictures and data files compiled into the shell kit: the
// default avatar, the switch arrows, the task page's today and add-file
// pictures and the province file. A static library's resources are only
// linked in when something refers to them; every user of a resource calls
// this first (it runs once).
void initShellResources();
