// SPDX-License-Identifier: MIT
#include "EditingComforts.h"

#include "About.h"
#include "ErrorReport.h"
#include "FileDialog.h"
#include "Picture.h"
#include "Png.h"
#include "Unit1.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QToolButton>
#include <QUrl>

namespace {

// Adds keys, tooltips, file drops, menu items and undo to an existing form by watching its events
// and clicking its own buttons. Events of the form, the log and the log's viewport pass through
// one eventFilter, which takes the map keys and dropped files and lets the rest go on. Map edits
// run between History.Begin and History.End, either inside Recorded or between the two stroke
// calls; Undo and Redo redraw the map only when History returns true.
const QString UndoKeys =
    QStringLiteral("Отменить: Ctrl+Z или Alt+Backspace над картой\n"
                   "Повторить: Ctrl+Shift+Z или Alt+Shift+Backspace над картой");

// The one local file a drag brings, or an empty text.
QString DroppedFile(const QMimeData* Data) {
    if (Data == nullptr || !Data->hasUrls())
        return QString();
    const QList<QUrl> Urls = Data->urls();
    if (Urls.size() != 1 || !Urls.front().isLocalFile())
        return QString();
    return Urls.front().toLocalFile();
}

enum class TMapKey { None, Undo, Redo };

// The keys are the map's only with the pointer over the picture: elsewhere
// Ctrl+Z, and under Windows' key scheme Alt+Backspace, are the log's undo.
TMapKey MapKeyOf(const QKeyEvent& Key, bool OverPicture) {
    // Masking drops bits such as the keypad's, which would spoil the exact comparisons below.
    const Qt::KeyboardModifiers Mods = Key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                                          Qt::AltModifier | Qt::MetaModifier);
    Qt::KeyboardModifiers With;
    if (Key.key() == Qt::Key_Z)
        With = Qt::ControlModifier;
    else if (Key.key() == Qt::Key_Backspace)
        With = Qt::AltModifier;
    // With is still empty for keys other than Z and Backspace. They must leave here, or a plain
    // letter, having no modifiers either, would equal With and undo.
    if (!OverPicture || With == Qt::NoModifier)
        return TMapKey::None;
    if (Mods == With)
        return TMapKey::Undo;
    // The match is exact: Ctrl+Shift+Z redoes, while Ctrl+Alt+Z is left alone.
    if (Mods == (With | Qt::ShiftModifier))
        return TMapKey::Redo;
    return TMapKey::None;
}

} // namespace

// Looks the name up among the weight buttons, then in the table of the others. A weight's place
// gives both its number and its cost: SpeedButton3 is found at I = 2, so it shows 3 and
// TerrainCosts[trWeight1 + 2]. The list must therefore keep the order of the terrain values.
QString ButtonToolTip(const QString& Name) {
    static const char* const Weights[] = {"SpeedButton1", "SpeedButton2", "SpeedButton3",
                                          "SpeedButton4", "SpeedButton5"};
    for (int I = 0; I < 5; ++I)
        if (Name == QLatin1String(Weights[I]))
            return QStringLiteral("%1: вес, стоимость %2\n")
                       .arg(I + 1)
                       .arg(TerrainCosts[trWeight1 + I]) +
                   UndoKeys;
    struct TTip {
        const char* Name;
        const char* Text;
        // Adds the UndoKeys lines below the text.
        bool Undo;
    };
    static const TTip Tips[] = {
        {"StartButton", "Start: старт поиска", true},
        {"FinishButton", "End: финиш поиска", true},
        {"WallButton", "Wall: стена, непроходимая клетка", true},
        {"EraseButton", "Erase: свободная клетка, стоимость 1", true},
        {"ClearButton", "Clear: убрать с карты отметки поиска", true},
        {"OpenButton", "Open: открыть карту (Ctrl+O)", false},
        {"SaveButton", "Save: сохранить карту (Ctrl+S)", false},
        {"NewButton", "New: новая пустая карта (Ctrl+N)", true},
        {"FindButton",
         "Find: найти путь (F5).\nПошаговый поиск: F9 или правая кнопка мыши на карте, пункт "
         "«Пошаговый поиск…»",
         false},
        {"ClStatButton", "Clear stats: очистить журнал", false},
        {"SvStatButton", "Save stats: сохранить журнал в файл", false},
    };
    for (const TTip& T : Tips)
        if (Name == QLatin1String(T.Name))
            return QString::fromUtf8(T.Text) + (T.Undo ? QLatin1Char('\n') + UndoKeys : QString());
    // An unknown name gets an empty tooltip.
    return QString();
}

// The form is the QObject parent and deletes this object. Buttons are searched for once, so one
// created later gets no tooltip here.
TEditingComforts::TEditingComforts(TForm1& Owner) : QObject(&Owner), Form(Owner) {
    setObjectName(QStringLiteral("EditingComforts"));
    for (QToolButton* B : Form.findChildren<QToolButton*>())
        B->setToolTip(ButtonToolTip(B->objectName()));

    auto Key = [this](QKeySequence Sequence, auto Action) {
        auto* S = new QShortcut(Sequence, &Form);
        connect(S, &QShortcut::activated, this, Action);
    };
    // Going through click() runs the button's own handler, and a disabled button ignores its key
    // too.
    Key(QKeySequence(Qt::CTRL | Qt::Key_O), [this] { Form.OpenButton->click(); });
    Key(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Form.SaveButton->click(); });
    Key(QKeySequence(Qt::CTRL | Qt::Key_N), [this] { Form.NewButton->click(); });
    Key(QKeySequence(Qt::Key_F5), [this] { Form.FindButton->click(); });
    // The log has the focus, and its own Ctrl+Z: the map's goes first while
    // the pointer is over the picture.
    Form.Memo1->installEventFilter(this);
    Form.installEventFilter(this);

    // A map file dropped anywhere on the window, the log included (which
    // would otherwise type the file's name).
    Form.setAcceptDrops(true);
    // In a scroll area such as the log, drag and drop events reach the viewport, so the filter on
    // the log itself would miss them.
    Form.Memo1->viewport()->installEventFilter(this);

    SavePictureDialog = new TFileDialog(TFileDialog::TKind::Save, &Form);
    SavePictureDialog->setObjectName(QStringLiteral("SavePictureDialog"));
    SavePictureDialog->DefaultExt = QStringLiteral("png");
    SavePictureDialog->FileName = QStringLiteral("*.png");
    SavePictureDialog->Filter = QStringLiteral("Картинка PNG|*.png");
}

bool TEditingComforts::eventFilter(QObject* Watched, QEvent* Event) {
    switch (Event->type()) {
    // Qt sends ShortcutOverride before it tries shortcuts; accepting it makes the key arrive as a
    // KeyPress. The step is taken only on that second event, so one press undoes once.
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        const TMapKey K = MapKeyOf(*static_cast<QKeyEvent*>(Event), Form.Image1->underMouse());
        if (K == TMapKey::None)
            break;
        Event->accept();
        if (Event->type() == QEvent::KeyPress)
            K == TMapKey::Undo ? Undo() : Redo();
        return true;
    }
    // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both.
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* Drag = static_cast<QDragMoveEvent*>(Event);
        if (DroppedFile(Drag->mimeData()).isEmpty())
            break;
        Drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* Drop = static_cast<QDropEvent*>(Event);
        const QString Name = DroppedFile(Drop->mimeData());
        if (Name.isEmpty())
            break;
        Drop->acceptProposedAction();
        // The name also goes into the recent list, so it is made absolute and does not depend on
        // the current folder.
        OpenMap(QFileInfo(Name).absoluteFilePath());
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(Watched, Event);
}

// Guarded catches the edit's standard exceptions, so End still follows Begin when a command fails
// halfway.
void TEditingComforts::Recorded(const std::function<void()>& Edit) {
    History.Begin(Form.Scene());
    Guarded(Edit);
    History.End(Form.Scene());
}

void TEditingComforts::StrokeBegins() {
    History.Begin(Form.Scene());
}

void TEditingComforts::StrokeEnds() {
    History.End(Form.Scene());
}

void TEditingComforts::Undo() {
    if (History.Undo(Form.Scene()))
        DrawMap();
}

void TEditingComforts::Redo() {
    if (History.Redo(Form.Scene()))
        DrawMap();
}

// The order matters: if LoadMap throws, the file is not added to the recent maps and nothing is
// redrawn.
void TEditingComforts::OpenMap(const QString& Name) {
    Recorded([&] {
        Form.LoadMap(Name);
        MapFileUsed(Name);
        DrawMap();
    });
}

void TEditingComforts::MapFileUsed(const QString& Name) {
    Recent.Add(Name);
}

void TEditingComforts::SavePicture() {
    // The picture is encoded only after the dialog is accepted; a cancel costs nothing.
    SaveThroughDialog(*SavePictureDialog, [this] { return EncodePng(Form.Image1->Pixels()); });
}

// Enabled states and recent paths are read during this call, so the menu has to be filled anew for
// each showing.
void TEditingComforts::AddMenuItems(QMenu& Menu) {
    Menu.addSeparator();
    // Text after the tab is only displayed in the shortcut column; the keys themselves are handled
    // in eventFilter.
    QAction* UndoItem =
        Menu.addAction(QStringLiteral("Отменить\tCtrl+Z"), this, [this] { Undo(); });
    UndoItem->setObjectName(QStringLiteral("UndoItem"));
    UndoItem->setEnabled(History.CanUndo());
    QAction* RedoItem =
        Menu.addAction(QStringLiteral("Повторить\tCtrl+Shift+Z"), this, [this] { Redo(); });
    RedoItem->setObjectName(QStringLiteral("RedoItem"));
    RedoItem->setEnabled(History.CanRedo());
    Menu.addSeparator();
    QMenu* RecentMenu = Menu.addMenu(QStringLiteral("Недавние карты"));
    RecentMenu->setObjectName(QStringLiteral("RecentMenu"));
    const QStringList Paths = Recent.List();
    for (const QString& Path : Paths) {
        QString Text = Path;
        // A single & would mark a mnemonic, so "A&B.map" becomes "A&&B.map" to show correctly.
        // Only the copy in Text is changed; the action opens the untouched Path.
        QAction* Item = RecentMenu->addAction(Text.replace(QLatin1Char('&'), QStringLiteral("&&")),
                                              this, [this, Path] { OpenMap(Path); });
        Item->setData(Path);
    }
    RecentMenu->setEnabled(!Paths.isEmpty());
    Menu.addAction(QStringLiteral("Сохранить картинку…"), this, [this] { SavePicture(); })
        ->setObjectName(QStringLiteral("SavePictureItem"));
    Menu.addSeparator();
    Menu.addAction(QStringLiteral("О программе…"), this, [] { ShowAbout(); })
        ->setObjectName(QStringLiteral("AboutItem"));
}
