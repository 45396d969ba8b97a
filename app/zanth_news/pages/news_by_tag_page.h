/*
 * Declares the page that lists the news of one tag, and the row type its list model works with.
 * The page owns its store and rebuilds the rows from it; the accessors expose the parts without
 * giving up ownership.
 */
#pragma once

#include "zanth_common/ui/bind/list_model.h"
#include "zanth_news/ui/news_items.h"

#include <QWidget>

#include <memory>

namespace zanth {
class PullToRefresh;
class VirtualList;
class ZanthAppBar;
}

namespace zanth::news {

class CmsNewsRepository;
class NewsByTagStateLocal;

// One line of the list. The key identifies the row to the model, so it must be unique within one
// set of rows.
struct NewsByTagRow {
    enum class Kind { empty, placeholder, item, more };
    Kind kind = Kind::empty;
    QString key;
    // Filled for rows of kind item and empty for the other three.
    std::optional<CmsNews> news;

    bool operator==(const NewsByTagRow& other) const {
        return kind == other.kind && key == other.key && news.has_value() == other.news.has_value();
    }
};

// The news of one tag, titled with the tag as "#tag".
class NewsByTagPage : public QWidget {
    Q_OBJECT
public:
    NewsByTagPage(NewsCardServices cards, std::function<CmsNewsRepository*()> repository, const QString& tag,
                  QWidget* parent = nullptr);
    ~NewsByTagPage() override;

    static QString emptyText(const QString& tag);
    NewsByTagStateLocal& state() const { return *m_state; }
    ZanthAppBar* appBar() const { return m_appBar; }
    VirtualList* list() const { return m_list; }
    const ListModel<NewsByTagRow, QString>& rows() const { return m_rows; }

private:
    QList<NewsByTagRow> currentRows() const;
    QWidget* makeRow(QWidget* parent);
    void bindRow(QWidget* host, int row);

    NewsCardServices m_cards;
    QString m_tag;
    // The page's own store, made with it and deleted with it.
    std::unique_ptr<NewsByTagStateLocal> m_state;
    ListModel<NewsByTagRow, QString> m_rows;
    ZanthAppBar* m_appBar = nullptr;
    VirtualList* m_list = nullptr;
    PullToRefresh* m_pull = nullptr;
    // True from the moment the last row asks for more until the store next changes, so one state
    // of the store starts one load.
    bool m_moreAsked = false;
};

} // namespace zanth::news
