// The character table: the overlay panel Panel3 with a cell for every character of codes
// 32 to 255, the magnifier and the code of the cell under the mouse; a click inserts the
// cell's character at the caret through the window.
#pragma once

#include <QObject>
#include <QString>

#include "platform/commands.h"

class QLabel;
class QPushButton;
class QWidget;

namespace zk::platform {
class WindowHost;
}

namespace zk::ui {

class CharacterTable final : public QObject {
    Q_OBJECT

public:
    // window: the parent of the panel, which the window opens as its overlay panel 3.
    CharacterTable(zk::platform::WindowHost& host, QWidget* window);

    // The part's commands, one row each in its table in this order: the window places its
    // button from these rows.
    enum class Cmd { BoutCarac, Count };
    static const zk::platform::Command<CharacterTable, Cmd>& CommandRow(Cmd id);

    // Builds the 224 cells "CH0".."CH223" (once).
    void BuildCharacterTable();
    // The panel and the magnifier (at 18 points) in face; opening the panel applies the
    // face told last again.
    void ApplyCharacterTableFont(const QString& face);

    // Shows each cell's character in the panel's face; a code the face has no drawing for
    // (a control code, a code the code page leaves unassigned) shows as its hexadecimal
    // code, small and grey, and still inserts its character.
    void ShowCells();

    void BoutCaracClick();
    void BoutCharOkClick();
    void CharLoopMouseMove(QLabel* cell);
    void CharClick(QLabel* cell);

    // The table's panel, which the window shows as one of its overlay panels.
    QWidget* Panel() const { return Panel3; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* Panel3 = nullptr;
    QLabel* CharLoop = nullptr; // magnifier
    QLabel* CharCode = nullptr;
    QPushButton* BoutCharOk = nullptr;
    zk::platform::WindowHost& host_;
    QString face_;
    QString shownFace_; // the face the cells were last shown in
    bool built_ = false;
    QLabel* pressedCell_ = nullptr; // the cell a left press started on
};

} // namespace zk::ui
