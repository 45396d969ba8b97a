#pragma once

#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/ui/kit/floating_header.h"

#include <QPointer>
#include <QWidget>

class QStackedLayout;

namespace zanth {
class InkSurface;
class KitContext;
class TextView;
class ZanthTag;
} // namespace zanth

namespace zanth::profile {

// The signed-in manager's department over both lists: the name in 18 px, at most five lines,
// 24 px from the sides and the top. Empty (and no height) without a department name.
class BossUserDepartment : public FloatingHeader {
    Q_OBJECT
public:
    static constexpr int kMaxLines = 5;
    static constexpr int kMargin = 24;

    BossUserDepartment(KitContext& kit, const QString& department, QWidget* parent = nullptr);

    // The name's height at the line limit in the width less the margins, plus the top margin.
    int heightFor(int width) const;
    TextView* name() const { return m_name; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TextView* m_name = nullptr;
};

// A block of a share of the window's height: a spinner while loading, else the lighthouse over
// "Сотрудники не найдены"; blank after a failed load, whose dialog says what went wrong.
class SubordinatesLoader : public QWidget {
    Q_OBJECT
public:
    enum class Shows { loading, empty, blank };
    SubordinatesLoader(KitContext& kit, double heightFactor, QWidget* parent = nullptr);

    void setShows(Shows shows);
    Shows shows() const { return m_shows; }
    QSize sizeHint() const override;

private:
    double m_factor;
    Shows m_shows = Shows::loading;
    QStackedLayout* m_stack = nullptr;
};

// Five skeleton cards of 72 px, one under the other.
QWidget* makeSubordinatesSkeletons(KitContext& kit, QWidget* parent);

// The grey tag of a status text.
ZanthTag* makeGreyTag(KitContext& kit, const QString& text, QWidget* parent);

// A row of an employee: the position over the name and the status tag. Rebound as it scrolls.
class SubordinateTile : public QWidget {
    Q_OBJECT
public:
    enum class Kind { team, absence };
    SubordinateTile(KitContext& kit, Kind kind, QWidget* parent = nullptr);

    void setUser(const ZanthUser& user);
    void setOnTap(std::function<void()> tap);
    // As a row of a list that is one Tab stop itself: the user, and a tap that opens their card.
    void showRow(const ZanthUser& user, const std::function<void(QString upn)>& open);

    TextView* position() const { return m_position; }
    TextView* name() const { return m_name; }
    TextView* unit() const { return m_unit; }
    // The tag's text; empty without a status.
    QString tagText() const { return m_tagText; }
    InkSurface* surface() const { return m_surface; }

    // The texts the row shows, as the team and the absence lists write them.
    static QString positionText(const ZanthUser& user);
    static QString tagTextOf(const ZanthUser& user, Kind kind);

private:
    KitContext& m_kit;
    Kind m_kind;
    InkSurface* m_surface = nullptr;
    TextView* m_position = nullptr;
    TextView* m_name = nullptr;
    TextView* m_unit = nullptr;
    QWidget* m_tagHolder = nullptr;
    QPointer<ZanthTag> m_tag;
    QString m_tagText;
};

// "Фильтры" in an outlined box; a spinner takes the icon's place and taps do nothing while busy.
class FiltersButton : public QWidget {
    Q_OBJECT
public:
    FiltersButton(KitContext& kit, std::function<void()> onTap, QWidget* parent = nullptr);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    InkSurface* surface() const { return m_surface; }

private:
    std::function<void()> m_onTap;
    InkSurface* m_surface = nullptr;
    QWidget* m_icon = nullptr;
    QWidget* m_spinner = nullptr;
    bool m_busy = false;
};

} // namespace zanth::profile
