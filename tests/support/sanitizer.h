// SPDX-License-Identifier: GPL-3.0-or-later
// Whether this build runs under AddressSanitizer, which reserves terabytes of
// address space and is slow: a test that lowers limits or counts rounds asks.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif
