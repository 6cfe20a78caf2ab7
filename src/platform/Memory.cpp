// SPDX-License-Identifier: MIT
#include "platform/Memory.h"

#include <malloc.h>

void ReturnFreedMemoryToSystem() { malloc_trim(0); }
