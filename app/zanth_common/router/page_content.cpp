/*
 * Carries the screen of a popup or dialog as a hidden child until it is taken out to be shown
 * elsewhere. The child is hidden on construction, and takeChild hands it over without a parent, so
 * the taker then owns it. For a dialog, dialogBox wraps the screen in a box with clipped corners
 * and shows it again.
 */
#include "page_content.h"

#include <QPainterPath>
#include <QRegion>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace zanth {

namespace {

// Holds the dialog's screen inside rounded corners.
class RoundedDialogBox final : public QWidget {
public:
    RoundedDialogBox(QWidget* child, int radius) : m_radius(radius) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(child);
    }

protected:
    // The mask is built from the current size, so it has to be made anew at each resize; an old
    // one would cut off a box that has grown.
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }

private:
    int m_radius;
};

} // namespace

PageContentElement::PageContentElement(Kind kind, ZanthRouteSettings settings, QWidget* child,
                                       QWidget* parent)
    : QWidget(parent), m_kind(kind), m_settings(std::move(settings)), m_child(child) {
    setObjectName(m_settings.name);
    // The page is transparent and the popup covers it: nothing stands here.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    if (child) {
        child->setParent(this);
        // An explicit hide keeps the child from appearing together with this element; dialogBox
        // undoes it with show.
        child->hide();
    }
}

// The member is cleared first, so a second call returns null. It is null as well when the child
// was destroyed in the meantime, since m_child is a QPointer.
QWidget* PageContentElement::takeChild() {
    QWidget* child = m_child;
    m_child = nullptr;
    if (child)
        child->setParent(nullptr);
    return child;
}

ZanthPopupPageContent::ZanthPopupPageContent(ZanthRouteSettings settings, QWidget* child, bool showSwiper,
                                             double heightFactor, QWidget* parent)
    : PageContentElement(Kind::popup, std::move(settings), child, parent), m_showSwiper(showSwiper),
      m_heightFactor(heightFactor) {}

ZanthShowDialogContent::ZanthShowDialogContent(QWidget* child, ZanthRouteSettings settings, QWidget* parent)
    : PageContentElement(Kind::dialog, std::move(settings), child, parent) {}

QWidget* ZanthShowDialogContent::dialogBox(QWidget* child, const QString& name) {
    // The box has no parent yet, so the caller must place or delete it; its layout makes the child
    // part of it.
    auto* box = new RoundedDialogBox(child, kRadius);
    box->setObjectName(name);
    box->setMaximumSize(kMaxWidth, kMaxHeight);
    child->show();
    return box;
}

} // namespace zanth
