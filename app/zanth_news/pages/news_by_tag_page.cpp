/*
 * Shows the news of one tag as a list that grows while the reader scrolls. The page owns a store
 * of its own and turns its contents into typed rows; the list then asks makeRow() for empty hosts
 * and bindRow() to fill them. Any change of the loading flag or the item count rebuilds the rows.
 * The row at the end asks for the next load when it is bound, which changes the store and starts
 * the cycle again.
 */
#include "news_by_tag_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/text_utils.h"
#include "zanth_news/stores/news_by_tag_state_local.h"

#include <QTimer>
#include <QVBoxLayout>

namespace zanth::news {

// Kept separate from the page so that the wording can be had without building one. The tag is
// normalized here, so a raw tag may be passed.
QString NewsByTagPage::emptyText(const QString& tag) {
    return QStringLiteral("Новости по тегу ") + text::normalizeTag(tag) + QStringLiteral(" отсутствуют");
}

NewsByTagPage::NewsByTagPage(NewsCardServices cards, std::function<CmsNewsRepository*()> repository, const QString& tag,
                             QWidget* parent)
    : QWidget(parent), m_cards(std::move(cards)), m_tag(tag),
      m_state(std::make_unique<NewsByTagStateLocal>(tag, std::move(repository))),
      m_rows([](const NewsByTagRow& row) { return row.key; }) {
    // The store already exists at this point, made from the raw tag, while the titles use the
    // normalized one.
    setObjectName(QStringLiteral("NewsByTagPage"));
    KitContext& kit = *m_cards.kit;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = text::normalizeTag(tag);
    bar.backButtonKey = QStringLiteral("appBarBackKey");
    m_appBar = new ZanthAppBar(kit, bar, this);
    layout->addWidget(m_appBar);

    m_list = newsListView(this, QStringLiteral("NewsByTagList"), text::normalizeTag(tag), 320);
    m_list->setModel(&m_rows);
    m_list->setWidgetRows([this](QWidget* parent) { return makeRow(parent); },
                          [this](QWidget* host, int row) { bindRow(host, row); });
    layout->addWidget(m_list, 1);
    NewsByTagStateLocal* state = m_state.get();
    m_pull = new PullToRefresh(m_list, [state]() -> QCoro::Task<void> { return state->refresh(); },
                               qcolor(kit.theme().colors().brandGreen));
    // The flag is lowered before the rows are set, because setting them can bind the last row
    // again and that row must be free to ask for the next load.
    bindAll(this, {state->bindableIsLoading(), state->bindableDataCount()}, [this] {
        m_moreAsked = false;
        m_rows.setItems(currentRows());
    });
    // Started after the binding is in place, so the first change of the loading flag already
    // reaches the rows.
    spawn(state, state->initialize(), "NewsByTagStateLocal::initialize");
}

// Defined here because the header only declares the store's type, and unique_ptr needs the
// complete type to delete it.
NewsByTagPage::~NewsByTagPage() = default;

// Placeholders appear only while nothing is held yet; a refresh over existing items keeps them on
// show. With two items, ids 7 and 9, and more to come, the keys are news-7, news-9 and more.
QList<NewsByTagRow> NewsByTagPage::currentRows() const {
    QList<NewsByTagRow> rows;
    const QList<CmsNews>& items = m_state->data();
    if (items.isEmpty()) {
        if (m_state->isLoading()) {
            for (int i = 0; i < 5; ++i)
                rows.push_back({NewsByTagRow::Kind::placeholder, QStringLiteral("placeholder-%1").arg(i), std::nullopt});
        } else {
            rows.push_back({NewsByTagRow::Kind::empty, QStringLiteral("empty"), std::nullopt});
        }
        return rows;
    }
    for (const CmsNews& item : items)
        rows.push_back({NewsByTagRow::Kind::item, QStringLiteral("news-%1").arg(item.id), item});
    if (m_state->canLoadMore())
        rows.push_back({NewsByTagRow::Kind::more, QStringLiteral("more"), std::nullopt});
    return rows;
}

QWidget* NewsByTagPage::makeRow(QWidget* parent) {
    auto* host = new QWidget(parent);
    host->setObjectName(QStringLiteral("NewsByTagRow"));
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(24, 0, 24, 24);
    return host;
}

// Hosts are reused for different rows, so the old contents are removed and the margins set again
// each time. A row number outside the model is ignored.
void NewsByTagPage::bindRow(QWidget* host, int row) {
    if (row < 0 || row >= m_rows.rowCount())
        return;
    const NewsByTagRow& item = m_rows.item(row);
    auto* layout = static_cast<QVBoxLayout*>(host->layout());
    while (QLayoutItem* old = layout->takeAt(0)) {
        delete old->widget();
        delete old;
    }
    KitContext& kit = *m_cards.kit;
    QWidget* current = nullptr;
    // The first row stands 16 below the bar; later rows rely on the 24 under the row before them.
    layout->setContentsMargins(24, row == 0 ? 16 : 0, 24, 24);
    switch (item.kind) {
    case NewsByTagRow::Kind::empty: {
        ZanthEmptyResult::Settings empty;
        empty.title = emptyText(m_tag);
        empty.semanticLabel = empty.title;
        current = new ZanthEmptyResult(kit, empty, host);
        current->setObjectName(QStringLiteral("NewsByTagEmpty"));
        break;
    }
    case NewsByTagRow::Kind::placeholder:
        current = new NewsSkeleton(kit, true, 0, host);
        break;
    case NewsByTagRow::Kind::more: {
        current = new NewsSkeleton(kit, true, 0, host);
        current->setObjectName(QStringLiteral("NewsByTagMore"));
        // Once per state of the store, after the frame that shows the placeholder.
        if (!m_moreAsked) {
            // Raised before the timer starts, so binding this row again in the meantime does not
            // queue a second load.
            m_moreAsked = true;
            NewsByTagStateLocal* state = m_state.get();
            // The page is the timer's context: if it is destroyed before the timer fires, the call
            // is dropped and the store pointer is not touched.
            QTimer::singleShot(0, this, [this, state] { spawn(this, state->loadMore(), "NewsByTagStateLocal::loadMore"); });
        }
        break;
    }
    case NewsByTagRow::Kind::item: {
        auto* card = new NewsItem(m_cards, NewsItem::Settings{}, host);
        // currentRows() fills the optional for rows of this kind, which is why it is read without
        // a check.
        card->setNews(*item.news);
        current = card;
        break;
    }
    }
    layout->addWidget(current);
    current->show();
}

} // namespace zanth::news
