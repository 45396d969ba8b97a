#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

namespace zanth {
class ForHomiesContentWrapper;
class KitContext;
class ZanthAppBar;
class ZanthMenuListTile;
} // namespace zanth

namespace zanth::workspace {

class DonorsStateLocal;

// Where the benefits menu's rows lead; an empty one does nothing.
struct ForHomiesNavigation {
    std::function<void()> insurance;
    std::function<void()> materialAid;
    std::function<void()> discounts;
    std::function<void()> promotionalRates;
};

struct ForHomiesPagesContext {
    KitContext* kit = nullptr;
    // The marketplace's demonstration account has no insurance.
    bool marketPlaceUser = false;
    ForHomiesNavigation navigation;
};

// "Льготы и программы для сотрудников": the menu of the employee benefits.
class ForHomiesPrivilegesMain : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Льготы и программы для сотрудников";

    explicit ForHomiesPrivilegesMain(ForHomiesPagesContext context, QWidget* parent = nullptr);

    ZanthAppBar* appBar() const { return m_appBar; }
    QList<ZanthMenuListTile*> rows() const { return m_rows; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The bar's height fits its title on two lines at the page's width.
    void placeAppBar();

    ForHomiesPagesContext m_context;
    ZanthAppBar* m_appBar = nullptr;
    int m_barWidth = -1;
    QList<ZanthMenuListTile*> m_rows;
};

// "День донора": a page whose content is empty in this system, over its own store.
class ForHomiesDonorsPage : public QWidget {
    Q_OBJECT
public:
    explicit ForHomiesDonorsPage(KitContext& kit, QWidget* parent = nullptr);
    ~ForHomiesDonorsPage() override;

    ZanthAppBar* appBar() const { return m_appBar; }
    DonorsStateLocal& state() const { return *m_state; }
    ForHomiesContentWrapper* body() const { return m_body; }

private:
    void showBody();

    KitContext& m_kit;
    std::unique_ptr<DonorsStateLocal> m_state;
    ZanthAppBar* m_appBar = nullptr;
    ForHomiesContentWrapper* m_body = nullptr;
};

} // namespace zanth::workspace
