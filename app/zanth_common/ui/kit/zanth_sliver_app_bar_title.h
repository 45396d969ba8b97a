#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace zanth {

class CollapsingHeader;

// A title shown only while the collapsing header around it is fully collapsed (always, outside
// any such header). It follows the nearest enclosing scroll area's vertical position, and finds
// the scroll area and the header again when it moves to another parent.
class ZanthSliverAppBarTitle : public QWidget {
    Q_OBJECT
public:
    // Takes the text element.
    ZanthSliverAppBarTitle(QWidget* child, bool centered = false, QWidget* parent = nullptr);
    ~ZanthSliverAppBarTitle() override;

    bool isTitleVisible() const { return m_visible; }
    QWidget* child() const { return m_child; }
    // Re-reads the header now (the scroll container calls it when the header's extent changes
    // without a scroll).
    void evaluate();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();
    void place();
    CollapsingHeader* enclosingHeader() const;

    QWidget* m_child;
    bool m_centered;
    bool m_visible = true;
    QMetaObject::Connection m_scroll;
    QList<QPointer<QObject>> m_watchedParents;
};

} // namespace zanth
