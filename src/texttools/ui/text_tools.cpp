/*
 * Wires the text tools to the window's commands and builds the text effects menu. A constant table
 * gives each command of the part its name, caption, hint, icon, shortcut and handler, while the
 * effects' items take their name and caption from the core's table of effects and their handler
 * from kEffectHandlers. Every effect handler, C2Click to C13Click, calls RunTextEffect with one
 * effect number. RunTextEffect reads the editor, runs BeginTextEffect to record the effect and put
 * the undo copy on the clipboard, then writes the result back and places the caret.
 * kEffectHandlers and the constructor's QAction slots are both indexed by the effect number minus
 * kFirstTextEffect.
 */
#include "texttools/ui/text_tools.h"

#include <QMenu>
#include <QPlainTextEdit>

#include <iterator>

#include "codegen/ui/code_output.h"
#include "platform/clipboard.h"
#include "platform/editor_text.h"
#include "platform/window_host.h"
#include "settings/settings_file.h"
#include "texttools/effect_edit.h"

namespace zk::ui {

namespace {

using Row = zk::platform::Command<TextTools, TextTools::Cmd>;

// Columns: id, name, caption, hint, icon, shortcut, checkable, handler.
constexpr Row kCommands[] = {
    {TextTools::Cmd::BoutNouveau, "BoutNouveau", nullptr, "Nouveau", "nouveau", nullptr, false,
     ZK_HANDLER(TextTools, BoutNouveauClick)},
    {TextTools::Cmd::BoutOuvrir, "BoutOuvrir", nullptr, "Ouvrir un fichier", "ouvrir", nullptr,
     false, ZK_HANDLER(TextTools, BoutOuvrirClick)},
    {TextTools::Cmd::BoutSauver, "BoutSauver", nullptr, "Sauvegarder un fichier texte ou HTML",
     "sauver", nullptr, false, ZK_HANDLER(TextTools, BoutSauverClick)},
    {TextTools::Cmd::BoutCouper, "BoutCouper", nullptr, "Couper - Shift+Del", "couper", nullptr,
     false, ZK_HANDLER(TextTools, BoutCouperClick)},
    {TextTools::Cmd::BoutCopier, "BoutCopier", nullptr, "Copier - Ctrl+Ins", "copier", nullptr,
     false, ZK_HANDLER(TextTools, BoutCopierClick)},
    {TextTools::Cmd::BoutColler, "BoutColler", nullptr, "Coller - Shift+Ins", "coller", nullptr,
     false, ZK_HANDLER(TextTools, BoutCollerClick)},
    {TextTools::Cmd::BoutUndo, "BoutUndo", nullptr, "Annuler - Ctrl+Z", "undo", nullptr, false,
     ZK_HANDLER(TextTools, BoutUndoClick)},
    {TextTools::Cmd::BoutSound, "BoutSound", nullptr, "Ajouter un son", "son", nullptr, false,
     ZK_HANDLER(TextTools, BoutSoundClick)},
    {TextTools::Cmd::BoutLien, "BoutLien", nullptr, "Créer un lien - Ctrl+L", "lien", nullptr,
     false, ZK_HANDLER(TextTools, BoutLienClick)},
    {TextTools::Cmd::BoutMisc, "BoutMisc", nullptr, "Effets de texte", "effets", nullptr, false,
     nullptr, nullptr},
    {TextTools::Cmd::Couper1, "Couper1", "&Couper", nullptr, nullptr, "Shift+Del", false,
     ZK_HANDLER(TextTools, Couper1Click)},
    {TextTools::Cmd::Copier1, "Copier1", "Co&pier", nullptr, nullptr, "Ctrl+Ins", false,
     ZK_HANDLER(TextTools, Copier1Click)},
    {TextTools::Cmd::Coller1, "Coller1", "Co&ller", nullptr, nullptr, "Shift+Ins", false,
     ZK_HANDLER(TextTools, Coller1Click)},
    {TextTools::Cmd::Annuler1, "Annuler1", "&Annuler", nullptr, nullptr, "Ctrl+Z", false,
     ZK_HANDLER(TextTools, Annuler1Click)},
    {TextTools::Cmd::ToutSelectionner1, "ToutSelectionner1", "&Tout Sélectionner", nullptr, nullptr,
     nullptr, false, ZK_HANDLER(TextTools, ToutSelectionner1Click)},
    {TextTools::Cmd::CrerunLien1, "CrerunLien1", "Créer un &Lien", nullptr, nullptr, "Ctrl+L",
     false, ZK_HANDLER(TextTools, CrerunLien1Click)},
};
// Checked at compile time, so a row added to kCommands has to sit at the position of its Cmd for
// the build to pass.
static_assert(zk::platform::inIdOrder(kCommands));

// The handler of each effect, by its number; name and caption come from the core's table.
struct EffectHandler {
    // The member's name as text, passed on to the command builder with the pointer below; both
    // come from ZK_HANDLER.
    const char* handlerName;
    void (TextTools::*handler)();
};
// Entry i belongs to effect number kFirstTextEffect + i, so C2Click handles the first effect and
// C13Click the last; reordering entries would attach a menu item to another effect's handler.
const EffectHandler kEffectHandlers[] = {
    {ZK_HANDLER(TextTools, C2Click)},  {ZK_HANDLER(TextTools, C3Click)},
    {ZK_HANDLER(TextTools, C4Click)},  {ZK_HANDLER(TextTools, C5Click)},
    {ZK_HANDLER(TextTools, C6Click)},  {ZK_HANDLER(TextTools, C7Click)},
    {ZK_HANDLER(TextTools, C8Click)},  {ZK_HANDLER(TextTools, C9Click)},
    {ZK_HANDLER(TextTools, C10Click)}, {ZK_HANDLER(TextTools, C11Click)},
    {ZK_HANDLER(TextTools, C12Click)}, {ZK_HANDLER(TextTools, C13Click)},
};
// Holds one handler per effect number, so the index number - kFirstTextEffect stays inside the
// table for every number from the core's table.
static_assert(std::size(kEffectHandlers) == zk::kLastTextEffectNumber);

// The menu's order: the dialects after a separator, Viking above Atchoum; 0 the separator.
constexpr int kMenuOrder[] = {1, 2, 3, 4, 5, 6, 7, 8, 0, 9, 10, 12, 11};

} // namespace

// Looks up the row of id in kCommands; the window places its buttons and menu items from the
// returned row.
const zk::platform::Command<TextTools, TextTools::Cmd>& TextTools::CommandRow(Cmd id) {
    return zk::platform::commandRow(kCommands, id);
}

// The object is a child of window, so Qt destroys it with the window; the menu is parented the
// same way.
TextTools::TextTools(zk::platform::WindowHost& host, zk::AppSettings& settings,
                     QPlainTextEdit* editor, CodeOutput& codeOutput, QWidget* window)
    : QObject(window), host_(host), settings_(settings), editor_(editor), codeOutput_(codeOutput) {
    zk::platform::CommandBuilder& commands = host_.commands();
    // Parented to the window, which owns and deletes it; the window takes it through EffectsMenu.
    Popup3 = new QMenu(window);
    Popup3->setObjectName(QStringLiteral("Popup3"));
    // In the same order as kEffectHandlers, so one index finds both an effect's handler and the
    // pointer that keeps its QAction.
    QAction** items[] = {&C2, &C3, &C4, &C5, &C6, &C7, &C8, &C9, &C10, &C11, &C12, &C13};
    for (const int number : kMenuOrder) {
        if (number == 0) {
            commands.separator(Popup3, "N4");
            continue;
        }
        const zk::TextEffectInfo* info = zk::textEffectInfo(number);
        const EffectHandler& h = kEffectHandlers[number - zk::kFirstTextEffect];
        // The effects come from the core's table, not the part's: their rows have no id.
        const zk::platform::Command<TextTools, int> row{0,       info->menuItem, info->caption,
                                                        nullptr, nullptr,        nullptr,
                                                        false,   h.handlerName,  h.handler};
        *items[number - zk::kFirstTextEffect] = commands.item(Popup3, this, row);
    }
}

// Runs before the effect changes anything. The whole text, not just the selection, goes to the
// clipboard, so Undo can exchange it back. The number is kept in a byte, which holds every effect
// number of the table.
void TextTools::BeginTextEffect(int number) {
    settings_.LastTextEffect = static_cast<std::uint8_t>(number);
    UndoFromClipboard = 1;
    zk::platform::setClipboardText(zk::ui::editorText(zk::ui::coreText(editor_)));
}

// Works on the editor's text and selection as they are before BeginTextEffect runs.
void TextTools::RunTextEffect(int number) {
    // The selection is the one present when the command starts; the frame leaves it.
    const zk::ui::EditorState before = zk::ui::readEditor(editor_);
    BeginTextEffect(number);
    const std::optional<zk::EffectEdit> edit =
        zk::applyTextEffectInPlace(number, before.text, before.start, before.length, EffectRng);
    // With no edit, the editor's text is left as it is, but the effect number, the undo flag and
    // the clipboard copy set by BeginTextEffect stay in place.
    if (!edit)
        return;
    zk::ui::replaceEditorText(editor_, edit->text);
    // A replaced selection leaves the caret after the result, as typing over it would; a
    // new whole text puts it at the start, as setting an edit box's text does.
    zk::ui::placeCaret(editor_, edit->text,
                       edit->target == zk::EffectTarget::Selection ? edit->start + edit->length
                                                                   : 0);
}

// Each of C2Click to C13Click passes one effect's number to RunTextEffect; here the mirror effect.
void TextTools::C2Click() {
    RunTextEffect(static_cast<int>(zk::TextEffect::Mirror));
}
void TextTools::C3Click() {
    RunTextEffect(static_cast<int>(zk::TextEffect::LowerCase));
}
void TextTools::C4Click() {
    RunTextEffect(static_cast<int>(zk::TextEffect::UpperCase));
}
void TextTools::C5Click() {
    RunTextEffect(static_cast<int>(zk::TextEffect::AlternateLower));
}
void TextTools::C6Click() {
    RunTextEffect(static_cast<int>(zk::TextEffect::AlternateUpper));
}
void TextTools::C7Click() {
    RunTextEffect(static_cast<int>(zk::TextEffect::SpaceOut));
}
void TextTools::C8Click() {
    RunTextEffect(static_cast<int>(zk::TextEffect::RemoveSpaces));
}
void TextTools::C9Click() {
    RunTextEffect(static_cast<int>(zk::TextEffect::Hacker));
}
void TextTools::C10Click() {
    RunTextEffect(static_cast<int>(zk::TextEffect::Choucroute));
}
void TextTools::C11Click() {
    RunTextEffect(static_cast<int>(zk::TextEffect::DomTom));
}
void TextTools::C12Click() {
    RunTextEffect(static_cast<int>(zk::TextEffect::Atchoum));
}
void TextTools::C13Click() {
    RunTextEffect(static_cast<int>(zk::TextEffect::Viking));
}

} // namespace zk::ui
