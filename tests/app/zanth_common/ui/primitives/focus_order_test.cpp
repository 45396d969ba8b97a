// Tab against the reading order is found, and a widget made anew in its place takes its place on
// Tab again, and the keyboard with it.

#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/primitives/focus_ring.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

// A form: two fields side by side, a field under them, a slot for a button, a box under it.
struct Form {
    Form() {
        auto* column = new QVBoxLayout(&page);
        auto* row = new QHBoxLayout;
        left = new QLineEdit(&page);
        right = new QLineEdit(&page);
        row->addWidget(left);
        row->addWidget(right);
        column->addLayout(row);
        below = new QLineEdit(&page);
        column->addWidget(below);
        slot = new QWidget(&page);
        new QVBoxLayout(slot);
        column->addWidget(slot);
        last = new QPushButton(QStringLiteral("Последний"), &page);
        column->addWidget(last);
        page.resize(400, 300);
        page.show();
        QApplication::processEvents();
    }

    QPushButton* makeButton() {
        delete button;
        button = new QPushButton(QStringLiteral("Войти"), slot);
        slot->layout()->addWidget(button);
        button->show();
        QApplication::processEvents();
        return button;
    }

    QWidget page;
    QLineEdit* left = nullptr;
    QLineEdit* right = nullptr;
    QLineEdit* below = nullptr;
    QWidget* slot = nullptr;
    QPushButton* button = nullptr;
    QPushButton* last = nullptr;
};

} // namespace

TEST(FocusOrder, ARebuiltButtonComesLastUntilItKeepsItsPlace) {
    Form form;
    form.makeButton();
    form.makeButton(); // the second one is made after everything else
    EXPECT_EQ(tabStops(&form.page), (QList<QWidget*>{form.left, form.right, form.below, form.last, form.button}));
    const QStringList faults = tabOrderFaults(&form.page);
    ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
    EXPECT_TRUE(faults[0].contains("QPushButton")) << faults[0].toStdString();

    keepTabOrderOfTree(form.makeButton());
    EXPECT_EQ(tabStops(&form.page), (QList<QWidget*>{form.left, form.right, form.below, form.button, form.last}));
    EXPECT_EQ(tabOrderFaults(&form.page), QStringList());
}

TEST(FocusOrder, ARebuiltButtonFollowsTheLastStopOfTheControlBeforeItNotItsLastMadePart) {
    // A search field above the slot: its icon is made after its editor, and chained before it.
    Form form;
    auto* search = new QWidget(&form.page);
    auto* line = new QHBoxLayout(search);
    auto* editor = new QLineEdit(search);
    auto* icon = new QPushButton(QStringLiteral("Найти"), search);
    line->addWidget(icon);
    line->addWidget(editor);
    QWidget::setTabOrder(icon, editor);
    static_cast<QVBoxLayout*>(form.page.layout())->insertWidget(2, search);
    // Stacked under the slot, it comes before the slot in the window's tree as well.
    search->stackUnder(form.slot);
    search->show();
    QWidget::setTabOrder(form.below, icon);
    QWidget::setTabOrder(editor, form.last);
    QApplication::processEvents();
    ASSERT_EQ(tabOrderFaults(&form.page), QStringList());

    keepTabOrderOfTree(form.makeButton());
    EXPECT_EQ(tabStops(&form.page),
              (QList<QWidget*>{form.left, form.right, form.below, icon, editor, form.button, form.last}));
    EXPECT_EQ(tabOrderFaults(&form.page), QStringList());
}

TEST(FocusOrder, LeftwardsOnOneLineIsAFaultAndHiddenOrDisabledStopsDoNotCount) {
    Form form;
    QWidget::setTabOrder(form.right, form.left); // right, then left on the same line
    EXPECT_FALSE(tabOrderFaults(&form.page).isEmpty());
    form.left->hide();
    EXPECT_EQ(tabOrderFaults(&form.page), QStringList());
    EXPECT_FALSE(tabStops(&form.page).contains(form.left));
    form.left->show();
    form.left->setEnabled(false);
    EXPECT_EQ(tabOrderFaults(&form.page), QStringList());
}

TEST(FocusOrder, AColumnBesideAnotherMayStartAgainAtTheTop) {
    // A menu on the left and the content on the right: from the menu's last item Tab goes up to
    // the content's first, which is the reading order of two columns.
    QWidget page;
    auto* row = new QHBoxLayout(&page);
    auto* menu = new QVBoxLayout;
    auto* content = new QVBoxLayout;
    row->addLayout(menu);
    row->addLayout(content);
    QList<QWidget*> made;
    for (int i = 0; i < 3; ++i) {
        made << new QPushButton(QStringLiteral("Раздел %1").arg(i), &page);
        menu->addWidget(made.last());
    }
    for (int i = 0; i < 2; ++i) {
        made << new QLineEdit(&page);
        content->addWidget(made.last());
    }
    page.resize(500, 300);
    page.show();
    QApplication::processEvents();
    EXPECT_EQ(tabStops(&page), made);
    EXPECT_EQ(tabOrderFaults(&page), QStringList());
    // Nothing to stop at: no stops and no faults.
    QWidget empty;
    empty.show();
    EXPECT_TRUE(tabStops(&empty).isEmpty());
    EXPECT_TRUE(tabOrderFaults(&empty).isEmpty());
}

TEST(FocusOrder, AControlMadeAnewGivesTheKeyboardBackToTheStopOfTheSameNameWithItsRing) {
    // Two rows of tabs, the second reached by Tab, made anew as a tab is chosen.
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    const auto makeTabs = [&] {
        auto* tabs = new QWidget(&page);
        auto* row = new QHBoxLayout(tabs);
        for (const QString& title : {QStringLiteral("ГО"), QStringLiteral("РФ")}) {
            auto* tab = new QPushButton(title, tabs);
            tab->setObjectName(QStringLiteral("Tab"));
            tab->setAccessibleName(title);
            tab->setFocusPolicy(Qt::TabFocus);
            FocusRing::attach(tab);
            row->addWidget(tab);
        }
        column->addWidget(tabs);
        tabs->show();
        return tabs;
    };
    auto* other = new QLineEdit(&page);
    column->addWidget(other);
    QWidget* tabs = makeTabs();
    page.show();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));

    for (const Qt::FocusReason reason : {Qt::TabFocusReason, Qt::MouseFocusReason}) {
        QWidget* second = tabs->findChildren<QPushButton*>().at(1);
        other->setFocus(Qt::OtherFocusReason);
        second->setFocus(reason);
        ASSERT_TRUE(second->hasFocus());
        const FocusAcrossRebuild keyboard(tabs);
        delete tabs;
        tabs = makeTabs();
        ASSERT_TRUE(keyboard.restore(tabs));
        QWidget* now = QApplication::focusWidget();
        ASSERT_TRUE(now && tabs->isAncestorOf(now));
        EXPECT_EQ(now->accessibleName(), QStringLiteral("РФ"));
        EXPECT_EQ(FocusRing::shows(now), reason == Qt::TabFocusReason);
    }
    // The focus elsewhere stays there.
    other->setFocus(Qt::TabFocusReason);
    const FocusAcrossRebuild elsewhere(tabs);
    delete tabs;
    tabs = makeTabs();
    EXPECT_FALSE(elsewhere.restore(tabs));
    EXPECT_TRUE(other->hasFocus());
    EXPECT_FALSE(elsewhere.restoreTo(tabs->findChildren<QPushButton*>().value(0)));
    EXPECT_TRUE(other->hasFocus());
    // A stop whose name changed with the rebuild is given the focus by hand, with its ring.
    QWidget* first = tabs->findChildren<QPushButton*>().value(0);
    ASSERT_TRUE(first);
    first->setFocus(Qt::TabFocusReason);
    const FocusAcrossRebuild renamed(tabs);
    delete tabs;
    tabs = makeTabs();
    QWidget* chosen = tabs->findChildren<QPushButton*>().value(1);
    ASSERT_TRUE(chosen);
    chosen->setAccessibleName(QStringLiteral("Убрать из избранного"));
    EXPECT_TRUE(renamed.restoreTo(chosen));
    EXPECT_TRUE(chosen->hasFocus());
    EXPECT_TRUE(FocusRing::shows(chosen));
}

TEST(FocusOrder, AFloatingButtonReadsLastWhereverItStandsButNotInTheMiddle) {
    // A button floating over the form's middle, above its last button.
    Form form;
    auto* floating = new QPushButton(QStringLiteral("Создать"), &form.page);
    floating->setGeometry(300, 120, 56, 56);
    floating->show();
    QWidget::setTabOrder(form.last, floating);
    QApplication::processEvents();
    ASSERT_EQ(tabStops(&form.page).last(), floating);
    EXPECT_FALSE(tabOrderFaults(&form.page).isEmpty()); // a plain button there reads out of order
    markReadsLast(floating);
    EXPECT_EQ(tabOrderFaults(&form.page), QStringList());
    // Between the fields it is judged as any other stop.
    QWidget::setTabOrder(form.left, floating);
    EXPECT_FALSE(tabOrderFaults(&form.page).isEmpty());
}
