#pragma once

#include "zanth_common/models/content/cms_base.h"
#include "zanth_common/models/content/cms_news.h"
#include "zanth_common/models/settings_groups/ui_value_models.h"
#include "zanth_news/ui/news_items.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {
class ShareSheet;
class TextView;
class UIImageView;
class ZanthMarkdownContent;
}

namespace zanth::news {

class CmsCommentsRepository;
class FavoriteNewsState;
class NewsState;
class NewsItemState;

// What the item's pages reach beyond their stores; the module fills it, a test by hand.
struct NewsDetailServices {
    NewsCardServices cards;
    NewsState* news = nullptr;
    NewsItemState* item = nullptr;
    FavoriteNewsState* favorites = nullptr;
    std::function<void(std::int64_t newsId)> openComments;
    std::function<void(const QString& tag)> openTag;
    std::function<void(const QStringList& urls, int index, const QString& title)> openGallery;
    std::function<void(const Attachment& file)> openPdf;
    std::function<void(const QString& text)> snack;
    std::function<void(const QString& text)> successSnack;
    std::function<void(QList<ActionData> actions)> showActions;
    std::function<void(const CmsNews& news)> shareToChat;
    ShareSheet* shareSheet = nullptr;
    // The image cache's bytes under a key; none when it holds nothing there.
    std::function<std::optional<QByteArray>(const QString& key)> cachedPicture;
    std::function<QCoro::Task<void>(QString error, QString requestId)> showError;
    std::function<void(const QString& userPrincipalName)> openProfile;
    // The comments page's own: its store's repository, the signed-in user's login and mail, and
    // closing the page.
    std::function<CmsCommentsRepository*()> commentsRepository;
    std::function<std::pair<std::optional<QString>, std::optional<QString>>()> viewer;
    std::function<void(QWidget* page)> close;
};

// The pictures of a text published after the start of 26 October 2023 (local time) come as previews.
bool newsPicturesArePreviews(const CmsNews& news);
// The header picture's address, or none.
std::optional<QString> newsHeaderImageUrl(const NewsDetailServices& services, const CmsNews& news);
// The header picture as the pages draw it: cover, the lower corners rounded 16.
UIImageView* newsHeaderPicture(const NewsDetailServices& services, const CmsNews& news, std::optional<double> width,
                               double height, QWidget* parent = nullptr);
// The item's markdown body as both pages show it; null without a text. Links open only on the web.
ZanthMarkdownContent* newsMarkdownContent(const NewsDetailServices& services, const CmsNews& news,
                                          QWidget* parent = nullptr);
// The style of the detail's title: the small headline at 18, lines of 1.2.
TextStyle newsDetailTitleStyle(const ZanthTheme& theme);

// The fixed block above the detail's body: section or "важно" and the date, the title, the tags and
// the reading time.
class NewsDetailAppBarContent : public QWidget {
    Q_OBJECT
public:
    NewsDetailAppBarContent(const NewsDetailServices& services, const CmsNews& news, bool shadow,
                            std::function<void(QSize)> onTagsSize, QWidget* parent = nullptr);

    TextView* sectionLabel() const { return m_section; }
    TextView* dateLabel() const { return m_date; }
    TextView* titleLabel() const { return m_title; }
    QWidget* tagsBlock() const { return m_tags; }
    QList<QWidget*> tagButtons() const { return m_tagButtons; }
    // Null without a reading time.
    QWidget* readingTime() const { return m_reading; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KitContext& m_kit;
    bool m_shadow;
    std::function<void(QSize)> m_onTagsSize;
    TextView* m_section = nullptr;
    TextView* m_date = nullptr;
    TextView* m_title = nullptr;
    QWidget* m_tags = nullptr;
    QList<QWidget*> m_tagButtons;
    QWidget* m_reading = nullptr;
};

} // namespace zanth::news
