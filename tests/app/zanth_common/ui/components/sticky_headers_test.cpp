// Section headers that stay on top of a VirtualList: which header is pinned for a scroll, how the
// next one pushes it away, and the header rows read again when the model changes.

#include "zanth_common/ui/components/sticky_headers.h"
#include "zanth_common/ui/primitives/virtual_list.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScrollBar>
#include <QStandardItemModel>

#include <gtest/gtest.h>

using namespace zanth;

namespace {

constexpr int kRow = 40;

// 100 rows, 40 high; every tenth ("Раздел N") heads a section.
class VirtualSticky : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 100; ++i)
            model.appendRow(new QStandardItem(i % 10 == 0 ? QStringLiteral("Раздел %1").arg(i / 10)
                                                          : QStringLiteral("строка %1").arg(i)));
        list.setModel(&model);
        list.setRowHeight(kRow);
        list.setPaintedRows([](QPainter&, const QRect&, int) {});
        list.resize(360, 300);
        list.show();
        QCoreApplication::processEvents();
        sticky = new VirtualListStickyHeaders(
            &list, [this](int row) { return model.item(row)->text().startsWith(QStringLiteral("Раздел")); },
            [this](int row, QWidget* parent) {
                ++made;
                return new QLabel(model.item(row)->text(), parent);
            });
    }
    void scrollTo(int y) {
        list.verticalScrollBar()->setValue(y);
        QCoreApplication::processEvents();
    }
    QString pinnedText() const {
        auto* label = qobject_cast<QLabel*>(sticky->pinned());
        return label ? label->text() : QString();
    }

    QStandardItemModel model;
    VirtualList list;
    VirtualListStickyHeaders* sticky = nullptr;
    int made = 0;
};

TEST_F(VirtualSticky, TheSectionUnderTheTopIsPinnedUntilTheNextHeaderPushesItAway) {
    EXPECT_EQ(sticky->headerRows().size(), 10u);
    EXPECT_EQ(sticky->pinned(), nullptr) << "at the top the header shows in its own place";

    const struct {
        int scroll;
        int row;   // -1: nothing pinned
        int top;   // the pinned copy's top in the viewport
    } cases[] = {
        {1, 0, 0},
        {200, 0, 0},
        {380, 0, -20},   // "Раздел 1" is 20 below the top: the copy is pushed up by half
        {401, 10, 0},    // its own row began to scroll away: it is the one pinned now
        {2000, 40, -40}, // "Раздел 5" stands right at the top: the copy of "Раздел 4" is pushed out
        {2001, 50, 0},
        {3650, 90, 0}, // the last section has no header after it
        {0, -1, 0},
    };
    for (const auto& c : cases) {
        scrollTo(c.scroll);
        EXPECT_EQ(sticky->pinnedRow(), c.row) << "scrolled to " << c.scroll;
        if (c.row >= 0) {
            ASSERT_TRUE(sticky->pinned());
            EXPECT_EQ(pinnedText(), model.item(c.row)->text());
            EXPECT_EQ(sticky->pinned()->geometry(), QRect(0, c.top, list.viewport()->width(), kRow))
                << "scrolled to " << c.scroll;
            EXPECT_TRUE(sticky->pinned()->isVisible());
        }
    }

    // Scrolling within one section keeps the one copy.
    scrollTo(450);
    const int before = made;
    scrollTo(500);
    scrollTo(600);
    EXPECT_EQ(made, before);
}

TEST_F(VirtualSticky, AChangedModelGivesNewHeaderRows) {
    scrollTo(450);
    ASSERT_EQ(sticky->pinnedRow(), 10);
    // The first section goes: what was row 10 is row 0, back at the top of the content.
    model.removeRows(0, 10);
    QCoreApplication::processEvents();
    EXPECT_EQ(sticky->headerRows().size(), 9u);
    EXPECT_EQ(sticky->headerRows().front(), 0);
    ASSERT_GE(sticky->pinnedRow(), 0);
    EXPECT_EQ(pinnedText(), model.item(sticky->pinnedRow())->text());

    // A row that becomes a header is read as one.
    model.item(5)->setText(QStringLiteral("Раздел новый"));
    QCoreApplication::processEvents();
    EXPECT_EQ(sticky->headerRows().size(), 10u);

    model.clear();
    QCoreApplication::processEvents();
    EXPECT_TRUE(sticky->headerRows().empty());
    EXPECT_EQ(sticky->pinned(), nullptr);
}

} // namespace
