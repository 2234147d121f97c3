// SPDX-License-Identifier: MIT
#include "FlatButton.h"

#include <QToolButton>

// Creates a button that Parent owns and deletes; Caption is read as UTF-8 but Name as Latin-1, so
// keep Name plain.
QToolButton* NewFlatButton(QWidget& Parent, const char* Name, QRect Geometry, const char* Caption) {
    auto* B = new QToolButton(&Parent);
    B->setObjectName(QLatin1String(Name));
    B->setGeometry(Geometry);
    B->setText(QString::fromUtf8(Caption));
    B->setAutoRaise(true);
    B->setToolButtonStyle(Qt::ToolButtonTextOnly);
    B->setFocusPolicy(Qt::NoFocus);
    return B;
}
