// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace rendertest {

// Collects GL errors as they happen, through the debug output (GL_KHR_debug,
// which llvmpipe offers): it sees each error where GL raises it, whoever
// takes the error flag afterwards. One made while another is installed
// takes over until it goes. Needs a current context.
class GLErrorCatcher {
public:
    GLErrorCatcher();
    ~GLErrorCatcher();
    GLErrorCatcher(const GLErrorCatcher&) = delete;
    GLErrorCatcher& operator=(const GLErrorCatcher&) = delete;
    bool IsActive() const { return m_fActive; }
    const std::vector<std::string>& Errors() const { return m_errors; }
    void Clear() { m_errors.clear(); }

    // Fails the running test once for each error caught, and for an error
    // that a GLCheck took from GL; forgets both.
    void ExpectNone();

private:
    static void OnMessage(unsigned type, const char* message, void* puser);
    friend struct GLErrorCatcherCallback;

    bool m_fActive = false;
    bool m_fWasEnabled = false;
    void* m_pprevious = nullptr;
    void* m_ppreviousUser = nullptr;
    std::vector<std::string> m_errors;
};

} // namespace rendertest
