#include "Middle.h"
