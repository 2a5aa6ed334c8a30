// Start-up and shutdown of the window: the Data tree, the saved state, the controls that
// mirror it, and the save at the end.
#include "shell/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QToolButton>
#include <QWebEngineView>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "codegen/ui/code_output.h"
#include "codegen/ui/style_commands.h"
#include "imagelists/ui/image_list_panel.h"
#include "platform/autostart.h"
#include "platform/data_path.h"
#include "platform/dialogs.h"
#include "platform/tray.h"
#include "platform/window_system.h"
#include "settings/data_tree.h"
#include "shell/draft.h"
#include "shell/share_splitter.h"
#include "texttools/ui/character_table.h"
#include "texttools/ui/text_tools.h"

namespace {

std::string localPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

QString TForm1::SettingsPath() const {
    return zk::platform::dataPath(AppFolder, zk::data::kSettingsFile);
}

QString TForm1::OptionsPath() const {
    return zk::platform::dataPath(AppFolder, zk::data::kOptionsFile);
}

void TForm1::FormCreate(const QStringList& args) {
    settings.LastFolder = QFile::encodeName(AppFolder).toStdString();
    StartupStepsDone = 1;

    bool createdAll = true;
    // Created in this order; a start that had to create every one has no Data tree.
    for (std::string_view folder : zk::data::kFolders) {
        if (!QDir().mkdir(zk::platform::dataPath(AppFolder, folder)))
            createdAll = false;
    }
    if (createdAll) {
        ShowError(QStringLiteral("ATTENTION, certains fichiers sont introuvables !\r\n"
                                 "Réinstallez correctement ZelkoHTML"));
        RequestEnd();
        close(); // writes the settings into the new Data/Bin; the start-up goes on
    }
    // What saves cut short by a crash or a power cut left behind.
    zk::removeStaleSaves(localPath(AppFolder));
    StartupStepsDone = 2;

    settings.WindowLeft = 236;
    settings.WindowTop = 164;
    move(settings.WindowLeft, settings.WindowTop);
    StartupStepsDone = 3;

    settings.fmt.Bold = 0;
    settings.fmt.Italic = 0;
    settings.fmt.Underline = 0;
    settings.fmt.StrikeOut = 0;
    StartupStepsDone = 4;

    if (codeOutput_->WritePreviewPage())
        codeOutput_->ShowInBrowserPane(codeOutput_->PreviewPagePath());
    StartupStepsDone = 5;

    imagePanel_->ArmFileDrops();
    StartupStepsDone = 6;

    // A file too large for its format leaves the defaults: the banner says so, naming the
    // file and the copy kept of it.
    const auto tellTooBig = [this](const QString& path, const QString& kept) {
        ShowError(QStringLiteral("\r\n%1 est trop gros pour être lu : les valeurs par défaut "
                                 "sont utilisées.")
                      .arg(QDir::toNativeSeparators(path)) +
                  kept);
    };
    // A value the options file cannot give is left at its default without a message; the
    // file is kept first, as the close writes it whole.
    const zk::OptionsLoadResult readOptions = zk::LoadOptions(localPath(OptionsPath()), options);
    if (readOptions.partlyRead()) {
        const QString kept = KeepCopyOfUnreadFile(OptionsPath());
        if (readOptions.status == zk::OptionsLoadResult::TooBig)
            tellTooBig(OptionsPath(), kept);
    }

    const zk::LoadResult loaded = zk::LoadSettings(localPath(SettingsPath()), settings);
    // The close writes the whole file from the state: what could not be read is kept first.
    const QString kept = loaded.partlyRead() ? KeepCopyOfUnreadFile(SettingsPath()) : QString();
    if (loaded.status == zk::LoadResult::TooBig)
        tellTooBig(SettingsPath(), kept);
    if (loaded.status == zk::LoadResult::InvalidNumber) {
        // The rest of the start-up is not done; the window still opens and works.
        zk::platform::dialogs().runtimeError(
            this,
            QString::fromStdString(zk::invalidNumberMessage(SettingsPath().toStdString())) + kept);
        return;
    }
    StartupStepsDone = 7;

    move(settings.WindowLeft, settings.WindowTop);
    RestoreWindowShape();
    StartupStepsDone = 8;
    SetShowHint(settings.ShowHints == 1);
    StartupStepsDone = 9;
    characterTable_->BuildCharacterTable();
    StartupStepsDone = 10;
    zk::ApplyFontFaceIndex(settings.fmt);
    styleCommands_->SetMenuChecksFromState(); // the face and size menus
    StartupStepsDone = 11;
    ApplyCharacterTableFont();
    StartupStepsDone = 13;
    CheckGroupItem(QStringLiteral("P"), 1, 8, settings.PresetIndex + 1);
    StartupStepsDone = 14;
    styleCommands_->SetButtonsFromState();
    ToolButton("BoutTop")->setChecked(settings.AlwaysOnTop == 1);
    StartupStepsDone = 15;
    ApplyCharacterTableFont();
    StartupStepsDone = 16;
    imagePanel_->ScanListFolder(imagePanel_->ListFolder());
    StartupStepsDone = 17;
    ApplyAlwaysOnTop();
    StartupStepsDone = 18;
    if (!args.isEmpty() && !args.constFirst().isEmpty())
        textTools_->OpenFileByPath(args.constFirst());
    StartupStepsDone = 19;
}

void TForm1::ShowAtStart() {
    if (settings.StartAtLogon == 0)
        show();
    else if (!TrayAvailable())
        showMinimized(); // no tray to come back from: the task bar keeps it reachable
    // otherwise only the tray icon shows
}

void TForm1::RequestEnd() {
    EndRequested = true;
    emit endRequested();
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TForm1::FormClose() {
    SaveSettings();
    draft_->Discard(); // a normal end: nothing to bring back
}

void TForm1::QuitterTrayClick() {
    SaveSettings();
    RequestEnd();
    close(); // saves a second time, with the same content
}

void TForm1::EndSession() {
    if (EndRequested)
        return; // already ending: saved once is enough
    RequestEnd();
    close(); // saves the settings, hidden behind the tray icon or not
}

namespace {

// The message of a failed save at close: what failed, then the file.
QString closeErrorMessage(const zk::WriteResult& written, const QString& path) {
    return QString::fromStdString(zk::writeErrorMessage(written)).trimmed() +
           QStringLiteral("\r\n") + QDir::toNativeSeparators(path);
}

} // namespace

void TForm1::SaveSettings() {
    if (!WriteSettingsFiles())
        return;

    QString error;
    if (!zk::platform::setStartAtLogon(settings.StartAtLogon == 1,
                                       QCoreApplication::applicationFilePath(), &error)) {
        zk::platform::dialogs().runtimeError(this, error);
        return; // the tray icon stays
    }
    Tray->hide();
}

void TForm1::RestoreWindowShape() {
    QSize size(options.WindowWidth, options.WindowHeight);
    // A size kept on a larger screen is brought within this one.
    if (const QScreen* shownOn = screen())
        size = size.boundedTo(shownOn->availableSize()).expandedTo(minimumSize());
    resize(size);
    splitter_->setShare(options.EditorShare / 1000.0);
    maximiseWhenRemade_ = options.WindowMaximized == 1; // ShowNewBrowserView
}

void TForm1::KeepWindowShape() {
    // A maximised window keeps the place and size it comes back to.
    const QRect normal = isMaximized() ? normalGeometry() : geometry();
    if (zk::platform::windowPositionKnown()) {
        const QPoint frameOffset = geometry().topLeft() - pos();
        settings.WindowLeft = normal.left() - frameOffset.x();
        settings.WindowTop = normal.top() - frameOffset.y();
    }
    if (normal.isValid()) {
        options.WindowWidth = static_cast<std::uint16_t>(
            std::clamp(normal.width(), zk::kDefaultWindowWidth, zk::kMaxWindowSide));
        options.WindowHeight = static_cast<std::uint16_t>(
            std::clamp(normal.height(), zk::kDefaultWindowHeight, zk::kMaxWindowSide));
    }
    options.WindowMaximized = isMaximized() || maximiseWhenRemade_ ? 1 : 0;
    options.EditorShare = static_cast<std::uint16_t>(std::lround(splitter_->share() * 1000));
}

bool TForm1::WriteSettingsFiles() {
    KeepWindowShape();
    QStringList failures;
    // False when a file was written in part (a full disk): the previous file stays whole,
    // and the rest of the save is not done.
    const auto save = [this, &failures](const QString& path, const auto& write) {
        const zk::WriteResult written =
            MayReplace(path) ? write(localPath(path))
                             : zk::WriteResult{zk::WriteStatus::CannotCreate, EEXIST};
        if (!written.ok())
            failures << closeErrorMessage(written, path);
        return written.ok() || written.status == zk::WriteStatus::CannotCreate;
    };
    const bool goOn =
        save(SettingsPath(),
             [this](const std::string& p) { return zk::SaveSettings(p, settings); }) &&
        save(OptionsPath(), [this](const std::string& p) { return zk::SaveOptions(p, options); });
    if (!failures.isEmpty()) {
        // The window is closing: a banner would never be seen. The box stays until the
        // user has read it, then the close goes on.
        const QString message = failures.join(QStringLiteral("\r\n\r\n"));
        if (message != LastCloseError)
            zk::platform::dialogs().runtimeError(this, message);
        LastCloseError = message;
    } else {
        LastCloseError.clear();
    }
    return goOn;
}

QString TForm1::KeepCopyOfUnreadFile(const QString& path) {
    std::string copy;
    if (!zk::keepBackupCopy(localPath(path), copy).ok()) {
        if (!UnkeptFiles.contains(path))
            UnkeptFiles.append(path);
        return {};
    }
    UnkeptFiles.removeAll(path);
    return QStringLiteral("\r\n\r\nLe fichier a été gardé tel quel sous le nom :\r\n") +
           QDir::toNativeSeparators(QFile::decodeName(copy.c_str()));
}

bool TForm1::MayReplace(const QString& path) {
    if (!UnkeptFiles.contains(path))
        return true;
    KeepCopyOfUnreadFile(path); // once more: what stood in the way may be gone
    return !UnkeptFiles.contains(path);
}
