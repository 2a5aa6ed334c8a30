/*
 * Gives the controls under a root widget their screen-reader names and descriptions, and lets
 * Ctrl+Tab leave text editors that keep Tab for themselves. A Namer, made by makeAccessible and
 * owned by the root, names every existing descendant at once. It then uses an application-wide
 * event filter to name each descendant as it is polished. A name comes from the control's table
 * row, from a label made its buddy, or, for a tool button, from the caption that splitHint cuts
 * from its tooltip.
 */
#include "platform/accessibility.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTextEdit>
#include <QToolButton>

#include <utility>

namespace zk::platform {

namespace {

struct SplitHint {
    QString caption;
    QString shortcut;
};

// "Préférences - F9", "Couper - Shift+Del", "Gras (Ctrl+B)": the caption, then the keys.
SplitHint splitHint(const QString& hint) {
    // Optional modifiers, each followed by '+', then one key: F with one or two digits, a named
    // key, or a single capital letter or digit. So "Aide - Entrée" stays whole as the caption.
    static const QString keys = QStringLiteral(
        R"(((?:(?:Ctrl|Shift|Maj|Alt|Meta)\+)*(?:F[0-9]{1,2}|Del|Ins|Suppr|Inser|Tab|[A-Z0-9])))");
    static const QRegularExpression afterDash(QStringLiteral(R"(^(.*\S)\s+-\s+)") + keys +
                                              QStringLiteral("$"));
    static const QRegularExpression inBrackets(QStringLiteral(R"(^(.*\S)\s*\()") + keys +
                                               QStringLiteral(R"(\)$)"));
    const QString trimmed = hint.trimmed();
    // The dash form is tried first; a hint matching neither form becomes all caption, with no
    // shortcut.
    for (const QRegularExpression* form : {&afterDash, &inBrackets}) {
        const QRegularExpressionMatch m = form->match(trimmed);
        if (m.hasMatch())
            return {m.captured(1), m.captured(2)};
    }
    return {trimmed, {}};
}

// Only editors that keep Tab for inserting a tab count; where Tab already moves the focus,
// Ctrl+Tab is left alone.
bool isTextEditor(const QObject* o) {
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(o))
        return !plain->tabChangesFocus();
    if (auto* rich = qobject_cast<const QTextEdit*>(o))
        return !rich->tabChangesFocus();
    return false;
}

// The next (or previous) control of from's window that Tab would reach.
void moveFocus(QWidget* from, bool forward) {
    // Stops on coming back to from or at the chain's end, leaving the focus unchanged. Controls of
    // another window, hidden or disabled controls, those behind a focus proxy and those not taking
    // Tab focus are skipped.
    for (QWidget* w = from;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return;
        if (w->window() == from->window() && w->isVisible() && w->isEnabled() && !w->focusProxy() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

// Watches the window's widgets as they are polished (made, or first shown), so that
// controls made after the window, like browser views, get their names too.
class Namer final : public QObject {
public:
    // Parented to root, so it is deleted with it. Rows are keyed by objectName; of two rows for
    // one control, the later one wins.
    Namer(QWidget* root, std::vector<ControlName> names) : QObject(root), root_(root) {
        for (const ControlName& n : names)
            names_.insert(QLatin1String(n.control), n);
        qApp->installEventFilter(this);
        const QList<QWidget*> all = root->findChildren<QWidget*>();
        for (QWidget* w : all)
            name(w);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Polish:
            // root_ becomes null when the root is deleted, after which nothing more is named.
            if (auto* w = qobject_cast<QWidget*>(watched); w && root_ && root_->isAncestorOf(w))
                name(w);
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            if (tab && (key->modifiers() & Qt::ControlModifier) && isTextEditor(watched) && root_ &&
                root_->isAncestorOf(static_cast<QWidget*>(watched))) {
                // Shift+Ctrl+Tab can arrive as Backtab or as Tab with Shift held; both go
                // backwards. Returning true keeps the tab out of the editor.
                const bool back =
                    key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
                moveFocus(static_cast<QWidget*>(watched), !back);
                return true;
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    // Fills only what is still empty, so names given elsewhere stay. A row's own name wins over
    // its label. Example: a tool button whose tooltip is "Couper - Shift+Del" gets the name
    // "Couper" and the description "Raccourci : Shift+Del".
    void name(QWidget* w) {
        const auto known = names_.constFind(w->objectName());
        if (known != names_.constEnd()) {
            const ControlName& n = *known;
            if (w->accessibleName().isEmpty()) {
                if (n.name)
                    w->setAccessibleName(QString::fromUtf8(n.name));
                else if (auto* label = root_->findChild<QLabel*>(QLatin1String(n.label)))
                    label->setBuddy(w); // the label's text, as it reads when it is said
            }
            if (n.description && w->accessibleDescription().isEmpty())
                w->setAccessibleDescription(QString::fromUtf8(n.description));
        }
        if (auto* button = qobject_cast<QToolButton*>(w); button && !button->toolTip().isEmpty()) {
            const SplitHint hint = splitHint(button->toolTip());
            if (button->accessibleName().isEmpty())
                button->setAccessibleName(hint.caption);
            if (!hint.shortcut.isEmpty() && button->accessibleDescription().isEmpty())
                button->setAccessibleDescription(QStringLiteral("Raccourci : ") + hint.shortcut);
        }
        // The page of a browser view takes the focus for it and says the view's name.
        QWidget* owner = w->parentWidget();
        if (owner && owner->focusProxy() == w && w->accessibleName().isEmpty()) {
            // Names the owner first, recursively up through its own parents, so the page copies
            // the owner's name once it is settled.
            name(owner);
            w->setAccessibleName(owner->accessibleName());
        }
    }

    QPointer<QWidget> root_;
    QHash<QString, ControlName> names_;
};

} // namespace

QString hintWithoutShortcut(const QString& hint) {
    return splitHint(hint).caption;
}

QString shortcutOfHint(const QString& hint) {
    return splitHint(hint).shortcut;
}

void makeAccessible(QWidget* root, std::vector<ControlName> names) {
    new Namer(root, std::move(names));
}

} // namespace zk::platform
