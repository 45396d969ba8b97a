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
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStackedLayout>

namespace zanth {

namespace {

constexpr char32_t kClearLogGlyph = 59486;
constexpr int kCardTextPadding = 32;
// The card's height besides its address: the paddings, the time and the status lines.
constexpr int kCardFixedPart = 84;
constexpr int kTitleMaxLines = 10;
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

LogsPage::Item::Item(KitContext& kit, std::function<void(const LogEntry&)> onOpen, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_onOpen(std::move(onOpen)) {
    setObjectName(QStringLiteral("logCard"));
}

void LogsPage::Item::setEntry(const LogEntry& entry) {
    if (m_card && m_entry == entry && showsCurrent())
        return;
    m_entry = entry;
    m_shown = shownOf(*m_entry);
    makeCard();
}

void LogsPage::Item::makeCard() {
    delete m_card;
    m_status = nullptr;
    const ZanthTheme& theme = m_kit.theme();
    const QColor red = qcolor(theme.colors().errorText);
    const QColor green = qcolor(theme.colors().accentText);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(4);
    m_title = new TextView(logs::cardTitle(*m_entry), theme.text(TextRole::bodyLarge));
    m_title->setMaxLines(kTitleMaxLines);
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
    card.height = std::max(0, height() - kCardGap);
    if (!m_entry->isPending())
        card.onTap = [this] { open(); };
    m_card = new ZanthInfoCard(m_kit, std::move(card), this);
    placeCard();
    m_card->show();
}

// Centred at most 768 wide; the row's height is the list's, the gap below the card included.
void LogsPage::Item::placeCard() {
    if (!m_card)
        return;
    const int cardWidth = std::min(width(), kCardMaxWidth);
    const int cardHeight = std::max(0, height() - kCardGap);
    m_card->setFixedHeight(cardHeight);
    m_card->setGeometry((width() - cardWidth) / 2, 0, cardWidth, cardHeight);
}

void LogsPage::Item::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCard();
}

bool LogsPage::Item::showsCurrent() const {
    return m_entry && m_shown == shownOf(*m_entry);
}

void LogsPage::Item::open() {
    if (m_entry && logs::canOpen(*m_entry) && m_onOpen)
        m_onOpen(m_entry);
}

void LogsPage::Item::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_card &&
        m_card->geometry().contains(event->position().toPoint()))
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
    m_measure = new TextView(QString(), theme.text(TextRole::bodyLarge), this);
    m_measure->setMaxLines(kTitleMaxLines);
    m_measure->setEllipsis(true);
    m_measure->hide();
    m_model =
        new ListModel<LogEntry, quintptr>([](const LogEntry& entry) { return quintptr(entry.get()); }, this);
    m_list = new VirtualList;
    m_list->setObjectName(QStringLiteral("logsList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setModel(m_model);
    m_list->setRowHeightFunction([this](int row, int width) { return rowHeight(row, width); });
    m_list->setWidgetRows(
        [this](QWidget* parent) -> QWidget* {
            return new Item(
                *m_context.kit,
                [this](const LogEntry& entry) {
                    if (m_context.openDetail)
                        m_context.openDetail(*entry);
                },
                parent);
        },
        [this](QWidget* widget, int row) {
            if (row >= 0 && row < m_model->rowCount())
                static_cast<Item*>(widget)->setEntry(m_model->item(row));
        });
    // The list starts 8 below the push-token button.
    m_listHost = new QWidget;
    auto* listLayout = new QVBoxLayout(m_listHost);
    listLayout->setContentsMargins(0, 8, 0, 0);
    listLayout->addWidget(m_list);
    m_content->addWidget(m_listHost);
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
    for (const int row : m_list->builtRows()) {
        if (auto* item = dynamic_cast<Item*>(m_list->widgetForRow(row)))
            items << item;
    }
    return items;
}

int LogsPage::rowHeight(int row, int width) const {
    const int cardWidth = std::min(width, kCardMaxWidth);
    m_measure->setText(logs::cardTitle(*m_model->item(row)));
    return kCardFixedPart + m_measure->heightForWidth(std::max(1, cardWidth - kCardTextPadding)) + kCardGap;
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

// An entry whose reply arrived is the same entry: its card is made again in its place, its place
// in Tab too; a card built later is made from the entry as it is then.
void LogsPage::refreshChangedCards() {
    for (Item* item : items()) {
        if (!item->showsCurrent()) {
            m_list->rebindBuiltRows();
            return;
        }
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
    m_content->setCurrentWidget(m_listHost);
}

} // namespace zanth
