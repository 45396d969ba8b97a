/*
 * Writes dates in Russian through ICU, either from a CLDR pattern or from a skeleton that is first
 * turned into a pattern. formatSkeleton passes through patternForSkeleton into formatPattern,
 * which borrows a cached formatter. The caches and the pattern generator are kept per thread, so
 * they need no lock. An ICU failure comes back as an empty text or as the skeleton used unchanged,
 * not as an exception.
 */
#include "icu_date_format.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <QHash>

#include <memory>

namespace zanth::icu_format {

namespace {

const icu::Locale& ruLocale() {
    static const icu::Locale locale("ru", "RU");
    return locale;
}

icu::UnicodeString toIcu(const QString& text) {
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()),
                              static_cast<int32_t>(text.size()));
}

QString fromIcu(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// Formatters are kept per pattern and per thread: a formatter is not to be shared between threads,
// and a long reply's dates are read on a worker.
icu::SimpleDateFormat* formatterFor(const QString& pattern) {
    thread_local QHash<QString, std::shared_ptr<icu::SimpleDateFormat>> cache;
    auto found = cache.constFind(pattern);
    if (found != cache.constEnd())
        return found->get();
    UErrorCode status = U_ZERO_ERROR;
    auto formatter = std::make_shared<icu::SimpleDateFormat>(toIcu(pattern), ruLocale(), status);
    // A failed formatter is not cached, so the same pattern is tried again on the next call.
    if (U_FAILURE(status))
        return nullptr;
    // The fields are moved onto a UTC instant below, so the formatter works in GMT.
    formatter->adoptTimeZone(icu::TimeZone::createTimeZone("GMT"));
    // Nothing removes entries, so the raw pointer handed out stays valid until the thread ends.
    cache.insert(pattern, formatter);
    return formatter.get();
}

} // namespace

QString formatPattern(const QDateTime& value, const QString& pattern) {
    if (!value.isValid())
        return {};
    icu::SimpleDateFormat* formatter = formatterFor(pattern);
    if (!formatter)
        return {};
    // The fields are relabelled, not converted: a local 14:30 at UTC+3 becomes 14:30 UTC, which
    // the GMT formatter prints as 14:30. Passing the real instant would print 11:30.
    const QDateTime fields(value.date(), value.time(), Qt::UTC);
    icu::UnicodeString out;
    formatter->format(static_cast<UDate>(fields.toMSecsSinceEpoch()), out);
    return fromIcu(out);
}

QString patternForSkeleton(const QString& skeleton) {
    thread_local QHash<QString, QString> cache;
    auto found = cache.constFind(skeleton);
    if (found != cache.constEnd())
        return *found;
    thread_local const std::unique_ptr<icu::DateTimePatternGenerator> generator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::DateTimePatternGenerator> g(
            icu::DateTimePatternGenerator::createInstance(ruLocale(), status));
        if (U_FAILURE(status))
            g.reset();
        return g;
    }();
    if (!generator)
        return skeleton;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString best = generator->getBestPattern(toIcu(skeleton), status);
    // A skeleton ICU cannot resolve is cached as its own pattern.
    const QString pattern = U_FAILURE(status) ? skeleton : fromIcu(best);
    cache.insert(skeleton, pattern);
    return pattern;
}

QString formatSkeleton(const QDateTime& value, const QString& skeleton) {
    return formatPattern(value, patternForSkeleton(skeleton));
}

} // namespace zanth::icu_format
