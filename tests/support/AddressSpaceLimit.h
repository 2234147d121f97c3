// SPDX-License-Identifier: MIT
// Whether an address-space limit (ulimit -v, RLIMIT_AS) can bound a test's
// memory: the sanitizers reserve terabytes up front, so under them it cannot.
#pragma once

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool AddressSpaceLimitWorks = false;
#else
constexpr bool AddressSpaceLimitWorks = true;
#endif
