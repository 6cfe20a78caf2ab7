// SPDX-License-Identifier: MIT
#pragma once

// Hands memory the program has freed back to the system. A new world frees
// and allocates some hundred megabytes across the renderer's threads; the C
// library keeps what was freed in scattered pieces, so without this the
// resident size climbs race after race although nothing is lost.
void ReturnFreedMemoryToSystem();
