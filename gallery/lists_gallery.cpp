// Long lists and the layout watchers: the virtual list, the reorderable separated list and the
// keyboard visibility watcher.

#include "gallery.h"

#include "zanth_common/ui/kit/custom_reorderable_list_view.h"
#include "zanth_common/ui/kit/zanth_keyboard_visibility.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStringListModel>

namespace {

using zanth::CustomReorderableListView;
using zanth::KitContext;

// Row texts count from 1 while model rows count from 0, so row 5000 reads as number 5001 and the
// last of 10000 rows ends in 10000.
QStringList galleryRows(int count) {
    QStringList rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows << QStringLiteral("Сотрудник %1").arg(i + 1);
    return rows;
}

// A row widget of the virtual list: a round mark and the row's text.
QWidget* galleryRow(KitContext& kit, QWidget* parent) {
    auto* row = new QWidget(parent);
    // The layout is installed on the row, so the mark and the text added below get the row as
    // their parent and are deleted with it.
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(12);
    layout->addWidget(new zanth::GlyphIcon(zanth::ZanthTheme::iconFamily(), 59427, 24,
                                           zanth::qcolor(kit.theme().colors().brandGreen)));
    auto* text = new zanth::TextView(QString(), kit.theme().text(zanth::TextRole::bodyLarge));
    // The binder in VirtualListSample finds this label by the name "text" and uses the result
    // without a null check, so the two strings must change together.
    text->setObjectName(QStringLiteral("text"));
    text->setMaxLines(1);
    // The stretch of 1 hands the label the width left beside the mark, so the text begins at the
    // same place in each row.
    layout->addWidget(text, 1);
    return row;
}

// Shows one model of 10000 strings in a virtual list, either with rows painted by a callback or
// with row widgets filled by a binder. Both callbacks hold `this` and read the text from m_model
// by row number, and the kit passed in must outlive the sample in the widget mode.
class VirtualListSample : public QWidget {
public:
    VirtualListSample(KitContext& kit, bool painted) : m_model(galleryRows(10000)) {
        resize(320, 240);
        auto* list = new zanth::VirtualList(this);
        list->setGeometry(rect());
        list->setRowHeight(48);
        const auto& colors = kit.theme().colors();
        if (painted) {
            const QColor text = zanth::qcolor(colors.bodyText);
            const QColor line = zanth::qcolor(colors.divider);
            const QFont font = kit.theme().text(zanth::TextRole::bodyLarge).font();
            // The colours and the font are captured by value because the callback runs on later
            // paints, when the constructor's locals are gone.
            list->setPaintedRows([this, text, line, font](QPainter& p, const QRect& rect, int row) {
                p.setFont(font);
                p.setPen(text);
                p.drawText(rect.adjusted(16, 0, -16, 0), Qt::AlignVCenter | Qt::AlignLeft,
                           m_model.index(row).data().toString());
                // QRect::bottom() is top + height - 1, so the divider lies inside its own row: a
                // 48 px row starting at y = 0 gets its line at y = 47. With a width of 320 the
                // line is 288 px long and starts at x = 16, level with the text.
                p.fillRect(QRect(rect.left() + 16, rect.bottom(), rect.width() - 32, 1), line);
            });
        } else {
            // Making a row and filling it are split: galleryRow builds an empty label without
            // knowing the row number, and the binder then sets the text for the row it is given.
            // State that belongs to one row must therefore be set in the binder, not in
            // galleryRow.
            list->setWidgetRows([&kit](QWidget* parent) { return galleryRow(kit, parent); },
                                [this](QWidget* widget, int row) {
                                    widget->findChild<zanth::TextView*>(QStringLiteral("text"))
                                        ->setText(m_model.index(row).data().toString());
                                });
        }
        list->setModel(&m_model);
        // The scroll follows setModel, since there are no rows to reach before it. At 48 px a row,
        // the 240 px height holds five rows, so 9995 is the first of the last five and brings the
        // list to its end.
        list->scrollToRow(painted ? 5000 : 9995);
        QPalette palette = list->viewport()->palette();
        // Window and Base get the same colour, so the viewport is filled alike whichever of the
        // two is its background role. The fill itself depends on setAutoFillBackground below.
        palette.setColor(QPalette::Window, zanth::qcolor(colors.background));
        palette.setColor(QPalette::Base, zanth::qcolor(colors.background));
        list->viewport()->setPalette(palette);
        list->viewport()->setAutoFillBackground(true);
    }
    QSize sizeHint() const override { return QSize(320, 240); }

private:
    QStringListModel m_model;
};

// Draws the lifted look behind a dragged item; the item's picture is put on top as a child widget.
// The colour is read from the theme on each paint, so the kit must live as long as the card.
class DraggedCard : public QWidget {
public:
    explicit DraggedCard(KitContext& kit) : m_kit(kit) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        zanth::Decoration card;
        card.fill = zanth::qcolor(m_kit.theme().colors().background);
        card.radii = zanth::CornerRadii::all(8);
        card.shadows = {zanth::BoxShadow{QColor(0, 0, 0, 60), QPointF(0, 2), 8, 0}};
        // The card's rectangle is 4 px wider than the widget on both sides: for a width of 280 it
        // runs from x = -4 to x = 284. The height is left as it is.
        zanth::decoration::paint(p, QRectF(rect()).adjusted(-4, 0, 4, 0), card);
    }

private:
    KitContext& m_kit;
};

// Builds the list without a parent, so the caller has to give it one. The item and drag callbacks
// keep a reference to the kit, which must outlive the list, while the divider colour is copied.
// The reorder callback is empty, so nothing here records a new order.
CustomReorderableListView* reorderable(KitContext& kit) {
    const auto& colors = kit.theme().colors();
    return zanth::CustomReorderableListView::separated(
        [&kit](int index) -> QWidget* {
            auto* item = new zanth::TextView(QStringLiteral("Вариант ответа %1").arg(index + 1),
                                             kit.theme().text(zanth::TextRole::bodyLarge));
            item->setContentsMargins(0, 12, 0, 12);
            // With margins of 12 above and below, the fixed 44 px leaves 20 px for the line of
            // text. ReorderSample's drag distance relies on this height.
            item->setFixedHeight(44);
            return item;
        },
        3, [](int, int) {},
        // The dragged item lifted on a card, as the poll editor shows it.
        [&kit](QWidget* picture, int) -> QWidget* {
            auto* card = new DraggedCard(kit);
            auto* layout = new QHBoxLayout(card);
            layout->setContentsMargins(0, 0, 0, 0);
            // Adding the picture to the layout makes the card its parent, so deleting the card
            // deletes the picture too.
            layout->addWidget(picture);
            return card;
        },
        [line = zanth::qcolor(colors.divider)](int) -> QWidget* {
            auto* separator = new QWidget;
            separator->setFixedHeight(1);
            // A plain QWidget doesn't paint its palette's Window colour by itself; without this
            // flag the 1 px separator would be invisible.
            separator->setAutoFillBackground(true);
            QPalette palette = separator->palette();
            palette.setColor(QPalette::Window, line);
            separator->setPalette(palette);
            return separator;
        });
}

class ReorderSample : public QWidget {
public:
    ReorderSample(KitContext& kit, bool dragging) {
        auto* list = reorderable(kit);
        list->setParent(this);
        list->setGeometry(0, 0, 280, list->sizeHint().height());
        // The extra 40 px below the list leave room for an item that is dragged downwards.
        resize(280, list->sizeHint().height() + 40);
        if (dragging) {
            // The widget is shown before the events are sent, so that the items have their real
            // geometry and mapToGlobal gives meaningful positions.
            show();
            QWidget* first = list->childAt(0);
            const auto send = [first](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
                QMouseEvent event(type, QPointF(at), QPointF(first->mapToGlobal(at)), Qt::LeftButton, buttons,
                                  Qt::NoModifier);
                // sendEvent delivers straight to the first item and returns once it is handled, so
                // the press is finished before the move is sent and the real cursor plays no part.
                QApplication::sendEvent(first, &event);
            };
            send(QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton);
            // The pointer goes from y = 20 to y = 70, that is 50 px, which is more than an item
            // and its separator (44 + 1). No release follows, so the sample is left in the middle
            // of the drag.
            send(QEvent::MouseMove, {20, 70}, Qt::LeftButton);
            // Runs the events queued by the move, such as layout and repaint requests, before the
            // constructor returns.
            QCoreApplication::processEvents();
        }
    }
    QSize sizeHint() const override { return size(); }
};

const gallery::Registration listsGallery("lists", [] {
    QList<gallery::Element> elements;
    elements.push_back({"virtual_list",
                        {
                            {"10,000 painted rows at row 5,000",
                             [](KitContext& kit) -> QWidget* { return new VirtualListSample(kit, true); }},
                            {"10,000 widget rows at the end",
                             [](KitContext& kit) -> QWidget* { return new VirtualListSample(kit, false); }},
                        }});
    elements.push_back({"custom_reorderable_list_view",
                        {
                            {"three items, two separators",
                             [](KitContext& kit) -> QWidget* { return new ReorderSample(kit, false); }},
                            {"dragging the first item",
                             [](KitContext& kit) -> QWidget* { return new ReorderSample(kit, true); }},
                        }});
    // Returns a builder for the given keyboard state. `open` is captured by value because the
    // builder is called after this function has returned.
    const auto keyboard = [](bool open) {
        return [open](KitContext& kit) -> QWidget* {
            // A context of its own, in the same brightness, keeps the 300 px inset away from the
            // shared kit, where the other samples could pick it up.
            auto* own =
                new KitContext(kit.theme().isDark() ? zanth::Brightness::dark : zanth::Brightness::light);
            auto* insets = new zanth::ZanthKeyboardInsets(*own);
            // Set before the watcher is created, so the watcher starts in the wanted state.
            insets->setBottomInset(open ? 300 : 0);
            const zanth::TextStyle style = kit.theme().text(zanth::TextRole::bodyLarge);
            auto* watcher = new zanth::ZanthKeyboardVisibility(
                *own, nullptr, [style](QWidget*, bool visible) -> QWidget* {
                    return new zanth::TextView(visible ? QStringLiteral("Клавиатура открыта: картинка меньше")
                                                       : QStringLiteral("Клавиатуры нет"),
                                               style);
                });
            // The watcher becomes the owner of the private context. The context has to live as
            // long as the watcher that refers to it, and nothing else here deletes it.
            own->setParent(watcher);
            return watcher;
        };
    };
    elements.push_back({"zanth_keyboard_visibility",
                        {
                            {"desktop: no keyboard", keyboard(false), 300},
                            {"the test seam opens it", keyboard(true), 300},
                        }});
    return elements;
});

} // namespace
