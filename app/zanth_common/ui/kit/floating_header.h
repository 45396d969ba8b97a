#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;

namespace zanth {

// A header over a list that scrolls on its own: it slides away as the list scrolls down and comes
// back as soon as it scrolls up, by as much as it scrolled, whatever the position in the list.
// The list keeps building only the rows it shows, which a header laid out with the rows in one
// scrolled widget would not let it.
class FloatingHeader : public QWidget {
    Q_OBJECT
public:
    // The content is taken; it keeps its full height and slides under the header's top edge.
    explicit FloatingHeader(QWidget* content, QWidget* parent = nullptr);

    void follow(QAbstractScrollArea* area);
    void setFullHeight(int height);
    int fullHeight() const { return m_full; }
    // How much of it shows now.
    int extent() const { return m_extent; }
    QWidget* content() const { return m_content; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void scrolledTo(int value);
    void place();
    // At the followed area's top nothing is left to scroll the header back with: it shows whole.
    void showWholeAtTop();

    QWidget* m_content;
    QPointer<QAbstractScrollArea> m_area;
    QMetaObject::Connection m_following;
    QMetaObject::Connection m_ranging;
    int m_full = 0;
    int m_extent = 0;
    int m_last = 0;
    bool m_rangeMoved = false;
};

} // namespace zanth
