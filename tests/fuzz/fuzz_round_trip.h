#pragma once
// What the fuzz targets of the services' records check of each record that reads: its writer's
// JSON reads back, and once settled (values the writer leaves out read back as their defaults)
// reads and writes the same JSON again.
#include "zanth_common/utils/json.h"

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

namespace fuzz {

// rewrite reads an object and writes what it read.
template <typename Rewrite> void checkRoundTrip(const boost::json::object& written, Rewrite rewrite) {
    boost::json::object settled;
    boost::json::object again;
    try {
        settled = rewrite(written);
        again = rewrite(settled);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "a written record does not read: %s\n%s\n", e.what(), boost::json::serialize(written).c_str());
        std::abort();
    }
    if (settled != again) {
        std::fprintf(stderr, "round trip differs:\n%s\n%s\n", boost::json::serialize(settled).c_str(),
                     boost::json::serialize(again).c_str());
        std::abort();
    }
}

template <typename T> void checkRoundTrip(const T& item) {
    checkRoundTrip(item.toJson(), [](const boost::json::object& o) { return T::fromJson(o).toJson(); });
}

// A reading of the seeds, which are the stand's own replies, fails on any error: what the
// service sends is never refused (LUMO_FUZZ_SEEDS_READ set, as the seeds' own test runs them).
inline void refused(const std::exception& e) {
    static const bool seeds = std::getenv("LUMO_FUZZ_SEEDS_READ") != nullptr;
    if (!seeds)
        return;
    std::fprintf(stderr, "a reply of the service is refused: %s\n", e.what());
    std::abort();
}

// Runs a reading that may fail only with the readers' own errors: a read error, or the format and
// range errors of the date and number conversions.
template <typename Reading> void read(Reading reading) {
    try {
        reading();
    } catch (const zanth::json::ReadError& e) {
        refused(e);
    } catch (const std::invalid_argument& e) {
        refused(e);
    } catch (const std::out_of_range& e) {
        refused(e);
    }
}

} // namespace fuzz
