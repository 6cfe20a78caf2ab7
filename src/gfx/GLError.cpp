// SPDX-License-Identifier: MIT
#include "gfx/GLError.h"

#include "sys/Log.h"

#include <cstring>
#include <vector>

namespace {

// Remembers the first error taken from GL until GLTakeError collects it, while each site is logged
// at most once.
GLenum g_firstError = GL_NO_ERROR;
// Holds the pointers, not copies, so a site's name must outlive the program's drawing.
std::vector<const char*> g_sitesReported;

bool IsReported(const char* where)
{
    for (const char* site : g_sitesReported)
        if (std::strcmp(site, where) == 0)
            return true;
    return false;
}

} // namespace

void GLCheck(const char* where)
{
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return;
    if (g_firstError == GL_NO_ERROR)
        g_firstError = error;
    if (!IsReported(where)) {
        g_sitesReported.push_back(where);
        LogLine("GL error 0x%04x at %s", unsigned(error), where);
    }
}

GLenum GLTakeError()
{
    // Read even when an earlier error wins, so the pending one is cleared too.
    const GLenum pending = glGetError();
    const GLenum first = g_firstError != GL_NO_ERROR ? g_firstError : pending;
    g_firstError = GL_NO_ERROR;
    return first;
}
