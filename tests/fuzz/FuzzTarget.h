#pragma once

#include <cstddef>
#include <cstdint>

#include <QByteArray>

// One reader of outside bytes, fed whatever the fuzzer makes. Each harness file defines one target
// with DURVAN_FUZZ_TARGET. Built for libFuzzer (scripts/fuzz, clang) the target is the fuzzer's
// entry point; built into the test suite it registers itself by name, and the replay test feeds
// it every file of its seed corpus.
namespace DurvanFuzz
{
using Target = int (*)(const std::uint8_t *data, std::size_t size);
bool registerTarget(const char *name, Target target);

inline QByteArray bytesOf(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}
} // namespace DurvanFuzz

#ifdef DURVAN_LIBFUZZER
#define DURVAN_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
#else
#define DURVAN_FUZZ_TARGET(name)                                                                                       \
    static int durvanFuzz_##name(const std::uint8_t *data, std::size_t size);                                          \
    [[maybe_unused]] static const bool durvanFuzzRegistered_##name =                                                   \
        DurvanFuzz::registerTarget(#name, &durvanFuzz_##name);                                                         \
    static int durvanFuzz_##name(const std::uint8_t *data, std::size_t size)
#endif
