// SPDX-License-Identifier: GPL-3.0-or-later
// SHA-256 (FIPS 180-4), small and self-contained: the core links nothing
// that has it, and a draw's fingerprint needs nothing more.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace draw {

class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    Sha256();
    void update(std::string_view bytes);
    // The digest of everything given so far; the object is spent afterwards.
    Digest finish();

private:
    void compress(const std::uint8_t* block);

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> buffer_{};
    std::size_t buffered_ = 0;
    std::uint64_t length_ = 0;  // bytes given so far
};

// Lower-case hex digits of a digest.
std::string toHex(const Sha256::Digest& digest);

}  // namespace draw
