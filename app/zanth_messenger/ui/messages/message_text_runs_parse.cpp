// The runs of a message body: the parse alone, which needs no font and no theme, so that the fuzz
// targets reach it as it is.
#include "message_text_runs.h"

#include "zanth_common/utils/text_utils.h"

#include <QRegularExpression>

#include <functional>

namespace zanth::messenger {

namespace {

using Stage = std::function<void(const QString& part, QList<TextRun>& out)>;

// Splits the part at the pattern's matches: each match becomes runs through makeRun, each gap
// goes on to the next stage.
void splitBy(const QString& part, const QRegularExpression& pattern,
             const std::function<void(const QRegularExpressionMatch&, QList<TextRun>&)>& makeRun,
             const Stage& next, QList<TextRun>& out) {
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

QString withoutMarkers(QString word) {
    word.remove(QStringLiteral("**"));
    word.remove(QStringLiteral("__"));
    word.remove(QStringLiteral("~~"));
    word.remove(QLatin1Char('`'));
    return word;
}

void words(const QString& part, QList<TextRun>& out) {
    // Whitespace characters stay runs of their own; what lies between them are words.
    qsizetype start = 0;
    auto flushWord = [&](qsizetype end) {
        if (end <= start)
            return;
        const QString word = part.mid(start, end - start);
        if (word.startsWith(QLatin1String("http"), Qt::CaseInsensitive) && text::isUrl(word)) {
            out.append({TextRun::Kind::link, word, word});
        } else {
            const QString shown = withoutMarkers(word);
            if (!shown.isEmpty())
                out.append({TextRun::Kind::plain, shown, {}});
        }
    };
    for (qsizetype i = 0; i < part.size(); ++i) {
        if (part.at(i).isSpace()) {
            flushWord(i);
            out.append({TextRun::Kind::plain, QString(part.at(i)), {}});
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

} // namespace

QList<TextRun> prepareTextRuns(const QString& text, const QString& serverId) {
    QList<TextRun> out;
    const Stage strike = [](const QString& part, QList<TextRun>& o) {
        splitBy(
            part, strikePattern(),
            [](const QRegularExpressionMatch& m, QList<TextRun>& r) {
                r.append({TextRun::Kind::strike, m.captured(0).remove(QStringLiteral("~~")), {}});
            },
            words, o);
    };
    const Stage italic = [&strike](const QString& part, QList<TextRun>& o) {
        splitBy(
            part, italicPattern(),
            [](const QRegularExpressionMatch& m, QList<TextRun>& r) {
                r.append({TextRun::Kind::italic, m.captured(0).remove(QStringLiteral("__")), {}});
            },
            strike, o);
    };
    const Stage bold = [&italic](const QString& part, QList<TextRun>& o) {
        splitBy(
            part, boldPattern(),
            [](const QRegularExpressionMatch& m, QList<TextRun>& r) {
                r.append({TextRun::Kind::bold, m.captured(0).remove(QStringLiteral("**")), {}});
            },
            italic, o);
    };
    if (serverId.isEmpty()) {
        bold(text, out);
        return out;
    }
    const Stage mono = [&bold](const QString& part, QList<TextRun>& o) {
        splitBy(
            part, monoPattern(),
            [](const QRegularExpressionMatch& m, QList<TextRun>& r) {
                const QString shown = m.captured(1).toUpper();
                r.append({TextRun::Kind::mono, shown, shown});
            },
            bold, o);
    };
    const Stage links = [&mono](const QString& part, QList<TextRun>& o) {
        splitBy(
            part, linkPattern(),
            [](const QRegularExpressionMatch& m, QList<TextRun>& r) {
                r.append({TextRun::Kind::link, m.captured(1), m.captured(2)});
            },
            mono, o);
    };
    // The server id is matched literally and the user part only from the characters a Matrix
    // login may hold, so an "@" earlier in the line (an e-mail address) cannot swallow the text
    // up to a later mention.
    const QRegularExpression mentions(QStringLiteral("@([A-Za-z0-9._=/+\\-]{1,255}:)") +
                                      QRegularExpression::escape(serverId) +
                                      QStringLiteral(R"(\(([^()\n]{1,255})\))"));
    splitBy(
        text, mentions,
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
