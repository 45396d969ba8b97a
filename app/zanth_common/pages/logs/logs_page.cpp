#include "logs_page.h"

#include "log_entry_texts.h"
#include "zanth_common/stores/logs_state.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/search_input.h"
#include "zanth_common/ui/kit/app_bar_back.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_info_card.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>

namespace zanth {

namespace {

constexpr char32_t kClearLogGlyph = 59486;
constexpr int kCardTextPadding = 32;
const QString kLogsTitle = QStringLiteral("Логирование запросов");

// What a card shows of its entry, to tell when an entry changed in place.
QString shownOf(const RequestResponseLog& entry) {
    QString shown = logs::cardTitle(entry) + QLatin1Char('\n') + logs::cardTimeLine(entry);
    shown += logs::isSlow(entry) ? QStringLiteral("\nslow") : QString();
    if (!entry.isPending())
        shown += QLatin1Char('\n') + logs::cardStatusLine(entry) + (logs::isSuccessStatus(entry) ? "+" : "-");
    return shown;
}

} // namespace

LogsPage::Item::Item(KitContext& kit, LogEntry entry, std::function<void()> onOpen, QWidget* parent)
    : QWidget(parent), m_entry(std::move(entry)), m_onOpen(std::move(onOpen)), m_shown(shownOf(*m_entry)) {
    setObjectName(QStringLiteral("logCard"));
    const ZanthTheme& theme = kit.theme();
    const QColor red = qcolor(theme.colors().errorRed);
    const QColor green = qcolor(theme.colors().brandGreen);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(4);
    m_title = new TextView(logs::cardTitle(*m_entry), theme.text(TextRole::bodyLarge));
    m_title->setMaxLines(10);
    m_title->setEllipsis(true);
    layout->addWidget(m_title);
    TextStyle small = theme.text(TextRole::bodyMedium).withSize(12);
    m_time =
        new TextView(logs::cardTimeLine(*m_entry), logs::isSlow(*m_entry) ? small.withColour(red) : small);
    layout->addWidget(m_time);
    if (!m_entry->isPending()) {
        m_status = new TextView(logs::cardStatusLine(*m_entry),
                                small.withColour(logs::isSuccessStatus(*m_entry) ? green : red));
        m_status->setMaximumHeight(64);
        layout->addWidget(m_status);
    }
    layout->addStretch();
    ZanthInfoCard::Settings card;
    card.child = column;
    card.radius = 16;
    card.height = heightFor(kCardMaxWidth);
    if (!m_entry->isPending())
        card.onTap = [this] { open(); };
    m_card = new ZanthInfoCard(kit, std::move(card));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_card);
    setMaximumWidth(kCardMaxWidth);
    setFixedHeight(heightFor(kCardMaxWidth));
}

// The address takes as many lines as it needs (up to 10) at the card's width.
int LogsPage::Item::heightFor(int width) const {
    return 84 + m_title->heightForWidth(std::max(1, width - kCardTextPadding));
}

void LogsPage::Item::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int height = heightFor(width());
    if (height != this->height()) {
        m_card->setFixedHeight(height);
        setFixedHeight(height);
    }
}

bool LogsPage::Item::showsCurrent() const {
    return m_shown == shownOf(*m_entry);
}

void LogsPage::Item::open() {
    if (logs::canOpen(*m_entry) && m_onOpen)
        m_onOpen();
}

void LogsPage::Item::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        open();
    QWidget::mouseReleaseEvent(event);
}

LogsPage::LogsPage(LogsPagesContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("LogsPage"));
    KitContext& kit = *m_context.kit;
    LogsState& logs = *m_context.logs;
    const ZanthTheme& theme = kit.theme();

    // Below 640 px the title, the back arrow, the filter and the clear button sit in the standard
    // bar across the window; from 640 on they are a header row of the centred column.
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = kLogsTitle;
    bar.onBack = [this] { back(); };
    m_phoneFilter = makeFilterBox(kit, logs.hideSuccessLogs());
    bar.actions = {m_phoneFilter, makeClearButton(kit)};
    m_phoneBar = new ZanthAppBar(kit, std::move(bar));
    m_phoneBar->setObjectName(QStringLiteral("LogsPage_minPhoneAppBar"));
    root->addWidget(m_phoneBar);
    auto* outer = new QHBoxLayout;
    root->addLayout(outer, 1);
    auto* page = new QWidget;
    page->setMaximumWidth(kMaxWidth);
    outer->addStretch(1);
    outer->addWidget(page, 1000);
    outer->addStretch(1);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 8, 16, 0);
    column->setSpacing(8);

    m_tabletHeader = new QWidget;
    m_tabletHeader->setObjectName(QStringLiteral("LogsPage_tabletHeader"));
    auto* header = new QHBoxLayout(m_tabletHeader);
    header->setContentsMargins(0, 0, 0, 0);
    AppBarBack::Settings backSettings;
    backSettings.onTap = [this] { back(); };
    backSettings.leftInset = 0;
    auto* backButton = new AppBarBack(kit, backSettings);
    backButton->setObjectName(QStringLiteral("logsBack"));
    header->addWidget(backButton);
    auto* title = new TextView(kLogsTitle, theme.text(TextRole::headlineSmall).withSize(18));
    title->setObjectName(QStringLiteral("logsTitle"));
    title->setAlignment(Qt::AlignCenter);
    header->addWidget(title, 1, Qt::AlignVCenter);
    m_filter = makeFilterBox(kit, logs.hideSuccessLogs());
    header->addWidget(m_filter);
    header->addWidget(makeClearButton(kit));
    column->addWidget(m_tabletHeader);
    showVariant();

    // The field edits the store's search text, so the term outlives the page.
    m_searchText = new TextEditingController(logs.searchController().text(), this);
    connect(m_searchText, &TextEditingController::valueChanged, this, [this] {
        if (m_syncingText)
            return;
        m_syncingText = true;
        if (m_context.logs->searchController().text() != m_searchText->text())
            m_context.logs->searchController().setText(m_searchText->text());
        m_syncingText = false;
    });
    connect(&logs.searchController(), &SearchController::textChanged, this, [this] {
        if (m_syncingText)
            return;
        m_syncingText = true;
        if (m_searchText->text() != m_context.logs->searchController().text())
            m_searchText->setText(m_context.logs->searchController().text());
        m_syncingText = false;
    });
    SearchInput::Settings search;
    search.hint = QStringLiteral("Поиск по URL или параметрам");
    search.onSearch = [this] { submitSearch(); };
    search.onClear = [this] {
        LogsState* state = m_context.logs;
        spawn(state, state->clearSearch(), "LogsPage: clear search");
    };
    m_search = new SearchInput(kit, *m_searchText, search);
    m_search->setObjectName(QStringLiteral("logsSearch"));
    column->addWidget(m_search);

    ZanthActionButton::Settings token;
    token.text = QStringLiteral("Скопировать пуш токен");
    token.type = ZanthActionButtonType::outlined;
    token.onTap = [this] { copyPushToken(); };
    auto* tokenButton = new ZanthActionButton(kit, token);
    tokenButton->setObjectName(QStringLiteral("logsPushToken"));
    column->addWidget(tokenButton);

    auto* contentHost = new QWidget;
    m_content = new QStackedLayout(contentHost);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("logsList"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    auto* holder = new QWidget;
    auto* centred = new QHBoxLayout(holder);
    centred->setContentsMargins(0, 0, 0, 0);
    m_cards = new QWidget;
    m_cards->setMaximumWidth(kCardMaxWidth);
    m_cardsLayout = new QVBoxLayout(m_cards);
    m_cardsLayout->setContentsMargins(0, 8, 0, 24);
    m_cardsLayout->setSpacing(12);
    m_cardsLayout->addStretch();
    m_model =
        new ListModel<LogEntry, quintptr>([](const LogEntry& entry) { return quintptr(entry.get()); }, this);
    followModel();
    centred->addStretch(1);
    centred->addWidget(m_cards, 1000);
    centred->addStretch(1);
    m_scroll->setWidget(holder);
    m_content->addWidget(m_scroll);
    m_emptyBox = new QWidget;
    new QVBoxLayout(m_emptyBox);
    m_content->addWidget(m_emptyBox);
    column->addWidget(contentHost, 1);

    bind(this, logs.bindableHideSuccessLogs(), [this](bool on) {
        m_filter->setValue(on);
        m_phoneFilter->setValue(on);
    });
    // Inside a batch of the store a computed list can still read its old value while the
    // notifiers run: the list is built once they are all done, in the same turn.
    const auto later = [this](const auto&) { scheduleRebuild(); };
    bind(this, logs.bindableSortLogs(), later);
    bind(this, logs.bindableAllLogs(), later);
    bind(this, logs.bindableFilteredLogs(), later);
    bind(this, logs.bindableHideSuccessLogs(), later);
    bind(this, logs.bindableRevision(), later);
    bind(this, logs.bindableIsSearchInProgress(), later);
    rebuild();
}

LogsPage::~LogsPage() = default;

ZanthCheckbox* LogsPage::makeFilterBox(KitContext& kit, bool value) {
    ZanthCheckbox::Settings filter;
    filter.value = value;
    filter.onChanged = [this](bool) { toggleFilter(); };
    auto* box = new ZanthCheckbox(kit, filter);
    box->setObjectName(QStringLiteral("logsHideSuccess"));
    return box;
}

QWidget* LogsPage::makeClearButton(KitContext& kit) {
    ZanthIconButton::Settings clear;
    clear.icon = kClearLogGlyph;
    clear.onTap = [this] { clearLog(); };
    auto* button = new ZanthIconButton(kit, clear);
    button->setObjectName(QStringLiteral("logsClear"));
    return button;
}

void LogsPage::showVariant() {
    const bool phone = isPhone();
    m_phoneBar->setVisible(phone);
    m_tabletHeader->setVisible(!phone);
}

void LogsPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    showVariant();
}

void LogsPage::back() {
    LogsState* state = m_context.logs;
    spawn(state, state->clearSearch(), "LogsPage: back");
    if (!isPhone() && m_context.isOnlyRootPage && m_context.isOnlyRootPage() && m_context.goToLogin) {
        m_context.goToLogin();
        return;
    }
    if (m_context.close)
        m_context.close();
}

void LogsPage::toggleFilter() {
    if (m_context.logs->toggleHideSuccessLogs())
        m_context.snack(QStringLiteral("Успешные и быстрые запросы скрыты"));
}

void LogsPage::clearLog() {
    m_context.logs->clear();
}

void LogsPage::copyPushToken() {
    m_context.kit->copyToClipboard(m_context.pushToken ? m_context.pushToken() : QString());
    m_context.snack(kCopiedText);
}

void LogsPage::submitSearch() {
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    LogsState* state = m_context.logs;
    spawn(state, state->search(), "LogsPage: search");
}

QList<LogsPage::Item*> LogsPage::items() const {
    QList<Item*> items;
    for (int i = 0; i < m_cardsLayout->count(); ++i) {
        if (auto* item = dynamic_cast<Item*>(m_cardsLayout->itemAt(i)->widget()))
            items << item;
    }
    return items;
}

void LogsPage::showEmpty(const QString& title, const std::optional<QString>& description) {
    delete m_empty;
    ZanthEmptyResult::Settings settings;
    settings.title = title;
    settings.description = description;
    m_empty = new ZanthEmptyResult(*m_context.kit, settings);
    m_empty->setObjectName(QStringLiteral("logsEmpty"));
    m_emptyBox->layout()->addWidget(m_empty);
    m_content->setCurrentWidget(m_emptyBox);
}

void LogsPage::scheduleRebuild() {
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_rebuildPending = false;
            rebuild();
        },
        Qt::QueuedConnection);
}

LogsPage::Item* LogsPage::makeItem(const LogEntry& entry) {
    return new Item(*m_context.kit, entry, [this, entry] {
        if (m_context.openDetail)
            m_context.openDetail(*entry);
    });
}

// Row r of the model is card r of the layout; the stretch stays last.
void LogsPage::followModel() {
    const auto dropCards = [this](int first, int last) {
        for (int row = last; row >= first; --row) {
            QLayoutItem* item = m_cardsLayout->takeAt(row);
            delete item->widget();
            delete item;
        }
    };
    const auto addCards = [this](int first, int last) {
        for (int row = first; row <= last; ++row)
            m_cardsLayout->insertWidget(row, makeItem(m_model->item(row)));
    };
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [addCards](const QModelIndex&, int first, int last) { addCards(first, last); });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this,
            [dropCards](const QModelIndex&, int first, int last) { dropCards(first, last); });
    connect(m_model, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int first, int last, const QModelIndex&, int destination) {
                QList<QWidget*> moved;
                for (int row = last; row >= first; --row)
                    moved.prepend(m_cardsLayout->takeAt(row)->widget());
                const int at = destination > last ? destination - int(moved.size()) : destination;
                for (int i = 0; i < moved.size(); ++i)
                    m_cardsLayout->insertWidget(at + i, moved.at(i));
            });
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [dropCards, addCards](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                dropCards(topLeft.row(), bottomRight.row());
                addCards(topLeft.row(), bottomRight.row());
            });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this, dropCards, addCards] {
        dropCards(0, m_cardsLayout->count() - 2);
        addCards(0, m_model->rowCount() - 1);
    });
}

// An entry whose reply arrived is the same entry: its card is made again in its place.
void LogsPage::refreshChangedCards() {
    for (int row = 0; row < m_model->rowCount(); ++row) {
        auto* item = dynamic_cast<Item*>(m_cardsLayout->itemAt(row)->widget());
        if (!item || item->showsCurrent())
            continue;
        QLayoutItem* old = m_cardsLayout->takeAt(row);
        delete old->widget();
        delete old;
        m_cardsLayout->insertWidget(row, makeItem(m_model->item(row)));
    }
}

void LogsPage::rebuild() {
    LogsState& logs = *m_context.logs;
    const LogEntries entries = logs.shownLogs();
    m_model->setItems(entries);
    refreshChangedCards();
    if (entries.isEmpty()) {
        if (!logs.currentTerm().isEmpty())
            showEmpty(QStringLiteral("Не удалось найти совпадение"),
                      QStringLiteral("При поиске \"") + m_searchText->text().trimmed().toLower() +
                          QStringLiteral("\" не найдено совпадений"));
        else
            showEmpty(QStringLiteral("Запросов для отображения не найдено"), std::nullopt);
        return;
    }
    delete m_empty;
    m_content->setCurrentWidget(m_scroll);
}

} // namespace zanth
