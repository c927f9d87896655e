#include "Plain.h"
