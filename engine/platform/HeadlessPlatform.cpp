#include "engine/platform/HeadlessPlatform.h"

// Everything HeadlessPlatform does is inline; this file gives the class a home in the library
// next to its SDL siblings.
