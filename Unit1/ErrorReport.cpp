#include "ErrorReport.h"

#include <QApplication>
#include <QMessageBox>

namespace {

TErrorReportHook& Hook() {
    static TErrorReportHook H;
    return H;
}

} // namespace

void SetErrorReportHook(TErrorReportHook H) {
    Hook() = std::move(H);
}

void ShowErrorReport(const QString& Text) {
    if (Hook()) {
        Hook()(Text);
        return;
    }
    QMessageBox Box(QMessageBox::Critical, QApplication::applicationDisplayName(), Text,
                    QMessageBox::Ok, QApplication::activeWindow());
    Box.exec();
}
