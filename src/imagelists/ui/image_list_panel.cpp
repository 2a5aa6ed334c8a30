#include "imagelists/ui/image_list_panel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QUrl>
#include <QWebEngineView>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "imagelists/image_list.h"
#include "imagelists/ui/browser_capture.h"
#include "imagelists/ui/entry_rows.h"
#include "imagelists/ui/logging.h"
#include "platform/clipboard.h"
#include "platform/data_path.h"
#include "platform/preview_page.h"
#include "platform/shell.h"
#include "platform/sounds.h"
#include "platform/widget_kit.h"
#include "platform/window_host.h"
#include "settings/settings_file.h"

namespace zk::ui {

namespace {

using platform::makeLabel;
using platform::makeOverlay;
using platform::makePushButton;

using Row = zk::platform::Command<ImageListPanel, ImageListPanel::Cmd>;

// Columns: id, name, caption, hint, icon, shortcut, checkable, handler.
constexpr Row kCommands[] = {
    // Placed by the window: the side toolbar's button and the editors' menu item.
    {ImageListPanel::Cmd::BoutImage, "BoutImage", nullptr, "Menu images - Ctrl+I", "image", nullptr,
     false, ZK_HANDLER(ImageListPanel, BoutImageClick)},
    {ImageListPanel::Cmd::Insreruneimage1, "Insreruneimage1", "Menu &Images", nullptr, nullptr,
     "Ctrl+I", false, ZK_HANDLER(ImageListPanel, Insreruneimage1Click)},
    // The panel's buttons.
    {ImageListPanel::Cmd::BoutImgNouv, "BoutImgNouv", nullptr, "Créer une nouvelle liste",
     "liste-nouv", nullptr, false, ZK_HANDLER(ImageListPanel, BoutImgNouvClick)},
    {ImageListPanel::Cmd::BoutImgEff, "BoutImgEff", nullptr, "Suppimer la liste", "liste-eff",
     nullptr, false, ZK_HANDLER(ImageListPanel, BoutImgEffClick)},
    {ImageListPanel::Cmd::BoutImgRen, "BoutImgRen", nullptr, "Renommer la liste", "liste-ren",
     nullptr, false, ZK_HANDLER(ImageListPanel, BoutImgRenClick)},
    {ImageListPanel::Cmd::BoutVoirList, "BoutVoirList", nullptr,
     "Voir toutes les images de la liste", "liste-voir", nullptr, false,
     ZK_HANDLER(ImageListPanel, BoutVoirListClick)},
    {ImageListPanel::Cmd::BoutCapture, "BoutCapture", nullptr, "Capturer l'URL du navigateur",
     "capture", nullptr, false, ZK_HANDLER(ImageListPanel, BoutCaptureClick)},
    {ImageListPanel::Cmd::BoutImgAdd, "BoutImgAdd", nullptr, "Ajouter une URL dans la liste",
     "url-add", nullptr, false, ZK_HANDLER(ImageListPanel, BoutImgAddClick)},
    {ImageListPanel::Cmd::BoutImgSupp, "BoutImgSupp", nullptr, "Supprimer l'URL de la liste",
     "url-supp", nullptr, false, ZK_HANDLER(ImageListPanel, BoutImgSuppClick)},
    {ImageListPanel::Cmd::BoutImgInser, "BoutImgInser", nullptr, "Insérer l'URL dans le texte",
     "url-inser", nullptr, false, ZK_HANDLER(ImageListPanel, BoutImgInserClick)},
    {ImageListPanel::Cmd::BoutImgFermer, "BoutImgFermer", nullptr, "Fermer le menu images",
     "fermer", nullptr, false, ZK_HANDLER(ImageListPanel, BoutImgFermerClick)},
    // The list's context menu Popup8.
    {ImageListPanel::Cmd::CouperListe, "CouperListe", "&Couper", nullptr, nullptr, "Shift+Del",
     false, ZK_HANDLER(ImageListPanel, CouperListeClick)},
    {ImageListPanel::Cmd::CopierListe, "CopierListe", "Co&pier", nullptr, nullptr, "Ctrl+Ins",
     false, ZK_HANDLER(ImageListPanel, CopierListeClick)},
    {ImageListPanel::Cmd::CollerListe, "CollerListe", "Co&ller", nullptr, nullptr, "Shift+Ins",
     false, ZK_HANDLER(ImageListPanel, CollerListeClick)},
    {ImageListPanel::Cmd::Voirtoutelaliste1, "Voirtoutelaliste1", "&Voir toute la Liste", nullptr,
     nullptr, nullptr, false, ZK_HANDLER(ImageListPanel, Voirtoutelaliste1Click)},
    {ImageListPanel::Cmd::CapturerlurlCourante1, "CapturerlurlCourante1",
     "C&apturer l'URL Courante", nullptr, nullptr, nullptr, false,
     ZK_HANDLER(ImageListPanel, CapturerlurlCourante1Click)},
    {ImageListPanel::Cmd::InsererTexte, "InsererTexte", "Insérer l'&URL dans le Texte", nullptr,
     nullptr, nullptr, false, ZK_HANDLER(ImageListPanel, InsererTexteClick)},
    {ImageListPanel::Cmd::FermerEditeurImage, "FermerEditeurImage", "&Fermer", nullptr, nullptr,
     nullptr, false, ZK_HANDLER(ImageListPanel, FermerEditeurImageClick)},
};
static_assert(zk::platform::inIdOrder(kCommands));

// Passes the drag and drop events of the list box to the panel's drop handler.
class ListDropHook final : public QObject {
public:
    explicit ListDropHook(ImageListPanel* panel) : QObject(panel), panel_(panel) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return panel_->TraiteDrag(watched, event) || QObject::eventFilter(watched, event);
    }

private:
    ImageListPanel* panel_ = nullptr;
};

std::string toPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// A list file past the size a list can have.
const QString kCannotOpen = QStringLiteral("\r\n\r\nImpossible d'ouvrir ce fichier");

// The row of the selected entry, -1 when none is selected (the current row of a list box
// that just got the focus is not a selection).
int selectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.constFirst());
}

void selectRow(QListWidget* list, int row) {
    const QSignalBlocker block(list);
    list->setCurrentRow(row);
}

// The panel's layout (512 x 180): the list names and the list commands in a row at the
// top left, the entries below them with their column of commands on the right, and the
// preview taking the right side whole.
constexpr QRect kRubriqueRect(0, 0, 192, 24);
constexpr QRect kListImgRect(0, 32, 240, 148);
constexpr QRect kWebB2Rect(272, 0, 240, 180);
constexpr int kButtonSize = 24;
constexpr int kListRowLeft = 196;     // right of Rubrique
constexpr int kEntryColumnLeft = 244; // centred between ListImg and WebB2

// Where the list-name prompt shows.
constexpr QPoint kPromptPlace(164, 144);

// The first local file of a drop from the desktop; empty when the drop holds none.
QString firstDroppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    for (const QUrl& url : urls) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            return url.toLocalFile();
    }
    return {};
}

// Why a capture gave no address, for the log.
const char* captureFailure(zk::BrowserAnswer answer) {
    switch (answer) {
    case zk::BrowserAnswer::NoPage:
        return "the browser has no page open";
    case zk::BrowserAnswer::NoBrowser:
        return "nothing answered";
    case zk::BrowserAnswer::TimedOut:
        return "no whole answer in time";
    case zk::BrowserAnswer::BadReply:
        return "the answer is not a list of pages";
    case zk::BrowserAnswer::Answered:
        break;
    }
    return "the page's address may not be kept";
}

// Why a list file was refused, for the log.
const char* listFailure(const zk::ListFileResult& result) {
    switch (result.status) {
    case zk::ListFileStatus::InvalidName:
        return "not a name a list may have";
    case zk::ListFileStatus::AlreadyExists:
        return "a file of that name is in the way";
    case zk::ListFileStatus::Failed:
        return std::strerror(result.error);
    case zk::ListFileStatus::Done:
        break;
    }
    return "";
}

} // namespace

const zk::platform::Command<ImageListPanel, ImageListPanel::Cmd>&
ImageListPanel::CommandRow(Cmd id) {
    return zk::platform::commandRow(kCommands, id);
}

ImageListPanel::ImageListPanel(zk::platform::WindowHost& host, zk::AppSettings& settings,
                               QWidget* parent, const QString& appFolder)
    : QObject(parent), host_(host), settings_(settings), appFolder_(appFolder) {
    buildMenu(parent);
    buildImagePanel(parent);
    buildListNamePrompt(parent);
    wireControls();
}

// ---- Construction ----

void ImageListPanel::buildMenu(QWidget* parent) {
    zk::platform::CommandBuilder& commands = host_.commands();
    Popup8 = new QMenu(parent);
    Popup8->setObjectName(QStringLiteral("Popup8"));
    CouperListe = commands.item(Popup8, this, Cmd::CouperListe);
    CopierListe = commands.item(Popup8, this, Cmd::CopierListe);
    CollerListe = commands.item(Popup8, this, Cmd::CollerListe);
    commands.separator(Popup8, "InsrerdansleTexte1");
    Voirtoutelaliste1 = commands.item(Popup8, this, Cmd::Voirtoutelaliste1);
    CapturerlurlCourante1 = commands.item(Popup8, this, Cmd::CapturerlurlCourante1);
    commands.separator(Popup8, "N1");
    InsererTexte = commands.item(Popup8, this, Cmd::InsererTexte);
    FermerEditeurImage = commands.item(Popup8, this, Cmd::FermerEditeurImage);
}

void ImageListPanel::buildImagePanel(QWidget* parent) {
    Panel7 = makeOverlay(parent, "Panel7", 512, 180);
    Rubrique = new QComboBox(Panel7);
    Rubrique->setObjectName(QStringLiteral("Rubrique"));
    ListImg = new QListWidget(Panel7);
    ListImg->setObjectName(QStringLiteral("ListImg"));
    ListImg->setAcceptDrops(true);
    zk::platform::CommandBuilder& commands = host_.commands();
    QToolButton** buttons[] = {&BoutImgNouv,  &BoutImgEff,   &BoutImgRen,
                               &BoutVoirList, &BoutCapture,  &BoutImgAdd,
                               &BoutImgSupp,  &BoutImgInser, &BoutImgFermer};
    const Cmd ids[] = {Cmd::BoutImgNouv,  Cmd::BoutImgEff,   Cmd::BoutImgRen,
                       Cmd::BoutVoirList, Cmd::BoutCapture,  Cmd::BoutImgAdd,
                       Cmd::BoutImgSupp,  Cmd::BoutImgInser, Cmd::BoutImgFermer};
    static_assert(std::size(ids) == std::size(buttons));
    for (std::size_t i = 0; i < std::size(buttons); ++i)
        *buttons[i] = commands.button(Panel7, this, ids[i]);
    setUpImagePanel();
}

void ImageListPanel::setUpImagePanel() {
    Rubrique->setGeometry(kRubriqueRect);
    ListImg->setGeometry(kListImgRect);
    int x = kListRowLeft;
    for (QToolButton* b : {BoutImgNouv, BoutImgEff, BoutImgRen}) {
        b->setGeometry(x, kRubriqueRect.top(), kButtonSize, kButtonSize);
        x += kButtonSize;
    }
    int y = kListImgRect.top();
    for (QToolButton* b :
         {BoutVoirList, BoutCapture, BoutImgAdd, BoutImgSupp, BoutImgInser, BoutImgFermer}) {
        b->setGeometry(kEntryColumnLeft, y, kButtonSize, kButtonSize);
        y += kButtonSize;
    }

    ListImg->setSelectionMode(QAbstractItemView::SingleSelection);
    ListImg->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    ListImg->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setUpEntryRows(ListImg);
    // Entries can be dragged; the list takes them back over itself only, and files from
    // the desktop. Dropping an entry changes nothing.
    ListImg->setDragEnabled(true);
    ListImg->setAcceptDrops(true);
    ListImg->setDragDropMode(QAbstractItemView::DragDrop);
    ListImg->setDefaultDropAction(Qt::CopyAction);
    ListImg->setDropIndicatorShown(false);
    auto* hook = new ListDropHook(this);
    ListImg->installEventFilter(hook);
    ListImg->viewport()->installEventFilter(hook);
    browserCapture_ = new zk::platform::BrowserWindowInfoRequest(this);
    connect(browserCapture_, &zk::platform::BrowserWindowInfoRequest::finished, this,
            [this](const zk::platform::BrowserReply& reply) {
                // Only the address is kept, and only one that is an address: the page's
                // title and a refused address never reach an inserted tag or a list.
                selectedAddress_ =
                    QString::fromStdString(zk::addressFromBrowserReply(reply.text.toStdString()));
                if (selectedAddress_.isEmpty())
                    qCWarning(lcImageLists, "no address captured from the browser on port %u: %s",
                              unsigned{zk::platform::browserDebuggingPort()},
                              captureFailure(reply.answer));
                zk::platform::setClipboardText(selectedAddress_);
            });
    // A selection the user makes with the keyboard previews the entry; one made with the
    // mouse is previewed by the click that ends it.
    connect(ListImg, &QListWidget::itemSelectionChanged, this, [this] {
        if (QApplication::mouseButtons() != Qt::NoButton || ListImg->count() == 0)
            return;
        host_.commands().run("ListImgClick", [this] { ListImgClick(); });
    });
}

void ImageListPanel::buildListNamePrompt(QWidget* parent) {
    Panel6 = makeOverlay(parent, "Panel6", 180, 146);
    LabMessListe = makeLabel(Panel6, "LabMessListe", QString(), 8, 8, 164, 44);
    LabMessListe->setWordWrap(true);
    LabMessListe->setAlignment(Qt::AlignCenter);
    EditMessListe = new QLineEdit(Panel6);
    EditMessListe->setObjectName(QStringLiteral("EditMessListe"));
    EditMessListe->setGeometry(8, 60, 164, 22);
    BoutMessAnnule =
        makePushButton(Panel6, "BoutMessAnnule", QStringLiteral("Annuler"), 8, 110, 76);
    BoutMessOK = makePushButton(Panel6, "BoutMessOK", QStringLiteral("Ok"), 96, 110, 76);
    // Return in the name presses "Ok".
    connect(EditMessListe, &QLineEdit::returnPressed, BoutMessOK, &QPushButton::click);
}

// What is not a row of the table: the lists, the prompt's buttons and the context menu.
void ImageListPanel::wireControls() {
    zk::platform::CommandBuilder& commands = host_.commands();
    commands.wire(Rubrique, &QComboBox::currentIndexChanged, this,
                  ZK_HANDLER(ImageListPanel, RubriqueChange));
    commands.wire(ListImg, &QListWidget::itemClicked, this,
                  ZK_HANDLER(ImageListPanel, ListImgClick));
    commands.wire(ListImg, &QListWidget::itemDoubleClicked, this,
                  ZK_HANDLER(ImageListPanel, ListImgDblClick));
    commands.wire(BoutMessAnnule, &QPushButton::clicked, this,
                  ZK_HANDLER(ImageListPanel, BoutMessAnnuleClick));
    commands.wire(BoutMessOK, &QPushButton::clicked, this,
                  ZK_HANDLER(ImageListPanel, BoutMessOKClick));
    // Its shortcuts work while the list has the focus.
    commands.attachContextMenu(ListImg, Popup8);
}

void ImageListPanel::ArmFileDrops() {
    ListImg->setAcceptDrops(true);
}

void ImageListPanel::FocusList() {
    ListImg->setFocus();
}

bool ImageListPanel::CapturePending() const {
    return browserCapture_->isPending();
}

// ---- Paths and the list store ----

QString ImageListPanel::ListFolder() const {
    return zk::platform::dataPath(appFolder_, zk::data::kLists);
}

QString ImageListPanel::ImagePagePath() const {
    return zk::platform::dataPath(appFolder_, zk::data::kImagePage);
}

QWebEngineView* ImageListPanel::EnsureWebB2() {
    if (!WebB2)
        WebB2 = zk::platform::makeBrowserView(host_, Panel7, QStringLiteral("WebB2"), kWebB2Rect);
    return WebB2;
}

void ImageListPanel::ScanListFolder(const QString& folder) {
    std::vector<std::string> notFiles;
    zk::scanListFolder(toPath(folder), listNames_, &notFiles);
    // Such a list is not shown, and the user is told why rather than left to wonder.
    for (const std::string& file : notFiles)
        host_.ShowError(
            QStringLiteral("\r\nLa liste %1 n'est pas un fichier ordinaire (un tube nommé ou un "
                           "périphérique, par exemple) : elle n'est pas montrée.")
                .arg(QDir::toNativeSeparators(
                    QDir(folder).filePath(QFile::decodeName(QByteArray::fromStdString(file))))));
}

bool ImageListPanel::hasList() const {
    return settings_.CurrentList >= 0 && settings_.CurrentList < Rubrique->count();
}

// The index of the current list among the items of Rubrique: CurrentList when it names
// one, else the first list; -1 when there is none.
int ImageListPanel::currentListIndex() const {
    return zk::validListIndex(settings_.CurrentList, static_cast<std::size_t>(Rubrique->count()));
}

void ImageListPanel::showWriteError() {
    host_.ShowError(QStringLiteral("\r\nERREUR en écriture"));
}

void ImageListPanel::LoadCurrentList() {
    const QSignalBlocker blockEntries(ListImg);
    const QSignalBlocker blockNames(Rubrique);
    Rubrique->clear();
    QStringList names;
    for (const std::string& name : listNames_) {
        if (!name.empty())
            names.append(QString::fromStdString(name));
    }
    Rubrique->addItems(names);
    listEntries_.clear();
    currentListRefused_ = false;
    if (names.isEmpty()) {
        showEntries(ListImg, listEntries_);
        return;
    }

    // A saved index outside the lists found chooses the first list.
    settings_.CurrentList = zk::validListIndex(settings_.CurrentList, names.size());
    const std::string path =
        zk::listFilePath(toPath(ListFolder()), names[settings_.CurrentList].toStdString());
    zk::ListFileContent content = zk::readListFile(path);
    // A file that is there but cannot be read shows no entries, and is never written over.
    currentListRefused_ = content.status == zk::ListFileRead::TooBig ||
                          content.status == zk::ListFileRead::NotText ||
                          content.status == zk::ListFileRead::Unreadable;
    listEntries_ = std::move(content.entries);
    showEntries(ListImg, listEntries_);

    Rubrique->setCurrentIndex(settings_.CurrentList);
    ListImg->setFocus();
    if (currentItem_ >= 0 && currentItem_ < ListImg->count()) {
        ListImg->setCurrentRow(currentItem_);
    } else {
        ListImg->setCurrentRow(-1);
        ListImg->clearSelection();
    }
    const QString file = QFile::decodeName(QByteArray::fromStdString(path));
    if (content.status == zk::ListFileRead::TooBig)
        host_.ShowError(kCannotOpen);
    else if (content.status == zk::ListFileRead::NotText)
        host_.ShowError(QStringLiteral("\r\nLa liste %1 n'est pas un texte que ZelkoHTML sait lire"
                                       " (UTF-8, Windows-1252 ou UTF-16 avec sa marque) : elle"
                                       " n'est ni montrée ni modifiée.")
                            .arg(file));
    else if (content.status == zk::ListFileRead::Unreadable)
        host_.ShowError(QStringLiteral("\r\nLa liste %1 ne peut pas être lue (ce n'est pas un"
                                       " fichier ordinaire, ou la lecture est refusée) : elle"
                                       " n'est ni montrée ni modifiée.")
                            .arg(file));
}

bool ImageListPanel::SaveCurrentList() {
    const int current = settings_.CurrentList;
    if (current < 0 || current >= Rubrique->count() || currentListRefused_)
        return false;
    const std::string path =
        zk::listFilePath(toPath(ListFolder()), Rubrique->itemText(current).toStdString());
    // A write that failed on the way leaves the previous file whole.
    return zk::platform::reportWrite(host_, zk::writeListFile(path, listEntries_),
                                     QFile::decodeName(QByteArray::fromStdString(path)));
}

// ---- Drops ----

bool ImageListPanel::TraiteDrag(QObject* watched, QEvent* event) {
    if (watched != ListImg && watched != ListImg->viewport())
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (drag->source() == ListImg || !firstDroppedFile(drag->mimeData()).isEmpty()) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->source() == ListImg) {
            drop->setDropAction(Qt::IgnoreAction); // the entry stays where it was
            drop->accept();
            return true;
        }
        const QString path = firstDroppedFile(drop->mimeData());
        if (path.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The further files of the drop are left out.
        zk::platform::setClipboardText(path);
        host_.commands().run("BoutImgAddClick", [this] { BoutImgAddClick(); });
        return true;
    }
    default:
        return false;
    }
}

// ---- The panel ----

void ImageListPanel::BoutImageClick() {
    bool opened = false;
    host_.ToggleOverlayPanel(
        zk::platform::OverlayPanel::ImageLists, [&opened] { opened = true; },
        [this] { BoutImgFermerClick(); });
    if (!opened)
        return; // it was open: now closed
    LoadCurrentList();
    ListImgClick();
}

void ImageListPanel::Insreruneimage1Click() {
    BoutImageClick();
}

void ImageListPanel::BoutImgFermerClick() {
    host_.CloseOverlayPanels();
}

void ImageListPanel::FermerEditeurImageClick() {
    BoutImgFermerClick();
}

void ImageListPanel::RubriqueChange() {
    settings_.CurrentList = Rubrique->currentIndex();
    currentItem_ = 0;
    LoadCurrentList();
    ListImgClick();
}

void ImageListPanel::ListImgClick() {
    if (ListImg->count() == 0)
        return; // the preview keeps what it showed
    const int row = selectedRow(ListImg);
    if (row < 0) {
        currentItem_ = -1; // nothing selected: nothing to preview, delete or read
        return;
    }
    currentItem_ = row;
    selectedAddress_ = ListImg->item(row)->text();
    zk::platform::PreviewPage page(host_, ImagePagePath(), [this] { return EnsureWebB2(); });
    if (page.write(zk::oneImagePage(selectedAddress_.toStdString())))
        page.show();
}

void ImageListPanel::ListImgDblClick() {
    if (selectedAddress_.isEmpty())
        return;
    host_.InsertAtCaret(QString::fromStdString(zk::imageTagFor(selectedAddress_.toStdString())),
                        QString());
}

void ImageListPanel::BoutImgInserClick() {
    ListImgDblClick();
}

void ImageListPanel::InsererTexteClick() {
    ListImgDblClick();
}

void ImageListPanel::BoutImgAddClick() {
    if (!hasList() || currentListRefused_) {
        zk::platform::beep(); // no list to add to, or one whose file is left alone
        return;
    }
    // A text of several lines gives one entry per line, as the file reads them back.
    const std::vector<std::string> added =
        zk::entriesOfText(zk::platform::clipboardText().toStdString());
    if (added.empty()) {
        selectedAddress_.clear(); // nothing to insert either
        zk::platform::beep();
        return;
    }
    const int position = zk::addPosition(currentItem_, ListImg->count());
    const auto at = listEntries_.begin() + position;
    listEntries_.insert(at, added.begin(), added.end());
    // A list grown past what a list file may hold could not be opened again: the beep.
    const bool fits = zk::fitsListFile(listEntries_);
    if (!fits || !SaveCurrentList()) {
        // The list stays as its file still holds it.
        const auto first = listEntries_.begin() + position;
        listEntries_.erase(first, first + static_cast<std::ptrdiff_t>(added.size()));
        if (!fits)
            zk::platform::beep();
        return;
    }
    insertEntries(ListImg, position, added);
    currentItem_ = position;
    selectRow(ListImg, position);
    ListImg->setFocus();
    ListImgClick();
}

void ImageListPanel::CollerListeClick() {
    BoutImgAddClick();
}

void ImageListPanel::BoutImgSuppClick() {
    const int count = ListImg->count();
    if (currentItem_ < 0 || currentItem_ >= count || !hasList())
        return; // no entry selected
    const auto at = listEntries_.begin() + currentItem_;
    std::string removed = std::move(*at);
    listEntries_.erase(at);
    if (!SaveCurrentList()) {
        listEntries_.insert(listEntries_.begin() + currentItem_, std::move(removed));
        return; // the list stays as its file still holds it
    }
    removeEntry(ListImg, currentItem_);
    currentItem_ = zk::selectionAfterDelete(currentItem_, count - 1);
    if (count > 1)
        selectRow(ListImg, currentItem_);
    ListImg->setFocus();
    ListImgClick();
}

void ImageListPanel::CopierListeClick() {
    zk::platform::setClipboardText(selectedAddress_);
}

void ImageListPanel::CouperListeClick() {
    zk::platform::setClipboardText(selectedAddress_);
    BoutImgSuppClick();
}

void ImageListPanel::BoutVoirListClick() {
    if (ListImg->count() == 0) {
        zk::platform::beep();
        return;
    }
    zk::platform::PreviewPage page(host_, ImagePagePath(), [this] { return EnsureWebB2(); });
    if (!page.write(zk::wholeListPage(listEntries_)))
        return;
    if (settings_.PreviewInNewWindow == 0)
        zk::platform::openDocument(ImagePagePath());
    else if (settings_.PreviewInNewWindow == 1)
        host_.LaunchDocument(ImagePagePath(), QStringLiteral("iexplore.exe"));
}

void ImageListPanel::Voirtoutelaliste1Click() {
    BoutVoirListClick();
}

void ImageListPanel::BoutCaptureClick() {
    // The window goes on while the browser answers; a press meanwhile is ignored.
    browserCapture_->start(zk::platform::browserDebuggingPort(), zk::platform::kBrowserTimeoutMs);
}

void ImageListPanel::CapturerlurlCourante1Click() {
    BoutCaptureClick();
}

// ---- The list-name prompt ----

void ImageListPanel::showListPrompt(const QString& label, std::uint8_t mode) {
    LabMessListe->setText(label);
    listPromptMode_ = mode;
    Panel6->move(kPromptPlace);
    Panel6->raise();
    emit listPromptRaised();
    Panel6->show();
    EditMessListe->setFocus();
}

void ImageListPanel::hideListPrompt() {
    Panel6->hide();
    Panel6->move(zk::platform::kParkLeft, zk::platform::kParkTop);
}

// The end of every prompt command that did not stop: the table from Rubrique, the prompt
// closed, the current list chosen again.
void ImageListPanel::closeListPrompt() {
    for (std::string& slot : listNames_)
        slot.clear();
    const int count = std::min(Rubrique->count(), static_cast<int>(zk::kListSlots));
    for (int i = 0; i < count; ++i)
        listNames_[static_cast<std::size_t>(i)] = Rubrique->itemText(i).toStdString();
    hideListPrompt();
    {
        const QSignalBlocker block(Rubrique);
        Rubrique->setCurrentIndex(settings_.CurrentList);
    }
    listPromptMode_ = 0;
    RubriqueChange();
}

// Mode 1. Returns false when the prompt stays open.
bool ImageListPanel::createList(const QString& name) {
    const int existing = Rubrique->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (existing >= 0) {
        // Already a list: it becomes the current one, its file untouched.
        settings_.CurrentList = existing;
        return true;
    }
    if (Rubrique->count() >= static_cast<int>(zk::kListSlots)) {
        qCWarning(lcImageLists, "the list %s is not created: there are already %zu lists",
                  qPrintable(name), zk::kListSlots);
        showWriteError(); // the table is full
        return false;
    }
    const zk::ListFileResult made = zk::createListFile(toPath(ListFolder()), name.toStdString());
    // A file left by another run or put there by hand is taken as the list, never emptied.
    if (!made.ok() && made.status != zk::ListFileStatus::AlreadyExists) {
        qCWarning(lcImageLists, "the list %s could not be created in %s: %s", qPrintable(name),
                  qPrintable(ListFolder()), listFailure(made));
        showWriteError();
        return false;
    }
    {
        // The first item of an empty box would announce a change of list, and the load it
        // runs would rebuild the names from the table, which does not hold this one yet.
        const QSignalBlocker block(Rubrique);
        Rubrique->addItem(name);
    }
    settings_.CurrentList = Rubrique->count() - 1;
    return true;
}

// Mode 2.
bool ImageListPanel::renameList(const QString& name) {
    const int current = currentListIndex();
    if (current < 0)
        return true;
    const QString oldName = Rubrique->itemText(current);
    if (name == oldName)
        return true;
    if (Rubrique->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) {
        qCWarning(lcImageLists, "the list %s is not renamed: a list is already named %s",
                  qPrintable(oldName), qPrintable(name));
        showWriteError(); // another list has that name
        return false;
    }
    const zk::ListFileResult renamed =
        zk::renameListFile(toPath(ListFolder()), oldName.toStdString(), name.toStdString());
    if (!renamed.ok()) {
        qCWarning(lcImageLists, "the list %s could not be renamed %s in %s: %s",
                  qPrintable(oldName), qPrintable(name), qPrintable(ListFolder()),
                  listFailure(renamed));
        showWriteError();
        return false;
    }
    Rubrique->setItemText(current, name);
    settings_.CurrentList = current;
    return true;
}

// Mode 3.
bool ImageListPanel::deleteList() {
    const int current = currentListIndex();
    if (current < 0)
        return true;
    const zk::ListFileResult moved =
        zk::moveListToBackup(toPath(ListFolder()), Rubrique->itemText(current).toStdString());
    if (!moved.ok()) {
        qCWarning(lcImageLists, "the list %s could not be set aside in %s: %s",
                  qPrintable(Rubrique->itemText(current)), qPrintable(ListFolder()),
                  listFailure(moved));
        showWriteError();
        return false;
    }
    {
        const QSignalBlocker block(Rubrique);
        Rubrique->removeItem(current);
        settings_.CurrentList = 0;
        Rubrique->setCurrentIndex(0);
    }
    EditMessListe->clear();
    return true;
}

void ImageListPanel::BoutImgNouvClick() {
    showListPrompt(QStringLiteral("Nouvelle Liste"), 1);
}

// The prompt over the current list's name; a beep when there is no list.
void ImageListPanel::promptOnCurrentList(const QString& label, std::uint8_t mode) {
    const int current = currentListIndex();
    if (current < 0) {
        zk::platform::beep();
        return;
    }
    EditMessListe->setText(Rubrique->itemText(current));
    showListPrompt(label, mode);
}

void ImageListPanel::BoutImgRenClick() {
    promptOnCurrentList(QStringLiteral("Renommer la Liste"), 2);
}

void ImageListPanel::BoutImgEffClick() {
    promptOnCurrentList(QStringLiteral("Supprimer la Liste"), 3);
}

void ImageListPanel::BoutMessAnnuleClick() {
    hideListPrompt();
    listPromptMode_ = 0;
}

void ImageListPanel::BoutMessOKClick() {
    const QString name = EditMessListe->text();
    switch (listPromptMode_) {
    case 1:
        if (!name.isEmpty() && !createList(name))
            return;
        break;
    case 2:
        if (!name.isEmpty() && !renameList(name))
            return;
        break;
    case 3:
        if (name.isEmpty()) {
            zk::platform::informationSound();
            return;
        }
        if (!deleteList())
            return;
        break;
    default:
        break;
    }
    closeListPrompt();
}

} // namespace zk::ui
