// The runs of a message body: the parse alone, which needs no font and no theme, so that the fuzz
// targets reach it as it is.
#include "message_text_runs.h"

#include "zanth_common/utils/text_utils.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace zanth::messenger {

namespace {

// The stages read views into the body: a long body is not copied once per stage and gap.
using Stage = std::function<void(QStringView part, QList<TextRun>& out)>;

// Splits the part at the pattern's matches: each match becomes runs through makeRun, each gap
// goes on to the next stage. A part without the pattern's marker goes on whole unmatched, so the
// many short gaps a long body has cost no match each.
void splitBy(QStringView part, QStringView marker, const QRegularExpression& pattern,
             const std::function<void(const QRegularExpressionMatch&, QList<TextRun>&)>& makeRun,
             const Stage& next, QList<TextRun>& out) {
    if (!part.contains(marker)) {
        if (!part.isEmpty())
            next(part, out);
        return;
    }
    qsizetype at = 0;
    auto it = pattern.globalMatch(part);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength() == 0)
            continue;
        if (m.capturedStart() > at)
            next(part.mid(at, m.capturedStart() - at), out);
        makeRun(m, out);
        at = m.capturedEnd();
    }
    if (at < part.size())
        next(part.mid(at), out);
}

QString withoutMarkers(QStringView word) {
    const auto marker = [](QChar c) {
        return c == QLatin1Char('*') || c == QLatin1Char('_') || c == QLatin1Char('~') || c == QLatin1Char('`');
    };
    if (std::none_of(word.cbegin(), word.cend(), marker))
        return word.toString();
    QString shown = word.toString();
    shown.remove(QStringLiteral("**"));
    shown.remove(QStringLiteral("__"));
    shown.remove(QStringLiteral("~~"));
    shown.remove(QLatin1Char('`'));
    return shown;
}

// The run of one whitespace character; a space, by far the most common, shares its text.
QString spaceText(QChar c) {
    static const QString space(QLatin1Char(' '));
    return c == QLatin1Char(' ') ? space : QString(c);
}

void words(QStringView part, QList<TextRun>& out) {
    // Whitespace characters stay runs of their own; what lies between them are words.
    qsizetype start = 0;
    auto flushWord = [&](qsizetype end) {
        if (end <= start)
            return;
        const QStringView word = part.mid(start, end - start);
        if (word.startsWith(QLatin1String("http"), Qt::CaseInsensitive)) {
            QString address = word.toString();
            if (text::isUrl(address)) {
                out.append({TextRun::Kind::link, address, address});
                return;
            }
        }
        QString shown = withoutMarkers(word);
        if (!shown.isEmpty())
            out.append({TextRun::Kind::plain, std::move(shown), {}});
    };
    for (qsizetype i = 0; i < part.size(); ++i) {
        if (part.at(i).isSpace()) {
            flushWord(i);
            out.append({TextRun::Kind::plain, spaceText(part.at(i)), {}});
            start = i + 1;
        }
    }
    flushWord(part.size());
}

// Bounded patterns: a body of any size is split in time linear in it, and a marker without its
// pair never makes a match run to the end of a long text.
const QRegularExpression& linkPattern() {
    static const QRegularExpression p(QStringLiteral(R"(\[([^\n]{1,1000}?)\]\((https?://[^\n]{0,4000}?)\))"),
                                      QRegularExpression::CaseInsensitiveOption);
    return p;
}
const QRegularExpression& monoPattern() {
    static const QRegularExpression p(QStringLiteral("`([^`\\n]{1,8000})`"));
    return p;
}
const QRegularExpression& boldPattern() {
    static const QRegularExpression p(QStringLiteral(R"(\*\*([^\n]{1,8000}?)\*\*)"));
    return p;
}
const QRegularExpression& italicPattern() {
    static const QRegularExpression p(QStringLiteral("__([^\\n]{1,8000}?)__"));
    return p;
}
const QRegularExpression& strikePattern() {
    static const QRegularExpression p(QStringLiteral("~~([^\\n]{0,8000}?)~~"));
    return p;
}

// The server id is matched literally and the user part only from the characters a Matrix
// login may hold, so an "@" earlier in the line (an e-mail address) cannot swallow the text
// up to a later mention. The pattern of the last server id is kept: compiling it anew took as
// long as matching a long body.
const QRegularExpression& mentionPattern(const QString& serverId) {
    thread_local QString kept;
    thread_local QRegularExpression pattern;
    if (kept != serverId || pattern.pattern().isEmpty()) {
        kept = serverId;
        pattern = QRegularExpression(QStringLiteral("@([A-Za-z0-9._=/+\\-]{1,255}:)") + QRegularExpression::escape(serverId) +
                                     QStringLiteral(R"(\(([^()\n]{1,255})\))"));
    }
    return pattern;
}

} // namespace

QList<TextRun> prepareTextRuns(const QString& text, const QString& serverId) {
    QList<TextRun> out;
    const Stage strike = [](QStringView part, QList<TextRun>& o) {
        splitBy(
            part, u"~~", strikePattern(),
            [](const QRegularExpressionMatch& m, QList<TextRun>& r) {
                r.append({TextRun::Kind::strike, m.captured(0).remove(QStringLiteral("~~")), {}});
            },
            words, o);
    };
    const Stage italic = [&strike](QStringView part, QList<TextRun>& o) {
        splitBy(
            part, u"__", italicPattern(),
            [](const QRegularExpressionMatch& m, QList<TextRun>& r) {
                r.append({TextRun::Kind::italic, m.captured(0).remove(QStringLiteral("__")), {}});
            },
            strike, o);
    };
    const Stage bold = [&italic](QStringView part, QList<TextRun>& o) {
        splitBy(
            part, u"**", boldPattern(),
            [](const QRegularExpressionMatch& m, QList<TextRun>& r) {
                r.append({TextRun::Kind::bold, m.captured(0).remove(QStringLiteral("**")), {}});
            },
            italic, o);
    };
    if (serverId.isEmpty()) {
        bold(text, out);
        return out;
    }
    const Stage mono = [&bold](QStringView part, QList<TextRun>& o) {
        splitBy(
            part, u"`", monoPattern(),
            [](const QRegularExpressionMatch& m, QList<TextRun>& r) {
                const QString shown = m.captured(1).toUpper();
                r.append({TextRun::Kind::mono, shown, shown});
            },
            bold, o);
    };
    const Stage links = [&mono](QStringView part, QList<TextRun>& o) {
        splitBy(
            part, u"](", linkPattern(),
            [](const QRegularExpressionMatch& m, QList<TextRun>& r) {
                r.append({TextRun::Kind::link, m.captured(1), m.captured(2)});
            },
            mono, o);
    };
    splitBy(
        text, u"@", mentionPattern(serverId),
        [](const QRegularExpressionMatch& m, QList<TextRun>& r) {
            r.append({TextRun::Kind::mention, QLatin1Char('@') + m.captured(2), m.captured(1)});
        },
        links, out);
    return out;
}

QString shownRunsText(const QString& text, const QString& serverId) {
    QString shown;
    for (const TextRun& run : prepareTextRuns(text, serverId))
        shown += run.text;
    return shown;
}

} // namespace zanth::messenger
