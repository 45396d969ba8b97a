#pragma once

#include <QObject>
#include <QProperty>

#include <functional>
#include <memory>

namespace zanth {

class OverlayHost;

// One floating layer above all pages.
class OverlayEntry {
public:
    virtual ~OverlayEntry() = default;
    // Takes the layer out of the host it was inserted into.
    virtual void remove() = 0;
};

// Where layers are shown: the root navigator's overlay.
class OverlayHost {
public:
    virtual ~OverlayHost() = default;
    virtual void insert(OverlayEntry& entry) = 0;
};

// The logic of the one layer shown at a time; the store adds the observable parts.
class ZanthOverlayStateBase {
public:
    using OnRemove = std::function<void()>;
    // The host now, or null while there is none (before the root navigator exists).
    using HostSource = std::function<OverlayHost*()>;

    // An empty source throws std::invalid_argument: the layers would never show.
    explicit ZanthOverlayStateBase(HostSource host);
    virtual ~ZanthOverlayStateBase() = default;

    // Removes the layer shown (running its callback) before it records the new one.
    void showOverlay(std::shared_ptr<OverlayEntry> entry, OnRemove onRemove = {});
    void removeOverlay();

protected:
    virtual std::shared_ptr<OverlayEntry> currentEntry() const = 0;
    virtual void setCurrentEntry(std::shared_ptr<OverlayEntry> entry) = 0;

private:
    HostSource m_host;
    OnRemove m_onRemove;
    // A recorded entry that no host has shown must not be removed from one.
    bool m_inserted = false;
};

class ZanthOverlayState : public QObject, public ZanthOverlayStateBase {
    Q_OBJECT
    Q_PROPERTY(
        bool isOverlayOpen READ isOverlayOpen NOTIFY isOverlayOpenChanged BINDABLE bindableIsOverlayOpen)
public:
    explicit ZanthOverlayState(HostSource host, QObject* parent = nullptr);

    std::shared_ptr<OverlayEntry> currentOverlayEntry() const { return m_currentOverlayEntry; }
    QBindable<std::shared_ptr<OverlayEntry>> bindableCurrentOverlayEntry() { return &m_currentOverlayEntry; }
    bool isOverlayOpen() const { return m_isOverlayOpen; }
    QBindable<bool> bindableIsOverlayOpen() { return &m_isOverlayOpen; }

Q_SIGNALS:
    void currentOverlayEntryChanged();
    void isOverlayOpenChanged();

protected:
    std::shared_ptr<OverlayEntry> currentEntry() const override { return m_currentOverlayEntry; }
    void setCurrentEntry(std::shared_ptr<OverlayEntry> entry) override {
        m_currentOverlayEntry = std::move(entry);
    }

private:
    Q_OBJECT_BINDABLE_PROPERTY(ZanthOverlayState, std::shared_ptr<OverlayEntry>, m_currentOverlayEntry,
                               &ZanthOverlayState::currentOverlayEntryChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ZanthOverlayState, bool, m_isOverlayOpen, false,
                                         &ZanthOverlayState::isOverlayOpenChanged)
};

} // namespace zanth
