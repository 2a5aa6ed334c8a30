// What a screen reader such as Orca finds in the window: every control that can take the
// keyboard focus has a French name, in the window and in each overlay panel, and every
// command of the toolbars and panels can be reached from the keyboard.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QButtonGroup>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QWebEngineView>

#include "codegen/ui/style_commands.h"
#include "imagelists/ui/image_list_panel.h"
#include "platform/accessibility.h"
#include "shell/ui/preferences_panel.h"
#include "window_test_support.h"

using zktest::AppFolder;

namespace {

QString accessibleText(QWidget* w, QAccessible::Text kind) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(kind) : QString();
}

QString describe(QWidget* w) {
    return w->objectName().isEmpty()
               ? QStringLiteral("%1 in %2")
                     .arg(QLatin1String(w->metaObject()->className()),
                          w->parentWidget() ? w->parentWidget()->objectName() : QString())
               : w->objectName();
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        folder = std::make_unique<AppFolder>();
        form = zktest::openWindow(*folder);
        QAccessible::setActive(true);
    }
    void cleanup() {
        form.reset();
        folder.reset();
    }

    // The names of the window's controls, then of each overlay panel's, each open in turn
    // (and each tab of the preferences).
    void everyFocusableControlHasAName() {
        QStringList offenders;
        QStringList named; // each offender once, with the first place it was found
        auto walk = [&](const QString& where, QWidget* panel) {
            const QList<QWidget*> all = form->findChildren<QWidget*>();
            for (QWidget* w : all) {
                if (w->focusPolicy() == Qt::NoFocus || w->window() != form.get())
                    continue;
                if (!w->isVisible() && !(panel && panel->isAncestorOf(w)))
                    continue;
                if (accessibleText(w, QAccessible::Name).trimmed().isEmpty() &&
                    !named.contains(describe(w))) {
                    named.append(describe(w));
                    offenders.append(QStringLiteral("%1 (%2)").arg(describe(w), where));
                }
            }
        };
        QTRY_VERIFY(zktest::browserPane(*form));
        walk(QStringLiteral("window"), nullptr);

        form->characterTable()->BoutCaracClick();
        QTRY_VERIFY(form->findChild<QWidget*>(QStringLiteral("Panel3"))->isVisible());
        walk(QStringLiteral("character table"),
             form->findChild<QWidget*>(QStringLiteral("Panel3")));

        form->imagePanel()->BoutImageClick();
        QTRY_VERIFY(form->imagePanel()->ListsPanel()->isVisible());
        // Its picture's view, made when a picture is first shown.
        QWebEngineView* picture = form->imagePanel()->EnsureWebB2();
        picture->setHtml(QStringLiteral("<p>image</p>"));
        QTRY_VERIFY(picture->focusProxy());
        walk(QStringLiteral("image lists"), form->imagePanel()->ListsPanel());
        form->imagePanel()->BoutImgNouvClick();
        QTRY_VERIFY(form->imagePanel()->ListPrompt()->isVisible());
        walk(QStringLiteral("list name"), form->imagePanel()->ListPrompt());
        form->imagePanel()->BoutMessAnnuleClick();

        form->codeOutput()->BoutCodeClick();
        QTRY_VERIFY(form->codeOutput()->CodeViewPanel()->isVisible());
        walk(QStringLiteral("code view"), form->codeOutput()->CodeViewPanel());

        form->preferences()->BoutPreferencesClick();
        QTRY_VERIFY(form->preferences()->Panel()->isVisible());
        auto* tabs = zktest::named<QTabWidget>(form->preferences()->Panel(), "PageControl1");
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            QTRY_VERIFY(tabs->widget(tab)->isVisible());
            walk(tabs->tabText(tab), form->preferences()->Panel());
        }
        form->preferences()->BoutOKConf0Click();

        form->ShowError(QStringLiteral("\r\nERREUR en écriture"));
        QTRY_VERIFY(zktest::errorBanner(*form)->isVisible());
        walk(QStringLiteral("error banner"), zktest::errorBanner(*form));
        form->BoutErrorClick();

        QVERIFY2(offenders.isEmpty(),
                 qPrintable(QStringLiteral("without a name: ") + offenders.join(", ")));
    }

    // A hint's caption and the shortcut it names, in the forms the hints take.
    void hintsAndTheirShortcuts_data() {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::newRow("function key") << "Préférences - F9"
                                      << "Préférences"
                                      << "F9";
        QTest::newRow("two keys") << "Couper - Shift+Del"
                                  << "Couper"
                                  << "Shift+Del";
        QTest::newRow("letter") << "Menu images - Ctrl+I"
                                << "Menu images"
                                << "Ctrl+I";
        QTest::newRow("brackets") << "Gras (Ctrl+B)"
                                  << "Gras"
                                  << "Ctrl+B";
        QTest::newRow("none") << "Afficher / Cacher le code HTML"
                              << "Afficher / Cacher le code HTML"
                              << "";
        QTest::newRow("dash in the caption") << "Min - Maj"
                                             << "Min - Maj"
                                             << "";
        QTest::newRow("brackets in the caption") << "Couleur (de la police)"
                                                 << "Couleur (de la police)"
                                                 << "";
        QTest::newRow("spaces around") << "  Aide - F1 "
                                       << "Aide"
                                       << "F1";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void hintsAndTheirShortcuts() {
        QFETCH(QString, hint);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QCOMPARE(zk::platform::hintWithoutShortcut(hint), caption);
        QCOMPARE(zk::platform::shortcutOfHint(hint), shortcut);
    }

    // The buttons shown by a picture or a letter say their hint, without the shortcut,
    // which the description gives.
    void iconButtonsSayTheirHintWithoutTheShortcut() {
        struct Case {
            QToolButton* button;
            const char* name;
            const char* description; // empty: none needed
        };
        const Case cases[] = {
            {form->findChild<QToolButton*>(QStringLiteral("BoutFontGras")), "Gras", ""},
            {zktest::named<QToolButton>(*form, "BoutPreferences"), "Préférences", "Raccourci : F9"},
            {zktest::named<QToolButton>(*form, "BoutCouper"), "Couper", "Raccourci : Shift+Del"},
            {zktest::named<QToolButton>(*form, "BoutNavIntegre"), "Aperçu", "Raccourci : F12"},
            {zktest::named<QToolButton>(*form, "BoutImage"), "Menu images", "Raccourci : Ctrl+I"},
            {zktest::named<QToolButton>(*form, "BoutCarac"), "Table des caractères", ""},
            {zktest::named<QToolButton>(form.get(), "BoutImgFermer"), "Fermer le menu images", ""},
        };
        for (const Case& c : cases) {
            const QString name = c.button->objectName();
            QCOMPARE(accessibleText(c.button, QAccessible::Name), QString::fromUtf8(c.name));
            if (*c.description)
                QCOMPARE(accessibleText(c.button, QAccessible::Description),
                         QString::fromUtf8(c.description));
        }
    }

    // Every button of the toolbars and of the open panels is in the Tab chain, so that
    // the commands without a shortcut are reached from the keyboard; a click still leaves
    // the focus in the editor. Ctrl+Tab leaves the editor, where Tab types a tab.
    void everyCommandIsReachedFromTheKeyboard() {
        QTRY_VERIFY(zktest::editor(*form)->hasFocus());
        QTest::keyClick(zktest::editor(*form), Qt::Key_Tab);
        QCOMPARE(zktest::editor(*form)->toPlainText(), QStringLiteral("\t"));
        QTest::keyClick(zktest::editor(*form), Qt::Key_Tab, Qt::ControlModifier);
        QTRY_COMPARE(QApplication::focusWidget(), zktest::named<QToolButton>(*form, "BoutNouveau"));

        // Tab by Tab from there: every button of both toolbars comes up, in order.
        QList<QToolButton*> reached;
        for (int i = 0; i < 60; ++i) {
            if (auto* b = qobject_cast<QToolButton*>(QApplication::focusWidget()))
                if (!reached.contains(b))
                    reached.append(b);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // Of the alignment buttons, Tab reaches the one that is down, as in any group of
        // one-of-many choices; the arrow keys choose another. A toolbar's chevron shows only
        // when the toolbar cannot hold its buttons.
        QStringList missing;
        for (QWidget* toolbar :
             {zktest::named<QWidget>(*form, "Panel2"), zktest::named<QWidget>(*form, "Panel5"),
              zktest::named<QWidget>(*form, "Panel1")})
            for (QToolButton* b : toolbar->findChildren<QToolButton*>())
                if (!reached.contains(b) && b->isVisibleTo(form.get()) &&
                    b->group() != form->findChild<QButtonGroup*>(QStringLiteral("AlignGroup")))
                    missing.append(b->objectName());
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
        QVERIFY(reached.contains(form->findChild<QToolButton*>(QStringLiteral("BoutAlignGauche"))));
        form->findChild<QToolButton*>(QStringLiteral("BoutAlignGauche"))
            ->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(form->findChild<QToolButton*>(QStringLiteral("BoutAlignGauche"))->hasFocus());
        QTest::keyClick(form->findChild<QToolButton*>(QStringLiteral("BoutAlignGauche")),
                        Qt::Key_Right);
        QTRY_VERIFY(form->findChild<QToolButton*>(QStringLiteral("BoutAlignCentre"))->isChecked());
        QCOMPARE(form->LastCommand, QStringLiteral("BoutAlignCentreClick"));

        // Space on a focused button runs its command.
        form->findChild<QToolButton*>(QStringLiteral("BoutFontGras"))->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(form->findChild<QToolButton*>(QStringLiteral("BoutFontGras"))->hasFocus());
        QTest::keyClick(form->findChild<QToolButton*>(QStringLiteral("BoutFontGras")),
                        Qt::Key_Space);
        QCOMPARE(form->LastCommand, QStringLiteral("BoutFontGrasClick"));
        QVERIFY(form->findChild<QToolButton*>(QStringLiteral("BoutFontGras"))->isChecked());

        // A click leaves the focus in the editor.
        zktest::editor(*form)->setFocus();
        QTRY_VERIFY(zktest::editor(*form)->hasFocus());
        QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutFontItalique")),
                          Qt::LeftButton);
        QCOMPARE(form->LastCommand, QStringLiteral("BoutFontItaliqueClick"));
        QVERIFY(zktest::editor(*form)->hasFocus());

        // A drop-down button opens its menu from the keyboard.
        bool opened = false;
        zktest::whenShown(form->findChild<QMenu*>(QStringLiteral("Popup3")), [&] {
            opened = true;
            form->findChild<QMenu*>(QStringLiteral("Popup3"))->hide();
        });
        zktest::named<QToolButton>(*form, "BoutMisc")->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(zktest::named<QToolButton>(*form, "BoutMisc")->hasFocus());
        QTest::keyClick(zktest::named<QToolButton>(*form, "BoutMisc"), Qt::Key_Space);
        QTRY_VERIFY(opened);

        // Ctrl+Shift+Tab goes back from the editor, past the preview, to the controls of
        // the open panel.
        form->preferences()->BoutPreferencesClick();
        QTRY_VERIFY(form->preferences()->Panel()->isVisible());
        zktest::editor(*form)->setFocus();
        QTRY_VERIFY(zktest::editor(*form)->hasFocus());
        QTest::keyClick(zktest::editor(*form), Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(!zktest::editor(*form)->hasFocus());
        for (int i = 0;
             i < 4 && !form->preferences()->Panel()->isAncestorOf(QApplication::focusWidget());
             ++i) {
            QWidget* at = QApplication::focusWidget();
            QTest::keyClick(at, Qt::Key_Backtab, Qt::ShiftModifier);
            QTRY_VERIFY2(QApplication::focusWidget() != at, qPrintable(describe(at)));
        }
        QVERIFY2(form->preferences()->Panel()->isAncestorOf(QApplication::focusWidget()),
                 qPrintable(describe(QApplication::focusWidget())));
        form->preferences()->BoutOKConf0Click();

        // The image list panel's buttons too.
        form->imagePanel()->BoutImageClick();
        QTRY_VERIFY(form->imagePanel()->ListsPanel()->isVisible());
        QStringList untabbable;
        for (QToolButton* b : form->imagePanel()->ListsPanel()->findChildren<QToolButton*>())
            if (!(b->focusPolicy() & Qt::TabFocus))
                untabbable.append(b->objectName());
        QVERIFY2(untabbable.isEmpty(), qPrintable(untabbable.join(", ")));
    }

private:
    std::unique_ptr<AppFolder> folder;
    std::unique_ptr<TForm1> form;
};

ZK_WINDOW_TEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
