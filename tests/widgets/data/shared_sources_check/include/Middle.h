#pragma once

#include "Variant.h"
