#pragma once

#include "zanth_common/ui/bind/list_model.h"
#include "zanth_news/models/cms_comment.h"
#include "zanth_news/ui/news_detail_parts.h"

#include <QWidget>

#include <memory>
#include <optional>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

namespace zanth {
class VirtualList;
class ZanthAppBar;
class ZanthIconButton;
class ZanthTextField_long;
}

namespace zanth::news {

class NewsCommentsState;

// One row of the discussion's list.
struct NewsCommentsRow {
    enum class Kind { skeleton, news, headline, comment, more, space };
    Kind kind = Kind::skeleton;
    QString key;
    std::optional<CmsComment> comment;
    // The headline's: comments are held, shown or still under moderation.
    bool discussion = false;

    bool operator==(const NewsCommentsRow& other) const {
        return kind == other.kind && key == other.key && comment == other.comment && discussion == other.discussion;
    }
};

// The rows for the store's state: the skeleton until it is ready, then the item's card, the
// headline, the published comments, a placeholder while more can come, and room under the bar.
QList<NewsCommentsRow> newsCommentsRows(const NewsCommentsState& state);
// "1 прочитал", "21 прочитали".
QString newsReadersText(std::int64_t views);

// The discussion of one news item: its card, the published comments and the field for a new one.
class NewsItemCommentsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBannerOffset = 96;
    static constexpr char32_t kSendGlyph = 59403;

    NewsItemCommentsPage(NewsDetailServices services, std::int64_t newsId, std::optional<CmsNews> news,
                         QWidget* parent = nullptr);
    ~NewsItemCommentsPage() override;

    NewsCommentsState& state() const { return *m_state; }
    VirtualList* list() const { return m_list; }
    QWidget* banner() const { return m_banner; }
    bool bannerShown() const { return m_bannerShown; }
    ZanthTextField_long* field() const { return m_field; }
    ZanthIconButton* sendButton() const { return m_send; }
    QWidget* veil() const { return m_veil; }
    QWidget* emptyResult() const { return m_empty; }
    const ListModel<NewsCommentsRow, QString>& rows() const { return m_rows; }
    // Runs the send as the button does.
    void send();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* makeRow(QWidget* parent);
    void bindRow(QWidget* host, int row);
    QWidget* makeNewsCard(const CmsNews& news, QWidget* parent);
    QWidget* makeBubble(const CmsComment& comment, QWidget* parent);
    void rebuildSend();
    void rebuildBanner();
    void showBanner(bool shown);
    void placeLayers();
    void initialized();
    void showLoadError();

    NewsDetailServices m_services;
    std::int64_t m_newsId;
    std::unique_ptr<NewsCommentsState> m_state;
    ListModel<NewsCommentsRow, QString> m_rows;
    ZanthAppBar* m_appBar = nullptr;
    QWidget* m_body = nullptr;
    VirtualList* m_list = nullptr;
    QWidget* m_banner = nullptr;
    QGraphicsOpacityEffect* m_bannerOpacity = nullptr;
    QPropertyAnimation* m_bannerFade = nullptr;
    bool m_bannerShown = false;
    QWidget* m_bottom = nullptr;
    QWidget* m_sendHost = nullptr;
    ZanthTextField_long* m_field = nullptr;
    ZanthIconButton* m_send = nullptr;
    QWidget* m_veil = nullptr;
    QWidget* m_empty = nullptr;
    bool m_moreAsked = false;
    bool m_sending = false;
    bool m_errorShowing = false;
    bool m_decided = false;
};

} // namespace zanth::news
