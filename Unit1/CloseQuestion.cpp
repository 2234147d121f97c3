// SPDX-License-Identifier: MIT
#include "CloseQuestion.h"

#include "ErrorReport.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Puts a yes-or-no question in a warning box, or to a stored callback when one is set. The
// callback sits in a function-local static built on first use; setting an empty one brings the box
// back.
TCloseQuestionHook& Hook() {
    static TCloseQuestionHook H;
    return H;
}

} // namespace

void SetCloseQuestionHook(TCloseQuestionHook H) {
    Hook() = std::move(H);
}

bool AskCloseWithoutSaving(const QString& ErrorText) {
    if (Hook())
        return Hook()(ErrorText);
    TMessageBox Box(QMessageBox::Warning, QApplication::applicationDisplayName(), ErrorText,
                    QMessageBox::NoButton, QApplication::activeWindow());
    Box.setObjectName(QStringLiteral("CloseQuestion"));
    Box.setInformativeText(
        QStringLiteral("Статистика не сохранена. Если закрыть программу без сохранения, "
                       "статистика будет потеряна. Чтобы сохранить её в другом файле, "
                       "останьтесь и нажмите Save stats."));
    QPushButton* Close =
        Box.addButton(QStringLiteral("Закрыть без сохранения"), QMessageBox::DestructiveRole);
    QPushButton* Stay = Box.addButton(QStringLiteral("Остаться"), QMessageBox::RejectRole);
    Box.setDefaultButton(Stay);
    Box.setEscapeButton(Stay);
    Box.exec();
    // Escape counts as a click on Stay, so it gives false like Stay itself; true needs a click on
    // Close.
    return Box.clickedButton() == Close;
}
