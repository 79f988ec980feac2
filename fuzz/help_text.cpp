// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as readme.txt: the help text must never crash, never carry a
// NUL into the edit box, and hold only CR LF line breaks, one for each break
// of the file, with every other byte kept in order.
#include "check.h"

#include "files/helptext.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Kept out of coverage: the checks' own branches would only steer the
// fuzzer towards themselves.
__attribute__((no_sanitize("coverage"))) void checkHelpText(std::string_view bytes, const std::string& text)
{
    fuzz::check(text.find('\0') == std::string::npos, "help text holds a NUL");
    std::size_t breaksOut = 0;
    std::string plainOut;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            fuzz::check(i + 1 < text.size() && text[i + 1] == '\n', "a CR without LF in the help text");
            ++breaksOut;
            ++i;
        } else {
            fuzz::check(text[i] != '\n', "an LF without CR in the help text");
            plainOut.push_back(text[i]);
        }
    }

    bytes = bytes.substr(0, bytes.find('\0'));
    std::size_t breaksIn = 0;
    std::string plainIn;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            ++breaksIn;
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            plainIn.push_back(bytes[i]);
        }
    }
    fuzz::check(breaksOut == breaksIn, "help text has another number of line breaks than the file");
    fuzz::check(plainOut == plainIn, "help text changed the bytes between the breaks");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkHelpText(bytes, league::helpText(bytes));
    return 0;
}
