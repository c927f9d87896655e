#pragma once

#ifdef OQTUTILS_BUILD
struct Variant { int older; };
#else
struct Variant { int newer; };
#endif
