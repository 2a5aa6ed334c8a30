// The "Signature" tab: its fields, the signature colour (which acts at once) and the preview
// of the block built from the fields not yet confirmed.
#include "shell/ui/preferences_panel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWebEngineView>

#include "codegen/code_generator.h"
#include "codegen/ui/colors.h"
#include "platform/data_path.h"
#include "platform/dialogs.h"
#include "platform/icons.h"
#include "platform/preview_page.h"
#include "platform/window_host.h"
#include "settings/settings_file.h"
#include "shell/ui/radio_group.h"

namespace zk::ui {

namespace {

// A named one-line field, 22 high, at a fixed place and width; the tab is its parent and owns it.
QLineEdit* makeEdit(QWidget* tab, const char* name, int x, int y, int w) {
    auto* e = new QLineEdit(tab);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(x, y, w, 22);
    return e;
}

// A named caption, 16 high, at a fixed place and width; the tab is its parent and owns it.
QLabel* makeCaption(QWidget* tab, const char* name, const QString& text, int x, int y, int w) {
    auto* l = new QLabel(text, tab);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(x, y, w, 16);
    return l;
}

} // namespace

// Places every control at fixed coordinates on TabSheet2, which must already exist. The captions
// are padded with spaces so their words line up over the fields below them.
void PreferencesPanel::BuildSignatureTab() {
    QWidget* tab = TabSheet2;
    Lab1 = makeCaption(tab, "Lab1", QStringLiteral("Signature                     Couleur Taille"),
                       8, 4, 260);
    EditTextSign = makeEdit(tab, "EditTextSign", 8, 22, 160);
    BoutTexteSignCoul = new QToolButton(tab);
    BoutTexteSignCoul->setObjectName(QStringLiteral("BoutTexteSignCoul"));
    BoutTexteSignCoul->setGeometry(172, 21, 24, 24);
    BoutTexteSignCoul->setIcon(zk::platform::toolbarIcon(QStringLiteral("couleur")));
    CombTaille = new QComboBox(tab);
    CombTaille->setObjectName(QStringLiteral("CombTaille"));
    CombTaille->setGeometry(200, 22, 60, 22);
    // Index 0..6 stands for H1..H7, and that index is what PreviewSignature passes as the size.
    for (int i = 1; i <= 7; ++i)
        CombTaille->addItem(QStringLiteral("H%1").arg(i));

    Label1 = makeCaption(tab, "Label1", QStringLiteral("URL de l'image        Lien sur l'image"), 8,
                         50, 260);
    EditImgSign = makeEdit(tab, "EditImgSign", 8, 68, 124);
    EditLinkImgSign = makeEdit(tab, "EditLinkImgSign", 136, 68, 124);

    // The order of these two items matters: index 0 puts the text before the image in
    // PreviewSignature.
    CheckTxtImg = new RadioGroup(
        QString(), {QStringLiteral("  Texte  -  Image"), QStringLiteral("  Image -  Texte")}, tab);
    CheckTxtImg->setObjectName(QStringLiteral("CheckTxtImg"));
    CheckTxtImg->setGeometry(8, 94, 160, 50);
    BoutApercuSign = new QToolButton(tab);
    BoutApercuSign->setObjectName(QStringLiteral("BoutApercuSign"));
    BoutApercuSign->setGeometry(200, 104, 32, 32);
    BoutApercuSign->setIconSize(QSize(24, 24));
    BoutApercuSign->setIcon(zk::platform::toolbarIcon(QStringLiteral("apercu")));
    BoutApercuSign->setAccessibleName(QStringLiteral("Aperçu"));
}

// The view is made on first use only, to the right of the fields, and kept; later calls return the
// same view.
QWebEngineView* PreferencesPanel::EnsureWebB3() {
    if (!WebB3)
        WebB3 = zk::platform::makeBrowserView(host_, TabSheet2, QStringLiteral("WebB3"),
                                              QRect(280, 4, 220, 110));
    return WebB3;
}

// Builds the block from the fields as they stand, even if no Ok button has confirmed them yet. The
// font face and the signature colour, though, come from settings_.fmt.
void PreferencesPanel::PreviewSignature() {
    const std::string text =
        zk::SignatureTextPart(EditTextSign->text().toStdString(), CombTaille->currentIndex(),
                              settings_.fmt.FontFace, settings_.fmt.SignatureColor);
    const std::string image = zk::SignatureImagePart(EditImgSign->text().toStdString(),
                                                     EditLinkImgSign->text().toStdString());
    // Index 0 gives the text, then "&nbsp", then the image. Index 1, or -1 when nothing is
    // selected, puts the image first.
    const std::string block =
        CheckTxtImg->itemIndex() == 0 ? text + "&nbsp" + image : image + "&nbsp" + text;
    // The signature's page is the preview page, shown in its own view.
    zk::platform::PreviewPage(host_, zk::platform::dataPath(appFolder_, zk::data::kPreviewPage),
                              [this] { return EnsureWebB3(); })
        .showFragment(block);
}

void PreferencesPanel::BoutApercuSignClick() {
    PreviewSignature();
}

void PreferencesPanel::BoutTexteSignCoulClick() {
    // The dialog opens on the current signature colour; when it returns nothing, the colour stays
    // as it was.
    const auto chosen = zk::platform::dialogs().chooseColor(host_.hostWindow(),
                                                            toQColor(settings_.fmt.SignatureColor));
    if (chosen)
        settings_.fmt.SignatureColor = fromQColor(*chosen);
}

} // namespace zk::ui
