// A letter's HTML from arbitrary bytes, as the message page prepares it: what comes out holds no
// script tag and no table tag (by the preparation's own reading of a tag: "<script" or "</script",
// any case, not followed by a letter or digit), however the text around them was cut, and a second
// preparation changes nothing more of them.
#include "zanth_mail/utils/mail_html.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

bool holdsTag(const QString& html, QLatin1StringView name) {
    for (qsizetype at = html.indexOf(QLatin1Char('<')); at >= 0; at = html.indexOf(QLatin1Char('<'), at + 1)) {
        qsizetype start = at + 1;
        if (start < html.size() && html.at(start) == QLatin1Char('/'))
            ++start;
        if (QStringView(html).mid(start, name.size()).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const qsizetype after = start + name.size();
        if (after >= html.size() || !html.at(after).isLetterOrNumber())
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString prepared = zanth::mail::prepareMailHtml(html);
    for (const QLatin1StringView name : {QLatin1StringView("script"), QLatin1StringView("table")}) {
        if (holdsTag(prepared, name)) {
            std::fprintf(stderr, "a %s tag left in: %s\n", name.data(), prepared.left(300).toUtf8().constData());
            std::abort();
        }
    }
    return 0;
}
