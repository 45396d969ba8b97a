/*
 * Shows the employee's current first step and builds the page anew whenever the current index in
 * the state changes. A tap on the button moves the state on, the binding made in the constructor
 * hears of it, and rebuild() replaces the whole body with its bar, scrolled blocks and button. The
 * blocks come from content(), which needs no page instance. On the last step the tap leads to the
 * congratulation instead, and from there to closing. The kit and the employee state are
 * dereferenced unchecked, so the context must carry both.
 */
#include "employee_step_detail_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/animated_fade.h"
#include "zanth_common/ui/kit/bottom_action_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_pointed_list_item.h"
#include "zanth_common/ui/kit/zanth_portal_links.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/information_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_information/stores/employee_state.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::information {

namespace {

// The step's due time on a rounded box of the page's ground.
class InfoTimeBox : public QWidget {
public:
    // The margins keep the text clear of the edges, since paintEvent() fills the widget's whole
    // rectangle. The style is given as a function of the theme, so it is worked out from whichever
    // theme themedText() passes in.
    InfoTimeBox(KitContext& kit, const QString& text, QWidget* parent) : QWidget(parent), m_kit(kit) {
        setObjectName(QStringLiteral("EmployeeStepDetailPage__infoTime"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(20, 16, 20, 16);
        auto* label = themedText(kit, text, [](const ZanthTheme& t) {
            TextStyle style = t.text(TextRole::titleMedium).withLineHeight(4.0 / 3.0).withWeight(400);
            style.colour = qcolor(t.pick(kInformationStyle.strong));
            return style;
        }, this);
        label->setAccessibleName(text);
        layout->addWidget(label);
    }

protected:
    // The colour is read from the kit at each paint, so no stored copy can go stale when the theme
    // changes. The corners outside the 12 radius are left unpainted.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 12, 12);
        p.fillPath(path, qcolor(m_kit.theme().colors().scaffoldBackground));
    }

private:
    // Held by reference, so the kit must outlive the box.
    KitContext& m_kit;
};

// Matches the link name exactly, case included. An unlisted name gives nullptr, and content() then
// leaves the block out. "salaryCard" is dealt with in content() before this is called, as it needs
// the callback.
QWidget* portalLink(KitContext& kit, const StepBlock& block) {
    const QString& name = block.link;
    if (name == QLatin1String("ssprf"))
        return new ZanthSSPRFLink(kit);
    if (name == QLatin1String("coronaSafe"))
        return new ZanthCORONASafeLink(kit);
    if (name == QLatin1String("workPlan"))
        return new ZanthWorkPlanLink(kit, block.text);
    if (name == QLatin1String("learningMap"))
        return new ZanthLearningMapLink(kit, block.text);
    if (name == QLatin1String("corpPortal"))
        return new ZanthCorpPortalLink(kit);
    if (name == QLatin1String("learningPortal"))
        return new ZanthLearningPortalLink(kit);
    if (name == QLatin1String("newHomies"))
        return new ZanthNewHomiesLink(kit, block.text);
    if (name == QLatin1String("phoneBook"))
        return new ZanthPhoneBookLink(kit);
    if (name == QLatin1String("corpUniversity"))
        return new ZanthCorpUniversityLink(kit);
    if (name == QLatin1String("techSupport"))
        return new ZanthTechSupportLink(kit);
    if (name == QLatin1String("brandBook"))
        return new ZanthBrandBookLink(kit);
    return nullptr;
}

} // namespace

// Returns the widgets in block order and without a parent, so the caller must place them in a
// layout or delete them.
QList<QWidget*> EmployeeStepDetailPage::content(KitContext& kit, int index, const std::function<void()>& openSalaryCard) {
    QList<QWidget*> widgets;
    const QColor strong = qcolor(kit.theme().pick(kInformationStyle.strong));
    for (const StepBlock& block : EmployeeSteps::content(index)) {
        switch (block.kind) {
        case StepBlock::Kind::heading: {
            auto* box = new QWidget;
            box->setObjectName(QStringLiteral("EmployeeStepDetailPage__title"));
            auto* layout = new QVBoxLayout(box);
            layout->setContentsMargins(24, 12, 24, 12);
            TextStyle style = kit.theme().text(TextRole::headlineSmall).withLineHeight(1.5);
            style.sizePx = 16;
            style.colour = strong;
            auto* text = new TextView(block.text, style, box);
            text->setAccessibleName(block.text);
            layout->addWidget(text);
            widgets << box;
            break;
        }
        case StepBlock::Kind::bullet: {
            ZanthPointedListItem::Settings s;
            s.text = block.text;
            s.textColour = strong;
            auto* item = new ZanthPointedListItem(kit, s);
            item->setAccessibleName(block.text);
            widgets << item;
            break;
        }
        // An unknown link adds nothing, so the list can be shorter than the blocks: three blocks,
        // one with an unlisted link, give two widgets.
        case StepBlock::Kind::link:
            if (block.link == QLatin1String("salaryCard")) {
                auto* item = new ZanthPointedLinkListItem(kit, block.text, openSalaryCard);
                item->setAccessibleName(block.text);
                widgets << item;
            } else if (QWidget* link = portalLink(kit, block)) {
                widgets << link;
            }
            break;
        }
    }
    return widgets;
}

EmployeeStepDetailPage::EmployeeStepDetailPage(InformationPagesContext context, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)) {
    setObjectName(QStringLiteral("EmployeeStepDetailPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Made anew once the tap that moved the step has returned, never inside it.
    bind(this, m_c.employee->bindableCurrentIndex(), [this](int) {
        // Without a body there is no button whose tap could be running, so the page is built at
        // once. Later changes can come from goToNextStep() inside the button's own onTap, and
        // rebuild() destroys that button; the zero timer waits for the event loop. With the page
        // as its context, the timer is dropped if the page is destroyed first.
        if (!m_body)
            return rebuild();
        QTimer::singleShot(0, this, [this] { rebuild(); });
    });
}

void EmployeeStepDetailPage::rebuild() {
    // Asked before the body is deleted, because the old button goes with it. With no button yet,
    // or nothing focused, the answer is false.
    const bool buttonHadFocus = m_button && m_button->isAncestorOf(QApplication::focusWidget());
    KitContext& kit = *m_c.kit;
    EmployeeState& state = *m_c.employee;
    const EmployeeStep step = state.currentStep();
    // On the first build this deletes null, which does nothing. Afterwards m_button is stale until
    // the new button is assigned below, so nothing in between may read it.
    delete m_body;
    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = step.title;
    column->addWidget(new ZanthAppBar(kit, bar, m_body));

    auto* scroll = new QScrollArea(m_body);
    scroll->setObjectName(QStringLiteral("EmployeeStepDetailPage__scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto* hint = new QVBoxLayout;
    hint->setContentsMargins(24, 20, 24, 0);
    hint->addWidget(new InfoTimeBox(kit, step.infoTime, list));
    rows->addLayout(hint);
    // The rows layout already belongs to the list widget, so adding a block also gives it its
    // parent.
    for (QWidget* block : content(kit, step.index, m_c.openSalaryCard))
        rows->addWidget(block);
    // The fixed space stays below the last block even when the list scrolls; the stretch takes up
    // the spare height of a short step so that its blocks keep to the top.
    rows->addSpacing(96);
    rows->addStretch();
    auto* fade = new AnimatedFade(kit, list, 500);
    scroll->setWidget(fade);
    // QScrollArea::setWidget() switches the background fill on for its widget, so switching it off
    // has to come after that call.
    fade->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    ZanthActionButton::Settings button;
    button.text = state.isLastStep() ? QStringLiteral("Завершить") : QStringLiteral("Следующий шаг");
    // Looks the state up at tap time. Before the last step it only moves the index, and the
    // binding does the rest. On the last step closing is left to the callback given to
    // congratulate; if congratulate is not set, the tap does nothing.
    button.onTap = [this] {
        EmployeeState& s = *m_c.employee;
        if (!s.isLastStep())
            return s.goToNextStep();
        if (m_c.congratulate)
            m_c.congratulate([this] {
                if (m_c.close)
                    m_c.close(this);
            });
    };
    m_button = new ZanthActionButton(kit, button);
    m_button->setObjectName(QStringLiteral("EmployeeStepDetailPage__button"));
    BottomActionWrapper::Settings wrap;
    wrap.child = m_button;
    wrap.positioned = false;
    wrap.topPadding = 24;
    column->addWidget(new BottomActionWrapper(kit, wrap, m_body));
    static_cast<QVBoxLayout*>(layout())->addWidget(m_body);
    // A child added to a parent that is already visible starts hidden, so it is shown here, before
    // the focus is handed to the new button.
    m_body->show();
    if (buttonHadFocus && m_button->surface())
        m_button->surface()->setFocus(Qt::TabFocusReason);
}

} // namespace zanth::information
