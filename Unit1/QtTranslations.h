// SPDX-License-Identifier: MIT
// Qt's own texts (the file dialogs, the message box buttons, the log's context
// menu) in the language of the system's locale. The program's own captions,
// messages and filters are fixed texts and are never translated.
#pragma once

class QCoreApplication;

// Installs Qt's catalog for the system locale; false when there is none (C,
// POSIX, or a language Qt has no catalog for), and Qt's texts stay English.
bool LoadQtTranslations(QCoreApplication& Application);
