#pragma once

// DURVAN_ADDRESS_SANITIZER is 1 in a build under AddressSanitizer, else 0. GCC says so with
// __SANITIZE_ADDRESS__; clang before version 16 defines nothing of the kind and answers only
// __has_feature, so both are asked. A build that guesses wrong limits the address space of a
// reader process that ASan's shadow memory needs, and that reader then never starts.
#if defined(__SANITIZE_ADDRESS__)
#define DURVAN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DURVAN_ADDRESS_SANITIZER 1
#endif
#endif

#ifndef DURVAN_ADDRESS_SANITIZER
#define DURVAN_ADDRESS_SANITIZER 0
#endif
