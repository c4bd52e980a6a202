// VORN_SANITIZER_OWNS_MALLOC is defined when a sanitizer that replaces malloc and reserves
// its own shadow memory (address, thread or memory) is built in: programs of such a build
// can neither replace the allocation functions nor run under a limit of address space.
#pragma once

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VORN_SANITIZER_OWNS_MALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define VORN_SANITIZER_OWNS_MALLOC 1
#endif
#endif
