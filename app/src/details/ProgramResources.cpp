/*
 * Registers the program's compiled resources once, then those of the shell library.
 */
#include "details/ProgramResources.h"

#include "ShellResources.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void registerProgramResources()
{
    Q_INIT_RESOURCE(Vequa);
}

void initProgramResources()
{
    // A function-local static runs the registration only on the first call.
    static const bool registered = (registerProgramResources(), true);
    Q_UNUSED(registered);
    initShellResources();
}
