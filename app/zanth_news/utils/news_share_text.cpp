#include "news_share_text.h"

#include <QTextDocument>
#include <QUrl>
#include <QVariant>

namespace zanth::news {

namespace {

// A body of the back end never reaches out: images and style sheets resolve to nothing.
class SealedDocument final : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

} // namespace

QString newsPlainText(const QString& markdown) {
    if (markdown.isEmpty())
        return {};
    SealedDocument document;
    // Raw HTML of the body is text here, as on the page.
    document.setMarkdown(markdown, QTextDocument::MarkdownFeatures::fromInt(QTextDocument::MarkdownDialectGitHub |
                                                                            QTextDocument::MarkdownNoHTML));
    QString text = document.toPlainText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

QString newsShareText(const CmsNews& news, bool withPicture) {
    const QString content = news.additionalAttributes ? news.additionalAttributes->content : QString();
    QString text = news.title + QStringLiteral("\n\n") + newsPlainText(content);
    if (withPicture && text.size() > kSharedTextWithPictureLimit)
        text = text.left(kSharedTextWithPictureLimit - 3) + QStringLiteral("...");
    return text;
}

} // namespace zanth::news
