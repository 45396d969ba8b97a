#pragma once

#include "photo_pager.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class KitContext;
class ZanthAppBar;
class ZanthImageViewer;

// The viewer's pager: each picture fitted into the window less its bars, with room below.
class ZanthImageViewerPager : public PhotoPager {
    Q_OBJECT
public:
    ZanthImageViewerPager(KitContext& kit, ZanthImageViewer& viewer);

protected:
    QWidget* makePicture(int index) override;
    QRectF pageRect(int index) const override;
    void closeRequested() override;

private:
    KitContext& m_kit;
    ZanthImageViewer& m_viewer;
};

// A plain full-window viewer of local picture files (picked, not yet sent) or network pictures:
// one at a time on black, swiped and zoomed, titled "2 из 4". Its back arrow closes it with the
// index shown, so the opener can move its own carousel there; any other close gives no value.
class ZanthImageViewer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBottomRoom = 56;
    static constexpr int kHeightLess = 224;

    // onClose gets the page's result: the index for the back arrow, nothing otherwise.
    ZanthImageViewer(KitContext& kit, std::optional<QList<QString>> files, std::optional<QList<QString>> urls,
                     int initialIndex, std::function<void(QVariant result)> onClose, QWidget* parent = nullptr);

    // The files when given (even an empty list), else the addresses.
    int count() const;
    int currentIndex() const { return m_currentIndex; }
    QString title() const;
    ZanthAppBar* appBar() const { return m_appBar; }
    ZanthImageViewerPager* pager() const { return m_pager; }
    // What page i shows: a local file, a network address, or nothing.
    std::optional<QString> fileAt(int i) const;
    std::optional<QString> urlAt(int i) const;
    void back();
    // Closes without a value.
    void dismiss();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void close(QVariant result);

    std::optional<QList<QString>> m_files;
    std::optional<QList<QString>> m_urls;
    std::function<void(QVariant)> m_onClose;
    ZanthAppBar* m_appBar = nullptr;
    ZanthImageViewerPager* m_pager = nullptr;
    int m_currentIndex = 0;
    bool m_closed = false;
};

} // namespace zanth
