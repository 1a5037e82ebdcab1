#pragma once

#include <clocale>
#include <cwchar>
#include <string>

namespace tabulo::test {

// The columns the C library gives a UTF-8 text in the C.UTF-8 locale (-2 when it is not valid
// UTF-8, -1 when it holds a character without a width).
inline int Wcswidth(const std::string& text) {
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C.UTF-8");
    std::wstring wide(text.size() + 1, L'\0');
    const std::size_t n = std::mbstowcs(wide.data(), text.c_str(), wide.size());
    const int width = n == static_cast<std::size_t>(-1) ? -2 : ::wcswidth(wide.c_str(), n);
    std::setlocale(LC_CTYPE, previous.c_str());
    return width;
}

}  // namespace tabulo::test
