// One kept send as the messenger's cache holds it once opened: the text of a record the restore
// reads at start-up. The restore reads every record in one go, so a record may come back as none
// (it is then left out) but never throw: a throw would cost every other kept send with it. A send
// that reads is kept again as it is, and what it writes reads back to the same record once settled.
#include "fuzz_round_trip.h"
#include "zanth_common/utils/clock.h"
#include "zanth_messenger/stores/pending_sends.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <boost/json/serialize.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <stdexcept>

using namespace zanth;
using namespace zanth::messenger;

namespace {

[[noreturn]] void failed(const char* what, const boost::json::object& record) {
    std::fprintf(stderr, "%s\n%s\n", what, boost::json::serialize(record).c_str());
    std::abort();
}

std::optional<PendingSend> readOrFail(const boost::json::object& record) {
    try {
        return PendingSends::fromRecord(record);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the reading of a kept send throws: %s\n", e.what());
        failed("the record:", record);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "pending_sends_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static const bool frozen = [] {
        clock::setNow([] { return QDateTime(QDate(2026, 3, 2), QTime(10, 3), Qt::UTC); });
        QLoggingCategory::setFilterRules(QStringLiteral("zanth.*=false\nlumo.*=false"));
        return true;
    }();
    (void)frozen;
    static const bool seeds = std::getenv("LUMO_FUZZ_SEEDS_READ") != nullptr;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // As the storage reads the opened record.
    const auto value = json::parse(bytes);
    if (!value || !value->is_object()) {
        if (seeds)
            std::abort();
        return 0;
    }
    const boost::json::object& record = value->get_object();
    const std::optional<PendingSend> send = readOrFail(record);
    if (!send) {
        // The seeds are records the program wrote: each reads.
        if (seeds)
            failed("a kept send the program wrote is left out:", record);
        return 0;
    }
    if (!PendingSends::keeps(send->request))
        failed("a kept send that reads would not be kept again:", record);
    (void)PendingSends::hasKeptFiles(send->request);
    fuzz::checkRoundTrip(PendingSends::toRecord(*send), [](const boost::json::object& written) {
        const std::optional<PendingSend> again = readOrFail(written);
        if (!again)
            throw std::runtime_error("a written kept send reads as none");
        return PendingSends::toRecord(*again);
    });
    return 0;
}
