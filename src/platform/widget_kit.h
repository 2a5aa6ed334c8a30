// The makers of the window's widgets, shared by the window and its parts so that every
// panel, button and menu item is made alike.
#pragma once

#include <QColor>
#include <QString>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

namespace zk::platform {

// Where a closed overlay panel waits, out of view.
inline constexpr int kParkLeft = 0;
inline constexpr int kParkTop = 436;

QWidget* makePanel(QWidget* parent, const char* name, int x, int y, int w, int h);
// An overlay panel: raised border, parked out of view and hidden until opened.
QWidget* makeOverlay(QWidget* parent, const char* name, int w, int h);
// Puts the controls of an overlay panel after every other control of its window in the Tab
// order, as if it had been made last. A part that makes its panel with the window's regions
// is then reached where the window's overlay panels are: Ctrl+Shift+Tab from the editor comes
// to the open panel. The panel stays parked and hidden until opened.
void moveToEndOfTabOrder(QWidget* panel);
// A caption letter drawn in the Courier face, 9 points, or larger where the face the
// machine has for Courier draws small letters: a capital stands about as tall as the
// drawings of the icons beside it.
void setCaption(QToolButton* b, const QString& text, const QColor& color, bool italic = false,
                bool underline = false, bool strike = false);
// A button that opens menu at a press, without the toolkit's arrow.
void makeDropDown(QToolButton* b, QMenu* menu);
QPushButton* makePushButton(QWidget* parent, const char* name, const QString& caption, int x, int y,
                            int w = 64, int h = 25);
// An item of a one-of-many group: shown with a radio mark.
QAction* makeGroupItem(QMenu* menu, QActionGroup* group, const QString& name,
                       const QString& caption, int tag);
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                  int h);
// The drop-down lists, sliders and spin boxes under root (those there now) take the mouse
// wheel only while they have the keyboard focus, which a click or Tab gives them, never the
// wheel itself: a wheel turned over one of them on the way down a panel scrolls the panel
// (the nearest scroll area around it) and leaves its value as it was.
void keepWheelForFocusedValues(QWidget* root);
// child covers the whole of parent, whatever the size parent is given (a frame's border
// included, which a layout would leave).
void keepFilled(QWidget* parent, QWidget* child);

} // namespace zk::platform
