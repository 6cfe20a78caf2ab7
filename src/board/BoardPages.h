// SPDX-License-Identifier: MIT
#pragma once

#include "board/BoardStore.h"

#include <string>
#include <vector>

// The board's web pages: plain HTML that needs no script, every outside
// text escaped where it is written.

// Text made safe for HTML element content and quoted attribute values.
std::string HtmlEscape(const std::string& text);

std::string HomePageHtml(const std::string& dailyCode, const std::string& date, const std::vector<BoardRow>& daily,
                         const std::vector<BoardRow>& records);
std::string FieldPageHtml(const BoardFieldInfo& info, const std::vector<BoardRow>& rows);
std::string PlayerPageHtml(const std::string& name, const std::vector<BoardRow>& bests);
std::string ErrorPageHtml(int status, const std::string& message);

// The one stylesheet, served as /style.css.
const std::string& BoardStyleSheet();
