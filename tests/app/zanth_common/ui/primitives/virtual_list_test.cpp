// The virtual list builds only what shows, keeps each widget bound to its row through the
// model's changes, and measures rows it has not seen yet by estimate.

#include "common/qt_printers.h"
#include "zanth_common/ui/primitives/virtual_list.h"

#include "zanth_common/ui/primitives/focus_order.h"

#include "zanth_common/ui/bind/list_model.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace zanth;

namespace {

QStringList rows(int count) {
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("row %1").arg(i);
    return list;
}

// A label bound to its row's text; counts the binds.
struct Rows {
    QStringListModel* model;
    int binds = 0;

    VirtualList::Create create() {
        return [](QWidget* parent) { return new QLabel(parent); };
    }
    VirtualList::Bind bind() {
        return [this](QWidget* widget, int row) {
            ++binds;
            static_cast<QLabel*>(widget)->setText(model->index(row).data().toString());
        };
    }
};

QString textOf(const VirtualList& list, int row) {
    auto* label = qobject_cast<QLabel*>(list.widgetForRow(row));
    return label ? label->text() : QString();
}

} // namespace

TEST(RowHeights, SumsAndFindsAsAPlainScanWould) {
    std::mt19937 random(7);
    std::vector<int> heights(1000);
    for (int& h : heights)
        h = static_cast<int>(random() % 90) + (random() % 10 == 0 ? 0 : 10);
    RowHeights tree;
    tree.reset(heights);
    for (int step = 0; step < 200; ++step) {
        const int row = static_cast<int>(random() % heights.size());
        heights[row] = static_cast<int>(random() % 100);
        tree.setHeight(row, heights[row]);
    }
    long long top = 0;
    for (int row = 0; row < static_cast<int>(heights.size()); ++row) {
        ASSERT_EQ(tree.top(row), top) << row;
        if (heights[row] > 0) {
            EXPECT_EQ(tree.rowAt(top), row);
            EXPECT_EQ(tree.rowAt(top + heights[row] - 1), row);
        }
        top += heights[row];
    }
    EXPECT_EQ(tree.total(), top);
    EXPECT_EQ(tree.rowAt(top + 50), 999) << "past the end: the last row";
    EXPECT_EQ(RowHeights().rowAt(0), -1);
}

TEST(VirtualList, TenThousandRowsBuildOnlyTheViewAndItsMargin) {
    QStringListModel model(rows(10000));
    Rows rowsOf{&model};
    VirtualList list;
    list.resize(400, 600);
    list.setRowHeight(40);
    list.setOverscan(80);
    list.setWidgetRows(rowsOf.create(), rowsOf.bind());
    list.setModel(&model);
    list.show();

    EXPECT_EQ(list.contentHeight(), 400000);
    const auto first = list.builtRows();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), 0);
    EXPECT_LE(first.size(), 600u / 40 + 80 / 40 + 1);
    EXPECT_EQ(textOf(list, 3), "row 3");
    EXPECT_EQ(list.widgetForRow(3)->geometry(), QRect(0, 120, list.viewport()->width(), 40));

    const int made = list.createdWidgetCount();
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
    EXPECT_EQ(list.builtRows().back(), 9999);
    EXPECT_EQ(textOf(list, 9999), "row 9999");
    EXPECT_EQ(list.widgetForRow(9999)->geometry().bottom(), list.viewport()->height() - 1);
    EXPECT_EQ(list.createdWidgetCount(), made) << "widgets are reused, not made anew";

    // A scroll step re-binds only the rows that came in.
    const int before = rowsOf.binds;
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->value() - 40);
    EXPECT_EQ(rowsOf.binds - before, 1);
}

TEST(VirtualList, ATopInsetScrollsWithTheRowsAndMovesEveryPlaceByItsHeight) {
    QStringListModel model(rows(100));
    Rows rowsOf{&model};
    VirtualList list;
    list.resize(400, 600);
    list.setRowHeight(40);
    list.setWidgetRows(rowsOf.create(), rowsOf.bind());
    list.setModel(&model);
    list.setTopInset(50);
    list.show();
    const int width = list.viewport()->width();
    EXPECT_EQ(list.widgetForRow(0)->geometry(), QRect(0, 50, width, 40));
    EXPECT_EQ(list.rowAt(49), -1) << "the inset is no row";
    EXPECT_EQ(list.rowAt(50), 0);
    EXPECT_EQ(list.rowRect(2), QRect(0, 130, width, 40));
    QScrollBar* bar = list.verticalScrollBar();
    EXPECT_EQ(bar->maximum(), 4000 + 50 - list.viewport()->height());
    bar->setValue(bar->maximum());
    EXPECT_EQ(list.widgetForRow(99)->geometry().bottom(), list.viewport()->height() - 1);
    list.scrollToRow(10);
    EXPECT_EQ(list.rowRect(10).top(), 0);
    EXPECT_EQ(textOf(list, 10), "row 10");
    bar->setValue(30);
    EXPECT_EQ(list.widgetForRow(0)->geometry().top(), 20);
}

TEST(VirtualList, FollowsInsertsRemovalsAndChanges) {
    QStringListModel model(rows(100));
    Rows rowsOf{&model};
    VirtualList list;
    list.resize(300, 200);
    list.setRowHeight(20);
    list.setWidgetRows(rowsOf.create(), rowsOf.bind());
    list.setModel(&model);

    model.insertRows(0, 2);
    model.setData(model.index(0), "new 0");
    model.setData(model.index(1), "new 1");
    EXPECT_EQ(textOf(list, 0), "new 0");
    EXPECT_EQ(textOf(list, 2), "row 0");
    EXPECT_EQ(list.contentHeight(), 102 * 20);

    model.removeRows(0, 3);
    EXPECT_EQ(textOf(list, 0), "row 1");
    model.setData(model.index(0), "changed");
    EXPECT_EQ(textOf(list, 0), "changed");

    model.setStringList({});
    EXPECT_TRUE(list.builtRows().empty());
    EXPECT_EQ(list.contentHeight(), 0);
}

// A reply that reorders hundreds of rooms moves them one row at a time: each move keeps the
// widgets and the heights with their rows instead of building the view again.
TEST(VirtualList, AMoveKeepsEachWidgetAndHeightWithItsRow) {
    QStringListModel model(rows(1000));
    model.setData(model.index(900), "tall row 900");
    Rows rowsOf{&model};
    VirtualList list;
    list.resize(300, 200);
    list.setRowHeightFunction(
        [&model](int row, int) { return model.index(row).data().toString().startsWith("tall") ? 60 : 20; });
    list.setWidgetRows(rowsOf.create(), rowsOf.bind());
    list.setModel(&model);
    list.show();
    const long long height = list.contentHeight();
    QWidget* second = list.widgetForRow(2);
    ASSERT_TRUE(second);

    // Up to the top, as a room with a new message goes; the rows above it go down one.
    ASSERT_TRUE(model.moveRows(QModelIndex(), 900, 1, QModelIndex(), 0));
    EXPECT_EQ(textOf(list, 0), "tall row 900");
    EXPECT_EQ(list.rowRect(0).height(), 60);
    EXPECT_EQ(list.rowRect(1).top(), 60);
    EXPECT_EQ(textOf(list, 3), "row 2");
    EXPECT_EQ(list.widgetForRow(3), second) << "row 2's widget went down with it";
    EXPECT_EQ(list.rowRect(901).height(), 20);
    EXPECT_EQ(list.contentHeight(), height);

    // Down to the end, and a block of rows in the middle.
    ASSERT_TRUE(model.moveRows(QModelIndex(), 0, 1, QModelIndex(), 1000));
    EXPECT_EQ(textOf(list, 0), "row 0");
    EXPECT_EQ(list.rowRect(999).height(), 60);
    EXPECT_EQ(list.rowRect(0).height(), 20);
    ASSERT_TRUE(model.moveRows(QModelIndex(), 1, 3, QModelIndex(), 500));
    EXPECT_EQ(textOf(list, 1), "row 4");
    EXPECT_EQ(model.index(497).data().toString(), "row 1");
    EXPECT_EQ(list.rowRect(497).top(), 497 * 20);
    EXPECT_EQ(list.contentHeight(), height);
}

TEST(VirtualList, ANewListThatBringsManyRowsToTheTopBindsTheViewOnceItIsIn) {
    ListModel<QString, QString> model([](const QString& item) { return item; });
    model.setDisplay([](const QString& item) { return QVariant(item); });
    model.setItems(rows(2000));
    int binds = 0;
    VirtualList list;
    list.resize(300, 200);
    list.setRowHeight(20);
    list.setWidgetRows([](QWidget* parent) { return new QLabel(parent); },
                       [&](QWidget* widget, int row) {
                           ++binds;
                           static_cast<QLabel*>(widget)->setText(model.index(row).data().toString());
                       });
    list.setModel(&model);
    list.show();
    const std::vector<int> built = list.builtRows();
    ASSERT_FALSE(built.empty());

    // 200 rows from the far end come to the top, as rooms with new messages do: the model moves
    // them one by one.
    QStringList next;
    for (int i = 1999; i >= 1800; --i)
        next << QStringLiteral("row %1").arg(i);
    next << rows(1800);
    binds = 0;
    model.setItems(next);

    EXPECT_EQ(list.builtRows(), built);
    for (const int row : built)
        EXPECT_EQ(textOf(list, row), next.at(row)) << "row " << row;
    EXPECT_LE(binds, static_cast<int>(built.size()) * 2)
        << "the rows in view were bound once for the new list, not once per moved row";
}

TEST(VirtualList, RowsWithoutAFixedHeightAreMeasuredWhenTheyShowAndTheViewKeepsItsPlace) {
    QStringListModel model(rows(1000));
    VirtualList list;
    list.resize(300, 300);
    list.setEstimatedRowHeight(20);
    list.setOverscan(0);
    // Every tenth row is a tall one.
    list.setWidgetRows([](QWidget* parent) { return new QLabel(parent); },
                       [&model](QWidget* widget, int row) {
                           auto* label = static_cast<QLabel*>(widget);
                           label->setText(model.index(row).data().toString());
                           label->setFixedHeight(row % 10 == 0 ? 100 : 30);
                       });
    list.setModel(&model);
    EXPECT_EQ(list.rowRect(1).top(), 100) << "measured: row 0 is tall";
    EXPECT_EQ(list.rowRect(2).top(), 130);

    list.scrollToRow(500);
    const int shownRow = list.rowAt(0);
    EXPECT_EQ(shownRow, 500);
    EXPECT_EQ(list.rowRect(500).top(), 0) << "measuring the rows that came in moved nothing under the eye";
    EXPECT_EQ(list.widgetForRow(500)->height(), 100);
}

TEST(VirtualList, ADelegatePaintsOnlyTheVisibleRowsAndReportsClicks) {
    QStringListModel model(rows(10000));
    VirtualList list;
    list.resize(300, 200);
    list.setRowHeight(50);
    std::vector<int> painted;
    list.setPaintedRows([&](QPainter& painter, const QRect& rect, int row) {
        painted.push_back(row);
        painter.fillRect(rect, row % 2 ? Qt::black : Qt::white);
    });
    list.setModel(&model);
    list.verticalScrollBar()->setValue(50 * 5000 + 25);
    painted.clear();
    const QImage image = list.grab().toImage();
    EXPECT_EQ(painted, (std::vector<int>{5000, 5001, 5002, 5003, 5004}));
    EXPECT_EQ(image.pixelColor(10, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(10, 30), QColor(Qt::black)) << "row 5001 starts 25 px down";
    EXPECT_TRUE(list.builtRows().empty());

    std::vector<int> clicked;
    QObject::connect(&list, &VirtualList::rowClicked, [&](int row) { clicked.push_back(row); });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 30), QPointF(10, 30), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 30), QPointF(10, 30), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &press);
    QCoreApplication::sendEvent(list.viewport(), &release);
    EXPECT_EQ(clicked, (std::vector<int>{5001}));
}

// A list that keeps the focus itself: the keys move its current row, which stays on its item
// through the model's moves and removals and always shows.
TEST(VirtualListKeyboard, KeysMoveTheCurrentRowWhichFollowsItsItemAndStaysInView) {
    QStringListModel model(rows(200));
    Rows binding{&model};
    VirtualList list;
    list.setWidgetRows(binding.create(), binding.bind());
    list.setRowHeight(20);
    list.setModel(&model);
    list.setKeyboardRows(true);
    list.resize(200, 100);
    list.show();
    QList<int> activated, menus;
    QObject::connect(&list, &VirtualList::rowActivated, [&](int row) { activated << row; });
    QObject::connect(&list, &VirtualList::rowMenuRequested, [&](int row) { menus << row; });
    auto press = [&](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(&list, &event);
    };
    auto shows = [&](int row) {
        const QRect rect = list.rowRect(row);
        return rect.top() >= 0 && rect.bottom() < list.viewport()->height();
    };

    list.setFocus();
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&list, &in);
    EXPECT_EQ(list.currentRow(), 0) << "the focus comes in on the first row in view";
    {
        // With the top row cut, the focus comes in on the next one and the list stays where it is.
        VirtualList cut;
        cut.setWidgetRows(binding.create(), binding.bind());
        cut.setRowHeight(20);
        cut.setModel(&model);
        cut.setKeyboardRows(true);
        cut.resize(200, 100);
        cut.show();
        cut.verticalScrollBar()->setValue(10 * 20 + 7);
        const int scrolled = cut.verticalScrollBar()->value();
        ASSERT_EQ(scrolled, 207);
        cut.setFocus();
        QCoreApplication::sendEvent(&cut, &in);
        EXPECT_EQ(cut.currentRow(), 11);
        EXPECT_EQ(cut.verticalScrollBar()->value(), scrolled) << "the focus coming in scrolls nothing";
    }

    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        int current;
    };
    const Step steps[] = {
        {Qt::Key_Down, Qt::NoModifier, 1},     {Qt::Key_Up, Qt::NoModifier, 0},
        {Qt::Key_Up, Qt::NoModifier, 0},       {Qt::Key_End, Qt::NoModifier, 199},
        {Qt::Key_PageUp, Qt::NoModifier, 195}, {Qt::Key_Home, Qt::NoModifier, 0},
        {Qt::Key_PageDown, Qt::NoModifier, 4},
    };
    for (const Step& step : steps) {
        press(step.key, step.modifiers);
        EXPECT_EQ(list.currentRow(), step.current) << "after key " << step.key;
        EXPECT_TRUE(shows(list.currentRow())) << "row " << list.currentRow() << " is scrolled into view";
    }
    press(Qt::Key_Return);
    press(Qt::Key_Space);
    press(Qt::Key_F10, Qt::ShiftModifier);
    press(Qt::Key_Menu);
    EXPECT_EQ(activated, (QList<int>{4, 4}));
    EXPECT_EQ(menus, (QList<int>{4, 4}));

    // The item moves to the top (a new message lifted its room): the current row goes with it.
    ASSERT_TRUE(model.moveRows(QModelIndex(), 4, 1, QModelIndex(), 0));
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(model.index(list.currentRow()).data().toString(), "row 4");
    // Scrolled away by the wheel and its widget recycled: still the same item, in view again
    // with the next key.
    list.verticalScrollBar()->setValue(2000);
    EXPECT_EQ(list.widgetForRow(0), nullptr);
    press(Qt::Key_Down);
    EXPECT_EQ(model.index(list.currentRow()).data().toString(), "row 0");
    EXPECT_TRUE(shows(list.currentRow()));
    // Its item removed: no current row to act on, and no crash.
    model.removeRows(list.currentRow(), 1);
    press(Qt::Key_Return);
    EXPECT_EQ(activated.size(), 2);
}

// Widgets come back from the pool for whichever row needs one, and rows are made after the
// controls beside the list: after a reload or a scroll, Tab still goes from the list down its rows
// as they stand, then to the button below it.
TEST(VirtualList, TabGoesDownTheRowsAfterTheirWidgetsAreReused) {
    QStringListModel model(rows(40));
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* list = new VirtualList(&page);
    column->addWidget(list);
    auto* below = new QPushButton(QStringLiteral("below"), &page);
    below->setFocusPolicy(Qt::StrongFocus);
    column->addWidget(below);
    page.resize(300, 240);
    list->setOverscan(0);
    list->setRowHeight(20);
    list->setWidgetRows(
        [](QWidget* parent) {
            auto* row = new QLabel(parent);
            row->setFocusPolicy(Qt::StrongFocus);
            return row;
        },
        [&model](QWidget* widget, int row) {
            static_cast<QLabel*>(widget)->setText(model.index(row).data().toString());
        });
    list->setModel(&model);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    // The stops from the list on: the rows' numbers, then -1 for the button.
    auto walk = [&page, list, below] {
        QList<int> seen;
        bool reached = false;
        for (QWidget* stop : tabStops(&page)) {
            reached = reached || stop == list;
            if (!reached || stop == list)
                continue;
            if (auto* label = qobject_cast<QLabel*>(stop))
                seen << label->text().mid(4).toInt();
            else if (stop == below)
                seen << -1;
        }
        return seen;
    };
    auto inOrder = [](const QList<int>& seen) {
        if (seen.size() < 4 || seen.last() != -1)
            return false;
        for (qsizetype i = 1; i + 1 < seen.size(); ++i)
            if (seen[i - 1] >= seen[i])
                return false;
        return true;
    };
    auto text = [](const QList<int>& seen) {
        QStringList parts;
        for (int n : seen)
            parts << QString::number(n);
        return parts.join(", ").toStdString();
    };
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"shown first", [] {}},
        {"a reload", [&model] { model.setStringList(rows(40)); }},
        {"a scroll down", [list] { list->verticalScrollBar()->setValue(240); }},
        {"a scroll back", [list] { list->verticalScrollBar()->setValue(20); }},
    };
    for (const auto& c : cases) {
        c.change();
        const QList<int> seen = walk();
        EXPECT_TRUE(inOrder(seen)) << c.what << ": " << text(seen);
        EXPECT_TRUE(tabOrderFaults(&page).isEmpty()) << c.what;
    }
}

// A row bound again that makes its control anew (its item filled in where it lies, a new theme)
// keeps its place in Tab: made last of all, the new control would come after the rows below it.
TEST(VirtualList, ARowBoundAgainKeepsItsNewControlInItsPlaceInTab) {
    QStringListModel model(rows(10));
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* list = new VirtualList(&page);
    column->addWidget(list);
    page.resize(300, 240);
    list->setRowHeight(20);
    // Each row's button is made again only when its version moved since the row was last bound.
    std::vector<int> version(10, 0);
    list->setWidgetRows([](QWidget* parent) { return new QWidget(parent); },
                        [&version](QWidget* widget, int row) {
                            auto* button = widget->findChild<QPushButton*>();
                            const QString text = QStringLiteral("row %1 v%2").arg(row).arg(version[row]);
                            if (button && button->text() == text)
                                return;
                            delete button;
                            button = new QPushButton(text, widget);
                            button->setFocusPolicy(Qt::StrongFocus);
                            button->setGeometry(0, 0, 200, 20);
                            button->show();
                        });
    list->setModel(&model);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_TRUE(tabOrderFaults(&page).isEmpty());

    version[0] = 1;
    list->rebindBuiltRows();
    EXPECT_EQ(tabOrderFaults(&page), QStringList());
    QStringList order;
    for (QWidget* stop : tabStops(&page))
        if (auto* button = qobject_cast<QPushButton*>(stop))
            order << button->text();
    ASSERT_FALSE(order.isEmpty());
    EXPECT_EQ(order.first(), QStringLiteral("row 0 v1")) << order.join(", ").toStdString();
}

// Tab reaches the rows built just past the view: the one that takes the focus scrolls into it.
TEST(VirtualList, ARowTakingTheFocusPastTheViewScrollsIntoIt) {
    QStringListModel model(rows(40));
    VirtualList list;
    list.resize(300, 200);
    list.setOverscan(60);
    list.setRowHeight(20);
    list.setWidgetRows(
        [](QWidget* parent) {
            auto* row = new QLabel(parent);
            row->setFocusPolicy(Qt::StrongFocus);
            return row;
        },
        [&model](QWidget* widget, int row) {
            static_cast<QLabel*>(widget)->setText(model.index(row).data().toString());
        });
    list.setModel(&model);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.activateWindow();
    QWidget* past = list.widgetForRow(11);
    ASSERT_TRUE(past);
    ASSERT_GE(past->geometry().top(), list.viewport()->height());
    past->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(list.widgetForRow(11) && list.widgetForRow(11)->hasFocus());
    const QRect shown = list.widgetForRow(11)->geometry();
    EXPECT_GE(shown.top(), 0);
    EXPECT_LE(shown.bottom(), list.viewport()->height() - 1);
}

// The end row: the list's last row while more can come, asking for more when it comes into view.
class VirtualListEnd : public ::testing::Test {
protected:
    void SetUp() override {
        rows.model = &model;
        list.resize(300, 200);
        list.setModel(&model);
        list.setRowHeight(40);
        list.setWidgetRows(rows.create(), rows.bind());
        end = new QLabel(QStringLiteral("Загрузка"));
        list.setEndRow(end, 50);
        QObject::connect(&list, &VirtualList::endReached, [this] { ++asks; });
    }
    // Lets a posted ask arrive; a test that expects none gives it the same turns.
    void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    QStringListModel model;
    Rows rows;
    VirtualList list;
    QLabel* end = nullptr;
    int asks = 0;
};

TEST_F(VirtualListEnd, TheEndIsTheLastRowAndAsksOnlyWhenItComesIntoView) {
    model.setStringList(::rows(20)); // 800 of rows in a 200 view
    list.setEndRowShown(true);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    settle();
    EXPECT_EQ(asks, 0) << "the end is far below the view";
    // Scrolled to the bottom: the end is the last row, right under the last model row.
    QScrollBar* bar = list.verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_TRUE(QTest::qWaitFor([&] { return asks == 1; }, 5000));
    EXPECT_EQ(list.endRowRect().top(), list.rowRect(19).bottom() + 1);
    EXPECT_EQ(list.endRowRect().bottom(), list.viewport()->height() - 1);
    EXPECT_EQ(end->geometry(), list.endRowRect());
    EXPECT_TRUE(end->isVisible());
    // Scrolling about at the end asks no more until rows arrive.
    bar->setValue(bar->maximum() - 30);
    bar->setValue(bar->maximum());
    settle();
    EXPECT_EQ(asks, 1);
    // A page that arrives moves the end down; the view stays where it was and asks again only
    // once the end is in view again.
    QStringList more = model.stringList();
    more << ::rows(10);
    model.setStringList(more);
    settle();
    const int asksAfterPage = asks;
    bar->setValue(bar->maximum());
    ASSERT_TRUE(QTest::qWaitFor([&] { return asks == asksAfterPage + 1; }, 5000));
    // Nothing more to come: the end goes and the rows end the list.
    list.setEndRowShown(false);
    EXPECT_FALSE(end->isVisible());
    EXPECT_TRUE(list.endRowRect().isEmpty());
    EXPECT_EQ(bar->maximum(), 30 * 40 - 200);
}

TEST_F(VirtualListEnd, AShortListAsksOncePerPageAndAHiddenOneNotAtAll) {
    model.setStringList(::rows(2)); // the end is in view from the start
    list.setEndRowShown(true);
    settle();
    EXPECT_EQ(asks, 0) << "a list not shown asks for nothing";
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    ASSERT_TRUE(QTest::qWaitFor([&] { return asks == 1; }, 5000));
    // A load that brought nothing leaves the end in view: no second ask of its own.
    list.resize(300, 220);
    settle();
    EXPECT_EQ(asks, 1);
    // One page that arrives: one more ask, as the end is still in view.
    model.insertRows(2, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return asks == 2; }, 5000));
    settle();
    EXPECT_EQ(asks, 2);
}

// The keys that reach the last row show the end too: a list walked by keyboard pages on.
TEST_F(VirtualListEnd, EndAndDownOnTheLastRowBringTheEndIntoView) {
    model.setStringList(::rows(20));
    list.setKeyboardRows(true);
    list.setEndRowShown(true);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.setFocus();
    settle();
    EXPECT_EQ(asks, 0);
    QTest::keyClick(&list, Qt::Key_End);
    EXPECT_EQ(list.currentRow(), 19);
    ASSERT_TRUE(QTest::qWaitFor([&] { return asks == 1; }, 5000));
    EXPECT_TRUE(list.isEndRowInView());
    // Back up a row, the end out of view again once rows came: Down on the last row shows it.
    QStringList more = model.stringList();
    more << ::rows(10);
    model.setStringList(more);
    list.setCurrentRow(28);
    settle();
    const int before = asks;
    EXPECT_FALSE(list.isEndRowInView());
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.currentRow(), 29);
    ASSERT_TRUE(QTest::qWaitFor([&] { return asks == before + 1; }, 5000));
}
