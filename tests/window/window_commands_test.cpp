// The window's layout, its command map, the shortcut dispatch, the style commands, the
// error banner, the overlay panels, always-on-top and the tray menu.
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include "codegen/ui/style_commands.h"
#include "imagelists/ui/image_list_panel.h"
#include "platform/sounds.h"
#include "shell/ui/preferences_panel.h"
#include "shell/ui/presets.h"
#include "texttools/ui/status_bar_clock.h"
#include "window_test_support.h"

using zktest::AppFolder;

namespace {

// Expected facts for one toolbar button, looked up by object name: its tooltip text, the handler
// name that a click must leave in LastCommand, and whether the button is checkable.
struct ButtonCase {
    const char* name;
    const char* tooltip;
    const char* handler; // nullptr: a drop-down without a handler of its own
    bool toggle;
};

// Both toolbars plus the corner buttons, in one table. buttonsHaveTooltipKindAndHandler clicks
// every entry that has a handler. Entries with a nullptr handler are checked as instant-popup
// drop-downs and are not clicked. errorBannerDisablesTheToolbars walks the same table but skips
// the buttons parented to Panel5. The key named in a tooltip such as "Préférences - F9" is only
// text here; the key itself is tested through the menu shortcuts.
const ButtonCase kButtons[] = {
    {"BoutNouveau", "Nouveau", "BoutNouveauClick", false},
    {"BoutOuvrir", "Ouvrir un fichier", "BoutOuvrirClick", false},
    {"BoutSauver", "Sauvegarder un fichier texte ou HTML", "BoutSauverClick", false},
    {"BoutPreferences", "Préférences - F9", "BoutPreferencesClick", false},
    {"BoutCouper", "Couper - Shift+Del", "BoutCouperClick", false},
    {"BoutCopier", "Copier - Ctrl+Ins", "BoutCopierClick", false},
    {"BoutColler", "Coller - Shift+Ins", "BoutCollerClick", false},
    {"BoutUndo", "Annuler - Ctrl+Z", "BoutUndoClick", false},
    {"BoutFntName", "Police", nullptr, false},
    {"BoutTaille", "Taille", nullptr, false},
    {"BoutNormal", "Normal", "BoutNormalClick", false},
    {"BoutFontGras", "Gras", "BoutFontGrasClick", true},
    {"BoutFontItalique", "Italique", "BoutFontItaliqueClick", true},
    {"BoutFontSouligne", "Souligné", "BoutFontSouligneClick", true},
    {"BoutFontBarre", "Barré", "BoutFontBarreClick", true},
    {"BoutAlignGauche", "Aligner à gauche", "BoutAlignGaucheClick", true},
    {"BoutAlignCentre", "Centrer", "BoutAlignCentreClick", true},
    {"BoutAlignDroite", "Aligner à droite", "BoutAlignDroiteClick", true},
    {"BoutFontcouleur", "Couleur de la police", "BoutFontcouleurClick", false},
    {"BoutNoBal", "Ignorer les balises de texte", "BoutNoBalClick", true},
    {"BoutTop", "Toujours visible", "BoutTopClick", true},
    {"BoutNavIntegre", "Aperçu - F12", "BoutNavIntegreClick", false},
    {"BoutClipBoard", "Copier dans le presse-papier", "BoutClipBoardClick", false},
    {"BoutCopieImage", "Copier l'aperçu comme image", "CopiercommeImage1Click", false},
    {"BoutImage", "Menu images - Ctrl+I", "BoutImageClick", false},
    {"BoutSound", "Ajouter un son", "BoutSoundClick", false},
    {"BoutLien", "Créer un lien - Ctrl+L", "BoutLienClick", false},
    {"BoutMisc", "Effets de texte", nullptr, false},
    {"BoutSign", "Signature", "BoutSignClick", true},
    {"BoutScroll", "Scrolling", "BoutScrollClick", true},
    {"BoutVague", "Vagues", "BoutVagueClick", true},
    {"BoutDegrade", "Dégradé", "BoutDegradeClick", true},
    {"BoutCode", "Afficher / Cacher le code HTML", "BoutCodeClick", false},
    {"BoutCarac", "Table des caractères", "BoutCaracClick", false},
    {"BoutPredefini", "Prédéfinis", nullptr, false},
    {"BoutHelp", "Aide - F1", "BoutHelpClick", false},
};

// One menu entry in its expected place. menu and item are QMenu and QAction object names, caption
// is the text with its & mnemonic, shortcut is a QKeySequence string (empty means none), and
// handler is the name expected in LastCommand after triggering.
struct ItemCase {
    const char* menu;
    const char* item; // nullptr: a separator
    const char* caption;
    const char* shortcut;
    const char* handler;
};

// Rows for each menu follow the menu's action order, because the test counts a position per menu
// name. A separator row (nullptr item) still takes one position. After the loop, each menu's row
// count must equal its action count, so adding an action to a menu needs a row here too.
const ItemCase kItems[] = {
    {"Popup3", "C2", "riori&M", "", "C2Click"},
    {"Popup3", "C3", "min&uscules", "", "C3Click"},
    {"Popup3", "C4", "MA&JUSCULES", "", "C4Click"},
    {"Popup3", "C5", "a&LtErNaNcE Min - Maj", "", "C5Click"},
    {"Popup3", "C6", "&AlTeRnAnCe Maj - Min", "", "C6Click"},
    {"Popup3", "C7", "Intercaler des &E s p a c e s", "", "C7Click"},
    {"Popup3", "C8", "&Supprimer les Espaces", "", "C8Click"},
    {"Popup3", "C9", "&Hacker", "", "C9Click"},
    {"Popup3", nullptr, "", "", ""},
    {"Popup3", "C10", "&Choucroute", "", "C10Click"},
    {"Popup3", "C11", "&Dom-Tom", "", "C11Click"},
    {"Popup3", "C13", "&Viking", "", "C13Click"},
    {"Popup3", "C12", "Atch&oum", "", "C12Click"},
    {"Popup5", "Couper1", "&Couper", "Shift+Del", "Couper1Click"},
    {"Popup5", "Copier1", "Co&pier", "Ctrl+Ins", "Copier1Click"},
    {"Popup5", "Coller1", "Co&ller", "Shift+Ins", "Coller1Click"},
    {"Popup5", "Annuler1", "&Annuler", "Ctrl+Z", "Annuler1Click"},
    {"Popup5", "ToutSelectionner1", "&Tout Sélectionner", "", "ToutSelectionner1Click"},
    {"Popup5", nullptr, "", "", ""},
    {"Popup5", "AperudansleNavigateurIntgr1", "Ap&erçu", "F12", "AperudansleNavigateurIntgr1Click"},
    {"Popup5", "Prfrences1", "&Préférences", "F9", "Prfrences1Click"},
    {"Popup5", nullptr, "", "", ""},
    {"Popup5", "Insreruneimage1", "Menu &Images", "Ctrl+I", "Insreruneimage1Click"},
    {"Popup5", "CrerunLien1", "Créer un &Lien", "Ctrl+L", "CrerunLien1Click"},
    {"Popup5", nullptr, "", "", ""},
    {"Popup5", "AideF11", "Ai&de", "F1", "AideF11Click"},
    {"Popup8", "CouperListe", "&Couper", "Shift+Del", "CouperListeClick"},
    {"Popup8", "CopierListe", "Co&pier", "Ctrl+Ins", "CopierListeClick"},
    {"Popup8", "CollerListe", "Co&ller", "Shift+Ins", "CollerListeClick"},
    {"Popup8", nullptr, "", "", ""},
    {"Popup8", "Voirtoutelaliste1", "&Voir toute la Liste", "", "Voirtoutelaliste1Click"},
    {"Popup8", "CapturerlurlCourante1", "C&apturer l'URL Courante", "",
     "CapturerlurlCourante1Click"},
    {"Popup8", nullptr, "", "", ""},
    {"Popup8", "InsererTexte", "Insérer l'&URL dans le Texte", "", "InsererTexteClick"},
    {"Popup8", "FermerEditeurImage", "&Fermer", "", "FermerEditeurImageClick"},
    {"Popup9", "AfficherTray", "&Afficher", "", "AfficherTrayClick"},
    {"Popup9", "CacherTray", "&Réduire", "", "CacherTrayClick"},
    {"Popup9", nullptr, "", "", ""},
    {"Popup9", "QuitterTray", "&Quitter...", "", nullptr}, // ends the window: own test
};

// The face names in item order: entry i is the expected text and data of action Ti. It is also the
// FontFace value stored after Ti is triggered, and the font family the character table takes then.
const char* const kFaces[24] = {"Abadi MT Condensed",
                                "Arial",
                                "Arial Black",
                                "Book Antiqua",
                                "Calisto MT",
                                "Century Gothic",
                                "Comic Sans MS",
                                "Courrier",
                                "Courrier New",
                                "Fixedsys",
                                "Lucida Handwriting",
                                "Marlett",
                                "Matisse ITC",
                                "Modern",
                                "MS Sans Serif",
                                "MS Serif",
                                "System",
                                "Tahoma",
                                "Tempus Sans ITC",
                                "Times New Roman",
                                "Verdana",
                                "Webdings",
                                "Westminster",
                                "Wingdings"};

// Finds the button anywhere under the form. On a miss it warns with the name and returns nullptr,
// so the caller's QVERIFY2 fails with that name attached.
QToolButton* button(TForm1* f, const char* name) {
    auto* b = f->findChild<QToolButton*>(QLatin1String(name));
    if (!b)
        qWarning("no button %s", name);
    return b;
}

// Counts the checked actions named letter+i for i from first to last inclusive. which receives the
// index of the last checked one found, and is left untouched if none is checked. Callers therefore
// preset it outside the range (0 for H1..H7, -1 for T0..T23), so that "nothing checked" cannot
// pass as a match.
int checkedCount(TForm1* f, const QString& letter, int first, int last, int* which = nullptr) {
    int n = 0;
    for (int i = first; i <= last; ++i) {
        // MenuItem is given the composed name, e.g. "H" and 3 give "H3".
        if (f->MenuItem(letter + QString::number(i))->isChecked()) {
            ++n;
            if (which)
                *which = i;
        }
    }
    return n;
}

} // namespace

// Every test slot runs against a window built fresh by init and destroyed by cleanup, so no state
// carries over from one slot to the next.
class WindowCommandsTest final : public QObject {
    Q_OBJECT

private:
    // Temporary application folder the window is opened on; the tests create and inspect files
    // under it.
    std::unique_ptr<AppFolder> folder;
    // The window under test, rebuilt for each slot.
    std::unique_ptr<TForm1> form;

    // The preferences panel's widget of type T named name.
    template <class T> T* pref(const char* name) const {
        // Searches only under the preferences panel, so a widget of the same name elsewhere in the
        // form cannot be matched by mistake.
        return zktest::named<T>(form->preferences()->Panel(), name);
    }
    // The image panel's object of type T named name: its widgets, its prompt's, its menu's.
    template <class T> T* img(const char* name) const { return zktest::named<T>(form.get(), name); }

private slots:
    // QtTest runs this before each slot. Resetting the fake dialogs zeroes their recorded calls
    // and errors, which fontColourDialog and preferencesPanelTabsAndOkButtons compare against
    // exact values.
    void init() {
        zktest::dialogs() = zktest::FakeDialogs();
        folder = std::make_unique<AppFolder>();
        form = zktest::openWindow(*folder);
        // The shortcut, typing and Escape tests assume the keys start in the editor.
        zktest::editor(*form)->setFocus();
    }
    // QtTest runs this after each slot. The window is destroyed before its folder, so the folder
    // is removed only once nothing uses it.
    void cleanup() {
        form.reset();
        folder.reset();
    }

    // Pins the fixed pixel layout of the 544×415 window: a 32-pixel top toolbar, the editor and
    // browser stacked on the left, a right-hand toolbar, and a 19-pixel status bar at the bottom.
    void windowAndRegions() {
        QCOMPARE(form->objectName(), QStringLiteral("Form1"));
        QCOMPARE(form->windowTitle(), QStringLiteral(" ZelkoHTML"));
        QCOMPARE(form->size(), QSize(544, 415));
        // The default size is the least; the window grows and maximises.
        QCOMPARE(form->minimumSize(), QSize(544, 415));
        QVERIFY(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        // Panel2 spans x 0..512 and the 32×32 corner Panel5 sits at x=512, giving 512+32 = 544,
        // the window width.
        QCOMPARE(zktest::named<QWidget>(*form, "Panel2")->geometry(), QRect(0, 0, 512, 32));
        QCOMPARE(zktest::named<QWidget>(*form, "Panel5")->geometry(), QRect(512, 0, 32, 32));
        // The editor begins right under Panel2 at y=32 and is 180 high, so it ends at y=212.
        QCOMPARE(QRect(zktest::editor(*form)->mapTo(form.get(), QPoint()),
                       zktest::editor(*form)->size()),
                 QRect(0, 32, 512, 180));
        // Panel1 runs from y=32 for 364 pixels down to y=396, where the status bar starts.
        QCOMPARE(zktest::named<QWidget>(*form, "Panel1")->geometry(), QRect(512, 32, 32, 364));
        // The status bar starts at 396 and is 19 high, ending at 415, the window height.
        QCOMPARE(form->statusBarClock()->Bar()->geometry(), QRect(0, 396, 544, 19));
        // The clock takes what the address and the code size leave: room for the time and
        // the date at least.
        QVERIFY(zktest::clockPanel(form.get())->width() >= 300);
        // QTRY because focus arrives through the event loop after the window is shown.
        QTRY_VERIFY(zktest::editor(*form)->hasFocus());
        // The clock timer fires once a second.
        QCOMPARE(zktest::clockTimer(form.get())->interval(), 1000);
        QVERIFY(zktest::clockTimer(form.get())->isActive());
        // The browser pane comes once the window has been painted.
        QTRY_VERIFY(zktest::browserPane(*form));
        QWebEngineView* pane = zktest::browserPane(*form);
        // The browser starts at y=216, 4 pixels below the editor's bottom at 212. It has the same
        // 180 height, so its bottom at 396 meets the status bar.
        QCOMPARE(QRect(pane->mapTo(form.get(), QPoint()), pane->size()), QRect(0, 216, 512, 180));
        QVERIFY(zktest::browserPane(*form)->isVisible());
        // Overlay panels wait parked below the client area.
        for (QWidget* p :
             {form->findChild<QWidget*>(QStringLiteral("Panel3")), form->imagePanel()->ListsPanel(),
              form->imagePanel()->ListPrompt(), form->codeOutput()->CodeViewPanel(),
              form->preferences()->Panel(), static_cast<QWidget*>(zktest::errorBanner(*form))}) {
            // y=436 is 21 pixels past the 415-pixel bottom, so a parked panel lies outside the
            // client area as well as being hidden.
            QVERIFY2(!p->isVisible(), qPrintable(p->objectName()));
            QCOMPARE(p->pos(), QPoint(0, 436));
        }
        // Sizes of the character table and the list-name prompt, fixed while they are parked.
        QCOMPARE(form->findChild<QWidget*>(QStringLiteral("Panel3"))->size(), QSize(280, 288));
        QCOMPARE(form->imagePanel()->ListPrompt()->size(), QSize(180, 146));
        // Banner and message-label sizes; alwaysOnTop's neighbour overlayPanelsTakeTurns relies on
        // the 276×116 banner size to pick a point inside it.
        QCOMPARE(zktest::errorBanner(*form)->size(), QSize(276, 116));
        QCOMPARE(zktest::errorText(*form)->size(), QSize(248, 48));
        QCOMPARE(zktest::named<QPushButton>(*form, "BoutError")->text(), QStringLiteral("Ok"));
        QVERIFY(!form->findChild<QWebEngineView*>(
            QStringLiteral("WebB2"))); // made when the image panel needs it
        // Like WebB2, the preferences panel's browser does not exist at start-up.
        QVERIFY(!form->preferences()->Panel()->findChild<QWebEngineView*>(QStringLiteral("WebB3")));
        // The code view's text is drawn on a light yellow base.
        QCOMPARE(zktest::codeText(*form)->palette().color(QPalette::Base), QColor(255, 255, 221));
    }

    // Checks each toolbar button's tooltip, its checkability, and either its drop-down menu or the
    // command that a left click runs.
    void buttonsHaveTooltipKindAndHandler() {
        for (const ButtonCase& c : kButtons) {
            QToolButton* b = button(form.get(), c.name);
            QVERIFY2(b, c.name);
            QCOMPARE(b->toolTip(), QString::fromUtf8(c.tooltip));
            QCOMPARE(b->isCheckable(), c.toggle);
            // A drop-down is not clicked. Clicking it would open its menu in a loop of its own,
            // which groupMenusSizesPresetsFaces handles with whenShown.
            if (!c.handler) {
                QVERIFY2(b->menu() != nullptr, c.name);
                QCOMPARE(b->popupMode(), QToolButton::InstantPopup);
                continue;
            }
            // Close what a previous command opened, so that every click starts alike.
            form->CloseOverlayPanels();
            // While the banner shows, the toolbars are disabled and clicks do nothing (see
            // errorBannerDisablesTheToolbars), so a banner raised by an earlier command must be
            // dismissed first.
            if (zktest::errorBanner(*form)->isVisible())
                form->BoutErrorClick();
            // Cleared before each click, so a name left by an earlier click cannot pass the
            // comparison.
            form->LastCommand.clear();
            QTest::mouseClick(b, Qt::LeftButton);
            QCOMPARE(form->LastCommand, QString::fromLatin1(c.handler));
        }
        // Some buttons show a short caption as their text, on top of their tooltip.
        QCOMPARE(button(form.get(), "BoutFntName")->text(), QStringLiteral("P"));
        QCOMPARE(button(form.get(), "BoutNormal")->text(), QStringLiteral("N"));
        QCOMPARE(button(form.get(), "BoutFontGras")->text(), QStringLiteral("G"));
        QCOMPARE(button(form.get(), "BoutCarac")->text(), QStringLiteral("abc"));
        // Drop-down menus: Popup6 holds the faces, Popup1 the sizes, Popup3 the text effects,
        // Popup4 the presets.
        QCOMPARE(form->findChild<QToolButton*>(QStringLiteral("BoutFntName"))->menu(),
                 form->findChild<QMenu*>(QStringLiteral("Popup6")));
        QCOMPARE(form->findChild<QToolButton*>(QStringLiteral("BoutTaille"))->menu(),
                 form->findChild<QMenu*>(QStringLiteral("Popup1")));
        QCOMPARE(zktest::named<QToolButton>(*form, "BoutMisc")->menu(),
                 form->findChild<QMenu*>(QStringLiteral("Popup3")));
        QCOMPARE(zktest::named<QToolButton>(*form, "BoutPredefini")->menu(),
                 form->findChild<QMenu*>(QStringLiteral("Popup4")));
    }

    // Walks kItems, checking each action's place, name, caption and shortcut, and triggering those
    // that have a handler.
    void menuItemsInOrderWithCaptionsShortcutsAndHandlers() {
        QMap<QString, int> position;
        for (const ItemCase& c : kItems) {
            auto* menu = form->findChild<QMenu*>(QLatin1String(c.menu));
            QVERIFY(menu);
            // Reads this menu's next position, then advances it. For example, the third Popup5 row
            // compares against actions().at(2).
            const int at = position[QLatin1String(c.menu)]++;
            const QList<QAction*> actions = menu->actions();
            // Fails cleanly instead of calling at() out of range when a menu has fewer actions
            // than rows.
            QVERIFY(at < actions.size());
            QAction* a = actions.at(at);
            if (!c.item) {
                QVERIFY2(a->isSeparator(), c.menu);
                continue;
            }
            QCOMPARE(a->objectName(), QLatin1String(c.item));
            QCOMPARE(a->text(), QString::fromUtf8(c.caption));
            // An empty string makes an empty QKeySequence, so an item without a listed shortcut
            // must have none.
            QCOMPARE(a->shortcut(), QKeySequence(QString::fromLatin1(c.shortcut)));
            // QuitterTray has no handler here because triggering it would end the window.
            if (!c.handler)
                continue;
            // Each trigger starts with no overlay open, so a command that opens a panel cannot
            // affect the next one.
            form->CloseOverlayPanels();
            form->LastCommand.clear();
            a->trigger();
            QCOMPARE(form->LastCommand, QString::fromLatin1(c.handler));
        }
        // position now holds each menu's row count; e.g. Popup9 has four rows (three items and a
        // separator), matching the four actions trayMenuAndWindowVisibility expects.
        for (auto it = position.begin(); it != position.end(); ++it)
            QCOMPARE(form->findChild<QMenu*>(it.key())->actions().size(), it.value());
    }

    // Covers the size menu, the preset menu and the face menu with its two-column grid of buttons.
    void groupMenusSizesPresetsFaces() {
        // Popup1 holds exactly H1..H7 in order and nothing else.
        QCOMPARE(form->findChild<QMenu*>(QStringLiteral("Popup1"))->actions().size(), 7);
        for (int i = 1; i <= 7; ++i) {
            QAction* h = form->MenuItem(QStringLiteral("H%1").arg(i));
            QCOMPARE(h->text(), QStringLiteral("H&%1").arg(i));
            // The size number is carried in the action's data, e.g. H3 holds 3.
            QCOMPARE(h->data().toInt(), i);
            QCOMPARE(form->findChild<QMenu*>(QStringLiteral("Popup1"))->actions().at(i - 1), h);
        }
        for (int i = 1; i <= 8; ++i) {
            QAction* p = form->MenuItem(QStringLiteral("P%1").arg(i));
            QCOMPARE(p->text(), QStringLiteral("Config &%1").arg(i));
            QCOMPARE(form->findChild<QMenu*>(QStringLiteral("Popup4"))->actions().at(i - 1), p);
            form->LastCommand.clear();
            p->trigger();
            // Each of the eight preset items is expected to report the same name, P1Click.
            QCOMPARE(form->LastCommand, QStringLiteral("P1Click"));
        }
        // After the eight presets come a separator at index 8 and the save item at index 9.
        QVERIFY(form->findChild<QMenu*>(QStringLiteral("Popup4"))->actions().at(8)->isSeparator());
        QCOMPARE(form->findChild<QMenu*>(QStringLiteral("Popup4"))->actions().at(9),
                 form->findChild<QAction*>(QStringLiteral("SauvegarderP")));
        QCOMPARE(form->findChild<QAction*>(QStringLiteral("SauvegarderP"))->text(),
                 QStringLiteral("&Sauvegarder"));
        form->LastCommand.clear();
        form->findChild<QAction*>(QStringLiteral("SauvegarderP"))->trigger();
        QCOMPARE(form->LastCommand, QStringLiteral("SauvegarderPClick"));

        // Faces: 24 names, two columns with T12 heading the second.
        for (int i = 0; i < 24; ++i) {
            // Each face action carries its 0-based index as data, matching kFaces.
            QAction* t = form->MenuItem(QStringLiteral("T%1").arg(i));
            QCOMPARE(t->text(), QString::fromUtf8(kFaces[i]));
            QCOMPARE(t->data().toInt(), i);
        }
        // The face menu is shown as QPushButton cells FaceCell0..FaceCell23 inside the FaceColumns
        // widget, separate from the T actions.
        auto cell = [&](int i) {
            return form->findChild<QWidget*>(QStringLiteral("FaceColumns"))
                ->findChild<QPushButton*>(QStringLiteral("FaceCell%1").arg(i));
        };
        // The menu runs its own loop: look at it and choose from inside.
        bool seen = false;
        QPoint menuAt;
        // The callback runs while showMenu's own loop is running. It records where the menu opened
        // and clicks cell 17, which kFaces lists as "Tahoma".
        zktest::whenShown(form->findChild<QMenu*>(QStringLiteral("Popup6")), [&] {
            seen = true;
            menuAt = form->findChild<QMenu*>(QStringLiteral("Popup6"))->pos();
            QTest::mouseClick(cell(17), Qt::LeftButton);
        });
        form->findChild<QToolButton*>(QStringLiteral("BoutFntName"))
            ->showMenu(); // returns when the menu has closed
        // seen proves the callback ran, i.e. the menu really opened.
        QVERIFY(seen);
        QTRY_VERIFY(!form->findChild<QMenu*>(QStringLiteral("Popup6"))->isVisible());
        // In global coordinates, the menu's top is at least 20 pixels below the button's top, so
        // it opens beneath the button.
        QVERIFY(menuAt.y() >= form->findChild<QToolButton*>(QStringLiteral("BoutFntName"))
                                      ->mapToGlobal(QPoint(0, 0))
                                      .y() +
                                  20); // below it
        QCOMPARE(cell(0)->text(), QStringLiteral("Abadi MT Condensed"));
        // Cells 0..11 form the first column and 12..23 the second. Cell 12 sits right of cell 0 on
        // the same row, cell 11 sits under cell 10 in cell 0's column, and cell 23 shares cell
        // 12's column.
        QVERIFY(cell(12)->x() > cell(0)->x());
        QCOMPARE(cell(12)->y(), cell(0)->y());
        QCOMPARE(cell(11)->x(), cell(0)->x());
        QVERIFY(cell(11)->y() > cell(10)->y());
        QCOMPARE(cell(23)->x(), cell(12)->x());
        // A click on a cell chose the face and closed the menu.
        QCOMPARE(form->LastCommand, QStringLiteral("T0Click"));
        // The stored face is kFaces[17], and cell 17 alone is checked afterwards.
        QCOMPARE(form->settings.fmt.FontFace, std::string("Tahoma"));
        QVERIFY(cell(17)->isChecked());
        QVERIFY(!cell(0)->isChecked());
    }

    // Each of the four style buttons stores a distinct power of two (1, 2, 4, 8) in its field. N
    // resets all four while leaving the other formatting fields as they were.
    void styleButtonsStoreTheirWeights() {
        struct Case {
            const char* button;
            // A pointer to member lets one loop read whichever field a case names.
            std::uint8_t zk::FormattingState::*flag;
            int weight;
        };
        const Case cases[] = {
            {"BoutFontGras", &zk::FormattingState::Bold, 1},
            {"BoutFontItalique", &zk::FormattingState::Italic, 2},
            {"BoutFontSouligne", &zk::FormattingState::Underline, 4},
            {"BoutFontBarre", &zk::FormattingState::StrikeOut, 8},
        };
        for (const Case& c : cases) {
            QToolButton* b = form->findChild<QToolButton*>(QLatin1String(c.button));
            QTest::mouseClick(b, Qt::LeftButton);
            QVERIFY(b->isChecked());
            QCOMPARE(int(form->settings.fmt.*c.flag), c.weight);
        }
        // "N" clears the four and raises their buttons; size, face, colour, alignment stay.
        form->settings.fmt.FontColor = 0x123456;
        QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutAlignCentre")),
                          Qt::LeftButton);
        QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutNormal")),
                          Qt::LeftButton);
        for (const Case& c : cases) {
            QVERIFY(!form->findChild<QToolButton*>(QLatin1String(c.button))->isChecked());
            QCOMPARE(int(form->settings.fmt.*c.flag), 0);
        }
        // Colour and alignment are unchanged by N.
        QCOMPARE(form->settings.fmt.FontColor, 0x123456);
        QCOMPARE(int(form->settings.fmt.Alignment), 1);
        // Bold then up again.
        QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutFontGras")),
                          Qt::LeftButton);
        QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutFontGras")),
                          Qt::LeftButton);
        // The second click raises the button and stores 0.
        QCOMPARE(int(form->settings.fmt.Bold), 0);
    }

    // Alignment values are 0 for left, 1 for centre and 2 for right. After each click exactly one
    // of the three buttons is down, and it is the one clicked.
    void alignmentIsARadioGroup() {
        struct Case {
            const char* button;
            int alignment;
        };
        const Case cases[] = {{"BoutAlignDroite", 2},
                              {"BoutAlignCentre", 1},
                              {"BoutAlignCentre", 1}, // the one down stays down
                              {"BoutAlignGauche", 0}};
        for (const Case& c : cases) {
            QTest::mouseClick(form->findChild<QToolButton*>(QLatin1String(c.button)),
                              Qt::LeftButton);
            QCOMPARE(int(form->settings.fmt.Alignment), c.alignment);
            int down = 0;
            for (QToolButton* b :
                 {form->findChild<QToolButton*>(QStringLiteral("BoutAlignGauche")),
                  form->findChild<QToolButton*>(QStringLiteral("BoutAlignCentre")),
                  form->findChild<QToolButton*>(QStringLiteral("BoutAlignDroite"))})
                down += b->isChecked() ? 1 : 0;
            // Counted over all three buttons on every step, including the repeated click on an
            // already-checked centre button.
            QCOMPARE(down, 1);
            QVERIFY(form->findChild<QToolButton*>(QLatin1String(c.button))->isChecked());
        }
    }

    // Triggering an item checks it alone and stores its index. The repeated 3 and 23 show that
    // triggering the checked item leaves it checked instead of toggling it off.
    void sizeAndFaceMenusKeepExactlyOneCheck() {
        const int sizes[] = {1, 7, 3, 3};
        for (int n : sizes) {
            form->MenuItem(QStringLiteral("H%1").arg(n))->trigger();
            int which = 0;
            QCOMPARE(checkedCount(form.get(), QStringLiteral("H"), 1, 7, &which), 1);
            QCOMPARE(which, n);
            // FontSizeIndex equals the item number, 1..7.
            QCOMPARE(int(form->settings.fmt.FontSizeIndex), n);
        }
        const int faces[] = {7, 1, 23, 23};
        for (int n : faces) {
            form->MenuItem(QStringLiteral("T%1").arg(n))->trigger();
            int which = -1;
            QCOMPARE(checkedCount(form.get(), QStringLiteral("T"), 0, 23, &which), 1);
            QCOMPARE(which, n);
            // FontFaceIndex is 0-based like the T items, and FontFace holds the matching kFaces
            // name.
            QCOMPARE(int(form->settings.fmt.FontFaceIndex), n);
            QCOMPARE(QString::fromStdString(form->settings.fmt.FontFace),
                     QString::fromUtf8(kFaces[n]));
            // The character table follows the face.
            QCOMPARE(form->findChild<QWidget*>(QStringLiteral("Panel3"))->font().family(),
                     QString::fromUtf8(kFaces[n]));
            QCOMPARE(form->findChild<QLabel*>(QStringLiteral("CharLoop"))->font().family(),
                     QString::fromUtf8(kFaces[n]));
            // The CharLoop label follows the face but keeps an 18-point size.
            QCOMPARE(form->findChild<QLabel*>(QStringLiteral("CharLoop"))->font().pointSize(), 18);
        }
    }

    // The font colour button opens the colour dialog with the stored colour. A cancelled dialog
    // leaves the colour as it was; an accepted one stores the choice.
    void fontColourDialog() {
        form->settings.fmt.FontColor = 0x0000FF; // red
        // nullopt makes the fake dialog behave as if cancelled.
        zktest::dialogs().color = std::nullopt;
        QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutFontcouleur")),
                          Qt::LeftButton);
        QCOMPARE(zktest::dialogs().colorCalls, 1);
        // The stored value keeps red in its lowest byte: 0x0000FF is offered as QColor(255, 0, 0).
        QCOMPARE(zktest::dialogs().colorOffered, QColor(255, 0, 0));
        QCOMPARE(form->settings.fmt.FontColor, 0x0000FF); // cancelled: unchanged
        zktest::dialogs().color = QColor(0x11, 0x22, 0x33);
        QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutFontcouleur")),
                          Qt::LeftButton);
        // The chosen QColor(0x11, 0x22, 0x33) is stored as 0x332211, red low and blue high.
        QCOMPARE(form->settings.fmt.FontColor, 0x332211);
    }

    // Each effect button stores 1 and is down after one click, then stores 0 and is up after a
    // second click.
    void effectTogglesFlipTheirSwitch() {
        struct Case {
            const char* button;
            std::uint8_t zk::FormattingState::*flag;
        };
        const Case cases[] = {{"BoutSign", &zk::FormattingState::SignatureOn},
                              {"BoutScroll", &zk::FormattingState::ScrollingOn},
                              {"BoutVague", &zk::FormattingState::WavesOn},
                              {"BoutDegrade", &zk::FormattingState::GradientOn},
                              {"BoutNoBal", &zk::FormattingState::IgnoreTextTags}};
        for (const Case& c : cases) {
            QToolButton* b = form->findChild<QToolButton*>(QLatin1String(c.button));
            QTest::mouseClick(b, Qt::LeftButton);
            QCOMPARE(int(form->settings.fmt.*c.flag), 1);
            QVERIFY(b->isChecked());
            QTest::mouseClick(b, Qt::LeftButton);
            QCOMPARE(int(form->settings.fmt.*c.flag), 0);
            QVERIFY(!b->isChecked());
        }
    }

    // A right click opens the preferences on the tab tied to the button: 0 for the preferences and
    // preview buttons, 1 Signature, 2 Dégradé, 3 Scrolling, 4 Vagues, in the order of
    // preferencesPanelTabsAndOkButtons. It does not run the button's own command.
    void rightButtonOpensThePreferencesOnATab() {
        struct Case {
            QToolButton* button;
            int page;
            std::uint8_t zk::FormattingState::*flag; // left unchanged
        };
        const Case cases[] = {{zktest::named<QToolButton>(*form, "BoutPreferences"), 0, nullptr},
                              {zktest::named<QToolButton>(*form, "BoutNavIntegre"), 0, nullptr},
                              {form->findChild<QToolButton*>(QStringLiteral("BoutSign")), 1,
                               &zk::FormattingState::SignatureOn},
                              {form->findChild<QToolButton*>(QStringLiteral("BoutDegrade")), 2,
                               &zk::FormattingState::GradientOn},
                              {form->findChild<QToolButton*>(QStringLiteral("BoutScroll")), 3,
                               &zk::FormattingState::ScrollingOn},
                              {form->findChild<QToolButton*>(QStringLiteral("BoutVague")), 4,
                               &zk::FormattingState::WavesOn}};
        for (const Case& c : cases) {
            QToolButton* b = c.button;
            form->LastCommand.clear();
            QTest::mouseClick(b, Qt::RightButton);
            QVERIFY2(form->preferences()->Panel()->isVisible(), qPrintable(b->objectName()));
            QCOMPARE(pref<QTabWidget>("PageControl1")->currentIndex(), c.page);
            // 9 is the OpenPanel value for the preferences, as in overlayPanelsTakeTurns, where 3,
            // 7 and 8 are the character table, image lists and code view.
            QCOMPARE(int(form->OpenPanel), 9);
            // The preferences open at (0, 32), just under the top toolbar.
            QCOMPARE(form->preferences()->Panel()->pos(), QPoint(0, 32));
            QVERIFY(form->LastCommand.isEmpty()); // the button's own command did not run
            // A right click neither checks a toggle button nor sets its effect flag.
            QVERIFY(!b->isChecked());
            if (c.flag)
                QCOMPARE(int(form->settings.fmt.*c.flag), 0);
            // Applying closes the panel, so the next case starts with it closed.
            form->preferences()->ApplyPreferences();
            QVERIFY(!form->preferences()->Panel()->isVisible());
        }
        // With the panel open on "Vagues", a right click on BoutSign applies and closes it.
        form->settings.PreferencesPage = 4;
        form->preferences()->BoutPreferencesClick();
        QCOMPARE(pref<QTabWidget>("PageControl1")->currentIndex(), 4);
        QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutSign")),
                          Qt::RightButton);
        QVERIFY(!form->preferences()->Panel()->isVisible());
        QCOMPARE(int(form->OpenPanel), 0);
        // The page stays 4: the right click on BoutSign closed the open panel instead of switching
        // to page 1.
        QCOMPARE(int(form->settings.PreferencesPage), 4);
    }

    // Each of the six tabs has its own Ok button at the same place. Clicking it closes the panel
    // and keeps the page number of the tab that was shown.
    void preferencesPanelTabsAndOkButtons() {
        const char* const tabs[] = {"Général",   "Signature", "Dégradé",
                                    "Scrolling", "Vagues",    "A propos..."};
        QCOMPARE(pref<QTabWidget>("PageControl1")->count(), 6);
        const QList<QPushButton*> oks = {
            pref<QPushButton>("BoutOKConf0"), pref<QPushButton>("BoutOKConf1"),
            pref<QPushButton>("BoutOKCong2"), pref<QPushButton>("BoutOKConf3"),
            pref<QPushButton>("BoutOKConf4"), pref<QPushButton>("BoutOKConf5")};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(pref<QTabWidget>("PageControl1")->tabText(i), QString::fromUtf8(tabs[i]));
            form->settings.PreferencesPage = static_cast<std::uint8_t>(i);
            form->preferences()->BoutPreferencesClick();
            QVERIFY(form->preferences()->Panel()->isVisible());
            QCOMPARE(pref<QTabWidget>("PageControl1")->currentIndex(), i);
            QCOMPARE(oks[i]->text(), QStringLiteral("Ok"));
            // All six Ok buttons sit at (432, 120) on their pages.
            QCOMPARE(oks[i]->pos(), QPoint(432, 120));
            QTest::mouseClick(oks[i], Qt::LeftButton);
            QVERIFY(!form->preferences()->Panel()->isVisible());
            QCOMPARE(int(form->OpenPanel), 0);
            // PreferencesPage remembers the tab the panel was closed on.
            QCOMPARE(int(form->settings.PreferencesPage), i);
        }
        // A page number beyond the tabs: the error box, and no panel claims to be open.
        form->settings.PreferencesPage = 6;
        form->preferences()->BoutPreferencesClick();
        // The error dialog names the out-of-range page, here 6.
        QCOMPARE(zktest::dialogs().errors,
                 QStringList{QStringLiteral("List index out of bounds (6)")});
        QVERIFY(!form->preferences()->Panel()->isVisible());
        QCOMPARE(int(form->OpenPanel), 0);
    }

    // On the "A propos..." tab, the site and mail labels open a URL when clicked.
    void aboutTabAndLinks() {
        QCOMPARE(pref<QLabel>("ZelkoInfo3")->text(), QStringLiteral("Site:"));
        QCOMPARE(pref<QLabel>("ZelkoInfo4")->text(), QStringLiteral("Mail:"));
        // The logo's pixmap is 32×32.
        QVERIFY(!pref<QLabel>("ImageLogo")->pixmap().isNull());
        QCOMPARE(pref<QLabel>("ImageLogo")->pixmap().size(), QSize(32, 32));
        // The site label shows a pointing hand, like the character table's cells.
        QCOMPARE(pref<QLabel>("ZelkoInfo5")->cursor().shape(), Qt::PointingHandCursor);
        QList<QUrl> opened;
        // The recorder's open slot receives every URL that QDesktopServices would open for the
        // http and mailto schemes, so nothing external starts.
        zktest::UrlRecorder recorder(&opened);
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &recorder, "open");
        form->settings.PreferencesPage = 5;
        form->preferences()->BoutPreferencesClick();
        QTest::mouseClick(pref<QLabel>("ZelkoInfo5"), Qt::LeftButton);
        QTest::mouseClick(pref<QLabel>("ZelkoInfo6"), Qt::LeftButton);
        // The handlers are removed before the checks, because a failing QCOMPARE returns from the
        // slot and would leave them registered.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QCOMPARE(opened.size(), 2);
        // The site label's text is opened as it is; the mail label's text gets a mailto: prefix.
        QCOMPARE(opened[0].toString(), pref<QLabel>("ZelkoInfo5")->text());
        QCOMPARE(opened[1].toString(),
                 QStringLiteral("mailto:") + pref<QLabel>("ZelkoInfo6")->text());
    }

    // Each row focuses one control, presses one key and expects a given command, or none at all.
    // The editor answers all of Popup5's keys, the code view answers F12 and Ctrl+Z, and the image
    // list answers only Popup8's clipboard keys. Rubrique and the browser pane answer none.
    void shortcutsBelongToTheFocusedControlsMenu() {
        struct Case {
            const char* focus; // "Memo1", "Memo2", "ListImg", "Rubrique", "WebB"
            QKeyCombination key;
            const char* handler; // nullptr: the key runs nothing
        };
        const Case cases[] = {
            {"Memo1", QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete), "Couper1Click"},
            {"Memo1", QKeyCombination(Qt::ControlModifier, Qt::Key_Insert), "Copier1Click"},
            {"Memo1", QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert), "Coller1Click"},
            {"Memo1", QKeyCombination(Qt::ControlModifier, Qt::Key_Z), "Annuler1Click"},
            {"Memo1", QKeyCombination(Qt::Key_F12), "AperudansleNavigateurIntgr1Click"},
            {"Memo1", QKeyCombination(Qt::Key_F9), "Prfrences1Click"},
            {"Memo1", QKeyCombination(Qt::ControlModifier, Qt::Key_I), "Insreruneimage1Click"},
            {"Memo1", QKeyCombination(Qt::ControlModifier, Qt::Key_L), "CrerunLien1Click"},
            {"Memo1", QKeyCombination(Qt::Key_F1), "AideF11Click"},
            {"Memo2", QKeyCombination(Qt::Key_F12), "AperudansleNavigateurIntgr1Click"},
            {"Memo2", QKeyCombination(Qt::ControlModifier, Qt::Key_Z), "Annuler1Click"},
            {"ListImg", QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete), "CouperListeClick"},
            {"ListImg", QKeyCombination(Qt::ControlModifier, Qt::Key_Insert), "CopierListeClick"},
            {"ListImg", QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert), "CollerListeClick"},
            {"ListImg", QKeyCombination(Qt::ControlModifier, Qt::Key_Z), nullptr},
            {"ListImg", QKeyCombination(Qt::Key_F12), nullptr},
            {"ListImg", QKeyCombination(Qt::Key_F9), nullptr},
            {"ListImg", QKeyCombination(Qt::ControlModifier, Qt::Key_I), nullptr},
            {"Rubrique", QKeyCombination(Qt::Key_F1), nullptr},
            {"Rubrique", QKeyCombination(Qt::Key_F12), nullptr},
            {"Rubrique", QKeyCombination(Qt::ControlModifier, Qt::Key_L), nullptr},
            {"WebB", QKeyCombination(Qt::Key_F12), nullptr},
            {"WebB", QKeyCombination(Qt::Key_F9), nullptr},
            {"WebB", QKeyCombination(Qt::Key_F1), nullptr},
        };
        // The WebB rows need the browser pane, which appears only after painting.
        QTRY_VERIFY(zktest::browserPane(*form));
        for (const Case& c : cases) {
            const QString where = QLatin1String(c.focus);
            if (zktest::errorBanner(*form)->isVisible())
                form->BoutErrorClick();
            form->CloseOverlayPanels();
            QWidget* target = nullptr;
            if (where == QLatin1String("Memo1")) {
                target = zktest::editor(*form);
            } else if (where == QLatin1String("Memo2")) {
                // Opens the code view, whose text control is Memo2.
                form->codeOutput()->BoutCodeClick();
                target = zktest::codeText(*form);
            } else {
                // ListImg and Rubrique live in the image panel, so it is opened first.
                form->imagePanel()->BoutImageClick();
                target = where == QLatin1String("ListImg")
                             ? static_cast<QWidget*>(img<QListWidget>("ListImg"))
                         : where == QLatin1String("Rubrique")
                             ? static_cast<QWidget*>(img<QComboBox>("Rubrique"))
                             : nullptr;
                // For WebB, the image panel is closed again, which uncovers the browser. Its
                // focusProxy, when there is one, is the widget that actually takes the focus.
                if (!target) {
                    form->imagePanel()->BoutImgFermerClick();
                    target = zktest::browserPane(*form)->focusProxy()
                                 ? zktest::browserPane(*form)->focusProxy()
                                 : zktest::browserPane(*form);
                }
            }
            // The window must be active for the focus to land. The retry message reports the
            // active window and the focused widget's class if it does not.
            form->activateWindow();
            target->setFocus();
            QTRY_VERIFY2(
                target->hasFocus(),
                qPrintable(where + QStringLiteral(" active: ") +
                           (QApplication::activeWindow()
                                ? QApplication::activeWindow()->objectName()
                                : QStringLiteral("none")) +
                           QStringLiteral(" focus: ") +
                           (QApplication::focusWidget()
                                ? QString::fromLatin1(
                                      QApplication::focusWidget()->metaObject()->className())
                                : QStringLiteral("none"))));
            form->LastCommand.clear();
            // The QKeyCombination is split into key and modifiers for keyClick.
            QTest::keyClick(target, c.key.key(), c.key.keyboardModifiers());
            // A nullptr handler expects an empty name, so any command run by the key fails the
            // row.
            const QString expected = c.handler ? QLatin1String(c.handler) : QString();
            QVERIFY2(form->LastCommand == expected,
                     qPrintable(where + QStringLiteral(" ") + QKeySequence(c.key).toString() +
                                QStringLiteral(" ran '") + form->LastCommand + QLatin1Char('\'')));
        }
    }

    void editorKeysGoThroughTheMenu() {
        // Shift+Ins pastes through "Co&ller", Ctrl+Z undoes through "&Annuler".
        QTest::keyClicks(zktest::editor(*form), QStringLiteral("abc"));
        zktest::editor(*form)->selectAll();
        // With "abc" selected, Ctrl+Ins copies through Copier1.
        QTest::keyClick(zktest::editor(*form), Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(form->LastCommand, QStringLiteral("Copier1Click"));
        zktest::editor(*form)->moveCursor(QTextCursor::End);
        // With the cursor at the end, Shift+Ins pastes through Coller1, giving "abcabc".
        QTest::keyClick(zktest::editor(*form), Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(form->LastCommand, QStringLiteral("Coller1Click"));
        QCOMPARE(zktest::editor(*form)->toPlainText(), QStringLiteral("abcabc"));
        // Typing still reaches the editor.
        zktest::typeText(zktest::editor(*form), QStringLiteral("é€"));
        // "€" lies outside Latin-1; it still reaches the editor after the shortcut handling above.
        QCOMPARE(zktest::editor(*form)->toPlainText(), QStringLiteral("abcabcé€"));
    }

    // ShowError shows the banner, plays one information sound and disables Panel1 and Panel2. Menu
    // shortcuts keep working, and only BoutError enables the toolbars again.
    void errorBannerDisablesTheToolbars() {
        // Baseline, so exactly one added sound per ShowError can be checked.
        const int sounds = zk::platform::informationSoundCount();
        form->ShowError(QStringLiteral("\r\nERREUR en écriture"));
        QVERIFY(zktest::errorBanner(*form)->isVisible());
        QCOMPARE(zktest::errorBanner(*form)->pos(), QPoint(124, 156));
        // The leading "\r\n" is shown as "\n".
        QCOMPARE(zktest::errorText(*form)->text(), QStringLiteral("\nERREUR en écriture"));
        QVERIFY(!zktest::named<QWidget>(*form, "Panel1")->isEnabled());
        QVERIFY(!zktest::named<QWidget>(*form, "Panel2")->isEnabled());
        QCOMPARE(zk::platform::informationSoundCount(), sounds + 1);
        // No toolbar button reacts, drop-downs and right clicks included.
        form->LastCommand.clear();
        for (const ButtonCase& c : kButtons) {
            QToolButton* b = button(form.get(), c.name);
            if (b->parentWidget() == zktest::named<QWidget>(*form, "Panel5"))
                continue; // the corner is not a toolbar
            // Both mouse buttons are tried, so neither a drop-down nor a right-click preferences
            // opening gets through.
            QTest::mouseClick(b, Qt::LeftButton);
            QTest::mouseClick(b, Qt::RightButton);
        }
        QCOMPARE(form->LastCommand, QString());
        QVERIFY(!form->preferences()->Panel()->isVisible());
        // The face menu did not open from its disabled button.
        QVERIFY(!form->findChild<QMenu*>(QStringLiteral("Popup6"))->isVisible());
        // Shortcuts still work.
        zktest::editor(*form)->setFocus();
        // F9 still reaches the preferences through the editor's menu shortcut.
        QTest::keyClick(zktest::editor(*form), Qt::Key_F9);
        QCOMPARE(form->LastCommand, QStringLiteral("Prfrences1Click"));
        QVERIFY(form->preferences()->Panel()->isVisible());
        // A second message replaces the first; the preferences' Ok still works.
        form->ShowError(QStringLiteral("\r\nConfiguration non définie"));
        // The message is replaced, not appended.
        QCOMPARE(zktest::errorText(*form)->text(), QStringLiteral("\nConfiguration non définie"));
        QTest::mouseClick(pref<QPushButton>("BoutOKConf0"), Qt::LeftButton);
        QVERIFY(!form->preferences()->Panel()->isVisible());
        // Closing the preferences does not enable the toolbars; the banner still holds them.
        QVERIFY(!zktest::named<QWidget>(*form, "Panel1")->isEnabled());
        // One Ok hides it and enables both toolbars.
        QTest::mouseClick(zktest::named<QPushButton>(*form, "BoutError"), Qt::LeftButton);
        QVERIFY(!zktest::errorBanner(*form)->isVisible());
        // Once dismissed, the banner goes back to its parked place.
        QCOMPARE(zktest::errorBanner(*form)->pos(), QPoint(0, 436));
        QVERIFY(zktest::named<QWidget>(*form, "Panel1")->isEnabled());
        QVERIFY(zktest::named<QWidget>(*form, "Panel2")->isEnabled());
        QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutFontGras")),
                          Qt::LeftButton);
        QCOMPARE(form->LastCommand, QStringLiteral("BoutFontGrasClick"));
    }

    // Only one overlay panel is open at a time. Clicking another panel's button replaces the open
    // one, and clicking the open panel's own button closes it, setting OpenPanel to 0.
    void overlayPanelsTakeTurns() {
        struct Step {
            const char* button; // the toolbar button clicked
            int openPanel;
            QWidget* shown; // the panel visible afterwards, or nullptr
            QPoint at;
        };
        const Step steps[] = {
            {"BoutCarac", 3, form->findChild<QWidget*>(QStringLiteral("Panel3")), QPoint(120, 72)},
            {"BoutImage", 7, form->imagePanel()->ListsPanel(), QPoint(0, 216)},
            {"BoutCode", 8, form->codeOutput()->CodeViewPanel(), QPoint(0, 32)},
            {"BoutPreferences", 9, form->preferences()->Panel(), QPoint(0, 32)},
            {"BoutPreferences", 0, nullptr, {}},
            {"BoutCode", 8, form->codeOutput()->CodeViewPanel(), QPoint(0, 32)},
            {"BoutCode", 0, nullptr, {}},
            {"BoutImage", 7, form->imagePanel()->ListsPanel(), QPoint(0, 216)},
            {"BoutImage", 0, nullptr, {}},
            {"BoutCarac", 3, form->findChild<QWidget*>(QStringLiteral("Panel3")), QPoint(120, 72)},
            {"BoutCarac", 0, nullptr, {}},
        };
        const QList<QWidget*> panels = {
            form->findChild<QWidget*>(QStringLiteral("Panel3")), form->imagePanel()->ListsPanel(),
            form->codeOutput()->CodeViewPanel(), form->preferences()->Panel()};
        for (const Step& s : steps) {
            QTest::mouseClick(zktest::named<QToolButton>(*form, s.button), Qt::LeftButton);
            QCOMPARE(int(form->OpenPanel), s.openPanel);
            for (QWidget* p : panels) {
                // Every step checks all four panels: the shown one at its position, the others
                // hidden at (0, 436).
                const bool expected = p == s.shown;
                QCOMPARE(p->isVisible(), expected);
                QCOMPARE(p->pos(), expected ? s.at : QPoint(0, 436));
            }
        }
        // Closing the code view gives the focus back to the editor.
        QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutCode"), Qt::LeftButton);
        // Opening the code view gives its text the focus; the second click closes it and the
        // editor gets the focus back.
        QTRY_VERIFY(zktest::codeText(*form)->hasFocus());
        QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutCode"), Qt::LeftButton);
        QTRY_VERIFY(zktest::editor(*form)->hasFocus());
        // Nothing open: closing does nothing.
        form->CloseOverlayPanels();
        QCOMPARE(int(form->OpenPanel), 0);
        // The banner and the list prompt stand above an open panel and leave OpenPanel alone.
        form->characterTable()->BoutCaracClick();
        form->ShowError(QStringLiteral("x"));
        QCOMPARE(int(form->OpenPanel), 3);
        QVERIFY(zktest::errorBanner(*form)->isVisible());
        QVERIFY(form->findChild<QWidget*>(QStringLiteral("Panel3"))->isVisible());
        // Given the banner's top left (124, 156) and its 276×116 size, the point (262, 256) lies
        // inside it. Finding the banner or one of its children there shows it is drawn above
        // Panel3.
        QWidget* top = form->childAt(QPoint(124 + 138, 156 + 100));
        QVERIFY(top == zktest::errorBanner(*form) || zktest::errorBanner(*form)->isAncestorOf(top));
    }

    // Escape closes the open overlay panel as its "Annuler" would: the preferences' fields
    // are not copied back; the editor gets the keys back. With nothing open the key is the
    // focused control's.
    void escapeClosesTheOpenPanelWithoutApplyingIt() {
        // One Escape case: the button that opens the panel, the panel itself, and the widget that
        // holds the keys when Escape is pressed.
        struct PanelCase {
            const char* button; // the toolbar button clicked
            QWidget* panel;
            QWidget* focus; // where the keys are when Escape is pressed
        };
        zk::ui::PreferencesPanel* prefs = form->preferences();
        // The preferences appear twice, with a line edit and then a check box holding the focus,
        // so Escape is tried from both kinds of control.
        const PanelCase cases[] = {
            {"BoutCarac", form->findChild<QWidget*>(QStringLiteral("Panel3")),
             zktest::editor(*form)},
            {"BoutImage", form->imagePanel()->ListsPanel(), img<QListWidget>("ListImg")},
            {"BoutCode", form->codeOutput()->CodeViewPanel(), zktest::codeText(*form)},
            {"BoutPreferences", prefs->Panel(), pref<QLineEdit>("EditLimit")},
            {"BoutPreferences", prefs->Panel(), pref<QCheckBox>("CheckBulle")},
        };
        for (const PanelCase& c : cases) {
            QTest::mouseClick(zktest::named<QToolButton>(*form, c.button), Qt::LeftButton);
            QVERIFY(c.panel->isVisible());
            const int open = int(form->OpenPanel);
            QVERIFY(open != 0);
            // Unconfirmed changes in the preferences.
            pref<QCheckBox>("CheckBulle")->setChecked(false);
            pref<QLineEdit>("EditLimit")->setText(QStringLiteral("321"));
            c.focus->setFocus();
            QTRY_VERIFY(c.focus->hasFocus());
            form->LastCommand.clear();
            QTest::keyClick(c.focus, Qt::Key_Escape);
            QVERIFY2(!c.panel->isVisible(), c.focus->metaObject()->className());
            QCOMPARE(int(form->OpenPanel), 0);
            QCOMPARE(c.panel->pos(), QPoint(0, 436));
            // Escape runs the form's FormEscapeKeyDown whichever control holds the keys.
            QCOMPARE(form->LastCommand, QStringLiteral("FormEscapeKeyDown"));
            QTRY_VERIFY(zktest::editor(*form)->hasFocus());
            // ShowHints stays 1 and CodeSizeLimit stays 0: the unchecked box and "321" were not
            // applied.
            QCOMPARE(int(form->settings.ShowHints), 1);
            QCOMPARE(int(form->settings.fmt.CodeSizeLimit), 0);
        }
        // Opened again, the preferences show the state, not what Escape left behind.
        QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutPreferences"), Qt::LeftButton);
        // Reopening reloads the widgets from the settings.
        QVERIFY(pref<QCheckBox>("CheckBulle")->isChecked());
        QCOMPARE(pref<QLineEdit>("EditLimit")->text(), QStringLiteral("0"));
        // Escape with the editor focused also closes the preferences.
        QTest::keyClick(zktest::editor(*form), Qt::Key_Escape);
        QCOMPARE(int(form->OpenPanel), 0);

        // Nothing open: Escape is no command, and the editor goes on as before.
        form->LastCommand.clear();
        // "ab", Escape, "c" leaves "abc": with nothing open, Escape neither runs a command nor
        // disturbs the text.
        QTest::keyClicks(zktest::editor(*form), QStringLiteral("ab"));
        QTest::keyClick(zktest::editor(*form), Qt::Key_Escape);
        QTest::keyClicks(zktest::editor(*form), QStringLiteral("c"));
        QCOMPARE(zktest::editor(*form)->toPlainText(), QStringLiteral("abc"));
        QVERIFY(form->LastCommand.isEmpty());
    }

    // Escape in the list-name prompt is its "Annuler": no list is made or renamed, the image
    // panel stays open with the keys in its list; a second Escape closes the panel.
    void escapeCancelsTheListNamePrompt() {
        // Escape in the prompt runs BoutMessAnnuleClick. The image panel stays open (OpenPanel 7)
        // with the list focused, and no list or file is created or renamed.
        zk::ui::ImageListPanel* images = form->imagePanel();
        QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutImage"), Qt::LeftButton);
        // BoutImgNouv opens the prompt for a new list.
        QTest::mouseClick(img<QToolButton>("BoutImgNouv"), Qt::LeftButton);
        QVERIFY(images->ListPrompt()->isVisible());
        QTest::keyClicks(img<QLineEdit>("EditMessListe"), QStringLiteral("fleurs"));
        QTest::keyClick(img<QLineEdit>("EditMessListe"), Qt::Key_Escape);
        QVERIFY(!images->ListPrompt()->isVisible());
        // The prompt is left with mode 0, so nothing is pending.
        QCOMPARE(int(images->ListPromptMode()), 0);
        QCOMPARE(form->LastCommand, QStringLiteral("BoutMessAnnuleClick"));
        QCOMPARE(img<QComboBox>("Rubrique")->count(), 0);
        // Data/Listes holds no file after the cancel.
        QVERIFY(QDir(folder->file(QStringLiteral("Data/Listes"))).entryList(QDir::Files).isEmpty());
        QCOMPARE(int(form->OpenPanel), 7);
        QTRY_VERIFY(img<QListWidget>("ListImg")->hasFocus());

        // Renaming: the list keeps its name and its file.
        QTest::mouseClick(img<QToolButton>("BoutImgNouv"), Qt::LeftButton);
        img<QLineEdit>("EditMessListe")
            ->clear(); // the prompt keeps the last name typed, as "Annuler" does
        QTest::keyClicks(img<QLineEdit>("EditMessListe"), QStringLiteral("arbres"));
        // Return confirms: one list is made, and its file appears as arbres.lst.
        QTest::keyClick(img<QLineEdit>("EditMessListe"), Qt::Key_Return);
        QCOMPARE(img<QComboBox>("Rubrique")->count(), 1);
        // BoutImgRen reopens the prompt for renaming. selectAll makes the typed name replace the
        // old one.
        QTest::mouseClick(img<QToolButton>("BoutImgRen"), Qt::LeftButton);
        QVERIFY(images->ListPrompt()->isVisible());
        img<QLineEdit>("EditMessListe")->selectAll();
        QTest::keyClicks(img<QLineEdit>("EditMessListe"), QStringLiteral("forets"));
        QTest::keyClick(img<QLineEdit>("EditMessListe"), Qt::Key_Escape);
        QVERIFY(!images->ListPrompt()->isVisible());
        QCOMPARE(img<QComboBox>("Rubrique")->itemText(0), QStringLiteral("arbres"));
        // The list's name and file stay "arbres" after the cancelled rename.
        QCOMPARE(QDir(folder->file(QStringLiteral("Data/Listes"))).entryList(QDir::Files),
                 QStringList{QStringLiteral("arbres.lst")});

        // Escape from the list, with no prompt open, closes the image panel.
        QTest::keyClick(img<QListWidget>("ListImg"), Qt::Key_Escape);
        QCOMPARE(int(form->OpenPanel), 0);
        QVERIFY(!images->ListsPanel()->isVisible());
    }

    // The character table holds 224 labels, CH0..CH223.
    void characterTableCells() {
        QCOMPARE(form->findChild<QWidget*>(QStringLiteral("Panel3"))
                     ->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^CH\\d+$")))
                     .size(),
                 224);
        struct Cell {
            int n;
            QString text;
            QPoint at;
        };
        // Cells lie on a 16-column grid with a 16-pixel pitch from (12, 12): x = 12 + 16 × (n mod
        // 16), y = 12 + 16 × (n div 16). For example, 117 is column 5, row 7, at (92, 124), and
        // 223 is column 15, row 13, at (252, 220).
        const Cell cells[] = {
            {0, QStringLiteral(" "), {12, 12}},       {1, QStringLiteral("!"), {28, 12}},
            {16, QStringLiteral("0"), {12, 28}},      {96, QString(QChar(0x20AC)), {12, 108}},
            {117, QString(QChar(0x2022)), {92, 124}}, {223, QStringLiteral("ÿ"), {252, 220}}};
        for (const Cell& c : cells) {
            auto* cell = form->findChild<QWidget*>(QStringLiteral("Panel3"))
                             ->findChild<QLabel*>(QStringLiteral("CH%1").arg(c.n));
            QVERIFY(cell);
            QCOMPARE(cell->text(), c.text);
            // Each cell's Tag property is its index plus 32, e.g. 32 for cell 0.
            QCOMPARE(cell->property("Tag").toInt(), c.n + 32);
            QCOMPARE(cell->geometry(), QRect(c.at, QSize(16, 16)));
            QCOMPARE(cell->alignment(), Qt::AlignCenter);
            QCOMPARE(cell->cursor().shape(), Qt::PointingHandCursor);
            // Cells take Panel3's font, which follows the chosen face (see
            // sizeAndFaceMenusKeepExactlyOneCheck).
            QCOMPARE(cell->font().family(),
                     form->findChild<QWidget*>(QStringLiteral("Panel3"))->font().family());
        }
    }

    // BoutTop toggles AlwaysOnTop between 0 and 1 and sets the window topmost to match, without
    // hiding or moving it.
    void alwaysOnTop() {
        QCOMPARE(int(form->settings.AlwaysOnTop), 0);
        QVERIFY(!form->IsTopmost());
        // Kept to show that the toggle leaves the window where it was.
        const QPoint at = form->pos();
        QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutTop"), Qt::LeftButton);
        QCOMPARE(int(form->settings.AlwaysOnTop), 1);
        QVERIFY(form->IsTopmost());
        QVERIFY(zktest::named<QToolButton>(*form, "BoutTop")->isChecked());
        QVERIFY(form->isVisible());
        QCOMPARE(form->pos(), at);
        QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutTop"), Qt::LeftButton);
        QCOMPARE(int(form->settings.AlwaysOnTop), 0);
        QVERIFY(!form->IsTopmost());
        // A value of 2 read from the file: the press makes it 3 and changes nothing.
        form->settings.AlwaysOnTop = 2;
        // The button is unchecked by hand to match a stored value that is neither 0 nor 1.
        zktest::named<QToolButton>(*form, "BoutTop")->setChecked(false);
        QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutTop"), Qt::LeftButton);
        QCOMPARE(int(form->settings.AlwaysOnTop), 3);
        QVERIFY(!form->IsTopmost());
    }

    // Before showing, Popup9Popup enables Afficher only when the window is hidden and Cacher only
    // when it is shown. CacherTrayClick hides the window when a tray exists and minimises it
    // otherwise.
    void trayMenuAndWindowVisibility() {
        QVERIFY(zktest::trayIcon(*form));
        QCOMPARE(zktest::named<QMenu>(*form, "Popup9")->actions().size(), 4);
        // Window shown: Afficher is disabled and Cacher is enabled.
        form->Popup9Popup();
        QVERIFY(!zktest::named<QAction>(*form, "AfficherTray")->isEnabled());
        QVERIFY(zktest::named<QAction>(*form, "CacherTray")->isEnabled());
        form->TrayDblClick(); // shown already: nothing changes
        QVERIFY(form->isVisible());

        form->CacherTrayClick();
        // The branch depends on whether the system offers a tray.
        if (form->TrayAvailable()) {
            QVERIFY(!form->isVisible());
            form->Popup9Popup();
            QVERIFY(zktest::named<QAction>(*form, "AfficherTray")->isEnabled());
            QVERIFY(!zktest::named<QAction>(*form, "CacherTray")->isEnabled());
            form->TrayDblClick();
            QVERIFY(form->isVisible());
        } else {
            // No notification area: the window goes to the task bar, never out of reach.
            QTRY_VERIFY(form->isMinimized());
            QVERIFY(form->isVisible());
            form->AfficherTrayClick(); // visible (minimised): nothing
            // A request from a second copy restores a minimised window.
            form->RaiseFromOtherCopy();
            QTRY_VERIFY(!form->isMinimized());
        }
        // A hidden window: "&Afficher" only.
        form->hide();
        form->Popup9Popup();
        QVERIFY(zktest::named<QAction>(*form, "AfficherTray")->isEnabled());
        QVERIFY(!zktest::named<QAction>(*form, "CacherTray")->isEnabled());
        zktest::named<QAction>(*form, "AfficherTray")->trigger();
        QVERIFY(form->isVisible());
        QCOMPARE(form->LastCommand, QStringLiteral("AfficherTrayClick"));
        // A second copy's request raises a hidden window too.
        QSignalSpy raised(form.get(), &TForm1::raisedByOtherCopy);
        form->hide();
        form->RaiseFromOtherCopy();
        QVERIFY(form->isVisible());
        QCOMPARE(raised.size(), 1);
    }

    void tooltipsFollowTheShowHintSwitch() {
        const QPoint inside(5, 5);
        // Sends a synthetic tooltip help event to BoutFontGras at (5, 5) and returns the text
        // shown, or an empty string if no tooltip appears.
        auto ask = [&] {
            QToolTip::hideText(); // goes after a short delay: wait until it is gone
            // If the previous tooltip will not go away, a marker string is returned so the
            // comparison fails with a readable reason.
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); },
                                 zktest::kWindowSystemTimeoutMs))
                return QStringLiteral("(the previous tooltip stays)");
            QHelpEvent help(
                QEvent::ToolTip, inside,
                form->findChild<QToolButton*>(QStringLiteral("BoutFontGras"))->mapToGlobal(inside));
            QCoreApplication::sendEvent(
                form->findChild<QToolButton*>(QStringLiteral("BoutFontGras")), &help);
            // A tooltip shows while its event is handled: there is nothing to wait for.
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        // Tooltips need the window to be active.
        QVERIFY(QTest::qWaitForWindowActive(form.get(), zktest::kWindowSystemTimeoutMs));
        QVERIFY(form->ShowHint);
        QCOMPARE(ask(), QStringLiteral("Gras"));
        // SetShowHint(false) suppresses the tooltip; true brings it back.
        form->SetShowHint(false);
        QCOMPARE(ask(), QString());
        form->SetShowHint(true);
        QCOMPARE(ask(), QStringLiteral("Gras"));
        QToolTip::hideText();
    }

    // The test folder has no help page, so F1's command reports a missing file in the banner.
    void helpPage() {
        // Missing page: the banner.
        form->BoutHelpClick();
        QCOMPARE(zktest::errorText(*form)->text(),
                 QStringLiteral("\nLe fichier d'aide est introuvable !"));
        // Dismissed so the window is left as it was.
        form->BoutErrorClick();
    }

    // The help page exists but is empty, BROWSER names a file that does not exist, and previews
    // are set to open outside the program. F1 and F12 then fail to start anything, without a
    // report and without losing text.
    void browserThatCannotBeStarted() {
        QFile page(folder->file(QStringLiteral("Data/Aide/ZelkoHTMLDOC.htm")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        // The previous BROWSER value is restored afterwards, and removed if it was empty.
        const QByteArray saved = qgetenv("BROWSER");
        qputenv("BROWSER", folder->file(QStringLiteral("pas-de-navigateur")).toUtf8());
        // PreviewInProgram 0 and PreviewInNewWindow 1 send F12's preview outside the program.
        form->settings.PreviewInProgram = 0;
        form->settings.PreviewInNewWindow = 1;
        QTest::keyClicks(zktest::editor(*form), QStringLiteral("abc"));
        QTest::keyClick(zktest::editor(*form), Qt::Key_F1);
        QTest::keyClick(zktest::editor(*form), Qt::Key_F12);
        qputenv("BROWSER", saved);
        if (saved.isEmpty())
            qunsetenv("BROWSER");
        // Nothing is reported and nothing typed is lost.
        QVERIFY(!zktest::errorBanner(*form)->isVisible());
        // No error dialog was raised either.
        QVERIFY(zktest::dialogs().errors.isEmpty());
        QCOMPARE(zktest::editor(*form)->toPlainText(), QStringLiteral("abc"));
    }

    // An installed copy: the Data tree is the user's own, the help page and the name days
    // are read where the program was installed (an upgrade shows at once), unless the user
    // made copies of their own.
    void deliveredFilesComeFromTheInstallFolderUnlessTheUserHasTheirOwn() {
        // Two folders: installed holds the delivered files, and user is the user's own Data tree.
        AppFolder installed, user;
        const QString help = QStringLiteral("Data/Aide/ZelkoHTMLDOC.htm");
        const QString fetes = QStringLiteral("Data/Bin/fetes.txt");
        const auto write = [](const QString& path, const QByteArray& bytes) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        // The line starts with today's date in "MM dd" form, so the clock's name of the day comes
        // from it.
        const QByteArray today = QDate::currentDate().toString(QStringLiteral("MM dd")).toLatin1();
        write(installed.file(help), "<html>aide livrée</html>");
        write(installed.file(fetes), today + " Livr\xE9\r\n");
        const auto nameOfTheDay = [&] {
            // The window is built on the user folder with no arguments and the install folder. Its
            // timer is stopped, so only the direct Timer1Timer call updates the clock text.
            auto window = std::make_unique<TForm1>(user.path(), QStringList(), installed.path());
            zktest::clockTimer(window.get())->stop();
            window->statusBarClock()->Timer1Timer();
            return std::make_pair(window->HelpPagePath(), zktest::clockPanel(window.get())->text());
        };
        // The user tree has neither file yet, so both the help page and the name come from the
        // install folder.
        auto [page, clock] = nameOfTheDay();
        QCOMPARE(page, installed.file(help));
        QVERIFY2(clock.endsWith(QStringLiteral(" • Livré")), qPrintable(clock));
        // Nothing of them was copied into the user's tree.
        QVERIFY(!QFile::exists(user.file(help)));
        QVERIFY(!QFile::exists(user.file(fetes)));

        write(user.file(help), "<html>la mienne</html>");
        write(user.file(fetes), today + " Le mien\r\n");
        // Once the user has copies of their own, those are used instead.
        std::tie(page, clock) = nameOfTheDay();
        QCOMPARE(page, user.file(help));
        QVERIFY2(clock.endsWith(QStringLiteral(" • Le mien")), qPrintable(clock));
    }

    // The help page sits in a folder whose name contains a space. The browser must receive its
    // full path as one argument, without quotes.
    void helpPageStartsTheBrowserWithTheFullPathUnquoted() {
        // An application folder with spaces; the browser is a script recording its arguments.
        AppFolder spaced(true, QStringLiteral("mon dossier"));
        QFile page(spaced.file(QStringLiteral("Data/Aide/ZelkoHTMLDOC.htm")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body>Aide</body></html>");
        page.close();
        QTemporaryDir bin;
        const QString record = bin.path() + QStringLiteral("/args.txt");
        const QString script = bin.path() + QStringLiteral("/browser.sh");
        QFile s(script);
        QVERIFY(s.open(QIODevice::WriteOnly));
        // The script prints each argument in brackets, one per line, into record. A single
        // unsplit, unquoted path therefore shows as exactly one bracketed line.
        s.write(
            QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '%1'\n")
                .arg(record)
                .toUtf8());
        s.close();
        // The script must be executable for the window to start it.
        s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray saved = qgetenv("BROWSER");
        qputenv("BROWSER", script.toUtf8());
        auto other = zktest::openWindow(spaced, false);
        zktest::editor(*other)->setFocus();
        other->AideF11Click();
        // The browser starts asynchronously, so the record file is waited for.
        QTRY_VERIFY(QFile::exists(record));
        // Exactly one argument: the page's full path, spaces included, with no quote marks.
        QTRY_COMPARE(QString::fromUtf8(zktest::readFile(record)),
                     QStringLiteral("[%1]\n").arg(page.fileName()));
        QVERIFY(!zktest::errorBanner(*other)->isVisible());
        qputenv("BROWSER", saved);
        if (saved.isEmpty())
            qunsetenv("BROWSER");
    }
};

// Supplies main for this test class.
ZK_WINDOW_TEST_MAIN(WindowCommandsTest)
#include "window_commands_test.moc"
