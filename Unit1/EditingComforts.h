// SPDX-License-Identifier: MIT
// What the main window offers beside its own controls: undo and redo of the
// map's edits, the recent maps, a map file dropped on the window, keys for
// the commands, tooltips on the buttons, the picture saved as PNG and the
// About box. None of it changes the window's controls, sizes or log.
//
// Keys: Ctrl+O, Ctrl+S, Ctrl+N and F5 click Open, Save, New and Find. With
// the pointer over the picture, Ctrl+Z or Alt+Backspace undoes and Shift
// added redoes; elsewhere those keys stay the log's own.
#pragma once

#include "MapHistory.h"
#include "RecentMaps.h"

#include <QObject>
#include <QString>

#include <functional>

class QMenu;
class TFileDialog;
class TForm1;

class TEditingComforts : public QObject {
public:
    // Sets up the tooltips, keys and drops on Form, whose controls exist.
    explicit TEditingComforts(TForm1& Form);

    // Edit, as one undo step (none if it changed nothing); a failure is shown
    // in the error report, as every command's is.
    void Recorded(const std::function<void()>& Edit);
    // A stroke is the left button's press to its release.
    void StrokeBegins();
    void StrokeEnds();
    void Undo();
    void Redo();

    // Opens the map file Name exactly as Open does once its dialog returned
    // the name, as one undo step.
    void OpenMap(const QString& Name);
    // Asks for a file and writes the picture as shown there as PNG.
    void SavePicture();
    // A map file was opened or saved under Name.
    void MapFileUsed(const QString& Name);

    // The picture's context menu: the comforts' items below Owner's own.
    void AddMenuItems(QMenu& Menu);

    TMapHistory History;
    TRecentMaps Recent;
    TFileDialog* SavePictureDialog = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TForm1& Form;
};

// The tooltip of each of the window's buttons, by object name.
QString ButtonToolTip(const QString& ButtonName);
