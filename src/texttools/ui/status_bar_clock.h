// The status bar of the window: the clock with the French date and the name of the day,
// the local address, looked up once per run, and the size of the code.
#pragma once

#include <QObject>
#include <QString>

#include <cstddef>
#include <memory>

class QAbstractScrollArea;
class QLabel;
class QStatusBar;
class QTimer;
class QWidget;

namespace zk {
class StatusClock;
}

namespace zk::ui {

class StatusBarClock final : public QObject {
    Q_OBJECT

public:
    // appFolder: the folder of the Data tree, ending with "/"; deliveredFolder: the folder of
    // the program's own Data tree, where the name-day file is read unless the user has a copy
    // of their own (empty: appFolder). The status bar is made in parent, which places it; the
    // one-second timer runs at once.
    StatusBarClock(const QString& appFolder, QWidget* parent, const QString& deliveredFolder = {});
    ~StatusBarClock() override;

    // The bar, which the window lays out; its panels ("StatBarPanel0" the clock,
    // "StatBarPanel1" the address, "StatBarCodeSize") and the timer ("Timer1") are the
    // part's own.
    QStatusBar* Bar() const { return StatBar; }

    // Moves the code-size panel out of the bar into a room of its own, at the right end of
    // editor's horizontal scroll bar: the bar's width is then the clock's and the address's,
    // and a long name of the day is not cut at the window's default width.
    void PlaceCodeSizeBeside(QAbstractScrollArea* editor);

    // The size of the code in characters; red, with the excess in its tooltip, when over a
    // limit that is set (0: none).
    void ShowCodeSize(std::size_t characters, unsigned limit);
    // 1234567 as "1 234 567".
    static QString GroupedNumber(std::size_t n);

    // The tick: the clock, and the address until it has been shown.
    void Timer1Timer();
    void ShowLocalAddress();
    // The local address has been looked up and shown: the ticks no longer look it up.
    bool AddressShown() const { return ShownAddress == LocalAddress; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStatusBar* StatBar = nullptr;
    QLabel* StatBarPanels[2] = {nullptr, nullptr}; // date and time; local address
    QLabel* CodeSizePanel = nullptr;               // "Code : 1 234 car."
    QTimer* Timer1 = nullptr;

    QString LocalAddress;                          // looked up once per run
    QString ShownAddress = QStringLiteral("None"); // differs from LocalAddress until then

    // The clock's text, cut with an ellipsis when the panel is too narrow for it (the
    // whole text is then its tooltip).
    void ShowClockText();

    QString appFolder_;
    QString deliveredFolder_;
    QString clockText_;
    std::unique_ptr<zk::StatusClock> clock_; // made at the first tick
};

} // namespace zk::ui
