/*
 * Fills a UUID with 128 random bits from one shared generator and then stamps the version and
 * variant bits over them. The generator is built and seeded by the first request; later requests
 * only advance it.
 */
#include "datasync/client/RequestIdGenerator.h"

#include <array>
#include <boost/uuid/detail/random_provider.hpp>
#include <cstdint>
#include <limits>
#include <mutex>
#include <random>

namespace DataSync {

namespace {

struct RequestIdGenerator {
    RequestIdGenerator() {
        boost::uuids::detail::random_provider seedSource;
        std::array<std::uint32_t, std::mt19937::state_size> seedValues{};
        seedSource.generate(seedValues.begin(), seedValues.end());
        std::seed_seq sequence(seedValues.begin(), seedValues.end());
        generator.seed(sequence);
    }

    std::mutex mutex;
    std::mt19937 generator;
    std::uniform_int_distribution<std::uint32_t> distribution{0, std::numeric_limits<std::uint32_t>::max()};
};

RequestIdGenerator& Generator() {
    // Initialisation of a local static is thread-safe, so concurrent first calls still seed a
    // single instance.
    static RequestIdGenerator instance;
    return instance;
}

} // namespace

boost::uuids::uuid NewRequestId() {
    RequestIdGenerator& state = Generator();
    boost::uuids::uuid id{};
    {
        // Drawing changes the generator's state, so all four draws happen under the lock; the bit
        // stamping below touches only the local id.
        std::lock_guard lock(state.mutex);
        for (std::size_t i = 0; i < 16; i += 4) {
            const std::uint32_t draw = state.distribution(state.generator);
            for (std::size_t b = 0; b < 4; ++b)
                id.data[i + b] = static_cast<std::uint8_t>(draw >> (8 * b));
        }
    }
    // A drawn 0xFF becomes 0x4F in byte 6 and 0xBF in byte 8, which leaves 122 random bits.
    id.data[6] = static_cast<std::uint8_t>((id.data[6] & 0x0F) | 0x40);
    id.data[8] = static_cast<std::uint8_t>((id.data[8] & 0x3F) | 0x80);
    return id;
}

} // namespace DataSync
