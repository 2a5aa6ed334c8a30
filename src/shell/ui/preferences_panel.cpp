// The panel, its "Général", "Scrolling", "Vagues" and "A propos..." tabs, filling the controls
// from the state when it opens and copying them back when it is confirmed.
#include "shell/ui/preferences_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/dialogs.h"
#include "platform/icons.h"
#include "platform/shell.h"
#include "platform/widget_kit.h"
#include "platform/window_host.h"
#include "settings/options_file.h"
#include "settings/settings_file.h"
#include "shell/ui/gradient_choices.h"
#include "shell/ui/gradient_swatch.h"
#include "shell/ui/logging.h"
#include "shell/ui/radio_group.h"

namespace zk::ui {

namespace {

constexpr int kPanelWidth = 512;
constexpr int kPanelHeight = 180;
// The scroll area is fixed at this width; the prefix and limit controls start at x = 314, just
// beside it.
constexpr int kGeneralColumnWidth = 310; // the rows; the code prefix and limit lie beside them

RadioGroup* makeRadioGroup(QWidget* tab, const char* name, const QString& caption,
                           const QStringList& items, int x, int width) {
    auto* g = new RadioGroup(caption, items, tab);
    g->setObjectName(QLatin1String(name));
    // 24 pixels for the caption and frame plus 20 per item, so three items give a height of 84.
    g->setGeometry(x, 4, width, 24 + 20 * static_cast<int>(items.size()));
    return g;
}

using zk::platform::makeLabel;

// Columns: id, name, caption, hint, icon, shortcut, checkable, handler.
constexpr zk::platform::Command<PreferencesPanel, PreferencesPanel::Cmd> kCommands[] = {
    {PreferencesPanel::Cmd::BoutPreferences, "BoutPreferences", nullptr, "Préférences - F9",
     "preferences", nullptr, false, ZK_HANDLER(PreferencesPanel, BoutPreferencesClick)},
    {PreferencesPanel::Cmd::Prfrences1, "Prfrences1", "&Préférences", nullptr, nullptr, "F9", false,
     ZK_HANDLER(PreferencesPanel, Prfrences1Click)},
};
// commandRow looks rows up by id, and the table is checked at compile time to list them in Cmd
// order.
static_assert(zk::platform::inIdOrder(kCommands));

void setChecked(QCheckBox* box, std::uint8_t value) {
    // Only 1 checks the box; 0, 2 or 255 all leave it unchecked.
    box->setChecked(value == 1);
}

std::uint8_t checkedValue(const QCheckBox* box) {
    return box->isChecked() ? 1 : 0;
}

std::uint8_t indexByte(int index) {
    return static_cast<std::uint8_t>(index); // no selection (-1) is kept as 255
}

} // namespace

const zk::platform::Command<PreferencesPanel, PreferencesPanel::Cmd>&
PreferencesPanel::CommandRow(Cmd id) {
    return zk::platform::commandRow(kCommands, id);
}

PreferencesPanel::PreferencesPanel(zk::platform::WindowHost& host, zk::AppSettings& settings,
                                   zk::NewOptions& options, QWidget* window,
                                   const QString& appFolder)
    : QObject(window), host_(host), settings_(settings), options_(options), appFolder_(appFolder) {
    // WireCommands connects buttons that BuildPanel creates, so it must run second.
    BuildPanel(window);
    WireCommands();
}

void PreferencesPanel::BuildPanel(QWidget* window) {
    Panel9 = zk::platform::makeOverlay(window, "Panel9", kPanelWidth, kPanelHeight);
    PageControl1 = new QTabWidget(Panel9);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    zk::platform::keepFilled(Panel9, PageControl1);
    struct TabSpec {
        QWidget** tab;
        const char* name;
        const char* caption;
        QPushButton** ok;
        const char* okName;
    };
    // The order of this table gives the page indexes that PreferencesPage and OpenOnTab use: 0
    // "Général" to 5 "A propos...". Each page gets an OK button at (432, 120).
    const TabSpec tabs[] = {
        {&TabSheet1, "TabSheet1", "Général", &BoutOKConf0, "BoutOKConf0"},
        {&TabSheet2, "TabSheet2", "Signature", &BoutOKConf1, "BoutOKConf1"},
        {&TabSheet3, "TabSheet3", "Dégradé", &BoutOKCong2, "BoutOKCong2"},
        {&TabSheet4, "TabSheet4", "Scrolling", &BoutOKConf3, "BoutOKConf3"},
        {&TabSheet5, "TabSheet5", "Vagues", &BoutOKConf4, "BoutOKConf4"},
        {&TabSheet6, "TabSheet6", "A propos...", &BoutOKConf5, "BoutOKConf5"},
    };
    for (const TabSpec& t : tabs) {
        *t.tab = new QWidget;
        (*t.tab)->setObjectName(QLatin1String(t.name));
        PageControl1->addTab(*t.tab, QString::fromUtf8(t.caption));
        *t.ok = zk::platform::makePushButton(*t.tab, t.okName, QStringLiteral("Ok"), 432, 120);
    }
    // These run after every page and OK button exists, since they place widgets on the TabSheet
    // pointers.
    BuildGeneralTab();
    BuildSignatureTab();
    BuildGradientTab();
    BuildScrollingTab();
    BuildWavesTab();
    BuildAboutTab();
    // Turning the wheel down the rows scrolls them; it never changes a choice it passes.
    zk::platform::keepWheelForFocusedValues(Panel9);
}

// ---- "Général" ----

void PreferencesPanel::BuildGeneralTab() {
    auto* rows = new QScrollArea(TabSheet1);
    rows->setObjectName(QStringLiteral("GeneralRows"));
    rows->setFrameShape(QFrame::NoFrame);
    rows->setFocusPolicy(Qt::NoFocus); // a frame for the rows; Tab goes to the rows
    rows->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rows->setWidgetResizable(true);
    rows->setFixedWidth(kGeneralColumnWidth);
    // Transparent viewport and column, so the tab's background shows behind the rows.
    rows->viewport()->setAutoFillBackground(false);
    auto* column = new QWidget;
    column->setAutoFillBackground(false);
    generalRows_ = new QVBoxLayout(column);
    generalRows_->setContentsMargins(8, 4, 2, 4);
    generalRows_->setSpacing(2);
    // The closing stretch keeps the rows at the top; AddGeneralRow inserts above it.
    generalRows_->addStretch();
    rows->setWidget(column);
    auto* tabLayout = new QVBoxLayout(TabSheet1);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->addWidget(rows, 0, Qt::AlignLeft);

    // Rows appear in the order of these calls.
    CheckDemarrage = AddGeneralCheck("CheckDemarrage", QStringLiteral("ZelkoHTML au Démarrage"));
    CheckReduire = AddGeneralCheck("CheckReduire",
                                   QStringLiteral("Réduire après Copie dans le Presse Papier"));
    CheckApercuNavIndep = AddGeneralCheck(
        "CheckApercuNavIndep", QStringLiteral("Aperçu dans une Nouvelle page du Navigateur"));
    CheckIntegre = AddGeneralCheck("CheckIntegre", QStringLiteral("Aperçu dans le programme"));
    CheckBulle = AddGeneralCheck("CheckBulle", QStringLiteral("Afficher les bulles d'aide"));
    CheckApercuDirect = AddGeneralCheck("CheckApercuDirect", QStringLiteral("Aperçu en direct"));
    QStringList formats;
    // The combo's items follow kOutputFormats, so its index matches the OutputFormat value that
    // CombFormatChange compares with.
    for (const zk::OutputFormatInfo& format : zk::kOutputFormats)
        formats.append(QString::fromUtf8(format.caption));
    CombFormat = AddGeneralChoice("CombFormat", QStringLiteral("Format du code"), formats);
    LabNoteBBCode = new QLabel(QStringLiteral("Le défilement n'existe pas en BBCode"));
    LabNoteBBCode->setObjectName(QStringLiteral("LabNoteBBCode"));
    LabNoteBBCode->setWordWrap(true);
    AddGeneralRow(LabNoteBBCode);
    CheckCompact = AddGeneralCheck("CheckCompact", QStringLiteral("Code compact"));
    CheckPourcent =
        AddGeneralCheck("CheckPourcent", QStringLiteral("Tailles en pourcentage (phpBB)"));
    CheckCopieRiche =
        AddGeneralCheck("CheckCopieRiche", QStringLiteral("Copier aussi le texte mis en forme"));
    connect(CombFormat, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PreferencesPanel::CombFormatChange);
    // Sets the note and the phpBB box from the initial index; each later index change runs it
    // again through the connection above.
    CombFormatChange();

    // Faces wider than the one these texts were made for (Verdana is rarely installed):
    // the check boxes get room for their captions and this caption may take two lines.
    LabAjout = makeLabel(TabSheet1, "LabAjout",
                         QStringLiteral("Texte ou balises au début du Code HTML"), 314, 2, 190, 32);
    LabAjout->setWordWrap(true);
    LabAjout->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    EditAjout = new QLineEdit(TabSheet1);
    EditAjout->setObjectName(QStringLiteral("EditAjout"));
    EditAjout->setGeometry(314, 36, 188, 22);
    LabLimit1 = makeLabel(TabSheet1, "LabLimit1", QStringLiteral("Limiter la taille du code à"),
                          314, 64, 188, 16);
    EditLimit = new QLineEdit(TabSheet1);
    EditLimit->setObjectName(QStringLiteral("EditLimit"));
    EditLimit->setGeometry(314, 82, 56, 22);
    // Five digits, up to 99999, which is more than the stored 16 bits hold; see ApplyPreferences.
    EditLimit->setMaxLength(5);
    // Key presses go to eventFilter, which keeps digits only.
    EditLimit->installEventFilter(this);
    LabLimit2 = makeLabel(TabSheet1, "LabLimit2", QStringLiteral("caractères"), 376, 85, 100, 16);
}

void PreferencesPanel::CombFormatChange() {
    const bool bbcode = CombFormat->currentIndex() == static_cast<int>(zk::OutputFormat::BbCode);
    LabNoteBBCode->setVisible(bbcode);
    // Percentage sizes apply to BBCode only, so the box is disabled for the other formats.
    CheckPourcent->setEnabled(bbcode);
}

void PreferencesPanel::AddGeneralRow(QWidget* row) {
    // The stretch is always the last item, so count() - 1 is its index: with only the stretch
    // present, the first row goes in at 0.
    generalRows_->insertWidget(generalRows_->count() - 1, row); // above the closing stretch
    // The column is as tall as its rows from the start, not only once the panel shows, so
    // that no row is laid out squeezed in the meantime.
    QWidget* column = generalRows_->parentWidget();
    column->resize(column->width(), column->sizeHint().height());
}

QCheckBox* PreferencesPanel::AddGeneralCheck(const char* name, const QString& caption) {
    auto* c = new QCheckBox(caption);
    c->setObjectName(QLatin1String(name));
    // A fixed height keeps the rows evenly spaced.
    c->setFixedHeight(18);
    AddGeneralRow(c);
    return c;
}

QComboBox* PreferencesPanel::AddGeneralChoice(const char* name, const QString& caption,
                                              const QStringList& items) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption, row);
    // The label's name is "Lab" plus the combo's, e.g. "LabCombFormat".
    label->setObjectName(QStringLiteral("Lab") + QLatin1String(name));
    auto* choice = new QComboBox(row);
    choice->setObjectName(QLatin1String(name));
    choice->addItems(items);
    label->setBuddy(choice);
    layout->addWidget(label);
    // The stretch factor gives the combo whatever width the label leaves.
    layout->addWidget(choice, 1);
    AddGeneralRow(row);
    return choice;
}

// ---- "Scrolling", "Vagues" ----

void PreferencesPanel::BuildScrollingTab() {
    CheckHoriz = makeRadioGroup(
        TabSheet4, "CheckHoriz", QStringLiteral(" Horizontal "),
        {QStringLiteral("Non"), QStringLiteral("Droite-Gauche"), QStringLiteral("Gauche-Droite")},
        8, 124);
    CheckVert = makeRadioGroup(
        TabSheet4, "CheckVert", QStringLiteral(" Vertical "),
        {QStringLiteral("Non"), QStringLiteral("Bas-Haut"), QStringLiteral("Haut-Bas")}, 136, 110);
    CheckSpeed = makeRadioGroup(
        TabSheet4, "CheckSpeed", QStringLiteral(" Vitesse "),
        {QStringLiteral("Rapide"), QStringLiteral("Moyen"), QStringLiteral("Lent")}, 250, 96);
    CheckStyle = makeRadioGroup(TabSheet4, "CheckStyle", QStringLiteral(" Style "),
                                {QStringLiteral("Continu"), QStringLiteral("Ping-Pong")}, 350, 100);
}

void PreferencesPanel::BuildWavesTab() {
    CheckVague =
        makeRadioGroup(TabSheet5, "CheckVague", QStringLiteral(" Vagues "),
                       {QStringLiteral("    Vagues Y"), QStringLiteral("    Vagues Z")}, 8, 160);
}

// ---- "A propos..." ----

void PreferencesPanel::BuildAboutTab() {
    QWidget* tab = TabSheet6;
    ImageLogo = makeLabel(tab, "ImageLogo", QString(), 8, 8, 32, 32);
    ImageLogo->setPixmap(zk::platform::appLogo());

    QFont big(QStringLiteral("Verdana"), 18, QFont::Bold);
    ZelkoInfo1 = makeLabel(tab, "ZelkoInfo1", QString(), 52, 4, 300, 36);
    ZelkoInfo1->setPixmap(zk::platform::gradientText(QStringLiteral("ZelkoHTML"), big,
                                                     QColor(255, 0, 0), QColor(255, 255, 0),
                                                     QColor(64, 0, 64), false, 2));
    // The label shows only a picture, so its text is given to assistive tools here.
    ZelkoInfo1->setAccessibleName(QStringLiteral("ZelkoHTML"));
    QFont medium(QStringLiteral("Verdana"), 12, QFont::Bold);
    ZelkoInfo2 = makeLabel(tab, "ZelkoInfo2", QString(), 52, 42, 300, 26);
    ZelkoInfo2->setPixmap(zk::platform::gradientText(QStringLiteral("Quorvane 2001"), medium,
                                                     QColor(128, 0, 0), QColor(0, 128, 0),
                                                     Qt::black, true, 0));
    ZelkoInfo2->setAccessibleName(QStringLiteral("Quorvane 2001"));

    ZelkoInfo3 = makeLabel(tab, "ZelkoInfo3", QStringLiteral("Site:"), 52, 80, 40, 18);
    ZelkoInfo4 = makeLabel(tab, "ZelkoInfo4", QStringLiteral("Mail:"), 52, 102, 40, 18);
    ZelkoInfo5 =
        makeLabel(tab, "ZelkoInfo5", QStringLiteral("http://zelkohtml.free.fr"), 96, 80, 240, 18);
    ZelkoInfo6 =
        makeLabel(tab, "ZelkoInfo6", QStringLiteral("zelkohtml@free.fr"), 96, 102, 240, 18);
    // Both labels are drawn as blue, underlined links, and a left-button release on them is
    // handled in eventFilter.
    for (QLabel* link : {ZelkoInfo5, ZelkoInfo6}) {
        link->setCursor(Qt::PointingHandCursor);
        QPalette pal = link->palette();
        pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
        link->setPalette(pal);
        QFont f = link->font();
        f.setUnderline(true);
        link->setFont(f);
        link->installEventFilter(this);
    }
}

void PreferencesPanel::ZelkoInfo5Click() {
    // A failure is only logged in the preferences category; the user sees nothing.
    if (!zk::platform::openDocument(ZelkoInfo5->text()))
        qCWarning(lcPreferences, "the desktop did not open %s", qPrintable(ZelkoInfo5->text()));
}

void PreferencesPanel::ZelkoInfo6Click() {
    const QString mail = QStringLiteral("mailto:") + ZelkoInfo6->text();
    if (!zk::platform::openDocument(mail))
        qCWarning(lcPreferences, "the desktop did not open %s", qPrintable(mail));
}

// ---- Opening and confirming ----

void PreferencesPanel::BoutPreferencesClick() {
    // A second press while open confirms the panel; ApplyPreferences closes it unless the limit
    // fails to parse.
    if (Panel9->isVisible()) {
        ApplyPreferences();
        return;
    }
    // Other overlays are closed before the controls are filled.
    host_.CloseOverlayPanels();

    const zk::FormattingState& f = settings_.fmt;
    setChecked(CheckDemarrage, settings_.StartAtLogon);
    setChecked(CheckReduire, settings_.MinimizeAfterCopy);
    setChecked(CheckApercuNavIndep, settings_.PreviewInNewWindow);
    setChecked(CheckBulle, settings_.ShowHints);
    setChecked(CheckIntegre, settings_.PreviewInProgram);
    setChecked(CheckApercuDirect, options_.LivePreview);
    // This can fire CombFormatChange, which updates the BBCode note and the phpBB box.
    CombFormat->setCurrentIndex(options_.OutputFormat);
    setChecked(CheckCompact, options_.CompactCode);
    setChecked(CheckPourcent, options_.BbcodePercentSizes);
    setChecked(CheckCopieRiche, options_.CopyRichText);
    EditTextSign->setText(QString::fromStdString(f.SignatureText));
    EditImgSign->setText(QString::fromStdString(f.SignatureImageUrl));
    EditLinkImgSign->setText(QString::fromStdString(f.SignatureLink));
    // An index beyond the seven sizes selects nothing.
    CombTaille->setCurrentIndex(f.SignatureSizeIndex < CombTaille->count() ? f.SignatureSizeIndex
                                                                           : -1);
    EditAjout->setText(QString::fromStdString(f.CodePrefix));
    CheckHoriz->setItemIndex(f.MarqueeHorizontal);
    CheckVert->setItemIndex(f.MarqueeVertical);
    CheckStyle->setItemIndex(f.MarqueeStyle);
    CheckSpeed->setItemIndex(f.MarqueeSpeed);
    CheckVague->setItemIndex(f.WavesKind);

    // Opening copies the selected preset's colours into the current gradient before Choices fills
    // its controls and redraws.
    SelectPresetGradient();
    Choices->Fill();
    // 2 means symmetric; ApplyPreferences writes back 2 or 1.
    CheckDouble->setChecked(f.GradientSymmetry == 2);
    CheckTxtImg->setItemIndex(f.SignatureOrder);
    EditLimit->setText(QString::number(f.CodeSizeLimit));
    for (int k = 0; k < 8; ++k)
        ShowPresetGradient(k);
    // The swatches and the signature preview are refreshed from the freshly filled controls.
    PreviewSignature();

    // With six pages, a stored page of 6 or more is out of range.
    if (settings_.PreferencesPage >= PageControl1->count()) {
        // A page number from a hand-edited file: reported, and the panel stays closed.
        zk::platform::dialogs().runtimeError(
            host_.hostWindow(),
            QStringLiteral("List index out of bounds (%1)").arg(settings_.PreferencesPage));
        return;
    }
    // The first callback turns to the stored page; the second is ApplyPreferences itself.
    host_.ToggleOverlayPanel(
        zk::platform::OverlayPanel::Preferences,
        [this] { PageControl1->setCurrentIndex(settings_.PreferencesPage); },
        [this] { ApplyPreferences(); });
}

void PreferencesPanel::Prfrences1Click() {
    BoutPreferencesClick();
}

void PreferencesPanel::ApplyPreferences() {
    zk::FormattingState& f = settings_.fmt;
    settings_.StartAtLogon = checkedValue(CheckDemarrage);
    settings_.MinimizeAfterCopy = checkedValue(CheckReduire);
    settings_.PreviewInNewWindow = checkedValue(CheckApercuNavIndep);
    settings_.ShowHints = checkedValue(CheckBulle);
    settings_.PreviewInProgram = checkedValue(CheckIntegre);
    // Emitted on every confirm, whether or not the value changed.
    emit hintsChosen(CheckBulle->isChecked());
    options_.LivePreview = checkedValue(CheckApercuDirect);
    // A format combo with nothing selected stores 255.
    options_.OutputFormat = indexByte(CombFormat->currentIndex());
    options_.CompactCode = checkedValue(CheckCompact);
    options_.BbcodePercentSizes = checkedValue(CheckPourcent);
    options_.CopyRichText = checkedValue(CheckCopieRiche);

    f.SignatureText = EditTextSign->text().toStdString();
    f.SignatureImageUrl = EditImgSign->text().toStdString();
    f.SignatureLink = EditLinkImgSign->text().toStdString();
    f.SignatureSizeIndex = indexByte(CombTaille->currentIndex());
    f.CodePrefix = EditAjout->text().toStdString();

    f.MarqueeHorizontal = indexByte(CheckHoriz->itemIndex());
    f.MarqueeVertical = indexByte(CheckVert->itemIndex());
    f.MarqueeStyle = indexByte(CheckStyle->itemIndex());
    f.MarqueeSpeed = indexByte(CheckSpeed->itemIndex());
    f.WavesKind = indexByte(CheckVague->itemIndex());
    f.SignatureOrder = indexByte(CheckTxtImg->itemIndex());

    f.GradientSymmetry = CheckDouble->isChecked() ? 2 : 1;
    // Remembered so the next opening shows the same page.
    settings_.PreferencesPage = static_cast<std::uint8_t>(PageControl1->currentIndex());

    const QString limit = EditLimit->text();
    if (limit.isEmpty()) {
        // An empty field stores 0.
        f.CodeSizeLimit = 0;
    } else {
        std::int64_t value = 0;
        if (!zk::parseSettingsInteger(limit.toStdString(), value)) {
            // Pasted text: the values above are kept and the panel stays open.
            zk::platform::dialogs().runtimeError(
                host_.hostWindow(), QStringLiteral("'%1' is not a valid integer value").arg(limit));
            // codeOptionsChosen is emitted even on this failure, since every value above was
            // already stored.
            emit codeOptionsChosen();
            return;
        }
        // Only the low 16 bits are kept: 70000 stores 4464, 99999 stores 34463 and -1 stores
        // 65535.
        f.CodeSizeLimit = static_cast<std::uint16_t>(static_cast<std::uint64_t>(value) & 0xFFFFu);
    }
    // Reached only when the limit is empty or valid; only then does the panel close.
    host_.CloseOverlayPanels();
    emit codeOptionsChosen();
}

void PreferencesPanel::BoutOKConf0Click() {
    ApplyPreferences();
}

void PreferencesPanel::EditLimitKeyPress(QChar& key) {
    const char16_t c = key.unicode();
    // Backspace (8) and carriage return (13) pass unchanged, and so do digits; any other
    // character, e.g. 'a', becomes a null QChar, which the caller drops.
    if (c != 8 && c != 13 && (c < u'0' || c > u'9'))
        key = QChar();
}

void PreferencesPanel::OpenOnTab(Qt::MouseButton button, int page) {
    // Only a right-button release opens the panel on a page; other buttons do nothing here.
    if (button != Qt::RightButton)
        return;
    // The page is stored before opening, so BoutPreferencesClick turns to it, or reports it if it
    // is out of range.
    settings_.PreferencesPage = static_cast<std::uint8_t>(page);
    BoutPreferencesClick();
}

void PreferencesPanel::BoutPreferencesMouseUp(Qt::MouseButton button) {
    OpenOnTab(button, 0);
}
void PreferencesPanel::BoutNavIntegreMouseUp(Qt::MouseButton button) {
    OpenOnTab(button, 0);
}
void PreferencesPanel::BoutSignMouseUp(Qt::MouseButton button) {
    OpenOnTab(button, 1);
}
void PreferencesPanel::BoutDegradeMouseUp(Qt::MouseButton button) {
    // Page 2 is "Dégradé"; Signature is 1, Scrolling 3 and Vagues 4.
    OpenOnTab(button, 2);
}
void PreferencesPanel::BoutScrollMouseUp(Qt::MouseButton button) {
    OpenOnTab(button, 3);
}
void PreferencesPanel::BoutVagueMouseUp(Qt::MouseButton button) {
    OpenOnTab(button, 4);
}

// ---- Commands and events ----

void PreferencesPanel::WireCommands() {
    zk::platform::CommandBuilder& commands = host_.commands();
    // All six OK buttons run the same confirm handler.
    for (QPushButton* ok :
         {BoutOKConf0, BoutOKConf1, BoutOKCong2, BoutOKConf3, BoutOKConf4, BoutOKConf5})
        commands.wire(ok, &QPushButton::clicked, this,
                      ZK_HANDLER(PreferencesPanel, BoutOKConf0Click));
    commands.wire(BoutTexteSignCoul, &QToolButton::clicked, this,
                  ZK_HANDLER(PreferencesPanel, BoutTexteSignCoulClick));
    commands.wire(BoutApercuSign, &QToolButton::clicked, this,
                  ZK_HANDLER(PreferencesPanel, BoutApercuSignClick));
    commands.wire(BoutDeg1, &QToolButton::clicked, this,
                  ZK_HANDLER(PreferencesPanel, BoutDeg1Click));
    commands.wire(BoutDeg2, &QToolButton::clicked, this,
                  ZK_HANDLER(PreferencesPanel, BoutDeg2Click));
    commands.wire(BoutInverse, &QToolButton::clicked, this,
                  ZK_HANDLER(PreferencesPanel, BoutInverseClick));
    for (int k = 0; k < 8; ++k) {
        // Found by the names given in BuildGradientTab.
        auto* z = TabSheet3->findChild<QToolButton*>(QStringLiteral("Z%1").arg(k));
        connect(z, &QToolButton::clicked, this,
                [this, &commands, z] { commands.run("Z0Click", [this, z] { Z0Click(z); }); });
    }
}

bool PreferencesPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EditLimit && event->type() == QEvent::KeyPress) {
        // The characters typed into EditLimit go through its key handler. Shortcuts and
        // control characters other than backspace and carriage return are the editor's own
        // commands (paste, select all...) and pass; a character the handler drops is not
        // inserted.
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        // Keys with no text, and any Ctrl, Alt or Meta combination, go to the editor untouched.
        if (typed.isEmpty() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false; // a shortcut, not a typed character
        QString kept;
        bool dropped = false;
        for (QChar c : typed) {
            const bool command = c.unicode() < 32 && c != QChar(8) && c != QChar(13);
            // A single control character other than 8 or 13 sends the whole event to the editor.
            if (command)
                return false;
            EditLimitKeyPress(c);
            if (c.isNull())
                dropped = true;
            else
                kept += c;
        }
        // If nothing was dropped, e.g. a typed "7", the editor inserts the text itself.
        if (!dropped)
            return false;
        // Otherwise only the digits are inserted and the event is consumed: "5a" inserts "5" and a
        // lone "a" inserts nothing.
        if (!kept.isEmpty())
            EditLimit->insert(kept);
        return true;
    }
    if ((watched == ZelkoInfo5 || watched == ZelkoInfo6) &&
        event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == ZelkoInfo5)
            ZelkoInfo5Click();
        else
            ZelkoInfo6Click();
        // The release is consumed so the label does nothing else with it.
        return true;
    }
    // Every other event goes on to the base class.
    return QObject::eventFilter(watched, event);
}

} // namespace zk::ui
