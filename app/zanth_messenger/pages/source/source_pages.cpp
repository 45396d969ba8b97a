/*
 * Builds two read-only pages that lay out the raw data of a room and of an event as captioned
 * rows. Free functions first turn the model object into a list of caption and value pairs, without
 * touching any widget; the page constructors then make one widget per pair, as a tile or as a JSON
 * block. The row widgets carry their caption as accessible name, and the pages read their captions
 * back from there. The content is read once, during construction.
 */
#include "source_pages.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/helpers.h"
#include "zanth_messenger/models/user.h"

#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zanth::messenger {

namespace {

constexpr char32_t kSourceCopyGlyph = 59492;

// An unset text and one of spaces alone both count as missing, so "  " yields no row.
bool hasText(const std::optional<QString>& text) {
    return text && !text->trimmed().isEmpty();
}

QWidget* sourceDivider(KitContext& kit) {
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground, true);
    // HexArgb keeps the colour's alpha, which the default form of name() drops: black with alpha
    // 0x1f becomes "#1f000000", and the style sheet reads it in that order.
    line->setStyleSheet(
        QStringLiteral("background: %1;").arg(qcolor(kit.theme().colors().divider).name(QColor::HexArgb)));
    return line;
}

// JSON as plain monospace text: a markdown view would fetch the pictures an event names.
QLabel* sourceJsonView(KitContext& kit, const QString& json) {
    auto* view = new QLabel(json);
    view->setObjectName(QStringLiteral("SourcePage__json"));
    // QLabel guesses the format by default and would render a value that looks like HTML; plain
    // text shows the tags as they are.
    view->setTextFormat(Qt::PlainText);
    // Needed because sourceScroll turns the horizontal scroll bar off.
    view->setWordWrap(true);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QPalette palette = view->palette();
    palette.setColor(QPalette::WindowText, qcolor(kit.theme().colors().bodyText));
    view->setPalette(palette);
    return view;
}

// Makes the tile or the JSON block with a divider under it. The object name and the accessible
// name are what rowCaptions searches for, so they must change together with it. The copies flag
// matters only for plain rows; a JSON row has no tap.
QWidget* sourceRowWidget(KitContext& kit, const SourceRow& row, bool copies) {
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("SourcePage__row"));
    block->setAccessibleName(row.caption);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (row.json) {
        ZanthListTile::Settings tile;
        tile.title = row.caption;
        column->addWidget(new ZanthListTile(kit, tile));
        auto* json = new QWidget;
        auto* jsonColumn = new QVBoxLayout(json);
        // The text starts where the caption above it does.
        jsonColumn->setContentsMargins(kListTileStyle.paddingHorizontal, 0, kListTileStyle.paddingHorizontal, 24);
        jsonColumn->addWidget(sourceJsonView(kit, row.value));
        column->addWidget(json);
    } else {
        ZanthListTile::Settings tile;
        tile.title = row.caption;
        tile.value = row.value;
        tile.valueMaxLines = 2;
        // An empty value gets no tap handler, as with an event that has no room id.
        if (copies && !row.value.isEmpty()) {
            KitContext* kitPtr = &kit;
            // The value is copied into the handler: the row belongs to a list that is gone by the
            // time of a tap.
            const QString value = row.value;
            tile.onTap = [kitPtr, value] { kitPtr->copyToClipboard(value); };
        }
        column->addWidget(new ZanthListTile(kit, tile));
    }
    column->addWidget(sourceDivider(kit));
    return block;
}

// Wraps the body for vertical scrolling and takes ownership of it through setWidget. The body
// follows the width of the viewport.
QScrollArea* sourceScroll(QWidget* body) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(body);
    // Has to come after setWidget, which switches the automatic background on.
    body->setAutoFillBackground(false);
    return scroll;
}

// Runs its function whenever the watched widget is resized.
class SourceResizeFollower : public QObject {
public:
    SourceResizeFollower(QObject* parent, std::function<void()> onResize)
        : QObject(parent), m_onResize(std::move(onResize)) {}

protected:
    // The watched widget already has its new size when the event arrives, so the function can read
    // it. The event is passed on rather than swallowed, and the widget still handles its own
    // resize.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && m_onResize)
            m_onResize();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onResize;
};

// Searches the whole tree below the page, since the rows sit inside the scroll area and are not
// its direct children.
QStringList rowCaptions(const QWidget* page) {
    QStringList captions;
    for (const QWidget* row : page->findChildren<QWidget*>(QStringLiteral("SourcePage__row")))
        captions << row->accessibleName();
    return captions;
}

} // namespace

QString sourceEnumText(MessengerGuestAccess value) {
    // Whatever is not canJoin reads as forbidden.
    return QStringLiteral("MessengerGuestAccess.") +
           (value == MessengerGuestAccess::canJoin ? QStringLiteral("canJoin") : QStringLiteral("forbidden"));
}

QString sourceEnumText(HistoryVisibility value) {
    // There is no default case, so a compiler can warn when the enum grows. A value outside the
    // listed ones falls through to the null string below.
    switch (value) {
    case HistoryVisibility::invited:
        return QStringLiteral("HistoryVisibility.invited");
    case HistoryVisibility::joined:
        return QStringLiteral("HistoryVisibility.joined");
    case HistoryVisibility::shared:
        return QStringLiteral("HistoryVisibility.shared");
    case HistoryVisibility::worldReadable:
        return QStringLiteral("HistoryVisibility.worldReadable");
    }
    return QString();
}

QString sourceEnumText(JoinRules value) {
    // The enumerators end in an underscore because public and private are C++ keywords; the text
    // shown leaves it out.
    switch (value) {
    case JoinRules::public_:
        return QStringLiteral("JoinRules.public");
    case JoinRules::knock:
        return QStringLiteral("JoinRules.knock");
    case JoinRules::invite:
        return QStringLiteral("JoinRules.invite");
    case JoinRules::private_:
        return QStringLiteral("JoinRules.private");
    }
    return QString();
}

// The list's order is the order on the page. The id, the power levels and the summary are present
// for every room, so a room with nothing else set gives three rows; the others appear only when
// their value is there. The third member of a row, true, marks it as JSON.
QList<SourceRow> roomSourceRows(const Room& room) {
    QList<SourceRow> rows;
    rows << SourceRow{QStringLiteral("Идентификатор комнаты (roomId)"), room.id()};
    if (hasText(room.name()))
        rows << SourceRow{QStringLiteral("Название комнаты"), *room.name()};
    if (hasText(room.topic()))
        rows << SourceRow{QStringLiteral("Описание комнаты"), *room.topic()};
    if (const auto access = room.guestAccess())
        rows << SourceRow{QStringLiteral("Доступ к комнате"), sourceEnumText(*access)};
    if (const auto visibility = room.historyVisibility())
        rows << SourceRow{QStringLiteral("Видимость сообщений в комнате"), sourceEnumText(*visibility)};
    if (hasText(room.alias()))
        rows << SourceRow{QStringLiteral("Alias комнаты"), *room.alias()};
    if (const auto rules = room.joinRules())
        rows << SourceRow{QStringLiteral("Правила присоединения к комнате"), sourceEnumText(*rules)};
    // A URI that is set but prints as blank is treated like a missing one.
    if (const auto avatar = room.avatarUri(); avatar && !avatar->toString().trimmed().isEmpty())
        rows << SourceRow{QStringLiteral("Аватар комнаты"), avatar->toString()};
    if (const auto creator = room.roomCreatorId())
        rows << SourceRow{QStringLiteral("Идентификатор \"Создателя\" комнаты"), *creator};
    const PowerLevelsPtr levels = room.powerLevels();
    // Missing power levels are shown as an empty JSON object, so the row keeps its place.
    rows << SourceRow{QStringLiteral("PowerLevels"),
                      levels ? helpers::prettyJson(levels->toJson()) : helpers::prettyJson(boost::json::object()), true};
    if (const std::optional<Event> last = room.lastDisplayedEvent())
        rows << SourceRow{QStringLiteral("Последний эвент для отображения"), helpers::prettyJson(last->toJson()), true};
    rows << SourceRow{QStringLiteral("Summary"), helpers::prettyJson(room.summary().toJson()), true};
    return rows;
}

// Room id, event id and creation time come first for every event, the room id as an empty string
// when unset. Sender, related event and edit time follow only if the event has them. Both times
// are converted to local time before formatting.
QList<SourceRow> eventSourceRows(const Event& event) {
    QList<SourceRow> rows;
    rows << SourceRow{QStringLiteral("Идентификатор комнаты"), event.roomId().value_or(QString())};
    rows << SourceRow{QStringLiteral("Идентификатор эвента"), event.eventId()};
    rows << SourceRow{QStringLiteral("Создан"), ExtDateTime::ruDayMonthNameYearTime(event.originServerTs().toLocalTime())};
    if (const std::optional<User> sender = event.sender())
        rows << SourceRow{QStringLiteral("Отправитель"), helpers::prettyJson(sender->toJson()), true};
    if (const std::optional<QString> related = event.relatesToEventId())
        rows << SourceRow{QStringLiteral("Идентификатор отношения к другому эвенту"), *related};
    if (const std::optional<QDateTime> replaced = event.replacedDateTime())
        rows << SourceRow{QStringLiteral("Изменен"), ExtDateTime::ruDayMonthNameYearTime(replaced->toLocalTime())};
    return rows;
}

RoomSourcePage::RoomSourcePage(KitContext& kit, RoomPtr room, std::function<void()> close,
                               std::function<void()> refresh, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("RoomSourcePage"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    ZanthAppBar::Settings bar;
    // A null room is allowed: the page then has an empty title and no rows, but the back arrow and
    // the pull gesture are still set up.
    bar.title = room ? room->title() : QString();
    bar.onBack = std::move(close);
    page->addWidget(new ZanthAppBar(kit, bar));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 32);
    column->setSpacing(0);
    if (room)
        for (const SourceRow& row : roomSourceRows(*room))
            column->addWidget(sourceRowWidget(kit, row, true));
    // The stretch takes up spare height, so a short list stays at the top instead of spreading
    // out.
    column->addStretch();
    QScrollArea* scroll = sourceScroll(body);
    page->addWidget(scroll, 1);
    // The fetch updates the shared room; the gesture ends at once, whatever the network does.
    m_pull = new PullToRefresh(
        scroll,
        [refresh = std::move(refresh)]() -> QCoro::Task<void> {
            if (refresh)
                refresh();
            co_return;
        },
        qcolor(kit.theme().colors().brandGreen));
}

QStringList RoomSourcePage::captions() const {
    return rowCaptions(this);
}

MessengerEventSourcePage::MessengerEventSourcePage(KitContext& kit, Event event, std::function<void()> close,
                                                   QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("MessengerEventSourcePage"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Исходный код");
    bar.onBack = std::move(close);
    page->addWidget(new ZanthAppBar(kit, bar));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 32);
    column->setSpacing(0);
    // Each row draws its line below itself, so the first one needs this extra line above it.
    column->addWidget(sourceDivider(kit));
    const QList<SourceRow> rows = eventSourceRows(event);
    for (const SourceRow& row : rows) {
        // The dates are read, not copied.
        const bool copies = row.caption != QStringLiteral("Создан") && row.caption != QStringLiteral("Изменен");
        // The test above compares captions word for word with those written in eventSourceRows. If
        // a date caption is reworded there but not here, a tap on that row starts copying the
        // date.
        column->addWidget(sourceRowWidget(kit, row, copies));
    }
    // Formatted once for both the view and the button, so what is copied matches what is shown.
    const QString whole = helpers::prettyJson(event.toJson());
    auto* jsonBlock = new QWidget;
    auto* jsonLayout = new QVBoxLayout(jsonBlock);
    jsonLayout->setContentsMargins(24, 24, 24, 24);
    jsonLayout->addWidget(sourceJsonView(kit, whole));
    ZanthIconButton::Settings copy;
    copy.icon = kSourceCopyGlyph;
    copy.tooltip = QStringLiteral("Скопировать");
    KitContext* kitPtr = &kit;
    copy.onTap = [kitPtr, whole] { kitPtr->copyToClipboard(whole); };
    // The button is a child of the block but not in its layout, which lets it float over the text;
    // its position comes from the function below.
    auto* copyButton = new ZanthIconButton(kit, copy, jsonBlock);
    copyButton->setObjectName(QStringLiteral("MessengerEventSourcePage__copy"));
    column->addWidget(jsonBlock);
    column->addStretch();
    page->addWidget(sourceScroll(body), 1);
    // Over the block's top right corner, 10 from each edge.
    auto place = [jsonBlock, copyButton] {
        // The size has to be settled first, because the position depends on the width. In a block
        // 400 wide, a button 40 wide lands at x = 400 - 40 - 10 = 350 and y = 10.
        copyButton->adjustSize();
        copyButton->move(jsonBlock->width() - copyButton->width() - 10, 10);
        copyButton->raise();
    };
    // The first resize of the block places the button, and later ones keep it in the corner. The
    // follower is owned by the block, so it does not outlive the widgets it moves.
    jsonBlock->installEventFilter(new SourceResizeFollower(jsonBlock, place));
}

QStringList MessengerEventSourcePage::captions() const {
    return rowCaptions(this);
}

} // namespace zanth::messenger
