/*
 * Builds the titled text sections of the room details header and makes the web and mail addresses
 * in them open by click or key. The text is split into plain and link runs once, when its widget
 * is made, and one layout of those runs then serves measuring, painting and hit testing. Since the
 * layout is shared, each of those steps lays it out for its own width before reading it. A click
 * opens the address under the pointer, while the keyboard works from the list of distinct
 * addresses.
 */
#include "room_details_header_section.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_kit_hooks.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/ui/messages/message_text_runs.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>

namespace zanth::messenger {

namespace {

// The web and mail addresses of a text as links, the rest as it was written.
QList<TextRun> detailsTextRuns(const QString& text) {
    // The first group takes a web address, the other a mail address. A web address can't end in
    // the punctuation of its last character class, so the full stop or bracket that closes a
    // sentence stays plain text.
    static const QRegularExpression address(
        QStringLiteral(R"((https?://[^\s]+[^\s.,;:!?)\]»"'])|([A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}))"),
        QRegularExpression::CaseInsensitiveOption);
    QList<TextRun> runs;
    // Marks the end of what already became runs. In a text of 20 characters with an address at 5
    // to 15, the loop adds plain 0 to 5 and link 5 to 15, and the tail adds plain 15 to 20.
    qsizetype at = 0;
    for (auto it = address.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() > at)
            runs.append({TextRun::Kind::plain, text.mid(at, m.capturedStart() - at), {}});
        // An empty first group means the mail alternative matched; the target then gets its scheme
        // while the visible text stays as typed.
        const bool mail = m.capturedLength(1) == 0;
        runs.append({TextRun::Kind::link, m.captured(), mail ? QStringLiteral("mailto:") + m.captured() : m.captured()});
        at = m.capturedEnd();
    }
    if (at < text.size())
        runs.append({TextRun::Kind::plain, text.mid(at), {}});
    return runs;
}

// A section's text, its addresses tappable. Never read as markup.
class DetailsSectionText : public QWidget {
public:
    DetailsSectionText(KitContext& kit, ZanthModals* modals, const QString& text)
        : m_kit(kit), m_modals(modals), m_layout(detailsTextRuns(text), style(kit)) {
        setObjectName(QStringLiteral("RoomDetailsHeader__sectionText"));
        setAccessibleName(text);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        setMouseTracking(true);
        // With addresses in it, the keyboard reaches the text: Enter opens its address, or offers
        // its addresses when there are several.
        if (!links().isEmpty()) {
            setFocusPolicy(Qt::TabFocus);
            FocusRing::attach(this);
        }
    }

    // Targets in reading order without repeats, so an address written twice counts as one and
    // Enter opens it without asking.
    QStringList links() const {
        QStringList found;
        for (const TextRun& run : m_layout.runs())
            if (run.kind == TextRun::Kind::link && !found.contains(run.target))
                found << run.target;
        return found;
    }

    const MessageTextLayout& textLayout() const { return m_layout; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        // Qt may ask about widths the widget never gets, and each question rearranges the shared
        // layout, which is why paintEvent and linkAt lay it out again. The clamp keeps a zero
        // width away from it.
        m_layout.layout(std::max(1, width));
        return int(std::ceil(m_layout.size().height()));
    }
    QSize sizeHint() const override { return {360, heightForWidth(360)}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_layout.layout(std::max(1, width()));
        m_layout.draw(painter, QPointF(0, 0));
        FocusRing::paint(painter, this);
    }
    void keyPressEvent(QKeyEvent* event) override {
        const QStringList addresses = links();
        const bool open = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
        if (!open || addresses.isEmpty()) {
            QWidget::keyPressEvent(event);
            return;
        }
        // Without modals there is nowhere to offer a choice, so the first address is opened even
        // when there are several.
        if (addresses.size() == 1 || !m_modals) {
            kit_hooks::launchUrl(m_kit, addresses.first());
            return;
        }
        QList<ActionData> actions;
        for (const QString& address : addresses) {
            KitContext* kit = &m_kit;
            // The label drops the 7 characters of the mail scheme; the launched address keeps
            // them.
            actions.append({[kit, address] { kit_hooks::launchUrl(*kit, address); },
                            address.startsWith(QLatin1String("mailto:")) ? address.mid(7) : address, std::nullopt,
                            std::nullopt, std::nullopt});
        }
        spawn(this, m_modals->showActionsPopup(actions), "RoomDetailsPage: addresses");
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        setCursor(linkAt(event->position()).isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Releases of other buttons count as hitting no link and go on to the base class.
        const QString link = event->button() == Qt::LeftButton ? linkAt(event->position()) : QString();
        if (link.isEmpty()) {
            QWidget::mouseReleaseEvent(event);
            return;
        }
        kit_hooks::launchUrl(m_kit, link);
    }

private:
    static TextRunsStyle style(KitContext& kit) {
        TextRunsStyle s;
        s.dark = kit.theme().isDark();
        s.colour = qcolor(kit.theme().colors().bodyText);
        return s;
    }
    QString linkAt(const QPointF& point) const {
        m_layout.layout(std::max(1, width()));
        const int index = m_layout.runAt(point);
        if (index < 0 || m_layout.runs().at(index).kind != TextRun::Kind::link)
            return {};
        return m_layout.runs().at(index).target;
    }

    KitContext& m_kit;
    QPointer<ZanthModals> m_modals;
    mutable MessageTextLayout m_layout;
};

} // namespace

TextView* detailsSectionTitle(KitContext& kit, const QString& title) {
    auto* view = new TextView(title.toUpper(), kit.theme().text(TextRole::labelSmall).withColour(
                                                   qcolor(kit.theme().colors().hintText)));
    view->setObjectName(QStringLiteral("RoomDetailsHeader__sectionTitle"));
    view->setAccessibleName(title);
    // Keeps the title as it was before the capitals. RoomDetailsPage::sectionTitles finds the view
    // by its object name and reads this property, so both names must match there.
    view->setProperty("sectionTitle", title);
    return view;
}

QWidget* detailsSection(KitContext& kit, ZanthModals* modals, const QString& title, const QString& text) {
    // Returned without a parent: the caller has to put it into a layout or a parent widget, which
    // then owns it.
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("RoomDetailsHeader__section"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(detailsSectionTitle(kit, title));
    column->addWidget(new DetailsSectionText(kit, modals, text));
    return section;
}

} // namespace zanth::messenger
