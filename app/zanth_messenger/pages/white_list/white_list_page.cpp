/*
 * Builds a page from an app bar over a scrolling column: an explanation, a row for adding people,
 * then either one row per contact or a single empty view. The white-list store drives it through
 * two bindings, one that rebuilds the rows and one that shows or hides a veil over the page.
 * Clicks travel the other way, through the context's callbacks, and the page does not touch its
 * rows in response; they change when the store does. The kit and the store are dereferenced
 * without a check, so both must be set and must outlive the page.
 */
#include "white_list_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_messenger/stores/messenger_white_list_state.h"
#include "zanth_messenger/ui/headers/messenger_list_headers.h"
#include "zanth_messenger/ui/users/matrix_profile_list_tile.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zanth::messenger {

namespace {

constexpr char32_t kWhiteListAddGlyph = 0xE80C;

// Lies over the whole page and takes every click while a change runs.
class WhiteListVeil : public QWidget {
public:
    WhiteListVeil(KitContext& kit, QWidget* parent) : QWidget(parent), m_colour(qcolor(kit.theme().colors().spinnerVeil)) {
        setObjectName(QStringLiteral("whiteListVeil"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new ZanthCircularProgressIndicator(kit, {}), 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), m_colour);
    }

private:
    QColor m_colour;
};

} // namespace

WhiteListPage::WhiteListPage(WhiteListPageContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("WhiteListPage"));
    KitContext& kit = *m_context.kit;
    const ZanthTheme& theme = kit.theme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Белый список");
    bar.onBack = m_context.back;
    column->addWidget(new ZanthAppBar(kit, std::move(bar)));

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the viewport's width, so the column needs no width of its own, and
    // fill its height when there are few rows.
    scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 16);
    contentColumn->setSpacing(0);
    auto* explanation = new TextView(
        QStringLiteral("Белый список — это пользователи, которые могут добавлять вас в чаты и группы без вашего "
                       "подтверждения"),
        theme.text(TextRole::bodyMedium).withColour(qcolor(theme.colors().secondaryText)));
    explanation->setObjectName(QStringLiteral("whiteListExplanation"));
    auto* explanationHolder = new QWidget;
    auto* explanationLayout = new QVBoxLayout(explanationHolder);
    explanationLayout->setContentsMargins(24, 16, 24, 8);
    explanationLayout->addWidget(explanation);
    contentColumn->addWidget(explanationHolder);
    m_addRow = makeAccentActionRow(kit, kWhiteListAddGlyph, QStringLiteral("Добавить контакты"), [this] {
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
        if (m_context.addContacts)
            m_context.addContacts();
    });
    m_addRow->setObjectName(QStringLiteral("whiteListAddContacts"));
    // Rows keep their own height; the column's end takes what is left.
    m_addRow->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    contentColumn->addWidget(m_addRow);
    m_list = new QVBoxLayout;
    m_list->setSpacing(0);
    contentColumn->addLayout(m_list);
    contentColumn->addStretch();
    scroll->setWidget(content);
    // Has to come after setWidget(), which turns the background filling of the widget it receives
    // on.
    content->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    // The veil is a child of the page but not in its layout, so its geometry is set by hand, on
    // each resize and when it is shown. It is created before the bindings below because their
    // callback uses it.
    m_veil = new WhiteListVeil(kit, this);
    m_veil->hide();

    MessengerWhiteListState& whiteList = *m_context.whiteList;
    // Both values lead to the same rebuild, which starts from nothing each time, so a second run
    // for one change ends with the same rows.
    bindAll(this, {whiteList.bindableContacts(), whiteList.bindableIsContactListEmpty()}, [this] { rebuild(); });
    bindAll(this, {whiteList.bindableDisplayCircularLoading()}, [this] {
        const bool busy = m_context.whiteList->displayCircularLoading();
        m_veil->setVisible(busy);
        if (busy) {
            m_veil->setGeometry(rect());
            // On top of its siblings the veil gets the mouse events first; those it ignores go on
            // to its parent, the page, and not to the rows beneath.
            m_veil->raise();
        }
    });
}

void WhiteListPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_veil->setGeometry(rect());
}

// Deleting a widget also takes it out of its layout, so m_list needs no clearing of its own. The
// list and the pointer are reset at once because contactRows() and emptyView() hand them out.
void WhiteListPage::rebuild() {
    qDeleteAll(m_rows);
    m_rows.clear();
    delete m_empty;
    m_empty = nullptr;
    MessengerWhiteListState& whiteList = *m_context.whiteList;
    KitContext& kit = *m_context.kit;
    // The store's flag decides here, not the length of contacts(): with the flag false and no
    // contacts, neither rows nor the empty view appear.
    if (whiteList.isContactListEmpty()) {
        ZanthEmptyResult::Settings empty;
        empty.description = QStringLiteral("Белый список пуст");
        m_empty = new ZanthEmptyResult(kit, empty);
        m_empty->setObjectName(QStringLiteral("whiteListEmpty"));
        m_list->addWidget(m_empty);
        return;
    }
    for (const MatrixProfile& profile : whiteList.contacts()) {
        ProfileCheckboxLabels labels;
        labels.checkbox = QStringLiteral("@idCheckBoxContact");
        // Everyone shown is on the list, hence the fixed true. The callback ignores the new value
        // of the box and asks for removal either way; it holds its own copy of the profile, as the
        // loop's reference ends with the pass.
        QWidget* row = makeMatrixProfileWithCheckboxListTile(kit, profile, true,
                                                             [this, profile](bool) {
                                                                 if (m_context.removeContact)
                                                                     m_context.removeContact(profile);
                                                             },
                                                             labels);
        row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        m_list->addWidget(row);
        m_rows << row;
    }
}

} // namespace zanth::messenger
