/*
 * Defines the lcProjectPages logging category, named kx.projectpages.
 */
#include "details/ProjectPagesLog.h"

Q_LOGGING_CATEGORY(lcProjectPages, "kx.projectpages")
