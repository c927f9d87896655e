// The precompiled headers of the test programs: the common ones and GoogleTest.
#pragma once

#include "KxCommon.h"

#ifdef __cplusplus
#include <gtest/gtest.h>
#endif
